#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace Lumio {

class ReportPeriod;

// The dashboard's reminder to prepare the shown month's report target, and
// the sections of the month sheet that gathers the desktop-Drive steps.
namespace MonthlyPreparation {

struct CardInputs
{
    const ReportPeriod *period = nullptr;
    bool signedIn = false;
    bool googleConfigured = false;
    bool pickerKey = false;     // the configuration carries a picker key
    bool hasTarget = false;     // a Google folder and sheet are stored for the month
    bool folderReady = false;   // the month's Drive folder is connected
    bool scriptReady = false;   // the sheet script is marked installed
    bool busy = false;          // a Google sign-in runs
    bool picking = false;       // a Google picker page waits in the browser
};

struct Card
{
    enum class Variant { google, drive, invitation };
    Variant variant = Variant::drive;
    QString title;
    QString message;
    QString button;
    bool buttonEnabled = true;
    friend bool operator==(const Card &, const Card &) = default;
};

// Nothing once the month is ready: a target stored while signed in, or on
// the desktop-Drive road a connected folder with its script installed.
std::optional<Card> card(const CardInputs &in);

struct Section
{
    enum class Kind { desktop, link, script };
    Kind kind = Kind::link;
    int number = 0;
    QString heading; // "Langkah 2 · Script di Google Sheet"
    friend bool operator==(const Section &, const Section &) = default;
};

// The desktop client section comes first while no account folder is seen.
QList<Section> sections(const ReportPeriod &period, bool hasAccountFolder);
QString sheetTitle(const ReportPeriod &period);

} // namespace MonthlyPreparation

} // namespace Lumio
