/*
 * Test helpers that run on the thread's Qt event loop: a polling wait, key and mouse input sent
 * straight to boxes and buttons, runs of machine programs (chromium headless, a node driver) whose
 * output they parse, temporary folders, and a tmpfs disk mounted in a private mount namespace.
 * They also make file traps guarded by a Watchdog thread that ends the program, fill a bracket
 * grid along a team's path, and walk /proc for a process's children. The mount namespace is set up
 * once per program and shared by every SmallDisk. A Watchdog shares its State with its thread
 * until its destructor joins that thread.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/BracketCodes.h"

namespace kv::test {

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    // The condition is tried before the deadline, so a condition that already holds returns true
    // at once, and a wait of 0 ms still tries it once.
    while (!condition()) {
        // A fatal failure meanwhile (an assertion in a callback that ran while the test waited) has
        // ended the test: it fails at once rather than at the deadline.
        if (deadline.hasExpired() || ::testing::Test::HasFatalFailure()) return false;
        // qWait lets events run, so timers, signals and callbacks the condition depends on advance
        // between tries.
        QTest::qWait(20);
    }
    return true;
}

void ClickOption(QRadioButton* option) {
    // The point is 6 pixels in from the left edge, halfway down the button, where the indicator
    // stands.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    // A program that cannot start or does not end gives an empty string, like one that printed
    // nothing. Only standard output is kept.
    if (!p.waitForFinished(kPatienceMs)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString BrowserDom(const QString& page, const QString& profile, QString* failure) {
    return BrowserDomAt(QUrl::fromLocalFile(page), profile, failure);
}

QString BrowserDomAt(const QUrl& url, const QString& profile, QString* failure) {
    const auto fail = [&](const QString& why) {
        if (failure) *failure = why;
        return QString();
    };
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) return fail("chromium is not installed: make test-deps installs it");
    // The proxy points any proxied request at port 9 of this machine, so a page gets nothing from
    // outside servers.
    QStringList args{
        "--headless", "--disable-gpu", "--no-first-run", "--user-data-dir=" + profile, "--proxy-server=127.0.0.1:9",
        "--dump-dom", url.toString()};
    // Chromium refuses to run as the superuser with its sandbox on.
    if (::geteuid() == 0) args.prepend("--no-sandbox");
    QProcess p;
    p.start(chromium, args);
    if (!p.waitForFinished(kPatienceMs)) return fail("chromium did not end: " + url.toString());
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    // Chromium's standard error becomes the reason.
    if (dom.isEmpty()) return fail("chromium gave no page: " + QString::fromLocal8Bit(p.readAllStandardError()));
    return dom;
}

std::optional<QJsonArray> RunBrowserCases(const QString& driver, const QJsonArray& cases, const TempFolder& folder,
                                          QString* failure, QByteArray* output) {
    const auto fail = [&](const QString& why) -> std::optional<QJsonArray> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    const QString node = QStandardPaths::findExecutable("node");
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (node.isEmpty()) return fail("node (Debian package nodejs) is missing: run scripts/install-deps");
    if (chromium.isEmpty()) return fail("chromium is missing: run scripts/install-deps");
    // The driver reads the cases from this file. Its profile goes in a "profile" folder beside it.
    if (!WriteAll(folder.Path("cases.json"), QJsonDocument(cases).toJson())) return fail("cases.json not written");
    QProcess run;
    run.start(node, {driver, chromium, folder.Path("cases.json"), folder.Path("profile")});
    if (!run.waitForFinished(kPatienceMs)) return fail("the browser run did not end");
    const QByteArray out = run.readAllStandardOutput();
    if (output) *output = out;
    // Output that is not a JSON object gives an empty object, and the reason is then all the
    // driver printed, on either stream.
    const QJsonObject report = QJsonDocument::fromJson(out).object();
    if (report.isEmpty()) return fail(QString::fromUtf8(out + run.readAllStandardError()));
    if (report.contains("error")) return fail(report["error"].toString());
    // A report without "cases" gives an empty array, not nothing.
    return report["cases"].toArray();
}

QString SelectorOf(const QString& dom) {
    // A browser ends the paragraph of the links before the drop-down's form: the list is then the
    // select element, else the links span.
    static const QRegularExpression select("<select name=\"PageID\"[^>]*>(.*?)</select>",
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression span("<span class=\"links\">(.*?)</span>",
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression script("<script[^>]*>.*?</script>|<noscript>.*?</noscript>",
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression blanks("\\s+");
    const QRegularExpressionMatch dropDown = select.match(dom);
    // The lazy patterns take the first closing tag. When neither list is there, the capture and so
    // the result are empty.
    QString inner = dropDown.hasMatch() ? dropDown.captured(1) : span.match(dom).captured(1);
    inner.remove(script);
    return inner.replace(blanks, " ").trimmed();
}

void TypeKeys(QWidget* box, const QString& text) {
    for (QChar c : text) {
        // A QString is walked by UTF-16 units, so a character beyond the Basic Multilingual Plane
        // goes as two key events, one per surrogate.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
}

void PasteInto(QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    PressPaste(box);
}

void PressPaste(QWidget* box) {
    // The text is the control character a real Ctrl+V key event carries.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QCoreApplication::sendEvent(box, &release);
}

void PrintTo(const BoxState& state, std::ostream* out) {
    *out << '"' << state.text.toStdString() << "\" caret " << state.caret << (state.selected ? " selected" : "");
}

BoxState StateOf(QWidget* box) {
    // Any other kind of widget gives an empty BoxState: no text, caret 0, nothing selected.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return {line->text(), line->cursorPosition(), line->hasSelectedText()};
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        return {lines->toPlainText(), lines->textCursor().position(), lines->textCursor().hasSelection()};
    return {};
}

void PutCaret(QWidget* box, int position) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setCursorPosition(position);
    // A box of another kind is left as it is.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor cursor = lines->textCursor();
        cursor.setPosition(position);
        lines->setTextCursor(cursor);
    }
}

void LetEventsRun() {
    // Twice: what the first round's events queue runs in the second.
    for (int i = 0; i < 2; ++i) {
        // Posted events are delivered first, then the rest of the queue (input, timers) is
        // processed.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

TabKeys PressTabKeys(QPlainTextEdit* box) {
    TabKeys keys;
    // The focus is given back before each key, so Shift+Tab starts from the box even when Tab
    // moved the focus away.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    keys.next = QApplication::focusWidget();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    keys.previous = QApplication::focusWidget();
    keys.text = box->toPlainText();
    return keys;
}

TempFolder::TempFolder() = default;

RemovedAtEnd::~RemovedAtEnd() {
    std::error_code ignored;
    // The bytes go into the path unchanged. The error_code form keeps the destructor from
    // throwing, and a path that is gone already is no error.
    std::filesystem::remove_all(std::filesystem::path(path_.toStdString()), ignored);
}

QString TempFolder::Path(const QString& name) const {
    // With no name, the folder itself, with a trailing slash.
    return name.isEmpty() ? dir_.path() + '/' : dir_.filePath(name);
}

SmallDisk::SmallDisk(int kilobytes) {
    if (!dir_.isValid()) {
        reason_ = "no temporary folder";
        return;
    }
    // What a refusal of the system's says: mounting needs the superuser, which an ordinary account
    // running the tests is told by name.
    const auto refused = [](const char* step) {
        // errno is read first, before the string calls below can change it.
        const int error = errno;
        return (error == EPERM ? QString("mounting a file system of the test's own needs the superuser (") : QString()) +
               step + ": " + std::strerror(error) + (error == EPERM ? ")" : "");
    };
    // Once per test program: a private copy of the mount table, whose changes reach no one else.
    static const QString isolated = [&] {
        if (::unshare(CLONE_NEWNS) != 0) return refused("unshare");
        // Mounts made private, recursively, so the tmpfs below does not propagate back to the
        // namespace the program came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return refused("private mounts");
        return QString();
    }();
    if (!isolated.isEmpty()) {
        reason_ = isolated;
        return;
    }
    // For 64 kilobytes this is "size=64k,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("kvtest", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        reason_ = refused("mount");
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // A lazy unmount, which succeeds even while a file on it is still open. It runs in the body,
    // before dir_ is destroyed, so QTemporaryDir then removes the empty folder underneath.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString SmallDisk::Path(const QString& name) const {
    return name.isEmpty() ? dir_.path() + '/' : dir_.filePath(name);
}

bool SmallDisk::Fill() const {
    QFile filler(Path("filler"));
    // Unbuffered, so each write reaches the file system and the first refusal shows at once.
    if (!mounted_ || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    // The loop ends at the first block written only in part or not at all.
    while (filler.write(block) == block.size()) {
    }
    // Whatever is left is less than a block: one byte at a time takes it.
    while (filler.write("f", 1) == 1) {
    }
    // True as soon as the file opened, however the writes ended.
    return true;
}

bool PlantTrap(const QString& path, Trap trap) {
    const QByteArray name = QFile::encodeName(path);
    // The 0666 mode is still cut by the process's umask.
    if (trap == Trap::Fifo) return ::mkfifo(name.constData(), 0666) == 0;
    // A symbolic link. It is not made, and the result is false, when something is already at path.
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

const char* TrapName(Trap trap) {
    return trap == Trap::Fifo ? "a FIFO" : "a link to /dev/zero";
}

// Held through a unique_ptr, so the pointer the thread keeps stays valid until the destructor
// joins it.
struct Watchdog::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

Watchdog::Watchdog(QString what, int seconds) : state_(std::make_unique<State>()) {
    state_->thread = std::thread([state = state_.get(), what = std::move(what), seconds] {
        std::unique_lock<std::mutex> lock(state->mutex);
        // The predicate makes a done set before the thread began waiting count too, and it covers
        // spurious wakeups.
        if (state->wake.wait_for(lock, std::chrono::seconds(seconds), [state] { return state->done; })) return;
        std::fprintf(stderr, "Watchdog: %s still runs after %d s: it waits or reads without end\n",
                     what.toLocal8Bit().constData(), seconds);
        std::fflush(stderr);
        // _Exit runs no destructors or atexit handlers, so a main thread stuck in a read cannot
        // hold the program up.
        std::_Exit(1);
    });
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        // Set under the lock, so the thread cannot test done and then miss the notification.
        state_->done = true;
    }
    state_->wake.notify_one();
    state_->thread.join();
}

QStringList FolderEntries(const QString& folder) {
    // A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, like an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

void WinThrough(std::array<int16_t, 64>& grid, int slot, int lastGame) {
    // The first game is (slot+1)/2: slots 1 and 2 play game 1, slot 5 game 3. The walk stops at
    // the first game past lastGame, or when NextGame gives 0.
    for (int game = (slot + 1) / 2; game != 0 && game <= lastGame; game = NextGame(game)) {
        int code = PositionOfSlot(slot);
        // The final's code is 0 for regions 1 and 2, else 1. Other non-regional games alternate by
        // region: 1→0, 2→1, 3→0, 4→1.
        if (game == kFinalGame)
            code = RegionOfSlot(slot) <= 2 ? 0 : 1;
        else if (!IsRegionalGame(game))
            code = (RegionOfSlot(slot) - 1) % 2;
        grid[static_cast<size_t>(game - 1)] = static_cast<int16_t>(code);
    }
}

QString SourceDataDir() {
    // The macro's literal gets a trailing slash.
    return QStringLiteral(KV_SOURCE_DATA "/");
}
QString FixturesDir() {
    return QStringLiteral(KV_TEST_FIXTURES "/");
}

std::optional<ProcessStatus> ProcessStatusOf(pid_t pid) {
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
    // "pid (name) state parent ...": the name may hold blanks and parentheses.
    const QByteArray text = stat.readAll();
    // For "42 (a) b) S 1 …" the last ')' is found, and skipping it and the blank leaves "S 1 …":
    // the state, then the parent.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty()) return std::nullopt;
    return ProcessStatus{fields[0][0], static_cast<pid_t>(fields[1].toInt())};
}

QList<pid_t> Descendants(pid_t root) {
    QList<pid_t> found{root};
    // Breadth-first: found grows while i walks it, so each child's own children are sought in
    // turn, with one scan of /proc per process found.
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const auto pid = static_cast<pid_t>(entry.toInt(&number));
            const std::optional<ProcessStatus> status = number ? ProcessStatusOf(pid) : std::nullopt;
            // Processes that have ended (zombies) are left out, and contains keeps a pid from
            // being listed twice.
            if (status && status->state != 'Z' && status->parent == found[i] && !found.contains(pid)) found << pid;
        }
    }
    // The root itself goes, so a process with no living children gives an empty list.
    found.removeFirst();
    return found;
}

}  // namespace kv::test
