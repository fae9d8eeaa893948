/*
 * Builds three settings cards: the calendar, privacy and diagnostics, and the master folder with
 * its daily target. Each card lays out its widgets once in its constructor and then keeps them
 * current through a private refresh() that rereads the model. The constructor calls refresh() at
 * its end, and the signals of the services and settings the card shows call it again. Settings
 * changes arrive as one AppSettings::changed signal carrying a key, so each card filters for the
 * keys it displays. User actions go back to AppModel, its settings or the calendar sign-in helper,
 * and the card redraws only when the model reports the change.
 */
#include "UI/Settings/IntegrationCards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"
#include "Pages/Settings/SettingsPageRules.h"
#include "Persistence/ActivityStore.h"
#include "UI/Calendar/GoogleCalendarSignIn.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/FolderPicker.h"
#include "UI/Settings/SettingsParts.h"
#include "UI/Settings/StepperControl.h"

namespace Lumio {

namespace {

// Shared setup for each card. It calls SettingsParts::registerIcons before the card's rows are
// built, then gives the content column its spacing and top alignment so short cards keep their
// rows together at the top instead of spreading them over the card's height.
void prepare(Kit::Card *card, int spacing)
{
    SettingsParts::registerIcons();
    card->contentLayout()->setSpacing(spacing);
    card->contentLayout()->setAlignment(Qt::AlignTop);
}

} // namespace

CalendarCard::CalendarCard(AppModel &model, QWidget *parent)
    : Kit::Card(parent, 26), m_model(model), m_signIn(model)
{
    setObjectName(QStringLiteral("calendarCard"));
    prepare(this, 14);
    QVBoxLayout *column = contentLayout();
    auto *header = SettingsParts::row();
    header->addWidget(SettingsParts::cardTitle(QStringLiteral("Kalender"), QStringLiteral("calendar"), this), 1);
    header->addWidget(new Kit::KitLabel(QStringLiteral("Opsional"), Kit::captionFont(), Theme::secondary(), this), 0,
                      Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(SettingsParts::wrapped(SettingsPageRules::calendarIntro(), Kit::bodyFont(), Theme::secondary(), this));
    // valueRow fills m_status through the pointer it is given, so m_status may be used only from
    // this line on.
    column->addWidget(SettingsParts::valueRow(QStringLiteral("Status"), &m_status, this));
    m_status->setObjectName(QStringLiteral("calendarStatus"));

    auto *open = SettingsParts::button(QStringLiteral("Buka Kalender"), QStringLiteral("calendar"), this);
    open->setObjectName(QStringLiteral("openCalendar"));
    // Switching to the calendar page goes through the model, so the card itself holds no
    // navigation state.
    connect(open, &Kit::SoftButton::clicked, this, [this]() { m_model.setPage(AppPage::calendar); });
    auto *accounts = SettingsParts::button(QStringLiteral("Sign-in Google\u2026"),
                                           QStringLiteral("person.crop.circle.badge.plus"), this);
    accounts->setObjectName(QStringLiteral("onlineAccounts"));
    connect(accounts, &Kit::SoftButton::clicked, this, &CalendarCard::openOnlineAccounts);
    column->addWidget(SettingsParts::buttonRow(this, {open, accounts}));

    CalendarService &calendar = m_model.calendar();
    // Both the access status and the list of calendars feed the one status line, so either signal
    // redraws it. The direct refresh() below makes the card correct before any signal arrives.
    connect(&calendar, &CalendarService::statusChanged, this, &CalendarCard::refresh);
    connect(&calendar, &CalendarService::calendarsChanged, this, &CalendarCard::refresh);
    refresh();
}

CalendarCard::~CalendarCard() = default;

QString CalendarCard::statusText() const
{
    return m_status->text();
}

void CalendarCard::refresh()
{
    const CalendarService &calendar = m_model.calendar();
    // The status wording is chosen from three inputs: whether access is granted, whether it was
    // denied, and how many calendars are known. The wording itself lives in SettingsPageRules.
    m_status->setText(
        SettingsPageRules::calendarStatus(calendar.hasAccess(), calendar.isDenied(), calendar.calendars().size()));
}

void CalendarCard::openOnlineAccounts()
{
    // The sign-in helper is a member built from the model, so it lives exactly as long as the
    // card. This card is passed as the widget the sign-in starts from.
    m_signIn.start(this);
}

PrivacyCard::PrivacyCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("privacyCard"));
    prepare(this, 14);
    QVBoxLayout *column = contentLayout();
    column->addWidget(
        SettingsParts::cardTitle(QStringLiteral("Privasi & diagnostik"), QStringLiteral("lock.shield"), this));
    // Starts empty; refresh() fills the text at the end of the constructor.
    m_text = SettingsParts::caption(QString(), this);
    m_text->setObjectName(QStringLiteral("privacyText"));
    column->addWidget(m_text);
    column->addWidget(SettingsParts::divider(this));
    auto *row = SettingsParts::row();
    // false asks for the idle title. The same rule gives the busy title while an export runs,
    // through the handler below.
    m_diagnostics = SettingsParts::button(SettingsPageRules::diagnosticsButtonTitle(false), QStringLiteral("ladybug"),
                                          this, true);
    m_diagnostics->setObjectName(QStringLiteral("exportDiagnostics"));
    connect(m_diagnostics, &Kit::SoftButton::clicked, &m_model, [this]() { m_model.exportDiagnostics(); });
    // Busy while the archive is written, back after success or failure.
    connect(&m_model, &AppModel::diagnosticsExportChanged, this, [this]() {
        const bool exporting = m_model.isExportingDiagnostics();
        m_diagnostics->setText(SettingsPageRules::diagnosticsButtonTitle(exporting));
        m_diagnostics->setEnabled(!exporting);
    });
    row->addWidget(m_diagnostics);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(SettingsParts::caption(SettingsPageRules::diagnosticsNote(), this));

    // The privacy text depends on the signed-in account and on the report folder. It therefore
    // redraws on an email change and on the lumioRootPath key only, and every other settings key
    // is ignored.
    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &PrivacyCard::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"lumioRootPath")
            refresh();
    });
    refresh();
}

PrivacyCard::~PrivacyCard() = default;

QString PrivacyCard::privacyText() const
{
    return m_text->text();
}

void PrivacyCard::refresh()
{
    SettingsPageRules::PrivacyInputs in;
    // Having a Google config and being signed in are read separately and passed as two inputs. The
    // same goes for whether a report root path is stored at all.
    in.googleConfigured = m_model.google().config().has_value();
    in.signedIn = m_model.google().isSignedIn();
    in.reportFolderSet = m_model.settings().lumioRootPath().has_value();
    m_text->setText(SettingsPageRules::privacyText(in));
}

FolderCard::FolderCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("folderCard"));
    prepare(this, 14);
    QVBoxLayout *column = contentLayout();
    column->addWidget(
        SettingsParts::cardTitle(QStringLiteral("Folder induk screenshot"), QStringLiteral("folder"), this));
    // The folder line has no icon. refresh() sets its text tone again after each change, depending
    // on whether a master folder is chosen.
    m_folder = new SymbolLine(QString(), QString(), Tone::secondary, Kit::bodyFont(), this, 3);
    m_folder->setObjectName(QStringLiteral("masterFolder"));
    m_folder->setTextTone(std::nullopt);
    // Lets the shown path be selected with the mouse for copying, without making it editable.
    m_folder->label()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_folder);
    auto *row = SettingsParts::row();
    m_choose = SettingsParts::button(QStringLiteral("Ganti Folder Induk\u2026"), QStringLiteral("folder"), this);
    m_choose->setObjectName(QStringLiteral("chooseMasterFolder"));
    connect(m_choose, &Kit::SoftButton::clicked, this, [this]() {
        // The picker opens over the top-level window and starts at the current master folder. A
        // chosen folder reaches the model only through the callback, so cancelling changes
        // nothing.
        FolderPicker::chooseMasterDirectory(window(), m_model.settings().masterDirectoryPath(),
                                            [this](const QString &folder) { m_model.setMasterDirectory(folder); });
    });
    row->addWidget(m_choose);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(SettingsParts::caption(SettingsPageRules::folderNote(), this));
    // The stepper gets its bounds and a function that formats each value's label, both from
    // SettingsPageRules.
    m_target = new StepperControl(SettingsPageRules::dailyTargetRange, &SettingsPageRules::dailyTargetLabel, this);
    m_target->setObjectName(QStringLiteral("dailyTarget"));
    // Each step writes the target to settings at once. The dailyTarget change then calls
    // refresh(), which sets the stepper to the stored value.
    connect(m_target, &StepperControl::stepped, this, [this](qint64 value) { m_model.settings().setDailyTarget(value); });
    column->addWidget(m_target);

    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"masterDirectoryPath" || key == u"dailyTarget")
            refresh();
    });
    refresh();
}

FolderCard::~FolderCard() = default;

QString FolderCard::shownFolder() const
{
    return m_folder->text();
}

void FolderCard::refresh()
{
    const AppSettings &settings = m_model.settings();
    m_folder->set(SettingsPageRules::masterFolderText(settings.masterDirectoryPath()), QString(), Tone::secondary);
    // With a folder set, the text tone is cleared so the path shows in the label's own colour.
    // With none, the placeholder text from masterFolderText is drawn in secondary tone.
    m_folder->setTextTone(settings.masterDirectoryPath() ? std::nullopt : std::optional(Tone::secondary));
    m_target->setValue(settings.dailyTarget());
}

} // namespace Lumio
