#!/usr/bin/env bash
# Configures and builds everything into build/, the game folder into
# build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"
