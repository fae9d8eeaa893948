#pragma once

#include <future>
#include <optional>

#include <QIODevice>
#include <QList>
#include <QString>
#include <QUrl>

#include "Utils/Result.h"
#include "Models/ActivityRecord.h"

namespace Lumio {

class Clock;
class FileOps;

// Why the record file could not be loaded.
class ActivityStoreError
{
public:
    enum class Kind {
        corrupted,   // not a readable record file; moved aside when possible
        newerSchema, // written by a newer version; left untouched
        readFailed,  // the file could not be read at all; left untouched
    };

    static ActivityStoreError corrupted(std::optional<QUrl> backupURL);
    static ActivityStoreError newerSchema(qint64 found);
    static ActivityStoreError readFailed(Error error);

    Kind kind() const { return m_kind; }
    // Where the unreadable file was moved; nothing when it could not be moved.
    const std::optional<QUrl> &backupURL() const { return m_backupURL; }
    // The schema version found in the file.
    qint64 found() const { return m_found; }

    // The Indonesian text shown to the user.
    QString description() const;
    // True while the only copy of the user's data is still at the record
    // file's place: saving would overwrite it, so the caller must not save.
    bool blocksSaving() const;
    Error toError() const;

    friend bool operator==(const ActivityStoreError &, const ActivityStoreError &) = default;

private:
    Kind m_kind = Kind::corrupted;
    std::optional<QUrl> m_backupURL;
    qint64 m_found = 0;
    Error m_readError;
};

// Keeps the list of activity records in "activities.json" in the data folder.
// Refuses files of a newer schema, moves unreadable files aside, and replaces
// the file atomically with owner-only permissions.
class ActivityStore
{
public:
    ActivityStore(QString directory, const Clock &clock, FileOps &fileOps);
    // A read under way refers to the store it was started from.
    ActivityStore(const ActivityStore &) = delete;
    ActivityStore &operator=(const ActivityStore &) = delete;

    const QString &directory() const { return m_directory; }
    QString filePath() const;

    using Loaded = Result<QList<ActivityRecord>, ActivityStoreError>;

    // The saved records in file order; an empty list when there is no file.
    // After startLoading(), the first call waits for and returns that read.
    Loaded load() const;
    // Reads the records on a thread of their own while the program starts,
    // for the next load() to take; the clock and the file operations are
    // used from that thread meanwhile.
    void startLoading();
    // Replaces the file with the whole list.
    Result<void> save(const QList<ActivityRecord> &records) const;

    // The records of a record file's text; a text that is no readable record
    // file gives corrupted without a backup.
    static Result<QList<ActivityRecord>, ActivityStoreError> decode(QByteArrayView data, Moment now);
    // The same through the tree reader alone: slower, and the judge of every
    // file the quick reader does not take whole.
    static Result<QList<ActivityRecord>, ActivityStoreError> decodeTree(QByteArrayView data, Moment now);

    // Writes the text save() stores, piece by piece; false when the device fails.
    static bool encode(const QList<ActivityRecord> &records, QIODevice &device);
    static QByteArray encode(const QList<ActivityRecord> &records);

private:
    // decode() of the text of length bytes in padded, followed by simdjson's
    // padding; the records may keep padded (their screen texts lie in it).
    static Result<QList<ActivityRecord>, ActivityStoreError> decodePadded(const QByteArray &padded, qsizetype length,
                                                                          Moment now);
    Loaded read() const;
    Result<void> ensureDirectory() const;
    std::optional<QUrl> moveAsideCorruptFile() const;

    QString m_directory;
    const Clock &m_clock;
    FileOps &m_fileOps;
    mutable std::future<Loaded> m_pending;
};

} // namespace Lumio
