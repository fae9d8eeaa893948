#pragma once

// Limits on how long a test waits, which the test session can stretch.
//
// A test waits for what it expects with QTRY_VERIFY and its kin, Test::waitFor
// or a QSignalSpy, each with a limit (five seconds unless given). Under
// valgrind the program runs twenty to fifty times slower than natively, and a
// limit that is ample natively runs out before the awaited thing happens.
// LUMIO_TEST_TIME_SCALE in the environment multiplies every such limit
// (scripts/valgrind-tests.py sets it); unset, the limits are as written.
//
// Waits that check that something does NOT happen within a while
// (`QVERIFY(!QTest::qWaitFor(..., 500))`, `QTest::qWait(20)` before a
// QCOMPARE of a count) keep their fixed time: stretching them would only
// make the slow run slower.

#include <utility>

#include <QTest>

namespace Lumio::Test {

// The factor of LUMIO_TEST_TIME_SCALE; 1 when unset or not a number above 1.
double timeScale();

// A limit of ms milliseconds, stretched by timeScale().
int scaled(int ms);

// QTest::qWaitFor with a stretched limit.
template<typename Predicate>
[[nodiscard]] bool waitFor(Predicate predicate, int timeoutMs = 5000)
{
    return QTest::qWaitFor(std::move(predicate), scaled(timeoutMs));
}

// QTest::qWaitForWindowExposed and qWaitForWindowActive with stretched limits
// (a QWidget or a QWindow).
template<typename Window>
[[nodiscard]] bool waitForWindowExposed(Window *window, int timeoutMs = 5000)
{
    return QTest::qWaitForWindowExposed(window, scaled(timeoutMs));
}

template<typename Window>
[[nodiscard]] bool waitForWindowActive(Window *window, int timeoutMs = 5000)
{
    return QTest::qWaitForWindowActive(window, scaled(timeoutMs));
}

} // namespace Lumio::Test

// Every QTRY_* macro of Qt Test (Qt 6.4: qtestcase.h) waits through
// QTRY_IMPL; this one polls as often as Qt's and stretches the limit. Each
// test file includes it through Support/TestMain.h.
#ifndef QTRY_IMPL
#error "Qt Test no longer defines QTRY_IMPL: stretch the QTRY_* limits another way"
#endif
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                   \
    const int qt_test_step = (timeout) < 350 ? (timeout) / 7 + 1 : 50;             \
    const int qt_test_timeoutValue = Lumio::Test::scaled(timeout);                 \
    {                                                                              \
        QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)                   \
    }                                                                              \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
