#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the whole run sits under one
# virtual X display, sound goes to SDL's dummy driver unless a test picks the
# disk driver, and message boxes print instead of waiting.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QUORVANE_HEADLESS=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
