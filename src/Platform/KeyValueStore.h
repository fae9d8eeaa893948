#pragma once

#include <optional>

#include <QJsonValue>
#include <QObject>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// A typed preference store: keys map to JSON values that keep their type
// (boolean, number, text, array, object). Numbers with no fraction that fit a
// signed 64-bit integer are integers; readers tell them from other numbers
// with isInteger().
class KeyValueStore : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyValueStore)

public:
    using QObject::QObject;
    ~KeyValueStore() override = default;

    // The stored value, or nothing when the key is missing.
    virtual std::optional<QJsonValue> value(const QString &key) const = 0;
    // Stores value under key; an undefined value removes the key. The new
    // value is visible to value() even when persisting it fails.
    virtual Result<void> setValue(const QString &key, const QJsonValue &value) = 0;
    virtual Result<void> remove(const QString &key) = 0;

    bool contains(const QString &key) const { return value(key).has_value(); }

    // The lenient boolean reading of preference stores: a boolean as it is, a
    // number is true when not zero, a text is true when it reads "yes" or
    // "true" (any case) or a non-zero integer; anything else, or nothing, is
    // false.
    bool boolValue(const QString &key) const;

    // True for a number with no fraction that fits a signed 64-bit integer.
    static bool isInteger(const QJsonValue &value);

signals:
    // Emitted after every setValue() or remove(), even when the value is
    // unchanged.
    void valueChanged(const QString &key);
};

} // namespace Lumio
