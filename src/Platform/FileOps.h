#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// What a written file holds. It decides the file's mode and what a symbolic
// link in the file's place means; the writers below apply it, and no caller
// picks a mode of its own.
enum class FileKind {
    // Personal data: the records, learned names, attendance, the HR snapshot
    // and its log, the task catalog, the diagnostics archive. Owner-only
    // (0600). Never written through a link: a link at the path is replaced
    // by the new file and its target stays as it was.
    personal,
    // The settings file: owner-only, but a link at the path is followed and
    // its target rewritten, as editors do for settings kept elsewhere.
    settings,
    // The user's own documents (screenshots copied in, workbooks, CSVs,
    // evidence copies): 0666 less the umask, as any program creates files;
    // a link is followed.
    document,
};

// File-system changes that must be safe or that tests need to fail on demand.
// The default implementation works on the real file system; tests subclass it
// to inject faults a temporary folder cannot produce (CI runs as root).
//
// A file that replaces another never gives group or others more access than
// the old one did: a user who tightened a file keeps it tight.
class FileOps
{
public:
    // Whether a read opens a symbolic link at the path.
    enum class Links { follow, refuse };

    virtual ~FileOps() = default;

    // Creates the folder and its missing parents. Existing folders are left as
    // they are. permissions apply to folders this call creates.
    virtual Result<void> makePath(const QString &path,
                                  QFileDevice::Permissions permissions = defaultFolderPermissions());

    // The folder of the program's personal data: created owner-only (0700)
    // with its missing parents, or, when it exists and others may read or
    // enter it, tightened to 0700 (logged).
    virtual Result<void> makePrivateFolder(const QString &path);

    // Moves from to to in one step and never replaces an existing file:
    // fails with AlreadyExists when to is taken, PermissionDenied when the
    // system refuses access.
    virtual Result<void> renameNoReplace(const QString &from, const QString &to);

    // Copies from to to without replacing anything: the data goes to a
    // temporary file beside the target, which is then renamed into place.
    // The copy keeps the source's modification time. On failure nothing is
    // left at to and the temporary file is removed.
    virtual Result<void> copyNoReplace(const QString &from, const QString &to, FileKind kind);

    // Writes data to a temporary file beside the target and renames it into
    // place without replacing anything.
    virtual Result<void> writeNewFile(const QString &path, const QByteArray &data, FileKind kind);

    // Replaces path atomically with data; the file gets the mode of its kind
    // before it becomes visible under its name. The old file stays on failure.
    virtual Result<void> writeAtomically(const QString &path, const QByteArray &data, FileKind kind);

    // The same for data too large to hold at once: write fills a temporary
    // file beside path and returns false on failure. Every write to the
    // device is checked (a failed one fails the save even when write goes
    // on), the data is synced to the disk, and the temporary file replaces
    // path only when all of it is there; otherwise it is removed and path
    // keeps its old content. A link at path is replaced or followed as kind
    // says.
    virtual Result<void> streamAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                          FileKind kind);

    // Readies a large buffer that is about to be filled whole: backed by
    // huge pages where the kernel can, and faulted in by one call rather than
    // page by page as it is first written. In a virtual machine each fault
    // of fresh memory is costly: they were most of what reading a large
    // file took.
    static void prepareLargeBuffer(char *data, qsizetype size);

    // Reads a whole data file of at most maxBytes. Only regular files (a
    // link to one counts, unless links is refuse) are read: a FIFO, a device
    // or a folder fails with InvalidInput without blocking, a larger file
    // with InvalidInput before any of it is read, a missing file or a
    // dangling link with NotFound, a file cut short while it is read with
    // Io. With links refuse, a link at path fails with NotFound, as if
    // nothing were there, and its target is never opened. spare bytes of
    // room are left after the content, for a reader that needs padding.
    static Result<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, Links links = Links::follow,
                                              qsizetype spare = 0);

    // readRegularFile through this object, so that tests can fail a read
    // the way a file of another owner does.
    virtual Result<QByteArray> readFile(const QString &path, qint64 maxBytes, Links links = Links::follow);

    // The last maxBytes of a data file (all of it when it is smaller): the
    // rest is skipped, never read. The same files are read as by
    // readRegularFile, with the same errors, except that no file is too
    // large.
    static Result<QByteArray> readRegularFileTail(const QString &path, qint64 maxBytes, Links links = Links::follow);

    // readRegularFileTail through this object, for the same reason as readFile.
    virtual Result<QByteArray> readFileTail(const QString &path, qint64 maxBytes, Links links = Links::follow);

    // Moves the file (or folder, or link) into the desktop's trash the way
    // freedesktop.org desktops keep it (Trash 1.0), and returns where it now
    // lies; never deletes it and never copies it. A file on the file system
    // of the home trash ($XDG_DATA_HOME/Trash, else
    // ~/.local/share/Trash) goes there; the data home and the trash with its
    // files/ and info/ are made owner-only (0700) when missing. A file on
    // another file system goes into the trash of that file system's top
    // folder ($topdir/.Trash/$uid when $topdir/.Trash is a real folder with
    // the sticky bit, else $topdir/.Trash-$uid, made 0700), or is refused
    // with a message that says so. Its note (info/<name>.trashinfo, with the
    // URL-encoded original path, absolute in the home trash and relative to
    // the top folder in a top folder's trash as file managers expect, and
    // the local deletion time) is made first and exclusively, so that two
    // files of one name get names of their own ("Rapat.png", "Rapat.2.png").
    // The move is done only when the file then lies inside the trash's
    // files/: otherwise it is put back (or was never moved) and the call
    // fails with an Indonesian message. Safe on any thread.
    virtual Result<QString> moveToTrash(const QString &path);

    // The home trash: $XDG_DATA_HOME/Trash when that variable holds an
    // absolute path, else $HOME/.local/share/Trash; empty without a home.
    static QString homeTrashFolder();

    static QFileDevice::Permissions defaultFolderPermissions();
    static QFileDevice::Permissions ownerOnlyFolder();

protected:
    // The two steps of an atomic write that reach the disk, apart so tests
    // can fail them the way a full disk or a failing device does. write
    // takes some of size bytes and returns how many, or -1 with errno set;
    // sync returns false with errno set.
    virtual qint64 writeToDisk(int descriptor, const char *data, qint64 size);
    virtual bool syncToDisk(int descriptor);

    // The file system a folder lies on (its device number; links followed),
    // none when the folder cannot be looked at. The trash compares it to
    // choose between the home trash and a top folder's, and finds the top
    // folder by it: tests override it to put a folder on a file system of
    // its own without mounting one.
    virtual std::optional<quint64> deviceOf(const QString &path);

private:
    class AtomicDevice;
    struct TrashPlace;

    // The trash a file of the folder (canonical, on device) goes into,
    // made ready with its files/ and info/, or why there is none.
    Result<TrashPlace> trashFor(const QString &folder, quint64 device, const QString &shown);
    // The trash of the top folder of a file system other than the home's.
    Result<TrashPlace> topFolderTrash(const QString &topFolder, quint64 device, const QString &shown);
    // Writes the note of a trashed file exclusively at path; false with
    // errno set (EEXIST: the name is taken).
    bool writeTrashInfo(const QString &path, const QByteArray &content);

    // The one writer of new file content: fills a temporary file beside
    // target through write, checks every write, runs finish on the open
    // file (false with errno set fails), syncs it and checks its size. The
    // file gets the mode of kind, narrowed to that of the file at replaced
    // (none when empty). Returns the temporary file's path; on failure
    // nothing is left.
    Result<QString> writeTemporary(const QString &target, const std::function<bool(QIODevice &)> &write,
                                   FileKind kind, const QString &replaced, const std::function<bool(int)> &finish = {});
};

} // namespace Lumio
