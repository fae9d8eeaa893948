#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace Lumio {

class ReportPeriod;

// The Google account card with its month row and master-task row. Web
// addresses are built here only from sheet IDs that are plain sheet IDs;
// anything else gives no address, and the button that would open it is
// disabled. Pure.
namespace GoogleCardRules {

// Only ASCII letters, digits, "-" and "_", at least one.
bool isPlainSheetID(const QString &id);
// The sheet's edit address (with its tab when given), or nothing.
std::optional<QUrl> sheetURL(const QString &sheetID, std::optional<qint64> gid = std::nullopt);
// The same as text for a field; empty when the ID is not a plain one.
QString sheetLinkText(const QString &sheetID, std::optional<qint64> gid);
// "https://docs.google.com/spreadsheets/d/…".
QString sheetLinkPlaceholder();

// --- account card -------------------------------------------------------------------
enum class CardState { hidden, signedOut, signingIn, signedIn };
CardState cardState(bool configured, bool signedIn, bool busy);
QString cardTitle();
QString cardIntro();
QString signInTitle(bool busy);
QString signInHint();

// --- the month's folder and sheet ---------------------------------------------------
struct MonthInputs
{
    const ReportPeriod *period = nullptr;
    bool hasTarget = false;
    QString folderName;
    QString sheetName;
    QString sheetID;
    bool syncing = false;
    std::optional<QString> status;
    bool pickerKey = false;
    // A browser picker waits for the user (for any month or the master sheet).
    bool picking = false;
    // ...and it is this month's.
    bool pickingThis = false;
};
struct MonthRow
{
    QString folderLine;  // with a target
    QString sheetLine;   // with a target
    QString missingLine; // without one
    QString chooseTitle;
    bool chooseProminent = false;
    bool chooseEnabled = false;
    bool showSync = false;
    QString syncTitle;
    bool syncEnabled = false;
    bool showOpen = false;
    bool openEnabled = false;
    std::optional<QUrl> openURL;
    bool spinner = false;
    std::optional<QString> pickerWarning;
    std::optional<QString> status; // shown as written
};
MonthRow monthRow(const MonthInputs &in);

// --- master-task sheet -----------------------------------------------------------------
struct MasterInputs
{
    bool granted = false;
    qsizetype taskCount = 0;
    QString sheetName;
    QString link; // as typed
    bool configured = false;
    bool pickerKey = false;
    bool picking = false;
    bool pickingThis = false;
};
struct MasterRow
{
    std::optional<QString> connectedLine; // while granted
    QString instruction;                  // otherwise ("**" marks bold words)
    QString connectTitle;
    bool connectProminent = false;
    bool connectEnabled = false;
    bool showRefresh = false;
};
MasterRow masterRow(const MasterInputs &in);
QString waitingTitle();

} // namespace GoogleCardRules

} // namespace Lumio
