#pragma once

#include <chrono>
#include <optional>

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include "Google/GoogleError.h"

namespace Lumio {

class ResultBoxSignal : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void settled();
};

// A one-shot hand-over from a loopback handler (or a cancellation) to the
// operation waiting for the browser: the first result wins, later ones are
// dropped. Main thread only. Hold it in a shared_ptr shared with the
// handlers.
template<typename T>
class ResultBox
{
public:
    void set(GoogleResult<T> result)
    {
        if (m_result)
            return;
        m_result.emplace(std::move(result));
        // The waiter resumes on the next turn of the event loop, never
        // inside the handler that set the result.
        QMetaObject::invokeMethod(&m_signal, &ResultBoxSignal::settled, Qt::QueuedConnection);
    }
    bool isSet() const { return m_result.has_value(); }

    // The first result, or GoogleError timedOut when none came in time.
    QCoro::Task<GoogleResult<T>> wait(std::chrono::milliseconds timeout)
    {
        if (!m_result) {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &m_signal,
                             [this]() { set(GoogleError::of(GoogleError::Kind::timedOut)); });
            timer.start(timeout);
            co_await qCoro(&m_signal, &ResultBoxSignal::settled);
        }
        GoogleResult<T> result = *m_result;
        co_return result;
    }

private:
    std::optional<GoogleResult<T>> m_result;
    ResultBoxSignal m_signal;
};

} // namespace Lumio
