#pragma once

#include <optional>

#include <QString>

#include "Pages/Settings/StepperRange.h"

namespace Lumio {

// What the settings page shows in its frame and in its own small cards:
// the header, the calendar card, the privacy and diagnostics card and the
// master-folder and daily-target card. Pure.
namespace SettingsPageRules {

QString crumb();
QString title();
QString subtitle();
QString integrationTitle();

// --- calendar card ------------------------------------------------------------
QString calendarIntro();
// "Terhubung · N kalender", "Ditolak" or "Belum terhubung".
QString calendarStatus(bool hasAccess, bool isDenied, qsizetype calendarCount);

// --- privacy and diagnostics card ----------------------------------------------
struct PrivacyInputs
{
    bool googleConfigured = false; // the report goes through the Google account
    bool signedIn = false;
    bool reportFolderSet = false;  // a report folder on the synced Google Drive is set
};
// What stays here and what leaves the computer, as it is for this setup.
QString privacyText(const PrivacyInputs &in);
QString diagnosticsNote();
// The diagnostics button's title, while the archive is written or not.
QString diagnosticsButtonTitle(bool exporting);

// --- master folder and daily target ---------------------------------------------
QString masterFolderText(const std::optional<QString> &path);
QString folderNote();
QString dailyTargetLabel(qint64 target);
constexpr StepperRange dailyTargetRange{0, 10, 1};

} // namespace SettingsPageRules

} // namespace Lumio
