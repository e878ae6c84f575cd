#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a fresh, unlocked GNOME Keyring of its own, so the secret
# service path is tested for real without touching anyone's keyring. Exits 77 (skipped) when the tools are missing
# or the keyring cannot start here.
set -u
command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null && command -v dbus-send >/dev/null ||
  { echo "with_secret_service: dbus-run-session, dbus-send or gnome-keyring-daemon missing"; exit 77; }
work=$(mktemp -d /tmp/zt-keyring.XXXXXX)
trap 'rm -rf "$work"' EXIT
dbus-run-session -- bash -c '
  work=$1; shift
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/home/.local/share"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  printf zentaro-test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  if ! kill -0 "$keyring" 2>/dev/null; then echo "with_secret_service: the keyring did not start"; exit 77; fi
  ZT_SECRET_SERVICE=1 "$@"
  status=$?
  kill "$keyring" 2>/dev/null
  wait "$keyring" 2>/dev/null
  exit $status' _ "$work" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
