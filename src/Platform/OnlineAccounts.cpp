/*
 * Finds a desktop settings program that opens the online-accounts page and starts it detached.
 * command() tries a fixed candidate list through an injected finder, so it can be tested without a
 * real PATH; open() supplies XDG_CURRENT_DESKTOP and QStandardPaths.
 */
#include "Platform/OnlineAccounts.h"

#include <QProcess>
#include <QStandardPaths>

namespace Lumio::OnlineAccounts {

std::optional<Command> command(const QString &currentDesktop, const Finder &find)
{
    const QList<Command> gnome{{QStringLiteral("gnome-control-center"), {QStringLiteral("online-accounts")}}};
    const QList<Command> kde{{QStringLiteral("systemsettings"), {QStringLiteral("kcm_kaccounts")}},
                             {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_kaccounts")}},
                             {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_kaccounts")}}};
    // The variable may hold several colon-separated names; KDE among them puts the KDE tools
    // first.
    const bool onKde = currentDesktop.split(QLatin1Char(':')).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    const QList<Command> order = onKde ? kde + gnome : gnome + kde;
    for (const Command &candidate : order) {
        const QString program = find(candidate.program);
        // The finder's full path replaces the bare name; empty means not found.
        if (!program.isEmpty())
            return Command{program, candidate.arguments};
    }
    return std::nullopt;
}

bool open()
{
    const auto found = command(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                               [](const QString &name) { return QStandardPaths::findExecutable(name); });
    if (!found)
        return false;
    // Nothing waits for the program; false when it cannot be started.
    return QProcess::startDetached(found->program, found->arguments);
}

} // namespace Lumio::OnlineAccounts
