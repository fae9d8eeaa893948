#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "OCR/TextRowFinder.h"
#include "Utils/Result.h"

namespace tesseract {
class ETEXT_DESC;
class TessBaseAPI;
} // namespace tesseract

namespace Lumio {

// A box on the page in pixels; right and bottom lie just outside it.
struct PageBox
{
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect rect() const { return QRect(left, top, width(), height()); }
};

// The words of a text line that the engine reads in one go: neighbours no
// more than two line heights apart, as the engine groups them when it reads
// a whole page, so a piece reads as it would there.
struct LinePiece
{
    QRect crop;            // the part of the page the piece is read from
    QList<PageBox> inks;   // the letters of its words, as the layout found them
    int line = 0;          // its text line, by the layout's reading order
    int quarterTurns = 0;  // clockwise quarter turns that bring its text upright
    bool missedByLayout = false; // a row of letters no text line of the layout covers
};

// One layout pass over the page the engine holds: the pieces of the lines of
// its text blocks, in the layout's reading order. Blocks the engine classes
// as pictures, rules or noise give none.
//
// A large page may be laid out in bands, one pass each (on several engines at
// once): bands are cut only across blank space, so that every text line lies
// whole in one band and its pieces read as in a pass over the whole page.
struct PageLayout
{
    QList<LinePiece> pieces;
    QList<PageBox> lines; // by line: the box of its letters

    // The engine holds the part band of the page; boxes and crops are on the
    // whole page (a crop may reach past the band).
    static PageLayout analyse(tesseract::TessBaseAPI &api, QRect band, QSize page);

    // Up to count bands of the page, top to bottom, none lower than
    // minHeight, cut near equal heights in the middle of runs of at least
    // eight alike pixel rows (blank space, crossed at most by vertical rules
    // and borders): never through letters, pictures or shading. The whole
    // page when there is no such run.
    static QList<QRect> bands(const QImage &grey, int count, int minHeight);

    // Adds a piece for every row of letters (found on the image scale times
    // as large) within band that no text line covers, at most maxRows: text
    // the layout passed over, in regions it took for pictures or did not see
    // at all.
    void addMissedRows(const QList<TextRow> &rows, int scale, QSize page, QRect band, qsizetype maxRows);

    // The lines and pieces of the next band after these.
    void append(const PageLayout &next);
};

struct ReadWord
{
    QString text;
    PageBox box;          // on the page: the letters the layout found under it
    float confidence = 0; // 0...100
};

// Reads one piece on the engine as a single line, from the same grey pixels
// the engine reads that line from when it reads the whole page. A word's box
// is that of the layout's letters under it (the line reader places words
// along the line only). Fails when the engine does (or was cancelled through
// the monitor).
Result<QList<ReadWord>> readPiece(tesseract::TessBaseAPI &api, const QImage &page, const LinePiece &piece,
                                  tesseract::ETEXT_DESC *monitor);

} // namespace Lumio
