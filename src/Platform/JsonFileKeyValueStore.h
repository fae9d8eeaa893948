#pragma once

#include <QJsonObject>

#include "Platform/KeyValueStore.h"

namespace Lumio {

class Clock;
class FileOps;

// A key-value store kept in one JSON file per suite,
// <directory>/<suiteName>.json, read once at construction and rewritten
// atomically (owner-only) after every change. A file that is not a JSON
// object is moved aside as <suiteName>.corrupt-<UTC time>.json and the store
// starts empty. A file that exists but cannot be read, a dangling link in its
// place included, is left alone: the store starts empty and refuses to write,
// so the file is not overwritten, and unreadableReason() says why. A link to a
// readable file is followed, for reading and writing alike.
class JsonFileKeyValueStore final : public KeyValueStore
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JsonFileKeyValueStore)

public:
    JsonFileKeyValueStore(QString directory, const QString &suiteName, const Clock &clock, FileOps &fileOps,
                          QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }
    // Where the unreadable file found at construction was moved, if it was.
    const std::optional<QString> &setAsideCopy() const { return m_setAsideCopy; }
    // Why the file found at construction could not be read, one sentence for
    // the user, when it could not: the store then writes nothing.
    const std::optional<QString> &unreadableReason() const { return m_unreadableReason; }

    std::optional<QJsonValue> value(const QString &key) const override;
    Result<void> setValue(const QString &key, const QJsonValue &value) override;
    Result<void> remove(const QString &key) override;

private:
    void load(const Clock &clock);
    Result<void> save();

    QString m_directory;
    QString m_filePath;
    FileOps &m_fileOps;
    QJsonObject m_values;
    bool m_writable = true;
    std::optional<QString> m_setAsideCopy;
    std::optional<QString> m_unreadableReason;
};

} // namespace Lumio
