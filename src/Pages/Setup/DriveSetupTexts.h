#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace Lumio {

class ReportPeriod;

// The words of the three steps that connect a month to the synced Google
// Drive folder: the desktop client check, the month folder's link and the
// report sheet's import script. Guide texts mark bold words with "**".
namespace DriveSetupTexts {

// The guide text as rich text: "**x**" becomes bold, everything else is
// escaped and shown as written; an unpaired "**" stays as it is.
QString boldMarkup(const QString &text);

// --- desktop client ----------------------------------------------------------

struct Check
{
    bool ok = false;
    QString text;
    std::optional<QString> detail;
    friend bool operator==(const Check &, const Check &) = default;
};

struct DesktopChecks
{
    Check client;
    Check account;
    bool offerDownload = false;         // no client to download on this platform: never offered
    bool offerOpen = false;             // "Buka Folder" beside the account row
    bool showAfterDownloadNote = false;
    friend bool operator==(const DesktopChecks &, const DesktopChecks &) = default;
};

// The synced Drive folder: an account folder ("GoogleDrive-<e-mail>") in
// the folder the program reads, also when no client app is in its place.
DesktopChecks desktopChecks(bool appExists, const QStringList &accountEmails);
// The same from the disk: whether appPath exists and the account folders
// of the cloud-storage folder.
DesktopChecks desktopChecks(const QString &appPath, const QString &cloudFolder);

QString desktopTitle();
QString desktopIntro();
QString howItWorksHeading();
QStringList howItWorks();
QString afterDownloadNote();
// Where the program looks for the synced folders (there is no desktop
// client for Linux; another sync tool fills that folder).
QString cloudFolderNote(const QString &cloudFolder);

// --- month folder link ----------------------------------------------------------

struct LinkStep
{
    QString title;
    QString intro;
    QStringList steps; // six, numbered from 1
    QString placeholder;
    QString footnote;
};
LinkStep linkStep(const ReportPeriod &period, const QString &profileName, const QString &profilePlatform);

// What the two guide pictures of the link step show: the same month and
// platform folders the steps name, the user's own folder (marked) between
// colleagues' folders of that month and platform. A missing name or
// platform shows as "Nama Anda" or "Platform Anda".
struct GuideExample
{
    QString rootFolder;  // "Log Aktivitas Harian"
    QString monthFolder; // "12-Desember"
    QString platform;
    QString ownFolder;   // "Desember - Rina Ayu - Literasi"
    // The listing's folders in order; ownRow is the user's.
    QStringList folders;
    int ownRow = 0;
    QString modified; // "2 Des", the day the folders were made
    friend bool operator==(const GuideExample &, const GuideExample &) = default;
};
GuideExample guideExample(const ReportPeriod &period, const QString &profileName, const QString &profilePlatform);

// The field holds more than spaces and tabs and no connection runs.
bool canConnect(const QString &link, bool busy);
QString connectTitle(bool busy);
QString searchingLine();
// "Terhubung: " and the folder's own name.
QString connectedLabel(const QString &folder);
// Pasted text without surrounding blanks and line breaks; nothing for none.
std::optional<QString> pastedLink(const std::optional<QString> &clipboard);

// --- sheet script ------------------------------------------------------------------

QString scriptTitle();
QString scriptIntro();
QStringList scriptSteps(); // eight, numbered from 1
QString copyTitle(bool copied);
QString sheetButtonTitle(const ReportPeriod &period);
// Below the buttons while the month has no connected folder.
std::optional<QString> noFolderWarning(const ReportPeriod &period, bool hasFolder);
QString installedLabel(const ReportPeriod &period);

} // namespace DriveSetupTexts

} // namespace Lumio
