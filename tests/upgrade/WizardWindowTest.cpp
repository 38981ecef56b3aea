// The wizard's window offscreen, driven through its buttons and boxes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FakeUserInterface.h"
#include "OldPoolFiles.h"
#include "TestSupport.h"
#include "core/Cp1252.h"
#include "core/ui/TextBoxes.h"
#include "upgrade/ui/frmResults.h"
#include "upgrade/ui/frmWizard.h"

namespace kv::test {
namespace {

using upgrade::frmWizard;

// Title of every information box, and the start of each window caption; error boxes add " Error"
// to it.
const char* const kInfo = "Korvalt File Upgrade Wizard";

// Also remembers the folder each chooser started in.
struct ChooserUi : FakeUserInterface {
    // Initial folder of each chooser opened, in order, so tests can check where browsing started.
    QStringList folders;
    // Records the folder and then leaves the answer to the fake, which hands back the next queued
    // path.
    QString OpenFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder) override {
        folders << initialFolder;
        return FakeUserInterface::OpenFileDialog(owner, filters, title, initialFolder);
    }
    QString SaveFileDialog(QObject* owner, const QList<FileFilter>& filters, const QString& title,
                           const QString& initialFolder, bool overwritePrompt) override {
        folders << initialFolder;
        return FakeUserInterface::SaveFileDialog(owner, filters, title, initialFolder, overwritePrompt);
    }
};

// Each test gets its own temporary folder, fake interface and wizard, so nothing carries over
// between tests.
class WizardWindowTest : public ::testing::Test {
protected:
    // Start folder of the wizard; the documents and program folders are made as subfolders of it.
    TempFolder folder;
    ChooserUi ui;
    std::unique_ptr<frmWizard> wizard;
    // Counts calls of the wizard's onExit, which the tests expect only after a confirmed exit or
    // after the results window closes.
    int exits = 0;

    // withDocuments: the documents folder is made; without it, it is not there.
    void Open(const QString& commandLine = {}, bool withDocuments = true) {
        // Fixing today at 2027-03-01 makes the default tournament name "2027 Tournament" and the
        // year "2027" predictable.
        frmWizard::Options o;
        o.commandLine = commandLine;
        o.startFolder = folder.Path();
        o.documentsFolder = folder.Path("docs");
        o.programFolder = folder.Path("user");
        o.today = QDate(2027, 3, 1);
        // Without this folder the choosers must start one level up, as the test without documents
        // expects.
        if (withDocuments) QDir().mkpath(o.documentsFolder);
        // A second Open in the same test replaces the wizard, and the unique_ptr destroys the
        // first one.
        wizard = std::make_unique<frmWizard>(ui, o);
        wizard->onExit = [this] { ++exits; };
        // The window is shown so that isVisible checks on pages and on the wizard mean something.
        wizard->show();
    }
    template <class T>
    T* Find(const char* name) {
        // Looks the widget up by object name; a missing one gives a non-fatal failure naming it
        // and returns null.
        T* w = wizard->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit* Box(const char* name) { return Find<QLineEdit>(name); }
    void Click(const char* name) {
        QPushButton* b = Find<QPushButton>(name);
        // A disabled button fails the test and the click is skipped; the fatal assertion leaves
        // only this helper, not the test.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // Zero-based page index, 0 for Welcome through 6 for Ready For Upgrade.
    int Step() const { return wizard->State().WizardStep; }
    // Next on the step; returns the text of the box it showed, if any.
    QString Next() {
        // Counting boxes before and after the click tells a refusal from a plain move; if several
        // boxes show, only the last one's text is returned.
        const auto shown = ui.Boxes().size();
        Click("cmdNext");
        // Example: with a missing input file at step 1 this returns "The input file does not
        // exist." and the step stays 1.
        return ui.Boxes().size() > shown ? ui.LastBox().text : QString();
    }
    // By default a version 5 file with 2 players, 9000 + 1000 = 10000 bytes, named "Office Pool"
    // at byte 368, with players P1 and P2 whose picks are 0 and flags "NNY".
    QString OldFile(int version = 5, int players = 2) {
        OldPoolFile f(version, players);
        f.Text(368, 30, "Office Pool");
        for (int n = 1; n <= players; ++n) f.Player(n, "P" + QByteArray::number(n), "", "", 0, "", "NNY", "");
        // Every call writes the same old.kv, so a later call overwrites the earlier file.
        const QString path = folder.Path("old.kv");
        EXPECT_TRUE(f.Save(path));
        return path;
    }
    // Moves forward only, and does nothing if the wizard is already at or past step.
    void GoTo(int step) {
        while (Step() < step) {
            // Any box shown on the way stops the walk, since the checks of every step in between
            // must pass.
            ASSERT_EQ(Next(), QString()) << "step " << Step();
        }
    }
};

// Checks each of the 7 pages in turn: only the current fraStep page is visible and enabled, Back
// is off only on the first, Next off only on the last, and Finish on only on the last.
TEST_F(WizardWindowTest, StepsCaptionsAndButtons) {
    Open();
    const char* suffixes[] = {" - Welcome",
                              " - Input File",
                              " - Upgrade Options",
                              " - Tournament Information",
                              " - Contact Information",
                              " - Output File",
                              " - Ready For Upgrade"};
    // Valid input and output names are set before walking, so the checks at steps 1 and 5 let Next
    // pass.
    Box("txtInput")->setText(OldFile());
    Box("txtOutput")->setText(folder.Path("new.kv"));
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(wizard->windowTitle(), QString(kInfo) + suffixes[step]);
        EXPECT_EQ(Find<QPushButton>("cmdBack")->isEnabled(), step > 0);
        EXPECT_EQ(Find<QPushButton>("cmdNext")->isEnabled(), step < 6);
        EXPECT_EQ(Find<QPushButton>("cmdFinish")->isEnabled(), step == 6);
        EXPECT_TRUE(Find<QPushButton>("cmdCancel")->isEnabled());
        for (int page = 0; page < 7; ++page) {
            QWidget* p = Find<QWidget>(QString("fraStep(%1)").arg(page).toUtf8().constData());
            EXPECT_EQ(p->isVisible(), page == step);
            EXPECT_EQ(p->isEnabled(), page == step);
        }
        if (step < 6) {
            ASSERT_EQ(Next(), QString());
        }
    }
    // Back runs no check and keeps what was typed.
    Box("txtInput")->setText("gone.kv");
    // Five Backs go from step 6 to step 1 without any check, so the bad name typed earlier
    // survives and is refused only by the next Next.
    for (int step = 6; step > 1; --step) Click("cmdBack");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Box("txtInput")->text(), "gone.kv");
    EXPECT_EQ(Next(), "The input file does not exist.");
    // The window carries no close button hint, so closing runs through Cancel's question.
    EXPECT_FALSE(wizard->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(WizardWindowTest, StartsWithTheTypesAndDefaults) {
    // Surrounding spaces and quotes are stripped from the command line, and the path goes into the
    // box even though the file does not exist.
    Open("  \"" + folder.Path("my pools/old.kv") + "\"  ");
    EXPECT_EQ(Box("txtInput")->text(), folder.Path("my pools/old.kv"));
    auto* types = Find<QListWidget>("lstTypes");
    // Five upgrade types, with row 0 chosen at the start; the description follows the chosen row.
    ASSERT_EQ(types->count(), 5);
    EXPECT_EQ(types->item(4)->text(), "Same Tournament (Convert Players & Picks)");
    EXPECT_EQ(types->currentRow(), 0);
    EXPECT_TRUE(
        Find<QPlainTextEdit>("txtDescription")->toPlainText().startsWith("Use to create a new tournament file."));
    types->setCurrentRow(3);
    EXPECT_TRUE(
        Find<QPlainTextEdit>("txtDescription")
            ->toPlainText()
            .startsWith("Use to create a duplicate tournament file and include the players from the input file."));
    EXPECT_EQ(Box("txtTourneyName")->text(), "2027 Tournament");
    EXPECT_EQ(Box("txtTourneyYear")->text(), "2027");
    // Tournament boxes stay disabled until "new information" is chosen on step 3, and likewise the
    // contact boxes on step 4.
    EXPECT_FALSE(Box("txtTourneyName")->isEnabled());
    Box("txtInput")->setText(OldFile());
    GoTo(3);
    Find<QRadioButton>("rbTourneyInfoNew")->click();
    EXPECT_TRUE(Box("txtTourneyName")->isEnabled());
    EXPECT_TRUE(Box("txtTourneyYear")->isEnabled());
    GoTo(4);
    EXPECT_FALSE(Box("txtContactName")->isEnabled());
    Find<QRadioButton>("rbContactInfoNew")->click();
    EXPECT_TRUE(Box("txtContactEmail")->isEnabled());
}

TEST_F(WizardWindowTest, InputStepMessages) {
    Open();
    GoTo(1);
    OldPoolFile badSignature(6);
    // Overwrites the format mark at 72, giving the "not in Korvalt format" case.
    badSignature.Int(72, 1234);
    ASSERT_TRUE(badSignature.Save(folder.Path("other.kv")));
    // Version texts "8" and "10" test that both one- and two-digit versions newer than supported
    // are refused with the number read.
    OldPoolFile newer(6, 0, "8");
    ASSERT_TRUE(newer.Save(folder.Path("newer.kv")));
    OldPoolFile ten(6, 0, "10");
    ASSERT_TRUE(ten.Save(folder.Path("ten.kv")));
    // Sizes no pool can have, and files that end before them.
    OldPoolFile oddSize(6);
    // 12 is not a power of two from 2 to 64, so the pool size check refuses it.
    oddSize.Int(79, 12);
    ASSERT_TRUE(oddSize.Save(folder.Path("odd.kv")));
    OldPoolFile current(7);
    current.Int(79, 16);
    // In a version 7 file the value at byte 2477 is read as the tournament size; 70 is outside 2
    // to 65.
    current.Int(2477, 70);
    ASSERT_TRUE(current.Save(folder.Path("teams.kv")));
    // Truncating to 2000 bytes ends the file before byte 2477, inside the pool settings.
    current.bytes.truncate(2000);
    ASSERT_TRUE(current.Save(folder.Path("short7.kv")));
    OldPoolFile shortSix(6);
    // Keeps bytes 1-79 only, so the two-byte pool size at 79-80 is cut in half.
    shortSix.bytes.truncate(79);
    ASSERT_TRUE(shortSix.Save(folder.Path("short6.kv")));
    OldPoolFile good(3);
    // A dot file is expected to be treated as absent, while the copy in docs is used for the
    // relative-name case.
    ASSERT_TRUE(good.Save(folder.Path(".hidden.kv")));
    ASSERT_TRUE(good.Save(folder.Path("docs/relative.kv")));
    ASSERT_TRUE(test::PlantTrap(folder.Path("fifo.kv"), test::Trap::Fifo));
    struct Case {
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"   ", "You must enter the name of the file you want to upgrade."},
        {folder.Path("missing.kv"), "The input file does not exist."},
        {folder.Path(".hidden.kv"), "The input file does not exist."},
        {folder.Path(), folder.Path() + " is a folder, not a file."},
        {folder.Path("fifo.kv"), folder.Path("fifo.kv") + " is a FIFO (named pipe), not a file."},
        {folder.Path("other.kv"), "Data file is not in Korvalt format."},
        {folder.Path("newer.kv"), "The input file version (8) is newer than this utility can support."},
        {folder.Path("ten.kv"), "The input file version (10) is newer than this utility can support."},
        {folder.Path("odd.kv"), "The input file's pool size (12) is not 2, 4, 8, 16, 32 or 64."},
        {folder.Path("teams.kv"), "The input file's tournament size (70) is not between 2 and 65."},
        {folder.Path("short7.kv"), "The input file is cut short before the end of its pool settings."},
        {folder.Path("short6.kv"), "The input file is cut short before the end of its pool settings."},
    };
    // Every refusal is an information box titled with kInfo and leaves the wizard on step 1.
    for (const Case& c : cases) {
        Box("txtInput")->setText(c.text);
        EXPECT_EQ(Next(), c.message) << c.text.toStdString();
        EXPECT_EQ(ui.LastBox().title, kInfo);
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
        EXPECT_EQ(Step(), 1);
    }
    // A relative name counts from the documents folder.
    Box("txtInput")->setText(" relative.kv ");
    EXPECT_EQ(Next(), QString());
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(wizard->State().InputPath, "relative.kv");
}

TEST_F(WizardWindowTest, TournamentStepChecksTheYear) {
    Open();
    Box("txtInput")->setText(OldFile());
    GoTo(3);
    // Converted information passes with empty boxes.
    Box("txtTourneyName")->clear();
    Box("txtTourneyYear")->clear();
    EXPECT_EQ(Next(), QString());
    Click("cmdBack");
    Find<QRadioButton>("rbTourneyInfoNew")->click();
    Box("txtTourneyName")->clear();
    const std::pair<const char*, const char*> cases[] = {
        {"", "You must specify a tournament year."},
        {"02", "You must specify a 4 digit numeric year."},
        {"-100", "You must specify a 4 digit numeric year."},
        {"12.5", "You must specify a 4 digit numeric year."},
    };
    // The name is checked before the year, so the year cases only come up once a name is typed.
    EXPECT_EQ(Next(), "You must specify a tournament name.");
    Box("txtTourneyName")->setText("Spring Pool");
    // Each year that is empty, not 4 digits or not whole numeric is refused and keeps step 3;
    // "2028" then passes.
    for (const auto& [year, message] : cases) {
        Box("txtTourneyYear")->setText(year);
        EXPECT_EQ(Next(), message) << year;
        EXPECT_EQ(Step(), 3);
    }
    Box("txtTourneyYear")->setText("2028");
    EXPECT_EQ(Next(), QString());
    EXPECT_EQ(Step(), 4);
}

TEST_F(WizardWindowTest, OutputStepRefusesTheInputAndAsksBeforeReplacing) {
    Open();
    const QString input = OldFile();
    Box("txtInput")->setText(input);
    GoTo(5);
    // A symbolic link to the input, the upper-cased input path and a path with "./" are each
    // expected to count as the input itself.
    ASSERT_TRUE(QFile::link(input, folder.Path("link.kv")));
    ASSERT_TRUE(WriteAll(folder.Path("locked.kv"), "x"));
    // Owner read-only permission makes this file one that cannot be replaced; the dot file counts
    // as hidden.
    QFile::setPermissions(folder.Path("locked.kv"), QFileDevice::ReadOwner);
    ASSERT_TRUE(WriteAll(folder.Path(".hidden.kv"), "x"));
    struct Case {
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"", "You must specify a file to use as the upgrade file."},
        {input.toUpper(), "The input file and output file are the same."},
        {folder.Path("link.kv"), "The input file and output file are the same."},
        {folder.Path("./old.kv"), "The input file and output file are the same."},
        {folder.Path("locked.kv"),
         folder.Path("locked.kv") + " is marked as read-only, hidden, or system and cannot be saved."},
        {folder.Path(".hidden.kv"),
         folder.Path(".hidden.kv") + " is marked as read-only, hidden, or system and cannot be saved."},
        {folder.Path("no such folder/new.kv"), "An error occurred in ValidateOutput.\n\nError: 76/Path not found"},
    };
    for (const Case& c : cases) {
        Box("txtOutput")->setText(c.text);
        EXPECT_EQ(Next(), c.message) << c.text.toStdString();
        EXPECT_EQ(Step(), 5);
    }
    // After the loop the last box is the one for the missing folder, the only case titled kInfo
    // plus " Error".
    EXPECT_EQ(ui.LastBox().title, QString(kInfo) + " Error");

    // An existing file: the question, No stays, Yes moves on and the file is still there.
    ASSERT_TRUE(WriteAll(folder.Path("existing.kv"), "old output"));
    Box("txtOutput")->setText(folder.Path("existing.kv"));
    // An answer is queued before each Next, since the fake answers the replace question from its
    // queue.
    ui.QueueAnswer(MsgNo);
    EXPECT_EQ(Next(), folder.Path("existing.kv") + " already exists.  Do you want to replace it?");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo);
    EXPECT_EQ(Step(), 5);
    ui.QueueAnswer(MsgYes);
    // Yes still shows the question, so Next returns its text, but the wizard moves on to step 6.
    EXPECT_FALSE(Next().isEmpty());
    EXPECT_EQ(Step(), 6);
    // Only the question is asked at this step; the existing output keeps its content until Finish.
    EXPECT_EQ(ReadAll(folder.Path("existing.kv")), "old output");

    // A new file: the check leaves nothing behind.
    Click("cmdBack");
    // Hidden entries are listed too, so that any probe file the output check might leave would
    // show up in the comparison.
    const QStringList before = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    Box("txtOutput")->setText(folder.Path("new.kv"));
    EXPECT_EQ(Next(), QString());
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

TEST_F(WizardWindowTest, CancelAsksAndWritesNothing) {
    Open();
    const QString input = OldFile();
    Box("txtInput")->setText(input);
    Box("txtOutput")->setText(folder.Path("new.kv"));
    GoTo(6);
    // No keeps the wizard open without calling onExit; Esc then asks the same question and Yes
    // exits.
    ui.QueueAnswer(MsgNo);
    Click("cmdCancel");
    EXPECT_EQ(ui.LastBox().text, "Are you sure you want to exit?");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Question);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(wizard->isVisible());
    // Esc is Cancel too.
    ui.QueueAnswer(MsgYes);
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_EQ(ui.LastBox().text, "Are you sure you want to exit?");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(wizard->isVisible());
    // Cancelling at the last step must not write the output file.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("new.kv")));
}

// The window manager's close box asks as Cancel does.
TEST_F(WizardWindowTest, TheCloseBoxIsCancel) {
    Open();
    Box("txtInput")->setText(OldFile());
    GoTo(2);
    ui.QueueAnswer(MsgNo);
    // close() returns false when the exit is refused, and the wizard stays on its step.
    EXPECT_FALSE(wizard->close());
    EXPECT_EQ(ui.LastBox().text, "Are you sure you want to exit?");
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(Step(), 2);
    ui.QueueAnswer(MsgYes);
    wizard->close();
    // Exactly two boxes, the two questions: closing after Yes asks nothing more.
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(wizard->isVisible());
}

// A relative output name is named in the results by the file it became, in the input's folder.
TEST_F(WizardWindowTest, TheResultsNameTheOutputByItsFullPath) {
    Open();
    Box("txtInput")->setText(OldFile());
    // A relative output name is resolved in the input's folder, here the test folder where old.kv
    // lies.
    Box("txtOutput")->setText("new.kv");
    GoTo(6);
    Click("cmdFinish");
    ASSERT_TRUE(wizard->Results());
    EXPECT_TRUE(QFileInfo::exists(folder.Path("new.kv")));
    EXPECT_TRUE(
        wizard->Results()->Text().startsWith("The upgraded file has been built as '" + folder.Path("new.kv") + "'."))
        << wizard->Results()->Text().toStdString();
}

TEST_F(WizardWindowTest, FinishConvertsAndShowsTheResults) {
    Open();
    // A version 4 file with 3 players and upgrade type row 3, which includes players without
    // picks.
    Box("txtInput")->setText(OldFile(4, 3));
    GoTo(2);
    Find<QListWidget>("lstTypes")->setCurrentRow(3);
    GoTo(4);
    Find<QRadioButton>("rbContactInfoNew")->click();
    Box("txtContactName")->setText("Zoë Organiser");
    Box("txtContactEmail")->setText("zoe@example.org");
    Box("txtOutput")->setText(folder.Path("new.kv"));
    GoTo(6);
    Click("cmdFinish");
    // Finish hides the wizard and shows the results window, but onExit waits until that window is
    // closed.
    EXPECT_FALSE(wizard->isVisible());
    upgrade::frmResults* results = wizard->Results();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->windowTitle(), "Results");
    EXPECT_TRUE(results->Text().endsWith("Player Information:  3 Players (No Picks) Converted.\n"))
        << results->Text().toStdString();
    const QByteArray out = ReadAll(folder.Path("new.kv"));
    // The output uses the default layout, 35000 bytes of settings plus 3 records of 500 bytes.
    ASSERT_EQ(out.size(), 35000 + 3 * 500);
    // Typed texts are stored in the pool's code page.
    EXPECT_EQ(TextAt(out, 18, 30), Padded("Zo\xEB Organiser", 30));
    EXPECT_EQ(TextAt(out, 872, 50), Padded("zoe@example.org", 50));
    EXPECT_EQ(exits, 0);
    results->findChild<QPushButton*>("cmdClose")->click();
    EXPECT_EQ(exits, 1);
}

TEST_F(WizardWindowTest, BrowseStartsInTheInputsFolder) {
    Open();
    QDir().mkpath(folder.Path("pools"));
    const QString input = folder.Path("pools/old.kv");
    // The input is moved into the pools folder, so the later choosers have a folder other than
    // docs to start in.
    ASSERT_TRUE(QFile::rename(OldFile(), input));
    GoTo(1);
    ui.QueuePath(input);
    Click("cmdInput");
    EXPECT_EQ(Box("txtInput")->text(), input);
    GoTo(5);
    // An empty path stands for a cancelled chooser and leaves the box empty.
    ui.QueuePath("");
    Click("cmdOutput");
    EXPECT_EQ(Box("txtOutput")->text(), QString());
    ui.QueuePath(folder.Path("chosen"));
    Click("cmdOutput");
    // A name chosen without an extension gets ".kv" appended.
    EXPECT_EQ(Box("txtOutput")->text(), folder.Path("chosen.kv"));
    ui.ExpectQueuesEmpty();
    // Without an input the documents folder, then the input's own folder.
    EXPECT_EQ(ui.folders, QStringList({folder.Path("docs"), folder.Path("pools"), folder.Path("pools")}));
}

// A file chosen is taken whole whatever the length of its path, up to the longest path the system
// opens; a longer one is refused aloud, naming the file, the limit and what to do, and the box
// keeps what it held: cut to fit, it would name another file.
TEST_F(WizardWindowTest, AChosenPathIsTakenWholeOrRefusedAloud) {
    Open();
    // A 250-character folder name gives a path longer than 255 characters but one the chooser
    // still accepts; the folder itself need not exist.
    const QString longPath = folder.Path(QString(250, QLatin1Char('a')) + "/office-pool-2026.kv");
    // 21 repeats of 200 letters and a slash give more than 4200 characters, beyond kPathBoxChars
    // as the next line asserts.
    const QString tooLong = folder.Path(QString(200, QLatin1Char('b')).append('/').repeated(21) + "pool.kv");
    ASSERT_GT(tooLong.size(), kPathBoxChars);
    // taken decides the expectation: a path that fits replaces held with no message, while one too
    // long leaves held and adds exactly one message.
    const auto choose = [&](const char* button, const char* box, const QString& held, const QString& chosen) {
        SCOPED_TRACE(std::string(button) + " " + std::to_string(chosen.size()));
        Box(box)->setText(held);
        const qsizetype shown = ui.BoxTexts().size();
        ui.QueuePath(chosen);
        Click(button);
        const bool taken = chosen.size() <= kPathBoxChars;
        EXPECT_EQ(Box(box)->text(), taken ? chosen : held);
        EXPECT_EQ(ui.BoxTexts().mid(shown),
                  taken ? QStringList() : QStringList{PathTooLongMessage(chosen, kPathBoxChars)});
    };
    GoTo(1);
    choose("cmdInput", "txtInput", OldFile(), longPath);
    choose("cmdInput", "txtInput", OldFile(), tooLong);
    Box("txtInput")->setText(OldFile());
    GoTo(5);
    choose("cmdOutput", "txtOutput", folder.Path("new.kv"), longPath);
    choose("cmdOutput", "txtOutput", folder.Path("new.kv"), tooLong);
    ui.ExpectQueuesEmpty();
    // The message counts the path's characters: "/p/x.kv" is 7 long.
    EXPECT_EQ(PathTooLongMessage("/p/x.kv", 4095),
              "The file\n\n/p/x.kv\n\nwas not taken: its path is 7 characters long, and at most 4095 are taken here.  "
              "Move or rename it, or a folder it is in, so that its path is shorter, and then give it again.");
}

// Started with the path of the file to upgrade (its desktop entry passes the file it was opened
// on), the wizard takes a path longer than the 255 characters of old whole, and converts that file,
// not another whose path is the first 255 characters of it; a path longer than the system opens is
// refused aloud, the input box stays empty and nothing is converted.
TEST_F(WizardWindowTest, AStartingPathIsTakenWholeOrRefusedAloud) {
    // Two old pools, the one's path the first 255 characters of the other's 261.
    const QString base = folder.Path("");
    // Example: with a 30-character base, dir is 230 characters, the file name is 21 p's plus
    // ".kv", and 230 + 1 + 24 = 255; base must stay short for the count to be positive.
    QString dir = base + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString cut = dir + "/" + QString(255 - dir.size() - 1 - 3, QLatin1Char('p')) + ".kv";
    const QString whole = cut + ".y2026";
    ASSERT_EQ(cut.size(), 255);
    ASSERT_EQ(whole.size(), 261);
    // Each file gets its own tournament name, so the output shows which of the two was converted.
    for (const auto& [path, name] : {std::pair{cut, "Cut Pool"}, {whole, "Whole Pool"}}) {
        OldPoolFile f(5, 1);
        f.Text(368, 30, name);
        f.Player(1, "P1", "", "", 0, "", "NNY", "");
        ASSERT_TRUE(f.Save(path));
    }
    Open(whole);
    EXPECT_EQ(Box("txtInput")->text(), whole);
    // A path that fits is taken whole and with no box, so "Whole Pool" must come out rather than
    // "Cut Pool".
    EXPECT_EQ(ui.BoxTexts(), QStringList());
    Box("txtOutput")->setText(folder.Path("new.kv"));
    GoTo(6);
    Click("cmdFinish");
    EXPECT_EQ(TextAt(ReadAll(folder.Path("new.kv")), 368, 30), Padded("Whole Pool", 30));

    // Removing the output makes the final existence check show that the refused start converted
    // nothing.
    QFile::remove(folder.Path("new.kv"));
    const QString tooLong = base + QString(200, QLatin1Char('e')).append('/').repeated(21) + "pool.kv";
    Open(tooLong);
    // The refusal appears when the wizard is built, before any step, and the input box stays
    // empty.
    EXPECT_EQ(ui.BoxTexts(), QStringList{PathTooLongMessage(tooLong, kPathBoxChars)});
    EXPECT_EQ(ui.LastBox().title, kInfo);
    EXPECT_EQ(Box("txtInput")->text(), QString());
    GoTo(1);
    EXPECT_EQ(Next(), "You must enter the name of the file you want to upgrade.");
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.Path("new.kv")));
}

// A new account may have no documents folder yet: the choosers then start in the folder above it,
// with no name typed for the file.
TEST_F(WizardWindowTest, WithoutADocumentsFolderTheChoosersStartAboveIt) {
    // No documents folder is made, so the chooser is expected to start in its parent, compared as
    // a cleaned path.
    Open({}, false);
    GoTo(1);
    ui.QueuePath("");
    Click("cmdInput");
    EXPECT_EQ(ui.folders, QStringList{QDir::cleanPath(folder.Path())});
}

// "Use Converted Information" shows the tournament and contact the file is written with, "Use New
// Information" what was typed; each keeps its texts while the other is shown.
TEST_F(WizardWindowTest, TheInformationStepsShowWhatTheFileIsWrittenWith) {
    Open();
    const auto oldFile = [this](const QString& name, const QByteArray& tourney) {
        // Version 5 with no players: tournament name at 368, year at 14, contact name at 18 and
        // email at 872.
        OldPoolFile f(5);
        f.Text(368, 30, tourney);
        f.Text(14, 4, "2004");
        f.Text(18, 30, "Old Contact");
        f.Text(872, 50, "old@example.org");
        const QString path = folder.Path(name);
        EXPECT_TRUE(f.Save(path));
        return path;
    };
    Box("txtInput")->setText(oldFile("old.kv", "Office Pool"));
    Box("txtOutput")->setText(folder.Path("new.kv"));
    GoTo(3);
    EXPECT_EQ(Box("txtTourneyName")->text(), "Office Pool");
    EXPECT_EQ(Box("txtTourneyYear")->text(), "2004");
    Find<QRadioButton>("rbTourneyInfoNew")->click();
    // New information starts from the dated defaults; a name typed there is kept while converted
    // information is shown.
    EXPECT_EQ(Box("txtTourneyName")->text(), "2027 Tournament");
    EXPECT_EQ(Box("txtTourneyYear")->text(), "2027");
    Box("txtTourneyName")->setText("Typed Pool");
    Find<QRadioButton>("rbTourneyInfoOld")->click();
    EXPECT_EQ(Box("txtTourneyName")->text(), "Office Pool");
    GoTo(4);
    EXPECT_EQ(Box("txtContactName")->text(), "Old Contact");
    EXPECT_EQ(Box("txtContactEmail")->text(), "old@example.org");

    // Another input file: its information, and the typed texts still there for the other choice.
    while (Step() > 1) Click("cmdBack");
    Box("txtInput")->setText(oldFile("other.kv", "Other Pool"));
    GoTo(3);
    EXPECT_EQ(Box("txtTourneyName")->text(), "Other Pool");
    Find<QRadioButton>("rbTourneyInfoNew")->click();
    // The typed name survives the change of input file, while the converted name now comes from
    // other.kv.
    EXPECT_EQ(Box("txtTourneyName")->text(), "Typed Pool");
    Find<QRadioButton>("rbTourneyInfoOld")->click();

    GoTo(6);
    Click("cmdFinish");
    const QByteArray out = ReadAll(folder.Path("new.kv"));
    // With converted information chosen, the output carries the second file's texts and none of
    // the typed ones.
    EXPECT_EQ(TextAt(out, 368, 30), Padded("Other Pool", 30));
    EXPECT_EQ(TextAt(out, 14, 4), "2004");
    EXPECT_EQ(TextAt(out, 18, 30), Padded("Old Contact", 30));
    EXPECT_EQ(TextAt(out, 872, 50), Padded("old@example.org", 50));
}

}  // namespace
}  // namespace kv::test
