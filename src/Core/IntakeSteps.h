#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "Utils/Result.h"
#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"
#include "ScreenshotImport/ImageCompressor.h"
#include "ScreenshotImport/ScreenshotImporter.h"

namespace Lumio {

class FileOps;

// The file work of import and rescan, run on worker threads, and the record
// both build from an analysed file.
namespace IntakeSteps {

struct CopyOutcome
{
    ImageCompressor::Output output;
    ScreenshotImporter::Analysis analysis;
};

Result<ScreenshotImporter::Analysis> analyzeFile(const QString &path, const std::optional<ReportPeriod> &period);
// Copies (or compresses) source into folder, then analyses the copy.
Result<CopyOutcome> copyAndAnalyze(const QString &source, const QString &folder, qint64 targetBytes,
                                   qint64 fallbackBytes, FileOps *fileOps);
// The images of the folders, folder after folder.
QStringList imagesInFolders(const QStringList &folders);

// A new record for the file at path: both file fields point to it.
ActivityRecord newRecord(const QString &path, const ScreenshotImporter::Analysis &analysis, const ReportPeriod &period,
                         const Moment &now);
// A name in the renamer's form carries the activity title.
void takeTitleFromName(ActivityRecord &record);

} // namespace IntakeSteps

} // namespace Lumio
