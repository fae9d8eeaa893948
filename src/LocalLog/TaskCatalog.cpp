#include "LocalLog/TaskCatalog.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace Lumio {

namespace {

const QRegularExpression &idRun()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}_-]*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Characters as a reader counts them: a letter with its combining marks is one.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

std::optional<QString> TaskCatalog::sheetIDFrom(const QString &text)
{
    static const QString marker = QStringLiteral("/spreadsheets/d/");
    const QString trimmed = text.trimmed();
    const qsizetype at = trimmed.indexOf(marker);
    if (at >= 0) {
        const QRegularExpressionMatch match = idRun().match(trimmed, at + marker.size(), QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
        const QString id = match.captured(0);
        if (id.isEmpty())
            return std::nullopt;
        return id;
    }
    const QRegularExpressionMatch whole = idRun().match(trimmed, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
    if (whole.capturedLength(0) != trimmed.size() || characterCount(trimmed) < 20)
        return std::nullopt;
    return trimmed;
}

} // namespace Lumio
