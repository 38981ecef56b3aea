#!/usr/bin/env bash
# check-seams passes on a tree whose dialogs stay in core/ui and platform, and fails on one
# with a message box planted elsewhere.
set -u
script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/core/ui" "$tree/src/platform" "$tree/src/board"
echo 'QMessageBox box; QFileDialog d;' > "$tree/src/core/ui/Ok.cpp"
echo 'QColorDialog c;' > "$tree/src/platform/Ok.cpp"
echo 'int x;' > "$tree/src/board/Clean.cpp"
if ! "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: clean tree refused"; exit 1; fi
for cls in QMessageBox QFileDialog QInputDialog QColorDialog QFontDialog QPrintDialog QPageSetupDialog; do
    echo "void f() { $cls::getSomething(); }" > "$tree/src/board/Planted.h"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted $cls not caught"; exit 1; fi
done
rm "$tree/src/board/Planted.h"
echo "void f() { QMessageBoxLike x; }" > "$tree/src/board/Near.cpp"
if ! "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: a longer name was taken for a dialog"; exit 1; fi
echo "check-seams test passed"
