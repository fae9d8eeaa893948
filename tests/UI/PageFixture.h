#pragma once

#include <memory>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Pages/Setup/OnboardingRules.h"
#include "Support/TestTime.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ThumbnailView.h"
#include "UI/RootView.h"
#include "UI/Setup/OnboardingView.h"

namespace Lumio::Test {

// Two meetings on Monday the 9th, a stand-up today (the 10th) and work on
// Saturday the 14th.
inline const QByteArray workCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\nX-WR-CALNAME:Kerja\r\n"
    "BEGIN:VEVENT\r\nUID:redaksi\r\nDTSTART:20260309T090000\r\nDTEND:20260309T100000\r\n"
    "SUMMARY:Rapat Redaksi\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:sinkron\r\nDTSTART:20260309T130000\r\nDTEND:20260309T133000\r\n"
    "SUMMARY:Sinkronisasi Tim\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART:20260310T083000\r\nDTEND:20260310T084500\r\n"
    "SUMMARY:Standup\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:bakti\r\nDTSTART:20260314T070000\r\nDTEND:20260314T090000\r\n"
    "SUMMARY:Kerja Bakti\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// A month with data on 10 March 2026: screenshots on days that meet the
// target of three, fall short of it, on a weekend and none on others; the
// work calendar read in. With logged, the first screenshot is recorded in
// the log under the first task there is.
struct MonthOfWork
{
    ModelHarness h;

    explicit MonthOfWork(bool logged = false)
    {
        h.settings().setProfileName(QStringLiteral("Rina Ayu Kusumawardhani"));
        h.settings().setProfileTribes({QStringLiteral("RANVE")});
        h.settings().setDailyTarget(3);
        h.grantCalendar(workCalendar);
        h.build();
        h.model().setOpenAction([](const QUrl &) {});
        const QList<QUuid> ids = h.datedShots({2, 2, 2, 3, 5, 5, 7, 9});
        CalendarService &calendar = h.model().calendar();
        calendar.setLoadedPeriod(h.model().period());
        QSignalSpy finished(&calendar, &CalendarService::reloadFinished);
        calendar.reloadIfNeeded();
        if (finished.isEmpty() && !finished.wait(30000))
            qWarning("the calendar did not load");
        if (logged && !ids.isEmpty() && !h.model().availableLogTasks().isEmpty()) {
            // Only a renamed screenshot is logged.
            (void)h.model().rename(ids.first(), QStringLiteral("Rapat Koordinasi Mingguan Tim"), std::nullopt,
                                   std::nullopt);
            h.model().selectLogTask(ids.first(), h.model().availableLogTasks().first());
            h.model().logChosenTask(ids.first());
            if (!Test::waitFor([&]() {
                    const auto record = h.model().record(ids.first());
                    return record && record->isLocallyLogged() && h.isIdle();
                }, 20000))
                qWarning("the screenshot was not logged");
            h.model().setToast(std::nullopt);
        }
    }
};

inline bool appDark()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

// The window drawn once nothing in it changes any more (pictures read,
// cards built, deferred work done).
inline QImage settledPicture(QWidget *window)
{
    // The screenshots in view are read.
    const auto pictured = [window]() {
        for (auto *thumbnail : window->findChildren<Kit::ThumbnailView *>()) {
            if (thumbnail->isVisible() && !thumbnail->visibleRegion().isEmpty() && !thumbnail->hasImage())
                return false;
        }
        return true;
    };
    (void)Test::waitFor(pictured, 5000);
    QImage last;
    for (int attempt = 0; attempt < 40; ++attempt) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(attempt == 0 ? 200 : 120);
        QImage now = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!last.isNull() && now == last)
            return now;
        last = std::move(now);
    }
    return last;
}

// A main window of size opened as the user opens it, on page, or on the
// set-up wizard's page wizardPage when one is given (reached by going on,
// or skipping where the page lacks something); none when it does not show.
inline std::unique_ptr<RootView> openPage(ModelHarness &h, QSize size, AppPage page,
                                          std::optional<OnboardingRules::Page> wizardPage = std::nullopt)
{
    auto view = std::make_unique<RootView>(h.model());
    view->resize(size);
    view->show();
    if (!Test::waitForWindowExposed(view.get()))
        return nullptr;
    view->activateWindow();
    if (!Test::waitFor([&]() { return view->isActiveWindow() && h.model().isStarted() && h.isIdle(); }))
        return nullptr;
    if (wizardPage) {
        h.model().setShowSetup(true);
        OnboardingView *wizard = nullptr;
        if (!Test::waitFor([&]() { return (wizard = view->onboarding()) != nullptr; }))
            return nullptr;
        for (int step = 0; step < 10 && wizard->page() != *wizardPage; ++step) {
            if (wizard->primaryButton()->isEnabled())
                wizard->goOn();
            else
                wizard->skip();
        }
        if (wizard->page() != *wizardPage)
            return nullptr;
    } else {
        h.model().setPage(page);
    }
    const auto shown = [&]() {
        QWidget *shownPage = view->onboarding() ? static_cast<QWidget *>(view->onboarding()) : view->page();
        return shownPage && shownPage->isVisible() && h.isIdle();
    };
    if (!Test::waitFor(shown))
        return nullptr;
    h.model().setToast(std::nullopt);
    return view;
}

} // namespace Lumio::Test
