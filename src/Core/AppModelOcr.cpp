// The text-recognition queue: one worker reads the screen text of one record
// at a time and stores it with the meeting context and the name candidates.
#include "Core/AppModel.h"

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
    for (const QUuid &id : ids) {
        if (!m_ocrQueue.contains(id))
            m_ocrQueue.append(id);
    }
    if (m_ocrRunning || m_ocrQueue.isEmpty())
        return;
    m_ocrRunning = true;
    runOCRQueue();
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
    while (!m_ocrQueue.isEmpty()) {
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
        QFuture<RecognitionResult> reading = m_recognizer.recognizeLines(source);
        RecognitionResult lines = co_await reading;
        if (!self)
            co_return;
        if (!lines && source != current) {
            QFuture<RecognitionResult> again = m_recognizer.recognizeLines(current);
            lines = co_await again;
            if (!self)
                co_return;
        }
        setOcrInProgress(id, false);

        const QList<RecognizedLine> found = lines ? lines.value() : QList<RecognizedLine>{};
        const MeetingDateContext context = MeetingLayoutAnalyzer::analyze(found);
        const QString text = lines ? VisionTextRecognizer::joined(found) : QString();
        const QString readFor = kept->contentHash;
        update(id, [&](ActivityRecord &record) {
            record.ocrText = text;
            record.ocrMeetingContext = context;
            record.ocrContentHash = readFor;
        });

        if (const auto again = record(id)) {
            if (const auto result = recommendations(*again)) {
                QStringList titles;
                for (const ActivityRecommendation &candidate : result->candidates)
                    titles.append(candidate.title);
                update(id, [&](ActivityRecord &record) { record.recommendationCandidates = titles; });
            }
        }
        scheduleAISuggestions({id});
    }
    m_ocrRunning = false;
    Q_EMIT ocrQueueDrained();
}

} // namespace Lumio
