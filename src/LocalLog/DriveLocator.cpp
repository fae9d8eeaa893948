/*
 * Locates the Drive desktop client's mirrored folders on disk and reads Drive IDs from their
 * extended attributes. accountEmails and searchRoots both build on accountFolders. itemID reads
 * and trims the ID attribute of one path, and findFolder walks the roots, calling itemID on each
 * folder until one matches. folderID pulls an ID out of pasted text, and folderLink turns an ID
 * back into a web address.
 */
#include "LocalLog/DriveLocator.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <deque>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Lumio::DriveLocator {

namespace {

// Compares UTF-16 code units against ASCII ranges, so accented or other non-Latin letters are
// rejected.
bool isIDCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
}

// The run of ID characters at from. Drive IDs are ASCII letters, digits, "-"
// and "_": any other character, a lone surrogate too, ends the run.
QString idRunAt(const QString &text, qsizetype from)
{
    // When from is at or past the end, the loop does not run and the result is empty.
    qsizetype end = from;
    while (end < text.size() && isIDCharacter(text.at(end)))
        ++end;
    return text.mid(from, end - from);
}

} // namespace

QString cloudStorageFolder()
{
    // An empty value counts as unset.
    const QString configured = qEnvironmentVariable("LUMIO_CLOUD_STORAGE_DIR");
    if (!configured.isEmpty())
        return configured;
    return QDir::home().filePath(QStringLiteral("Library/CloudStorage"));
}

QUrl downloadURL()
{
    return QUrl(QStringLiteral("https://www.google.com/drive/download/"));
}

QUrl appURL()
{
    return QUrl::fromLocalFile(QStringLiteral("/Applications/Google Drive.app"));
}

QString reportRootLink()
{
    return folderLink(reportRootID);
}

QStringList accountFolders(const QString &base)
{
    QStringList folders;
    const QDir dir(base);
    // Hidden and system entries are listed too, and entries of any type, not only folders, are
    // kept if the name matches.
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QStringLiteral("GoogleDrive-")))
            folders.append(dir.filePath(name));
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

QStringList accountEmails(const QString &base)
{
    QStringList emails;
    for (const QString &folder : accountFolders(base))
        emails.append(QFileInfo(folder).fileName().mid(12));
    return emails;
}

QStringList searchRoots(const QString &base)
{
    QStringList roots;
    for (const QString &folder : accountFolders(base)) {
        // For each account, "Shared drives" comes before "My Drive", so findFolder starts its
        // search in shared drives.
        for (const QString &name : {QStringLiteral("Shared drives"), QStringLiteral("My Drive")}) {
            const QString candidate = QDir(folder).filePath(name);
            if (QFileInfo::exists(candidate))
                roots.append(candidate);
        }
    }
    return roots;
}

std::optional<QString> itemID(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray name = itemIDAttribute.toUtf8();
    // The first call passes no buffer and only asks for the size. A missing or unreadable
    // attribute returns -1 and is rejected here, as is any size above 255, before any allocation.
    const ssize_t size = ::getxattr(file.constData(), name.constData(), nullptr, 0);
    if (size < 1 || size > 255)
        return std::nullopt;
    QByteArray buffer(size, '\0');
    // If the second read does not return exactly the first size (for example, the attribute
    // changed in between), the value is rejected.
    if (::getxattr(file.constData(), name.constData(), buffer.data(), size_t(buffer.size())) != size)
        return std::nullopt;
    QString text = QString::fromUtf8(buffer);
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Whitespace and control characters such as a trailing NUL or newline are stripped from both
    // ends before the shape check.
    const auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    text = text.mid(begin, end - begin);
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{10,}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    return text;
}

std::optional<QString> findFolder(const QString &id, const QStringList &roots, const QStringList &hints, int maxDepth,
                                  int maxFolders, double timeoutSeconds)
{
    // A negative timeout is treated as zero.
    QDeadlineTimer deadline(qint64(std::max(0.0, timeoutSeconds) * 1000.0));
    QStringList words;
    // Hints are lowercased once so name matching ignores case. Empty hints are dropped, because an
    // empty word is contained in every name.
    for (const QString &hint : hints) {
        if (!hint.isEmpty())
            words.append(hint.toLower());
    }
    struct Entry
    {
        QString folder;
        int depth = 0;
    };
    std::deque<Entry> queue;
    for (const QString &root : roots)
        queue.push_back({root, 0});
    // With no roots, or maxFolders below 1, no folder is read at all.
    if (queue.empty() || maxFolders < 1)
        return std::nullopt;

    int visited = 0;
    while (true) {
        if (deadline.hasExpired())
            return std::nullopt;
        const Entry entry = queue.front();
        queue.pop_front();
        // Each root is checked itself, not only its descendants.
        if (const auto found = itemID(entry.folder); found && *found == id)
            return entry.folder;
        // Only folders above maxDepth have their children queued. With maxDepth 1, the roots and
        // their direct children are checked, but not grandchildren.
        if (entry.depth < maxDepth) {
            struct Scored
            {
                QString folder;
                int score = 0;
            };
            QList<Scored> hinted;
            QList<Scored> plain;
            const QFileInfoList listing =
                QDir(entry.folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
            for (const QFileInfo &info : listing) {
                // Symlinks are excluded both by the filter and by this check, so the walk does not
                // follow links.
                if (!info.isDir() || info.isSymLink())
                    continue;
                const QString name = info.fileName().toLower();
                int score = 0;
                // A folder's score counts the hint words its name contains. With hints "sales" and
                // "team", "Sales Team Notes" scores 2 and "Archive" scores 0.
                for (const QString &word : std::as_const(words))
                    score += name.contains(word) ? 1 : 0;
                (score > 0 ? hinted : plain).append({info.filePath(), score});
            }
            // The stable sort keeps listing order among equal scores. Pushing the hinted list to
            // the front in reverse leaves the best match first, so hinted names are followed
            // depth-first while plain ones wait at the back in breadth-first order.
            std::stable_sort(hinted.begin(), hinted.end(),
                             [](const Scored &a, const Scored &b) { return a.score > b.score; });
            for (auto it = hinted.crbegin(); it != hinted.crend(); ++it)
                queue.push_front({it->folder, entry.depth + 1});
            for (const Scored &item : std::as_const(plain))
                queue.push_back({item.folder, entry.depth + 1});
        }
        if (queue.empty())
            return std::nullopt;
        // This counts folders checked. With maxFolders 1, only the first root is examined before
        // giving up.
        if (++visited >= maxFolders)
            return std::nullopt;
    }
}

std::optional<QString> folderID(const QString &fromLink)
{
    const QString text = fromLink.trimmed();
    // "/folders/" is tried before "id=". A run shorter than 10 characters after one marker falls
    // through to the next marker. For example, ".../folders/abcDEF12345?usp=sharing" stops at "?"
    // and gives "abcDEF12345".
    for (const QString &marker : {QStringLiteral("/folders/"), QStringLiteral("id=")}) {
        const qsizetype at = text.indexOf(marker);
        if (at < 0)
            continue;
        const QString run = idRunAt(text, at + marker.size());
        if (run.size() >= 10)
            return run; // a shorter run counts as not found
    }
    // Bare text is taken as an ID only if every character is an ID character and there are more
    // than 19 of them.
    if (idRunAt(text, 0).size() == text.size() && text.size() > 19)
        return text;
    return std::nullopt;
}

QString folderLink(const QString &id)
{
    // An ID from a pasted link may hold letters of any script: they are
    // percent-encoded, never trusted to form the address as they are.
    return webOrigin + QStringLiteral("/drive/folders/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace Lumio::DriveLocator
