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
    QSet<QString> seen = knownTitles(known);
    QList<HistoryFile> files;
    for (const QString &folder : historyFolders(master))
        files.append(historyFilesIn(folder, seen));
    return files;
}

QSet<QString> LearnedPatternStore::knownTitles(const QList<LearnedPattern> &known)
{
    QSet<QString> seen;
    for (const LearnedPattern &pattern : known)
        seen.insert(foldedTitle(pattern.title));
    return seen;
}

QStringList LearnedPatternStore::historyFolders(const QString &master)
{
    QStringList folders;
    for (const MonthFolders::MonthFolder &folder : MonthFolders::subfolders(master)) {
        if (!QFileInfo(folder.path).fileName().toLower().contains(QLatin1String("compressed")))
            folders.append(folder.path);
    }
    return folders;
}

QList<LearnedPatternStore::HistoryFile> LearnedPatternStore::historyFilesIn(const QString &folder, QSet<QString> &seen)
{
    QList<HistoryFile> files;
    for (const QString &image : ScreenshotImporter::imagesInFolder(folder)) {
        const std::optional<QString> title = ScreenshotImporter::titleFromRenamedFilename(QFileInfo(image).fileName());
        if (!title)
            continue;
        const QString key = foldedTitle(*title);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        files.append({image, *title});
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
    // the window's thread, one folder at a time, so the window gets a turn
    // between folders even on a busy single core.
    QFuture<QStringList> foldersListed = QtConcurrent::run([master]() { return historyFolders(master); });
    const QStringList folders = co_await foldersListed;
    if (stop())
        co_return 0;
    QSet<QString> seen = knownTitles(store.patterns());
    QList<HistoryFile> files;
    for (const QString &folder : folders) {
        QFuture<std::pair<QList<HistoryFile>, QSet<QString>>> listing =
            QtConcurrent::run([folder, seen]() mutable {
                QList<HistoryFile> found = historyFilesIn(folder, seen);
                return std::pair{std::move(found), std::move(seen)};
            });
        auto listed = co_await listing;
        if (stop())
            co_return 0;
        files.append(listed.first);
        seen = std::move(listed.second);
    }
    const int total = int(files.size());
    if (progress)
        progress(0, total);
    // The whole list is written every 25 names and at the end, not after
    // each one, and on a worker: a file of thousands of names takes a while
    // to write.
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
            QFuture<Result<void>> writing = store.flushInBackground();
            const Result<void> saved = co_await writing;
            if (stop())
                co_return i + 1;
            if (!saved)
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
    QFuture<Result<void>> writing = store.flushInBackground();
    const Result<void> saved = co_await writing;
    if (stop())
        co_return total;
    if (!saved)
        qCWarning(lcRecommendation) << "learned names from earlier months not saved:" << saved.error().detail;
    // Names learned elsewhere meanwhile (a rename) were held too.
    store.holdSaves(false);
    if (auto rest = store.flush(); !rest)
        qCWarning(lcRecommendation) << "learned names not saved:" << rest.error().detail;
    co_return total;
}

} // namespace Lumio
