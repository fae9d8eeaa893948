#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Lumio {

// Finds the folders that the desktop Google Drive client mirrors and the
// Drive items in them. The client keeps one folder per signed-in account,
// "GoogleDrive-<e-mail>", in its cloud-storage folder, and marks every
// mirrored item with its Drive ID in the user extended attribute
// "user.com.google.drivefs.item-id#S". Nothing here talks to the network.
namespace DriveLocator {

inline const QString webOrigin = QStringLiteral("https://drive.google.com");
inline const QString itemIDAttribute = QStringLiteral("user.com.google.drivefs.item-id#S");
inline const QString reportRootID = QStringLiteral("1LxR7pTqW3nZ8vKd2HsYb5MfJc9GaUe4N");

// $LUMIO_CLOUD_STORAGE_DIR when set, else ~/Library/CloudStorage.
QString cloudStorageFolder();

QUrl downloadURL();
QUrl appURL();
QString reportRootLink();

// Entries of base named "GoogleDrive-…", sorted by path.
QStringList accountFolders(const QString &base = cloudStorageFolder());
// The e-mail part of each account folder's name, in the same order.
QStringList accountEmails(const QString &base = cloudStorageFolder());
// Per account, its "Shared drives" then its "My Drive", those that exist.
QStringList searchRoots(const QString &base = cloudStorageFolder());

// The client's Drive ID of a file or folder: 10 or more ASCII letters,
// digits, "-" or "_"; nothing for anything else.
std::optional<QString> itemID(const QString &path);

// The folder under roots whose Drive ID is id, visiting folders whose names
// carry the most hints first; gives up at maxDepth levels, after maxFolders
// folders or timeoutSeconds.
std::optional<QString> findFolder(const QString &id, const QStringList &roots, const QStringList &hints, int maxDepth,
                                  int maxFolders, double timeoutSeconds);

// The folder ID in a pasted Drive link ("…/folders/<id>", "…id=<id>") or a
// bare ID of 20 or more characters.
std::optional<QString> folderID(const QString &fromLink);
QString folderLink(const QString &id);

} // namespace DriveLocator

} // namespace Lumio
