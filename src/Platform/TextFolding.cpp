/*
 * Folds texts for case- and accent-insensitive comparison. Pure-ASCII input takes a fast path that
 * only lowers A–Z. Any other text is decomposed to NFD, has its non-spacing marks removed, and is
 * case-folded. Dotless i is then mapped to i, and the result is recomposed to NFC.
 */
#include "Platform/TextFolding.h"

#include <optional>

namespace Lumio::TextFolding {

namespace {

// Plain ASCII has nothing to decompose or drop: folding is lower case.
std::optional<QString> foldAscii(const QString &text)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    bool upper = false;
    // The first pass stops at any non-ASCII unit and notes whether an upper-case letter occurs.
    // Text that is already all lower case is returned as it is, with no new string built.
    for (const QChar *c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u >= 0x80)
            return std::nullopt;
        upper = upper || (u >= u'A' && u <= u'Z');
    }
    if (!upper)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar *c = begin; c != end; ++c, ++to) {
        // Adding 32 maps 'A' (0x41) to 'a' (0x61), and likewise for every letter up to 'Z'.
        const char16_t u = c->unicode();
        *to = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

} // namespace

QString fold(const QString &text)
{
    if (auto ascii = foldAscii(text))
        return std::move(*ascii);
    // NFD splits "é" into "e" plus U+0301, a non-spacing mark, so the loop below keeps just "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        // Code points, pairs included; a lone surrogate reads as U+FFFD.
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate()) {
            const char32_t ucs = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
            if (QChar::category(ucs) != QChar::Mark_NonSpacing)
                kept.append(QStringView(decomposed).mid(i, 2));
            ++i;
            continue;
        }
        if (c.isSurrogate())
            kept.append(QChar(QChar::ReplacementCharacter));
        else if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    QString out = kept.toCaseFolded();
    // Case folding leaves ı (U+0131) unchanged while "I" folds to "i". Mapping ı to i makes both
    // fold alike.
    out.replace(QChar(0x0131), QLatin1Char('i')); // dotless i
    return out.normalized(QString::NormalizationForm_C);
}

bool equalFolded(const QString &a, const QString &b)
{
    // Both texts are folded in full on every call; nothing is cached.
    return fold(a) == fold(b);
}

} // namespace Lumio::TextFolding
