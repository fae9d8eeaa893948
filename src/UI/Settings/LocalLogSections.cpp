/*
 * Builds the local-log parts of settings: the identity of the person logging, the sprint start,
 * the report folder, the kind of evidence link and the master-task sheet. Each section is a
 * QWidget whose constructor lays out its controls and then calls refresh(), which rereads AppModel
 * and its settings and updates every label. The sections connect refresh() to the model signals
 * and the AppSettings::changed keys they show. Choices made in the controls are written to
 * settings, and the changed signal that follows brings the display back in line, so the widgets
 * keep little state of their own. Menus built from the TA directory are destroyed and made anew
 * when what they list changes, inside a per-field layout slot that keeps their place.
 */
#include "UI/Settings/LocalLogSections.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "LocalLog/DriveLocator.h"
#include "LocalLog/LumioDrive.h"
#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Pages/Settings/LocalLogCardRules.h"
#include "Pages/Settings/ProfileRules.h"
#include "Pages/Settings/ReportFolderRules.h"
#include "Pages/Settings/SprintRules.h"
#include "Platform/Clock.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/FolderPicker.h"
#include "UI/Settings/SettingsParts.h"
#include "UI/Settings/StepperControl.h"
#include "UI/Setup/DriveMonthSheet.h"

namespace Lumio {

namespace {

// The widest Rumpun shown on one line in its column.
constexpr int longestUnwrappedRumpun = 240;

// Between the two columns of a row of titled values.
constexpr int pairSpacing = 16;

// Makes a zero-margin, top-aligned vertical layout installed on owner. Sections and titled pairs
// use it so that they line up without extra padding.
QVBoxLayout *column(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// A titled field: the title in caption, secondary, above its control,
// which sits in host's layout (so it can be made anew in its place).
QWidget *labeled(const QString &title, QWidget *parent, QVBoxLayout **controlSlot)
{
    auto *pair = new QWidget(parent);
    auto *layout = column(pair, 3);
    layout->addWidget(new Kit::KitLabel(title, Kit::captionFont(), Theme::secondary(), pair));
    // The control's slot is a layout nested below the title and is handed back through
    // controlSlot. A caller can then swap the control without moving the title.
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(slot);
    *controlSlot = slot;
    return pair;
}

// Turns rule entries into select options, keeping each entry's value and label and leaving each
// option's optional third member empty.
QList<Kit::GlassSelect::Option> options(const QList<LocalLogCardRules::Entry> &entries)
{
    QList<Kit::GlassSelect::Option> out;
    out.reserve(entries.size());
    for (const auto &entry : entries)
        out.append({entry.value, entry.label, std::nullopt});
    return out;
}

// Puts a new menu in the slot of the old one.
Kit::GlassSelect *placeMenu(QVBoxLayout *slot, Kit::GlassSelect *old, const QList<LocalLogCardRules::Entry> &entries,
                            const QString &selection, std::optional<QString> title, int maxWidth, const QString &name,
                            QWidget *parent)
{
    // The old menu is taken out of the slot and hidden at once, so it no longer takes space.
    // deleteLater defers the deletion to the event loop, which keeps the menu valid if this runs
    // from one of its own signals.
    if (old) {
        slot->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    auto *menu = new Kit::GlassSelect(std::nullopt, options(entries), selection, std::nullopt, std::move(title), parent);
    menu->setObjectName(name);
    // A long entry may be shortened in a narrow card rather than widen it.
    menu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The minimum width is 160 or maxWidth, whichever is smaller, so the minimum never exceeds the
    // maximum. For example, 420 gives a range of 160 to 420, and 120 gives 120 to 120.
    menu->setMinimumWidth(std::min(160, maxWidth));
    menu->setMaximumWidth(maxWidth);
    // Left alignment lets the menu keep a width within its bounds instead of stretching across the
    // whole slot.
    slot->addWidget(menu, 0, Qt::AlignLeft);
    return menu;
}

} // namespace

// --- identity ------------------------------------------------------------------------

IdentitySection::IdentitySection(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_index(std::make_unique<TANameIndex>(model.taDirectory()))
{
    setObjectName(QStringLiteral("identitySection"));
    auto *layout = column(this, 10);
    layout->addWidget(new Kit::KitLabel(LocalLogCardRules::identityHeading(), Kit::calloutFont(QFont::DemiBold),
                                        Theme::primary(), this));
    // m_menus holds only the platform, squad and name menus. rebuildMenus() clears it and fills it
    // again, so nothing else may be added to it.
    m_menus = new QVBoxLayout;
    m_menus->setContentsMargins(0, 0, 0, 0);
    m_menus->setSpacing(10);
    layout->addLayout(m_menus);
    // The directory note is set once here and is not updated by refresh().
    m_note = SettingsParts::caption(LocalLogCardRules::directoryNote(m_model.taDirectory()), this);
    m_note->setObjectName(QStringLiteral("directoryNote"));
    layout->addWidget(m_note);

    // Rumpun and Level stand in two equal columns, shown or edited alike,
    // their titles on one line: a value wraps only when its column is full.
    m_readOnly = new QWidget(this);
    // Both value rows get stretch 1 so the two columns split the row evenly.
    auto *readOnly = SettingsParts::row(pairSpacing);
    m_readOnly->setLayout(readOnly);
    readOnly->addWidget(SettingsParts::valueRow(QStringLiteral("Rumpun"), &m_rumpunValue, m_readOnly), 1, Qt::AlignTop);
    readOnly->addWidget(SettingsParts::valueRow(QStringLiteral("Level"), &m_levelValue, m_readOnly), 1, Qt::AlignTop);
    m_rumpunValue->setObjectName(QStringLiteral("rumpunValue"));
    m_levelValue->setObjectName(QStringLiteral("levelValue"));
    layout->addWidget(m_readOnly);

    // This editable form is the counterpart of m_readOnly. refresh() shows exactly one of the two,
    // depending on whether the profile's name matched a directory entry.
    m_editable = new QWidget(this);
    auto *editable = SettingsParts::row(pairSpacing);
    m_editable->setLayout(editable);
    QVBoxLayout *rumpunSlot = nullptr;
    editable->addWidget(labeled(QStringLiteral("Rumpun"), m_editable, &rumpunSlot), 1, Qt::AlignTop);
    m_rumpun = new Kit::GlassField(m_editable, 10);
    m_rumpun->setObjectName(QStringLiteral("rumpunField"));
    m_rumpun->setPlaceholderText(QStringLiteral("Communications"));
    // textEdited fires only on user edits, not on setText. As a result, refresh() writing the
    // field never loops back into settings.
    connect(m_rumpun, &QLineEdit::textEdited, this, [this](const QString &text) { m_model.settings().setProfileRumpun(text); });
    rumpunSlot->addWidget(m_rumpun);
    QVBoxLayout *levelSlot = nullptr;
    m_levelHost = labeled(QStringLiteral("Level"), m_editable, &levelSlot);
    // The level's slot is stored as a property on its host so that refresh() can find it again
    // each time it replaces the level menu.
    m_levelHost->setProperty("slot", QVariant::fromValue(static_cast<QObject *>(levelSlot)));
    editable->addWidget(m_levelHost, 1, Qt::AlignTop);
    layout->addWidget(m_editable);

    // refresh() hides the category row whenever the profile has no category.
    m_category = SettingsParts::valueRow(QStringLiteral("Kategori"), &m_categoryValue, this);
    m_categoryValue->setObjectName(QStringLiteral("categoryValue"));
    layout->addWidget(m_category);

    // Every key starting with "profile" redraws the section, which covers each field it shows.
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key.startsWith(u"profile"))
            refresh();
    });
    refresh();
}

IdentitySection::~IdentitySection() = default;

void IdentitySection::chooseName(const QString &value)
{
    // A value whose name key is empty is ignored.
    if (ProfileRules::nameKey(value).isEmpty())
        return;
    // Only an exact match in the index is applied, and settings receive the whole matched person.
    // A name without an exact match leaves settings unchanged.
    if (const auto person = m_index->exactMatch(value))
        m_model.settings().apply(*person);
}

void IdentitySection::rebuildMenus()
{
    const AppSettings &settings = m_model.settings();
    const TADirectory &directory = m_model.taDirectory();
    // The old menus go through Kit::clearLayout, and the three pointers are reset before new menus
    // are placed. No pointer is left to a widget that was cleared.
    Kit::clearLayout(m_menus);
    m_platform = m_squad = m_name = nullptr;
    QVBoxLayout *slot = nullptr;
    // Each menu gets a fresh titled pair, and placeMenu is given no old menu because the layout
    // was just cleared.
    m_menus->addWidget(labeled(QStringLiteral("Nama Platform (Platform Utama)"), this, &slot));
    m_platform = placeMenu(slot, nullptr, LocalLogCardRules::platformEntries(directory, settings.profilePlatform()),
                           settings.profilePlatform(), std::nullopt, 520, QStringLiteral("platformMenu"), this);
    connect(m_platform, &Kit::GlassSelect::picked, this,
            [this](const QVariant &value) { m_model.settings().setProfilePlatform(value.toString()); });
    m_menus->addWidget(labeled(QStringLiteral("Squad"), this, &slot));
    m_squad = placeMenu(slot, nullptr, LocalLogCardRules::squadEntries(directory, settings.profileSquad()),
                        settings.profileSquad(), std::nullopt, 420, QStringLiteral("squadMenu"), this);
    connect(m_squad, &Kit::GlassSelect::picked, this,
            [this](const QVariant &value) { m_model.settings().setProfileSquad(value.toString()); });
    m_menus->addWidget(labeled(QStringLiteral("Nama Tenaga Ahli"), this, &slot));
    // The name entries depend on the chosen squad and on m_matched. refresh() computes m_matched
    // before it calls this.
    const auto entries =
        LocalLogCardRules::nameEntries(directory, settings.profileName(), settings.profileSquad(), m_matched);
    const QString selection = LocalLogCardRules::nameSelection(settings.profileName(), m_matched);
    // A matched name typed differently from its entry still reads as typed.
    const bool listed = std::any_of(entries.cbegin(), entries.cend(),
                                    [&](const LocalLogCardRules::Entry &e) { return e.value == selection; });
    // When the selection is not among the entries, it is passed as the menu's title instead. When
    // it is listed, the title stays empty and the entry is shown.
    m_name = placeMenu(slot, nullptr, entries, selection, listed ? std::nullopt : std::optional(selection), 420,
                       QStringLiteral("nameMenu"), this);
    // Picked names go through chooseName rather than straight into settings, so only a directory
    // match is stored.
    connect(m_name, &Kit::GlassSelect::picked, this, [this](const QVariant &value) { chooseName(value.toString()); });
}

void IdentitySection::refresh()
{
    const AppSettings &settings = m_model.settings();
    // The match is computed first because the menu key, the name entries and which form is shown
    // all depend on it.
    m_matched = m_index->exactMatch(settings.profileName()).has_value();
    // The menus are made anew only when what they list or show changed.
    const QString key = QStringList{settings.profilePlatform(), settings.profileSquad(), settings.profileName(),
                                    m_matched ? QStringLiteral("1") : QStringLiteral("0")}
                            .join(QChar(0x1f));
    // The key joins platform, squad, name and the match flag with the control character 0x1f
    // between them. An unchanged key skips the rebuild, so a refresh caused by another profile key
    // does not replace menus the user may be using.
    if (key != m_menusKey) {
        m_menusKey = key;
        rebuildMenus();
    }
    m_readOnly->setVisible(m_matched);
    m_editable->setVisible(!m_matched);
    // shownValue turns the stored Rumpun and Level into display text for the read-only columns.
    m_rumpunValue->setText(LocalLogCardRules::shownValue(settings.profileRumpun()));
    m_levelValue->setText(LocalLogCardRules::shownValue(settings.profileLevel()));
    // Shown, a Rumpun a little wider than its half takes what it needs from
    // the Level's column (a short one, "Madya"), rather than wrap; a long
    // one still wraps.
    m_rumpunValue->setMinimumWidth(
        std::min(m_rumpunValue->fontMetrics().horizontalAdvance(m_rumpunValue->text()) + 1, longestUnwrappedRumpun));
    // The field is set only when it differs from settings, so a refresh while the user is typing
    // does not reset the text or the cursor.
    if (m_rumpun->text() != settings.profileRumpun())
        m_rumpun->setText(settings.profileRumpun());
    // Recovers the level slot that the constructor stored on the host's property.
    auto *levelSlot = qobject_cast<QVBoxLayout *>(m_levelHost->property("slot").value<QObject *>());
    const auto levels = LocalLogCardRules::levelEntries(settings.profileLevel());
    // The level menu is replaced when none exists yet, when its selection no longer matches the
    // stored level, or when the number of level entries changed. The entry count of the last build
    // is kept on the menu as a property for this check.
    if (!m_level || m_level->selection().toString() != settings.profileLevel()
        || m_level->property("count").toInt() != levels.size()) {
        // Unlike the menus in rebuildMenus, the level menu takes placeMenu's replace path, and its
        // parent is m_levelHost.
        m_level = placeMenu(levelSlot, m_level, levels, settings.profileLevel(), std::nullopt, 220,
                            QStringLiteral("levelMenu"), m_levelHost);
        m_level->setProperty("count", int(levels.size()));
        connect(m_level, &Kit::GlassSelect::picked, this,
                [this](const QVariant &value) { m_model.settings().setProfileLevel(value.toString()); });
    }
    // The category is shown read-only and only when it is not empty.
    m_category->setVisible(!settings.profileCategory().isEmpty());
    m_categoryValue->setText(settings.profileCategory());
}

// --- sprint ----------------------------------------------------------------------------

SprintSection::SprintSection(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("sprintSection"));
    auto *layout = column(this, 8);
    layout->addWidget(SettingsParts::heading(QStringLiteral("Sprint"), this));
    auto *row = SettingsParts::row();
    row->addWidget(new Kit::KitLabel(QStringLiteral("Sprint 1 dimulai"), Kit::bodyFont(), Theme::primary(), this));
    // Options carry the values 1 through names.size(), each paired with names[m - 1], so an
    // option's value is the month number.
    QList<Kit::GlassSelect::Option> months;
    const QStringList names = SprintRules::monthNames();
    for (int m = 1; m <= names.size(); ++m)
        months.append({m, names.at(m - 1), std::nullopt});
    // The start month and year come from the stored sprint start key through SprintRules::start.
    const ReportPeriod start = SprintRules::start(m_model.settings().sprintStartKey());
    m_month = new Kit::GlassSelect(std::nullopt, months, int(start.month()), 130, std::nullopt, this);
    m_month->setObjectName(QStringLiteral("sprintMonth"));
    connect(m_month, &Kit::GlassSelect::picked, this, [this](const QVariant &value) {
        // The current start is reread when a month is picked, so only the month changes and the
        // stored year is kept. For example, a start at year Y, month 3, on picking 7 stores the
        // key for Y and 7.
        const ReportPeriod current = SprintRules::start(m_model.settings().sprintStartKey());
        m_model.settings().setSprintStartKey(SprintRules::key(int(current.year()), value.toInt()));
    });
    row->addWidget(m_month);
    m_year = new StepperControl(SprintRules::yearRange, [](qint64 year) { return SprintRules::yearLabel(int(year)); },
                                this);
    m_year->setObjectName(QStringLiteral("sprintYear"));
    // The same as for the month: the stored month is kept and only the year is replaced.
    connect(m_year, &StepperControl::stepped, this, [this](qint64 year) {
        const ReportPeriod current = SprintRules::start(m_model.settings().sprintStartKey());
        m_model.settings().setSprintStartKey(SprintRules::key(int(year), int(current.month())));
    });
    row->addWidget(m_year);
    row->addStretch(1);
    layout->addLayout(row);
    m_note = SettingsParts::caption(QString(), this);
    m_note->setObjectName(QStringLiteral("sprintNote"));
    layout->addWidget(m_note);

    // The note compares the model's current period with the sprint start, so a period change
    // redraws it as well.
    connect(&m_model, &AppModel::periodChanged, this, &SprintSection::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"sprintStartKey")
            refresh();
    });
    refresh();
}

SprintSection::~SprintSection() = default;

QString SprintSection::noteText() const
{
    return m_note->text();
}

void SprintSection::refresh()
{
    const ReportPeriod start = SprintRules::start(m_model.settings().sprintStartKey());
    // Setting both controls from the stored key keeps them in step even when the key was changed
    // elsewhere.
    m_month->setSelection(int(start.month()));
    m_year->setValue(start.year());
    m_note->setText(SprintRules::note(m_model.period(), start));
}

// --- report folder -----------------------------------------------------------------------

ReportFolderSection::ReportFolderSection(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("reportFolderSection"));
    auto *layout = column(this, 8);
    m_title = SettingsParts::heading(QString(), this);
    m_title->setObjectName(QStringLiteral("reportFolderTitle"));
    layout->addWidget(m_title);
    // The connection line starts in warning tone. refresh() sets its text, icon and tone from the
    // current month's folder.
    m_connection = new SymbolLine(QString(), QString(), Tone::warning, Kit::calloutFont(), this);
    m_connection->setObjectName(QStringLiteral("reportFolderConnection"));
    layout->addWidget(m_connection);
    auto *linkRow = SettingsParts::row();
    m_link = SettingsParts::button(QString(), QStringLiteral("link"), this, true);
    m_link->setObjectName(QStringLiteral("driveLinkButton"));
    connect(m_link, &Kit::SoftButton::clicked, this, &ReportFolderSection::openSheet);
    linkRow->addWidget(m_link);
    linkRow->addStretch(1);
    layout->addLayout(linkRow);
    layout->addWidget(SettingsParts::divider(this, 4));
    layout->addWidget(SettingsParts::heading(ReportFolderRules::rootHeading(), this));
    m_root = new SymbolLine(QString(), QString(), Tone::secondary, Kit::calloutFont(), this, 2);
    m_root->setObjectName(QStringLiteral("reportRoot"));
    m_root->setTextTone(std::nullopt);
    layout->addWidget(m_root);
    auto *rootRow = SettingsParts::row();
    m_chooseRoot = SettingsParts::button(QStringLiteral("Pilih Folder\u2026"), QStringLiteral("folder"), this);
    m_chooseRoot->setObjectName(QStringLiteral("chooseReportRoot"));
    connect(m_chooseRoot, &Kit::SoftButton::clicked, this, [this]() {
        FolderPicker::chooseReportRoot(window(), m_model.settings().lumioRootPath(),
                                       [this](const QString &folder) { chooseRoot(folder); });
    });
    rootRow->addWidget(m_chooseRoot);
    m_release = SettingsParts::button(QStringLiteral("Lepas"), QString(), this);
    m_release->setObjectName(QStringLiteral("releaseReportRoot"));
    // Releasing clears the root path in settings. The lumio key change then calls refresh(), which
    // hides the parts that need a root.
    connect(m_release, &Kit::SoftButton::clicked, this, [this]() { m_model.settings().setLumioRootPath(std::nullopt); });
    rootRow->addWidget(m_release);
    rootRow->addStretch(1);
    layout->addLayout(rootRow);

    // m_withRoot groups what needs a report root and is shown only while one is set. m_noRoot
    // below is shown exactly when it is hidden.
    m_withRoot = new QWidget(this);
    auto *withRoot = column(m_withRoot, 8);
    m_individual = new SymbolLine(QString(), QString(), Tone::secondary, Kit::captionFont(), m_withRoot);
    m_individual->setObjectName(QStringLiteral("individualFolder"));
    withRoot->addWidget(m_individual);
    m_csvNote = SettingsParts::caption(QString(), m_withRoot);
    withRoot->addWidget(m_csvNote);
    auto *scriptRow = SettingsParts::row();
    m_copy = SettingsParts::button(ReportFolderRules::copyTitle(false), QStringLiteral("doc.on.doc"), m_withRoot);
    m_copy->setObjectName(QStringLiteral("copyScript"));
    connect(m_copy, &Kit::SoftButton::clicked, this, &ReportFolderSection::copyScript);
    scriptRow->addWidget(m_copy);
    m_openFolder = SettingsParts::button(QStringLiteral("Buka Folder"), QStringLiteral("folder"), m_withRoot);
    m_openFolder->setObjectName(QStringLiteral("openReportFolder"));
    connect(m_openFolder, &Kit::SoftButton::clicked, this, [this]() {
        // The folder for the current period may not be found, and the click then does nothing.
        // refresh() also hides the button in that case.
        if (const auto folder = m_model.lumioFolder(m_model.period()))
            QDesktopServices::openUrl(QUrl::fromLocalFile(*folder));
    });
    scriptRow->addWidget(m_openFolder);
    scriptRow->addStretch(1);
    withRoot->addLayout(scriptRow);
    withRoot->addWidget(SettingsParts::caption(ReportFolderRules::installNote(), m_withRoot));
    layout->addWidget(m_withRoot);
    m_noRoot = SettingsParts::caption(ReportFolderRules::noRootNote(), this);
    m_noRoot->setObjectName(QStringLiteral("noRootNote"));
    layout->addWidget(m_noRoot);
    m_rewriteLine = SettingsParts::caption(QString(), this);
    m_rewriteLine->setObjectName(QStringLiteral("rewriteProgress"));
    layout->addWidget(m_rewriteLine);

    // A period change or rewrite progress redraws at once. Settings keys are handled below.
    connect(&m_model, &AppModel::periodChanged, this, &ReportFolderSection::refresh);
    connect(&m_model, &AppModel::logRewriteChanged, this, &ReportFolderSection::refresh);
    // The month's folder is found by the profile's name and platform: while
    // the name is typed, the folders are looked at once typing pauses.
    m_profileSettle.setSingleShot(true);
    m_profileSettle.setInterval(300);
    connect(&m_profileSettle, &QTimer::timeout, this, &ReportFolderSection::refresh);
    // Profile keys go through the timer, keys starting with "lumio" redraw at once, and any other
    // key is ignored. Each profile change restarts the 300 ms timer, so a burst of edits leads to
    // one refresh() 300 ms after the last of them.
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key.startsWith(u"profile"))
            m_profileSettle.start();
        else if (key.startsWith(u"lumio"))
            refresh();
    });
    refresh();
}

ReportFolderSection::~ReportFolderSection() = default;

DriveMonthSheet *ReportFolderSection::monthSheet() const
{
    return m_sheet;
}

QString ReportFolderSection::connectionText() const
{
    return m_connection->text();
}

QString ReportFolderSection::rootText() const
{
    return m_root->text();
}

void ReportFolderSection::openSheet()
{
    // A second click while m_sheet is set does nothing.
    if (m_sheet)
        return;
    // The sheet is parented to the top-level window, deletes itself when closed and is window
    // modal, so it blocks only that window.
    m_sheet = new DriveMonthSheet(m_model, m_model.period(), window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setWindowModality(Qt::WindowModal);
    m_sheet->open();
}

void ReportFolderSection::chooseRoot(const QString &folder)
{
    // The picked folder must resolve to a report root through LumioDrive::root. Otherwise the user
    // gets an alert and settings stay unchanged. The stored path is the resolved root, which need
    // not be the picked folder itself.
    const std::optional<QString> root = LumioDrive::root(folder);
    if (!root) {
        m_model.setAlert(AppAlert::make(ReportFolderRules::notRootTitle(), ReportFolderRules::notRootMessage()));
        return;
    }
    // The root path is stored first, so the rewrite that follows works against the new root.
    m_model.settings().setLumioRootPath(*root);
    // Every logged month is written again for the new root, off the
    // window's thread.
    m_model.rewriteLoggedLogs();
}

void ReportFolderSection::copyScript()
{
    // Nothing changes on screen when the copy fails.
    if (!m_model.copyAppsScript())
        return;
    // m_copied switches the button to its copied title until the timer below clears it.
    m_copied = true;
    refresh();
    // A second copy within the three seconds does not extend the first.
    QTimer::singleShot(3000, this, [this]() {
        m_copied = false;
        refresh();
    });
}

void ReportFolderSection::refresh()
{
    // Everything shown is derived from the current period, that period's folder if one is found,
    // the stored root and m_copied.
    const ReportPeriod period = m_model.period();
    const std::optional<QString> folder = m_model.lumioFolder(period);
    const std::optional<QString> root = m_model.settings().lumioRootPath();
    m_title->setText(ReportFolderRules::heading(period));
    const auto connection = ReportFolderRules::connection(folder);
    m_connection->set(connection.text, connection.icon, connection.tone);
    m_link->setText(ReportFolderRules::linkButton(period, folder.has_value()));
    // The button texts change length, so their geometry is updated to let the layout resize them.
    m_link->updateGeometry();
    m_root->set(ReportFolderRules::rootDisplay(root), QString(), Tone::secondary);
    m_release->setVisible(root.has_value());
    m_withRoot->setVisible(root.has_value());
    m_noRoot->setVisible(!root.has_value());
    const auto individual = ReportFolderRules::individualFolder(period, folder);
    m_individual->set(individual.text, individual.icon, individual.tone);
    m_csvNote->setText(ReportFolderRules::csvNote(period));
    m_copy->setText(ReportFolderRules::copyTitle(m_copied));
    m_copy->updateGeometry();
    m_openFolder->setVisible(folder.has_value());
    const auto &rewrite = m_model.logRewrite();
    // The progress line is shown only while the model reports a rewrite, as done out of total.
    m_rewriteLine->setVisible(rewrite.has_value());
    if (rewrite)
        m_rewriteLine->setText(ReportFolderRules::rewriteLine(rewrite->done, rewrite->total));
}

// --- evidence links --------------------------------------------------------------------------

EvidenceLinkSection::EvidenceLinkSection(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("evidenceLinkSection"));
    auto *layout = column(this, 8);
    layout->addWidget(SettingsParts::heading(ReportFolderRules::evidenceHeading(), this));
    QList<Kit::GlassSelect::Option> modes;
    // Each option's value is the mode's integer, which the picked handler casts back to
    // EvidenceLinkMode.
    for (const auto &entry : ReportFolderRules::evidenceModes())
        modes.append({int(entry.mode), entry.label, std::nullopt});
    m_mode = new Kit::GlassSelect(std::nullopt, modes, int(m_model.settings().evidenceLinkMode()), std::nullopt,
                                  std::nullopt, this);
    m_mode->setObjectName(QStringLiteral("evidenceMode"));
    m_mode->setMaximumWidth(320);
    connect(m_mode, &Kit::GlassSelect::picked, this, [this](const QVariant &value) {
        const auto mode = EvidenceLinkMode(value.toInt());
        // Picking the mode already stored does nothing, so no rewrite of the logged months starts
        // for an unchanged choice.
        if (mode == m_model.settings().evidenceLinkMode())
            return;
        m_model.settings().setEvidenceLinkMode(mode);
        // The logged months carry the new kind of link from now on.
        m_model.rewriteLoggedLogs();
    });
    layout->addWidget(m_mode, 0, Qt::AlignLeft);
    m_label = new SymbolLine(QString(), QString(), Tone::secondary, Kit::captionFont(), this);
    m_label->setObjectName(QStringLiteral("evidenceLabel"));
    layout->addWidget(m_label);
    m_text = SettingsParts::caption(QString(), this);
    m_text->setObjectName(QStringLiteral("evidenceText"));
    layout->addWidget(m_text);
    m_hint = SettingsParts::caption(QString(), this);
    m_hint->setObjectName(QStringLiteral("evidenceHint"));
    layout->addWidget(m_hint);
    m_rewrite = SettingsParts::caption(QString(), this);
    m_rewrite->setObjectName(QStringLiteral("rewriteProgress"));
    layout->addWidget(m_rewrite);

    connect(&m_model, &AppModel::logRewriteChanged, this, &EvidenceLinkSection::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // The master folder matters because the explanation depends on whether it lies inside the
        // cloud storage folder.
        if (key == u"evidenceLinkMode" || key == u"masterDirectoryPath")
            refresh();
    });
    refresh();
}

EvidenceLinkSection::~EvidenceLinkSection() = default;

QString EvidenceLinkSection::explanationText() const
{
    QStringList parts;
    // Only the parts visible relative to this section are joined, one per line, so a hidden part's
    // leftover text is never included.
    if (m_label->isVisibleTo(this))
        parts.append(m_label->text());
    if (m_text->isVisibleTo(this))
        parts.append(m_text->text());
    if (m_hint->isVisibleTo(this))
        parts.append(m_hint->text());
    return parts.join(QLatin1Char('\n'));
}

void EvidenceLinkSection::refresh()
{
    const AppSettings &settings = m_model.settings();
    m_mode->setSelection(int(settings.evidenceLinkMode()));
    // inDrive compares the master folder with the cloud storage folder found by DriveLocator on
    // each refresh.
    const bool inDrive =
        ReportFolderRules::masterInDrive(settings.masterDirectoryPath(), DriveLocator::cloudStorageFolder());
    const auto explanation = ReportFolderRules::evidenceExplanation(settings.evidenceLinkMode(), inDrive);
    m_label->setVisible(explanation.label.has_value());
    // m_label is set only when present. m_text and m_hint are emptied as well as hidden when
    // absent.
    if (explanation.label)
        m_label->set(explanation.label->text, explanation.label->icon, explanation.label->tone);
    m_text->setVisible(explanation.text.has_value());
    m_text->setText(explanation.text.value_or(QString()));
    m_hint->setVisible(explanation.hint.has_value());
    m_hint->setText(explanation.hint.value_or(QString()));
    const auto &rewrite = m_model.logRewrite();
    m_rewrite->setVisible(rewrite.has_value());
    if (rewrite)
        m_rewrite->setText(ReportFolderRules::rewriteLine(rewrite->done, rewrite->total));
}

// --- master tasks -------------------------------------------------------------------------------

MasterTaskSection::MasterTaskSection(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("masterTaskSection"));
    auto *layout = column(this, 8);
    layout->addWidget(SettingsParts::heading(QStringLiteral("Master task"), this));
    m_summary = SettingsParts::caption(QString(), this);
    m_summary->setObjectName(QStringLiteral("masterSummary"));
    layout->addWidget(m_summary);
    m_link = new Kit::GlassField(this, 10);
    m_link->setObjectName(QStringLiteral("masterSheetLink"));
    m_link->setPlaceholderText(QStringLiteral("Tautan Google Sheet"));
    layout->addWidget(m_link);
    m_sheet = new Kit::GlassField(this, 10);
    m_sheet->setObjectName(QStringLiteral("masterSheetName"));
    m_sheet->setPlaceholderText(QStringLiteral("Nama sheet"));
    // The width is 200 for the text plus the field's ring room on each side.
    m_sheet->setFixedWidth(200 + 2 * Kit::GlassField::ringRoom);
    m_refresh = SettingsParts::button(QString(), QStringLiteral("arrow.triangle.2.circlepath"), this);
    m_refresh->setObjectName(QStringLiteral("refreshCatalog"));
    // The returned coroutine task is not awaited by the click handler, so the click returns while
    // the refresh goes on.
    connect(m_refresh, &Kit::SoftButton::clicked, this, [this]() { refreshCatalog(); });
    layout->addWidget(SettingsParts::buttonRow(this, {m_sheet, m_refresh}));
    m_message = SettingsParts::caption(QString(), this);
    m_message->setObjectName(QStringLiteral("masterMessage"));
    layout->addWidget(m_message);

    connect(&m_model.taskCatalog(), &TaskCatalogStore::catalogChanged, this, &MasterTaskSection::refresh);
    connect(&m_model.taskCatalog(), &TaskCatalogStore::isRefreshingChanged, this, &MasterTaskSection::refresh);
    // The link and sheet fields are filled from the catalog only once. Later refreshes update the
    // summary and message but never overwrite what the user typed.
    startFromCatalog();
    refresh();
}

MasterTaskSection::~MasterTaskSection() = default;

QString MasterTaskSection::messageText() const
{
    return m_message->text();
}

void MasterTaskSection::startFromCatalog()
{
    const TaskCatalog &catalog = m_model.taskCatalog().catalog();
    m_link->setText(LocalLogCardRules::initialSheetLink(catalog));
    // Cursor position 0 keeps the start of a long link in view.
    m_link->setCursorPosition(0);
    m_sheet->setText(LocalLogCardRules::initialSheetName(catalog));
}

QCoro::Task<> MasterTaskSection::refreshCatalog()
{
    const auto request = SprintRules::refreshRequest(m_link->text(), m_sheet->text());
    // A link that gives no request sets the message and never reaches the store.
    if (!request) {
        m_result = SprintRules::unrecognisedLink();
        refresh();
        co_return;
    }
    // The section may be destroyed while the refresh is awaited. The QPointer is checked after
    // resuming, so no member is touched in that case.
    QPointer<MasterTaskSection> self(this);
    TaskCatalogStore &store = m_model.taskCatalog();
    const QDateTime now = m_model.clock().now();
    const Result<int> result = co_await store.refresh(request->sheetID, request->sheetName, now);
    if (!self)
        co_return;
    // Success shows the number from the result, and failure shows its error message. The message
    // stays until the next attempt.
    m_result = result ? SprintRules::refreshed(*result) : SprintRules::refreshFailed(result.error().message);
    refresh();
}

void MasterTaskSection::refresh()
{
    const TaskCatalogStore &store = m_model.taskCatalog();
    m_summary->setText(SprintRules::masterSummary(store.catalog()));
    m_refresh->setText(SprintRules::refreshTitle(store.isRefreshing()));
    // The button is disabled while the store is refreshing, whatever started the refresh, because
    // isRefreshingChanged also calls this.
    m_refresh->setEnabled(!store.isRefreshing());
    m_refresh->updateGeometry();
    // With no result yet, the hint shows in secondary tone. Any result, success or failure, shows
    // in the accent colour.
    m_message->setText(m_result.value_or(SprintRules::hint()));
    m_message->setColor(m_result ? SettingsParts::fixed(Theme::accent()) : Theme::secondary());
}

} // namespace Lumio
