#!/usr/bin/env bash
# A real Japanese input method (IBus with Mozc) on the X display the tests
# already use, for end-to-end tests that type Japanese as a user does.
#
#   scripts/input_method.sh start DIR   session bus, ibus-daemon, engine mozc-jp in hiragana;
#                                       writes DIR/env.sh (what a client needs) and DIR/ns
#   scripts/input_method.sh stop DIR    ends what start started, nothing else
#   DIR/ns COMMAND ...                  runs COMMAND beside the input method (the program
#                                       under test, or the WebDriver that starts it)
#
# Why the namespace: mozc_server refuses to run with uid 0, and the bus, ibus-daemon, the
# engine, the server and every client must share one uid (the bus and Mozc's IPC both check
# their peer's uid). So all of them run in one user namespace as "nobody", a uid that has a
# passwd entry, which ibus-daemon insists on. The X server may stay outside.
set -euo pipefail

command=${1:?start or stop}
dir=$(realpath -m "${2:?folder for the session}")

start() {
  : "${DISPLAY:?the input method needs an X display}"
  local tool
  for tool in ibus-daemon ibus dbus-daemon unshare /usr/lib/ibus-mozc/ibus-engine-mozc /usr/lib/mozc/mozc_server; do
    command -v "$tool" >/dev/null || { echo "input method: $tool is missing; scripts/setup.sh installs it" >&2; exit 1; }
  done
  mkdir -p "$dir"/{home,config/mozc,cache,run}
  chmod 700 "$dir/run"
  : > "$dir/pids"
  cat > "$dir/env.sh" <<ENV
export DISPLAY=$DISPLAY
export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/run/bus
export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus QT_IM_MODULE=ibus
ENV
  # The daemon's own settings and Mozc's live under the session folder.
  cat > "$dir/daemon_env.sh" <<ENV
. $dir/env.sh
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_CACHE_HOME=$dir/cache XDG_RUNTIME_DIR=$dir/run
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=dconf
ENV
  printf '#!/bin/sh\nexec unshare --user --map-user=65534 --map-group=65534 -- "$@"\n' > "$dir/ns"
  chmod +x "$dir/ns"
  # Mozc starts in hiragana instead of direct input (read when the engine starts).
  cat > "$dir/config/mozc/ibus_config.textproto" <<'CONFIG'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONFIG

  local in_session=(env -i PATH="$PATH" sh -c ". '$dir/daemon_env.sh'; exec \"\$@\"" sh "$dir/ns")
  nohup "${in_session[@]}" dbus-daemon --session --nofork --address="unix:path=$dir/run/bus" \
    >"$dir/dbus.log" 2>&1 &
  echo $! >> "$dir/pids"
  for _ in $(seq 50); do [ -S "$dir/run/bus" ] && break; sleep 0.1; done
  # Without -d the daemon ends with its parent: a shell stays as that parent.
  nohup "${in_session[@]}" sh -c 'ibus-daemon --replace --xim --panel=disable; echo "ibus-daemon exited $?"' \
    >"$dir/ibus.log" 2>&1 &
  echo $! >> "$dir/pids"
  for _ in $(seq 100); do "${in_session[@]}" ibus engine >/dev/null 2>&1 && break; sleep 0.2; done
  # `ibus engine NAME` exits 1 even when it switched: read the engine back.
  "${in_session[@]}" ibus engine mozc-jp >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    [ "$("${in_session[@]}" ibus engine 2>/dev/null)" = mozc-jp ] && break
    sleep 0.2
  done
  if [ "$("${in_session[@]}" ibus engine 2>/dev/null)" != mozc-jp ]; then
    echo "input method: the engine is not mozc-jp; ibus log:" >&2
    cat "$dir/ibus.log" >&2
    exit 1
  fi
  # Clients find the daemon through this address, whatever their own
  # configuration folder is.
  echo "export IBUS_ADDRESS='$("${in_session[@]}" ibus address)'" >> "$dir/env.sh"
  echo "input method ready: mozc-jp on $DISPLAY"
}

stop() {
  [ -f "$dir/run/bus" ] || [ -d "$dir/run" ] || exit 0
  # Everything the session started (the engine and the Mozc server too)
  # carries its runtime folder in its environment.
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    if tr '\0' '\n' 2>/dev/null < "/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$dir/run"; then
      kill "$pid" 2>/dev/null || true
    fi
  done
  [ -f "$dir/pids" ] && xargs -r kill < "$dir/pids" 2>/dev/null || true
}

case $command in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
