#include "Models/RecordUrl.h"

#include <algorithm>
#include <string_view>

#include <QByteArray>
#include <QVarLengthArray>

namespace Lumio::RecordUrl {

namespace {

using namespace Qt::StringLiterals;

bool isNoncharacter(char32_t code)
{
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

bool holdsNoncharacter(QStringView text)
{
    for (const char32_t code : text.toUcs4()) {
        if (isNoncharacter(code))
            return true;
    }
    return false;
}

// A file URL of path with every byte of its UTF-8 form but the unreserved
// ones and "/" percent-encoded.
QString fileUrlText(const QString &path)
{
    return u"file://"_s + QString::fromLatin1(path.toUtf8().toPercentEncoding("/"));
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// True when the percent-encoded bytes of text may hold a noncharacter's
// UTF-8 form: U+FDD0...U+FDEF start with EF B7, the last two code points of
// every plane end with BF BE or BF BF.
bool mayEncodeNoncharacter(QStringView text)
{
    int previous = -1; // the byte of the escape just before, if adjacent
    qsizetype n = 0;
    while (n < text.size()) {
        if (text[n] != u'%' || n + 2 >= text.size() || hexDigit(text[n + 1].unicode()) < 0
            || hexDigit(text[n + 2].unicode()) < 0) {
            previous = -1;
            ++n;
            continue;
        }
        const int byte = hexDigit(text[n + 1].unicode()) * 16 + hexDigit(text[n + 2].unicode());
        if ((previous == 0xEF && byte == 0xB7) || (previous == 0xBF && (byte == 0xBE || byte == 0xBF)))
            return true;
        previous = byte;
        n += 3;
    }
    return false;
}

// How a path of ours holds each character below 0x80: as it is, or
// percent-encoded. For these QUrl's parser keeps the path just as
// QUrl::fromLocalFile() keeps the decoded one.
struct PlainCharacters
{
    bool raw[0x80]{};
    bool escaped[0x80]{};
};

constexpr PlainCharacters plainCharacters = [] {
    PlainCharacters table;
    for (char c = 'a'; c <= 'z'; ++c)
        table.raw[int(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c)
        table.raw[int(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        table.raw[int(c)] = true;
    for (const char c : std::string_view("-._~/!$&'()*+,;=:@"))
        table.raw[int(c)] = true;
    for (const char c : std::string_view(" \"#%<>?\\^`|}"))
        table.escaped[int(c)] = true;
    return table;
}();

} // namespace

std::optional<QString> plainFilePath(QStringView text)
{
    constexpr QStringView prefix = u"file:///";
    // A second slash after the prefix would make the path a network share.
    if (!text.startsWith(prefix) || text.size() == prefix.size() || text[prefix.size()] == u'/')
        return std::nullopt;
    // The path's bytes, percent-decoded: never longer than its text.
    QVarLengthArray<char, 512> bytes(text.size() - prefix.size() + 1);
    char *out = bytes.data();
    bool ascii = true;
    const char16_t *p = text.utf16() + prefix.size() - 1;
    const char16_t *const end = text.utf16() + text.size();
    while (p < end) {
        const char16_t c = *p;
        if (c < 0x80 && plainCharacters.raw[c]) {
            *out++ = char(c);
            ++p;
            continue;
        }
        // Lower-case digits are left to the parser, which keeps them.
        if (c != u'%' || end - p < 3 || p[1] >= u'a' || p[2] >= u'a')
            return std::nullopt;
        const int high = hexDigit(p[1]);
        const int low = hexDigit(p[2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const int byte = high * 16 + low;
        if (byte < 0x80 && !plainCharacters.escaped[byte])
            return std::nullopt;
        *out++ = char(byte);
        ascii = ascii && byte < 0x80;
        p += 3;
    }
    const QByteArrayView decoded(bytes.data(), out - bytes.data());
    if (ascii)
        return QString::fromLatin1(decoded);
    QString path = QString::fromUtf8(decoded);
    // Ill-formed UTF-8 comes back changed.
    if (path.toUtf8() != decoded)
        return std::nullopt;
    return path;
}

QString text(const QUrl &url)
{
    // QUrl garbles noncharacters (U+FFFF, U+10FFFF...) in both directions,
    // but a file name may hold them: such paths are encoded here.
    if (url.isLocalFile() && url.host().isEmpty() && !url.hasQuery() && !url.hasFragment()) {
        const QString path = url.toLocalFile();
        if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.unicode() >= 0xD800; })
            && holdsNoncharacter(path))
            return fileUrlText(path);
    }
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QUrl> read(const QString &text)
{
    if (const auto path = plainFilePath(text))
        return QUrl::fromLocalFile(*path);
    return parse(text);
}

std::optional<QUrl> parse(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    if (url.isLocalFile() && url.host().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && mayEncodeNoncharacter(text)) {
        // Decoded here: QUrl would turn the noncharacters into U+FFFD.
        const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
        return QUrl::fromLocalFile(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
    }
    return url;
}

} // namespace Lumio::RecordUrl
