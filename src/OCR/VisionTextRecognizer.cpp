#include "OCR/VisionTextRecognizer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QLoggingCategory>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "OCR/OCRError.h"
#include "OCR/OcrImageLoader.h"

Q_LOGGING_CATEGORY(lcOcr, "lumio.ocr")

namespace Lumio {

namespace {

constexpr qsizetype kMaxJoinedCharacters = 20000;
constexpr double kRowTolerance = 0.01;
// Screenshots carry no usable resolution; screen pixels are near 96 per inch.
constexpr int kScreenDpi = 96;
// Text whose capitals and tall letters stand at least this high above the
// baseline (at the lowest tenth of the lines) reads as well at half size as at
// full size: 14-pixel text does, 13-pixel text begins to lose letters.
constexpr int kMinHalfSizeTextHeight = 11;
constexpr int kMaxEngines = 4;

Error engineError(const QString &detail)
{
    return makeError(ErrorCode::Unavailable, QStringLiteral("Pengenalan teks tidak dapat dijalankan."), detail);
}

// One engine per thread, created on the thread's first image.
class Engine
{
public:
    Result<tesseract::TessBaseAPI *> api()
    {
        if (m_api)
            return m_api.get();
        // Parallel regions of the engine run on this thread alone.
        omp_set_max_active_levels(0);
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        // English first, to learn which models the data folder holds.
        if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
            return engineError(QStringLiteral("Tesseract: English model missing"));
        std::vector<std::string> installed;
        api->GetAvailableLanguagesAsVector(&installed);
        QStringList names;
        for (const std::string &name : installed)
            names.append(QString::fromStdString(name));
        const QString languages = VisionTextRecognizer::languagesFor(names);
        if (languages != QLatin1String("eng")
            && api->Init(nullptr, languages.toLatin1().constData(), tesseract::OEM_LSTM_ONLY) != 0)
            return engineError(QStringLiteral("Tesseract: cannot load %1").arg(languages));
        api->SetPageSegMode(tesseract::PSM_AUTO);
        qCDebug(lcOcr) << "engine ready with" << languages;
        m_api = std::move(api);
        return m_api.get();
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api; // its destructor ends the engine
};

Engine &threadEngine()
{
    thread_local Engine engine;
    return engine;
}

// Words further apart than this many line heights belong to separate pieces
// of the screen (columns, panels, a tile beside a document), which the engine
// may have put on one text line.
constexpr double kSplitGapInLineHeights = 2.0;

struct Box
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One line of words that sit next to each other.
class LineBuilder
{
public:
    bool isEmpty() const { return m_words.isEmpty(); }
    int right() const { return m_box.right; }

    void add(const QString &word, const Box &box)
    {
        if (m_words.isEmpty()) {
            m_box = box;
        } else {
            m_box.left = std::min(m_box.left, box.left);
            m_box.top = std::min(m_box.top, box.top);
            m_box.right = std::max(m_box.right, box.right);
            m_box.bottom = std::max(m_box.bottom, box.bottom);
        }
        m_words.append(word);
    }

    void flushInto(QList<RecognizedLine> &lines, double width, double height)
    {
        if (m_words.isEmpty())
            return;
        lines.append(RecognizedLine{m_words.join(QLatin1Char(' ')), m_box.left / width, m_box.top / height,
                                    (m_box.right - m_box.left) / width, (m_box.bottom - m_box.top) / height});
        m_words.clear();
    }

private:
    QStringList m_words;
    Box m_box;
};

QList<RecognizedLine> collectLines(tesseract::ResultIterator &it, double width, double height)
{
    QList<RecognizedLine> lines;
    LineBuilder line;
    int lineHeight = 0;
    do {
        if (it.IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            line.flushInto(lines, width, height);
            Box box;
            it.BoundingBox(tesseract::RIL_TEXTLINE, &box.left, &box.top, &box.right, &box.bottom);
            lineHeight = box.bottom - box.top;
        }
        Box box;
        if (!it.BoundingBox(tesseract::RIL_WORD, &box.left, &box.top, &box.right, &box.bottom))
            continue;
        const std::unique_ptr<char[]> raw(it.GetUTF8Text(tesseract::RIL_WORD));
        if (!line.isEmpty() && box.left - line.right() > kSplitGapInLineHeights * lineHeight)
            line.flushInto(lines, width, height);
        line.add(raw ? QString::fromUtf8(raw.get()) : QString(), box);
    } while (it.Next(tesseract::RIL_WORD));
    line.flushInto(lines, width, height);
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

void setImage(tesseract::TessBaseAPI &api, const QImage &grey)
{
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(kScreenDpi);
}

// How far each text line the layout pass finds on the image set rises above
// its baseline: the height of its capitals and tall letters, whether or not
// it has letters reaching below the baseline.
QList<int> layoutTextHeights(tesseract::TessBaseAPI &api)
{
    QList<int> heights;
    const std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    if (!it || it->Empty(tesseract::RIL_TEXTLINE))
        return heights;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)
            && it->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2))
            heights.append((y1 + y2) / 2 - top);
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return heights;
}

RecognitionResult recognize(const QImage &image, VisionTextRecognizer::Scale scale, const Cancellation &cancellation)
{
    if (cancellation.requested())
        return cancelledError();
    auto engine = threadEngine().api();
    if (!engine)
        return engine.error();
    tesseract::TessBaseAPI &api = **engine;

    QImage grey = OcrImageLoader::toGrey(image);
    if (grey.isNull() || grey.width() <= 0 || grey.height() <= 0)
        return makeOcrError(OCRError::unreadableImage, QStringLiteral("empty image"));

    // The layout pass on the half-size image measures the text; when it is
    // tall enough the engine goes on with that layout, else it starts over
    // at full size.
    bool laidOut = false;
    if (scale == VisionTextRecognizer::Scale::byTextHeight && grey.width() >= 2 && grey.height() >= 2) {
        QImage half = grey.scaled(grey.width() / 2, grey.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        setImage(api, half);
        if (VisionTextRecognizer::scaleDivisor(layoutTextHeights(api)) == 2) {
            grey = std::move(half);
            laidOut = true;
        }
    }
    if (!laidOut)
        setImage(api, grey);
    if (cancellation.requested()) {
        api.Clear();
        return cancelledError();
    }

    tesseract::ETEXT_DESC monitor;
    monitor.cancel = [](void *data, int) { return static_cast<const Cancellation *>(data)->requested(); };
    monitor.cancel_this = const_cast<Cancellation *>(&cancellation);
    const int status = api.Recognize(&monitor);
    if (cancellation.requested()) {
        api.Clear();
        return cancelledError();
    }
    if (status != 0) {
        api.Clear();
        return engineError(QStringLiteral("Tesseract: recognition failed"));
    }

    QList<RecognizedLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it && !it->Empty(tesseract::RIL_WORD))
        lines = collectLines(*it, grey.width(), grey.height());
    api.Clear();
    return VisionTextRecognizer::inReadingOrder(std::move(lines));
}

RecognitionResult recognizeFile(const QString &imagePath, const Cancellation &cancellation)
{
    if (cancellation.requested())
        return cancelledError();
    auto image = OcrImageLoader::load(imagePath);
    if (!image)
        return image.error();
    return recognize(*image, VisionTextRecognizer::Scale::byTextHeight, cancellation);
}

} // namespace

VisionTextRecognizer::VisionTextRecognizer(int engines)
    : m_engines(std::clamp(engines, 1, kMaxEngines))
    , m_pool(std::make_unique<QThreadPool>())
    , m_cancelRound(std::make_shared<std::atomic<quint64>>(0))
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
    return QtConcurrent::run(m_pool.get(), [imagePath, round, startedIn] {
        return recognizeFile(imagePath, Cancellation{round.get(), startedIn});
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
    return recognizeFile(imagePath, Cancellation{});
}

RecognitionResult VisionTextRecognizer::recognizeImage(const QImage &image, Scale scale)
{
    return recognize(image, scale, Cancellation{});
}

int VisionTextRecognizer::scaleDivisor(QList<int> halfSizeTextHeights)
{
    if (halfSizeTextHeights.isEmpty())
        return 1;
    std::sort(halfSizeTextHeights.begin(), halfSizeTextHeights.end());
    const int lowTenth = halfSizeTextHeights.at(halfSizeTextHeights.size() / 10);
    return lowTenth >= kMinHalfSizeTextHeight ? 2 : 1;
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
