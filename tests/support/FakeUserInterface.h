#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "QtPrinters.h"
#include "core/UserInterface.h"
#include "platform/PaperDocument.h"

namespace kv::test {

// One box the code showed.
struct ShownBox {
    BoxIcon icon;
    QString title;
    QString text;
    BoxButtons buttons;
    int pointerWhileShown;
    int defaultButton = 0;  // the answer Enter gives (0: the box's first button)
};

// A scripted user: records every box, pointer change, status text, launch and sound, answers
// questions and choosers from queues, and fails the test on a box nobody expected.
class FakeUserInterface : public UserInterface {
public:
    ~FakeUserInterface() override;

    // Answers for boxes with more than an OK button, in order.
    void QueueAnswer(int code) { answers_.push_back(code); }
    // The answer to such a box when none is queued; 0: the box fails the test.
    int standingAnswer = 0;
    // Paths the file and folder choosers return, in order ("" = cancelled).
    void QueuePath(const QString& path) { paths_.push_back(path); }
    // Answers of the font chooser, in order: a chosen font, Cancel, or a failure with its error
    // number and description.
    void QueueFont(const FontChoice& font) { chooserAnswers_.push_back({ChooserResult::Accepted(), font}); }
    void QueueChooserCancel() { chooserAnswers_.push_back({ChooserResult::Cancelled(), {}}); }
    void QueueChooserFailure(int number, const QString& description) {
        chooserAnswers_.push_back({{ChooserOutcome::Failed, number, description}, {}});
    }
    // Answers of the readings question, in order: the reading of each entry, or none for Cancel.
    void QueueReadings(const std::optional<QList<int>>& readings) { readingAnswers_.push_back(readings); }
    // The readings questions asked so far.
    QList<ReadingsQuestion> readingQuestions;
    // Every box must be looked at by the test (Boxes, BoxTexts, LastBox); a box still unseen
    // when the fake is destroyed fails the test, unless this is set.
    bool allowUnseenBoxes = false;

    const QList<ShownBox>& Boxes() const;
    QList<QPair<int, QString>> statusTexts;
    QList<int> pointerHistory;
    QStringList openedTargets;
    QList<QPair<QString, QStringList>> startedPrograms;
    QStringList playedSounds;
    QStringList warningsShown;
    QStringList helpPages;
    QStringList workingTexts;
    int beeps = 0;
    int eventPumps = 0;
    int helpClosed = 0;
    int helpKeysSent = 0;
    int workingWindowsRun = 0;

    // What the fakes of the desktop answer.
    LaunchResult openResult = LaunchResult::Ok;
    bool startResult = true;
    bool soundResult = true;
    // Run while the working window is up, to press Cancel from inside a job.
    std::function<void()> onEventPump;
    // Run while each box is up, before it answers: a real box runs the event loop meanwhile.
    std::function<void()> whileBoxShown;
    // Each box takes the focus as a real one does: a window of its own is shown and made the
    // active one while the box is up, and when it closes the window that was active before is
    // activated again, as the desktop does. The focus comes back to that window's box when the
    // test lets events run, after the box has answered.
    bool boxesTakeTheFocus = false;

    // Texts of the boxes shown so far.
    QStringList BoxTexts() const;
    const ShownBox& LastBox() const;
    // Answers still queued when the test ends fail it, as do chooser paths not taken.
    void ExpectQueuesEmpty() const;

    int MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                   int defaultButton) override;
    // Takes the next queued readings; a question with none queued, or with another number of
    // readings than it has entries, fails the test.
    std::optional<QList<int>> ChooseReadings(const ReadingsQuestion& question) override;
    void Beep() override { ++beeps; }
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override;
    void SetStatusPanel(int panel, const QString& text) override { statusTexts.append({panel, text}); }
    void ProcessEvents() override;
    void RunWorkingWindow(const QString& text, const std::function<void()>& job,
                          const std::function<void()>& cancel) override;
    bool SetWorkingText(const QString& text) override;
    void ShowWarningWindow(const QString& key) override { warningsShown << key; }
    QString OpenFileDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder) override;
    // Takes one queued path; several files are queued as one text with "\n" between them.
    QStringList OpenFilesDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                                const QString& initialFolder) override;
    QString SaveFileDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder, bool overwritePrompt) override;
    QString FolderDialog(QObject*, const QString& title, const QString& startFolder) override;
    // The print and page setup dialogs answer MsgOk or MsgCancel from the answer queue. An Ok
    // print dialog sends the printer's output into printerOutputFile (a PDF) when it is set (else
    // to the printer it was given), and takes the paper, orientation and pages set below as the
    // user's choice; an Ok page setup dialog leaves pageSetupAnswer in the setup. Each keeps what
    // it was opened on. As the desktop's print dialog, an Ok one asks for the document's pages on
    // the paper chosen (and keeps them), and a document that cannot be laid out there cancels it.
    bool PrintDialog(QObject*, QPrinter& printer, int pageCount, const PagesOnPaper& pagesOn) override;
    bool PageSetupDialog(QObject*, PageSetup& setup) override;
    QString printerOutputFile;
    std::optional<QPageSize::PageSizeId> printPaperAnswer;
    std::optional<int> printOrientationAnswer;
    QString printPagesAnswer;  // "2-3": the range boxes' pages
    QList<int> printDialogPageCounts;
    QList<int> printDialogChosenPageCounts;
    // Runs while the print dialog is up, before it answers.
    std::function<void()> whilePrintDialogOpen;
    PageSetup pageSetupAnswer;
    QList<PageSetup> pageSetupsOpenedOn;
    // The print system as the program sees it.
    QStringList printers{"Fake Printer"};
    QPageSize::PageSizeId defaultPaper = QPageSize::Letter;
    QStringList PrinterNames() override { return printers; }
    QPageSize::PageSizeId DefaultPaper() override { return defaultPaper; }
    // The colour chooser answers MsgOk (with colorAnswer) or MsgCancel from the answer queue and
    // keeps the colour it was opened on.
    bool ColorDialog(QObject*, QColor& colour) override;
    QColor colorAnswer;
    QList<QColor> colorDialogsOpenedOn;
    int printDialogsShown = 0;
    int pageSetupDialogsShown = 0;
    // The font chooser answers from the chooser queue, or, with desktopFontChooser, opens the
    // desktop's own font dialog (which the test then works through its controls).
    ChooserResult ChooseFont(QObject* owner, FontChoice& font) override;
    bool desktopFontChooser = false;
    LaunchResult OpenTarget(const QString& target, const std::function<void(LaunchResult)>& whenFailed) override;
    // Ends the desktop program of the last target opened in failure, as a browser that could not
    // start does after its launch.
    void FailLastLaunch(LaunchResult result);
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool PlaySoundFile(const QString& path) override;
    void ShowHelpPage(const QString& path) override { helpPages << path; }
    void CloseHelp() override { ++helpClosed; }
    // Counts, then sends F1 as the real interface does: the active window's own help answers.
    void SendHelpKeyToActiveWindow() override;

    // What the last chooser was given.
    QList<FileFilter> lastFilters;
    QString lastChooserTitle;
    QString lastChooserFolder;
    bool lastOverwritePrompt = false;
    // What the font and colour choosers were opened with, in order.
    QList<FontChoice> fontsOffered;

    // Cancels the running working window (as its Cancel button would).
    void PressWorkingCancel();

private:
    QList<ShownBox> boxes_;
    mutable qsizetype seenBoxes_ = 0;
    QString NextPath(const char* what);
    int NextDialogAnswer(const char* dialog);
    std::deque<int> answers_;
    std::deque<std::optional<QList<int>>> readingAnswers_;
    std::deque<QString> paths_;
    struct ChooserAnswer {
        ChooserResult result;
        FontChoice font;
    };
    std::deque<ChooserAnswer> chooserAnswers_;
    ChooserAnswer NextChooserAnswer(const char* what);
    int pointer_ = PointerDefault;
    QString workingText_;
    std::function<void()> cancel_;
    std::function<void(LaunchResult)> lastLaunchFailure_;
};

}  // namespace kv::test
