/*
 * Small steps used by import and rescan, each a call into ScreenshotImporter or ImageCompressor,
 * plus the building of a new ActivityRecord from an analysis. copyAndAnalyze chains the copy and
 * the analysis and stops at the first error. newRecord turns an analysis into a fresh record, and
 * takeTitleFromName may then add a title taken from the record's file name.
 */
#include "Core/IntakeSteps.h"

#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include "Platform/FileOps.h"

namespace Lumio::IntakeSteps {

Result<ScreenshotImporter::Analysis> analyzeFile(const QString &path, const std::optional<ReportPeriod> &period)
{
    return ScreenshotImporter::analyze(path, period);
}

Result<CopyOutcome> copyAndAnalyze(const QString &source, const QString &folder, qint64 targetBytes,
                                   qint64 fallbackBytes, FileOps *fileOps)
{
    // fileOps is dereferenced without a check, so callers must pass a non-null pointer.
    auto output = ImageCompressor::copyForImport(source, folder, targetBytes, fallbackBytes, *fileOps);
    // A failed copy returns its error at once, and nothing is analysed.
    if (!output)
        return output.error();
    // The copy is analysed, not the source, so the hash, size and pixel sizes describe the file
    // the record will point to.
    auto analysis = ScreenshotImporter::analyze(output->path, std::nullopt);
    if (!analysis)
        return analysis.error();
    return CopyOutcome{output.value(), analysis.value()};
}

QStringList imagesInFolders(const QStringList &folders)
{
    QStringList images;
    for (const QString &folder : folders)
        images.append(ScreenshotImporter::imagesInFolder(folder));
    return images;
}

ActivityRecord newRecord(const QString &path, const ScreenshotImporter::Analysis &analysis, const ReportPeriod &period,
                         const Moment &now)
{
    ActivityRecord record;
    // Each call draws a new random UUID, so importing the same file twice gives two distinct
    // records.
    record.id = QUuid::createUuid();
    record.originalFileURL = QUrl::fromLocalFile(path);
    record.currentFileURL = record.originalFileURL;
    record.originalFilename = QFileInfo(path).fileName();
    record.currentFilename = record.originalFilename;
    record.contentHash = analysis.hash;
    record.periodKey = period.key();
    record.fileSize = analysis.fileSize;
    record.pixelWidth = analysis.pixelWidth;
    record.pixelHeight = analysis.pixelHeight;
    // A date the record file cannot hold (a file dated in the year 30000)
    // is no date: the user confirms one.
    if (analysis.dates.date)
        record.activityDate = Moment::storable(*analysis.dates.date);
    // A source is kept only when a date survived; without a date there is also no source.
    record.dateSource = record.activityDate ? analysis.dates.source : std::nullopt;
    // A missing or dropped date always forces confirmation, whatever the analysis said.
    record.dateNeedsConfirmation = analysis.dates.needsConfirmation || !record.activityDate;
    record.deliveryStatus = DeliveryStatus::notSent;
    record.reportStatus = ReportStatus::notStarted;
    // Both timestamps start at the same moment.
    record.createdAt = now;
    record.updatedAt = now;
    return record;
}

void takeTitleFromName(ActivityRecord &record)
{
    // When no title can be read from the name, the record is left untouched, rename status
    // included.
    if (const auto title = ScreenshotImporter::titleFromRenamedFilename(record.currentFilename)) {
        record.activityTitle = *title;
        record.renameStatus = RenameStatus::renamed;
    }
}

} // namespace Lumio::IntakeSteps
