#include "OCR/VisionTextRecognizer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tesseract/baseapi.h>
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

} // namespace

VisionTextRecognizer::VisionTextRecognizer() : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(-1); // the thread, and its engine, live as long as this object
    m_pool->setThreadPriority(QThread::LowPriority);
}

VisionTextRecognizer::~VisionTextRecognizer()
{
    m_pool->waitForDone();
}

QFuture<RecognitionResult> VisionTextRecognizer::recognizeLines(const QString &imagePath)
{
    return QtConcurrent::run(m_pool.get(), [imagePath] { return recognizeNow(imagePath); });
}

RecognitionResult VisionTextRecognizer::recognizeNow(const QString &imagePath)
{
    auto image = OcrImageLoader::load(imagePath);
    if (!image)
        return image.error();
    return recognizeImage(*image);
}

RecognitionResult VisionTextRecognizer::recognizeImage(const QImage &image)
{
    auto engine = threadEngine().api();
    if (!engine)
        return engine.error();
    tesseract::TessBaseAPI &api = **engine;

    const QImage grey = OcrImageLoader::toGrey(image);
    if (grey.isNull() || grey.width() <= 0 || grey.height() <= 0)
        return makeOcrError(OCRError::unreadableImage, QStringLiteral("empty image"));
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(kScreenDpi);
    if (api.Recognize(nullptr) != 0) {
        api.Clear();
        return engineError(QStringLiteral("Tesseract: recognition failed"));
    }

    QList<RecognizedLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it && !it->Empty(tesseract::RIL_WORD))
        lines = collectLines(*it, grey.width(), grey.height());
    api.Clear();
    return inReadingOrder(std::move(lines));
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
