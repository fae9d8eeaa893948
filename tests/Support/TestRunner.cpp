/*
 * Runs one named Qt Test class per invocation, chosen from a name-keyed table that
 * registerTestClass fills and aborts on when a name repeats. main passes that class the program
 * name followed by the remaining arguments. An OwnHome value lives for the whole run of the class.
 */
#include "Support/TestMain.h"
#include "Support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Lumio::Test {
namespace {

std::map<std::string, TestClassMain> &testClasses()
{
    // A function-local static is built on first call, so a registration made during another file's
    // static initialization still finds the map ready.
    static std::map<std::string, TestClassMain> classes;
    return classes;
}

} // namespace

bool registerTestClass(const char *name, TestClassMain main)
{
    const bool added = testClasses().emplace(name, main).second;
    if (!added) {
        std::fprintf(stderr, "Test class %s is registered twice\n", name);
        std::abort();
    }
    return added;
}

} // namespace Lumio::Test

// Usage: <program> <TestClass> [Qt Test options and test functions...]
//        <program> --list
int main(int argc, char *argv[])
{
    const auto &classes = Lumio::Test::testClasses();
    // With no class named, the sorted names go to stderr and the exit code is 2; with --list they
    // go to stdout and the code is 0.
    if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
        if (argc < 2)
            std::fprintf(stderr, "Usage: %s <TestClass> [Qt Test options...]\nTest classes:\n", argv[0]);
        for (const auto &[name, main] : classes)
            std::fprintf(argc < 2 ? stderr : stdout, "%s\n", name.c_str());
        return argc < 2 ? 2 : 0;
    }
    const auto found = classes.find(argv[1]);
    if (found == classes.end()) {
        std::fprintf(stderr, "%s: no test class named %s (--list names them)\n", argv[0], argv[1]);
        return 2;
    }
    // The class sees the program's name followed by its own arguments.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    // argv[0] plus argv[2..argc-1] makes argc - 1 entries; the trailing null is not counted.
    int count = argc - 1;
    const Lumio::Test::OwnHome home;
    return found->second(count, arguments.data());
}
