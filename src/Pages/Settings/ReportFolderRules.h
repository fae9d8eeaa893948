#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "Models/EvidenceLinkMode.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

class ReportPeriod;

// The report-folder sections of the local-log card (the month's folder on
// the synced Google Drive, the report-folder root and the sheet script) and
// the evidence-link setting. Pure.
namespace ReportFolderRules {

// A line with a symbol in a colour.
struct Label
{
    QString text;
    QString icon;
    Tone tone = Tone::secondary;
    friend bool operator==(const Label &, const Label &) = default;
};

QString heading(const ReportPeriod &period);
Label connection(const std::optional<QString> &folder);
QString linkButton(const ReportPeriod &period, bool hasFolder);
QString rootHeading();
// "…/" and the root's last two folders, or "Belum dipilih".
QString rootDisplay(const std::optional<QString> &rootPath);
Label individualFolder(const ReportPeriod &period, const std::optional<QString> &folder);
QString csvNote(const ReportPeriod &period);
QString installNote();
QString noRootNote();
QString copyTitle(bool copied);

// The report-folder root's own chooser.
QString rootChooserTitle();
QString rootChooserAccept();
QString rootChooserMessage();
QString notRootTitle();
QString notRootMessage();

// --- evidence links ---------------------------------------------------------------
struct ModeEntry
{
    EvidenceLinkMode mode;
    QString label;
};
QList<ModeEntry> evidenceModes();
QString evidenceHeading();
// The master folder lies in an account folder of the synced Google Drive
// ("GoogleDrive-…" in the cloud-storage folder); letter case counts.
bool masterInDrive(const std::optional<QString> &masterPath, const QString &cloudStorageFolder);
struct EvidenceExplanation
{
    std::optional<Label> label;
    std::optional<QString> text; // plain secondary text
    std::optional<QString> hint;
};
EvidenceExplanation evidenceExplanation(EvidenceLinkMode mode, bool inDrive);

// While logged months are written again after such a change.
QString rewriteLine(qint64 done, qint64 total);

} // namespace ReportFolderRules

} // namespace Lumio
