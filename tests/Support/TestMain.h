#pragma once

// The test classes of one kind share one program: each class registers itself
// under its own name, and the program runs the class its first argument names
// (`CoreTests TestActivityStore -v2`), in a process of its own as before.
// Compiling and linking one program instead of one per class is most of what
// a cold build of the tests saves.
//
// LUMIO_TEST_MAIN and LUMIO_TEST_GUILESS_MAIN take the place of Qt's
// QTEST_MAIN and QTEST_GUILESS_MAIN, with the same application object.
//
// With it every test file includes Support/TestTime.h, by which the limits of
// the QTRY_* macros stretch with LUMIO_TEST_TIME_SCALE (a program with a main
// of its own includes that header itself).

#include <QTest>

#include "Support/TestTime.h"

namespace Lumio::Test {

using TestClassMain = int (*)(int argc, char *argv[]);

// Called from static initialisers; the name must be unique in the program.
bool registerTestClass(const char *name, TestClassMain main);

} // namespace Lumio::Test

#define LUMIO_TEST_WRAPPER(TestObject, ...)                                                      \
    namespace {                                                                                  \
    int run##TestObject(int argc, char *argv[])                                                  \
    {                                                                                            \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                       \
        __VA_ARGS__                                                                              \
        TestObject tc;                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }                                                                                            \
    [[maybe_unused]] const bool TestObject##Registered =                                         \
        Lumio::Test::registerTestClass(#TestObject, &run##TestObject);                           \
    }

#define LUMIO_TEST_MAIN(TestObject) LUMIO_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define LUMIO_TEST_GUILESS_MAIN(TestObject) LUMIO_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
