#pragma once

#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>

#include "Utils/Result.h"
#include "Models/ReportPeriod.h"
#include "ScreenshotImport/ScreenshotDateExtractor.h"

namespace Lumio {

// Turns dropped or picked paths into image files, lists the images of a month
// folder, and analyses one image into what a record keeps about it. Nothing
// here writes to disk; every operation is safe on any thread.
namespace ScreenshotImporter {

// Lower-case extensions of the images we take: png, jpg, jpeg, heic.
const QSet<QString> &supportedExtensions();
bool isSupported(const QString &path);

struct CollectedFiles
{
    // Clean absolute paths, without duplicates, in file-browser order of
    // their names.
    QStringList supported;
    // Other files as given or found, in the order found.
    QStringList unsupported;

    friend bool operator==(const CollectedFiles &, const CollectedFiles &) = default;
};

struct Analysis
{
    // SHA-256 of the file, lower-case hexadecimal.
    QString hash;
    std::optional<qint64> fileSize;
    // Stored size of the first image, orientation not applied.
    int pixelWidth = 0;
    int pixelHeight = 0;
    DateExtractionResult dates;

    friend bool operator==(const Analysis &, const Analysis &) = default;
};

enum class ImportError { unsupportedFormat, notAFile, unreadableImage };

// The error value of a case; its message is what the user reads.
Error error(ImportError reason);

// Files given directly are taken as they are (hidden ones too); folders are
// walked to any depth, skipping hidden entries and symbolic links. Paths that
// do not exist are dropped. Never fails.
CollectedFiles collectFiles(const QStringList &paths);

// The images directly inside folder (no recursion, no hidden entries), in
// listing order. An unreadable folder has none.
QStringList imagesInFolder(const QString &folder);

// Hash, size and dates of one image. period is the reporting period whose
// month folder holds the file, when the caller knows it. Fails with an
// ImportError or the file system's error.
Result<Analysis> analyze(const QString &path, const std::optional<ReportPeriod> &period);

// "Rapat Koordinasi Tim" of "03-14_Rapat Koordinasi Tim.png"; nothing for a
// name without the month-day prefix or with an empty title.
std::optional<QString> titleFromRenamedFilename(const QString &fileName);

} // namespace ScreenshotImporter

} // namespace Lumio
