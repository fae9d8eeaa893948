#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Utils/Result.h"
#include "Recommendation/LearnedPattern.h"

namespace Lumio {

class Clock;
class FileOps;
class RecommendationEngine;
class TextRecognizing;

// Owns the learned names and their file "learned-patterns.json", the only
// writer of it. Used on the main thread only.
class LearnedPatternStore
{
public:
    // Loads the file in directory. A missing file starts an empty list; a
    // damaged one is moved aside as "learned-patterns.corrupt-<unix time>.json".
    // When the file exists but cannot be read, or the damaged file cannot be
    // moved aside, the list starts empty and the store refuses to write, so
    // the names in that file are never overwritten. fileOps must outlive the
    // store; clock only names a damaged file.
    LearnedPatternStore(const QString &directory, FileOps &fileOps, const Clock &clock);
    ~LearnedPatternStore();
    Q_DISABLE_COPY_MOVE(LearnedPatternStore)

    const QList<LearnedPattern> &patterns() const { return m_patterns; }
    QString filePath() const { return m_filePath; }

    // Why saving is refused, when the existing file had to be left alone.
    std::optional<Error> writeBlocked() const { return m_writeBlocked; }

    // Records a new name or reinforces the one with the same title (ignoring
    // case), then writes the whole list. A failed write keeps the change in
    // memory for the next successful one.
    Result<void> learn(const QString &title, const QStringList &keywords, const std::optional<QString> &projectCategory,
                       const std::optional<QString> &activityCategory, const std::optional<QString> &entryID,
                       const QDateTime &now);

    static constexpr qsizetype maxKeywords = 40;

    // While held, learn() keeps its changes in memory; flush() writes them
    // when there are any. A long run of learning writes the file now and
    // then, not every time.
    void holdSaves(bool hold) { m_holdSaves = hold; }
    Result<void> flush();
    // The same on a worker thread, with the list as it is now: a file of
    // thousands of names takes a while to write. One write at a time: the
    // next write, in either form, waits for the one running, and a failed
    // one leaves the list unsaved.
    QFuture<Result<void>> flushInBackground();
    // Also while a write runs on a worker.
    bool hasUnsavedChanges() const { return m_unsaved || m_writing.isValid(); }

    // A renamed screenshot of an earlier month and the activity name its file
    // name carries.
    struct HistoryFile
    {
        QString path;
        QString title;

        friend bool operator==(const HistoryFile &, const HistoryFile &) = default;
    };

    // The renamed screenshots under the master folder whose names are still
    // to be learned: month folders in name order (none marked "compressed"),
    // each title once (the first screenshot bearing it), titles of known
    // patterns left out. Titles compare case-, accent- and spacing-blind.
    static QList<HistoryFile> historyFiles(const QString &master, const QList<LearnedPattern> &known);
    // Its steps: the folded titles of the known patterns; the month folders
    // to read; the new titles of one folder, each added to seen.
    static QSet<QString> knownTitles(const QList<LearnedPattern> &known);
    static QStringList historyFolders(const QString &master);
    static QList<HistoryFile> historyFilesIn(const QString &folder, QSet<QString> &seen);

    // Learns the names of earlier months into store, one screenshot after
    // another: its text is recognised off this thread (a failure leaves the
    // title's own words), its modification time becomes the time of use (the
    // clock's time when unreadable). Reports (done, total) before the first
    // file and after each; returns the number of files processed. Runs on the
    // main thread; engine, recognizer, store and clock must outlive the task
    // unless stopped says true: it is asked after every wait, and the run then
    // ends at once without touching any of them (what was learned since the
    // last write is for the owner to flush).
    static QCoro::Task<int> learnHistory(QString master, const RecommendationEngine &engine,
                                         TextRecognizing &recognizer, LearnedPatternStore &store,
                                         std::function<void(int done, int total)> progress, const Clock &clock,
                                         std::function<bool()> stopped = {});

private:
    void load(const Clock &clock);
    Result<void> save();
    void settleWrite();

    FileOps &m_fileOps;
    QString m_directory;
    QString m_filePath;
    QList<LearnedPattern> m_patterns;
    std::optional<Error> m_writeBlocked;
    bool m_holdSaves = false;
    bool m_unsaved = false;
    QFuture<Result<void>> m_writing;
};

} // namespace Lumio
