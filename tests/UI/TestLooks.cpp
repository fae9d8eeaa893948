// The pages in both looks. The desktop turns from light to dark (and back)
// while a page is open: the page must look as the same page built afresh in
// the new look, pixel for pixel, and the keyboard must stay where it was.
// The day tiles' captions and marks and the wizard's check read on their
// rendered backgrounds in either look.
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Pages/Setup/OnboardingRules.h"
#include "Platform/ColorSchemePortal.h"
#include "Platform/KeyValueStore.h"
#include "Support/ColorContrast.h"
#include "Support/TestMain.h"
#include "Theme/Palette.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/CalendarPage.h"
#include "UI/Dashboard/ActivityCalendarCard.h"
#include "UI/Kit/GlassCheck.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/Transition.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/RenamePage.h"
#include "UI/RootView.h"
#include "UI/PageFixture.h"
#include "UI/SettingsPortal.h"
#include "UI/Setup/OnboardingView.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace LooksTests {

namespace {

// Tall enough that every page shows whole, without scrolling.
const QSize windowSize(1240, 2200);

// Leaves the picture in LUMIO_LOOKS_DIR, when set, to be looked at.
void keep(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMIO_LOOKS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(QDir(folder).filePath(name + u".png"_s));
}

// The number of pixels that differ; the pictures and their difference are
// left in the temporary folder under name when any do.
int differing(const QImage &a, const QImage &b, const QString &name, QRect *bounds)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::black);
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] != rb[x]) {
                ++count;
                box |= QRect(x, y, 1, 1);
                diff.setPixel(x, y, qRgb(255, 0, 255));
            }
        }
    }
    if (count > 0) {
        const QDir temp(QDir::tempPath());
        a.save(temp.filePath(name + u"-live.png"_s));
        b.save(temp.filePath(name + u"-fresh.png"_s));
        diff.save(temp.filePath(name + u"-diff.png"_s));
    }
    *bounds = box;
    return count;
}

// The contrast of a label's text, in the colour it is written in, against
// the ground it is drawn on in the window's picture.
double labelContrast(const QImage &picture, QWidget *window, QLabel *label, QColor *ground = nullptr)
{
    label->ensurePolished();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    const QColor under = groundColor(picture, area);
    if (ground)
        *ground = under;
    return contrast(seenOver(label->palette().color(label->foregroundRole()), under), under);
}

QString describe(const QString &what, QLabel *label, double ratio, const QColor &ground)
{
    label->ensurePolished();
    return u"%1 \"%2\" %3 on %4: %5:1"_s.arg(what, label->text(),
                                           label->palette().color(label->foregroundRole()).name(QColor::HexArgb),
                                           ground.name())
        .arg(ratio, 0, 'f', 2);
}

} // namespace

class TestLooks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsPortal> m_desktop;

    // The desktop turns light or dark; the application follows.
    void turn(bool dark)
    {
        QVERIFY(m_desktop->setColorScheme(dark ? 1 : 2));
        QTRY_COMPARE(appDark(), dark);
    }

    // A main window on the page, opened as the user opens it.
    std::unique_ptr<RootView> open(MonthOfWork &m, const QString &where)
    {
        if (where.startsWith(u"wizard"_s))
            return openPage(m.h, windowSize, AppPage::dashboard,
                            where == u"wizard profile"_s ? OnboardingRules::Page::profile
                                                         : OnboardingRules::Page::sheetScript);
        static const QHash<QString, AppPage> pages{{u"dashboard"_s, AppPage::dashboard},
                                                   {u"rename"_s, AppPage::rename},
                                                   {u"calendar"_s, AppPage::calendar},
                                                   {u"attendance"_s, AppPage::attendance},
                                                   {u"settings"_s, AppPage::settings}};
        return openPage(m.h, windowSize, pages.value(where));
    }

    // Where the user works on the page: the rename field being typed in,
    // the wizard's name field, else the first text field or, ringed, the
    // first control Tab reaches.
    static QWidget *takeKeyboard(RootView &view, const QString &where)
    {
        QWidget *page = view.onboarding() ? static_cast<QWidget *>(view.onboarding()) : view.page();
        if (where == u"rename"_s) {
            // The page gives the first name field the keyboard; the user
            // types and the suggestions open below it.
            auto *rename = qobject_cast<RenamePage *>(page);
            QLineEdit *field = nullptr;
            if (!Test::waitFor([&]() { return (field = qobject_cast<QLineEdit *>(QApplication::focusWidget())); }))
                return nullptr;
            if (!rename || !rename->isAncestorOf(field))
                return nullptr;
            field->selectAll();
            QTest::keyClicks(field, u"Rapat Koor"_s);
            ActivityNameField *name = nullptr;
            for (QWidget *up = field; up && !name; up = up->parentWidget())
                name = qobject_cast<ActivityNameField *>(up);
            if (!name || !Test::waitFor([&]() { return name->isListShown(); }))
                return nullptr;
            return field;
        }
        // Reached by Tab: the control shows its ring.
        const auto tabTo = [](QWidget *control) {
            if (control) {
                control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                control->setFocus(Qt::TabFocusReason);
            }
            return control;
        };
        if (where == u"wizard sheet script"_s)
            return tabTo(page->findChild<Kit::GlassCheck *>(u"scriptInstalled"_s));
        if (where == u"calendar"_s)
            return tabTo(page->findChild<Kit::MonthTileGrid *>());
        for (auto *field : page->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->isEnabled()) {
                field->setFocus(Qt::OtherFocusReason);
                return field;
            }
        }
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return tabTo(w);
        }
        return nullptr;
    }

    // Rows of a test run in both looks.
    static void bothLooks()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Time stands still in the pictures: the kit does not animate on
        // this platform, and the caret does not blink.
        QVERIFY(!Kit::animationsEnabled());
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        m_desktop = std::make_unique<SettingsPortal>(2);
    }

    void cleanupTestCase()
    {
        if (m_desktop && m_desktop->available())
            m_desktop->setColorScheme(2);
        m_desktop.reset();
    }

    // Every day tile of the dashboard's calendar: its number and caption
    // read as text (4.5:1), its check mark as a symbol (3:1), on the tile
    // as it is drawn.
    void dashboardTilesRead_data() { bothLooks(); }
    void dashboardTilesRead()
    {
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        MonthOfWork m;
        std::unique_ptr<RootView> view = open(m, u"dashboard"_s);
        QVERIFY(view);
        const QImage picture = settledPicture(view.get());
        keep(picture, u"dashboard-"_s + QString::fromLatin1(QTest::currentDataTag()));
        auto *card = view->findChild<ActivityCalendarCard *>();
        QVERIFY(card);
        QStringList failures;
        int checks = 0;
        QSet<QString> captions;
        for (int day = 1; day <= 31; ++day) {
            Kit::GlassTile *tile = card->dayCell(day);
            QVERIFY(tile);
            for (const QString &part : {u"number"_s, u"caption"_s, u"check"_s}) {
                auto *label = tile->findChild<QLabel *>(part);
                QVERIFY(label);
                if (!label->isVisibleTo(view.get()))
                    continue;
                QColor ground;
                const double ratio = labelContrast(picture, view.get(), label, &ground);
                const double needed = part == u"check" ? 3.0 : 4.5;
                checks += part == u"check";
                if (part == u"caption")
                    captions.insert(label->text());
                if (ratio < needed)
                    failures << describe(u"%1 %2"_s.arg(day).arg(part), label, ratio, ground);
            }
        }
        // Days that meet the target, fall short, have none, the weekend and
        // days to come.
        QVERIFY(checks >= 1);
        for (const QString &caption : {u"3/3 screenshot"_s, u"1/3 screenshot"_s, u"0/3 screenshot"_s, u"Akhir pekan"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; "_s)));
    }

    // Every day tile of the calendar page: its number, its agenda count or
    // dash and its screenshots read as text (4.5:1) on the tile as drawn.
    void calendarTilesRead_data() { bothLooks(); }
    void calendarTilesRead()
    {
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        MonthOfWork m;
        std::unique_ptr<RootView> view = open(m, u"calendar"_s);
        QVERIFY(view);
        const QImage picture = settledPicture(view.get());
        keep(picture, u"calendar-"_s + QString::fromLatin1(QTest::currentDataTag()));
        auto *grid = view->findChild<CalendarAgendaGrid *>();
        QVERIFY(grid);
        QStringList failures;
        QSet<QString> texts;
        for (int day = 1; day <= 31; ++day) {
            Kit::GlassTile *tile = grid->dayTile(day);
            QVERIFY(tile);
            for (const QString &part : {u"number"_s, u"agenda"_s, u"screenshots"_s}) {
                auto *label = tile->findChild<QLabel *>(part);
                QVERIFY(label);
                if (!label->isVisibleTo(view.get()))
                    continue;
                texts.insert(label->text());
                QColor ground;
                const double ratio = labelContrast(picture, view.get(), label, &ground);
                if (ratio < 4.5)
                    failures << describe(u"%1 %2"_s.arg(day).arg(part), label, ratio, ground);
            }
        }
        for (const QString &text : {u"2 agenda"_s, u"\u2014"_s, u"3 screenshot"_s})
            QVERIFY2(texts.contains(text), qPrintable(text));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; "_s)));
    }

    // The wizard's "installed" check on the Google Sheet page: the kit's
    // check, its outline (off) and its fill (on) at 3:1 against the page
    // around it, its label at 4.5:1.
    void wizardCheckReads_data() { bothLooks(); }
    void wizardCheckReads()
    {
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        MonthOfWork m;
        std::unique_ptr<RootView> view = open(m, u"wizard sheet script"_s);
        QVERIFY(view);
        auto *check = view->findChild<Kit::GlassCheck *>(u"scriptInstalled"_s);
        QVERIFY2(check, "the check is not the kit's");
        QVERIFY(check->isVisibleTo(view.get()));
        QVERIFY(check->text().startsWith(u"Sudah saya pasang di Google Sheet bulan "_s));
        for (const bool on : {false, true}) {
            if (check->isChecked() != on)
                check->click();
            QCOMPARE(check->isChecked(), on);
            const QImage picture = settledPicture(view.get());
            keep(picture, u"wizard-check-"_s + QString::fromLatin1(QTest::currentDataTag()) + (on ? u"-on"_s : u"-off"_s));
            const QRect box = check->boxRect().toAlignedRect().translated(check->mapTo(view.get(), QPoint(0, 0)));
            // The page just left of the square.
            const QColor ground = groundColor(picture, QRect(box.left() - Kit::focusRoom, box.top(), Kit::focusRoom - 1,
                                                             box.height()));
            const double ratio = strongestContrast(picture, box, ground);
            QVERIFY2(ratio >= 3.0, qPrintable(u"%1 square on %2: %3:1"_s.arg(on ? u"on"_s : u"off"_s, ground.name())
                                                  .arg(ratio, 0, 'f', 2)));
            const QColor text = seenOver(Theme::primary().resolve(dark), ground);
            QVERIFY(contrast(text, ground) >= 4.5);
        }
        check->click();
        view.reset();
        m.h.model().setShowSetup(false);
    }

    // The kit's check acts as a check box: a click on its square or its
    // label and Space flip it; Tab rings it, a click does not; a narrow row
    // wraps its label rather than cut it.
    void kitCheckActsAsACheckBox()
    {
        applyAppearance(AppearanceMode::light, false);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        column->addWidget(before);
        auto *check = new Kit::GlassCheck(u"Sudah saya pasang di Google Sheet bulan Maret"_s, &window);
        check->setFont(Kit::bodyFont(QFont::Medium));
        column->addWidget(check);
        window.show();
        window.activateWindow();
        QVERIFY(Test::waitForWindowExposed(&window));
        QSignalSpy clicked(check, &QAbstractButton::clicked);
        const QImage off = check->grab().toImage();

        QTest::mouseClick(check, Qt::LeftButton, {}, check->boxRect().center().toPoint());
        QVERIFY(check->isChecked());
        QVERIFY(!check->hasFocus());
        QVERIFY(check->grab().toImage() != off);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 20, check->height() / 2));
        QVERIFY(!check->isChecked());
        QCOMPARE(check->grab().toImage(), off);

        before->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(before->hasFocus());
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(check->hasFocus());
        QVERIFY(Kit::showsFocus(check));
        QVERIFY(check->grab().toImage() != off);
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(check->isChecked());
        QCOMPARE(clicked.size(), 3);

        // The whole label beside the square, on one line or more.
        const QFontMetrics metrics(check->font());
        QVERIFY(check->sizeHint().width() >= check->boxRect().right() + Kit::GlassCheck::labelGap
                                                + metrics.horizontalAdvance(check->text()));
        QVERIFY(check->heightForWidth(160) >= 3 * metrics.height());
        QCOMPARE(check->heightForWidth(check->sizeHint().width()), check->sizeHint().height());
    }

    void pageTurnsAsIfBuiltInTheNewLook_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("startDark");
        for (const QString &where : {u"dashboard"_s, u"rename"_s, u"calendar"_s, u"attendance"_s, u"settings"_s,
                                     u"wizard profile"_s, u"wizard sheet script"_s}) {
            QTest::addRow("%s, light to dark", qPrintable(where)) << where << false;
            QTest::addRow("%s, dark to light", qPrintable(where)) << where << true;
        }
    }
    void pageTurnsAsIfBuiltInTheNewLook()
    {
        QFETCH(QString, where);
        QFETCH(bool, startDark);
        if (!m_desktop->available())
            QSKIP("dbus-daemon or python3-dbusmock missing");
        MonthOfWork m;
        // The desktop's look is set before the program first reads it.
        QVERIFY(m_desktop->setColorScheme(startDark ? 1 : 2));
        ColorSchemePortal portal(m_desktop->connection(u"lumio-app"_s));
        AppearanceController controller(m.h.settings().valueStore(), &portal);
        controller.apply();
        QTRY_COMPARE(appDark(), startDark);

        std::unique_ptr<RootView> live = open(m, where);
        QVERIFY(live);
        QPointer<QWidget> focused = takeKeyboard(*live, where);
        QVERIFY2(focused, "no place for the keyboard");
        QTRY_COMPARE(QApplication::focusWidget(), focused.data());
        const bool ringed = live->testAttribute(Qt::WA_KeyboardFocusChange);
        const QImage before = settledPicture(live.get());
        const QString name = u"lookswitch-"_s + QString(where).replace(u' ', u'-') + (startDark ? u"-dark"_s : u"-light"_s);

        // The desktop turns: the keyboard stays, and the page is drawn as
        // one built in the new look.
        turn(!startDark);
        const QImage turned = settledPicture(live.get());
        keep(before, name);
        keep(turned, name + u"-turned"_s);
        QCOMPARE(QApplication::focusWidget(), focused.data());
        {
            std::unique_ptr<RootView> fresh = open(m, where);
            QVERIFY(fresh);
            QWidget *same = takeKeyboard(*fresh, where);
            QVERIFY(same);
            QCOMPARE(same->metaObject(), focused->metaObject());
            QTRY_COMPARE(QApplication::focusWidget(), same);
            QCOMPARE(fresh->testAttribute(Qt::WA_KeyboardFocusChange), ringed);
            const QImage built = settledPicture(fresh.get());
            QRect area;
            const int count = differing(turned, built, name, &area);
            QVERIFY2(count == 0, qPrintable(u"%1 pixels differ from a page built in the new look, within (%2, %3) %4 × %5; "
                                            "pictures in %6"_s.arg(count)
                                                .arg(area.x())
                                                .arg(area.y())
                                                .arg(area.width())
                                                .arg(area.height())
                                                .arg(QDir::tempPath())));
        }

        // And back: the page is as it was before the turn.
        live->activateWindow();
        QTRY_VERIFY(live->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), focused.data());
        turn(startDark);
        const QImage back = settledPicture(live.get());
        QCOMPARE(QApplication::focusWidget(), focused.data());
        QRect area;
        const int count = differing(back, before, name + u"-back"_s, &area);
        QVERIFY2(count == 0, qPrintable(u"%1 pixels differ after turning back, within (%2, %3) %4 × %5"_s.arg(count)
                                            .arg(area.x())
                                            .arg(area.y())
                                            .arg(area.width())
                                            .arg(area.height())));
        live.reset();
        m.h.model().setShowSetup(false);
    }
};

LUMIO_TEST_MAIN(TestLooks)

} // namespace LooksTests
#include "TestLooks.moc"
