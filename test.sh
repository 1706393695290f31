#!/usr/bin/env bash
# Sets up, builds and runs every test headless: the whole run sits under one
# virtual X display, sound goes to SDL's dummy driver unless a test picks the
# disk driver, and message boxes print instead of waiting.
#
# --sanitize runs the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/: a memory error, undefined
# behaviour or a leak fails the test that meets it. Benchmarks are left out
# of that build.
set -euo pipefail
cd "$(dirname "$0")"
build=build
cmake_args=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build=build-sanitize
    cmake_args=(-DQUORVANE_SANITIZE=ON -DQUORVANE_BENCH=OFF)
    ;;
  *)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
scripts/build.sh -B "$build" "${cmake_args[@]}"
export QUORVANE_HEADLESS=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
