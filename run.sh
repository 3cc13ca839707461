#!/usr/bin/env bash
# Installs what is missing, builds Drovel in Release and starts it.
# Usage: ./run.sh [bodrel file]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DDROVEL_TESTS=OFF -DDROVEL_BENCH=OFF >/dev/null
cmake --build "$top/build" --target drovel -j"$(nproc)"
exec "$top/build/bin/drovel" "$@"
