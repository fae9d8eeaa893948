/*
 * A card that shows either a signed-out block, with the sign-in button and a hint, or a signed-in
 * block, with the account line, sign-out, a month row and the master-task row. Which block is
 * shown, and whether the card shows at all, comes from GoogleCardRules::cardState fed with the
 * auth's configuration, sign-in and busy state. The buttons only call the model; the card changes
 * when the auth reports a new email or busy state and refresh runs again.
 */
#include "UI/Settings/GoogleAccountCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Google/GoogleAuth.h"
#include "Pages/Settings/GoogleCardRules.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/GoogleRows.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

GoogleAccountCard::GoogleAccountCard(AppModel &model, QWidget *parent) : Kit::Card(parent, 26), m_model(model)
{
    setObjectName(QStringLiteral("googleAccountCard"));
    SettingsParts::registerIcons();
    QVBoxLayout *column = contentLayout();
    column->setSpacing(12);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(SettingsParts::cardTitle(GoogleCardRules::cardTitle(),
                                               QStringLiteral("person.crop.circle.badge.checkmark"), this));
    column->addWidget(
        SettingsParts::wrapped(GoogleCardRules::cardIntro(), Kit::calloutFont(), Theme::secondary(), this));

    m_signedOut = new QWidget(this);
    auto *signedOut = new QVBoxLayout(m_signedOut);
    signedOut->setContentsMargins(0, 0, 0, 0);
    signedOut->setSpacing(10);
    auto *buttonRow = SettingsParts::row();
    // The text is left empty here; refresh sets it from the busy state.
    m_signIn = SettingsParts::button(QString(), QStringLiteral("person.badge.key"), m_signedOut, true);
    m_signIn->setObjectName(QStringLiteral("signInGoogle"));
    connect(m_signIn, &Kit::SoftButton::clicked, this, [this]() { m_model.signInGoogle(); });
    buttonRow->addWidget(m_signIn);
    buttonRow->addStretch(1);
    signedOut->addLayout(buttonRow);
    signedOut->addWidget(SettingsParts::caption(GoogleCardRules::signInHint(), m_signedOut));
    column->addWidget(m_signedOut);

    m_signedIn = new QWidget(this);
    auto *signedIn = new QVBoxLayout(m_signedIn);
    signedIn->setContentsMargins(0, 0, 0, 0);
    signedIn->setSpacing(12);
    auto *accountRow = SettingsParts::row();
    m_account = new SymbolLine(QString(), QStringLiteral("checkmark.circle.fill"), Tone::success, Kit::bodyFont(),
                               m_signedIn);
    m_account->setObjectName(QStringLiteral("googleAccount"));
    accountRow->addWidget(m_account, 1);
    m_signOut = SettingsParts::button(QStringLiteral("Keluar"), QString(), m_signedIn);
    m_signOut->setObjectName(QStringLiteral("signOutGoogle"));
    connect(m_signOut, &Kit::SoftButton::clicked, this, [this]() { m_model.signOutGoogle(); });
    accountRow->addWidget(m_signOut);
    signedIn->addLayout(accountRow);
    // Passing no period makes the month row follow the model's shown period.
    m_month = new GoogleMonthRow(m_model, std::nullopt, m_signedIn);
    signedIn->addWidget(m_month);
    signedIn->addWidget(SettingsParts::divider(m_signedIn));
    m_master = new MasterTaskGoogleRow(m_model, m_signedIn);
    signedIn->addWidget(m_master);
    column->addWidget(m_signedIn);

    // Email and busy state are the only inputs to refresh that change over time, so these two
    // signals keep the card in step.
    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &GoogleAccountCard::refresh);
    connect(&m_model.google(), &GoogleAuth::busyChanged, this, &GoogleAccountCard::refresh);
    refresh();
}

GoogleAccountCard::~GoogleAccountCard() = default;

QString GoogleAccountCard::accountText() const
{
    // isVisibleTo checks against this card, so the answer is right even while the window is not
    // shown; with the signed-in block hidden the text is empty.
    return m_signedIn->isVisibleTo(this) ? m_account->text() : QString();
}

void GoogleAccountCard::refresh()
{
    const GoogleAuth &google = m_model.google();
    const GoogleCardRules::CardState state =
        GoogleCardRules::cardState(google.config().has_value(), google.isSignedIn(), google.busy());
    // Without a configuration the state is hidden and the whole card takes no room.
    setVisible(state != GoogleCardRules::CardState::hidden);
    // Signing-in keeps the signed-out block in view, with the button disabled and its title from
    // signInTitle while busy.
    m_signedOut->setVisible(state == GoogleCardRules::CardState::signedOut
                            || state == GoogleCardRules::CardState::signingIn);
    m_signedIn->setVisible(state == GoogleCardRules::CardState::signedIn);
    m_signIn->setText(GoogleCardRules::signInTitle(google.busy()));
    m_signIn->setEnabled(!google.busy());
    m_signIn->updateGeometry();
    // A missing email gives an empty line; the line is set even while hidden so it is ready when
    // the block appears.
    m_account->set(google.email().value_or(QString()), QStringLiteral("checkmark.circle.fill"), Tone::success);
}

} // namespace Lumio
