#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the program (see build/saltwind --help).
# ./play.sh --web builds the web build instead and serves it on 127.0.0.1 (SALTWIND_PORT, default
# 8080; SALTWIND_HOST another address to listen on, e.g. for a phone on the same network).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--web" ]; then
  SALTWIND_JOBS=$jobs scripts/setup-web
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" --target saltwind
  exec node scripts/web-serve.mjs build/web/site "${SALTWIND_PORT:-8080}" "${SALTWIND_HOST:-127.0.0.1}"
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target saltwind
exec build/release/saltwind "$@"
