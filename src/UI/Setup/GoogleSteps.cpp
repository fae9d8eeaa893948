/*
 * Builds two wizard pages that read their state from the model's Google sign-in each time they
 * refresh. The sign-in page shows a card explaining the steps and a state card that switches
 * between a connected line and a signed-out group with the sign-in button and a browser hint. It
 * refreshes on email and busy changes. The report page shows a warning line while signed out.
 * Otherwise it shows a group with the lead-in, numbered steps, the month row and the master-task
 * row, and it switches between the two on email changes.
 */
#include "UI/Setup/GoogleSteps.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Google/GoogleAuth.h"
#include "Pages/Settings/GoogleCardRules.h"
#include "Pages/Setup/GoogleStepTexts.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/GoogleRows.h"
#include "UI/Settings/SettingsParts.h"
#include "UI/Setup/GuideParts.h"
#include "UI/Setup/NumberedStep.h"

namespace Lumio {

namespace {

// Cards line up with the text by their glass, not their shadow.
Kit::ColumnLayout *pageColumn(QWidget *page)
{
    // Shared by both pages so their columns use the same spacing of 16.
    return new Kit::ColumnLayout(page, 16);
}

} // namespace

GoogleSignInStep::GoogleSignInStep(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("googleSignInStep"));
    SettingsParts::registerIcons();
    Kit::ColumnLayout *column = pageColumn(this);
    column->addWidget(GuideParts::largeTitle(GoogleStepTexts::signInTitle(), this));
    column->addWidget(GuideParts::intro(GoogleStepTexts::signInIntro(), this));

    auto *how = GuideParts::card(this, 10);
    how->contentLayout()->addWidget(
        new Kit::KitLabel(GoogleStepTexts::howItWorksHeading(), Kit::headlineFont(), Theme::primary(), how));
    const QStringList steps = GoogleStepTexts::howItWorks();
    for (int i = 0; i < steps.size(); ++i)
        how->contentLayout()->addWidget(new NumberedStep(i + 1, steps.at(i), how));
    column->addWidget(how);

    auto *state = GuideParts::card(this, 10);
    // Starts with no text; refresh() fills in the connected label.
    m_connected = new SymbolLine(QString(), QStringLiteral("checkmark.circle.fill"), Tone::success,
                                 Kit::font(15, QFont::DemiBold), state);
    m_connected->setObjectName(QStringLiteral("googleConnected"));
    state->contentLayout()->addWidget(m_connected);
    m_signedOut = new QWidget(state);
    auto *signedOut = new QVBoxLayout(m_signedOut);
    signedOut->setContentsMargins(0, 0, 0, 0);
    signedOut->setSpacing(10);
    auto *buttonRow = SettingsParts::row();
    // Starts untitled; refresh() sets the title from the busy state.
    m_signIn = SettingsParts::button(QString(), QStringLiteral("person.badge.key"), m_signedOut, true);
    m_signIn->setObjectName(QStringLiteral("signInGoogle"));
    connect(m_signIn, &Kit::SoftButton::clicked, this, [this]() { m_model.signInGoogle(); });
    buttonRow->addWidget(m_signIn);
    buttonRow->addStretch(1);
    signedOut->addLayout(buttonRow);
    signedOut->addWidget(
        GuideParts::wrapped(GoogleStepTexts::browserHint(), Kit::calloutFont(), Theme::secondary(), m_signedOut, true));
    state->contentLayout()->addWidget(m_signedOut);
    column->addWidget(state);
    column->addWidget(
        GuideParts::wrapped(GoogleStepTexts::fallbackNote(), Kit::calloutFont(), Theme::secondary(), this));

    // Email changes switch between the connected and signed-out views; busy changes retitle and
    // lock the button.
    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &GoogleSignInStep::refresh);
    connect(&m_model.google(), &GoogleAuth::busyChanged, this, &GoogleSignInStep::refresh);
    refresh();
}

GoogleSignInStep::~GoogleSignInStep() = default;

QString GoogleSignInStep::connectedText() const
{
    // isVisibleTo(this) judges against the step itself, so the answer holds while the page is off
    // screen; when signed out the result is empty.
    return m_connected->isVisibleTo(this) ? m_connected->text() : QString();
}

void GoogleSignInStep::refresh()
{
    const GoogleAuth &google = m_model.google();
    const bool signedIn = google.isSignedIn();
    m_connected->setVisible(signedIn);
    // The label is set even while hidden; a missing email passes an empty string to
    // connectedLabel().
    m_connected->set(GoogleStepTexts::connectedLabel(google.email().value_or(QString())),
                     QStringLiteral("checkmark.circle.fill"), Tone::success);
    m_signedOut->setVisible(!signedIn);
    m_signIn->setText(GoogleCardRules::signInTitle(google.busy()));
    // A second click cannot start another sign-in while one is under way.
    m_signIn->setEnabled(!google.busy());
    // The title's width changes with the busy state, so the row is asked to lay out again.
    m_signIn->updateGeometry();
}

GoogleReportStep::GoogleReportStep(AppModel &model, const ReportPeriod &period, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("googleReportStep"));
    SettingsParts::registerIcons();
    Kit::ColumnLayout *column = pageColumn(this);
    column->addWidget(GuideParts::largeTitle(GoogleStepTexts::reportTitle(period), this));
    m_warning = new SymbolLine(GoogleStepTexts::notSignedIn(), QStringLiteral("exclamationmark.circle"), Tone::warning,
                               Kit::title3Font(), this);
    m_warning->setObjectName(QStringLiteral("signInFirst"));
    column->addWidget(m_warning);

    // All signed-in content lives in this one widget so that a single setVisible() switches it
    // against the warning.
    m_signedIn = new QWidget(this);
    // Its cards' shadows lie in its margins, which reach past the page's
    // column, so that text and glass line up with the rows above.
    Kit::ColumnLayout *signedIn = pageColumn(m_signedIn);
    signedIn->setContentsMargins(Kit::Card::shadowRoom());
    Kit::setSurfaceRoom(m_signedIn, Kit::Card::shadowRoom());
    signedIn->addWidget(GuideParts::intro(GoogleStepTexts::reportLeadIn(), m_signedIn));
    auto *steps = GuideParts::card(m_signedIn, 10);
    const QStringList texts = GoogleStepTexts::reportSteps(period);
    for (int i = 0; i < texts.size(); ++i)
        steps->contentLayout()->addWidget(new NumberedStep(i + 1, texts.at(i), steps));
    signedIn->addWidget(steps);
    auto *monthCard = GuideParts::card(m_signedIn, 10);
    // The month and master-task rows are built once and get the model directly; this page only
    // shows or hides them.
    m_month = new GoogleMonthRow(m_model, period, monthCard);
    monthCard->contentLayout()->addWidget(m_month);
    signedIn->addWidget(monthCard);
    auto *masterCard = GuideParts::card(m_signedIn, 10);
    m_master = new MasterTaskGoogleRow(m_model, masterCard);
    masterCard->contentLayout()->addWidget(m_master);
    signedIn->addWidget(masterCard);
    column->addWidget(m_signedIn);

    // Only email changes are watched; whether the user is signed in is read from isSignedIn() in
    // refresh().
    connect(&m_model.google(), &GoogleAuth::emailChanged, this, &GoogleReportStep::refresh);
    refresh();
}

GoogleReportStep::~GoogleReportStep() = default;

bool GoogleReportStep::showsWarning() const
{
    // Judged against the step, like connectedText(), so it answers before the page is shown.
    return m_warning->isVisibleTo(this);
}

void GoogleReportStep::refresh()
{
    const bool signedIn = m_model.google().isSignedIn();
    // Exactly one of the warning and the signed-in group is visible at any time.
    m_warning->setVisible(!signedIn);
    m_signedIn->setVisible(signedIn);
}

} // namespace Lumio
