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
  port="${QB_SERVER_PORT:-13425}"
  log="$(mktemp)"
  ./build/tools/devserver/quillbrook-devserver --port "$port" 2> >(tee "$log" >&2) &
  devserver=$!
  trap 'kill "$devserver" 2>/dev/null || true; wait "$devserver" 2>/dev/null || true; rm -f "$log"' EXIT
  # Wait until it listens, or until it has given up.
  for _ in $(seq 100); do
    grep -q "listening on" "$log" && break
    if ! kill -0 "$devserver" 2>/dev/null; then
      echo "run.sh: the development server could not listen on 127.0.0.1:$port (see above); is another one running?" >&2
      exit 1
    fi
    sleep 0.1
  done
  if ! grep -q "listening on" "$log"; then
    echo "run.sh: the development server did not start listening on 127.0.0.1:$port" >&2
    exit 1
  fi
fi

if [ -n "${QB_HEADLESS:-}" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  echo "run.sh: no display (or QB_HEADLESS is set): the client runs without a window" >&2
fi

status=0
./build/apps/quillbrook/quillbrook "$@" || status=$?
exit "$status"
