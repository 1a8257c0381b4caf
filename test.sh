#!/usr/bin/env bash
# Sets up, builds and runs every test. In CI (and by default) the tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer; SALTWIND_PRESET=debug or release picks another build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
preset=${SALTWIND_PRESET:-asan}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset "$preset" -j "$jobs" --timeout 600
