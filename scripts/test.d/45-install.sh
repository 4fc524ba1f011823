#!/usr/bin/env bash
# The install step as desktops rely on it: the app preset's build installed
# into a temporary prefix gives the program, its three icons (the window
# icon's picture, enlarged) and a valid desktop entry naming them; then,
# with that build tree moved away, the installed program started from / on
# an Xvfb of its own shows the duck, and its windows carry the class the
# entry names.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset app >/dev/null
cmake --build --preset app -j "$(nproc)"
# The launcher comes from the dev build: the app preset builds no tests.
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target linux_desktop_tool
launcher="$PWD/build/dev/tests/linux/linux_desktop_tool"

id=br.lumbo.desktop
work=$(mktemp -d)
# A space in the prefix, which the entry's Exec must quote.
prefix="$work/the prefix"
moved_build=build/app.moved-by-install-test
restore() {
  if [ -d "$moved_build" ]; then mv "$moved_build" build/app; fi
  rm -rf "$work"
}
trap restore EXIT
trap 'exit 1' INT TERM
fail() { echo "45-install: $*" >&2; exit 1; }

echo "--- install: into $prefix"
cmake --install build/app --prefix "$prefix"

echo "--- install: files"
expected="bin/lumbo
share/applications/$id.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png"
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$installed") || true)"
[ -x "$prefix/bin/lumbo" ] || fail "bin/lumbo is not executable"

echo "--- install: icons"
icons="$prefix/share/icons/hicolor"
node tests/install/installed_icons.mjs webview/icons/window_icon.txt \
  "$icons/32x32/apps/$id.png=32" "$icons/128x128/apps/$id.png=128" "$icons/256x256/apps/$id.png=256"

echo "--- install: desktop entry"
entry="$prefix/share/applications/$id.desktop"
# Hints count too: one would say a desktop may file the entry badly.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "\"$prefix/bin/lumbo\"" ] || fail "Exec is $(value Exec)"
[ "$(value TryExec)" = "$prefix/bin/lumbo" ] || fail "TryExec is $(value TryExec)"
[ "$(value Icon)" = "$id" ] || fail "Icon is $(value Icon)"

echo "--- install: the installed program, from /, without its build tree"
mv build/app "$moved_build"
classes=$(cd / && "$launcher" launch "$prefix/bin/lumbo") || fail "the installed program did not show its windows"
mv "$moved_build" build/app
echo "$classes"
startup_class=$(value StartupWMClass)
[ "$(echo "$classes" | awk '{print $3}' | sort -u)" = "$startup_class" ] ||
  fail "StartupWMClass $startup_class is not the windows' class"
echo "--- install: passed"
