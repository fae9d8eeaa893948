#pragma once

#include <QDateTime>

namespace Lumio {

// The one source of "now". Pass a const Clock& so tests can use a FakeClock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace Lumio
