/*
 * Runs external programs for tests: runTool starts a program, waits for it, and collects its exit
 * code, standard output and standard error. runPython runs an inline script through python3 with
 * runTool and parses what it printed as JSON.
 */
#include "ArchiveCheck.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>

namespace Lumio::Test {

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // 60 s to start and 180 s to finish; on either failure the process is killed and reaped, and
    // errors gets QProcess's message.
    if (!process.waitForStarted(60000) || !process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        run.errors = process.errorString().toUtf8();
        return run;
    }
    // A crash reports exit code -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

QJsonDocument runPython(const char *script, const QStringList &arguments)
{
    // Debian's own interpreter carries the Debian modules (openpyxl).
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    const ToolRun run = runTool(python,
                                QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // A failed script gives a null document.
    if (run.exitCode != 0) {
        qWarning().noquote() << "python3 failed:" << QString::fromUtf8(run.errors);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.output, &error);
    // Unparsable output is logged (first 500 bytes) and the null document is still returned.
    if (error.error != QJsonParseError::NoError)
        qWarning().noquote() << "python3 printed no JSON:" << QString::fromUtf8(run.output.left(500));
    return document;
}

} // namespace Lumio::Test
