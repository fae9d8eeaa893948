// Learning the names of earlier months from the renamed screenshots on disk.

#include "Recommendation/LearnedPatternStore.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>
#include <QSet>

#include "OCR/TextRecognizing.h"
#include "OCR/VisionTextRecognizer.h"
#include "Platform/Clock.h"
#include "Platform/TextFolding.h"
#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/RecommendationLog.h"
#include "ScreenshotImport/MonthFolders.h"
#include "ScreenshotImport/ScreenshotImporter.h"

namespace Lumio {

namespace {

constexpr qsizetype keywordLimit = 25;

// Case- and accent-blind, with runs of white space as one space.
QString foldedTitle(const QString &title)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return TextFolding::fold(title).toLower().split(spaces, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// The screen text of one image; empty when recognition fails.
QCoro::Task<QString> screenText(TextRecognizing &recognizer, const QString &path)
{
    const QFuture<RecognitionResult> future = recognizer.recognizeLines(path);
    co_await QFuture<void>(future);
    if (future.isCanceled() || future.resultCount() < 1)
        co_return QString();
    const RecognitionResult result = future.result();
    if (!result) {
        qCInfo(lcRecommendation) << "history screenshot not recognised:" << result.error().detail;
        co_return QString();
    }
    co_return VisionTextRecognizer::joined(result.value());
}

} // namespace

QList<LearnedPatternStore::HistoryFile> LearnedPatternStore::historyFiles(const QString &master,
                                                                          const QList<LearnedPattern> &known)
{
    QSet<QString> seen;
    for (const LearnedPattern &pattern : known)
        seen.insert(foldedTitle(pattern.title));

    QList<HistoryFile> files;
    for (const MonthFolders::MonthFolder &folder : MonthFolders::subfolders(master)) {
        if (QFileInfo(folder.path).fileName().toLower().contains(QLatin1String("compressed")))
            continue;
        for (const QString &image : ScreenshotImporter::imagesInFolder(folder.path)) {
            const std::optional<QString> title =
                ScreenshotImporter::titleFromRenamedFilename(QFileInfo(image).fileName());
            if (!title)
                continue;
            const QString key = foldedTitle(*title);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            files.append({image, *title});
        }
    }
    return files;
}

QCoro::Task<int> LearnedPatternStore::learnHistory(QString master, const RecommendationEngine &engine,
                                                   TextRecognizing &recognizer, LearnedPatternStore &store,
                                                   std::function<void(int done, int total)> progress,
                                                   const Clock &clock, std::function<bool()> stopped)
{
    const auto stop = [&stopped]() { return stopped && stopped(); };
    // Listing twelve month folders of screenshots takes a while: it runs off
    // the window's thread.
    const QList<LearnedPattern> known = store.patterns();
    QFuture<QList<HistoryFile>> listing = QtConcurrent::run([master, known]() { return historyFiles(master, known); });
    const QList<HistoryFile> files = co_await listing;
    if (stop())
        co_return 0;
    const int total = int(files.size());
    if (progress)
        progress(0, total);
    // The whole list is written every 25 names and at the end, not after
    // each one: a file of thousands of names takes a while to write.
    constexpr int saveEvery = 25;
    store.holdSaves(true);
    for (int i = 0; i < total; ++i) {
        const HistoryFile &file = files.at(i);
        const QString text = co_await screenText(recognizer, file.path);
        if (stop())
            co_return i;

        QDateTime usedAt = QFileInfo(file.path).lastModified();
        if (!usedAt.isValid())
            usedAt = clock.now();
        const QStringList keywords = engine.learningKeywords(text, file.title, keywordLimit);
        (void)store.learn(file.title, keywords, std::nullopt, std::nullopt, std::nullopt, usedAt);
        if ((i + 1) % saveEvery == 0) {
            if (auto saved = store.flush(); !saved)
                qCWarning(lcRecommendation) << "learned names from earlier months not saved:" << saved.error().detail;
        }
        if (progress)
            progress(i + 1, total);
        // Text read at once (nothing to recognise) still lets the window
        // draw between files.
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(pause);
        if (stop())
            co_return i + 1;
    }
    store.holdSaves(false);
    if (total % saveEvery != 0) {
        if (auto saved = store.flush(); !saved)
            qCWarning(lcRecommendation) << "learned names from earlier months not saved:" << saved.error().detail;
    }
    co_return total;
}

} // namespace Lumio
