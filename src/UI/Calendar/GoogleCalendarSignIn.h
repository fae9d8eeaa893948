#pragma once

#include <functional>

#include <QPointer>

#include "UI/Kit/QuestionSheet.h"

class QWidget;

namespace Lumio {

class AppModel;

// "Sign-in Google…" of the calendar page and of the settings page's calendar
// card: the desktop's online-accounts settings, where the desktop keeps the
// Google account's calendars; without them, a message saying how a Google
// calendar reaches the program as a file, with a button to its folder.
class GoogleCalendarSignIn
{
public:
    // Starts the online-accounts settings; false when there are none.
    using Opener = std::function<bool()>;

    explicit GoogleCalendarSignIn(AppModel &model);

    // By default the desktop's own settings program.
    void setOpener(Opener opener) { m_open = std::move(opener); }

    // The message opens window-modal over parent's window; asked again while
    // it is open, it is raised rather than opened twice.
    void start(QWidget *parent);
    // The message, while it is open.
    Kit::QuestionSheet *message() const;

private:
    AppModel &m_model;
    Opener m_open;
    QPointer<Kit::QuestionSheet> m_message;
};

} // namespace Lumio
