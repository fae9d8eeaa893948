#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on code built as the
# application users run is built (scripts/build-options.sh):
# - the application and the widget tests in the application's own build tree;
# - the core tests (all but the widget tests) in a second tree with the same
#   optimization under AddressSanitizer and UndefinedBehaviorSanitizer, so a
#   memory fault that only optimized code shows stops the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-options.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/app" "${lumio_build_options[@]}" \
    -DLUMIO_BUILD_TESTS=ON -DLUMIO_BUILD_CORE_TESTS=OFF
# The tests' own code (drivers, fakes, harness) is compiled there without
# optimization or debug information, which keeps a cold run on two cores
# under twenty minutes; the program's code it drives is built as above.
bash "$root/scripts/build.sh" "$root/build/sanitize" "${lumio_build_options[@]}" \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF "-DLUMIO_TEST_CODE_OPTIONS=-O0;-g0"

jobs=$(nproc)
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' --output-on-failure -j $jobs
    ctest --test-dir '$root/build/app' --output-on-failure -j $jobs
"
