#!/usr/bin/env python3
"""scripts/check-seams on trees made for it, then the build's entry that checks the source, on a copy
of the source, leaving the log of the build's test run as it was.

Every case below is a file of its own: a violation, which the checker must name under its rule, or
an allowed form, which it must name under none. The cases go into a few trees (a tree per kind, and
another where two cases need the same path), and the checker runs once on each: a tree of allowed
forms alone must pass, a tree with violations must fail, and its output is read case by case (the
checker says each rule broken, then the files that break it, one a line).

Usage: check_seams_test.py <check-seams> <build folder>
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The rules by a part of the checker's heading of each.
RULES = {
    "dialogs": "dialogs used outside the interface helpers",
    "files": "files opened, written, renamed, copied or removed outside the platform's file module",
    "printing": "printing outside the paper document's print",
    "validator": "a code page validator put on a box outside RestrictToField",
    "error tail": "file error tails built by hand",
    "bracket style": "a bracket style read outside SingleSidedBracket",
    "utf8": "players' text judged UTF-8 by its bytes",
    "organiser's files": "a file read by the character set its bytes suggest",
    "code page": "page text encoded in the code page",
    "network folder": "the pool's network folder read without its checks",
    "focus": "a box's text selected on focus-in outside SelectTextOnFocus or FocusEntersBox",
    "toolkit": "an application object made without UseSystemToolkitOnly() before it",
    "icon": "an application object whose windows are not given the suite's icon",
    "paste guard": "an application object whose text boxes are not put under the paste guard",
    "paste": "the clipboard read or a box's paste outside the one paste guard",
    "plain text": "a box of several lines read with toPlainText()",
    "theme icon": "a theme icon asked for outside ThemeIcon",
    "path": "a path decoded outside PathTextOf",
    "qtry": "a QTRY_ wait in a test",
    "qwaitfor": "a wait through QTest::qWaitFor",
}
ALLOWED = None  # the rule of an allowed form: none may name it


def fn(line):
    return "void f() { %s }\n" % line


CASES = []  # (rule or ALLOWED, path below the tree, text); "#" in a path: a number of the case's own


def case(rule, path, text):
    CASES.append((rule, path, text))


# Boxes and choosers are shown through the interface helpers alone: Qt's dialogs in core/ui and
# platform only. Files are handled by the platform's file module alone.
case(ALLOWED, "src/core/ui/Ok.cpp", "QMessageBox box; QFileDialog d;\n")
case(ALLOWED, "src/platform/Ok.cpp", "QColorDialog c;\n")
case(ALLOWED, "src/platform/SafeFile.cpp", 'QSaveFile f; f.readAll(); std::ifstream in; fopen("x", "r");\n')
case(ALLOWED, "src/platform/SafeFile.h", "class QSaveFile;\n")
case(ALLOWED, "src/board/Clean.cpp", "int x;\n")
for cls in ("QMessageBox", "QFileDialog", "QInputDialog", "QColorDialog", "QFontDialog", "QPrintDialog",
            "QPageSetupDialog"):
    case("dialogs", "src/board/Planted#.h", fn("%s::getSomething();" % cls))
for line in (
        "QFile file(path); file.open(QIODevice::WriteOnly);",
        "QFile page;",
        "auto page = std::make_unique<QFile>(path);",
        "QFile* page = new QFile(path);",
        "QSaveFile file(path);",
        "const QByteArray b = file.readAll();",
        "const QByteArray b = device->readAll();",
        "auto f = &QFile::readAll;",
        "QFile::copy(from, to);",
        "std::ifstream in(name);",
        "std::ofstream out(name);",
        "std::fstream io(name);",
        'FILE* f = fopen(name, "w");',
        'FILE* f = std::fopen(name, "r");',
        'FILE* f = fdopen(fd, "r");',
        'FILE* f = freopen(name, "w", stdout);',
        "QFile(path).open(QIODevice::WriteOnly);",
        "QFile{path}.open(QIODevice::WriteOnly);",
        "QTemporaryFile probe(pattern);",
        "QFile::rename(from, to);",
        "QFile::remove(path);",
        "QFile::link(from, to);",
        "QFile::moveToTrash(path);",
        "QFile::resize(path, 0);",
        "int fd = ::open(name, O_WRONLY | O_CREAT, 0644);",
        "int fd = open(name, O_RDWR);",
        "int fd = openat(dirFd, name, O_WRONLY | O_CREAT, 0644);",
        "int fd = ::creat(name, 0644);",
        "::write(fd, data, size);",
        "::rename(from, to);",
        "::renameat(a, from, b, to);",
        "::unlink(path);",
        "unlink(path);",
        "::remove(path);",
        "::symlink(target, path);",
        "image.save(path);",
        'picture->save(QStringLiteral("champions.png"), "PNG");',
        "QPixmap::fromImage(image).save(path);",
        "QImageWriter writer(path);",
        "QPdfWriter writer(fileName);",
        "printer.setOutputFileName(path);",
        "std::filesystem::remove(p);",
        "std::filesystem::remove_all(p);",
        "std::filesystem::copy_file(a, b);",
        "std::filesystem::rename(a, b);",
        "fs::create_symlink(a, b);",
        "std::basic_ofstream<char> out(name);"):
    case("files", "src/board/Planted#.cpp", fn(line))
    # The platform layer outside its file module is no exception.
    case("files", "src/platform/Planted#.cpp", fn(line))
# Reports reach a printer through the paper document's print, in the platform (or the dialog helpers).
for line in ("QPrinter printer(QPrinter::HighResolution);", "QPrinter printer;", "auto p = new QPrinter;",
             "auto p = std::make_unique<QPrinter>(mode);", "cupsPrintFile(name, file, title, 0, nullptr);"):
    case("printing", "src/board/Planted#.cpp", fn(line))
    case(ALLOWED, "src/platform/Printing#.cpp", fn(line))
# A code-page validator is put on a box by RestrictToField alone; the validator's own file builds it.
for line in ("box->setValidator(new Cp1252Validator(50, box));", "Cp1252Validator validator(3);",
             "auto* v = new Cp1252Validator{3};"):
    case("validator", "src/board/Planted#.cpp", fn(line))
case(ALLOWED, "src/core/ui/Cp1252Validator.cpp",
     "Cp1252Validator::Cp1252Validator(int maxBytes) {} void g() { auto* v = new Cp1252Validator(3); }\n"
     "void Cp1252TextEdit::insertFromMimeData(const QMimeData* s) {} QString t = box->toPlainText();\n")
# A failed file step's tail comes from the one mapping; bracket-style bytes are read in one place.
for line in ("out = ErrorTail(53, name);", "out = ErrorTail(kErrDiskFull, name);",
             "out = ErrorTail(Code(file.error()), file.errorString());", 'out = QString("Error: 57/") + text;'):
    case("error tail", "src/output/Planted#.cpp", fn(line))
case(ALLOWED, "src/core/FileErrors.cpp", fn("return ErrorTail(53, name);"))
case(ALLOWED, "src/output/ErrorTails#.cpp", fn("out = FileErrorTail(step, name); out = ErrorTail(5, name);"))
for line in ("if (r.PaperBracketStyle.Is('S')) return;", "auto b = r.WebBracketStyle -> Text();"):
    case("bracket style", "src/reports/Planted#.cpp", fn(line))
case(ALLOWED, "src/core/ReportRecord.cpp", fn("return PaperBracketStyle.Is('S');"))
case(ALLOWED, "src/reports/Bracket#.cpp", fn("if (SingleSidedBracket(r)) r.PaperBracketStyle.Set('D');"))
# Players' text is judged UTF-8 only as a whole file, by the web picks loader.
for line in ("const bool utf8 = IsUtf8File(bytes);", "if (LooksLikeUtf8(joined)) return;"):
    case("utf8", "src/board/Planted#.cpp", fn(line))
    case("utf8", "src/web/WebPicks#.cpp", fn(line))
case(ALLOWED, "src/web/WebPicksLoad.cpp", fn("const bool utf8 = IsUtf8File(bytes);"))
# Only the organiser's own text files are read by the character set their bytes suggest.
for path in ("src/web/WebPicks#.cpp", "src/remote/Planted#.cpp", "src/reports/Planted#.cpp"):
    case("organiser's files", path, fn("const QString text = FromTextFile(read.bytes);"))
for path in ("src/reports/HtmlFrame.cpp", "src/reports/TournamentTextReport.cpp", "src/setup/TeamList.cpp",
             "src/setup/PairingsFile.cpp"):
    case(ALLOWED, path, fn("const QString text = FromTextFile(read.bytes);"))
# Pages are written in ASCII: a page writer encodes no text in the code page; an export file may be.
for line in ("out += ToCp1252(line);", "out += ToCp1252WithReferences(line);"):
    case("code page", "src/reports/Planted#.cpp", fn(line))
    case("code page", "src/bracketreports/Planted#.h", fn(line))
case(ALLOWED, "src/output/Export.cpp", fn("out += ToCp1252(line);"))
# Lines that look like a dialog or a file call and are neither.
for line in (
        "QMessageBoxLike x; p.readAllStandardError(); QSaveFileName n; my_fopen(x);",
        "QFile::exists(p); QFile::encodeName(p); QFileInfo info(p); QFileDevice::Permissions perms;",
        'painter.save(); image.save(&buffer, "PNG"); QImageWriter writer(&device, "bmp"); QPdfWriter pdf(&buffer);',
        "dialog.open(); w->open(); open(heading); std::remove(v.begin(), v.end(), 3); fs::path p; list.remove(3);",
        "auto ask = [](QPrinter& printer) {}; QPrinterInfo::defaultPrinter();"):
    case(ALLOWED, "src/board/Near#.cpp", fn(line))
# The pool's network folder is read through its checks only; windows may show it, a Windows
# folder is cleared, and the field may be set, cleared and declared.
for line in ("const QString f = ctx.pool.Setup.NetworkFolder.Trimmed();", "auto t = setup.NetworkFolder.Text();",
             "if (pool->Setup.NetworkFolder.IsBlank()) return;", "auto b = setup.NetworkFolder . TrimmedBytes();",
             "CopyText(folder, setup.NetworkFolder);", "ListFolderEntries(ShownNetworkFolder(setup));"):
    case("network folder", "src/web/Planted#.cpp", fn(line))
    case("network folder", "src/core/PoolFile#.cpp", fn(line))
case("network folder", "src/web/ui/Network.cpp", fn("ListFolderEntries(setup.NetworkFolder.Trimmed());"))
case(ALLOWED, "src/core/NetworkFolder.cpp", fn("return setup.NetworkFolder.Trimmed();"))
case(ALLOWED, "src/web/ui/Network.cpp", fn("label->setText(ShownNetworkFolder(setup)); setup.NetworkFolder.Set(x);"))
case(ALLOWED, "src/web/Planted#.cpp", fn("s.NetworkFolder.Clear(); KV_FIELD(739, 100, NetworkFolder);"))
case(ALLOWED, "src/core/WindowsPaths.cpp",
     fn("if (IsWindowsPath(ShownNetworkFolder(setup))) setup.NetworkFolder.Clear();"))
# A box's text is selected on focus-in through the shared helper: a window's own focus-in handler
# that selects without asking FocusEntersBox would select again when a message gives the focus back.
for line in (
        "bool W::eventFilter(QObject* o, QEvent* e) { if (o == MsgText && e->type() == QEvent::FocusIn) MsgText->selectAll(); return false; }",
        "bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) { QTimer::singleShot(0, box, [box] { SelectAllText(box); }); } return false; }",
        "bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() != QEvent::FocusIn) return false; box->setSelection(0, 3); return false; }",
        "bool W::eventFilter(QObject* o, QEvent* e) { switch (e->type()) { case QEvent::FocusIn: Log(); box->selectAll(); break; default: break; } return false; }",
        "void Box::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); SelectAllText(this); }",
        "class Box : public QPlainTextEdit { void focusInEvent(QFocusEvent* e) override { QPlainTextEdit::focusInEvent(e); selectAll(); } };"):
    case("focus", "src/shell/ui/Planted#.cpp", line + "\n")
for line in (
        "bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) { if (FocusEntersBox(box, e)) QTimer::singleShot(0, box, [box] { box->selectAll(); }); return false; } return false; }",
        "bool W::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) TeamList->hide(); if (e->type() == QEvent::KeyPress) { box->selectAll(); return true; } return false; }",
        "bool W::eventFilter(QObject* o, QEvent* e) { switch (e->type()) { case QEvent::FocusIn: list->hide(); break; case QEvent::KeyPress: box->selectAll(); break; } return false; }",
        "void W::Refuse(const QString& m) { ctx_.iface.ShowMessage(m); box->setFocus(); box->selectAll(); }",
        'void Box::focusInEvent(QFocusEvent* e) { QLineEdit::focusInEvent(e); Log("QEvent::FocusIn selectAll()"); } // on QEvent::FocusIn: selectAll()'):
    case(ALLOWED, "src/shell/ui/Near#.cpp", line + "\n")
case(ALLOWED, "src/core/ui/SelectOnFocus.cpp",
     "bool F::eventFilter(QObject* o, QEvent* e) { if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { SelectAllText(box); }); return false; }\n")
# A program's main: UseSystemToolkitOnly() before its application object, the suite's icon and the
# paste guard after it.
case(ALLOWED, "src/apps/tool#/main.cpp",
     "int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); kv::GuardEveryTextBox(); return app.exec(); }\n")
case(ALLOWED, "src/apps/tool#/main.cpp",
     "int main(int argc, char** argv) {\n    kv::UseSystemToolkitOnly();\n    QApplication app(argc, argv);\n"
     "    kv::UseSuiteIconForEveryWindow();\n    kv::GuardEveryTextBox();\n}\n")
for line in ("int main(int argc, char** argv) { QApplication app(argc, argv); return app.exec(); }",
             "int main(int argc, char** argv) { QCoreApplication app(argc, argv); kv::UseSystemToolkitOnly(); }",
             "int main(int argc, char** argv) { QGuiApplication app{argc, argv}; }",
             "int main(int argc, char** argv) { auto* app = new QApplication(argc, argv); }",
             "int main(int argc, char** argv) { auto app = std::make_unique<QApplication>(argc, argv); }"):
    case("toolkit", "src/apps/tool#/main.cpp", line + "\n")
for line in (
        "int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); return app.exec(); }",
        "int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); kv::UseSuiteIconForEveryWindow(); QApplication app(argc, argv); kv::GuardEveryTextBox(); }"):
    case("icon", "src/apps/tool#/main.cpp", line + "\n")
for line in (
        "int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); }",
        "int main(int argc, char** argv) { kv::UseSystemToolkitOnly(); kv::GuardEveryTextBox(); QApplication app(argc, argv); kv::UseSuiteIconForEveryWindow(); }"):
    case("paste guard", "src/apps/tool#/main.cpp", line + "\n")
# The clipboard is read, and a box pasted into, through the paste guard alone, outside core/ui as
# in core; a box of several lines is read through BoxText. The guard itself, the code-page box of
# several lines (above) and a copy to the clipboard are no such thing.
for line in ("const QString t = QGuiApplication::clipboard()->text();",
             "const QMimeData* d = QApplication::clipboard()->mimeData(QClipboard::Selection);", "box->paste();",
             "line.paste();", "void insertFromMimeData(const QMimeData* source) override;",
             "bool canInsertFromMimeData(const QMimeData* s) const override { return true; }"):
    case("paste", "src/board/ui/Planted#.cpp", fn(line))
case("plain text", "src/board/ui/Planted#.cpp", fn("const QString news = txtText->toPlainText();"))
case("paste", "src/core/Planted#.cpp", fn("box->paste();"))
case(ALLOWED, "src/core/ui/TextBoxes.cpp",
     "std::optional<QString> ClipboardText(QClipboard::Mode m) { const QMimeData* d = QGuiApplication::clipboard()->mimeData(m); } void g() { box->paste(); }\n")
case(ALLOWED, "src/web/ui/Copy.cpp",
     fn("QGuiApplication::clipboard()->setText(address); QString s = ClipboardText().value_or(QString());"))
# Pictures are asked for through ThemeIcon, which builds each one in.
for line in ('auto icon = QIcon::fromTheme("document-new");', "b->setIcon(QIcon::fromTheme(name, fallback));"):
    case("theme icon", "src/board/ui/Planted#.cpp", fn(line))
case(ALLOWED, "src/core/ui/Icons.cpp",
     "QIcon ThemeIcon(const QString& name) { return QIcon::fromTheme(name, BuiltInIcon(name)); }\n")
# A path is decoded by PathTextOf alone: the command line from the bytes of argv, no decodeName,
# a fromLocal8Bit only of text that names no file, and every chooser's answer judged.
for line in ("program.Main(QApplication::arguments().mid(1).join(QChar(32)));",
             "const QStringList a = app.arguments();", "auto a = QCoreApplication::arguments();",
             "auto a = qApp->arguments();", "const QString n = QFile::decodeName(bytes);",
             "const QString p = QString::fromLocal8Bit(path);",
             "const QString p = QString::fromLocal8Bit(entry->d_name);",
             "const QString p = QString::fromLocal8Bit(e.what() + path);",
             "const QString p = dialog.selectedFiles().first();", "auto p = QFileDialog::getOpenFileName(this);",
             "const QString p = ui_.OpenFileDialog(this, filters, title, folder);",
             "const QString p = ctx.ui.SaveFileDialog(this, f, t, s, true); UsableChoice(p, false, &why);",
             "const QString p = ui.FolderDialog(this, t, s);"):
    case("path", "src/upgrade/ui/Planted#.cpp", fn(line))
    case("path", "src/platform/Planted#.cpp", fn(line))
for line in ("const QString why = QString::fromLocal8Bit(std::strerror(errno));",
             "try { g(); } catch (const std::exception& e) { say(QString::fromLocal8Bit(e.what())); }",
             "out = QString::fromLocal8Bit(process->readAllStandardError().left(4096)).trimmed();",
             "return QString::fromLocal8Bit(found->pw_name);",
             "const std::optional<QString> p = UsableChoice(ui_.OpenFileDialog(this, f, t, s), false, &why);",
             "const QString p = ctx.iface.ShowOpenDialog(this, f, t, s); // not QFile::decodeName(bytes)",
             "const PathText line = CommandLineOf(argc, argv); const QString s = process.arguments().join(QChar(32));"):
    case(ALLOWED, "src/upgrade/ui/Near#.cpp", fn(line))
case(ALLOWED, "src/platform/PathText.cpp",
     "PathText PathTextOf(const QByteArray& b) { const QString t = QFile::decodeName(b); }\n")
case(ALLOWED, "src/platform/AccountLists.cpp", "QString N(const QByteArray& m) { return QString::fromLocal8Bit(m); }\n")
case(ALLOWED, "src/core/ui/QtUserInterface.cpp", "QStringList C(QFileDialog& d) { return d.selectedFiles(); }\n")
case(ALLOWED, "src/core/Interface.cpp",
     "QString I::Open() { const QString a = ui_.OpenFileDialog(o, f, t, s); return ChosenPath(a); }\n")
# A test's wait is WaitUntil: a QTRY_ wait that runs out ends its GoogleTest test as passed.
for line in ("QTRY_COMPARE(shown, expected);", "QTRY_VERIFY_WITH_TIMEOUT(done, 5000);"):
    case("qtry", "tests/shell/Planted#Test.cpp", "TEST(A, B) { %s }\n" % line)
case(ALLOWED, "tests/shell/WaitTest.cpp", "TEST(A, B) { ASSERT_TRUE(test::WaitUntil([&] { return done; })); }\n")
# Nor QTest::qWaitFor, which waits on after a fatal failure; a wait for a window is no such wait.
for line in ("EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));", "(void)QTest::qWaitFor ([&] { return done; });"):
    case("qwaitfor", "tests/shell/Planted#Test.cpp", "TEST(A, B) { %s }\n" % line)
case(ALLOWED, "tests/shell/WindowTest.cpp", "TEST(A, B) { ASSERT_TRUE(QTest::qWaitForWindowActive(&w)); }\n")


failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run_checker(script, root):
    """The checker's exit status, its whole output, and the rules it named each path under."""
    run = subprocess.run([script, root], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    named, rule = {}, None
    for line in run.stdout.splitlines():
        if line.startswith("check-seams: ") and line.endswith(":"):
            rule = line[len("check-seams: "):-1]
        elif rule is not None and line:
            named.setdefault(line.split(":", 1)[0], []).append(rule)
    return run.returncode, run.stdout, named


def shown(text):
    return " ".join(text.split())


def check_trees(script, work):
    # Each case's own path; the cases of a kind (allowed forms, violations) share a tree unless two
    # need the same path.
    trees = []  # [violations?, {path: (rule, text)}]
    for number, (rule, path, text) in enumerate(CASES):
        path = path.replace("#", str(number))
        violation = rule is not ALLOWED
        tree = next((t for t in trees if t[0] == violation and path not in t[1]), None)
        if tree is None:
            tree = [violation, {}]
            trees.append(tree)
        tree[1][path] = (rule, text)
    for number, (violation, cases) in enumerate(trees):
        root = os.path.join(work, "tree%d" % number)
        for path, (_, text) in cases.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as out:
                out.write(text)
        status, output, named = run_checker(script, root)
        if violation and status == 0:
            fail("a tree of violations passed: %s" % output)
        if not violation and (status != 0 or output.strip() != "check-seams: ok"):
            fail("a tree of allowed forms did not pass (%d): %s" % (status, output))
        for path, (rule, text) in sorted(cases.items()):
            rules = named.get(path, [])
            if rule is ALLOWED:
                if rules:
                    fail("%s refused as %s: %s" % (path, "; ".join(rules), shown(text)))
            elif not any(RULES[rule] in said for said in rules):
                fail("%s not refused as %s (%s): %s" % (path, rule, "; ".join(rules) or "not named", shown(text)))
    violations = sum(1 for c in CASES if c[0] is not ALLOWED)
    print("%d violations and %d allowed forms checked in %d trees" % (violations, len(CASES) - violations,
                                                                       len(trees)))


def build_tests(build, work):
    """The build's test entries as ctest lists them, asked of a copy of the build's test files: ctest
    writes a log where it runs, even when it only lists, and in the build that log would take the
    place of the log of the run this test is part of."""
    copy = os.path.join(work, "build-tests")
    for folder, _, files in os.walk(build):
        if "CTestTestfile.cmake" in files:
            into = os.path.join(copy, os.path.relpath(folder, build))
            os.makedirs(into, exist_ok=True)
            shutil.copy(os.path.join(folder, "CTestTestfile.cmake"), into)
    return json.loads(subprocess.run(["ctest", "--test-dir", copy, "--show-only=json-v1"], check=True,
                                     stdout=subprocess.PIPE, text=True).stdout)["tests"]


def run_log(build):
    """The log ctest keeps in the build, as it stands: the file and its size. A run writes it as
    LastTest.log.tmp and names it LastTest.log at its end."""
    for name in ("LastTest.log.tmp", "LastTest.log"):
        path = os.path.join(build, "Testing", "Temporary", name)
        if os.path.exists(path):
            stat = os.stat(path)
            return path, stat.st_ino, stat.st_size
    return None


def check_entry(script, build, work):
    """The entry of the build's tests that runs the checker on the source, run on a copy of the
    source: it passes the copy as it is, and fails it with a dialog planted in one of its files."""
    source = os.path.dirname(os.path.dirname(os.path.abspath(script)))
    tests = build_tests(build, work)
    entry = next((t["command"] for t in tests
                  if script in (t.get("command") or []) and source in t["command"][t["command"].index(script) + 1:]),
                 None)
    if entry is None:
        fail("no test of the build runs %s on %s" % (script, source))
        return
    copy = os.path.join(work, "source")
    shutil.copytree(os.path.join(source, "src"), os.path.join(copy, "src"), symlinks=True)
    command = [copy if arg == source else arg for arg in entry]

    def run_entry():
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    run = run_entry()
    if run.returncode != 0:
        fail("the source as it is was refused: %s" % run.stdout)
    board = os.path.join(copy, "src", "board")
    planted = os.path.join(board, sorted(f for f in os.listdir(board) if f.endswith(".cpp"))[0])
    with open(planted, "a") as out:
        out.write('void Planted() { QMessageBox::information(nullptr, "", ""); }\n')
    run = run_entry()
    said = os.path.relpath(planted, copy) + ":"
    if run.returncode == 0 or not any(line.startswith(said) for line in run.stdout.splitlines()):
        fail("a dialog planted in %s passed the build's check of the source (%d): %s"
             % (os.path.relpath(planted, copy), run.returncode, run.stdout))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    script, build = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        check_trees(script, work)
        # The log of the run this test is part of stays that run's: the same file, grown or as it was.
        log = run_log(build)
        check_entry(script, build, work)
        after = run_log(build)
        if log and not (after and after[:2] == log[:2] and after[2] >= log[2]):
            fail("the log of the test run in %s was replaced: %s became %s" % (build, log, after))
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("check-seams test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
