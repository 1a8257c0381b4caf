#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the program (see build/saltwind --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target saltwind
exec build/release/saltwind "$@"
