#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on code built as the
# application users run is built (scripts/build-options.sh):
# - the application and the widget tests in the application's own build tree;
# - the core tests (all but the widget tests) in a second tree, on optimized
#   code under AddressSanitizer and UndefinedBehaviorSanitizer, so a memory
#   fault that only optimized code shows stops the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-options.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/app" "${lumio_build_options[@]}" \
    -DLUMIO_BUILD_TESTS=ON -DLUMIO_BUILD_CORE_TESTS=OFF
# There the program's code is optimized at -O1: instrumented code takes the
# compiler three times as long at -O2, and -O1 already moves, merges and
# drops what an unoptimized build keeps (a double free through a coroutine's
# temporaries shows as it does at -O2). The tests' own code (drivers, fakes,
# harness) is compiled without optimization or debug information. Both keep a
# cold run on two cores under twenty minutes.
bash "$root/scripts/build.sh" "$root/build/sanitize" "${lumio_build_options[@]}" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF "-DLUMIO_TEST_CODE_OPTIONS=-O0;-g0"

jobs=$(nproc)
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' --output-on-failure -j $jobs
    ctest --test-dir '$root/build/app' --output-on-failure -j $jobs
"
