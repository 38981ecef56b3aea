#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "platform/Launcher.h"

class QColor;
class QObject;
class QPrinter;

namespace kv {

struct PageSetup;

// The pages of a document laid out on a paper and orientation (0 portrait, 1 landscape); none
// when it cannot be laid out there (it told the user why).
using PagesOnPaper = std::function<std::optional<int>(QPageSize::PageSizeId paper, int orientation)>;

// Button codes a box answers with (the values callers compare MessageResult against).
enum MessageCode : int {
    MsgOk = 1,
    MsgCancel = 2,
    MsgAbort = 3,
    MsgRetry = 4,
    MsgIgnore = 5,
    MsgYes = 6,
    MsgNo = 7,
};

enum class BoxIcon { None, Information, Question, Warning, Critical };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Mouse pointer numbers as the callers pass them.
enum PointerCode : int { PointerDefault = 0, PointerHourglass = 11 };

// One pair of a file chooser's filter: what the user reads and the patterns it stands for.
struct FileFilter {
    QString description;
    QString patterns;  // "*.kv" or "*.txt;*.csv"
    bool operator==(const FileFilter&) const = default;
};

// A font as the font chooser takes and gives it: family name, size in points (a chooser may
// give a fractional size), bold and italic.
struct FontChoice {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice&) const = default;
};

// How the font chooser ended. A failure carries its error number and description.
enum class ChooserOutcome { Accepted, Cancelled, Failed };
struct ChooserResult {
    ChooserOutcome outcome = ChooserOutcome::Cancelled;
    int errorNumber = 0;
    QString errorDescription;
    static ChooserResult Accepted() { return {ChooserOutcome::Accepted, 0, {}}; }
    static ChooserResult Cancelled() { return {ChooserOutcome::Cancelled, 0, {}}; }
};

// A question over entries that each read two ways (text whose bytes two character sets read
// differently): the user chooses the reading of each entry, or of all of them one way at once.
struct ReadingsQuestion {
    struct Entry {
        QString where;                             // "Line 31, Name"
        std::array<QString, 2> shown;              // the entry in each reading
        std::array<bool, 2> keepable{true, true};  // false: that reading cannot be kept as it reads
        bool operator==(const Entry&) const = default;
    };
    QString title;
    QString text;                  // above the entries
    std::array<QString, 2> names;  // the two readings' names
    QString notKeepable;           // said of a reading that cannot be kept
    QList<Entry> entries;
    bool operator==(const ReadingsQuestion&) const = default;
};

// Everything the program shows the user or asks of the desktop goes through this seam. The
// Qt implementation lives in core/ui; tests install a scripted fake.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal box; returns one of MessageCode.
    virtual int MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                           int defaultButton) = 0;
    // The modal question above: the reading chosen for each entry (0 or 1, in the entries' order),
    // or none when the user cancelled. An interface without such a window cancels.
    virtual std::optional<QList<int>> ChooseReadings(const ReadingsQuestion& question) { return std::nullopt; }
    virtual void Beep() = 0;

    virtual int MousePointer() const = 0;
    virtual void SetMousePointer(int pointer) = 0;

    // Panel n (1-based) of the main window's status bar; ignored when there is none.
    virtual void SetStatusPanel(int panel, const QString& text) = 0;

    // Lets pending window events run in the middle of a long job.
    virtual void ProcessEvents() = 0;

    // The working window: shows text, runs job once it is up and closes when job returns.
    // cancel is called when the user presses Cancel. Returns when the window has closed.
    virtual void RunWorkingWindow(const QString& text, const std::function<void()>& job,
                                  const std::function<void()>& cancel) = 0;
    // Sets the working window's status caption; returns false when it already showed that text.
    virtual bool SetWorkingText(const QString& text) = 0;

    // The keyed warning window for key; it keeps its own "always display" choice.
    virtual void ShowWarningWindow(const QString& key) = 0;

    // File and folder choosers: the chosen path, or "" when nothing was chosen.
    virtual QString OpenFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                   const QString& initialFolder) = 0;
    // Several existing files at once; none when cancelled. An interface without such a chooser
    // offers one file.
    virtual QStringList OpenFilesDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                        const QString& initialFolder) {
        const QString path = OpenFileDialog(owner, filters, title, initialFolder);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    virtual QString SaveFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                   const QString& initialFolder, bool overwritePrompt) = 0;
    // startFolder: where the chooser opens; empty, the desktop's choice.
    virtual QString FolderDialog(QObject* owner, const QString& title, const QString& startFolder) = 0;
    // The print dialog over a printer the caller prepared for a document of pageCount pages;
    // false when the user cancelled. Afterwards the printer's paper and orientation are those the
    // user chose (as prepared when the user chose none), and its page range lists the pages the
    // program sends (none when the print system selects them itself). The pages chosen are
    // checked against the document as pagesOn lays it out on the paper and orientation chosen
    // (without pagesOn, or on a paper it has no standard name for, the document keeps its pages);
    // a document that cannot be laid out there cancels the print.
    virtual bool PrintDialog(QObject* owner, QPrinter& printer, int pageCount, const PagesOnPaper& pagesOn) {
        return false;
    }
    // The print system's printers; none when it has none or is not there.
    virtual QStringList PrinterNames() { return {}; }
    // The paper the reports take until the user chooses one: the default printer's own, else
    // the locale's.
    virtual QPageSize::PageSizeId DefaultPaper() { return QPageSize::Letter; }
    // The page setup dialog (paper, orientation, margins); false when cancelled, setup unchanged.
    virtual bool PageSetupDialog(QObject* owner, PageSetup& setup) { return false; }
    // The colour chooser, opened on colour; false when the user cancelled (colour unchanged).
    virtual bool ColorDialog(QObject* owner, QColor& colour) { return false; }
    // The font chooser starts from the given font and, when accepted, leaves the chosen one there.
    virtual ChooserResult ChooseFont(QObject* owner, FontChoice& font) = 0;

    // Hands a checked target (an absolute file path or a URL) to the desktop. The desktop's
    // program may fail after it was started: whenFailed then gets what went wrong, later.
    virtual LaunchResult OpenTarget(const QString& target, const std::function<void(LaunchResult)>& whenFailed) = 0;
    // Starts a program with an argument list, without waiting and never through a shell.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

    // Plays a WAV file to its end; false when it could not be played.
    virtual bool PlaySoundFile(const QString& path) = 0;

    // Help window commands: show a topic page, or close the window.
    virtual void ShowHelpPage(const QString& path) = 0;
    virtual void CloseHelp() = 0;
    virtual void SendHelpKeyToActiveWindow() = 0;
};

}  // namespace kv
