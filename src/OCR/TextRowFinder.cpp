#include "OCR/TextRowFinder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <numeric>
#include <vector>

namespace Lumio::TextRowFinder {

namespace {

// Shapes this tall or shorter are specks, taller ones are no letters.
constexpr int kMinLetterHeight = 3;
constexpr int kMaxLetterHeight = 160;
// Letters touch at small sizes: a shape may be a few letters wide.
constexpr int kMaxLetterWidthInHeights = 8;
// The region around a letter is at least this many of its heights wide; a
// letter's own counter (the inside of an "o") is not.
constexpr int kMinSurroundWidthInHeights = 4;
constexpr int kMinRowLetters = 3;
// Neighbours in a row: heights within twice each other, overlapping by half
// the smaller one, at most one and a half heights apart.
constexpr int kMaxGapInHalfHeights = 3;
// Beyond this many shapes the image is noise (a photo), not a screen.
constexpr std::size_t kMaxShapes = 1 << 20;
// Words: at least three in five letters end on the row's baseline (within a
// sixth of their height), and letters cover at most this share of their box
// in the median (strokes; a filled blob covers three quarters or more).
constexpr int kMinOnBaselineInFifths = 3;
constexpr double kMaxWordFill = 0.7;
constexpr int kCell = 16;

// The threshold that best splits the grey values in two (Otsu); -1 when the
// image holds a single value.
int darkThreshold(const QImage &grey)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[line[x]];
    }
    const qint64 total = qint64(grey.width()) * grey.height();
    double sumAll = 0;
    for (int value = 0; value < 256; ++value)
        sumAll += double(value) * double(histogram[value]);
    double sumDark = 0;
    double best = -1;
    qint64 dark = 0;
    int threshold = -1;
    for (int value = 0; value < 255; ++value) {
        dark += histogram[value];
        sumDark += double(value) * double(histogram[value]);
        const qint64 light = total - dark;
        if (dark == 0)
            continue;
        if (light == 0)
            break;
        const double difference = sumDark / double(dark) - (sumAll - sumDark) / double(light);
        const double between = double(dark) * double(light) * difference * difference;
        if (between > best) {
            best = between;
            threshold = value;
        }
    }
    return threshold;
}

struct Run
{
    int begin = 0, end = 0; // [begin, end) of one row
    int label = 0;
};

struct Shape
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int topX = 0;   // a pixel of its top row
    int above = -1; // the label of the pixel above topX: the shape around it; -1 at the image's top
    bool dark = false;
    qint64 pixels = 0;
};

// Connected shapes of both colours (8-connected), found row by row from run
// lengths with a union-find over labels; only two rows of runs are kept.
class ShapeFinder
{
public:
    bool scan(const QImage &grey, int threshold)
    {
        std::vector<Run> previous, current;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar *line = grey.constScanLine(y);
            current.clear();
            std::size_t first = 0; // the first run above that may touch
            for (int x = 0; x < grey.width();) {
                const bool dark = line[x] <= threshold;
                int end = x + 1;
                while (end < grey.width() && (line[end] <= threshold) == dark)
                    ++end;
                while (first < previous.size() && previous[first].end < x)
                    ++first;
                int label = -1;
                for (std::size_t k = first; k < previous.size() && previous[k].begin <= end; ++k) {
                    if (m_shapes[std::size_t(previous[k].label)].dark != dark)
                        continue;
                    label = label < 0 ? root(previous[k].label) : unite(label, previous[k].label);
                }
                if (label < 0) {
                    if (m_shapes.size() >= kMaxShapes)
                        return false;
                    label = int(m_shapes.size());
                    Shape shape{x, y, end - 1, y, x, -1, dark, end - x};
                    if (y > 0) {
                        std::size_t k = first;
                        while (previous[k].end <= x)
                            ++k;
                        shape.above = previous[k].label;
                    }
                    m_shapes.push_back(shape);
                    m_parent.push_back(label);
                } else {
                    Shape &shape = m_shapes[std::size_t(label)];
                    shape.left = std::min(shape.left, x);
                    shape.right = std::max(shape.right, end - 1);
                    shape.bottom = y;
                    shape.pixels += end - x;
                }
                current.push_back({x, end, label});
                x = end;
            }
            std::swap(previous, current);
        }
        return true;
    }

    int root(int label)
    {
        while (m_parent[std::size_t(label)] != label) {
            m_parent[std::size_t(label)] = m_parent[std::size_t(m_parent[std::size_t(label)])];
            label = m_parent[std::size_t(label)];
        }
        return label;
    }

    // The root of a finished shape, with its surrounding shape's root.
    const Shape &shape(int root) const { return m_shapes[std::size_t(root)]; }
    int surrounding(int root) { return m_shapes[std::size_t(root)].above < 0 ? -1 : this->root(m_shapes[std::size_t(root)].above); }
    int count() const { return int(m_shapes.size()); }
    bool isRoot(int label) const { return m_parent[std::size_t(label)] == label; }

private:
    int unite(int a, int b)
    {
        a = root(a);
        b = root(b);
        if (a == b)
            return a;
        if (b < a)
            std::swap(a, b);
        Shape &kept = m_shapes[std::size_t(a)];
        const Shape &gone = m_shapes[std::size_t(b)];
        if (gone.top < kept.top || (gone.top == kept.top && gone.topX < kept.topX)) {
            kept.top = gone.top;
            kept.topX = gone.topX;
            kept.above = gone.above;
        }
        kept.left = std::min(kept.left, gone.left);
        kept.right = std::max(kept.right, gone.right);
        kept.bottom = std::max(kept.bottom, gone.bottom);
        kept.pixels += gone.pixels;
        m_parent[std::size_t(b)] = a;
        return a;
    }

    std::vector<Shape> m_shapes; // by label; whole only at roots
    std::vector<int> m_parent;
};

struct Letter
{
    QRect box;
    int surrounding = -1;
    bool dark = false;
    double fill = 0; // share of its box it covers
};

int find(std::vector<int> &group, int i)
{
    while (group[std::size_t(i)] != i) {
        group[std::size_t(i)] = group[std::size_t(group[std::size_t(i)])];
        i = group[std::size_t(i)];
    }
    return i;
}

bool neighbours(const Letter &a, const Letter &b)
{
    if (b.surrounding != a.surrounding || b.box.left() < a.box.left())
        return false;
    const int low = std::min(a.box.height(), b.box.height());
    const int high = std::max(a.box.height(), b.box.height());
    if (high > 2 * low)
        return false;
    const int overlap = std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top()) + 1;
    return 2 * overlap >= low && 2 * (b.box.left() - a.box.right() - 1) <= kMaxGapInHalfHeights * high;
}

QList<TextRow> chainIntoRows(const std::vector<Letter> &letters, QSize size)
{
    // Letters by the grid cell of their left edge and vertical centre.
    const int columns = (size.width() + kCell - 1) / kCell;
    const int cellCount = columns * ((size.height() + kCell - 1) / kCell);
    const auto cellOf = [columns](const Letter &letter) {
        return (letter.box.center().y() / kCell) * columns + letter.box.left() / kCell;
    };
    std::vector<int> cellStart(std::size_t(cellCount) + 1, 0);
    for (const Letter &letter : letters)
        ++cellStart[std::size_t(cellOf(letter)) + 1];
    std::partial_sum(cellStart.begin(), cellStart.end(), cellStart.begin());
    std::vector<int> inCell(letters.size());
    std::vector<int> filled(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < int(letters.size()); ++i)
        inCell[std::size_t(filled[std::size_t(cellOf(letters[std::size_t(i)]))]++)] = i;

    std::vector<int> group(letters.size());
    std::iota(group.begin(), group.end(), 0);
    const int rows = cellCount / std::max(columns, 1);
    for (int i = 0; i < int(letters.size()); ++i) {
        const QRect &a = letters[std::size_t(i)].box;
        const int h = a.height();
        const int x0 = a.left() / kCell;
        const int x1 = std::min(columns - 1, (a.right() + 1 + kMaxGapInHalfHeights * h) / kCell);
        const int y0 = std::max(0, (a.top() - h) / kCell);
        const int y1 = std::min(rows - 1, (a.bottom() + h) / kCell);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                const int cell = cy * columns + cx;
                for (int k = cellStart[std::size_t(cell)]; k < cellStart[std::size_t(cell) + 1]; ++k) {
                    const int j = inCell[std::size_t(k)];
                    if (j == i || !neighbours(letters[std::size_t(i)], letters[std::size_t(j)]))
                        continue;
                    const int ri = find(group, i);
                    const int rj = find(group, j);
                    if (ri != rj)
                        group[std::size_t(std::max(ri, rj))] = std::min(ri, rj);
                }
            }
        }
    }

    std::vector<std::vector<int>> members(letters.size());
    for (int i = 0; i < int(letters.size()); ++i)
        members[std::size_t(find(group, i))].push_back(i);
    QList<TextRow> result;
    for (const std::vector<int> &row : members) {
        if (int(row.size()) < kMinRowLetters)
            continue;
        std::vector<int> heights;
        std::vector<int> bottoms;
        std::vector<double> fills;
        QRect box;
        for (int i : row) {
            const Letter &letter = letters[std::size_t(i)];
            heights.push_back(letter.box.height());
            bottoms.push_back(letter.box.bottom());
            fills.push_back(letter.fill);
            box |= letter.box;
        }
        std::sort(heights.begin(), heights.end());
        const auto middle = [](std::vector<int> &values) {
            std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
            return values[values.size() / 2];
        };
        const int baseline = middle(bottoms);
        const int tolerance = std::max(1, heights[heights.size() / 2] / 6);
        const auto onBaseline = std::count_if(bottoms.cbegin(), bottoms.cend(),
                                              [&](int bottom) { return std::abs(bottom - baseline) <= tolerance; });
        std::nth_element(fills.begin(), fills.begin() + std::ptrdiff_t(fills.size() / 2), fills.end());
        const bool wordLike = 5 * onBaseline >= kMinOnBaselineInFifths * qsizetype(row.size())
                              && fills[fills.size() / 2] <= kMaxWordFill;
        // Small letters are the lower quarter; a row without taller letters
        // is capitals or digits, whose small letters would be a quarter lower.
        const int low = heights[heights.size() / 4];
        const bool tallLetters = 5 * heights.back() >= 6 * low;
        result.append(TextRow{box, tallLetters ? low : low * 3 / 4, int(row.size()),
                              !letters[std::size_t(row.front())].dark, wordLike});
    }
    std::stable_sort(result.begin(), result.end(), [](const TextRow &a, const TextRow &b) {
        return a.box.top() != b.box.top() ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    return result;
}

} // namespace

QList<TextRow> find(const QImage &grey)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return {};
    const int threshold = darkThreshold(grey);
    if (threshold < 0)
        return {};
    ShapeFinder shapes;
    if (!shapes.scan(grey, threshold))
        return {};

    std::vector<Letter> letters;
    for (int label = 0; label < shapes.count(); ++label) {
        if (!shapes.isRoot(label))
            continue;
        const Shape &shape = shapes.shape(label);
        const int width = shape.right - shape.left + 1;
        const int height = shape.bottom - shape.top + 1;
        if (height < kMinLetterHeight || height > kMaxLetterHeight || width > kMaxLetterWidthInHeights * height)
            continue;
        const int around = shapes.surrounding(label);
        if (around < 0)
            continue;
        const Shape &region = shapes.shape(around);
        if (region.right - region.left + 1 < kMinSurroundWidthInHeights * height)
            continue;
        letters.push_back(Letter{QRect(QPoint(shape.left, shape.top), QPoint(shape.right, shape.bottom)), around,
                                 shape.dark, double(shape.pixels) / (double(width) * height)});
    }
    return chainIntoRows(letters, grey.size());
}

} // namespace Lumio::TextRowFinder
