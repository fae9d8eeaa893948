/*
 * Two settings cards that mirror AppSettings values into controls and write user edits straight
 * back. ProfileCard binds the profile name field and the tribe picker, and its button asks the
 * model to show the setup wizard again. RecommendationCard binds the name-style menu and the
 * on-device suggestions switch, and shows the learned-pattern count. It also runs a learn pass
 * whose progress and outcome it displays. Each card listens to AppSettings::changed, filters on
 * the keys it shows, and rebuilds its controls in refresh, so changes made elsewhere reach them
 * too.
 */
#include "UI/Settings/ProfileCards.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Settings/ProfileRules.h"
#include "Pages/Settings/RecommendationRules.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/SettingsParts.h"
#include "UI/Settings/TribePicker.h"

namespace Lumio {

ProfileCard::ProfileCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("profileCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(SettingsParts::cardTitle(QStringLiteral("Profil"), QStringLiteral("person.crop.circle"), this));
    m_name = new Kit::GlassField(this, 10);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_name->setPlaceholderText(QStringLiteral("Nama"));
    // textEdited fires only for user typing, not for setText, so the text refresh puts into the
    // field is not written back as a new setting.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_model.settings().setProfileName(text); });
    column->addWidget(m_name);
    column->addWidget(new Kit::KitLabel(ProfileRules::tribeHeading(), Kit::calloutFont(QFont::Medium), Theme::primary(),
                                        this));
    m_tribes = new TribePicker(this);
    connect(m_tribes, &TribePicker::toggled, this,
            [this](const QStringList &selection) { m_model.settings().setProfileTribes(selection); });
    column->addWidget(m_tribes);
    column->addWidget(SettingsParts::caption(ProfileRules::profileNote(), this));
    auto *row = SettingsParts::row();
    m_wizard = SettingsParts::button(ProfileRules::rerunWizardTitle(), QStringLiteral("wand.and.stars"), this);
    m_wizard->setObjectName(QStringLiteral("rerunWizard"));
    connect(m_wizard, &Kit::SoftButton::clicked, this, [this]() { m_model.setShowSetup(true); });
    row->addWidget(m_wizard);
    row->addStretch(1);
    column->addLayout(row);

    // A write from this card's own field also arrives here as a profileName change. That is why
    // refresh compares the text before setting it, which leaves the cursor and the typing
    // undisturbed.
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"profileName" || key == u"profileTribes")
            refresh();
    });
    refresh();
}

ProfileCard::~ProfileCard() = default;

void ProfileCard::refresh()
{
    const AppSettings &settings = m_model.settings();
    // The field being typed in already holds the text it stored.
    if (m_name->text() != settings.profileName())
        m_name->setText(settings.profileName());
    m_tribes->setSelection(settings.profileTribes());
}

RecommendationCard::RecommendationCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("recommendationCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(
        SettingsParts::cardTitle(QStringLiteral("Rekomendasi nama"), QStringLiteral("text.badge.star"), this));

    auto *styleRow = SettingsParts::row(10);
    styleRow->addWidget(new Kit::KitLabel(QStringLiteral("Gaya nama"), Kit::bodyFont(), Theme::primary(), this));
    QList<Kit::GlassSelect::Option> options;
    for (const auto &option : RecommendationRules::styleOptions())
        options.append({QVariant::fromValue(int(option.style)), option.label, std::nullopt});
    // The menu starts on the stored style; refresh keeps it in step when nameStyle changes
    // elsewhere.
    m_style = new Kit::GlassSelect(std::nullopt, options, QVariant::fromValue(int(m_model.settings().nameStyle())),
                                   std::nullopt, std::nullopt, this);
    m_style->setObjectName(QStringLiteral("nameStyle"));
    m_style->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_style->setMinimumWidth(160);
    connect(m_style, &Kit::GlassSelect::picked, this,
            [this](const QVariant &value) { m_model.settings().setNameStyle(NameStyle(value.toInt())); });
    styleRow->addWidget(m_style);
    styleRow->addStretch(1);
    column->addLayout(styleRow);

    m_patterns = SettingsParts::caption(QString(), this);
    m_patterns->setObjectName(QStringLiteral("patternsLine"));
    column->addWidget(m_patterns);

    m_learn = SettingsParts::button(QStringLiteral("Pelajari Gaya dari Semua Bulan"), QStringLiteral("sparkles"), this);
    m_learn->setObjectName(QStringLiteral("learnFromFolders"));
    // The returned task is not awaited here; learn checks for itself whether the card still exists
    // after its await.
    connect(m_learn, &Kit::SoftButton::clicked, this, [this]() { learn(); });
    // The bar and its text share one widget so refresh can hide both at once while no history
    // learning is running.
    m_progress = new QWidget(this);
    auto *progress = SettingsParts::row(8);
    m_progress->setLayout(progress);
    m_bar = new QProgressBar(m_progress);
    m_bar->setTextVisible(false);
    m_bar->setFixedSize(140, 8);
    progress->addWidget(m_bar);
    m_progressLine = new Kit::KitLabel(QString(), Kit::captionFont(), Theme::secondary(), m_progress);
    m_progressLine->setObjectName(QStringLiteral("learnProgress"));
    progress->addWidget(m_progressLine);
    column->addWidget(SettingsParts::buttonRow(this, {m_learn, m_progress}, 10));
    column->addWidget(SettingsParts::caption(RecommendationRules::learnCaption(), this));
    m_message = SettingsParts::caption(QString(), this);
    m_message->setObjectName(QStringLiteral("learnMessage"));
    column->addWidget(m_message);

    column->addWidget(SettingsParts::divider(this));

    auto *switchRow = SettingsParts::row(10);
    auto *labels = new QVBoxLayout;
    labels->setSpacing(2);
    labels->addWidget(new Kit::KitLabel(RecommendationRules::onDeviceTitle(), Kit::calloutFont(QFont::DemiBold),
                                        Theme::primary(), this));
    labels->addWidget(SettingsParts::caption(RecommendationRules::onDeviceCaption(), this));
    switchRow->addLayout(labels, 1);
    m_onDevice = new Kit::GlassSwitch(QString(), this, 54, 24);
    m_onDevice->setObjectName(QStringLiteral("onDeviceSwitch"));
    m_onDevice->setAccessibleName(RecommendationRules::onDeviceTitle());
    // clicked carries the new state. The setting is stored before the model is notified, so the
    // model reads the new value.
    connect(m_onDevice, &Kit::GlassSwitch::clicked, this, [this](bool on) {
        m_model.settings().setAiSuggestionsEnabled(on);
        // The queue of on-device names follows the switch.
        m_model.aiSuggestionsSettingChanged();
    });
    switchRow->addWidget(m_onDevice, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);
    m_unavailable = new SymbolLine(QString(), QStringLiteral("exclamationmark.circle"), Tone::warning,
                                   Kit::captionFont(), this);
    m_unavailable->setObjectName(QStringLiteral("onDeviceUnavailable"));
    column->addWidget(m_unavailable);

    // Pattern-count and rename-state changes refresh the whole card. The settings filter covers
    // each key refresh reads, including masterDirectoryPath, which gates the learn button.
    connect(&m_model, &AppModel::learnedPatternsChanged, this, &RecommendationCard::refresh);
    connect(&m_model, &AppModel::renameStateChanged, this, &RecommendationCard::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"aiSuggestionsEnabled" || key == u"nameStyle" || key == u"masterDirectoryPath")
            refresh();
    });
    refresh();
}

RecommendationCard::~RecommendationCard() = default;

QString RecommendationCard::learnMessage() const
{
    return m_learnMessage.value_or(QString());
}

QString RecommendationCard::progressText() const
{
    return m_progress->isVisibleTo(this) ? m_progressLine->text() : QString();
}

QCoro::Task<> RecommendationCard::learn()
{
    // The card may be destroyed during the await, so a guarded pointer is taken. The model
    // reference is copied to a local so it can be used after resuming without going through this.
    QPointer<RecommendationCard> self(this);
    AppModel &model = m_model;
    // Pattern counts before and after the folder pass, plus the count returned from existing
    // names, are the three inputs to learnedCount.
    const qsizetype before = model.learnedPatterns().size();
    co_await model.learnFromAllMonthFolders();
    const qsizetype afterFolders = model.learnedPatterns().size();
    // Runs before the self check, so learning from existing names still happens if the card was
    // closed during the folder pass.
    const int fromRecords = model.learnFromExistingNames();
    // Past this point members are touched, which is only valid while the card still exists.
    if (!self)
        co_return;
    // The message is held in an optional so refresh keeps its line hidden until the first learn
    // pass finishes.
    m_learnMessage = RecommendationRules::learnMessage(RecommendationRules::learnedCount(before, afterFolders, fromRecords));
    refresh();
}

void RecommendationCard::refresh()
{
    const AppSettings &settings = m_model.settings();
    m_style->setSelection(QVariant::fromValue(int(settings.nameStyle())));
    m_patterns->setText(RecommendationRules::patternsLine(m_model.learnedPatterns().size()));
    const auto &learning = m_model.historyLearning();
    // The button is enabled only as canLearn decides from three facts: whether an engine exists,
    // whether a master directory is set, and whether a history-learning pass is already running.
    m_learn->setEnabled(RecommendationRules::canLearn(m_model.engine() != nullptr,
                                                      settings.masterDirectoryPath().has_value(), learning.has_value()));
    m_progress->setVisible(learning.has_value());
    // The bar and line are updated only during a pass; otherwise the hidden widget keeps its last
    // values until the next pass overwrites them.
    if (learning) {
        // The range maximum comes from progressMaximum(total) rather than total itself, and done
        // is the current value.
        m_bar->setRange(0, int(RecommendationRules::progressMaximum(learning->total)));
        m_bar->setValue(int(learning->done));
        m_progressLine->setText(RecommendationRules::progressLine(learning->done, learning->total));
    }
    m_message->setVisible(m_learnMessage.has_value());
    m_message->setText(m_learnMessage.value_or(QString()));
    // When a reason is present the switch still shows the stored setting but is disabled, and the
    // reason appears in the warning line below it.
    const std::optional<QString> reason = m_model.aiUnavailableReason();
    m_onDevice->setChecked(settings.aiSuggestionsEnabled());
    m_onDevice->setEnabled(!reason.has_value());
    m_unavailable->setVisible(reason.has_value());
    m_unavailable->set(reason.value_or(QString()), QStringLiteral("exclamationmark.circle"), Tone::warning);
}

} // namespace Lumio
