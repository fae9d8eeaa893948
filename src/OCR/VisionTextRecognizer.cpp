#include "OCR/VisionTextRecognizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <QLoggingCategory>
#include <QSemaphore>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "OCR/LinePieces.h"
#include "OCR/OCRError.h"
#include "OCR/OcrImageLoader.h"
#include "OCR/TesseractEngine.h"
#include "OCR/TextRowFinder.h"

Q_LOGGING_CATEGORY(lcOcr, "lumio.ocr")

namespace Lumio {

namespace {

constexpr qsizetype kMaxJoinedCharacters = 20000;
constexpr double kRowTolerance = 0.01;
// Small letters this tall or taller on the full-size image read as well at
// half size: 14-pixel text on a 2x screen (28 pixels, small letters 16 high)
// does, 13-pixel text (small letters 15 high) begins to lose letters.
constexpr int kMinHalfSizeXHeight = 16;
constexpr int kMaxEngines = 4;
// A free engine is asked to help with a page only while this many pieces of
// it are still unread.
constexpr qsizetype kMinPiecesForHelper = 4;
// A page is laid out in bands no lower than this, one per engine that may
// help: a smaller page is laid out quickly enough in one pass.
constexpr int kMinBandHeight = 240;
// How often an engine that waits for a band to be laid out asks whether to
// stop waiting.
constexpr std::chrono::milliseconds kStopCheckInterval{20};
// Rows of letters the layout passed over that are read, at most, on a page.
constexpr qsizetype kMaxMissedRows = 48;
// Words read from rows the layout passed over are kept only when the engine
// is this sure of them (0...100): such rows may be patterns of a picture.
constexpr float kMinMissedRowConfidence = 60;

// Words further apart than this many line heights belong to separate pieces
// of the screen (columns, panels, a tile beside a document), which the engine
// may have put on one text line.
constexpr double kSplitGapInLineHeights = 2.0;

// One line of words that sit next to each other.
class LineBuilder
{
public:
    bool isEmpty() const { return m_words.isEmpty(); }
    int right() const { return m_box.right; }

    void add(const ReadWord &word)
    {
        if (m_words.isEmpty()) {
            m_box = word.box;
        } else {
            m_box.left = std::min(m_box.left, word.box.left);
            m_box.top = std::min(m_box.top, word.box.top);
            m_box.right = std::max(m_box.right, word.box.right);
            m_box.bottom = std::max(m_box.bottom, word.box.bottom);
        }
        m_words.append(word.text);
    }

    void flushInto(QList<RecognizedLine> &lines, double width, double height)
    {
        if (m_words.isEmpty())
            return;
        lines.append(RecognizedLine{m_words.join(QLatin1Char(' ')), m_box.left / width, m_box.top / height,
                                    m_box.width() / width, m_box.height() / height});
        m_words.clear();
    }

private:
    QStringList m_words;
    PageBox m_box;
};

// The words of every piece, in the layout's order, as lines split at wide gaps.
QList<RecognizedLine> linesOf(const PageLayout &layout, const std::vector<QList<ReadWord>> &read, QSize page)
{
    QList<RecognizedLine> lines;
    LineBuilder line;
    int current = -1;
    for (qsizetype i = 0; i < layout.pieces.size(); ++i) {
        const LinePiece &piece = layout.pieces.at(i);
        if (piece.line != current) {
            line.flushInto(lines, page.width(), page.height());
            current = piece.line;
        }
        const int lineHeight = layout.lines.at(piece.line).height();
        for (const ReadWord &word : read.at(std::size_t(i))) {
            if (piece.missedByLayout && word.confidence < kMinMissedRowConfidence)
                continue;
            if (!line.isEmpty() && word.box.left - line.right() > kSplitGapInLineHeights * lineHeight)
                line.flushInto(lines, page.width(), page.height());
            line.add(word);
        }
    }
    line.flushInto(lines, page.width(), page.height());
    return lines;
}

// A read ends early once the round it started in is over.
struct Cancellation
{
    const std::atomic<quint64> *round = nullptr;
    quint64 startedIn = 0;

    bool requested() const { return round && round->load(std::memory_order_relaxed) != startedIn; }
};

Error cancelledError()
{
    return makeError(ErrorCode::Cancelled, QStringLiteral("Pengenalan teks dibatalkan."),
                     QStringLiteral("Tesseract: cancelled"));
}

// The engines of a recogniser that may help with a page while they are free.
struct Helpers
{
    QThreadPool *pool = nullptr;
    const std::atomic<int> *waitingReads = nullptr; // asked for, not yet started
    int count = 0;
};

// How long the engine takes over a piece, in the widths of its line: the
// line reader scales a line to a fixed height and steps along its length.
double readingCost(const LinePiece &piece)
{
    const QSize size = piece.quarterTurns % 2 == 0 ? piece.crop.size() : piece.crop.size().transposed();
    return double(size.width()) / std::max(size.height(), 1);
}

// The work of one page, taken one task at a time by the page's own engine and
// by the engines that help: first the layout passes over its bands, then the
// pieces of the bands laid out so far, longest reads first, so that no engine
// is left with a long one (a wide row read beside the layout) while the
// others are done. Each result is written by the engine that made it.
class PageWork
{
public:
    PageWork(const QImage &page, const QList<QRect> &bands, const QList<TextRow> &rows, int divisor,
             const Cancellation &cancellation)
        : m_page(page)
        , m_bands(bands)
        , m_rows(rows)
        , m_divisor(divisor)
        , m_cancellation(cancellation)
        , m_layouts(std::size_t(bands.size()))
        , m_read(std::size_t(bands.size()))
    {
    }

    // Takes tasks until none is left, the read is cancelled or fails, or
    // stop() (asked before each task) says so; waits while the pieces left
    // are those of bands that other engines are laying out.
    template<typename Stop>
    void workOn(tesseract::TessBaseAPI &api, Stop stop)
    {
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = [](void *data, int) { return static_cast<const Cancellation *>(data)->requested(); };
        monitor.cancel_this = const_cast<Cancellation *>(&m_cancellation);
        while (!stop() && !m_cancellation.requested() && !m_failed.load()) {
            std::unique_lock lock(m_mutex);
            if (m_nextBand < m_bands.size()) {
                const qsizetype band = m_nextBand++;
                lock.unlock();
                layOut(api, band);
                continue;
            }
            if (m_queue.empty()) {
                if (m_bandsDone == m_bands.size() || m_failed.load())
                    return;
                // Asking stop() again now and then: a helper leaves for
                // another image rather than wait here.
                m_changed.wait_for(lock, kStopCheckInterval);
                continue;
            }
            std::pop_heap(m_queue.begin(), m_queue.end());
            const Task task = m_queue.back();
            m_queue.pop_back();
            lock.unlock();
            auto words = readPiece(api, m_page, m_layouts[task.band].pieces.at(task.piece), &monitor);
            if (!words) {
                fail();
                return;
            }
            m_read[task.band][std::size_t(task.piece)] = std::move(words.value());
        }
        // A task left undone ends the wait of the others.
        if (m_cancellation.requested())
            fail();
    }

    bool worthHelping() const
    {
        const std::lock_guard lock(m_mutex);
        // Bands to lay out besides the one the page's own engine takes first.
        const qsizetype bandsLeft = m_bands.size() - m_nextBand;
        return bandsLeft >= (m_nextBand == 0 ? 2 : 1) || qsizetype(m_queue.size()) >= kMinPiecesForHelper;
    }
    bool failed() const { return m_failed.load(); }

    // Once every engine is done: the bands' lines and pieces in order, and
    // the words of each piece.
    PageLayout layout() const
    {
        PageLayout page;
        for (const PageLayout &band : m_layouts)
            page.append(band);
        return page;
    }
    std::vector<QList<ReadWord>> read() const
    {
        std::vector<QList<ReadWord>> all;
        for (const std::vector<QList<ReadWord>> &band : m_read)
            all.insert(all.end(), band.cbegin(), band.cend());
        return all;
    }

private:
    struct Task
    {
        double cost = 0;
        std::size_t band = 0;
        qsizetype piece = 0;

        // The heap's top is the longest read, the first one on ties.
        bool operator<(const Task &other) const
        {
            if (cost != other.cost)
                return cost < other.cost;
            return std::tie(band, piece) > std::tie(other.band, other.piece);
        }
    };

    void layOut(tesseract::TessBaseAPI &api, qsizetype index)
    {
        const QRect band = m_bands.at(index);
        const QImage part(m_page.constScanLine(band.top()), band.width(), band.height(), m_page.bytesPerLine(),
                          QImage::Format_Grayscale8);
        TesseractEngine::setImage(api, part);
        PageLayout layout = PageLayout::analyse(api, band, m_page.size());
        api.Clear();
        layout.addMissedRows(m_rows, m_divisor, m_page.size(), band, kMaxMissedRows / m_bands.size());
        const std::lock_guard lock(m_mutex);
        const auto b = std::size_t(index);
        m_layouts[b] = std::move(layout);
        m_read[b].resize(std::size_t(m_layouts[b].pieces.size()));
        for (qsizetype i = 0; i < m_layouts[b].pieces.size(); ++i) {
            m_queue.push_back(Task{readingCost(m_layouts[b].pieces.at(i)), b, i});
            std::push_heap(m_queue.begin(), m_queue.end());
        }
        ++m_bandsDone;
        m_changed.notify_all();
    }

    void fail()
    {
        const std::lock_guard lock(m_mutex);
        m_failed = true;
        m_changed.notify_all();
    }

    const QImage m_page;
    const QList<QRect> m_bands;
    const QList<TextRow> m_rows;
    const int m_divisor;
    const Cancellation m_cancellation;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a band was laid out, or the read failed
    qsizetype m_nextBand = 0;
    qsizetype m_bandsDone = 0;
    std::vector<Task> m_queue; // a heap: pieces of the bands laid out, not yet read
    std::vector<PageLayout> m_layouts;
    std::vector<std::vector<QList<ReadWord>>> m_read;
    std::atomic<bool> m_failed{false};
};

// Lays the page out and reads its pieces on this thread's engine, with every
// engine of the recogniser that is free now or becomes free while work is
// left; a helper leaves once another image waits for an engine. Returns once
// all are done.
void readPage(PageWork &work, tesseract::TessBaseAPI &api, const Helpers *helpers)
{
    int started = 0;
    QSemaphore finished;
    const auto recruit = [&] {
        while (helpers && started < helpers->count && work.worthHelping()) {
            const std::atomic<int> *waiting = helpers->waitingReads;
            const bool free = helpers->pool->tryStart([&work, &finished, waiting] {
                if (auto engine = TesseractEngine::forThisThread())
                    work.workOn(**engine, [waiting] { return waiting->load() > 0; });
                finished.release();
            });
            if (!free)
                return;
            ++started;
        }
    };
    work.workOn(api, [&recruit] {
        recruit();
        return false;
    });
    finished.acquire(started);
}

RecognitionResult recognize(const QImage &image, VisionTextRecognizer::Scale scale, const Cancellation &cancellation,
                            const Helpers *helpers)
{
    if (cancellation.requested())
        return cancelledError();
    auto engine = TesseractEngine::forThisThread();
    if (!engine)
        return engine.error();
    tesseract::TessBaseAPI &api = **engine;

    QImage grey = OcrImageLoader::toGrey(image);
    if (grey.isNull() || grey.width() <= 0 || grey.height() <= 0)
        return makeOcrError(OCRError::unreadableImage, QStringLiteral("empty image"));
    const QList<TextRow> rows = TextRowFinder::find(grey);
    int divisor = 1;
    if (scale == VisionTextRecognizer::Scale::byTextHeight && grey.width() >= 2 && grey.height() >= 2
        && VisionTextRecognizer::scaleDivisor(rows) == 2) {
        grey = grey.scaled(grey.width() / 2, grey.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        divisor = 2;
    }
    if (cancellation.requested())
        return cancelledError();

    // One layout pass, over the whole page or, when other engines may help,
    // over bands of it at once; then the lines are read one piece at a time.
    const int engines = helpers ? 1 + helpers->count : 1;
    PageWork work(grey, PageLayout::bands(grey, engines, kMinBandHeight), rows, divisor, cancellation);
    readPage(work, api, helpers);
    if (cancellation.requested())
        return cancelledError();
    if (work.failed())
        return TesseractEngine::unavailable(QStringLiteral("Tesseract: recognition failed"));
    return VisionTextRecognizer::inReadingOrder(linesOf(work.layout(), work.read(), grey.size()));
}

RecognitionResult recognizeFile(const QString &imagePath, const Cancellation &cancellation, const Helpers *helpers)
{
    if (cancellation.requested())
        return cancelledError();
    auto image = OcrImageLoader::load(imagePath);
    if (!image)
        return image.error();
    return recognize(*image, VisionTextRecognizer::Scale::byTextHeight, cancellation, helpers);
}

} // namespace

VisionTextRecognizer::VisionTextRecognizer(int engines)
    : m_engines(std::clamp(engines, 1, kMaxEngines))
    , m_pool(std::make_unique<QThreadPool>())
    , m_cancelRound(std::make_shared<std::atomic<quint64>>(0))
    , m_waitingReads(std::make_shared<std::atomic<int>>(0))
{
    m_pool->setMaxThreadCount(m_engines);
    m_pool->setExpiryTimeout(-1); // the threads, and their engines, live as long as this object
    m_pool->setThreadPriority(QThread::LowPriority);
}

VisionTextRecognizer::~VisionTextRecognizer()
{
    m_pool->waitForDone();
}

int VisionTextRecognizer::defaultEngineCount()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, kMaxEngines);
}

QFuture<RecognitionResult> VisionTextRecognizer::recognizeLines(const QString &imagePath)
{
    const std::shared_ptr<std::atomic<quint64>> round = m_cancelRound;
    const quint64 startedIn = round->load();
    const std::shared_ptr<std::atomic<int>> waiting = m_waitingReads;
    waiting->fetch_add(1);
    return QtConcurrent::run(m_pool.get(), [imagePath, round, startedIn, waiting, pool = m_pool.get(),
                                            helpers = m_engines - 1] {
        waiting->fetch_sub(1);
        const Helpers others{pool, waiting.get(), helpers};
        return recognizeFile(imagePath, Cancellation{round.get(), startedIn}, &others);
    });
}

int VisionTextRecognizer::parallelism() const
{
    return m_engines;
}

void VisionTextRecognizer::cancelAll()
{
    m_cancelRound->fetch_add(1);
}

RecognitionResult VisionTextRecognizer::recognizeNow(const QString &imagePath)
{
    return recognizeFile(imagePath, Cancellation{}, nullptr);
}

RecognitionResult VisionTextRecognizer::recognizeImage(const QImage &image, Scale scale)
{
    return recognize(image, scale, Cancellation{}, nullptr);
}

int VisionTextRecognizer::scaleDivisor(const QList<TextRow> &rows)
{
    if (rows.isEmpty())
        return 1;
    const bool allLarge = std::all_of(rows.cbegin(), rows.cend(), [](const TextRow &row) {
        return !row.lightOnDark && row.xHeight >= kMinHalfSizeXHeight;
    });
    return allLarge ? 2 : 1;
}

QString VisionTextRecognizer::joined(const QList<RecognizedLine> &lines)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text.append(QLatin1Char('\n'));
        text.append(lines.at(i).text);
    }
    if (text.size() <= kMaxJoinedCharacters)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == kMaxJoinedCharacters)
            return text.left(graphemes.position());
    }
    return text;
}

bool VisionTextRecognizer::readsBefore(const RecognizedLine &a, const RecognizedLine &b)
{
    const double centreA = a.y + a.height / 2;
    const double centreB = b.y + b.height / 2;
    if (std::abs(centreA - centreB) > kRowTolerance)
        return centreA < centreB;
    return a.x < b.x;
}

QList<RecognizedLine> VisionTextRecognizer::inReadingOrder(QList<RecognizedLine> lines)
{
    // Each line moves up past every line it reads before, stopping at the
    // first one it does not: stable, and defined for any relation.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        RecognizedLine line = std::move(lines[i]);
        qsizetype j = i;
        for (; j > 0 && readsBefore(line, lines.at(j - 1)); --j)
            lines[j] = std::move(lines[j - 1]);
        lines[j] = std::move(line);
    }
    return lines;
}

QString VisionTextRecognizer::languagesFor(const QStringList &installed)
{
    return installed.contains(QLatin1String("ind")) ? QStringLiteral("ind+eng") : QStringLiteral("eng");
}

} // namespace Lumio
