#!/usr/bin/env bash
# The package check `make test` runs after `make deb`:
#  - the .deb is named velora-md_<project version>_<arch>.deb, depends on the
#    libraries and fonts the program needs, and lintian finds nothing;
#  - its desktop entry and metainfo pass desktop-file-validate and
#    `appstreamcli validate`;
#  - the copy unpacked with `dpkg -x` starts the way a file manager starts it
#    (`gio open` on a Markdown file, through the desktop entry), under Xvfb
#    and a private session bus; its window appears with the WM class the
#    desktop entry names, its native title names the file, and a screenshot
#    of the window goes to build/screenshots/package-installed.png;
#  - `make install DESTDIR=…` makes xdg-mime name our desktop entry as the
#    application for text/markdown, and `make uninstall` removes every file
#    it wrote.
# Prints "package test: PASS" or "package test: FAIL: <what>" last; exits
# non-zero on failure. HOST_DIR and DEB_DIR as in the Makefile.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

readonly app_id=io.veloramd.VeloraMD
host_dir=$(realpath -m "${HOST_DIR:-build/host}")
deb_dir=$(realpath -m "${DEB_DIR:-$host_dir/packages}")
work=$host_dir/package-test
screenshot=$root/build/screenshots/package-installed.png

fail() {
  echo "package test: FAIL: $*"
  exit 1
}
step() { echo "== $*"; }

# --- inside Xvfb: start the unpacked copy and look at its window -----------
# Runs as `package_test.sh --on-display` under xvfb-run and dbus-run-session.
run_unpacked_copy() {
  local unpacked=$work/unpacked
  local note=$work/notes/パッケージ確認.md
  mkdir -p "$work/notes" "$work/home"
  printf '# パッケージから起動\n\n`dpkg -x` で展開したコピーを `gio open` で開きました。 😀\n\n- 日本語の本文\n- **太字** と `コード`\n' >"$note"

  # A private home, and our desktop entry first among the data folders; the
  # system's folders stay for the MIME database, schemas and themes.
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
  export XDG_CACHE_HOME=$work/home/cache XDG_STATE_HOME=$work/home/state XDG_CONFIG_DIRS=$work/home/config-dirs
  export XDG_DATA_DIRS=$unpacked/usr/share:/usr/share
  export PATH=$unpacked/usr/bin:$PATH
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_SCALE=1 GDK_DPI_SCALE=1
  unset XDG_CURRENT_DESKTOP

  gio open "$note" || fail "gio open could not start an application for $note"

  local window=""
  for _ in $(seq 60); do
    window=$(xdotool search --onlyvisible --name 'Velora MD' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || fail "no window named Velora MD appeared within 30 s"

  app_pid=$(xdotool getwindowpid "$window")
  trap 'kill "$app_pid" 2>/dev/null || true' EXIT
  local running
  running=$(readlink "/proc/$app_pid/exe")
  [ "$running" = "$unpacked/usr/bin/velora-md" ] || fail "the window belongs to $running, not the unpacked copy"

  local wm_class startup_class
  wm_class=$(xprop -id "$window" WM_CLASS)
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$unpacked/usr/share/applications/$app_id.desktop")
  case "$wm_class" in
    *"\"$startup_class\""*) ;;
    *) fail "StartupWMClass=$startup_class matches neither name of the window's $wm_class" ;;
  esac
  echo "window $window of $running; $wm_class"

  # The page is drawn once the window shows more than a few flat colours.
  local colours=0
  for _ in $(seq 40); do
    colours=$(import -window "$window" png:- 2>/dev/null | convert - -format %k info: 2>/dev/null || echo 0)
    [ "$colours" -ge 200 ] && break
    sleep 0.5
  done
  [ "$colours" -ge 200 ] || fail "the window stayed blank ($colours colours after 20 s)"
  # The file gio handed over is open once the native title names it.
  local title="" name
  name=$(basename "$note")
  for _ in $(seq 40); do
    title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    [[ "$title" == *"$name"* ]] && break
    sleep 0.5
  done
  [[ "$title" == *"$name"* ]] || fail "the window's title '$title' does not name $name after 20 s"
  sleep 1 # the editor's fonts and the outline settle
  mkdir -p "$(dirname "$screenshot")"
  # The window alone: the screen around it is empty without a desktop.
  import -window "$window" "$screenshot"
  echo "screenshot: $screenshot"
}

if [ "${1:-}" = "--on-display" ]; then
  run_unpacked_copy
  exit 0
fi

# --- the package -----------------------------------------------------------
started=$(date +%s)
rm -rf "$work"
mkdir -p "$work"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$host_dir/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $host_dir/CMakeCache.txt"
deb=$deb_dir/velora-md_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "$deb is missing (make deb writes it)"
step "package $deb"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for needed in libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1 'libicu[0-9]+' fonts-noto-cjk fonts-noto-color-emoji; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed"
done

step "lintian"
lintian_out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || {
  echo "$lintian_out"
  fail "lintian reports errors or warnings"
}
grep -v 'running with root privileges' <<<"$lintian_out" || true
echo "lintian: no errors, no warnings"

dpkg -x "$deb" "$work/unpacked"
# What dpkg's triggers do when it installs the package: without the MIME
# cache neither GIO nor xdg-mime knows which types the entry opens.
scripts/desktop_caches.sh "$work/unpacked/usr/share"
desktop_entry=$work/unpacked/usr/share/applications/$app_id.desktop
metainfo=$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml

step "desktop-file-validate"
desktop-file-validate "$desktop_entry" || fail "desktop-file-validate rejects $desktop_entry"
echo "desktop entry valid"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"

step "the unpacked copy under Xvfb"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- "$0" --on-display ||
  fail "the run of the unpacked copy failed (see above)"

# --- make install DESTDIR=… and xdg-mime -----------------------------------
step "make install DESTDIR"
destdir=$work/destdir
manifest=$host_dir/install_manifest.txt
# The manifest of a real install must survive this trial one.
[ -f "$manifest" ] && cp "$manifest" "$work/install_manifest.kept"
restore_manifest() {
  if [ -f "$work/install_manifest.kept" ]; then cp "$work/install_manifest.kept" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT

make --no-print-directory install DESTDIR="$destdir" HOST_DIR="$host_dir" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "make install DESTDIR=$destdir failed"
}
grep -q "^/usr/local/share/applications/$app_id.desktop$" "$manifest" ||
  fail "the install manifest lists no desktop entry under /usr/local"
while IFS= read -r file || [ -n "$file" ]; do
  [ -f "$destdir$file" ] || fail "make install did not write $destdir$file"
done <"$manifest"
echo "$(grep -c '' "$manifest") files installed under $destdir/usr/local"

# What a real `make install` does after copying (DESTDIR is empty there).
scripts/desktop_caches.sh "$destdir/usr/local/share"
mkdir -p "$work/xdg/data" "$work/xdg/config" "$work/xdg/config-dirs"
default_app=$(env -i PATH="$PATH" HOME="$work/xdg" \
  XDG_DATA_DIRS="$destdir/usr/local/share" XDG_DATA_HOME="$work/xdg/data" \
  XDG_CONFIG_HOME="$work/xdg/config" XDG_CONFIG_DIRS="$work/xdg/config-dirs" \
  xdg-mime query default text/markdown)
echo "xdg-mime query default text/markdown: $default_app"
[ "$default_app" = "$app_id.desktop" ] || fail "xdg-mime names '$default_app' for text/markdown"

step "make uninstall DESTDIR"
make --no-print-directory uninstall DESTDIR="$destdir" HOST_DIR="$host_dir" >"$work/uninstall.log" 2>&1 || {
  cat "$work/uninstall.log"
  fail "make uninstall failed"
}
left=$(find "$destdir" -type f ! -path "*/applications/mimeinfo.cache")
[ -z "$left" ] || fail "make uninstall left files behind: $left"
echo "every installed file removed"

echo "package test: PASS ($(basename "$deb"), $(($(date +%s) - started)) s)"
