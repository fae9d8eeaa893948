// The text-recognition queue: workers, one per engine of the recogniser, read
// the screen text of one record each at a time and store it, on the main
// thread, with the meeting context and the name candidates.
#include "Core/AppModel.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "OCR/MeetingLayoutAnalyzer.h"
#include "OCR/TextRecognizing.h"
#include "OCR/VisionTextRecognizer.h"
#include "ScreenshotImport/FileHasher.h"

namespace Lumio {

namespace {

bool textIsCurrent(const ActivityRecord &record)
{
    return record.ocrContentHash && *record.ocrContentHash == record.contentHash && record.ocrMeetingContext;
}

} // namespace

void AppModel::scheduleOCR(const QList<QUuid> &ids)
{
    if (m_quitting)
        return;
    for (const QUuid &id : ids) {
        // A record being read is looked at again once its text is stored.
        if (m_ocrInProgress.contains(id))
            m_ocrAgain.insert(id);
        else if (!m_ocrQueue.contains(id))
            m_ocrQueue.append(id);
    }
    const int workers = std::max(1, m_recognizer.parallelism());
    while (m_ocrWorkers < workers && !m_ocrQueue.isEmpty()) {
        ++m_ocrWorkers;
        m_ocrRunning = true;
        runOCRQueue();
    }
}

void AppModel::rereadText(const QUuid &id)
{
    update(id, [](ActivityRecord &record) { record.ocrContentHash.reset(); });
    scheduleOCR({id});
}

QString AppModel::ocrSourceURL(const ActivityRecord &record)
{
    const QString current = record.currentFileURL.toLocalFile();
    if (!record.sourceContentHash)
        return current;
    const QString original = record.originalFileURL.toLocalFile();
    if (QDir::cleanPath(original) == QDir::cleanPath(current))
        return current;
    if (QFileInfo(original).isReadable()) {
        const auto hash = FileHasher::sha256(original);
        if (hash && *hash == *record.sourceContentHash)
            return original;
    }
    return current;
}

QCoro::Task<> AppModel::runOCRQueue()
{
    QPointer<AppModel> self(this);
    while (!m_ocrQueue.isEmpty() && !m_quitting) {
        const QUuid id = m_ocrQueue.takeFirst();
        const std::optional<ActivityRecord> kept = record(id);
        if (!kept || textIsCurrent(*kept))
            continue;

        const QString current = kept->currentFileURL.toLocalFile();
        if (!QFileInfo::exists(current)) {
            // Only the meeting context is missing: settle it as empty.
            if (kept->ocrContentHash && *kept->ocrContentHash == kept->contentHash)
                update(id, [](ActivityRecord &record) { record.ocrMeetingContext = MeetingDateContext{}; });
            continue;
        }

        setOcrInProgress(id, true);
        // Futures are made outside the awaits: the compiler mishandles
        // temporaries with captures inside a co_await expression.
        QFuture<QString> choosing = QtConcurrent::run(&m_ocrPool, &AppModel::ocrSourceURL, *kept);
        const QString source = co_await choosing;
        if (!self)
            co_return;
        RecognitionResult lines = makeError(ErrorCode::Cancelled, QString());
        if (!m_quitting) {
            QFuture<RecognitionResult> reading = m_recognizer.recognizeLines(source);
            lines = co_await reading;
            if (!self)
                co_return;
        }
        const auto cancelled = [&lines] { return !lines && lines.error().code == ErrorCode::Cancelled; };
        if (!lines && !cancelled() && source != current && !m_quitting) {
            QFuture<RecognitionResult> again = m_recognizer.recognizeLines(current);
            lines = co_await again;
            if (!self)
                co_return;
        }
        setOcrInProgress(id, false);
        // A cancelled read leaves the record as it was.
        if (cancelled() || m_quitting)
            break;

        const QList<RecognizedLine> found = lines ? lines.value() : QList<RecognizedLine>{};
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(found);
        const QString text = lines ? VisionTextRecognizer::joined(found) : QString();
        const QString readFor = kept->contentHash;
        const auto storeText = [&](ActivityRecord &record) {
            record.ocrText = text;
            record.ocrMeetingContext = context;
            record.ocrContentHash = readFor;
        };

        // Text and name candidates go in with one change, hence one save.
        if (std::optional<ActivityRecord> read = record(id)) {
            storeText(*read);
            std::optional<QStringList> titles;
            if (const auto result = recommendations(*read)) {
                titles.emplace();
                for (const ActivityRecommendation &candidate : result->candidates)
                    titles->append(candidate.title);
            }
            update(id, [&](ActivityRecord &record) {
                storeText(record);
                if (titles)
                    record.recommendationCandidates = *titles;
            });
        }
        scheduleAISuggestions({id});
        if (m_ocrAgain.remove(id) && !m_ocrQueue.contains(id))
            m_ocrQueue.append(id);
    }
    if (--m_ocrWorkers > 0)
        co_return;
    m_ocrRunning = false;
    Q_EMIT ocrQueueDrained();
}

} // namespace Lumio
