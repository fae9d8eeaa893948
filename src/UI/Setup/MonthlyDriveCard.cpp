/*
 * Shows at most one dashboard card telling what the shown month still needs, and rebuilds it
 * whenever the model, the settings or the Google sign-in state signal a change. refresh gathers
 * that state into CardInputs and asks MonthlyPreparation::card which card, if any, applies. It
 * rebuilds only when the answer differs from m_shown. build lays out the panel, symbol, texts and
 * a button whose press goes to the model or to sheetRequested, depending on the variant. With no
 * card the widget is hidden.
 */
#include "UI/Setup/MonthlyDriveCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Google/GoogleAuth.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/SymbolView.h"

namespace Lumio {

MonthlyDriveCard::MonthlyDriveCard(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("monthlyDriveCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Each of these sources can change the card's inputs; all of them lead to refresh, which
    // returns early when nothing changed.
    connect(&m_model, &AppModel::periodChanged, this, &MonthlyDriveCard::refresh);
    connect(&m_model, &AppModel::googleStateChanged, this, &MonthlyDriveCard::refresh);
    connect(&m_model.settings(), &AppSettings::changed, this, &MonthlyDriveCard::refresh);
    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &MonthlyDriveCard::refresh);
    connect(&m_model.google(), &GoogleAuth::busyChanged, this, &MonthlyDriveCard::refresh);
    // Runs once so the card matches the state before any signal arrives.
    refresh();
}

MonthlyDriveCard::~MonthlyDriveCard() = default;

void MonthlyDriveCard::refresh()
{
    // A local copy; in.period points at it, so that pointer is valid only within this call.
    const ReportPeriod period = m_model.period();
    const GoogleAuth &google = m_model.google();
    MonthlyPreparation::CardInputs in;
    in.period = &period;
    in.signedIn = google.isSignedIn();
    in.googleConfigured = google.config().has_value();
    // False both when there is no configuration and when the configuration lacks a picker key.
    in.pickerKey = google.config() && google.config()->pickerAPIKey.has_value();
    in.hasTarget = m_model.googleTarget(period).has_value();
    in.folderReady = m_model.isDriveReady(period);
    in.scriptReady = m_model.isSheetScriptReady(period);
    in.busy = google.busy();
    in.picking = m_model.googlePicking().has_value();
    const auto card = MonthlyPreparation::card(in);
    // An equal card leaves the existing widgets untouched, so repeated signals do not rebuild the
    // panel.
    if (card == m_shown)
        return;
    m_shown = card;
    // The old widgets are emptied out before build adds the new panel, so the layout holds at most
    // one panel.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Its button may be the one whose press led here.
            widget->hide();
            // Hidden at once, but deleted only after control returns to the event loop, so the
            // widget outlives the signal handler that is still running.
            widget->deleteLater();
        }
        delete item;
    }
    if (card)
        build(*card);
    // With no card the widget is hidden, and a hidden widget takes no room in its layout.
    setVisible(card.has_value());
}

void MonthlyDriveCard::build(const MonthlyPreparation::Card &card)
{
    using Variant = MonthlyPreparation::Card::Variant;
    const bool invitation = card.variant == Variant::invitation;
    // The invitation panel is plain; the other variants pass the warning colour and 2.2 to
    // Kit::Card.
    auto *panel = invitation ? new Kit::Card(this, 22) : new Kit::Card(this, 22, Theme::warning(), 2.2);
    panel->setObjectName(QStringLiteral("driveCardPanel"));
    auto *row = new QHBoxLayout;
    row->setSpacing(18);
    // The kit has no key symbol; the invitation shows the info symbol.
    auto *symbol = invitation ? new SymbolView(QStringLiteral("info.circle.fill"), 28, Theme::accent(), panel)
                              : new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 28, Theme::warning(), panel);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new Kit::KitLabel(card.title, Kit::font(15, QFont::DemiBold), Theme::primary(), panel);
    title->setObjectName(QStringLiteral("driveCardTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *message = GuideParts::wrapped(card.message, Kit::bodyFont(), Theme::secondary(), panel);
    message->setObjectName(QStringLiteral("driveCardMessage"));
    texts->addWidget(message);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    auto *button = new Kit::SoftButton(card.button, std::nullopt, panel);
    button->setObjectName(QStringLiteral("driveCardButton"));
    button->setProminent(true);
    button->setEnabled(card.buttonEnabled);
    // The button's action follows the variant. google chooses a target for the period current at
    // the time of the press, drive emits sheetRequested, and invitation starts the Google sign-in.
    switch (card.variant) {
    case Variant::google:
        connect(button, &Kit::SoftButton::clicked, this, [this]() { m_model.chooseGoogleTarget(m_model.period()); });
        break;
    case Variant::drive:
        connect(button, &Kit::SoftButton::clicked, this, &MonthlyDriveCard::sheetRequested);
        break;
    case Variant::invitation:
        connect(button, &Kit::SoftButton::clicked, this, [this]() { m_model.signInGoogle(); });
        break;
    }
    row->addWidget(button, 0, Qt::AlignVCenter);
    panel->contentLayout()->addLayout(row);
    m_layout->addWidget(panel);
}

} // namespace Lumio
