#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite, then
# the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# Tests are built without optimisation (and without debug information outside
# the sanitizer build, where it names the lines in reports): they compile
# several times faster, and the heavy lifting (Qt, Tesseract, libical) runs in
# the system's optimised libraries anyway.
bash "$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0" \
    -DLUMIO_BUILD_BENCH=OFF
bash "$root/scripts/build.sh" "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF -DLUMIO_BUILD_BENCH=OFF

jobs=$(nproc)
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ctest --test-dir '$root/build/test' --output-on-failure -j $jobs
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' -L core --output-on-failure -j $jobs
"
