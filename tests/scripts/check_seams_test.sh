#!/usr/bin/env bash
# check-seams passes on a tree whose dialogs stay in core/ui and platform and whose file reads
# and writes stay in the platform's file module, and fails on one with any of them planted
# elsewhere. The build's tests check the source itself: the entry that does, run on a copy of the
# source, passes it as it is and fails it with a violation planted in one of its files.
# Usage: check_seams_test.sh <check-seams> <build folder>
set -u
script="$1"
build="$2"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
# passes <what>: the tree as it stands must pass, else the test fails saying what was refused.
passes() {
    "$script" "$tree" >/dev/null 2>&1 || { echo "FAIL: $1"; exit 1; }
}
mkdir -p "$tree/src/core/ui" "$tree/src/platform" "$tree/src/board"
echo 'QMessageBox box; QFileDialog d;' > "$tree/src/core/ui/Ok.cpp"
echo 'QColorDialog c;' > "$tree/src/platform/Ok.cpp"
echo 'QSaveFile f; f.readAll(); std::ifstream in; fopen("x", "r");' > "$tree/src/platform/SafeFile.cpp"
echo 'class QSaveFile;' > "$tree/src/platform/SafeFile.h"
echo 'int x;' > "$tree/src/board/Clean.cpp"
passes "clean tree refused"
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
    'FILE* f = freopen(name, "w", stdout);'
    'QFile(path).open(QIODevice::WriteOnly);'
    'QFile{path}.open(QIODevice::WriteOnly);'
    'QTemporaryFile probe(pattern);'
    'QFile::rename(from, to);'
    'QFile::remove(path);'
    'QFile::link(from, to);'
    'QFile::moveToTrash(path);'
    'QFile::resize(path, 0);'
    'int fd = ::open(name, O_WRONLY | O_CREAT, 0644);'
    'int fd = open(name, O_RDWR);'
    'int fd = openat(dirFd, name, O_WRONLY | O_CREAT, 0644);'
    'int fd = ::creat(name, 0644);'
    '::write(fd, data, size);'
    '::rename(from, to);'
    '::renameat(a, from, b, to);'
    '::unlink(path);'
    'unlink(path);'
    '::remove(path);'
    '::symlink(target, path);'
    'image.save(path);'
    'picture->save(QStringLiteral("champions.png"), "PNG");'
    'QPixmap::fromImage(image).save(path);'
    'QImageWriter writer(path);'
    'QPdfWriter writer(fileName);'
    'printer.setOutputFileName(path);'
    'std::filesystem::remove(p);'
    'std::filesystem::remove_all(p);'
    'std::filesystem::copy_file(a, b);'
    'std::filesystem::rename(a, b);'
    'fs::create_symlink(a, b);'
    'std::basic_ofstream<char> out(name);'
)
for line in "${planted[@]}"; do
    echo "void f() { $line }" > "$tree/src/board/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$line' not caught"; exit 1; fi
    # The platform layer outside its file module is no exception.
    mv "$tree/src/board/Planted.cpp" "$tree/src/platform/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: '$line' in another platform file not caught"; exit 1; fi
    rm "$tree/src/platform/Planted.cpp"
done
for line in 'QPrinter printer(QPrinter::HighResolution);' 'QPrinter printer;' 'auto p = new QPrinter;' \
    'auto p = std::make_unique<QPrinter>(mode);' 'cupsPrintFile(name, file, title, 0, nullptr);'; do
    echo "void f() { $line }" > "$tree/src/board/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$line' not caught"; exit 1; fi
    # The paper document and the dialog helpers print.
    mv "$tree/src/board/Planted.cpp" "$tree/src/platform/Planted.cpp"
    passes "'$line' refused in the platform"
    rm "$tree/src/platform/Planted.cpp"
done
for line in 'box->setValidator(new Cp1252Validator(50, box));' 'Cp1252Validator validator(3);' 'auto* v = new Cp1252Validator{3};'; do
    echo "void f() { $line }" > "$tree/src/board/Planted.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$line' not caught"; exit 1; fi
done
rm "$tree/src/board/Planted.cpp"
# Fails the test when the tree passes with the line planted in the file (below src), then takes
# the line out again.
caught() {
    echo "void f() { $2 }" > "$tree/src/$1"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$2' in $1 not caught"; exit 1; fi
    rm "$tree/src/$1"
}
mkdir -p "$tree/src/web" "$tree/src/reports" "$tree/src/bracketreports" "$tree/src/output"
# Players' text is judged UTF-8 only as a whole file, by the web picks loader.
for line in 'const bool utf8 = IsUtf8File(bytes);' 'if (LooksLikeUtf8(joined)) return;'; do
    caught board/Planted.cpp "$line"
    caught web/WebPicks.cpp "$line"
done
echo 'void f() { const bool utf8 = IsUtf8File(bytes); }' > "$tree/src/web/WebPicksLoad.cpp"
passes "the web picks loader may judge a file"
# Pages are written in ASCII: a page writer encodes no text in the code page.
for line in 'out += ToCp1252(line);' 'out += ToCp1252WithReferences(line);'; do
    caught reports/Planted.cpp "$line"
    caught bracketreports/Planted.h "$line"
done
echo 'void f() { out += ToCp1252(line); }' > "$tree/src/output/Export.cpp"
passes "an export file may be written in the code page"
# The validator's own file builds it.
echo 'Cp1252Validator::Cp1252Validator(int maxBytes) {} void g() { auto* v = new Cp1252Validator(3); }' > "$tree/src/core/ui/Cp1252Validator.cpp"
near=(
    'QMessageBoxLike x; p.readAllStandardError(); QSaveFileName n; my_fopen(x);'
    'QFile::exists(p); QFile::encodeName(p); QFileInfo info(p); QFileDevice::Permissions perms;'
    'painter.save(); image.save(&buffer, "PNG"); QImageWriter writer(&device, "bmp"); QPdfWriter pdf(&buffer);'
    'dialog.open(); w->open(); open(heading); std::remove(v.begin(), v.end(), 3); fs::path p; list.remove(3);'
    'auto ask = [](QPrinter& printer) {}; QPrinterInfo::defaultPrinter();'
)
for line in "${near[@]}"; do
    echo "void f() { $line }" > "$tree/src/board/Near.cpp"
    passes "'$line' was taken for a dialog or a file call"
done
# The pool's network folder is read through its checks only; windows may show it.
for line in 'const QString f = ctx.pool.Setup.NetworkFolder.Trimmed();' 'auto t = setup.NetworkFolder.Text();' \
    'if (pool->Setup.NetworkFolder.IsBlank()) return;' 'auto b = setup.NetworkFolder . TrimmedBytes();' \
    'CopyText(folder, setup.NetworkFolder);' 'ListFolderEntries(ShownNetworkFolder(setup));'; do
    caught web/Planted.cpp "$line"
    caught core/PoolFile.cpp "$line"
done
mkdir -p "$tree/src/web/ui"
caught web/ui/Network.cpp 'ListFolderEntries(setup.NetworkFolder.Trimmed());'
echo 'void f() { return setup.NetworkFolder.Trimmed(); }' > "$tree/src/core/NetworkFolder.cpp"
echo 'void f() { label->setText(ShownNetworkFolder(setup)); setup.NetworkFolder.Set(x); }' > "$tree/src/web/ui/Network.cpp"
echo 'void f() { s.NetworkFolder.Clear(); KV_FIELD(739, 100, NetworkFolder); }' > "$tree/src/web/Planted.cpp"
echo 'void f() { if (IsWindowsPath(ShownNetworkFolder(setup))) setup.NetworkFolder.Clear(); }' > "$tree/src/core/WindowsPaths.cpp"
passes "the network folder's own module, a window showing it, setting it, or a Windows folder cleared"
rm "$tree/src/core/NetworkFolder.cpp" "$tree/src/web/ui/Network.cpp" "$tree/src/web/Planted.cpp" "$tree/src/core/WindowsPaths.cpp"
# A box's text is selected on focus-in through the shared helper: a window's own focus-in handler
# that selects without asking FocusEntersBox would select again when a message gives the focus back.
mkdir -p "$tree/src/shell/ui"
for line in \
    'bool W::eventFilter(QObject* o, QEvent* e) { if (o == MsgText && e->type() == QEvent::FocusIn) MsgText->selectAll(); return false; }' \
    'bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) { QTimer::singleShot(0, box, [box] { SelectAllText(box); }); } return false; }' \
    'bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() != QEvent::FocusIn) return false; box->setSelection(0, 3); return false; }' \
    'bool W::eventFilter(QObject* o, QEvent* e) { switch (e->type()) { case QEvent::FocusIn: Log(); box->selectAll(); break; default: break; } return false; }' \
    'void Box::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); SelectAllText(this); }' \
    'class Box : public QPlainTextEdit { void focusInEvent(QFocusEvent* e) override { QPlainTextEdit::focusInEvent(e); selectAll(); } };'; do
    caught shell/ui/Planted.cpp "$line"
done
selects_legitimately=(
    'bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) { if (FocusEntersBox(box, e)) QTimer::singleShot(0, box, [box] { box->selectAll(); }); return false; } return false; }'
    'bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) TeamList->hide(); if (e->type() == QEvent::KeyPress) { box->selectAll(); return true; } return false; }'
    'bool W::eventFilter(QObject* o, QEvent* e) { switch (e->type()) { case QEvent::FocusIn: list->hide(); break; case QEvent::KeyPress: box->selectAll(); break; } return false; }'
    'void W::Refuse(const QString& m) { ctx_.iface.ShowMessage(m); box->setFocus(); box->selectAll(); }'
    'void Box::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); Log("QEvent::FocusIn selectAll()"); } // on QEvent::FocusIn: selectAll()'
)
for line in "${selects_legitimately[@]}"; do
    echo "$line" > "$tree/src/shell/ui/Near.cpp"
    passes "'$line' was taken for a selection on focus-in"
done
rm "$tree/src/shell/ui/Near.cpp"
echo 'bool F::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { SelectAllText(box); }); return false; }' \
    > "$tree/src/core/ui/SelectOnFocus.cpp"
passes "the shared helper may select on focus-in"
# A program's main: its application object only after UseSystemToolkitOnly().
rm -f "$tree/src/board/Near.cpp"
mkdir -p "$tree/src/apps/tool"
guarded='int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); kv::GuardEveryTextBox(); return app.exec(); }'
echo "$guarded" > "$tree/src/apps/tool/main.cpp"
passes "a guarded main refused"
unguarded=(
    'int main(int argc, char** argv) { QApplication app(argc, argv); return app.exec(); }'
    'int main(int argc, char** argv) { QCoreApplication app(argc, argv); kv::UseSystemToolkitOnly(); }'
    'int main(int argc, char** argv) { QGuiApplication app{argc, argv}; }'
    'int main(int argc, char** argv) { auto* app = new QApplication(argc, argv); }'
    'int main(int argc, char** argv) { auto app = std::make_unique<QApplication>(argc, argv); }'
)
for line in "${unguarded[@]}"; do
    printf '%s\n' "$line" > "$tree/src/apps/tool/main.cpp"
    if ! "$script" "$tree" 2>&1 | grep -q "without UseSystemToolkitOnly() before it"; then
        echo "FAIL: unguarded '$line' not caught"
        exit 1
    fi
done
printf '%s\n' 'int main(int argc, char** argv) {' '    kv::UseSystemToolkitOnly();' '    QApplication app(argc, argv);' \
    '    kv::UseSuiteIconForEveryWindow();' '    kv::GuardEveryTextBox();' '}' > "$tree/src/apps/tool/main.cpp"
passes "a main guarded on the line before refused"
# Its windows get the suite's icon once the application object exists.
for line in \
    'int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); return app.exec(); }' \
    'int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); kv::UseSuiteIconForEveryWindow(); QApplication app(argc, argv); kv::GuardEveryTextBox(); }'; do
    printf '%s\n' "$line" > "$tree/src/apps/tool/main.cpp"
    if ! "$script" "$tree" 2>&1 | grep -q "not given the suite's icon"; then
        echo "FAIL: a main without the suite's icon not caught: '$line'"
        exit 1
    fi
done
# And its text boxes are put under the paste guard once the application object exists.
for line in \
    'int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); }' \
    'int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); kv::GuardEveryTextBox(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); }'; do
    printf '%s\n' "$line" > "$tree/src/apps/tool/main.cpp"
    if ! "$script" "$tree" 2>&1 | grep -q "not put under the paste guard"; then
        echo "FAIL: a main without the paste guard not caught: '$line'"
        exit 1
    fi
done
printf '%s\n' "$guarded" > "$tree/src/apps/tool/main.cpp"
# The clipboard is read, and a box pasted into, through the paste guard alone; a box of several
# lines is read through BoxText.
mkdir -p "$tree/src/board/ui"
for line in 'const QString t = QGuiApplication::clipboard()->text();' \
    'const QMimeData* d = QApplication::clipboard()->mimeData(QClipboard::Selection);' 'box->paste();' \
    'line.paste();' 'void insertFromMimeData(const QMimeData* source) override;' \
    'bool canInsertFromMimeData(const QMimeData* s) const override { return true; }' \
    'const QString news = txtText->toPlainText();'; do
    caught board/ui/Planted.cpp "$line"
done
# Outside core/ui, core is no exception.
caught core/Planted.cpp 'box->paste();'
echo 'std::optional<QString> ClipboardText(QClipboard::Mode m) { const QMimeData* d = QGuiApplication::clipboard()->mimeData(m); } void g() { box->paste(); }' \
    > "$tree/src/core/ui/TextBoxes.cpp"
echo 'void Cp1252TextEdit::insertFromMimeData(const QMimeData* s) {} QString t = box->toPlainText();' > "$tree/src/core/ui/Cp1252Validator.cpp"
echo 'void f() { QGuiApplication::clipboard()->setText(address); QString s = ClipboardText().value_or(QString()); }' \
    > "$tree/src/web/ui/Copy.cpp"
passes "the paste guard itself, the code-page box of several lines, or a copy to the clipboard refused"
rm "$tree/src/web/ui/Copy.cpp"
# Pictures are asked for through ThemeIcon, which builds each one in.
mkdir -p "$tree/src/board/ui"
caught board/ui/Planted.cpp 'auto icon = QIcon::fromTheme("document-new");'
caught board/ui/Planted.cpp 'b->setIcon(QIcon::fromTheme(name, fallback));'
echo 'QIcon ThemeIcon(const QString& name) { return QIcon::fromTheme(name, BuiltInIcon(name)); }' > "$tree/src/core/ui/Icons.cpp"
passes "ThemeIcon itself refused"
# A path is decoded by PathTextOf alone: the command line from the bytes of argv, no decodeName,
# a fromLocal8Bit only of text that names no file, and every chooser's answer judged.
mkdir -p "$tree/src/upgrade/ui" "$tree/src/platform" "$tree/src/core/ui"
for line in 'program.Main(QApplication::arguments().mid(1).join(QChar(32)));' \
    'const QStringList a = app.arguments();' 'auto a = QCoreApplication::arguments();' 'auto a = qApp->arguments();' \
    'const QString n = QFile::decodeName(bytes);' 'const QString p = QString::fromLocal8Bit(path);' \
    'const QString p = QString::fromLocal8Bit(entry->d_name);' 'const QString p = QString::fromLocal8Bit(e.what() + path);' \
    'const QString p = dialog.selectedFiles().first();' 'auto p = QFileDialog::getOpenFileName(this);' \
    'const QString p = ui_.OpenFileDialog(this, filters, title, folder);' \
    'const QString p = ctx.ui.SaveFileDialog(this, f, t, s, true); UsableChoice(p, false, &why);' \
    'const QString p = ui.FolderDialog(this, t, s);'; do
    caught upgrade/ui/Planted.cpp "$line"
    caught platform/Planted.cpp "$line"
done
path_texts_legitimately=(
    'const QString why = QString::fromLocal8Bit(std::strerror(errno));'
    'try { g(); } catch (const std::exception& e) { say(QString::fromLocal8Bit(e.what())); }'
    'out = QString::fromLocal8Bit(process->readAllStandardError().left(4096)).trimmed();'
    'return QString::fromLocal8Bit(found->pw_name);'
    'const std::optional<QString> p = UsableChoice(ui_.OpenFileDialog(this, f, t, s), false, &why);'
    'const QString p = ctx.iface.ShowOpenDialog(this, f, t, s); // not QFile::decodeName(bytes)'
    'const PathText line = CommandLineOf(argc, argv); const QString s = process.arguments().join(QChar(32));'
)
for line in "${path_texts_legitimately[@]}"; do
    echo "void f() { $line }" > "$tree/src/upgrade/ui/Near.cpp"
    passes "'$line' was taken for a path decoded"
done
rm "$tree/src/upgrade/ui/Near.cpp"
echo 'PathText PathTextOf(const QByteArray& b) { const QString t = QFile::decodeName(b); }' > "$tree/src/platform/PathText.cpp"
echo 'QString N(const QByteArray& m) { return QString::fromLocal8Bit(m); }' > "$tree/src/platform/AccountLists.cpp"
echo 'QStringList C(QFileDialog& d) { return d.selectedFiles(); }' > "$tree/src/core/ui/QtUserInterface.cpp"
echo 'QString I::Open() { const QString a = ui_.OpenFileDialog(o, f, t, s); return ChosenPath(a); }' > "$tree/src/core/Interface.cpp"
passes "PathTextOf, the account lists, the Qt chooser or Interface's choosers refused"
rm "$tree/src/platform/PathText.cpp" "$tree/src/platform/AccountLists.cpp" "$tree/src/core/ui/QtUserInterface.cpp" \
    "$tree/src/core/Interface.cpp"
# A test's wait is WaitUntil: a QTRY_ wait that runs out ends its GoogleTest test as passed.
mkdir -p "$tree/tests/shell"
for line in 'QTRY_COMPARE(shown, expected);' 'QTRY_VERIFY_WITH_TIMEOUT(done, 5000);'; do
    echo "TEST(A, B) { $line }" > "$tree/tests/shell/PlantedTest.cpp"
    if "$script" "$tree" >/dev/null 2>&1; then echo "FAIL: planted '$line' in a test not caught"; exit 1; fi
done
echo 'TEST(A, B) { ASSERT_TRUE(test::WaitUntil([&] { return done; })); }' > "$tree/tests/shell/PlantedTest.cpp"
passes "a wait through WaitUntil refused"
rm -r "$tree/tests"

# The entry of the build's tests that runs the checker on the source, with the copy in its place.
source_dir="$(cd "$(dirname "$script")/.." && pwd)"
mapfile -t entry < <(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
script, source = sys.argv[1:]
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if command[:1] == [script] and source in command[1:]:
        print("\n".join(command))
        break
' "$script" "$source_dir")
if [ ${#entry[@]} -eq 0 ]; then echo "FAIL: no test of the build runs $script on $source_dir"; exit 1; fi
copy="$tree/source"
mkdir -p "$copy"
cp -r "$source_dir/src" "$copy/"
run_entry() {
    local args=("${entry[0]}") arg
    for arg in "${entry[@]:1}"; do
        if [ "$arg" = "$source_dir" ]; then args+=("$copy"); else args+=("$arg"); fi
    done
    "${args[@]}" >/dev/null 2>&1
}
run_entry || { echo "FAIL: the source as it is was refused: $("$script" "$copy" 2>&1)"; exit 1; }
planted="$(find "$copy/src/board" -name '*.cpp' | sort | head -1)"
echo 'void Planted() { QMessageBox::information(nullptr, "", ""); }' >>"$planted"
if run_entry; then echo "FAIL: a dialog planted in ${planted#"$copy/"} passed the build's check of the source"; exit 1; fi
echo "check-seams test passed"
