/*
 * A Clock whose now() returns a held moment that changes only through set or advance(seconds),
 * giving tests exact control of time.
 */
#pragma once

#include "Platform/Clock.h"

namespace Lumio::Test {

class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 10), QTime(9, 0))) : m_now(std::move(start)) {}

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &moment) { m_now = moment; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace Lumio::Test
