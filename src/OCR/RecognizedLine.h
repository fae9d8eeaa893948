#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace Lumio {

// One recognised text line with its box normalised to 0...1 of the image,
// origin at the top-left corner: larger y is lower on the screen.
struct RecognizedLine
{
    QString text; // exactly as recognised, not trimmed, may be empty
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Pseudo-lines of a stored screen text: one per line feed-separated part,
    // empty parts included, 0.02 apart and 0.015 high.
    static QList<RecognizedLine> stacked(const QString &text);

    friend bool operator==(const RecognizedLine &, const RecognizedLine &) = default;
};

} // namespace Lumio

Q_DECLARE_METATYPE(Lumio::RecognizedLine)
