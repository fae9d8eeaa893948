// Every text and every mark of every page reads in both looks. Each window is
// drawn as the user sees it at 1240 × 760, scrolled from top to foot; every
// text it draws (a label's, a button's, a field's, a tile's or a card's own)
// is measured on the picture: its ink at the glyphs' cores against the
// ground around them, 4.5:1 for text, 3:1 for large text, marks and disabled
// controls. So is every kit symbol drawn as a mark (a status, a state, a
// control's sign; decorations aside): its shape against the ground beside
// it, a two-layer symbol's glyph on its shape, 3:1. The selected sidebar
// row's label reads at 4.5:1 on every part of its fill. A new text or mark
// that does not read on its surface fails here, wherever it is.
#include <algorithm>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ToastView.h"
#include "UI/Kit/Transition.h"
#include "UI/PageFixture.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/TextContrast.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace TextContrastTests {

namespace {

const QSize windowSize(1240, 760);

// The view that scrolls the window's page: the tallest one in sight (not
// one under the wizard) that can.
QScrollArea *pageScroll(QWidget *window)
{
    QScrollArea *best = nullptr;
    for (auto *area : window->findChildren<QScrollArea *>()) {
        const QPoint middle = area->viewport()->mapTo(window, area->viewport()->rect().center());
        QWidget *seen = window->childAt(middle);
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 0 && seen && area->isAncestorOf(seen)
            && (!best || area->viewport()->height() > best->viewport()->height()))
            best = area;
    }
    return best;
}

// The reading of the selected sidebar row's label against the fill around
// it, at the fill's worst pixel (its glass brightens toward the top), away
// from what is drawn on it (drawn); none where no row is selected.
std::optional<TextReading> selectedRowReading(const QImage &picture, QWidget *window, const QList<DrawnText> &texts,
                                              const QRegion &drawn)
{
    for (auto *row : window->findChildren<QAbstractButton *>()) {
        if (!row->objectName().startsWith(u"page-"_s) || !row->isChecked() || !row->isVisible())
            continue;
        const auto label = std::find_if(texts.cbegin(), texts.cend(), [row](const DrawnText &text) {
            return text.widget == row && text.text == row->text();
        });
        if (label == texts.cend())
            return std::nullopt;
        TextReading reading = readText(picture, *label, texts);
        // The fill clear of its rim and its rounded ends.
        const QRect fill = QRect(row->mapTo(window, QPoint(0, 0)), row->size()).adjusted(10, 2, -10, -2);
        const QColor ink = reading.ink;
        reading.ratio = 21;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            for (int x = fill.left(); x <= fill.right(); ++x) {
                const QColor pixel = QColor::fromRgb(picture.pixel(x, y));
                if (!drawn.contains(QPoint(x, y)) && contrast(ink, pixel) < reading.ratio) {
                    reading.ratio = contrast(ink, pixel);
                    reading.ground = pixel;
                }
            }
        }
        reading.needed = Theme::textContrast;
        return reading;
    }
    return std::nullopt;
}

// The readings of every text and mark window shows, scrolled through from
// top to foot, each at its worst, keyed by widget and text or symbol.
void readAll(QWidget *window, const QString &where, QMap<QString, TextReading> &readings)
{
    QScrollArea *scroll = pageScroll(window);
    QScrollBar *bar = scroll ? scroll->verticalScrollBar() : nullptr;
    // Steps overlap by more than a line, so that every line shows whole
    // once.
    const int step = scroll ? std::max(100, scroll->viewport()->height() - 120) : 0;
    for (int offset = 0;; offset += step) {
        if (bar)
            bar->setValue(offset);
        const QImage picture = settledPicture(window);
        const auto [texts, marks] = drawnOn(window);
        const auto note = [&](const QString &kind, const TextReading &reading) {
            const QString className = QString::fromUtf8(reading.text.widget->metaObject()->className());
            const QString key = u"%1: %2 %3 %4 \"%5\""_s.arg(where, kind, className, reading.text.widget->objectName(),
                                                            reading.text.text);
            const auto known = readings.constFind(key);
            if (known == readings.cend() || reading.ratio < known->ratio)
                readings.insert(key, reading);
        };
        QRegion boxes;
        for (const DrawnText &text : texts)
            boxes += text.box;
        for (const DrawnMark &mark : marks)
            boxes += mark.box;
        for (const DrawnText &text : texts) {
            const TextReading reading = readText(picture, text, texts);
            // A line that leaves no mark at all is not shown (covered, or
            // clipped by its own widget).
            if (reading.ratio > 1.0)
                note(u"text"_s, reading);
        }
        for (const DrawnMark &mark : marks) {
            const TextReading reading = readMark(picture, mark, boxes);
            if (!reading.ink.isValid())
                continue;
            note(u"mark"_s, reading);
            if (const auto glyph = readGlyph(picture, mark, reading.ink))
                note(u"mark"_s, *glyph);
        }
        if (const auto row = selectedRowReading(picture, window, texts, boxes))
            note(u"selected row"_s, *row);
        if (!bar || offset >= bar->maximum())
            break;
    }
}

} // namespace

class TestTextContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing moves while the pictures are taken.
        QVERIFY(!Kit::animationsEnabled());
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    void cleanup() { applyAppearance(AppearanceMode::light, false); }

    // Each page with data, the set-up wizard's pages, the settings window
    // a question sheet and a toast, light and dark.
    void everyTextAndMarkReads_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("dark");
        for (const QString &where : {u"dashboard"_s, u"rename"_s, u"calendar"_s, u"attendance"_s, u"settings"_s,
                                     u"wizard"_s, u"settings window"_s, u"question sheet"_s, u"toast"_s}) {
            QTest::addRow("%s, light", qPrintable(where)) << where << false;
            QTest::addRow("%s, dark", qPrintable(where)) << where << true;
        }
    }
    void everyTextAndMarkReads()
    {
        QFETCH(QString, where);
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        MonthOfWork m(true);
        // A category of one's own, with its remove symbol.
        m.h.model().settings().addProject(u"Riset"_s);
        QMap<QString, TextReading> readings;
        static const QHash<QString, AppPage> pages{{u"dashboard"_s, AppPage::dashboard},
                                                   {u"rename"_s, AppPage::rename},
                                                   {u"calendar"_s, AppPage::calendar},
                                                   {u"attendance"_s, AppPage::attendance},
                                                   {u"settings"_s, AppPage::settings}};
        if (pages.contains(where)) {
            std::unique_ptr<RootView> view = openPage(m.h, windowSize, pages.value(where));
            QVERIFY(view);
            readAll(view.get(), where, readings);
        } else if (where == u"wizard"_s) {
            std::unique_ptr<RootView> view = openPage(m.h, windowSize, AppPage::dashboard, OnboardingRules::Page::welcome);
            QVERIFY(view);
            OnboardingView *wizard = view->onboarding();
            QVERIFY(wizard);
            // Each page in turn, to the summary.
            for (int step = 0; step < 12; ++step) {
                const OnboardingRules::Page page = wizard->page();
                readAll(view.get(), u"wizard page %1"_s.arg(int(page)), readings);
                if (page == OnboardingRules::Page::summary)
                    break;
                if (wizard->primaryButton()->isEnabled())
                    wizard->goOn();
                else
                    wizard->skip();
                QTRY_VERIFY(wizard->page() != page);
            }
            QCOMPARE(wizard->page(), OnboardingRules::Page::summary);
            m.h.model().setShowSetup(false);
        } else if (where == u"settings window"_s) {
            SettingsWindow window(m.h.model());
            window.show();
            QVERIFY(Test::waitForWindowExposed(&window));
            readAll(&window, where, readings);
        } else if (where == u"toast"_s) {
            std::unique_ptr<RootView> view = openPage(m.h, windowSize, AppPage::dashboard);
            QVERIFY(view);
            AppToast toast;
            toast.kind = AppToast::Kind::warning;
            toast.title = u"Sinkron Drive tertunda"_s;
            toast.message = u"Dua screenshot belum terunggah; dicoba lagi saat koneksi kembali."_s;
            toast.duration = 3600;
            m.h.model().setToast(toast);
            QTRY_VERIFY(view->findChild<Kit::ToastView *>() && view->findChild<Kit::ToastView *>()->isVisible());
            readAll(view.get(), where, readings);
            // Its message wraps: each line is a text of its own.
            QVERIFY(std::any_of(readings.keyBegin(), readings.keyEnd(),
                                [](const QString &key) { return key.contains(u"\"Dua screenshot"_s); }));
        } else {
            std::unique_ptr<RootView> view = openPage(m.h, windowSize, AppPage::dashboard);
            QVERIFY(view);
            Kit::QuestionSheet sheet(u"Pindahkan screenshot ke Sampah?"_s,
                                     u"Berkas dipindahkan ke Sampah desktop; catatannya dihapus dari bulan ini."_s,
                                     u"trash"_s, view.get());
            sheet.addAnswer(u"Batal"_s, Kit::QuestionSheet::Role::reject);
            sheet.setDefaultAnswer(sheet.addAnswer(u"Pindahkan"_s, Kit::QuestionSheet::Role::destructive));
            sheet.show();
            QVERIFY(Test::waitForWindowExposed(&sheet));
            readAll(&sheet, where, readings);
        }

        int failures = 0;
        for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
            if (it->ratio >= it->needed)
                continue;
            ++failures;
            qInfo("%s", qPrintable(u"%1 %2:1 (needs %3), ink %4 on %5"_s.arg(it.key())
                                       .arg(it->ratio, 0, 'f', 2)
                                       .arg(it->needed, 0, 'f', 1)
                                       .arg(it->ink.name(), it->ground.name())));
        }
        // The page's texts and marks were found at all.
        const auto count = [&readings](const QString &kind) {
            return std::count_if(readings.keyBegin(), readings.keyEnd(),
                                 [&kind](const QString &key) { return key.contains(u": "_s + kind + u' '); });
        };
        QVERIFY2(count(u"text"_s) >= 5, qPrintable(QString::number(count(u"text"_s))));
        QVERIFY2(count(u"mark"_s) >= 1, qPrintable(QString::number(count(u"mark"_s))));
        if (pages.contains(where))
            QCOMPARE(count(u"selected row"_s), 1);
        QVERIFY2(failures == 0, qPrintable(u"%1 of %2 texts and marks do not read (listed above)"_s.arg(failures).arg(
                                               readings.size())));
    }
};

LUMIO_TEST_MAIN(TestTextContrast)

} // namespace TextContrastTests
#include "TestTextContrast.moc"
