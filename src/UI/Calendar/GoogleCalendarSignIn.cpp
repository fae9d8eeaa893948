#include "UI/Calendar/GoogleCalendarSignIn.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Pages/Calendar/MeetingPlanRules.h"
#include "Platform/DesktopPanes.h"

namespace Lumio {

GoogleCalendarSignIn::GoogleCalendarSignIn(AppModel &model)
    : m_model(model), m_open([]() { return DesktopPanes::open(DesktopPanes::Pane::onlineAccounts); })
{
}

QMessageBox *GoogleCalendarSignIn::message() const
{
    return m_message;
}

void GoogleCalendarSignIn::start(QWidget *parent)
{
    if (m_open && m_open())
        return;
    if (m_message) {
        m_message->raise();
        return;
    }
    const QString folder = m_model.calendar().calendarsFolder();
    auto *box = new QMessageBox(QMessageBox::Information, MeetingPlanRules::addCalendarTitle(),
                                MeetingPlanRules::addCalendarText(folder), QMessageBox::NoButton, parent->window());
    box->setObjectName(QStringLiteral("addCalendarDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    QPushButton *open = box->addButton(QStringLiteral("Buka Folder Kalender"), QMessageBox::ActionRole);
    open->setObjectName(QStringLiteral("openCalendarsFolder"));
    box->addButton(QStringLiteral("Tutup"), QMessageBox::RejectRole);
    AppModel *model = &m_model;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [model, open, folder](QAbstractButton *pressed) {
        if (pressed == open)
            model->openURL(QUrl::fromLocalFile(folder));
    });
    m_message = box;
    box->open();
}

} // namespace Lumio
