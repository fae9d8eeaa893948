#pragma once

#include <chrono>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace Lumio::Bench {

// Runs the event loop until done() holds, woken by the sender's signal
// rather than by polling, so a waiting benchmark leaves the processor to the
// work it measures. Gives up after the bound; returns done().
template<typename T, typename Signal, typename Done>
bool waitFor(T *sender, Signal signal, Done done, std::chrono::milliseconds bound)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer expiry;
    expiry.setSingleShot(true);
    QObject::connect(&expiry, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&loop, &done](auto &&...) {
        if (done())
            loop.quit();
    });
    expiry.start(bound);
    loop.exec();
    return done();
}

// Deletes what was handed to deleteLater and handles what that posted.
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace Lumio::Bench
