#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace Lumio {

// An optional text that may still be the JSON string literal it was read
// from, inside the bytes of the file that held it: screen texts of a loaded
// record file stay as they are in the file, which takes half the memory of
// their decoded form and no time to load. It reads like
// std::optional<QString>; each read decodes the literal, so a reader that
// needs the text more than once keeps the QString it got.
class LazyText
{
public:
    LazyText() = default;
    LazyText(std::nullopt_t) {}
    LazyText(QString text) : m_text(std::move(text)), m_kind(Kind::text) {}
    LazyText(std::optional<QString> text);

    // The literal of length bytes at offset in source, from its opening
    // quote through its closing one, that JsonReader::checkString accepted;
    // asWritten as it reported.
    static LazyText literal(QByteArray source, qsizetype offset, qsizetype length, bool asWritten);

    bool has_value() const { return m_kind != Kind::none; }
    explicit operator bool() const { return has_value(); }
    // The text; empty when there is none.
    QString value() const;
    QString operator*() const { return value(); }
    QString value_or(const QString &fallback) const { return has_value() ? value() : fallback; }
    void reset() { *this = LazyText(); }

    // For text->member(): the decoded text, held while the call lasts.
    struct Held
    {
        QString text;
        const QString *operator->() const { return &text; }
    };
    Held operator->() const { return Held{value()}; }

    // Appends the text as JsonWriter::appendString writes it; a literal that
    // holds exactly those bytes is copied as it stands.
    void appendJson(QByteArray &out) const;

    friend bool operator==(const LazyText &a, const LazyText &b);
    friend bool operator==(const LazyText &a, const std::optional<QString> &b) { return a == LazyText(b); }
    friend bool operator==(const LazyText &a, const QString &b) { return a.has_value() && a.value() == b; }

private:
    enum class Kind : quint8 { none, text, literal };

    QByteArrayView literalBytes() const { return QByteArrayView(m_source.constData() + m_offset, m_length); }

    QString m_text;
    QByteArray m_source; // the whole file a literal lies in, shared
    qsizetype m_offset = 0;
    qsizetype m_length = 0;
    Kind m_kind = Kind::none;
    bool m_asWritten = false;
};

} // namespace Lumio
