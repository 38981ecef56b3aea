#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "QtPrinters.h"

class QPlainTextEdit;
class QRadioButton;

class QWidget;

namespace kv::test {

// How long a test waits at most for a state it needs (a program's end, a server's answer, a page
// from the browser): far beyond what any machine takes, however busy, so that only a fault reaches
// it. A wait ends as soon as the state comes.
inline constexpr int kPatienceMs = 300000;

// Lets the thread's events run until condition holds; false when it did not within the time given,
// or at once when the test has failed fatally (in a callback run while it waited, say).
// The one wait for a state in a test: Qt's QTRY_ macros report to Qt's own test runner, which a
// GoogleTest test does not heed, so that a wait of theirs that ran out would end its test as
// passed.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = kPatienceMs);

// Skips a case that plays other users or needs the superuser's ids (the suite's security cases),
// as GTEST_SKIP() does: `KV_SKIP_SECURITY_CASE() << why;`. The report after the tests
// (scripts/test-report) lists such cases apart, and CI fails where one did not run.
inline constexpr char kSecurityCaseNotRun[] = "security case not run: ";
#define KV_SKIP_SECURITY_CASE() GTEST_SKIP() << ::kv::test::kSecurityCaseNotRun

// A fresh folder for one test's files, removed afterwards.
class TempFolder {
public:
    TempFolder();
    QString Path(const QString& name = {}) const;
    bool IsValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

// Removes a file or folder and all in it, by the bytes of its name, when it goes: a folder whose
// name is not UTF-8 is one that Qt cannot list, and so one a TempFolder cannot remove.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QByteArray path) : path_(std::move(path)) {}
    ~RemovedAtEnd();
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QByteArray path_;
};

// A file system of a few kilobytes mounted on a fresh folder, to see what a full disk does. It is
// mounted in a mount namespace of the test's own, so no other process sees it, and it goes when
// the object does. Mounting needs the superuser; IsValid() is false elsewhere (Reason says why).
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool IsValid() const { return mounted_; }
    QString Reason() const { return reason_; }
    QString Path(const QString& name = {}) const;
    // Fills what is left with the file "filler", so that the next write of any size fails.
    bool Fill() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString reason_;
};

// What another user may put in a file's place: a FIFO, where a plain open waits for a writer, or
// a link to /dev/zero, which a plain read never finishes. False when it could not be made.
enum class Trap { Fifo, EndlessDevice };
bool PlantTrap(const QString& path, Trap trap);
const char* TrapName(Trap trap);

// Ends the test program with a message when it is still alive `seconds` after this was made and
// not yet destroyed: a reader that waits on a FIFO or reads a device without end then fails its
// test instead of hanging it or filling the memory.
class Watchdog {
public:
    explicit Watchdog(QString what, int seconds = kPatienceMs / 1000);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The names in a folder (files and folders, hidden ones included), sorted.
QStringList FolderEntries(const QString& folder);

QByteArray ReadAll(const QString& path);
// Runs a program of the machine (pdfinfo, pdftotext...) and returns what it printed.
QString RunTool(const QString& program, const QStringList& arguments);
bool WriteAll(const QString& path, const QByteArray& bytes);

// The document chromium builds from a page opened alone from its folder (file URL, scripts run,
// no network), serialised; empty, with the reason in *failure, when chromium is not installed
// (make test-deps installs it) or gave no page. profile: a folder of its own.
QString BrowserDom(const QString& page, const QString& profile, QString* failure = nullptr);
// The same for an address: a page as a server on this machine serves it.
QString BrowserDomAt(const QUrl& url, const QString& profile, QString* failure = nullptr);
// Runs a browser driver of the tests (a node script given chromium, a cases file and a profile
// folder, printing one JSON object) on the cases, in folder, and answers the report's "cases";
// nothing, with the reason in *failure, when node or chromium is missing (run scripts/install-deps),
// the run does not end, or the report is none or says an error. *output gets what the driver
// printed.
std::optional<QJsonArray> RunBrowserCases(const QString& driver, const QJsonArray& cases, const TempFolder& folder,
                                          QString* failure, QByteArray* output = nullptr);
// The page selector of a report page in such a document: the inner markup of its drop-down list,
// or else of its "links" span, with the scripts (and what shows only without them) left out and
// each run of white space as one blank.
QString SelectorOf(const QString& dom);

// Types text into a box a key at a time, as a keyboard with those letters sends it (QTest's own
// typing takes ASCII only).
void TypeKeys(QWidget* box, const QString& text);
// Pastes text from the clipboard into a box, at its cursor, with the paste key as a user does.
void PasteInto(QWidget* box, const QString& text);
// Presses the paste key in a box, whatever the clipboard holds.
void PressPaste(QWidget* box);

// What a one-line or multi-line box holds and where its caret stands.
struct BoxState {
    QString text;
    int caret = 0;
    bool selected = false;
    bool operator==(const BoxState&) const = default;
};
void PrintTo(const BoxState& state, std::ostream* out);
BoxState StateOf(QWidget* box);
// Puts the caret of a one-line or multi-line box at a place in its text, nothing selected.
void PutCaret(QWidget* box, int position);
// Lets the events and calls queued so far run (a focus given back, a selection made after it).
void LetEventsRun();

// Tab and Shift+Tab pressed in a multi-line box of an active window, the box having the focus
// before each: where the focus went, and the box's text after both keys.
struct TabKeys {
    QWidget* next = nullptr;
    QWidget* previous = nullptr;
    QString text;
};
TabKeys PressTabKeys(QPlainTextEdit* box);

// In a grid of winner codes, the team of TeamSlot `slot` wins every game of its path from the
// first round up to and including `lastGame`.
void WinThrough(std::array<int16_t, 64>& grid, int slot, int lastGame);

// Clicks an option button on its indicator, which is always part of the button's hit area.
void ClickOption(QRadioButton* option);

// The folder of the shipped data in the source tree and of the test fixtures.
QString SourceDataDir();
QString FixturesDir();

// What /proc tells of a process: its state ('Z': it ended and waits to be reaped) and its parent;
// nothing where there is no such process.
struct ProcessStatus {
    char state = 0;
    pid_t parent = 0;
};
std::optional<ProcessStatus> ProcessStatusOf(pid_t pid);
// The processes a process started, and those they started, that have not ended.
QList<pid_t> Descendants(pid_t root);

}  // namespace kv::test
