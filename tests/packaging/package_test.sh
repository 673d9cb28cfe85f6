#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks its contents and metadata, installs the tree
# into a temporary prefix and runs the installed program's --version, --help and a bad option.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/pkg/tracelynx_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/tracelynx /usr/bin/tracelynx-devsim /usr/bin/tracelynx-capture /usr/share/applications/tracelynx.desktop \
         /usr/share/metainfo/com.orbvex.tracelynx.metainfo.xml \
         /usr/share/icons/hicolor/16x16/apps/tracelynx.png /usr/share/icons/hicolor/48x48/apps/tracelynx.png \
         /usr/share/icons/hicolor/256x256/apps/tracelynx.png \
         /usr/share/tracelynx/Tracelynx_DP/Tracelynx_DP.h /usr/share/tracelynx/Tracelynx_DP/Tracelynx_DP.c \
         /usr/share/tracelynx/Tracelynx_DP/README.md; do
  grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6core6 libqt6widgets6 libqt6serialport6 libqcustomplot qt6-qpa-plugins; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/tracelynx.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.orbvex.tracelynx.metainfo.xml" >"$work/as.log" 2>&1 \
  || { cat "$work/as.log"; fail "metainfo"; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
export ASAN_OPTIONS=detect_leaks=0
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
[ "$("$work/prefix/bin/tracelynx" --version)" = "tracelynx @PROJECT_VERSION@" ] || fail "--version"
"$work/prefix/bin/tracelynx" --help | grep -q -- "--version" || fail "--help"
set +e
"$work/prefix/bin/tracelynx" --no-such-option 2>"$work/err"; status=$?
set -e
[ "$status" -eq 2 ] || fail "unknown option gave status $status"
grep -q "unknown option '--no-such-option'" "$work/err" || fail "unknown option message"
"$work/prefix/bin/tracelynx-devsim" --help | grep -q -- "--replay" || fail "devsim --help"
"$work/prefix/bin/tracelynx-capture" --help | grep -q -- "--echo-text" || fail "capture --help"
echo "package $(basename "$deb"): $(wc -l <"$work/files") entries; 1 passed, 0 failed"
