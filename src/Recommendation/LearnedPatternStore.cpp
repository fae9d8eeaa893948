/*
 * Keeps the learned-pattern list in memory and persists it as one JSON file in a directory. The
 * constructor loads the file. learn() changes the list and writes it unless saves are held.
 * flush() and flushInBackground() write pending changes. settleWrite() waits for any write running
 * on a worker before the next write or check, so writes never overlap. m_unsaved marks pending
 * changes and is set again when a background write fails. m_writeBlocked is set during load when
 * the file could not be read or moved aside; it turns every later write into that error.
 */
#include "Recommendation/LearnedPatternStore.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent>

#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Recommendation/RecommendationLog.h"

namespace Lumio {

namespace {

const QString fileName = QStringLiteral("learned-patterns.json");

// This is the error every refused save returns once loading has left the existing file untouched.
Error blocked(const QString &detail)
{
    return makeError(ErrorCode::Unavailable,
                     QStringLiteral("Nama yang dipelajari tidak disimpan karena file “learned-patterns.json” tidak "
                                    "dapat dibaca. File itu dibiarkan utuh."),
                     detail);
}

// Creates the directory with owner-only permissions first, then replaces the file atomically. A
// failure in either step is returned as it is.
Result<void> write(FileOps &fileOps, const QString &directory, const QString &path,
                   const QList<LearnedPattern> &patterns)
{
    if (auto made = fileOps.makePath(directory, FileOps::ownerOnlyFolder()); !made)
        return made;
    return fileOps.writeAtomically(path, LearnedPattern::encodeList(patterns), FileKind::personal);
}

} // namespace

LearnedPatternStore::LearnedPatternStore(const QString &directory, FileOps &fileOps, const Clock &clock)
    : m_fileOps(fileOps), m_directory(directory), m_filePath(QDir(directory).filePath(fileName))
{
    // Relies on m_filePath, which the initialiser list has already set before the body runs.
    load(clock);
}

LearnedPatternStore::~LearnedPatternStore()
{
    // The worker uses the file operations, which may go with the store.
    if (m_writing.isValid())
        m_writing.waitForFinished();
}

void LearnedPatternStore::load(const Clock &clock)
{
    const QFileInfo info(m_filePath);
    // A missing file leaves the list empty with writing allowed. A symlink, even a dangling one,
    // goes on to the read.
    if (!info.exists() && !info.isSymLink())
        return;

    // Thousands of patterns take a few megabytes.
    constexpr qint64 maxBytes = 64 << 20;
    // The cap is 64 << 20 bytes, that is 64 MiB.
    const auto read = FileOps::readRegularFile(m_filePath, maxBytes);
    // An unreadable file blocks all writes, so that file is never replaced by a shorter list.
    if (!read) {
        m_writeBlocked = blocked(read.error().detail);
        qCWarning(lcRecommendation) << "learned patterns unreadable, saving disabled:" << m_writeBlocked->detail;
        return;
    }
    const QByteArray &data = *read;

    auto decoded = LearnedPattern::decodeList(data);
    if (decoded) {
        m_patterns = std::move(*decoded);
        return;
    }
    // The aside name carries the current Unix seconds. For example, 1000 gives
    // "learned-patterns.corrupt-1000.json".
    const qint64 seconds = clock.now().toSecsSinceEpoch();
    const QString aside =
        QDir(m_directory).filePath(QStringLiteral("learned-patterns.corrupt-%1.json").arg(seconds));
    auto moved = m_fileOps.renameNoReplace(m_filePath, aside);
    // If the move fails, the damaged file stays where it is and writes are blocked. The list stays
    // empty.
    if (!moved) {
        m_writeBlocked = blocked(QStringLiteral("damaged file could not be moved aside: ") + moved.error().detail);
        qCWarning(lcRecommendation) << "damaged learned patterns kept in place, saving disabled";
        return;
    }
    // Once the damaged file is moved aside, the list is empty and writing is allowed, so the next
    // save creates a fresh file.
    qCWarning(lcRecommendation) << "damaged learned patterns moved aside:" << decoded.error().detail;
}

Result<void> LearnedPatternStore::learn(const QString &title, const QStringList &keywords,
                                        const std::optional<QString> &projectCategory,
                                        const std::optional<QString> &activityCategory,
                                        const std::optional<QString> &entryID, const QDateTime &now)
{
    // A blank or whitespace-only title changes nothing and reports success.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return {};

    // A linear, case-insensitive search; only the first matching pattern is reinforced.
    auto existing = std::find_if(m_patterns.begin(), m_patterns.end(), [&](const LearnedPattern &pattern) {
        return pattern.title.compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    if (existing != m_patterns.end()) {
        // New keywords are appended after the existing ones, each only once, so the list stays
        // oldest first.
        QSet<QString> present(existing->keywords.cbegin(), existing->keywords.cend());
        for (const QString &keyword : keywords) {
            if (present.contains(keyword))
                continue;
            present.insert(keyword);
            existing->keywords.append(keyword);
        }
        // Drops the oldest keywords from the front. For example, 38 existing plus 5 new makes 43,
        // so the first 3 go, leaving 40.
        if (existing->keywords.size() > maxKeywords)
            existing->keywords.remove(0, existing->keywords.size() - maxKeywords);
        // Saturates at the qint64 maximum instead of wrapping.
        if (existing->useCount < std::numeric_limits<qint64>::max())
            ++existing->useCount;
        existing->lastUsedAt = Moment::fromDateTime(now);
        // A category or entry is only overwritten when given; nullopt keeps the stored value.
        if (projectCategory)
            existing->projectCategory = projectCategory;
        if (activityCategory)
            existing->activityCategory = activityCategory;
        if (entryID)
            existing->entryID = entryID;
        existing->prepare();
    } else {
        LearnedPattern pattern;
        pattern.id = QUuid::createUuid();
        pattern.title = trimmed;
        pattern.projectCategory = projectCategory;
        pattern.activityCategory = activityCategory;
        pattern.entryID = entryID;
        // A new pattern keeps at most the first 40 keywords given.
        pattern.keywords = keywords.mid(0, maxKeywords);
        pattern.useCount = 1;
        pattern.lastUsedAt = Moment::fromDateTime(now);
        pattern.prepare();
        m_patterns.append(std::move(pattern));
    }
    // Set before the hold check, so held changes stay pending until flush() writes them.
    m_unsaved = true;
    if (m_holdSaves)
        return {};
    return save();
}

Result<void> LearnedPatternStore::flush()
{
    // Settling first means a failed background write has restored m_unsaved before it is checked.
    settleWrite();
    if (!m_unsaved)
        return {};
    return save();
}

QFuture<Result<void>> LearnedPatternStore::flushInBackground()
{
    settleWrite();
    if (!m_unsaved)
        return QtFuture::makeReadyFuture(Result<void>{});
    // A blocked store returns its error without starting a worker, and m_unsaved stays set.
    if (m_writeBlocked)
        return QtFuture::makeReadyFuture(Result<void>(*m_writeBlocked));
    // Cleared before the write starts; settleWrite sets it again if the write fails. The worker
    // gets copies of the path and list, so later learn() calls never touch what it reads.
    m_unsaved = false;
    m_writing = QtConcurrent::run([fileOps = &m_fileOps, directory = m_directory, path = m_filePath,
                                   patterns = m_patterns]() { return write(*fileOps, directory, path, patterns); });
    return m_writing;
}

void LearnedPatternStore::settleWrite()
{
    if (!m_writing.isValid())
        return;
    m_writing.waitForFinished();
    // No result or a failed result marks the list unsaved again. Resetting the future makes sure
    // each write is settled only once.
    if (m_writing.resultCount() < 1 || !m_writing.result())
        m_unsaved = true;
    m_writing = {};
}

Result<void> LearnedPatternStore::save()
{
    // After a write still running on a worker, so the newer list lands last.
    settleWrite();
    if (m_writeBlocked)
        return *m_writeBlocked;
    auto written = write(m_fileOps, m_directory, m_filePath, m_patterns);
    // Only a successful write clears m_unsaved; a failure keeps the changes for the next attempt.
    if (written)
        m_unsaved = false;
    return written;
}

} // namespace Lumio
