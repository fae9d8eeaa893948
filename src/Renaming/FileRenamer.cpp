/*
 * Builds screenshot file names and moves files on disk. filename cleans the title with
 * sanitizeTitle, cuts it by whole graphemes to the byte cap, then cleans it again. rename checks
 * the source and destination itself before it asks FileOps for a no-replace move, and
 * fromFileError turns FileOps errors into RenameError.
 */
#include "Renaming/FileRenamer.h"

#include "Renaming/AvailablePath.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>

#include "Platform/FileOps.h"

namespace Lumio::FileRenamer {

namespace {

// Cc and Cf characters are dropped, not turned into spaces; tab is Cc, so "a\tb" becomes "ab".
bool isRemovedControl(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool isDotOrSpace(QChar c)
{
    return c == u'.' || c == u' ';
}

// Lexists-style test: a dangling symbolic link still occupies the name.
bool occupied(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

RenameError fromFileError(const Error &error, const QString &destination)
{
    // A taken name reports the destination's file name, and permission needs no payload. Any other
    // error uses the detailed system text when there is one, else the general message.
    switch (error.code) {
    case ErrorCode::AlreadyExists:
        return {RenameError::Kind::destinationExists, QFileInfo(destination).fileName()};
    case ErrorCode::PermissionDenied:
        return {RenameError::Kind::permissionDenied, {}};
    default:
        return {RenameError::Kind::failed, error.detail.isEmpty() ? error.message : error.detail};
    }
}

} // namespace

QString sanitizeTitle(const QString &title)
{
    QString text = title;
    text.replace(u'/', u'-');
    text.replace(u':', u'-');

    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is judged as one code point and kept or dropped whole; the extra increment
        // then skips its low half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t scalar = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (!isRemovedControl(scalar)) {
                kept.append(c);
                kept.append(text.at(i + 1));
            }
            ++i;
            continue;
        }
        // A lone surrogate is no character: no file name can hold it, and
        // its bytes would be miscounted against the length cap.
        if (!c.isSurrogate() && !isRemovedControl(c.unicode()))
            kept.append(c);
    }

    const QString joined = kept.simplified();

    // Dots and spaces are cut from the end, then from the start, so a title of only dots, such as
    // "...", gives an empty string.
    qsizetype end = joined.size();
    while (end > 0 && isDotOrSpace(joined.at(end - 1)))
        --end;
    qsizetype begin = 0;
    while (begin < end && isDotOrSpace(joined.at(begin)))
        ++begin;
    return joined.mid(begin, end - begin);
}

QString filename(QDate date, const QString &title, const QString &ext)
{
    const QString prefix = QStringLiteral("%1-%2_")
                               .arg(date.month(), 2, 10, QLatin1Char('0'))
                               .arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString extension = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    QString cleaned = sanitizeTitle(title);

    // Example: 9 March and "png" give "03-09_" and ".png", which is 10 fixed bytes, leaving 230
    // bytes for the title.
    const qsizetype fixedBytes = (prefix + extension).toUtf8().size();
    if (fixedBytes + cleaned.toUtf8().size() > maxFilenameBytes) {
        // Keep whole user-perceived characters while they fit.
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, cleaned);
        qsizetype used = fixedBytes;
        qsizetype keep = 0;
        qsizetype start = 0;
        // toNextBoundary gives -1 past the end, which ends the loop. Each grapheme's UTF-8 size is
        // added until the next one would pass the cap, so keep always ends on a boundary.
        for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary()) {
            const qsizetype bytes = QStringView(cleaned).mid(start, next - start).toUtf8().size();
            if (used + bytes > maxFilenameBytes)
                break;
            used += bytes;
            keep = next;
            start = next;
        }
        cleaned.truncate(keep);
    }
    // Cleaning again removes a space or dot that the cut left at the end; cleaning only shortens,
    // so the byte cap still holds.
    return prefix + sanitizeTitle(cleaned) + extension;
}

Result<void, RenameError> rename(const QString &source, const QString &destination, FileOps &fileOps)
{
    if (!occupied(source))
        return RenameError{RenameError::Kind::sourceMissing, {}};
    const QString from = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    const QString to = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    if (from == to)
        return {};

    // A destination that exists yet has the source's device and inode is let through. Any other
    // existing destination is refused before anything moves.
    const bool sameObject = occupied(destination) && Lumio::isSameFile(source, destination);
    if (occupied(destination) && !sameObject)
        return RenameError{RenameError::Kind::destinationExists, QFileInfo(destination).fileName()};

    auto moved = fileOps.renameNoReplace(from, to);
    if (moved)
        return {};
    // Only a same-object destination that the no-replace move refused with AlreadyExists goes on
    // to the temporary route.
    if (!sameObject || moved.error().code != ErrorCode::AlreadyExists)
        return fromFileError(moved.error(), destination);

    // The destination is this very file under another spelling (a case-only
    // change on a case-insensitive volume): go through a free temporary name,
    // and put the file back if the final step is refused.
    const QString token = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString temporary = QFileInfo(from).dir().filePath(QStringLiteral(".%1.rename").arg(token));
    if (auto aside = fileOps.renameNoReplace(from, temporary); !aside)
        return fromFileError(aside.error(), destination);
    auto placed = fileOps.renameNoReplace(temporary, to);
    if (placed)
        return {};
    (void)fileOps.renameNoReplace(temporary, from);
    return fromFileError(placed.error(), destination);
}

} // namespace Lumio::FileRenamer
