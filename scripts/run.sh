#!/usr/bin/env bash
# Installs what is needed, builds the application (no tests, no benchmarks)
# and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/app" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMIO_BUILD_TESTS=OFF -DLUMIO_BUILD_BENCH=OFF
exec "$root/build/app/src/lumio" "$@"
