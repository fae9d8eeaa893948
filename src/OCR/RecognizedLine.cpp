/*
 * Gives stored text without positions evenly spaced pseudo-lines, so layout analysis can still run
 * on it.
 */
#include "OCR/RecognizedLine.h"

namespace Lumio {

QList<RecognizedLine> RecognizedLine::stacked(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    QList<RecognizedLine> lines;
    lines.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        lines.append(RecognizedLine{parts.at(i), 0.0, double(i) * 0.02, 1.0, 0.015});
    return lines;
}

} // namespace Lumio
