// The evidence copy of a recorded screenshot in the user's report folder on
// the synced drive, and taking a record back out of the log.
#include "Core/AppModel.h"

#include <QDir>
#include <QFileInfo>

#include "Core/AppSettings.h"
#include "LocalLog/LumioDrive.h"
#include "Platform/FileOps.h"
#include "Renaming/FileRenamer.h"

namespace Lumio {

void AppModel::publishEvidence(const QUuid &id, bool showErrors)
{
    if (placeEvidence(id, showErrors))
        persist();
}

bool AppModel::placeEvidence(const QUuid &id, bool showErrors)
{
    const int index = indexOf(id);
    if (index < 0)
        return false;
    const ActivityRecord record = m_records[index];
    if (!record.isLocallyLogged())
        return false;
    const auto period = logPeriod(id);
    if (!period)
        return false;
    const auto filename = LumioDrive::evidenceFilename(record);
    if (!filename || isGoogleReady(*period))
        return false;
    const auto folder = lumioFolder(*period);
    const auto root = m_settings.lumioRootPath();
    if (!folder && !root)
        return false;
    const QString published = record.publishedEvidencePath.value_or(QString());
    const bool publishedExists = !published.isEmpty() && QFileInfo::exists(published);
    if (publishedExists && QFileInfo(published).fileName() == *filename)
        return false; // already in place

    const auto fail = [&](const Error &error) {
        if (showErrors) {
            AppToast toast;
            toast.kind = AppToast::Kind::warning;
            toast.title = QStringLiteral("Screenshot belum tersalin ke Google Drive");
            toast.message = *filename + QStringLiteral(": ") + error.message;
            toast.duration = 8.0;
            setToast(toast);
        }
        return false;
    };

    QString destinationFolder;
    if (folder) {
        destinationFolder = *folder;
    } else {
        const QString name = m_settings.profileName();
        const QString platform = m_settings.profilePlatform();
        if (const auto found = LumioDrive::findIndividualFolder(*root, *period, name, platform)) {
            destinationFolder = *found;
        } else {
            destinationFolder = QDir(QDir(QDir(*root).filePath(LumioDrive::monthFolderName(*period)))
                                         .filePath(FileRenamer::sanitizeTitle(platform)))
                                    .filePath(LumioDrive::individualFolderName(*period, name, platform));
            if (const auto made = m_fileOps.makePath(destinationFolder); !made)
                return fail(made.error());
        }
    }
    const QString destination = QDir(destinationFolder).filePath(*filename);
    const auto alternateName = LumioDrive::botAlternateFilename(record);
    const QString alternate = alternateName ? QDir(destinationFolder).filePath(*alternateName) : QString();

    QString storedPath = destination;
    bool created = true;
    const bool ownedOld = publishedExists && record.publishedEvidenceCreated.value_or(false);
    if (ownedOld && !QFileInfo::exists(destination)) {
        // The activity got a new title: the copy follows it.
        if (const auto moved = m_fileOps.renameNoReplace(published, destination); !moved)
            return fail(moved.error());
    } else if (QFileInfo::exists(destination)) {
        created = record.publishedEvidenceCreated.value_or(false)
            && QDir::cleanPath(published) == QDir::cleanPath(destination);
    } else if (!alternate.isEmpty() && QFileInfo::exists(alternate)) {
        storedPath = alternate;
        created = false;
    } else {
        // Copied to a temporary name beside the target and renamed into place
        // without replacing: a failed copy leaves nothing to adopt later.
        if (const auto copied = m_fileOps.copyNoReplace(record.currentFileURL.toLocalFile(), destination, FileKind::document); !copied)
            return fail(copied.error());
    }

    const int at = indexOf(id);
    if (at < 0)
        return false;
    m_records[at].publishedEvidencePath = QFileInfo(storedPath).absoluteFilePath();
    m_records[at].publishedEvidenceCreated = created;
    clearDerivedCache();
    markChanged({id});
    return true;
}

void AppModel::unpublishEvidence(const QUuid &id)
{
    const int index = indexOf(id);
    if (index < 0 || !m_records[index].publishedEvidencePath)
        return;
    const QString path = *m_records[index].publishedEvidencePath;
    if (m_records[index].publishedEvidenceCreated.value_or(false) && QFileInfo::exists(path))
        (void)m_trash(path);
    const int at = indexOf(id);
    if (at < 0)
        return;
    m_records[at].publishedEvidencePath.reset();
    m_records[at].publishedEvidenceCreated.reset();
    clearDerivedCache();
    markChanged({id});
}

void AppModel::removeFromLog(const QUuid &id)
{
    if (indexOf(id) < 0)
        return;
    const auto period = logPeriod(id);
    unpublishEvidence(id);
    update(id, [](ActivityRecord &record) {
        record.logTask.reset();
        record.loggedAt.reset();
    });
    if (period)
        (void)exportLog(*period, false);
}

} // namespace Lumio
