#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the core tests (all
# but the widget tests) under AddressSanitizer and UndefinedBehaviorSanitizer,
# the widget tests in a build with the application. Each test is compiled
# once, which keeps a cold run on two cores well under twenty minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# Tests are built without optimisation or debug information: they compile
# several times faster, and the heavy lifting (Qt, Tesseract, libical) runs in
# the system's optimised libraries anyway.
# The gold linker links the many test programs faster than the default one.
# The libraries are compiled in batches of files: each batch reads the
# project's headers once instead of once a file.
fast=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=gold"
      -DLUMIO_BUILD_BENCH=OFF -DLUMIO_UNITY=ON)
bash "$root/scripts/build.sh" "$root/build/test" "${fast[@]}" -DLUMIO_BUILD_CORE_TESTS=OFF
bash "$root/scripts/build.sh" "$root/build/sanitize" "${fast[@]}" \
    -DLUMIO_SANITIZE="address;undefined" -DLUMIO_BUILD_APP=OFF

jobs=$(nproc)
bash "$root/scripts/test-session.sh" bash -c "
    set -e
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir '$root/build/sanitize' --output-on-failure -j $jobs
    ctest --test-dir '$root/build/test' --output-on-failure -j $jobs
"
