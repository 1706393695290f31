#!/usr/bin/env bash
# Configures and builds everything into build/, the game folder into
# build/game/. "-B DIR" first builds into DIR instead; every other argument
# goes to cmake (for example -DQUORVANE_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = "-B" ]; then
  build="$2"
  shift 2
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
