#include "Platform/TextFolding.h"

#include <QList>


namespace Lumio::TextFolding {

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    const QList<uint> points = decomposed.toUcs4();
    for (const uint ucs : points) {
        if (QChar::category(char32_t(ucs)) == QChar::Mark_NonSpacing)
            continue;
        const char32_t c = ucs;
        kept.append(QString::fromUcs4(&c, 1));
    }
    QString out = kept.toCaseFolded();
    out.replace(QChar(0x0131), QLatin1Char('i')); // dotless i
    return out.normalized(QString::NormalizationForm_C);
}

bool equalFolded(const QString &a, const QString &b)
{
    return fold(a) == fold(b);
}

} // namespace Lumio::TextFolding
