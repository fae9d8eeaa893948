#pragma once

#include <QString>

namespace Lumio {

// The expert's identity as printed in the activity log.
struct LogProfile
{
    QString name;
    QString rumpun;
    QString level;
    QString squad;
    QString platform;

    friend bool operator==(const LogProfile &, const LogProfile &) = default;
};

} // namespace Lumio
