#!/usr/bin/env bash
# Installs what is needed, builds the application (no tests, no benchmarks)
# and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-options.sh"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/app" "${lumio_build_options[@]}" -DLUMIO_BUILD_TESTS=OFF
exec "$root/build/app/src/lumio" "$@"
