#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Lumio {

// The first-run wizard: its pages on each route, what its buttons offer
// and do, and the texts of its own pages. Pure.
namespace OnboardingRules {

// The Google route when the Google client is configured, else the route
// through the synced Google Drive folder.
enum class Route { google, drive };
Route route(bool googleConfigured);

enum class Page {
    welcome,
    profile,
    folder,
    googleSignIn,
    googleReport,
    driveDesktop,
    driveLink,
    sheetScript,
    talenta,
    summary,
};
QList<Page> pages(Route route);
// The progress indicator's labels, one per page.
QStringList steps(Route route);
// The pages that offer "Lewati untuk sekarang": those between the folder
// page and the summary.
QSet<int> skippable(Route route);
int lastStep(Route route);

struct NavInputs
{
    Route route = Route::drive;
    int step = 0;
    QString name;
    QStringList tribes;
    bool hasFolder = false;
    bool talentaLinked = false;
};
struct Navigation
{
    bool back = false;
    bool skip = false;
    QString primaryTitle; // "Lanjutkan", or "Mulai" on the last page
    bool primaryEnabled = true;
    bool finishes = false;
    friend bool operator==(const Navigation &, const Navigation &) = default;
};
bool canContinue(const NavInputs &in);
Navigation navigation(const NavInputs &in);

// What leaving the folder page found: the chosen folder is the master
// folder now, or it was taken as the report-folder root instead.
enum class FolderResult { stored, notStored };
FolderResult folderResult(const QString &chosen, const std::optional<QString> &storedAfter);
// Why the wizard stays on the folder page.
QString folderNotStoredReason(const QString &chosen);

// --- the wizard's own pages -----------------------------------------------------------
QString welcomeTitle();
QString welcomeText();
QString profileTitle();
QString profileText();
QString profileNote();
QString folderTitle();
QString folderText();
QString folderShown(const std::optional<QString> &folder);
QString folderButton();

struct SummaryInputs
{
    Route route = Route::drive;
    QString name; // as typed
    QStringList tribes;
    std::optional<QString> folder;
    QString periodTitle;
    bool ready = false; // the month is ready for its route
    bool talentaLinked = false;
};
QString summaryTitle();
QString greeting(const SummaryInputs &in);
QString reportLine(const SummaryInputs &in);
QString talentaLine(bool linked);
QString settingsLine();

} // namespace OnboardingRules

} // namespace Lumio
