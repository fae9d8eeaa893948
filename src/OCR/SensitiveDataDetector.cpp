/*
 * Names the one sensitive-data kind and detects Indonesian mobile numbers in text. A loose pattern
 * finds candidates, each candidate's digits are collected and its prefix stripped, and the
 * remaining length decides; the first candidate that passes ends the search.
 */
#include "OCR/SensitiveDataDetector.h"

#include <QRegularExpression>

namespace Lumio {

QList<SensitiveDataKind> allSensitiveDataKinds()
{
    return {SensitiveDataKind::phone};
}

QString sensitiveDataKindToString(SensitiveDataKind kind)
{
    switch (kind) {
    case SensitiveDataKind::phone:
        return QStringLiteral("phone");
    }
    Q_UNREACHABLE();
}

QString sensitiveDataKindLabel(SensitiveDataKind kind)
{
    switch (kind) {
    case SensitiveDataKind::phone:
        return QStringLiteral("nomor HP");
    }
    Q_UNREACHABLE();
}

namespace SensitiveDataDetector {

namespace {

const QRegularExpression &phonePattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression p(
            QStringLiteral(R"((?<![\d\p{L}+])(?:\(?\+62\)?[\s.\-]?|62[\s.\-]?|0)8[1-9](?:[\s.\-]?\d){7,10}(?![\d]))"),
            QRegularExpression::UseUnicodePropertiesOption);
        if (!p.isValid())
            qFatal("bad phone pattern");
        return p;
    }();
    return pattern;
}

} // namespace

QSet<SensitiveDataKind> detect(const QString &text)
{
    auto it = phonePattern().globalMatch(text);
    while (it.hasNext()) {
        const QString matched = it.next().captured(0);
        QString digits;
        for (const QChar c : matched) {
            if (c.isNumber())
                digits.append(c);
        }
        // "+62 812-3456-7890" gives the digits "6281234567890"; dropping "62" leaves
        // "81234567890", eleven digits starting with 8, which counts. A candidate with a leading 0
        // loses that single digit instead.
        digits = digits.mid(digits.startsWith(QLatin1String("62")) ? 2 : 1);
        if (digits.startsWith(QLatin1Char('8')) && digits.size() >= 9 && digits.size() <= 12)
            return {SensitiveDataKind::phone};
    }
    return {};
}

} // namespace SensitiveDataDetector

} // namespace Lumio
