#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program as a native Wayland client of a headless weston of its own.
#   usage: run-under-weston.sh PROGRAM [ARGS...]
set -euo pipefail
command -v weston >/dev/null || { echo "weston is not installed (scripts/install-deps test)" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket="qirvo-test-$$"
export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$runtime"' EXIT

for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }

unset DISPLAY
# Some of the Wayland libraries' allocations come through plugins that are unloaded before
# the leak check: with full stacks the leak suppressions can still tell whose they are.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
