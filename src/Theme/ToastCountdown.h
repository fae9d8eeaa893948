#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace Lumio {

class Clock;

// The one countdown of the current toast, shared by every copy of its card:
// a quarter-second tick takes the time since the last tick off the remaining
// time unless some copy is hovered, so hovering either copy pauses the toast
// for both and leaving resumes it where it stood. A duration of 0 or less
// (or not a number) ends at once.
class ToastCountdown : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastCountdown)

public:
    static constexpr int tickMilliseconds = 250;

    explicit ToastCountdown(const Clock &clock, QObject *parent = nullptr);
    ~ToastCountdown() override;

    // Starts afresh for a toast of duration seconds; finished() may follow at
    // once. Hovering from the previous toast is forgotten.
    void start(double duration);
    // Stops without finishing.
    void stop();

    // Copy (any number naming one card) is hovered or no longer.
    void setHovered(int copy, bool hovered);
    bool isHovered() const { return !m_hovered.isEmpty(); }
    bool isRunning() const { return m_running; }
    double remaining() const { return m_remaining; }

    // One tick; the timer calls it, tests may too.
    void tick();

Q_SIGNALS:
    void finished();

private:
    void finish();

    const Clock &m_clock;
    QTimer m_timer;
    QSet<int> m_hovered;
    QDateTime m_lastTick;
    double m_remaining = 0;
    bool m_running = false;
};

} // namespace Lumio
