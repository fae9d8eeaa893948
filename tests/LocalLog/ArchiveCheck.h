#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace Lumio::Test {

struct ToolRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs an installed program to completion (at most a minute).
ToolRun runTool(const QString &program, const QStringList &arguments);

// Runs python3 -c script with the arguments and parses what it prints as
// JSON; a null document when the script fails (its errors are logged).
QJsonDocument runPython(const char *script, const QStringList &arguments);

} // namespace Lumio::Test
