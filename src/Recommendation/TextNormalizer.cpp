/*
 * Produces the comparison form of a text. foldText lowers ASCII and hands other runs to the locale
 * fold; normalize keeps letters, marks and digits, turns each run of anything else into one space,
 * rewrites one whole token and trims. tokens splits that form on spaces, and informativeTokens
 * keeps the tokens isInformative accepts: a short-keep word, or one with at least three
 * user-perceived characters that is not a stopword and holds a letter. The word sets and their
 * view copies are built once, on first use, and never change.
 */
#include "Recommendation/TextNormalizer.h"

#include <QTextBoundaryFinder>

#include "Platform/TextFolding.h"

namespace Lumio::TextNormalizer {

namespace {

// Below 0x80 only a-z, A-Z and 0-9 count, so ASCII punctuation and symbols become separators;
// above it, letters, combining marks and every number category count, so a letter with a combining
// mark stays in one token.
bool isAlphanumeric(char32_t scalar)
{
    if (scalar < 0x80)
        return (scalar >= u'a' && scalar <= u'z') || (scalar >= u'A' && scalar <= u'Z') || (scalar >= u'0' && scalar <= u'9');
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// A high surrogate followed by another unit is tested as one code point and both units are
// skipped; a high surrogate in the last position goes to isLetter.
bool hasLetter(QStringView token)
{
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token.at(i);
        if (c.isHighSurrogate() && i + 1 < token.size()) {
            if (QChar::isLetter(QChar::surrogateToUcs4(c, token.at(i + 1))))
                return true;
            ++i;
            continue;
        }
        if (c.isLetter())
            return true;
    }
    return false;
}

// The locale fold of the whole text, computed run by run: ASCII runs only
// need lower case, and folding never joins an ASCII character with its
// neighbours (the only marks that compose with one are dropped anyway).
QString foldText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        // The text is split into maximal ASCII and non-ASCII runs; only non-ASCII runs reach
        // TextFolding::fold, and ASCII letters are lowered by adding 32, so A becomes a.
        if (text.at(i).unicode() < 0x80) {
            while (end < text.size() && text.at(end).unicode() < 0x80) {
                const char16_t c = text.at(end).unicode();
                out.append(QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
                ++end;
            }
        } else {
            while (end < text.size() && text.at(end).unicode() >= 0x80)
                ++end;
            out.append(TextFolding::fold(text.mid(i, end - i)));
        }
        i = end;
    }
    return out;
}

} // namespace

const QSet<QString> &shortKeep()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"ui", "ux", "qa", "ig", "wa", "pr", "hr", "ai"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

const QSet<QString> &stopwords()
{
    // A function-local static is initialised once even when the first calls come from several
    // threads at the same time.
    static const QSet<QString> words = [] {
        static const char *const list[] = {
            "dan", "di", "ke", "dari", "yang", "untuk", "pada", "dengan", "dalam", "atau", "ini", "itu", "sebagai",
            "oleh", "bagi", "serta", "juga", "akan", "telah", "sudah", "belum", "tidak", "ada", "para", "secara",
            "terkait", "bersama", "antara", "tentang", "agar", "per", "kami", "kita", "saya", "anda", "nya", "dapat",
            "bisa", "lebih", "hal", "hari", "kemarin", "besok", "baru", "lain", "lainnya", "semua", "setiap", "tiap",
            "jika", "maka", "karena", "saat", "sejak", "hingga", "sampai", "masih", "harus", "mohon", "terima",
            "kasih", "the", "and", "for", "with", "are", "was", "were", "this", "that", "from", "you", "your", "our",
            "has", "have", "will", "can", "not", "all", "any", "but", "into", "out", "about", "more", "new", "now",
            "here", "file", "edit", "view", "insert", "format", "tools", "help", "window", "share", "bagikan",
            "lihat", "sisipkan", "alat", "bantuan", "jendela", "search", "cari", "home", "beranda", "settings",
            "pengaturan", "untitled", "tanpa", "judul", "page", "halaman", "wib", "today", "yesterday", "screenshot",
            "cuplikan", "layar", "pukul", "screen", "shot", "img", "image", "photo", "foto", "png", "jpg", "jpeg",
            "heic", "http", "https", "www", "com", "close", "tutup", "open", "buka", "menu", "back", "kembali",
            "next", "cancel", "batal", "done", "selesai", "save", "simpan", "undo", "redo", "menus", "slideshow",
            "normal", "text", "default", "options", "replace", "properties", "comments", "libraries",
            "accessibility", "extensions", "arrange", "background", "layout", "theme", "transition", "editing",
            "presenting", "annotating", "stop", "follow", "click", "add", "speaker", "tabs", "pages", "border",
            "padding", "agents", "coding", "faster", "get", "send", "people", "create", "link",
        };
        QSet<QString> set;
        set.reserve(int(std::size(list)));
        for (const char *w : list)
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

qsizetype characterCount(QStringView text)
{
    // A text with no surrogates, combining marks, U+200D or carriage return has one character per
    // UTF-16 unit, so its size is returned directly; otherwise grapheme boundaries are counted.
    // Example: "abc" gives 3 at once, while "e" followed by U+0301 goes to the finder and gives 1.
    bool simple = true;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining
            || c.category() == QChar::Mark_Enclosing || c.unicode() == 0x200D || c.unicode() == 0x0D) {
            simple = false;
            break;
        }
    }
    if (simple)
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    // The finder starts at position 0 and returns -1 after the last boundary, so the count equals
    // the number of graphemes, and an empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString normalize(const QString &text)
{
    const QString folded = foldText(text);
    QString out;
    out.reserve(folded.size() + 2);
    // A space is added only after a copied character, so each run of separators becomes exactly
    // one space and there is never more than the one leading space.
    out.append(u' ');
    bool lastCopied = false;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        // A valid surrogate pair is judged as one code point and is kept or dropped whole; an
        // unpaired surrogate is not alphanumeric, so it acts as a separator.
        if (c.isHighSurrogate() && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            const QChar low = folded.at(i + 1);
            ++i;
            if (isAlphanumeric(QChar::surrogateToUcs4(c, low))) {
                out.append(c);
                out.append(low);
                lastCopied = true;
            } else if (lastCopied) {
                out.append(u' ');
                lastCopied = false;
            }
            continue;
        }
        if (isAlphanumeric(c.unicode())) {
            out.append(c);
            lastCopied = true;
        } else if (lastCopied) {
            out.append(u' ');
            lastCopied = false;
        }
    }
    // Drops a trailing separator before the closing space is added. Example: "Hello, World!"
    // becomes " hello world " here and "hello world" after trimming; a text with nothing kept
    // becomes two spaces here and an empty string after trimming.
    if (out.endsWith(u' ') && out.size() > 1)
        out.chop(1);
    out.append(u' ');

    // Because the text is padded with spaces, the search matches the word only as a whole token,
    // whether it stands at the start, in the middle or at the end.
    static const QString from = QStringLiteral(" ranve ");
    static const QString to = QStringLiteral(" orvek ");
    if (out.contains(from)) {
        QString replaced;
        replaced.reserve(out.size());
        qsizetype pos = 0;
        for (qsizetype hit = out.indexOf(from); hit >= 0; hit = out.indexOf(from, pos)) {
            replaced.append(QStringView(out).mid(pos, hit - pos));
            replaced.append(to);
            pos = hit + from.size();
        }
        replaced.append(QStringView(out).mid(pos));
        out = replaced;
    }

    // Trimming removes the padding, so the returned form never starts or ends with a space or tab.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && (out.at(begin) == u' ' || out.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (out.at(end - 1) == u' ' || out.at(end - 1) == u'\t'))
        --end;
    return out.mid(begin, end - begin);
}

QStringList tokens(const QString &text)
{
    // SkipEmptyParts turns an empty normalised text into an empty list.
    return normalize(text).split(u' ', Qt::SkipEmptyParts);
}

namespace {

// Views over the fixed sets, for lookups without building a string; the
// sets never change, so the views stay valid.
QSet<QStringView> viewsOf(const QSet<QString> &words)
{
    QSet<QStringView> views;
    views.reserve(words.size());
    for (const QString &word : words)
        views.insert(QStringView(word));
    return views;
}

} // namespace

bool isInformative(QStringView token)
{
    // The checks run in order: a short-keep word such as "qa" passes before the length test, a
    // stopword such as "dan" fails before the letter test, and a token made only of digits, such
    // as "2024", fails the letter test.
    static const QSet<QStringView> keep = viewsOf(shortKeep());
    static const QSet<QStringView> stop = viewsOf(stopwords());
    if (keep.contains(token))
        return true;
    if (characterCount(token) < 3)
        return false;
    if (stop.contains(token))
        return false;
    return hasLetter(token);
}

QStringList informativeTokens(const QString &text)
{
    // Kept tokens are moved out of the local list, which is discarded afterwards, so they are not
    // copied.
    QStringList all = tokens(text);
    QStringList kept;
    kept.reserve(all.size());
    for (QString &token : all) {
        if (isInformative(token))
            kept.append(std::move(token));
    }
    return kept;
}

} // namespace Lumio::TextNormalizer
