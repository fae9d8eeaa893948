/*
 * Builds the command line that opens the desktop's settings pane for online accounts or
 * notifications, using either GNOME's gnome-control-center or KDE's systemsettings. The finder
 * turns a program name into a path, and an empty path means the program is absent. command(pane)
 * computes one result per pane on its first use and keeps it for the run. open starts that command
 * detached from this process.
 */
#include "Platform/DesktopPanes.h"

#include <QProcess>
#include <QStandardPaths>

namespace Lumio::DesktopPanes {

namespace {

std::optional<QStringList> gnome(Pane pane, const Finder &find)
{
    const QString program = find(QStringLiteral("gnome-control-center"));
    if (program.isEmpty())
        return std::nullopt;
    return QStringList{program, pane == Pane::onlineAccounts ? QStringLiteral("online-accounts")
                                                             : QStringLiteral("notifications")};
}

std::optional<QStringList> kde(Pane pane, const Finder &find)
{
    QString program = find(QStringLiteral("systemsettings"));
    // Older KDE installations name the program systemsettings5.
    if (program.isEmpty())
        program = find(QStringLiteral("systemsettings5"));
    if (program.isEmpty())
        return std::nullopt;
    return QStringList{program, pane == Pane::onlineAccounts ? QStringLiteral("kcm_kaccounts")
                                                             : QStringLiteral("kcm_notifications")};
}

} // namespace

std::optional<QStringList> command(Pane pane, const QString &desktop, const Finder &find)
{
    // XDG_CURRENT_DESKTOP is a colon-separated list, so "KDE:plasma" tries KDE first. Any other
    // desktop tries GNOME first and KDE second.
    const bool onKde = desktop.split(u':', Qt::SkipEmptyParts).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    if (onKde) {
        if (auto found = kde(pane, find))
            return found;
    }
    if (auto found = gnome(pane, find))
        return found;
    return kde(pane, find);
}

std::optional<QStringList> command(Pane pane)
{
    // Looked up once: programs are not installed while the program runs.
    static const auto find = [](Pane which) {
        return command(which, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                       [](const QString &program) { return QStandardPaths::findExecutable(program); });
    };
    static const std::optional<QStringList> accounts = find(Pane::onlineAccounts);
    static const std::optional<QStringList> notifications = find(Pane::notifications);
    return pane == Pane::onlineAccounts ? accounts : notifications;
}

bool open(Pane pane)
{
    const auto found = command(pane);
    if (!found)
        return false;
    // The first element is the program and the rest are its arguments. The result is also false
    // when the process cannot be started.
    return QProcess::startDetached(found->constFirst(), found->mid(1));
}

} // namespace Lumio::DesktopPanes
