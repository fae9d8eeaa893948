#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace Lumio {

// A row of letters found on an image: three or more letter-sized shapes of
// one colour, side by side on one line inside one region of the other colour.
struct TextRow
{
    QRect box;
    int xHeight = 0;          // estimated height of small letters, in pixels
    int letters = 0;          // shapes in the row
    bool lightOnDark = false; // light letters on a dark region (dark bars, bubbles, dark mode)
    // Most letters stand on one baseline and are drawn in strokes, not
    // filled blobs: words rather than a pattern of a picture.
    bool wordLike = false;

    friend bool operator==(const TextRow &, const TextRow &) = default;
};

// A cheap look at the size of the text on an image, before any layout: the
// image is split into dark and light at one threshold (Otsu's), its connected
// shapes are found from run lengths, and shapes of letter size that lie inside
// a much wider region of the other colour (the page, a bar, a bubble; not a
// letter's own counter) are chained into rows with their neighbours.
namespace TextRowFinder {

// The rows of an 8-bit grey image, top to bottom by their first letter. An
// image with one grey value, or one too noisy to look at within a bounded
// amount of memory, gives no rows.
QList<TextRow> find(const QImage &grey);

} // namespace TextRowFinder

} // namespace Lumio
