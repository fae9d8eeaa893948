#include "OCR/LinePieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QTransform>

#include "OCR/TesseractEngine.h"

namespace Lumio {

namespace {

// The engine's own grouping of the words of a line for its line reader:
// words and groups no taller than 1.25 line sizes (letters and the room above
// and below them), words no more than two line sizes apart.
constexpr double kMaxWordSizeRatio = 1.25;
constexpr double kMaxWordGapRatio = 2.0;
// The engine reads a line with this many pixels around it.
constexpr int kLinePadding = 4;
// Rows the layout passed over are read when they look like words: four
// letters or more, three heights wide, small letters 6 pixels high (11-pixel
// text) or more on the full image.
constexpr int kMinMissedRowLetters = 4;
constexpr int kMinMissedRowXHeight = 6;
// Blank space a page is cut across: this many pixel rows or more, each no
// more than kAlikeRowDifference grey levels from the one above at any point.
constexpr int kMinCutRows = 8;
constexpr int kAlikeRowDifference = 8;

// One text line of the layout, with what the engine measured of it.
struct LayoutLine
{
    PageBox box;
    QList<PageBox> words;
    bool hasBaseline = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // two points of the baseline
    float size = 0;                     // letters and the room above and below them
    float descenders = 0;               // below the baseline: negative
    int quarterTurns = 0;

    double baselineAt(double x) const
    {
        return x2 == x1 ? double(y1) : y1 + (y2 - y1) * (x - x1) / double(x2 - x1);
    }
};

int quarterTurnsOf(const tesseract::PageIterator &it)
{
    tesseract::Orientation orientation = tesseract::ORIENTATION_PAGE_UP;
    tesseract::WritingDirection direction = tesseract::WRITING_DIRECTION_LEFT_TO_RIGHT;
    tesseract::TextlineOrder order = tesseract::TEXTLINE_ORDER_TOP_TO_BOTTOM;
    float deskew = 0;
    it.Orientation(&orientation, &direction, &order, &deskew);
    switch (orientation) {
    case tesseract::ORIENTATION_PAGE_LEFT:
        return 1;
    case tesseract::ORIENTATION_PAGE_DOWN:
        return 2;
    case tesseract::ORIENTATION_PAGE_RIGHT:
        return 3;
    case tesseract::ORIENTATION_PAGE_UP:
        break;
    }
    return 0;
}

PageBox united(const PageBox &a, const PageBox &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

QRect padded(const PageBox &box, QSize page)
{
    return box.rect().adjusted(-kLinePadding, -kLinePadding, kLinePadding, kLinePadding) & QRect(QPoint(0, 0), page);
}

// The part of the page the engine reads a group of words from: their box
// stretched to the line's full height above and below the baseline, padded.
QRect cropOf(const LayoutLine &line, PageBox group, QSize page)
{
    if (line.hasBaseline && line.size > 0) {
        const double baseline = line.baselineAt((group.left + group.right) / 2.0);
        group.top = std::min(group.top, int(std::lround(baseline - line.size - line.descenders)));
        group.bottom = std::max(group.bottom, int(std::lround(baseline - line.descenders)));
    }
    return padded(group, page);
}

void addPieces(const LayoutLine &line, int index, QSize page, QList<LinePiece> &pieces)
{
    if (line.words.isEmpty())
        return;
    if (line.quarterTurns != 0 || line.size <= 0) {
        pieces.append(LinePiece{padded(line.box, page), line.words, index, line.quarterTurns});
        return;
    }
    const double maxHeight = line.size * kMaxWordSizeRatio;
    const double maxGap = line.size * kMaxWordGapRatio;
    PageBox group = line.words.first();
    QList<PageBox> inks{group};
    bool joining = group.height() <= maxHeight;
    for (qsizetype i = 1; i < line.words.size(); ++i) {
        const PageBox &next = line.words.at(i);
        const PageBox joined = united(group, next);
        if (joining && next.height() <= maxHeight && joined.height() <= maxHeight && next.left <= group.right + maxGap) {
            group = joined;
            inks.append(next);
            continue;
        }
        pieces.append(LinePiece{cropOf(line, group, page), inks, index, 0});
        group = next;
        inks = {next};
        joining = group.height() <= maxHeight;
    }
    pieces.append(LinePiece{cropOf(line, group, page), inks, index, 0});
}

// The letters under a word the line reader placed: the layout's words it
// overlaps along the line (the whole piece when it is turned, or when it
// overlaps none).
PageBox inkUnder(const PageBox &word, const LinePiece &piece)
{
    std::optional<PageBox> under;
    std::optional<PageBox> all;
    for (const PageBox &ink : piece.inks) {
        all = all ? united(*all, ink) : ink;
        if (piece.quarterTurns == 0 && ink.left < word.right && word.left < ink.right)
            under = under ? united(*under, ink) : ink;
    }
    return under ? *under : all.value_or(word);
}

// A box on the turned crop, back on the page.
PageBox onPage(const PageBox &box, const LinePiece &piece)
{
    const int w = piece.crop.width();
    const int h = piece.crop.height();
    PageBox page = box;
    switch (piece.quarterTurns) {
    case 1:
        page = {box.top, h - box.right, box.bottom, h - box.left};
        break;
    case 2:
        page = {w - box.right, h - box.bottom, w - box.left, h - box.top};
        break;
    case 3:
        page = {w - box.bottom, box.left, w - box.top, box.right};
        break;
    default:
        break;
    }
    const QPoint origin = piece.crop.topLeft();
    return {page.left + origin.x(), page.top + origin.y(), page.right + origin.x(), page.bottom + origin.y()};
}

} // namespace

PageLayout PageLayout::analyse(tesseract::TessBaseAPI &api, QRect band, QSize page)
{
    const int dx = band.left();
    const int dy = band.top();
    const auto shift = [dx, dy](PageBox &box) {
        box.left += dx;
        box.right += dx;
        box.top += dy;
        box.bottom += dy;
    };
    PageLayout layout;
    api.SetPageSegMode(tesseract::PSM_AUTO);
    const std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (!it || it->Empty(tesseract::RIL_WORD))
        return layout;
    LayoutLine line;
    bool inText = false;
    const auto finishLine = [&] {
        if (!inText || line.words.isEmpty())
            return;
        addPieces(line, int(layout.lines.size()), page, layout.pieces);
        layout.lines.append(line.box);
    };
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            finishLine();
            line = LayoutLine{};
            inText = PTIsTextType(it->BlockType());
            if (!inText)
                continue;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &line.box.left, &line.box.top, &line.box.right, &line.box.bottom);
            shift(line.box);
            line.hasBaseline = it->Baseline(tesseract::RIL_TEXTLINE, &line.x1, &line.y1, &line.x2, &line.y2);
            line.x1 += dx;
            line.x2 += dx;
            line.y1 += dy;
            line.y2 += dy;
            float ascenders = 0;
            it->RowAttributes(&line.size, &line.descenders, &ascenders);
            line.quarterTurns = quarterTurnsOf(*it);
        }
        PageBox word;
        if (inText && it->BoundingBox(tesseract::RIL_WORD, &word.left, &word.top, &word.right, &word.bottom)) {
            shift(word);
            line.words.append(word);
        }
    } while (it->Next(tesseract::RIL_WORD));
    finishLine();
    return layout;
}

QList<QRect> PageLayout::bands(const QImage &grey, int count, int minHeight)
{
    const int width = grey.width();
    const int height = grey.height();
    count = std::min(count, height / std::max(minHeight, 1));
    if (count <= 1 || grey.format() != QImage::Format_Grayscale8)
        return {grey.rect()};
    const auto alike = [width](const uchar *above, const uchar *row) {
        int most = 0;
        for (int x = 0; x < width; ++x)
            most = std::max(most, std::abs(int(above[x]) - int(row[x])));
        return most <= kAlikeRowDifference;
    };
    // The middle rows of the runs of blank space, top to bottom.
    QList<int> middles;
    int start = 0;
    for (int y = 1; y <= height; ++y) {
        if (y < height && alike(grey.constScanLine(y - 1), grey.constScanLine(y)))
            continue;
        if (y - start >= kMinCutRows)
            middles.append((start + y) / 2);
        start = y;
    }
    QList<QRect> bands;
    int top = 0;
    for (int k = 1; k < count; ++k) {
        const int target = int(qint64(height) * k / count);
        std::optional<int> cut;
        for (int middle : std::as_const(middles)) {
            if (middle - top < minHeight || height - middle < minHeight)
                continue;
            if (!cut || std::abs(middle - target) < std::abs(*cut - target))
                cut = middle;
        }
        if (!cut)
            continue;
        bands.append(QRect(0, top, width, *cut - top));
        top = *cut;
    }
    bands.append(QRect(0, top, width, height - top));
    return bands;
}

void PageLayout::addMissedRows(const QList<TextRow> &rows, int scale, QSize page, QRect band, qsizetype maxRows)
{
    qsizetype added = 0;
    for (const TextRow &row : rows) {
        if (added == maxRows)
            return;
        if (!band.contains(row.box.center() / scale))
            continue;
        if (!row.wordLike || row.letters < kMinMissedRowLetters || row.xHeight < kMinMissedRowXHeight
            || row.box.width() < 3 * row.box.height())
            continue;
        const QRect box(row.box.left() / scale, row.box.top() / scale, std::max(1, row.box.width() / scale),
                        std::max(1, row.box.height() / scale));
        const qint64 area = qint64(box.width()) * box.height();
        const bool covered = std::any_of(lines.cbegin(), lines.cend(), [&](const PageBox &line) {
            const QRect common = line.rect() & box;
            return 2 * qint64(common.width()) * common.height() >= area;
        });
        if (covered)
            continue;
        const int margin = kLinePadding + box.height() / 5;
        const PageBox letters{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
        pieces.append(LinePiece{box.adjusted(-margin, -margin, margin, margin) & QRect(QPoint(0, 0), page), {letters},
                                int(lines.size()), 0, true});
        lines.append(letters);
        ++added;
    }
}

void PageLayout::append(const PageLayout &next)
{
    const int offset = int(lines.size());
    for (LinePiece piece : next.pieces) {
        piece.line += offset;
        pieces.append(std::move(piece));
    }
    lines.append(next.lines);
}

Result<QList<ReadWord>> readPiece(tesseract::TessBaseAPI &api, const QImage &page, const LinePiece &piece,
                                  tesseract::ETEXT_DESC *monitor)
{
    QImage crop = page.copy(piece.crop);
    if (piece.quarterTurns != 0)
        crop = crop.transformed(QTransform().rotate(90.0 * piece.quarterTurns));
    api.SetPageSegMode(tesseract::PSM_RAW_LINE);
    TesseractEngine::setImage(api, crop);
    if (api.Recognize(monitor) != 0) {
        api.Clear();
        return TesseractEngine::unavailable(QStringLiteral("Tesseract: recognition failed"));
    }
    QList<ReadWord> words;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it && !it->Empty(tesseract::RIL_WORD)) {
        do {
            PageBox box;
            if (!it->BoundingBox(tesseract::RIL_WORD, &box.left, &box.top, &box.right, &box.bottom))
                continue;
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            words.append(ReadWord{text ? QString::fromUtf8(text.get()) : QString(), inkUnder(onPage(box, piece), piece),
                                  it->Confidence(tesseract::RIL_WORD)});
        } while (it->Next(tesseract::RIL_WORD));
    }
    api.Clear();
    return words;
}

} // namespace Lumio
