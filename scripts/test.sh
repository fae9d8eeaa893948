#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on code built as the
# application users run is built (scripts/build-options.sh):
# - the application and the widget tests in the application's own build tree;
# - the core tests (all but the widget tests) in a second tree, on optimized
#   code under AddressSanitizer and UndefinedBehaviorSanitizer;
# - the core tests of the coroutine-heavy flows (label "memcheck") in the
#   application's tree too, once as they are and once under valgrind, which
#   also sees what goes wrong inside Qt's own code (a value freed through a
#   coroutine's temporary and read by Qt afterwards), where the sanitizers
#   do not look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-options.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/app" "${lumio_build_options[@]}" \
    -DLUMIO_BUILD_TESTS=ON -DLUMIO_BUILD_CORE_TESTS=OFF
# The sanitizer tree optimizes the program's code at -O1 (instrumented code
# takes the compiler three times as long at -O2). The tests' own code
# (drivers, fakes, harness) is compiled without optimization or debug
# information, under AddressSanitizer's heap and stack checks but not the
# checks of undefined behaviour or of locals used after their scope, which
# cost the compiler more than the rest of that code. All of it keeps a cold
# run on two cores under twenty minutes.
test_code_options="-O0;-g0;-fno-sanitize=undefined,float-cast-overflow;-fno-sanitize-address-use-after-scope"
bash "$root/scripts/build.sh" "$root/build/sanitize" "${lumio_build_options[@]}" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF "-DLUMIO_TEST_CODE_OPTIONS=$test_code_options"

jobs=$(nproc)
# Tests write only into build/ and their own temporary folders. In a git
# checkout, what the checkout holds (tracked and untracked files; the
# ignored build trees aside) is noted before the tests and again after: the
# run fails naming every file that appeared, changed or went away.
checkout_state=$(mktemp)
trap 'rm -f "$checkout_state"' EXIT
python3 "$root/scripts/checkout-state.py" record "$root" "$checkout_state"
status=0
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' --output-on-failure -j $jobs
    ctest --test-dir '$root/build/app' --output-on-failure -j $jobs
    python3 '$root/scripts/valgrind-tests.py' '$root/build/app' --label memcheck --jobs $jobs
" || status=$?
python3 "$root/scripts/checkout-state.py" compare "$root" "$checkout_state" || status=1
exit "$status"
