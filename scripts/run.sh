#!/usr/bin/env bash
# Installs dependencies, builds the client and runs it. Arguments go to the client.
# Unless another server is configured (QB_SERVER_HOST), the development server is
# started on 127.0.0.1 (port QB_SERVER_PORT, default 13425) and stopped when the client ends.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target quillbrook quillbrook-devserver

if [ -z "${QB_SERVER_HOST:-}" ]; then
  ./build/tools/devserver/quillbrook-devserver --port "${QB_SERVER_PORT:-13425}" &
  devserver=$!
  trap 'kill "$devserver" 2>/dev/null || true; wait "$devserver" 2>/dev/null || true' EXIT
fi

status=0
./build/apps/quillbrook/quillbrook "$@" || status=$?
exit "$status"
