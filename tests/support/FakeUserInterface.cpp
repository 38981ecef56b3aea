/*
 * Takes the place of the program's user interface in tests: it records every box, dialog, chooser,
 * launch and working window, and answers from queues that the test fills. Message boxes that ask a
 * question share one answer queue with the print, page setup and colour dialogs, so answers must
 * be queued in the order the program will ask for them. File and folder choosers draw from a path
 * queue, and readings and font choosers each have a queue of their own. Boxes() marks every box
 * recorded so far as seen, and the destructor fails the test for any box shown after the last
 * look, unless allowUnseenBoxes is set. An empty queue records a failure and returns a cancel-like
 * result.
 */
#include "FakeUserInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPageRanges>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <memory>

#include "TestSupport.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"

namespace kv::test {

FakeUserInterface::~FakeUserInterface() {
    if (allowUnseenBoxes) return;
    // seenBoxes_ moves forward on each call to Boxes, BoxTexts or LastBox, so only boxes shown
    // after the last such call are reported.
    for (qsizetype i = seenBoxes_; i < boxes_.size(); ++i)
        ADD_FAILURE() << "unexpected box: " << boxes_[i].title.toStdString() << ": " << boxes_[i].text.toStdString();
}

void FakeUserInterface::SendHelpKeyToActiveWindow() {
    ++helpKeysSent;
    SendHelpKey();
}

const QList<ShownBox>& FakeUserInterface::Boxes() const {
    // This const accessor changes seenBoxes_; reading the boxes is what counts them as seen.
    seenBoxes_ = boxes_.size();
    return boxes_;
}

QStringList FakeUserInterface::BoxTexts() const {
    QStringList out;
    for (const auto& b : Boxes()) out << b.text;
    return out;
}

const ShownBox& FakeUserInterface::LastBox() const {
    // Kept static so that the reference returned when no box was shown stays valid.
    static const ShownBox none{BoxIcon::None, {}, {}, BoxButtons::Ok, 0};
    if (Boxes().isEmpty()) {
        ADD_FAILURE() << "no box was shown";
        return none;
    }
    return boxes_.last();
}

void FakeUserInterface::ExpectQueuesEmpty() const {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answers were never asked for";
    EXPECT_TRUE(readingAnswers_.empty()) << readingAnswers_.size() << " queued readings were never asked for";
    EXPECT_TRUE(paths_.empty()) << paths_.size() << " queued paths were never asked for";
    EXPECT_TRUE(chooserAnswers_.empty()) << chooserAnswers_.size()
                                         << " queued font or colour answers were never asked for";
}

namespace {

// A window in place of a box, which takes the focus while it is up and gives it back when it is
// gone, as a real box does.
class StandInBox {
public:
    explicit StandInBox(bool takesFocus) {
        // With takesFocus false no window is made, and the destructor does nothing because box_
        // stays null.
        if (!takesFocus) return;
        owner_ = QApplication::activeWindow();
        box_ = std::make_unique<QPushButton>("OK");
        box_->show();
        box_->activateWindow();
        if (!WaitUntil([this] { return box_->isActiveWindow(); }))
            ADD_FAILURE() << "the stand-in box could not take the focus";
    }
    ~StandInBox() {
        if (!box_) return;
        box_->hide();
        if (owner_) owner_->activateWindow();
    }

private:
    QPointer<QWidget> owner_;
    std::unique_ptr<QPushButton> box_;
};

}  // namespace

int FakeUserInterface::MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                                  int defaultButton) {
    // The box is recorded before any answer, together with the mouse pointer at that moment, so
    // tests can check the pointer shown during a box.
    boxes_.append({icon, title, text, buttons, pointer_, defaultButton});
    const StandInBox shown(boxesTakeTheFocus);
    if (whileBoxShown) whileBoxShown();
    // Ok-only boxes return at once and take no answer from the queue.
    if (buttons == BoxButtons::Ok) return MsgOk;
    if (answers_.empty()) {
        // A nonzero standingAnswer answers every question once the queue is empty, without a
        // failure.
        if (standingAnswer != 0) return standingAnswer;
        ADD_FAILURE() << "a question was asked with no answer queued: " << text.toStdString();
        // When nothing answers, the box's default button is used, or Cancel when the default is 0.
        return defaultButton != 0 ? defaultButton : MsgCancel;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<QList<int>> FakeUserInterface::ChooseReadings(const ReadingsQuestion& question) {
    readingQuestions << question;
    if (readingAnswers_.empty()) {
        ADD_FAILURE() << "the readings question was asked with no answer queued: " << question.text.toStdString();
        return std::nullopt;
    }
    const std::optional<QList<int>> answer = readingAnswers_.front();
    readingAnswers_.pop_front();
    // A nullopt answer passes through as a cancelled question; a list must have one value per
    // entry.
    if (answer && answer->size() != question.entries.size())
        ADD_FAILURE() << "the readings question has " << question.entries.size() << " entries, the answer "
                      << answer->size();
    return answer;
}

// Takes its answers from the same queue as MessageBox, so dialogs and questions are answered in
// the order they occur.
int FakeUserInterface::NextDialogAnswer(const char* dialog) {
    if (answers_.empty()) {
        ADD_FAILURE() << "the " << dialog << " dialog was shown with no answer queued";
        return MsgCancel;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool FakeUserInterface::PrintDialog(QObject*, QPrinter& printer, int pageCount, const PagesOnPaper& pagesOn) {
    ++printDialogsShown;
    printDialogPageCounts << pageCount;
    if (whilePrintDialogOpen) whilePrintDialogOpen();
    if (NextDialogAnswer("print") != MsgOk) return false;
    // A set output file sends the printout to a PDF at that path instead of a printer.
    if (!printerOutputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerOutputFile);
    }
    if (printPaperAnswer) printer.setPageSize(QPageSize(*printPaperAnswer));
    // An answer of 1 means landscape; any other value means portrait.
    if (printOrientationAnswer)
        printer.setPageOrientation(*printOrientationAnswer == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printPagesAnswer.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(printPagesAnswer));
    }
    // As the desktop's dialog asks before it closes: the document's pages on the paper chosen.
    const QPageLayout chosen = printer.pageLayout();
    // Custom page sizes skip the page count; a nullopt from pagesOn makes the dialog return false,
    // as a cancel would.
    if (pagesOn && chosen.pageSize().id() != QPageSize::Custom) {
        const std::optional<int> pages =
            pagesOn(chosen.pageSize().id(), chosen.orientation() == QPageLayout::Landscape ? 1 : 0);
        if (!pages) return false;
        printDialogChosenPageCounts << *pages;
    }
    return true;
}

bool FakeUserInterface::PageSetupDialog(QObject*, PageSetup& setup) {
    ++pageSetupDialogsShown;
    pageSetupsOpenedOn << setup;
    if (NextDialogAnswer("page setup") != MsgOk) return false;
    // On Ok the whole setup is replaced by pageSetupAnswer.
    setup = pageSetupAnswer;
    return true;
}

bool FakeUserInterface::ColorDialog(QObject*, QColor& colour) {
    colorDialogsOpenedOn << colour;
    if (NextDialogAnswer("colour") != MsgOk) return false;
    colour = colorAnswer;
    return true;
}

void FakeUserInterface::SetMousePointer(int pointer) {
    pointer_ = pointer;
    // The history records every call, repeats included.
    pointerHistory << pointer;
}

void FakeUserInterface::ProcessEvents() {
    ++eventPumps;
    // Qt events are not processed here; the call is only counted and passed to the hook.
    if (onEventPump) onEventPump();
}

void FakeUserInterface::RunWorkingWindow(const QString& text, const std::function<void()>& job,
                                         const std::function<void()>& cancel) {
    ++workingWindowsRun;
    workingText_ = text;
    workingTexts << text;
    cancel_ = cancel;
    // The job runs at once in this thread; cancel_ is set only while it runs, so
    // PressWorkingCancel works from inside the job (for example from onEventPump) and does nothing
    // afterwards.
    job();
    cancel_ = nullptr;
}

void FakeUserInterface::PressWorkingCancel() {
    if (cancel_) cancel_();
}

bool FakeUserInterface::SetWorkingText(const QString& text) {
    // Setting the same text again returns false and adds nothing to the history.
    if (text == workingText_) return false;
    workingText_ = text;
    workingTexts << text;
    return true;
}

QString FakeUserInterface::NextPath(const char* what) {
    if (paths_.empty()) {
        ADD_FAILURE() << "a " << what << " was opened with no path queued";
        return {};
    }
    QString p = paths_.front();
    paths_.pop_front();
    return p;
}

QString FakeUserInterface::OpenFileDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                                          const QString& initialFolder) {
    lastFilters = filters;
    lastChooserTitle = title;
    lastChooserFolder = initialFolder;
    return NextPath("file chooser");
}

QStringList FakeUserInterface::OpenFilesDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                                               const QString& initialFolder) {
    lastFilters = filters;
    lastChooserTitle = title;
    lastChooserFolder = initialFolder;
    const QString paths = NextPath("files chooser");
    // Several paths are queued as one newline-separated string; an empty string gives an empty
    // list, as a cancelled chooser would.
    return paths.isEmpty() ? QStringList() : paths.split('\n');
}

QString FakeUserInterface::SaveFileDialog(QObject*, const QList<FileFilter>& filters, const QString& title,
                                          const QString& initialFolder, bool overwritePrompt) {
    lastFilters = filters;
    lastChooserTitle = title;
    lastChooserFolder = initialFolder;
    lastOverwritePrompt = overwritePrompt;
    return NextPath("save chooser");
}

QString FakeUserInterface::FolderDialog(QObject*, const QString& title, const QString& startFolder) {
    lastChooserTitle = title;
    lastChooserFolder = startFolder;
    return NextPath("folder chooser");
}

FakeUserInterface::ChooserAnswer FakeUserInterface::NextChooserAnswer(const char* what) {
    if (chooserAnswers_.empty()) {
        ADD_FAILURE() << "a " << what << " was opened with no answer queued";
        return {ChooserResult::Cancelled(), {}};
    }
    ChooserAnswer a = chooserAnswers_.front();
    chooserAnswers_.pop_front();
    return a;
}

ChooserResult FakeUserInterface::ChooseFont(QObject* owner, FontChoice& font) {
    fontsOffered << font;
    // With desktopFontChooser set, the font is still recorded, but the real Qt chooser answers and
    // the queue is left untouched.
    if (desktopFontChooser) return QtUserInterface().ChooseFont(owner, font);
    const ChooserAnswer a = NextChooserAnswer("font chooser");
    // The font is changed only when the queued answer was accepted.
    if (a.result.outcome == ChooserOutcome::Accepted) font = a.font;
    return a.result;
}

LaunchResult FakeUserInterface::OpenTarget(const QString& target, const std::function<void(LaunchResult)>& whenFailed) {
    openedTargets << target;
    // whenFailed is kept so that FailLastLaunch can report a failure after OpenTarget has already
    // returned openResult.
    lastLaunchFailure_ = whenFailed;
    return openResult;
}

void FakeUserInterface::FailLastLaunch(LaunchResult result) {
    if (!lastLaunchFailure_) {
        ADD_FAILURE() << "no launch to fail";
        return;
    }
    lastLaunchFailure_(result);
}

bool FakeUserInterface::StartProgram(const QString& program, const QStringList& arguments) {
    // Every start is recorded, and startResult is returned whatever the program or arguments.
    startedPrograms.append({program, arguments});
    return startResult;
}

bool FakeUserInterface::PlaySoundFile(const QString& path) {
    playedSounds << path;
    return soundResult;
}

}  // namespace kv::test
