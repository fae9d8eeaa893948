#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Google/GoogleAuth.h"
#include "Google/GoogleConfig.h"
#include "UI/Appearance.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/SettingsPage.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

class TestSettingsWidgets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { applyAppearance(AppearanceMode::light, false); }

    // Renders the whole page (when LUMIO_GALLERY_DIR is set) in both looks
    // at the window's two sizes.
    void pageLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("google");
        QTest::newRow("light-1240") << false << 1240 << false;
        QTest::newRow("dark-1240") << true << 1240 << false;
        QTest::newRow("light-1600-google") << false << 1600 << true;
        QTest::newRow("dark-1600-google") << true << 1600 << true;
        QTest::newRow("light-1100-window") << false << 1100 << true;
    }
    void pageLooks()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(bool, google);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        ModelHarness h;
        h.build();
        h.model().google().setConfig(google ? std::optional(GoogleConfig{u"id"_s, u"secret"_s, u"key"_s, std::nullopt})
                                            : std::nullopt);
        SettingsPage page(h.model());
        // The sidebar takes 260 of the main window.
        const int pageWidth = width == 1100 ? 1100 : width - 260;
        page.resize(pageWidth, 760);
        page.show();
        QWidget *content = page.scroll()->widget();
        QTRY_VERIFY(content->isVisible());
        const QString dir = qEnvironmentVariable("LUMIO_GALLERY_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        content->resize(pageWidth, content->heightForWidth(pageWidth) > 0 ? content->heightForWidth(pageWidth)
                                                                           : content->sizeHint().height());
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(content->grab().save(dir + u"/settings-"_s + tag + u".png"_s));
        for (QWidget *card : page.cards()) {
            if (card->isVisible())
                QVERIFY(card->grab().save(dir + u"/card-"_s + tag + u"-"_s + card->objectName() + u".png"_s));
        }
    }
};

QTEST_MAIN(TestSettingsWidgets)
#include "TestSettingsWidgets.moc"
