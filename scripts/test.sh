#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite, then
# the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash "$root/scripts/build.sh" "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF -DLUMIO_BUILD_BENCH=OFF

jobs=$(nproc)
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ctest --test-dir '$root/build/release' --output-on-failure -j $jobs
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' -L core --output-on-failure -j $jobs
"
