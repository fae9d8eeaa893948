/*
 * Builds one guide step as a column: an optional title, the intro, a copy button and an open-sheet
 * button, a warning line, the numbered instructions and the "installed" check. The step reads and
 * writes everything through the model for the period given at construction. Any settings change
 * re-runs refresh, which keeps the sheet button, the warning and the check in line with the model.
 * Copying flips the copy button's label for copiedFor, through a delay that setDelay can swap.
 */
#include "UI/Setup/SheetScriptStep.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Setup/DriveSetupTexts.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/GlassCheck.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/NumberedStep.h"

namespace Lumio {

SheetScriptStep::SheetScriptStep(AppModel &model, const ReportPeriod &period, bool showTitle, QWidget *parent)
    : QWidget(parent), m_model(model), m_period(period)
{
    // The default delay hands the action to a single-shot timer whose context is this widget, so
    // the timer is dropped if the step is destroyed first.
    m_delay = [this](std::chrono::milliseconds delay, std::function<void()> action) {
        QTimer::singleShot(delay, this, std::move(action));
    };
    // Cards and buttons line up with the text by their glass, not their shadow.
    auto *column = new Kit::ColumnLayout(this, 16);
    if (showTitle)
        column->addWidget(GuideParts::largeTitle(DriveSetupTexts::scriptTitle(), this));
    column->addWidget(GuideParts::intro(DriveSetupTexts::scriptIntro(), this));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_copy = GuideParts::button(DriveSetupTexts::copyTitle(false), QStringLiteral("doc.on.doc"), this, true);
    m_copy->setObjectName(QStringLiteral("copyScript"));
    connect(m_copy, &Kit::SoftButton::clicked, this, &SheetScriptStep::copyScript);
    buttons->addWidget(m_copy);
    m_sheet = GuideParts::button(DriveSetupTexts::sheetButtonTitle(period), QStringLiteral("tablecells"), this);
    m_sheet->setObjectName(QStringLiteral("openSheet"));
    // The sheet opened is always the period captured at construction, not one read at click time.
    connect(m_sheet, &Kit::SoftButton::clicked, this, [this]() { m_model.openReportSheet(m_period); });
    buttons->addWidget(m_sheet);
    buttons->addStretch(1);
    column->addLayout(buttons, Kit::SoftButton::shadowRoom());

    // It starts empty and hidden only once refresh has run; refresh fills its text and visibility.
    m_warning = GuideParts::wrapped(QString(), Kit::calloutFont(), GuideParts::fixed(Theme::warning()), this);
    m_warning->setObjectName(QStringLiteral("noFolderWarning"));
    column->addWidget(m_warning);

    auto *steps = GuideParts::card(this, 10);
    int number = 0;
    // The steps are numbered from 1 in the order scriptSteps returns them.
    for (const QString &text : DriveSetupTexts::scriptSteps())
        steps->contentLayout()->addWidget(new NumberedStep(++number, text, steps));
    column->addWidget(steps);

    m_installed = new Kit::GlassCheck(DriveSetupTexts::installedLabel(period), this);
    m_installed->setObjectName(QStringLiteral("scriptInstalled"));
    m_installed->setFont(Kit::bodyFont(QFont::Medium));
    // clicked fires only on a user click, not on the setChecked in refresh, so mirroring the model
    // never writes back to it.
    connect(m_installed, &QCheckBox::clicked, this,
            [this](bool installed) { m_model.markSheetScript(installed, m_period); });
    column->addWidget(m_installed);

    // Folder and installed state can change elsewhere; any settings change re-reads both.
    connect(&m_model.settings(), &AppSettings::changed, this, &SheetScriptStep::refresh);
    refresh();
}

SheetScriptStep::~SheetScriptStep() = default;

void SheetScriptStep::copyScript()
{
    // A failed copy resets the label to its plain title and starts no timer.
    m_copied = m_model.copyAppsScript();
    m_copy->setText(DriveSetupTexts::copyTitle(m_copied));
    if (!m_copied)
        return;
    // Every copy ends its own label; an earlier one may end a later early.
    QPointer<SheetScriptStep> self(this);
    m_delay(copiedFor, [self]() {
        if (!self)
            return;
        self->m_copied = false;
        self->m_copy->setText(DriveSetupTexts::copyTitle(false));
    });
}

void SheetScriptStep::refresh()
{
    const bool hasFolder = m_model.lumioFolder(m_period).has_value();
    // Without a folder for the period there is no sheet to open, so the button is disabled and the
    // warning explains why.
    m_sheet->setEnabled(hasFolder);
    const auto warning = DriveSetupTexts::noFolderWarning(m_period, hasFolder);
    m_warning->setVisible(warning.has_value());
    m_warning->setText(warning.value_or(QString()));
    m_installed->setChecked(m_model.isSheetScriptReady(m_period));
}

} // namespace Lumio
