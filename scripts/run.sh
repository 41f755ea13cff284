#!/usr/bin/env bash
# Installs dependencies, builds the client and runs it. Arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target quillbrook
exec ./build/apps/quillbrook/quillbrook "$@"
