/*
 * Checks how DesktopPanes::command picks the settings program and pane argument from a
 * colon-separated desktop name, the programs a lookup finds, and the pane asked for. Each data row
 * is fed through a lambda that stands in for a program search, so nothing installed on the machine
 * matters. Because the optional result is compared through value_or, an empty expected list means
 * no command at all.
 */
#include <QTest>

#include "Platform/DesktopPanes.h"
#include "Support/TestMain.h"

using namespace Lumio;

// Registers Pane with Qt's meta-type system so it can serve as a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(DesktopPanes::Pane)

namespace DesktopPanesTests {

using DesktopPanes::Pane;

class TestDesktopPanes : public QObject
{
    Q_OBJECT

private slots:
    // Which settings program opens a pane: the desktop's own first, the
    // other one when only that is installed, none without either.
    void command_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<QStringList>("expected");
        const QString gnome = QStringLiteral("gnome-control-center");
        const QString kde = QStringLiteral("systemsettings");
        const QStringList both{gnome, kde};
        // Both programs are found here, so the desktop decides: "GNOME" gives the found path of
        // gnome-control-center followed by the pane's name for that program.
        QTest::newRow("GNOME accounts") << QStringLiteral("GNOME") << both << Pane::onlineAccounts
                                        << QStringList{QStringLiteral("/usr/bin/") + gnome, QStringLiteral("online-accounts")};
        QTest::newRow("GNOME notifications")
            << QStringLiteral("ubuntu:GNOME") << both << Pane::notifications
            << QStringList{QStringLiteral("/usr/bin/") + gnome, QStringLiteral("notifications")};
        // The desktop string is a list, and the KDE entry is lowercase and second, yet it still
        // selects systemsettings with its own pane name.
        QTest::newRow("KDE, named in any case, among others")
            << QStringLiteral("X-Generic:kde") << both << Pane::onlineAccounts
            << QStringList{QStringLiteral("/usr/bin/") + kde, QStringLiteral("kcm_kaccounts")};
        // Only the older program name is found, and it is used with the same KDE pane argument.
        QTest::newRow("KDE's older program") << QStringLiteral("KDE") << QStringList{QStringLiteral("systemsettings5")}
                                             << Pane::notifications
                                             << QStringList{QStringLiteral("/usr/bin/systemsettings5"),
                                                            QStringLiteral("kcm_notifications")};
        QTest::newRow("KDE without its settings falls back to GNOME's")
            << QStringLiteral("KDE") << QStringList{gnome} << Pane::notifications
            << QStringList{QStringLiteral("/usr/bin/") + gnome, QStringLiteral("notifications")};
        // A desktop that names neither falls to whichever program is found.
        QTest::newRow("another desktop with KDE's settings only")
            << QStringLiteral("XFCE") << QStringList{kde} << Pane::onlineAccounts
            << QStringList{QStringLiteral("/usr/bin/") + kde, QStringLiteral("kcm_kaccounts")};
        QTest::newRow("neither installed") << QStringLiteral("GNOME") << QStringList() << Pane::onlineAccounts
                                           << QStringList();
    }
    void command()
    {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(Pane, pane);
        QFETCH(QStringList, expected);
        // Finds a program only if the row lists it, returning a made-up /usr/bin path, and
        // otherwise an empty string, which command treats as not found.
        const auto find = [&installed](const QString &program) {
            return installed.contains(program) ? QStringLiteral("/usr/bin/") + program : QString();
        };
        QCOMPARE(DesktopPanes::command(pane, desktop, find).value_or(QStringList()), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestDesktopPanes)

} // namespace DesktopPanesTests
#include "TestDesktopPanes.moc"
