#pragma once

#include <optional>

#include <QList>

#include "Models/MeetingDateContext.h"
#include "OCR/RecognizedLine.h"

// Reads a screenshot's positioned lines as a meeting screen: which meeting
// application it shows, and which dates on it are the meeting's own (the
// headings or labelled dates of blocks that read as minutes).
namespace Lumio::MeetingLayoutAnalyzer {

// A group of lines that belong together on the screen.
struct Block
{
    QList<RecognizedLine> lines; // in the order they joined
    double minX = 0;
    double maxX = 0;
    double maxY = 0;

    friend bool operator==(const Block &, const Block &) = default;
};

MeetingDateContext analyze(const QList<RecognizedLine> &lines);

// By keywords in the text (first application in the list of all cases wins),
// then Meet's clock-and-title bar at the top left, then two or more meeting
// controls (other).
std::optional<MeetingApp> detectApp(const QList<RecognizedLine> &lines);

// Lines grouped top to bottom by horizontal alignment and vertical proximity.
QList<Block> blocks(const QList<RecognizedLine> &lines);

// The dates of the block's heading lines: the date lines clearly taller than
// the block's median text and than its other date lines.
QList<TextDateMatch> headlineDates(const QList<RecognizedLine> &lines);

} // namespace Lumio::MeetingLayoutAnalyzer
