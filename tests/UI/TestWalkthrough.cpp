// A new user's first month, as a person goes through it on a desktop: the
// real main window on the X display, a dozen screenshots over several days
// imported, renamed by keyboard, a task chosen on a card and recorded, the
// month switched, and the desktop turned dark through its settings portal on
// a private bus. Every step leaves pictures of the window at the smallest
// and a large size in LUMIO_WALKTHROUGH_DIR, to be looked at.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Support/TestTime.h"
#include "UI/Dashboard/ActivityDetailView.h"
#include "UI/Dashboard/AddEvidenceCard.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceList.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ToastPresenter.h"
#include "UI/Kit/ToastView.h"
#include "UI/Kit/Transition.h"
#include "UI/MainWindow.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/RenameCard.h"
#include "UI/Rename/RenamePage.h"
#include "Support/TestFiles.h"
#include "UI/SettingsPortal.h"
#include "UI/Setup/OnboardingView.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace {

struct Shot
{
    int day;
    QString time;
    QString app;
    QString heading;
    QStringList lines;
};

// What the user captured during the first days of March.
QList<Shot> shots()
{
    const QStringList meeting{QStringLiteral("Peserta: Rina, Dimas, Sari, Fajar"),
                              QStringLiteral("Agenda: capaian indikator, rencana minggu depan")};
    return {
        {2, QStringLiteral("09.05.12"), QStringLiteral("Zoom Meeting"), QStringLiteral("Rapat Koordinasi Mingguan Tim"), meeting},
        {2, QStringLiteral("13.40.03"), QStringLiteral("Google Sheets"), QStringLiteral("Monitoring Capaian Indikator Kinerja"),
         {QStringLiteral("Indikator 1.2 tercapai 84%"), QStringLiteral("Indikator 2.1 tercapai 61%")}},
        {3, QStringLiteral("10.15.44"), QStringLiteral("Google Docs"), QStringLiteral("Penyusunan Rencana Kerja Triwulan II"),
         {QStringLiteral("Bab 2: Sasaran dan keluaran"), QStringLiteral("Bab 3: Jadwal kegiatan")}},
        {3, QStringLiteral("15.02.10"), QStringLiteral("Zoom Meeting"), QStringLiteral("Rapat Evaluasi Program Literasi Digital"), meeting},
        {4, QStringLiteral("08.55.31"), QStringLiteral("Figma"), QStringLiteral("Perancangan Antarmuka Aplikasi Pengaduan"),
         {QStringLiteral("Layar 3: formulir pengaduan"), QStringLiteral("Komponen: tombol kirim")}},
        {4, QStringLiteral("14.20.00"), QStringLiteral("Looker Studio"), QStringLiteral("Pengembangan Dasbor Data Layanan"),
         {QStringLiteral("Grafik layanan per kabupaten")}},
        {5, QStringLiteral("09.30.12"), QStringLiteral("Google Meet"), QStringLiteral("Fasilitasi Lokakarya Mitra Daerah"), meeting},
        {5, QStringLiteral("16.10.45"), QStringLiteral("Google Docs"), QStringLiteral("Penyusunan Materi Kampanye Literasi Digital"),
         {QStringLiteral("Naskah infografis 1 sampai 5")}},
        {6, QStringLiteral("10.00.00"), QStringLiteral("Google Sheets"), QStringLiteral("Pembersihan dan Validasi Data Registrasi"),
         {QStringLiteral("1.204 baris diperiksa, 37 duplikat")}},
        {6, QStringLiteral("14.45.09"), QStringLiteral("Zoom Meeting"), QStringLiteral("Rapat Koordinasi Mingguan Tim"), meeting},
        {9, QStringLiteral("11.11.11"), QStringLiteral("YouTube Studio"), QStringLiteral("Produksi Video Edukasi Layanan"),
         {QStringLiteral("Video 2 diunggah, 1.980 penayangan")}},
        {9, QStringLiteral("15.35.50"), QStringLiteral("Google Docs"), QStringLiteral("Penyusunan Laporan Aktivitas Bulanan"),
         {QStringLiteral("Laporan Februari, lampiran bukti")}},
    };
}

// A screenshot as a desktop makes it: a window with its title bar, a
// heading and a few lines of text.
QImage render(const Shot &shot, int seed)
{
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 30, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, 1440, 44), QColor(0x2b, 0x2d, 0x31));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(20, 0, 1400, 44), Qt::AlignVCenter, shot.app);
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x24));
    painter.drawText(QPoint(80, 170), shot.heading);
    font.setPixelSize(26);
    font.setBold(false);
    painter.setFont(font);
    int y = 250;
    for (const QString &line : shot.lines) {
        painter.drawText(QPoint(80, y), line);
        y += 50;
    }
    for (int tile = 0; tile < 4; ++tile)
        painter.fillRect(QRect(80 + tile * 320, 420, 290, 300), QColor::fromHsv((seed * 53 + tile * 40) % 360, 90, 200));
    return image;
}

QString fileName(const Shot &shot)
{
    return QStringLiteral("Screenshot 2026-03-%1 at %2.png").arg(shot.day, 2, 10, QChar(u'0')).arg(shot.time);
}

} // namespace

class TestWalkthrough : public QObject
{
    Q_OBJECT

public:
    explicit TestWalkthrough(SettingsPortal &portal) : m_portal(portal) {}

private:
    // The window at both sizes, the screen's picture of it (popups and the
    // floating notice included), under name.
    // prepare runs at each size before the picture (to scroll something
    // into view).
    void snap(const QString &name, const std::function<void()> &prepare = {})
    {
        for (const QSize &size : {QSize(1240, 760), QSize(1600, 1000)}) {
            m_window->resize(size);
            QTRY_COMPARE(m_window->size(), size);
            QTest::qWait(120);
            if (prepare) {
                prepare();
                QTest::qWait(60);
            }
            settled();
            const QRect area = m_window->frameGeometry();
            const QPixmap picture = m_window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            const QString file =
                QDir(m_out).filePath(QStringLiteral("%1-%2.png").arg(name).arg(size.width()));
            QVERIFY2(picture.save(file), qPrintable(file));
        }
        m_window->resize(QSize(1240, 760));
    }

    // Waits until the window shows its settled look: every fade and slide
    // of it over (the wizard fading in over the page, a toast coming in),
    // its last frame on the screen.
    void settled()
    {
        QTRY_VERIFY(!Kit::transitionsRunning(m_window.get()));
        m_window->repaint();
    }

    // The screen's picture of the window at its present size.
    void snapScreen(const QString &name)
    {
        settled();
        const QRect area = m_window->frameGeometry();
        m_window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(QDir(m_out).filePath(QStringLiteral("%1-%2.png").arg(name).arg(area.width())));
    }

    // The set-up wizard run again: its welcome and profile pages.
    void snapWizard(const QString &prefix)
    {
        m_h->model().setShowSetup(true);
        OnboardingView *wizard = nullptr;
        QTRY_VERIFY((wizard = m_window->findChild<OnboardingView *>()) != nullptr);
        snap(prefix + QStringLiteral("-wizard-welcome"));
        wizard->goOn();
        snap(prefix + QStringLiteral("-wizard-profile"));
        m_h->model().setShowSetup(false);
        QTRY_VERIFY(!m_window->findChild<OnboardingView *>());
    }

    // Scrolls the page until widget is at the top of the view.
    static void showOnPage(QWidget *widget)
    {
        QScrollArea *scroll = nullptr;
        for (QWidget *up = widget; up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        if (scroll)
            scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint()).y() - 20);
    }

    // Scrolls the dashboard until the record's card is near the top.
    static void scrollTo(EvidenceSection *section, const QUuid &id)
    {
        QScrollArea *scroll = nullptr;
        for (QWidget *widget = section; widget && !scroll; widget = widget->parentWidget())
            scroll = qobject_cast<QScrollArea *>(widget);
        for (int attempt = 0; scroll && attempt < 5; ++attempt) {
            const QRect row = section->list()->rowRect(id);
            scroll->verticalScrollBar()->setValue(section->list()->mapTo(scroll->widget(), row.topLeft()).y() - 120);
            QTest::qWait(30);
        }
    }

    // A key as the window system delivers it: shortcuts first, then the
    // widget with the keyboard focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Without a window manager nobody gives the window the keyboard
        // back when a dialog closes: the user clicks on it.
        if (!m_window->isActiveWindow()) {
            m_window->activateWindow();
            QTRY_VERIFY(m_window->isActiveWindow());
        }
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }

    static QWidget *floatingPanel()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<Kit::FloatingToastPanel *>(top))
                return top;
        }
        return nullptr;
    }

    EvidenceSection *evidence() const { return m_window->findChild<EvidenceSection *>(); }

    SettingsPortal &m_portal;
    std::unique_ptr<ModelHarness> m_h;
    std::unique_ptr<MainWindow> m_window;
    QString m_out;
    QList<QUuid> m_ids;

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_portal.available())
            QSKIP("needs the test session's private bus (scripts/test-session.sh) and python3-dbusmock");
        m_out = qEnvironmentVariable("LUMIO_WALKTHROUGH_DIR", QDir::temp().filePath(QStringLiteral("lumio-walkthrough")));
        QDir(m_out).removeRecursively();
        QVERIFY(QDir().mkpath(m_out));
        m_h = std::make_unique<ModelHarness>();
        m_h->settings().setProfileName(QStringLiteral("Rina Ayu Kusumawardhani"));
        m_h->settings().setProfileTribes({QStringLiteral("RANVE"), QStringLiteral("BMC")});
        m_h->settings().setDailyTarget(2);
        const QList<Shot> all = shots();
        for (int i = 0; i < all.size(); ++i)
            m_h->recognizer().texts.insert(fileName(all.at(i)),
                                           all.at(i).app + u'\n' + all.at(i).heading + u'\n' + all.at(i).lines.join(u'\n'));
        m_h->build();
        m_h->model().setOpenAction([](const QUrl &) {});
        m_window = std::make_unique<MainWindow>(m_h->model());
        m_window->move(0, 0);
        m_window->resize(1240, 760);
        m_window->show();
        QVERIFY(Test::waitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QTRY_VERIFY(m_h->model().isStarted() && m_h->isIdle());
        snap(QStringLiteral("00-empty-dashboard"));
        press(Qt::Key_2, Qt::ControlModifier);
        snap(QStringLiteral("00-empty-rename"));
        press(Qt::Key_1, Qt::ControlModifier);
    }

    void importsADozenScreenshots()
    {
        const QList<Shot> all = shots();
        QStringList paths;
        for (int i = 0; i < all.size(); ++i) {
            const QString path = QDir(m_h->sources()).filePath(fileName(all.at(i)));
            QVERIFY(render(all.at(i), i + 1).save(path));
            paths.append(path);
        }
        m_h->model().importItems(paths);
        QTRY_VERIFY_WITH_TIMEOUT(m_h->isIdle() && m_h->model().periodRecords().size() == all.size(), 20000);
        for (const ActivityRecord &record : m_h->model().periodRecords())
            m_ids.append(record.id);
        snap(QStringLiteral("01-dashboard-imported"));
        // Further down: the figures and the month's calendar.
        snap(QStringLiteral("01-dashboard-calendar"),
             [this]() { showOnPage(m_window->findChild<QWidget *>(QStringLiteral("statistics"))); });
    }

    void renamesByKeyboard()
    {
        press(Qt::Key_2, Qt::ControlModifier);
        RenamePage *page = nullptr;
        QTRY_VERIFY((page = m_window->renamePage()) != nullptr);
        QTRY_VERIFY(page->builtCards() > 0);
        // The first field takes the keyboard when the page opens.
        QLineEdit *field = nullptr;
        QTRY_VERIFY((field = qobject_cast<QLineEdit *>(QApplication::focusWidget())) != nullptr);
        QTest::keyClicks(field, QStringLiteral("Rapat Koor"));
        QTest::qWait(300);
        snap(QStringLiteral("02-rename-typing"));
        QTest::keyClick(field, Qt::Key_Tab); // takes the highlighted suggestion
        QVERIFY(!field->text().isEmpty());
        // Tab on to the card's own rename button and press it with Space.
        QWidget *focus = QApplication::focusWidget();
        for (int i = 0; i < 8 && !(qobject_cast<Kit::SoftButton *>(focus) && focus->objectName().isEmpty()
                                   && static_cast<QAbstractButton *>(focus)->text() == QStringLiteral("Terapkan Rename…"));
             ++i) {
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        snap(QStringLiteral("03-rename-focus-on-apply"));
        QTest::keyClick(focus, Qt::Key_Space);
        Kit::QuestionSheet *box = nullptr;
        QTRY_VERIFY((box = page->findChild<Kit::QuestionSheet *>()) != nullptr && box->isVisible());
        snap(QStringLiteral("04-rename-confirm"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!page->findChild<Kit::QuestionSheet *>() || !page->findChild<Kit::QuestionSheet *>()->isVisible());

        // The rest: one name each, then the whole queue at the foot.
        const QList<Shot> all = shots();
        for (int i = 1; i < 8; ++i) {
            RenameCard *card = page->card(m_ids.at(i));
            if (!card)
                continue;
            QLineEdit *edit = card->nameField()->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, all.at(i).heading.left(all.at(i).heading.size() - 3));
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        snap(QStringLiteral("05-rename-drafts"));
        page->applyButton()->click();
        for (int answered = 0; answered < 10; ++answered) {
            Kit::QuestionSheet *question = nullptr;
            if (!Test::waitFor([&]() { return (question = page->queueQuestion()) != nullptr && question->isVisible(); }, 1500))
                break;
            if (answered == 0)
                snap(QStringLiteral("06-rename-queue"));
            QTest::keyClick(question, Qt::Key_Return);
        }
        QTRY_VERIFY(m_h->isIdle());
        snap(QStringLiteral("07-rename-done"));
    }

    void choosesATaskAndLogs()
    {
        press(Qt::Key_1, Qt::ControlModifier);
        EvidenceSection *section = nullptr;
        QTRY_VERIFY((section = evidence()) != nullptr);
        EvidenceCard *card = section->cardFor(m_ids.at(0));
        QVERIFY(card);
        auto *tasks = card->findChild<TaskDropdown *>();
        QVERIFY(tasks && tasks->isVisible());
        scrollTo(section, m_ids.at(0));
        QTest::mouseClick(tasks->button(), Qt::LeftButton);
        QTRY_VERIFY(tasks->popup() && tasks->popup()->isVisible());
        snap(QStringLiteral("08-task-list"));
        auto rows = tasks->popup()->findChildren<QAbstractButton *>(QStringLiteral("taskRow"));
        QVERIFY(!rows.isEmpty());
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        QTRY_VERIFY(card->logButton()->isEnabled());
        snap(QStringLiteral("09-task-chosen"));
        QTest::mouseClick(card->logButton(), Qt::LeftButton);
        QTRY_VERIFY(m_h->model().toast().has_value());
        QTest::qWait(500); // the notice has slid in
        // The window is the active one: its own notice only.
        QVERIFY(!floatingPanel() || !floatingPanel()->isVisible());
        snap(QStringLiteral("10-logged-toast"));

        // The user turns to another window: the floating notice shows.
        QWidget elsewhere;
        elsewhere.setWindowTitle(QStringLiteral("Aplikasi lain"));
        elsewhere.setGeometry(1500, 700, 300, 200);
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY(floatingPanel() && floatingPanel()->isVisible());
        QTest::qWait(100);
        snapScreen(QStringLiteral("11-floating-notice"));
        m_window->activateWindow();
        QTRY_VERIFY(!floatingPanel()->isVisible());
        // The user closes the notice (its countdown waits for a clock that
        // stands still here).
        m_h->model().setToast(std::nullopt);

        // The card's "…" menu and the activity's details.
        QTest::mouseClick(card->moreButton(), Qt::LeftButton);
        QWidget *menu = nullptr;
        QTRY_VERIFY((menu = QApplication::activePopupWidget()) != nullptr);
        QTest::qWait(150); // drawn
        snapScreen(QStringLiteral("11-more-menu"));
        auto items = menu->findChildren<QAbstractButton *>();
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(items.first(), Qt::LeftButton); // "Detail & opsi lainnya…"
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<QWidget *>(QStringLiteral("detailSheet"))) != nullptr && sheet->isVisible());
        QTest::qWait(800); // the picture is read
        snapScreen(QStringLiteral("11-detail-sheet"));
        sheet->findChild<QAbstractButton *>(QStringLiteral("closeDetail"))->click();
        QTRY_VERIFY(!m_window->findChild<QWidget *>(QStringLiteral("detailSheet")));
    }

    // The month's Drive sheet says how to bring a synced Drive folder here.
    void opensTheMonthsDriveSheet()
    {
        QAbstractButton *link = nullptr;
        for (auto *button : m_window->findChildren<Kit::SoftButton *>()) {
            if (button->text().startsWith(QStringLiteral("Masukkan link Google Drive")))
                link = button;
        }
        QVERIFY(link);
        showOnPage(link);
        link->click();
        QDialog *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<QDialog *>()) != nullptr && sheet->isVisible());
        QTest::qWait(300);
        snapScreen(QStringLiteral("12-drive-sheet"));
        sheet->reject();
        QTRY_VERIFY(!m_window->findChild<QDialog *>() || !m_window->findChild<QDialog *>()->isVisible());
        // Without a window manager nobody gives the window the keyboard
        // back when the sheet closes: the user clicks on it.
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    void switchesTheMonth()
    {
        auto *menuButton = m_window->findChild<QAbstractButton *>(QStringLiteral("periodMenu"));
        QVERIFY(menuButton);
        // The month menu sits at the top of the page.
        showOnPage(m_window->findChild<QWidget *>(QStringLiteral("pageHeader")));
        QTest::qWait(60);
        // The menu runs its own loop while it is open: it is looked at and
        // closed from inside.
        bool seen = false;
        QTimer::singleShot(400, this, [&]() {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                seen = true;
                snapScreen(QStringLiteral("12-month-menu"));
                popup->close();
            }
        });
        QTest::mouseClick(menuButton, Qt::LeftButton);
        QTRY_VERIFY(seen);
        m_h->model().selectPeriod(ReportPeriod(2026, 2));
        QTRY_VERIFY(m_h->isIdle());
        snap(QStringLiteral("13-february"));
        m_h->model().selectPeriod(ReportPeriod(2026, 3));
        QTRY_VERIFY(m_h->isIdle());
    }

    void visitsTheCalendarAndAttendance()
    {
        m_h->model().setPage(AppPage::calendar);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("calendarPage")));
        snap(QStringLiteral("14-calendar"));
        snap(QStringLiteral("14a-calendar-add-evidence"), [this]() {
            showOnPage(m_window->findChild<QWidget *>(QStringLiteral("calendarPage"))->findChild<AddEvidenceCard *>());
        });
        m_h->model().setPage(AppPage::attendance);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("attendancePage")));
        snap(QStringLiteral("15-attendance"));
        m_h->model().setPage(AppPage::settings);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("settingsPage")));
        snap(QStringLiteral("15a-settings"));
        snapWizard(QStringLiteral("15b"));
        press(Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(m_h->model().page(), AppPage::dashboard);
    }

    void followsTheDesktopToDark()
    {
        QVERIFY(m_portal.setColorScheme(1));
        QTRY_VERIFY(Kit::isDark(m_window.get()));
        snap(QStringLiteral("16-dark-dashboard"));
        press(Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(m_window->renamePage());
        snap(QStringLiteral("17-dark-rename"));
        // The calendar and attendance pages in the same column.
        m_h->model().setPage(AppPage::calendar);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("calendarPage")));
        snap(QStringLiteral("18-dark-calendar"));
        m_h->model().setPage(AppPage::attendance);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("attendancePage")));
        snap(QStringLiteral("19-dark-attendance"));
        m_h->model().setPage(AppPage::settings);
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("settingsPage")));
        snap(QStringLiteral("19a-dark-settings"));
        snapWizard(QStringLiteral("19b-dark"));
        press(Qt::Key_1, Qt::ControlModifier);
        QVERIFY(m_portal.setColorScheme(2));
        QTRY_VERIFY(!Kit::isDark(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_h.reset();
    }
};

int main(int argc, char *argv[])
{
    // An Xvfb walk-through: the X display when there is one.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A home of its own: nothing the walk-through does reaches the real one.
    const OwnHome home;
    // The test session's private bus gets the desktop's settings portal,
    // light to begin with.
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMIO_VERSION));
    SettingsPortal portal(2, 2, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    TestWalkthrough test(portal);
    return QTest::qExec(&test, argc, argv);
}

#include "TestWalkthrough.moc"
