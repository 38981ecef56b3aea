#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/UserInterface.h"

class QLabel;
class QLineEdit;
class QTextEdit;
class QPlainTextEdit;
class QDialog;
class QTextBrowser;

namespace kv {

class HelpWindowHome;

// The desktop implementation of the user-interface seam, on Qt Widgets.
class QtUserInterface : public UserInterface {
public:
    QtUserInterface();
    ~QtUserInterface() override;

    int MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                   int defaultButton) override;
    // ReadingsDialog.cpp.
    std::optional<QList<int>> ChooseReadings(const ReadingsQuestion& question) override;
    void Beep() override;
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override;
    void SetStatusPanel(int panel, const QString& text) override;
    void ProcessEvents() override;
    void RunWorkingWindow(const QString& text, const std::function<void()>& job,
                          const std::function<void()>& cancel) override;
    bool SetWorkingText(const QString& text) override;
    void ShowWarningWindow(const QString& key) override;
    QString OpenFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder) override;
    QStringList OpenFilesDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                                const QString& initialFolder) override;
    QString SaveFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder, bool overwritePrompt) override;
    QString FolderDialog(QObject* owner, const QString& title, const QString& startFolder) override;
    // Qt's print and page setup dialogs (PrintDialogs.cpp), and the print system's printers.
    bool PrintDialog(QObject* owner, QPrinter& printer, int pageCount, const PagesOnPaper& pagesOn) override;
    bool PageSetupDialog(QObject* owner, PageSetup& setup) override;
    QStringList PrinterNames() override;
    QPageSize::PageSizeId DefaultPaper() override;
    bool ColorDialog(QObject* owner, QColor& colour) override;
    ChooserResult ChooseFont(QObject* owner, FontChoice& font) override;
    LaunchResult OpenTarget(const QString& target, const std::function<void(LaunchResult)>& whenFailed) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool PlaySoundFile(const QString& path) override;
    void ShowHelpPage(const QString& path) override;
    void CloseHelp() override;
    void SendHelpKeyToActiveWindow() override;

    // The main window connects its status bar here.
    std::function<void(int panel, const QString& text)> statusSink;

    // The shell installs its own working and warning windows; until it does, a plain working
    // window is used and a warning shows as an information box.
    struct WorkingWindowHooks {
        std::function<void(const QString& text, const std::function<void()>& job, const std::function<void()>& cancel)>
            run;
        std::function<bool(const QString& text)> setText;
    };
    WorkingWindowHooks workingHooks;
    std::function<void(const QString& key)> warningHook;

private:
    // KV_EXIT_AFTER_START_MS is set (the smoke tests): every message box is written to the
    // standard output as the program's name, ": box " and its text (line ends as "\n"), and
    // answered as a box closed with Escape is, without being shown.
    bool smokeTest_ = false;
    int pointer_ = PointerDefault;
    // What the interface does later (a message put off until a drop is over) goes with it.
    std::unique_ptr<QObject> later_ = std::make_unique<QObject>();
    QPointer<QDialog> working_;
    QPointer<QLabel> workingLabel_;
    QPointer<QDialog> help_;
    QPointer<QTextBrowser> helpBrowser_;
    std::unique_ptr<HelpWindowHome> helpHome_;
};

// A message longer than this, in characters or lines, is shown in a box that scrolls.
inline constexpr int kLongMessageCharacters = 1500;
inline constexpr int kLongMessageLines = 25;
bool IsLongMessage(const QString& text);

// Whether a text holds a run of more than kLongestUnbrokenRun characters without a blank (a long
// file name or path): a box shows such a text in a view that may wrap it anywhere.
inline constexpr int kLongestUnbrokenRun = 40;
bool HasLongRun(const QString& text);

// Qt's file chooser filter list ("Pool Files (*.kv)") for the given pairs.
QStringList QtFilterList(const QList<FileFilter>& filters);

// The size the file and folder choosers open at beside owner (nullptr: the primary screen): wide
// enough for long names and the file details, within the screen.
QSize ChooserSize(const QWidget* owner);

// What the file and folder choosers say under their list when the user enters a folder, or
// chooses a path, whose name cannot be used (UnnamedPathText); "" when it can.
QString ChooserRefusal(const QString& path, bool folder);
// What they say under the list of a folder shown that holds names they cannot show as they are
// (not UTF-8 text, or holding U+FFFD): those names with their bytes shown, and how to reach them;
// "" when there are none.
QString UnnamableEntriesNote(const QString& folder);

// Selects a text box's contents without its trailing blanks and gives it the focus.
void SelectAllText(QLineEdit* box);
void SelectAllText(QTextEdit* box);
void SelectAllText(QPlainTextEdit* box);

}  // namespace kv
