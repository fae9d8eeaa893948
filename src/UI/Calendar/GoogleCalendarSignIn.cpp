/*
 * Handles "Sign-in Google…". It first calls the opener, by default the desktop's online-accounts
 * pane, and stops there when the opener reports success. Otherwise it shows one question sheet
 * that explains the calendars folder and offers a button to open it. m_message is a QPointer to
 * that sheet, so the sheet is raised while it is open, and is built anew once it has closed and
 * been deleted.
 */
#include "UI/Calendar/GoogleCalendarSignIn.h"

#include <QUrl>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Pages/Calendar/MeetingPlanRules.h"
#include "Platform/DesktopPanes.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

// The default opener can be swapped with setOpener, for example for one that always reports false.
GoogleCalendarSignIn::GoogleCalendarSignIn(AppModel &model)
    : m_model(model), m_open([]() { return DesktopPanes::open(DesktopPanes::Pane::onlineAccounts); })
{
}

Kit::QuestionSheet *GoogleCalendarSignIn::message() const
{
    return m_message;
}

void GoogleCalendarSignIn::start(QWidget *parent)
{
    // An empty opener is skipped and goes straight to the message. An opener that returns true
    // ends the call.
    if (m_open && m_open())
        return;
    // The sheet deletes itself on close, which clears the QPointer, so only a sheet that is still
    // open is raised.
    if (m_message) {
        m_message->raise();
        return;
    }
    const QString folder = m_model.calendar().calendarsFolder();
    auto *box = new Kit::QuestionSheet(MeetingPlanRules::addCalendarTitle(), MeetingPlanRules::addCalendarText(folder),
                                       QStringLiteral("calendar"), parent->window());
    box->setObjectName(QStringLiteral("addCalendarDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addAnswer(QStringLiteral("Tutup"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *open = box->addAnswer(QStringLiteral("Buka Folder Kalender"), Kit::QuestionSheet::Role::accept);
    open->setObjectName(QStringLiteral("openCalendarsFolder"));
    box->setDefaultAnswer(open);
    // The handler captures the model and the folder, not this object. The connection is bound to
    // the box, so it ends when the box is deleted.
    AppModel *model = &m_model;
    QObject::connect(open, &Kit::SoftButton::clicked, box,
                     [model, folder]() { model->openURL(QUrl::fromLocalFile(folder)); });
    m_message = box;
    box->open();
}

} // namespace Lumio
