/*
 * Derives what the onboarding connect step, its sheet and the dashboard invitation show.
 * connectStep builds the button from linked, syncing and the browser, and takes the status beside
 * it from status. sheet and inviteVisible depend only on the flags they receive.
 */
#include "Pages/Attendance/TalentaOnboardingRules.h"

namespace Lumio::TalentaOnboardingRules {

StatusLook status(const ConnectInputs &in)
{
    using State = TalentaConnector::State;
    const QString warningIcon = QStringLiteral("exclamationmark.triangle.fill");
    // Without a browser nothing of the rest can happen: say why.
    if (!in.noBrowser.isEmpty() && in.state != State::connected)
        return {StatusLook::Kind::label, in.noBrowser, warningIcon, Tone::warning, 2};
    switch (in.state) {
    case State::syncing:
        return {StatusLook::Kind::plain, in.message, std::nullopt, Tone::secondary, 0};
    case State::failed:
        return {StatusLook::Kind::label, in.message, warningIcon, Tone::warning, 2};
    case State::notConnected:
        // Nothing shows beside the button before any connection.
        return {};
    case State::connected: {
        QString text = QStringLiteral("Terhubung");
        // ID 4711 gives "Terhubung · ID 4711"; without an ID only "Terhubung".
        if (in.employeeID)
            text += QStringLiteral(" \u00b7 ID ") + QString::number(*in.employeeID);
        return {StatusLook::Kind::label, text, QStringLiteral("checkmark.seal.fill"), Tone::success, 0};
    }
    case State::needsLogin:
        return {StatusLook::Kind::label, QStringLiteral("Belum login / sesi berakhir"), warningIcon, Tone::warning, 0};
    }
    return {};
}

ConnectStepView connectStep(const ConnectInputs &in)
{
    const bool syncing = in.state == TalentaConnector::State::syncing;
    ConnectStepView view;
    view.buttonTitle = in.linked() ? QStringLiteral("Login Ulang") : QStringLiteral("Hubungkan Talenta");
    // The button is off during a sync or without a browser, and its tool tip carries the browser
    // reason, empty otherwise.
    view.buttonEnabled = !syncing && in.noBrowser.isEmpty();
    view.buttonToolTip = in.noBrowser;
    view.spinner = syncing;
    view.status = status(in);
    return view;
}

SheetView sheet(bool linked)
{
    // Linked gives a prominent "Selesai"; otherwise a plain "Tutup".
    return {linked ? QStringLiteral("Selesai") : QStringLiteral("Tutup"), linked};
}

bool inviteVisible(bool linked, bool dismissed)
{
    return !linked && !dismissed;
}

} // namespace Lumio::TalentaOnboardingRules
