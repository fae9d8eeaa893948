/*
 * Counts a toast's time down using wall-clock differences from the injected Clock rather than by
 * counting ticks, so a late timer still takes off the real time that passed.
 */
#include "Theme/ToastCountdown.h"

#include <cmath>

#include "Platform/Clock.h"

namespace Lumio {

ToastCountdown::ToastCountdown(const Clock &clock, QObject *parent) : QObject(parent), m_clock(clock)
{
    m_timer.setInterval(tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ToastCountdown::tick);
}

ToastCountdown::~ToastCountdown() = default;

void ToastCountdown::start(double duration)
{
    m_hovered.clear();
    m_remaining = duration;
    m_lastTick = m_clock.now();
    m_running = true;
    // Written as !(duration > 0) so that NaN also finishes at once.
    if (!(duration > 0)) {
        finish();
        return;
    }
    m_timer.start();
}

void ToastCountdown::stop()
{
    m_running = false;
    m_timer.stop();
}

void ToastCountdown::setHovered(int copy, bool hovered)
{
    if (hovered)
        m_hovered.insert(copy);
    else
        m_hovered.remove(copy);
}

void ToastCountdown::tick()
{
    if (!m_running)
        return;
    const QDateTime now = m_clock.now();
    // A clock that steps backward counts as no time passed, never as time added.
    const double elapsed = std::max<qint64>(0, m_lastTick.msecsTo(now)) / 1000.0;
    m_lastTick = now;
    // m_lastTick advances even while hovered, so the paused span is never charged once hovering
    // ends.
    if (!isHovered())
        m_remaining -= elapsed;
    // A thousandth of a second of slack keeps timer jitter from adding a tick.
    if (m_remaining <= 0.001)
        finish();
}

void ToastCountdown::finish()
{
    stop();
    Q_EMIT finished();
}

} // namespace Lumio
