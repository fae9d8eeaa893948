#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "Pages/Dashboard/Tone.h"

namespace Lumio {

class ReportPeriod;

// The dashboard's words and figures, worked out from the model's state.
namespace DashboardTexts {

// "Halo, Rina." / "Halo, Anda." The name is shown as written.
QString greeting(const QString &profileName);
// "Tribe A · B · Susun bukti kerja. Siapkan laporan."
QString subtitle(const QStringList &tribes);
// "Tribe A · B", or nothing without tribes (the sidebar's profile line).
std::optional<QString> tribeLine(const QStringList &tribes);

// --- report links --------------------------------------------------------------

// A stored sheet or folder id makes an address only when it is made of
// letters, digits, "-" and "_".
bool isSafeDriveID(const QString &id);
std::optional<QUrl> sheetURL(const QString &sheetID);
std::optional<QUrl> folderURL(const QString &folderID);

struct GoogleTarget
{
    QString folderID;
    QString sheetID;
};

struct ReportLinkInputs
{
    const ReportPeriod *period = nullptr;
    qint64 recordCount = 0;
    qint64 taskCount = 0;
    bool masterFolderSet = false;
    bool googleReady = false;     // the month goes through the Google account
    bool signedIn = false;
    std::optional<GoogleTarget> target;
    bool googleConfigured = false;
    bool driveReady = false;
    bool syncing = false;
    std::optional<QString> status;  // the last sync's status text
    std::optional<QString> email;
};

struct ReportLinks
{
    enum class SecondRow { none, google, drive };

    // First row.
    bool showLocalButtons = false;
    bool localEnabled = false;
    QString excelTitle;
    QString countLine;

    SecondRow second = SecondRow::none;
    // Google row.
    QString syncTitle;
    bool syncEnabled = false;
    std::optional<QUrl> sheetURL;   // nothing: its button is disabled
    std::optional<QUrl> folderURL;
    QString statusText;
    // Drive row.
    bool driveOpenEnabled = false;
    QString linkTitle;
    // Both rows.
    QString sheetTitle;
};

ReportLinks reportLinks(const ReportLinkInputs &in);

// --- statistics ---------------------------------------------------------------

struct StatTile
{
    QString title;
    QString value;
    QString caption;
    QString icon;
    Tone tint = Tone::accent;
    friend bool operator==(const StatTile &, const StatTile &) = default;
};

struct TargetFigures
{
    qint64 daysMet = 0;
    qint64 workingDays = 0;
    qint64 dailyTarget = 0;
};

QList<StatTile> statTiles(qint64 records, qint64 needRename, qint64 ready, qint64 logged,
                          const std::optional<TargetFigures> &target);

// Width of one tile slot; the completion card takes two slots and the gap.
double statUnitWidth(double rowWidth, int tiles, bool withCompletion);

// --- evidence section ---------------------------------------------------------

QString countLine(qint64 filtered);

struct StateLine
{
    enum class Kind { none, emptyMonth, noResults };
    Kind kind = Kind::none;
    QString title;   // the card's first line, or the no-results line
    QString detail;  // the card's second line
};
StateLine stateLine(bool periodEmpty, bool filteredEmpty, bool masterFolderSet, const ReportPeriod &period);

// "Buka Semua" works while any day is folded.
bool canExpandAll(const QSet<QString> &collapsed);
// "Lipat Semua" works while some current day group is still open; folded
// days that are no longer listed do not count.
bool canCollapseAll(const QStringList &groupIDs, const QSet<QString> &collapsed);

QString dayCountText(qint64 count, qint64 target);
Tone dayCountTone(qint64 count, qint64 target, bool fullyRecorded);

// --- log buttons --------------------------------------------------------------

QString monthLogTitle(qint64 ready);
QString dayLogTitle(qint64 ready);
QString dayLogHelp(qint64 ready);

struct LogDialog
{
    QString title;
    QString action;
    QString message;
    friend bool operator==(const LogDialog &, const LogDialog &) = default;
};
LogDialog monthLogDialog(qint64 ready, qint64 missing);
LogDialog dayLogDialog(qint64 ready, qint64 missing);

// --- sidebar and add-evidence card ----------------------------------------------

QString importProgressText(qint64 completed, qint64 total);
QString versionLine(const QString &version);

} // namespace DashboardTexts

} // namespace Lumio
