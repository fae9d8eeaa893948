/*
 * Turns dropped paths into image files, lists one folder's images, and analyses one image into its
 * hash, size, pixel dimensions and dates. collectFiles() removes duplicate paths by their clean
 * absolute form, splits them by extension and sorts the supported ones by file name.
 * imagesInFolder() lists one level without sorting. analyze() checks the extension, the file
 * status and the metadata before it resolves dates and hashes, and returns the first failure.
 * titleFromRenamedFilename() reuses the extractor's month-day prefix check to cut a title from a
 * renamed file.
 */
#include "ScreenshotImport/ScreenshotImporter.h"

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include "Platform/FileStatus.h"
#include "Platform/ImageMetadata.h"
#include "ScreenshotImport/FileHasher.h"

namespace Lumio::ScreenshotImporter {

namespace {

QString cleanAbsolute(const QString &path)
{
    // Making the path absolute and then cleaning it gives "a/./b.png" and "a/x/../b.png" the same
    // key for duplicate removal.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A regular file, not a link to one.
bool isPlainFile(const QFileInfo &info)
{
    // isFile() follows links, so the link test must come first to turn away a link to a file.
    return !info.isSymLink() && info.isFile();
}

// Space separators (Zs) and tabs; line breaks stay.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

const QSet<QString> &supportedExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("heic")};
    return extensions;
}

bool isSupported(const QString &path)
{
    // suffix() is the text after the last dot, compared lower-case: "shot.final.PNG" gives "png".
    return supportedExtensions().contains(QFileInfo(path).suffix().toLower());
}

Error error(ImportError reason)
{
    // Each case returns a message for the user plus a short English detail; Q_UNREACHABLE covers
    // values outside the enum.
    switch (reason) {
    case ImportError::unsupportedFormat:
        return makeError(ErrorCode::InvalidInput, QStringLiteral("Format tidak didukung (hanya PNG, JPEG, HEIC)."),
                         QStringLiteral("unsupported format"));
    case ImportError::notAFile:
        return makeError(ErrorCode::InvalidInput, QStringLiteral("Bukan file biasa."), QStringLiteral("not a file"));
    case ImportError::unreadableImage:
        return makeError(ErrorCode::Corrupt, QStringLiteral("Gambar tidak dapat dibaca."),
                         QStringLiteral("unreadable image"));
    }
    Q_UNREACHABLE();
}

CollectedFiles collectFiles(const QStringList &paths)
{
    CollectedFiles collected;
    QSet<QString> seen;
    // The first occurrence of a clean path wins. Supported files are stored clean, while
    // unsupported ones keep the text as given or found.
    auto take = [&](const QString &given) {
        const QString clean = cleanAbsolute(given);
        if (seen.contains(clean))
            return;
        seen.insert(clean);
        if (isSupported(clean))
            collected.supported.append(clean);
        else
            collected.unsupported.append(given);
    };

    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        // isDir() follows links, so a given link to a folder is walked like a folder.
        if (!info.isDir()) {
            take(path);
            continue;
        }
        // Without QDir::Hidden the walk neither lists nor enters hidden
        // entries; without FollowSymlinks it does not enter linked folders.
        QDirIterator walk(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            walk.next();
            // Inside folders only regular files count, so links and special entries are skipped.
            if (isPlainFile(walk.fileInfo()))
                take(walk.filePath());
        }
    }

    // The C locale's collator compares code units and ignores numeric mode;
    // the program's own language stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Indonesian, QLocale::Indonesia);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Pairs let the collator compare file names alone, ignoring folders. With numeric mode, "img2"
    // sorts before "img10", and the stable sort keeps discovery order for equal names.
    QList<std::pair<QString, QString>> named;
    named.reserve(collected.supported.size());
    for (const QString &path : std::as_const(collected.supported))
        named.append({QFileInfo(path).fileName(), path});
    std::stable_sort(named.begin(), named.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    collected.supported.clear();
    for (const auto &entry : std::as_const(named))
        collected.supported.append(entry.second);
    return collected;
}

QStringList imagesInFolder(const QString &folder)
{
    QStringList images;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (isSupported(entry.fileName()) && isPlainFile(entry))
            images.append(cleanAbsolute(entry.filePath()));
    }
    return images;
}

Result<Analysis> analyze(const QString &path, const std::optional<ReportPeriod> &period)
{
    // The extension is checked before the file system is touched.
    if (!isSupported(path))
        return error(ImportError::unsupportedFormat);
    const Result<FileStatus> status = FileStatus::read(path);
    if (!status)
        return status.error();
    if (!status->isRegularFile)
        return error(ImportError::notAFile);
    const std::optional<ImageProperties> properties = ImageMetadata::read(path);
    // An image whose metadata reports a zero width or height counts as unreadable.
    if (!properties || properties->pixelWidth < 1 || properties->pixelHeight < 1)
        return error(ImportError::unreadableImage);

    Analysis analysis;
    analysis.dates = ScreenshotDateExtractor::resolve(QFileInfo(path).fileName(), *properties,
                                                      status->creationOrModification(), period);
    // Hashing reads the whole file, so it comes after the cheaper checks have passed.
    const Result<QString> hash = FileHasher::sha256(path);
    if (!hash)
        return hash.error();
    analysis.hash = hash.value();
    analysis.fileSize = status->size;
    analysis.pixelWidth = properties->pixelWidth;
    analysis.pixelHeight = properties->pixelHeight;
    return analysis;
}

std::optional<QString> titleFromRenamedFilename(const QString &fileName)
{
    if (!ScreenshotDateExtractor::monthDayFromRenamedFilename(fileName))
        return std::nullopt;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The extension is cut at the last dot and the first six characters, "MM-DD_" as the prefix
    // check guarantees, are skipped: "03-14_ Rapat .png" gives "Rapat".
    QStringView title = QStringView(fileName).left(dot < 0 ? fileName.size() : dot).mid(6);
    while (!title.isEmpty() && isBlank(title.front()))
        title = title.mid(1);
    while (!title.isEmpty() && isBlank(title.back()))
        title.chop(1);
    if (title.isEmpty())
        return std::nullopt;
    return title.toString();
}

} // namespace Lumio::ScreenshotImporter
