#pragma once

#include <optional>

#include <QTest>

#include <QCoro/QCoroTask>

#include "Support/TestTime.h"

namespace Lumio::Test {

// Runs the event loop until task finishes (at most timeoutMs) and returns
// its value; aborts the test binary when it does not finish. The limit
// stretches with LUMIO_TEST_TIME_SCALE (Support/TestTime.h).
template<typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    std::optional<T> result;
    auto run = [&]() -> QCoro::Task<> { result.emplace(co_await std::move(task)); };
    auto running = run();
    if (!waitFor([&]() { return result.has_value(); }, timeoutMs))
        qFatal("awaited task did not finish");
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task, int timeoutMs = 20000)
{
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
    };
    auto running = run();
    if (!waitFor([&]() { return done; }, timeoutMs))
        qFatal("awaited task did not finish");
}

} // namespace Lumio::Test
