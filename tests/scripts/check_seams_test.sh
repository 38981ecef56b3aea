#!/usr/bin/env bash
# check-seams passes on a tree whose dialogs stay in core/ui and platform and whose file reads
# and writes stay in the platform's file module, and fails on one with any of them planted
# elsewhere.
set -u
script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/core/ui" "$tree/src/platform" "$tree/src/board"
echo 'QMessageBox box; QFileDialog d;' > "$tree/src/core/ui/Ok.cpp"
echo 'QColorDialog c;' > "$tree/src/platform/Ok.cpp"
echo 'QSaveFile f; f.readAll(); std::ifstream in; fopen("x", "r");' > "$tree/src/platform/SafeFile.cpp"
echo 'class QSaveFile;' > "$tree/src/platform/SafeFile.h"
echo 'int x;' > "$tree/src/board/Clean.cpp"
if ! "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: clean tree refused"; exit 1; fi
for cls in QMessageBox QFileDialog QInputDialog QColorDialog QFontDialog QPrintDialog QPageSetupDialog; do
    echo "void f() { $cls::getSomething(); }" > "$tree/src/board/Planted.h"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted $cls not caught"; exit 1; fi
done
rm "$tree/src/board/Planted.h"
planted=(
    'QFile file(path); file.open(QIODevice::WriteOnly);'
    'QFile page;'
    'auto page = std::make_unique<QFile>(path);'
    'QFile* page = new QFile(path);'
    'QSaveFile file(path);'
    'const QByteArray b = file.readAll();'
    'const QByteArray b = device->readAll();'
    'auto f = &QFile::readAll;'
    'QFile::copy(from, to);'
    'std::ifstream in(name);'
    'std::ofstream out(name);'
    'std::fstream io(name);'
    'FILE* f = fopen(name, "w");'
    'FILE* f = std::fopen(name, "r");'
    'FILE* f = fdopen(fd, "r");'
)
for line in "${planted[@]}"; do
    echo "void f() { $line }" > "$tree/src/board/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$line' not caught"; exit 1; fi
    # The platform layer outside its file module is no exception.
    mv "$tree/src/board/Planted.cpp" "$tree/src/platform/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: '$line' in another platform file not caught"; exit 1; fi
    rm "$tree/src/platform/Planted.cpp"
done
echo "void f() { QMessageBoxLike x; p.readAllStandardError(); QSaveFileName n; my_fopen(x); QFile::remove(p); QFile::exists(p); QFileInfo info(p); }" > "$tree/src/board/Near.cpp"
if ! "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: a longer name was taken for a dialog or a file call"; exit 1; fi
echo "check-seams test passed"
