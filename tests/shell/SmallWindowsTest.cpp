/*
 * Unit tests for the shell's small windows and the helpers behind them. They cover warning
 * captions, notices and the Warning dialog; the administrator message's reader, writer and Message
 * window; the tips file and the Tips window; the frmWorking progress window; and the Welcome and
 * About windows and start-up rules. Each test builds an AppContext over a FakeUserInterface, which
 * records message boxes, sounds and pointer changes instead of showing them. Windows are opened
 * without blocking and driven with QTest, and every file is written in a TempFolder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "shell/Startup.h"
#include "shell/Tips.h"
#include "shell/Warnings.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/Warning.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

class SmallWindowsTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    // Built over `ui`, so every box or sound the windows raise is recorded by the fake.
    AppContext ctx{ui};
};

TEST_F(SmallWindowsTest, WarningCaptionsAndTexts) {
    WarningFacts f;
    f.programFolder = "/opt/kv/";
    f.reportFolder = "/srv/reports";
    f.htmlExtension = ".htm";
    f.reportCode = "ST";
    f.standingsType = "A";
    // The caption depends on the key: IMPORTSTATS reads as a Message and NOMAIL as a Warning.
    EXPECT_EQ(WarningCaption("IMPORTSTATS", "Korvalt Pro"), "Korvalt Pro Message");
    EXPECT_EQ(WarningCaption("NOMAIL", "Korvalt Pro"), "Korvalt Pro Warning");
    // REPORTATTACH names the report folder, "configurablestandings", a wildcard and the HTML
    // extension. With buildingReportPackage set, it names the reportpackage subfolder instead.
    EXPECT_TRUE(WarningNotice("REPORTATTACH", f).endsWith("\n\n/srv/reports/configurablestandings*.htm"));
    f.buildingReportPackage = true;
    EXPECT_TRUE(WarningNotice("REPORTATTACH", f).endsWith("\n\n/srv/reports/reportpackage/*.htm"));
    // With no attachment paths, NORMALATTACH names mypool.kv in the program folder.
    EXPECT_TRUE(WarningNotice("NORMALATTACH", f).endsWith("before sending: \n\n/opt/kv/mypool.kv"));
    f.emailDeployMethod = "W";
    f.webDeployMethod = "S";
    // The wizard's notice depends on both deploy methods: web method S asks for a link, web method
    // A names the entry page in the web folder, and email method Q gives no notice.
    EXPECT_TRUE(WarningNotice("WIZARDATTACH", f).contains("You will need to add a link to the entry page"));
    f.webDeployMethod = "A";
    f.webFolder = "/srv/web";
    EXPECT_TRUE(WarningNotice("WIZARDATTACH", f).endsWith("\n\n/srv/web/tournamententry.htm"));
    f.emailDeployMethod = "Q";
    EXPECT_TRUE(WarningNotice("WIZARDATTACH", f).isEmpty());
    // Files made ready for the message are named as they lie, one a line.
    f.attachmentPaths = QStringList{"/tmp/m/1/kvremote", "/tmp/m/1/tourney.kvr"};
    f.emailDeployMethod = "A";
    // Attachment paths replace the default file, one path to a line.
    EXPECT_TRUE(WarningNotice("WIZARDATTACH", f).endsWith("before sending: \n\n/tmp/m/1/kvremote\n/tmp/m/1/tourney.kvr"));
    f.attachmentPaths = QStringList{"/tmp/m/2/tourney.kvr"};
    f.emailDeployMethod = "L";
    f.downloadAddress = "https://dl.example/download/kv2002/kvrsetup.exe";
    // Under email method L, the download address follows the paths on its own line.
    EXPECT_TRUE(WarningNotice("WIZARDATTACH", f)
                    .endsWith("\n\n/tmp/m/2/tourney.kvr\nhttps://dl.example/download/kv2002/kvrsetup.exe"));
    f.attachmentPaths = QStringList{"/tmp/m/3/office.kv"};
    EXPECT_TRUE(WarningNotice("NORMALATTACH", f).endsWith("before sending: \n\n/tmp/m/3/office.kv"));
    f.warningText = "12 picks loaded   ";
    // IMPORTSTATS shows warningText with its trailing spaces trimmed.
    EXPECT_EQ(WarningNotice("IMPORTSTATS", f), "12 picks loaded");
    EXPECT_TRUE(WarningNotice("VERIFYTEMPLATE", f).contains("from the web.\r\n\r\nYou should proceed"));
    EXPECT_TRUE(WarningNotice("SOMETHING", f).isEmpty());
    EXPECT_EQ(ReportBaseName("ST", "C"), "currentstandings");
    // An unknown report code gives an empty base name.
    EXPECT_EQ(ReportBaseName("XX", "C"), "");
}

TEST_F(SmallWindowsTest, ClearingAlwaysDisplayTurnsTheSharedPreferenceOff) {
    struct Case {
        const char* key;
        // A pointer to the ProgramSettings member that the warning's check box writes.
        QString ProgramSettings::*pref;
        bool clear;
    };
    const Case cases[] = {
        {"NORMALATTACH", &ProgramSettings::AttachWarning, true},
        {"NOBROWSER", &ProgramSettings::NoBrowserWarning, true},
        {"NOTEXTEDIT", &ProgramSettings::NoTextEditorWarning, true},
        {"NOMAIL", &ProgramSettings::MailWarning, true},
        {"IMPORTSTATS", &ProgramSettings::ImportStatsWarning, true},
        {"VERIFYTEMPLATE", &ProgramSettings::PairingsNotFromTemplate, true},
        {"NOMAIL", &ProgramSettings::MailWarning, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Settings are reset for each case, so every case starts from the same values.
        ctx.settings = ProgramSettings{};
        // The key is padded to 20 characters, so the dialog has to match it with the padding
        // present.
        ctx.iface.WarningKey = QString(c.key).leftJustified(20);
        Warning w(ctx, WarningFacts{});
        w.open();
        EXPECT_EQ(w.windowTitle(), WarningCaption(c.key, "Korvalt Pro"));
        auto* box = w.findChild<QCheckBox*>("C_AlwaysDisplay");
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(box->text(), "Always display this message");
        if (c.clear) box->setChecked(false);
        QTest::mouseClick(w.findChild<QPushButton*>("But_Ok"), Qt::LeftButton);
        // Ok writes "N" when the box was cleared and "Y" when it was left checked.
        EXPECT_EQ(ctx.settings.*c.pref, c.clear ? "N" : "Y");
        EXPECT_FALSE(w.isVisible());
    }
    // The three attach warnings share one preference.
    EXPECT_EQ(WarningPreference(ctx.settings, "REPORTATTACH"), &ctx.settings.AttachWarning);
    EXPECT_EQ(WarningPreference(ctx.settings, "WIZARDATTACH"), &ctx.settings.AttachWarning);
    // An unknown key has no preference and gives null.
    EXPECT_EQ(WarningPreference(ctx.settings, "OTHER"), nullptr);
}

TEST_F(SmallWindowsTest, AdministratorMessageIsWrittenPaddedWithCrLf) {
    const QString netFolder = folder.Path("net") + "/";
    QDir().mkpath(netFolder);
    Message m(ctx, netFolder, "   Hello players   ");
    m.open();
    auto* text = m.findChild<QPlainTextEdit*>("MsgText");
    ASSERT_TRUE(text);
    // The stored text is shown trimmed.
    EXPECT_EQ(text->toPlainText(), "Hello players");
    text->setPlainText("Line one\nLine two  ");
    QTest::mouseClick(m.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    const QByteArray bytes = test::ReadAll(netFolder + "NETWORK.MSG");
    // The file always has kAdminMessageLength bytes. Line feeds become CR LF and the rest is
    // padded with spaces.
    ASSERT_EQ(bytes.size(), kAdminMessageLength);
    EXPECT_TRUE(bytes.startsWith("Line one\r\nLine two "));
    EXPECT_EQ(bytes.trimmed(), "Line one\r\nLine two");
    EXPECT_EQ(ReadAdminMessage(netFolder).text, "Line one\r\nLine two");
    EXPECT_FALSE(m.isVisible());
}

// Tab in the message goes on to the buttons and Shift+Tab back; neither types a tab character.
TEST_F(SmallWindowsTest, TabInTheAdministratorMessageMovesTheFocus) {
    Message m(ctx, folder.Path(), "Hello players");
    m.show();
    m.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    auto* text = m.findChild<QPlainTextEdit*>("MsgText");
    ASSERT_TRUE(text);
    // Presses Tab and Shift+Tab in the box, and reports the box's text afterwards and the widget
    // each key moved the focus to.
    const test::TabKeys keys = test::PressTabKeys(text);
    EXPECT_EQ(keys.text, "Hello players");
    EXPECT_EQ(keys.next, m.findChild<QPushButton*>("BUT_Ok"));
    EXPECT_EQ(keys.previous, m.findChild<QPushButton*>("BUT_Help"));
}

// Players may add files to the network folder: what stands under the message's name is read only
// when it is a regular file. A link, FIFO, device or unreadable file gives the read error, and a
// missing file an empty message.
TEST_F(SmallWindowsTest, AdministratorMessageReadRefusesWhatIsNoPlainFile) {
    const QString netFolder = folder.Path("net") + "/";
    const QString path = netFolder + "NETWORK.MSG";
    struct Case {
        const char* name;
        std::function<bool()> plant;
    };
    const Case cases[] = {
        {"link",
         [&] { return test::WriteAll(folder.Path("pool.kv"), "pool") && QFile::link(folder.Path("pool.kv"), path); }},
        {"fifo", [&] { return test::PlantTrap(path, test::Trap::Fifo); }},
        {"device", [&] { return test::PlantTrap(path, test::Trap::EndlessDevice); }},
        {"unreadable",
         [&] {
             // The superuser reads a file regardless of its permissions, so this case plants
             // nothing when running as root. The file is left with the owner's write permission
             // only.
             return ::geteuid() != 0 && test::WriteAll(path, "x") &&
                    QFile::setPermissions(path, QFileDevice::WriteOwner);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so no earlier trap stays behind.
        QDir(netFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(netFolder));
        if (!c.plant()) continue;  // an unreadable file does not bind the superuser
        const StoredAdminMessage stored = ReadAdminMessage(netFolder);
        EXPECT_EQ(stored.status, StoredAdminMessage::Status::Failed) << c.name;
        EXPECT_TRUE(stored.error.startsWith("Error trying to read " + path + ".\n\nError: ")) << c.name;
    }
    QDir(netFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(netFolder));
    // With nothing under the name, the read succeeds and gives empty text.
    const StoredAdminMessage none = ReadAdminMessage(netFolder);
    EXPECT_EQ(none.status, StoredAdminMessage::Status::Read);
    EXPECT_EQ(none.text, QString());
}

TEST_F(SmallWindowsTest, AdministratorMessageEmptyAndTooLong) {
    const QString netFolder = folder.Path();
    QString error;
    ASSERT_TRUE(WriteAdminMessage(netFolder, "", &error));
    // Empty text is still written as a full-length file of spaces.
    EXPECT_EQ(test::ReadAll(AdminMessagePath(netFolder)), QByteArray(kAdminMessageLength, ' '));

    Message m(ctx, netFolder, {});
    m.open();
    auto* text = m.findChild<QPlainTextEdit*>("MsgText");
    text->setPlainText(QString(6000, 'x'));
    // The box caps its text at kAdminMessageLength, so the 6000 characters are cut to that length.
    EXPECT_EQ(text->toPlainText().size(), kAdminMessageLength);
}

// The players' program shows what the file holds: a letter outside the pool's code page is refused
// as it is typed or pasted, each named, and the message stored is the one the box shows. The
// writer itself refuses such text rather than write a '?' in its place.
TEST_F(SmallWindowsTest, AdministratorMessageRefusesLettersThePoolCannotStore) {
    const QString netFolder = folder.Path("net") + "/";
    QDir().mkpath(netFolder);
    const QString typed = QString::fromUtf8("Za\u017c\u00f3\u0142\u0107 \u20ac5");
    const QString kept = QString::fromUtf8("Za\u00f3 \u20ac5");
    Message m(ctx, netFolder, {});
    m.open();
    auto* text = m.findChild<QPlainTextEdit*>("MsgText");
    ASSERT_TRUE(text);
    // Each refused letter raises its own box, in typed order, and the other letters are entered.
    test::TypeKeys(text, typed);
    EXPECT_EQ(text->toPlainText(), kept);
    const QStringList typedBoxes = ui.BoxTexts();
    ASSERT_EQ(typedBoxes.size(), 3);
    const char* const letters[] = {"\u017c", "\u0142", "\u0107"};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(typedBoxes[i].startsWith("The character '" + QString::fromUtf8(letters[i]) +
                                             "' cannot be stored in this pool and was not entered."))
            << typedBoxes[i].toStdString();
    text->selectAll();
    // Pasting the whole text is refused at once. The box keeps its earlier contents, and one box
    // names every refused letter.
    test::PasteInto(text, typed);
    EXPECT_EQ(text->toPlainText(), kept);
    ASSERT_EQ(ui.BoxTexts().size(), 4);
    EXPECT_TRUE(ui.LastBox().text.startsWith(QString::fromUtf8(
        "The text \"Za\u017c\u00f3\u0142\u0107 \u20ac5\" was not entered, because the characters '\u017c', '\u0142', "
        "'\u0107' cannot be stored in this pool.")))
        << ui.LastBox().text.toStdString();
    QTest::mouseClick(m.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    // The file holds the six kept characters in the pool's code page, then spaces up to
    // kAdminMessageLength.
    EXPECT_EQ(test::ReadAll(netFolder + "NETWORK.MSG"),
              QByteArray("Za\xf3 \x80") + "5" + QByteArray(kAdminMessageLength - 6, ' '));
    EXPECT_FALSE(m.isVisible());

    QString error;
    const QString other = folder.Path("other") + "/";
    QDir().mkpath(other);
    // The writer refuses the whole text, names the code page in its error, and creates no file.
    EXPECT_FALSE(WriteAdminMessage(other, typed, &error));
    EXPECT_EQ(error,
              "Error trying to save " + other + "NETWORK.MSG.\n\n" +
                  QString::fromUtf8("The characters '\u017c', '\u0142', '\u0107' cannot be stored in the Western "
                                    "European character set (Windows-1252)."));
    EXPECT_FALSE(QFile::exists(other + "NETWORK.MSG"));
}

TEST_F(SmallWindowsTest, AdministratorMessageWriteFailureKeepsTheWindowOpen) {
    Message m(ctx, folder.Path("missing-folder") + "/", {});
    m.open();
    QTest::mouseClick(m.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    // Saving into a folder that does not exist fails with a critical box, and the window stays
    // open so the message can be saved again.
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to save " + folder.Path("missing-folder") +
                                             "/NETWORK.MSG.\n\nError: "));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_TRUE(m.isVisible());
}

TEST_F(SmallWindowsTest, TipsFileSkipsBlanksAndComments) {
    const QString path = folder.Path("TIPS.DAT");
    // Lines starting with an apostrophe are comments. Empty and space-only lines are skipped, and
    // both CR LF and LF end a line, leaving three tips.
    ASSERT_TRUE(test::WriteAll(path, "' comment\r\n\r\n   \r\nFirst & best\r\nSecond\n'another\nThird"));
    TipList tips;
    ASSERT_TRUE(tips.Load(path));
    EXPECT_EQ(tips.TipCount(), 3);
    // Picks are 1-based: 0.999 gives the last of three tips and 0.0 gives the first.
    tips.PickRandomTip([] { return 0.999; });
    EXPECT_EQ(tips.TipIndex(), 3);
    // NextTip wraps from the last tip to the first, and PreviousTip wraps back.
    tips.NextTip();
    EXPECT_EQ(tips.Current(), "First & best");
    tips.PreviousTip();
    EXPECT_EQ(tips.Current(), "Third");
    tips.PickRandomTip([] { return 0.0; });
    EXPECT_EQ(tips.TipIndex(), 1);
}

// A huge one-line file does not stall the start-up: only its start is read, and a tip is cut.
TEST_F(SmallWindowsTest, TipsFileAndTipLengthAreCapped) {
    const QString path = folder.Path("TIPS.DAT");
    ASSERT_TRUE(test::WriteAll(path, "Short tip\r\n" + QByteArray(5 * 1024 * 1024, 'x')));
    TipList tips;
    ASSERT_TRUE(tips.Load(path));
    // The huge line still counts as a tip, cut to kTipLength characters.
    ASSERT_EQ(tips.TipCount(), 2);
    tips.PickRandomTip([] { return 0.999; });
    EXPECT_EQ(tips.Current(), QString(kTipLength, 'x'));
    tips.NextTip();
    EXPECT_EQ(tips.Current(), "Short tip");
}

TEST_F(SmallWindowsTest, TipsWindowShowsATipAndStoresTheCheckBox) {
    const QString path = folder.Path("TIPS.DAT");
    ASSERT_TRUE(test::WriteAll(path, "Only & tip\r\n"));
    Tips t(ctx, path, [] { return 0.5; });
    t.open();
    auto* label = t.findChild<QLabel*>("LAB_Tips");
    // The ampersand is shown as written, not taken as a mnemonic.
    EXPECT_EQ(label->text(), "Only & tip");
    auto* next = t.findChild<QPushButton*>("BUT_Next");
    ASSERT_TRUE(next->isEnabled());
    // With a single tip, Next wraps onto the same tip.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(label->text(), "Only & tip");
    auto* show = t.findChild<QCheckBox*>("TipsShow");
    EXPECT_TRUE(show->isChecked());
    show->setChecked(false);
    QTest::mouseClick(t.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    // Ok stores the cleared check box as "N".
    EXPECT_EQ(ctx.settings.TipOfTheDay, "N");
}

TEST_F(SmallWindowsTest, TipsWindowWithoutAFileOrWithoutTips) {
    Tips missing(ctx, folder.Path("none.dat"));
    // A missing file puts the read error in the label instead of a box, and both buttons are
    // disabled.
    EXPECT_TRUE(missing.findChild<QLabel*>("LAB_Tips")->text().startsWith(
        "The tips file (TIPS.DAT) could not be read.\n\nError: "));
    EXPECT_FALSE(missing.findChild<QPushButton*>("BUT_Next")->isEnabled());
    EXPECT_FALSE(missing.findChild<QPushButton*>("BUT_Prev")->isEnabled());
    EXPECT_TRUE(ui.Boxes().isEmpty());

    ASSERT_TRUE(test::WriteAll(folder.Path("empty.dat"), "' nothing but a comment\r\n"));
    Tips empty(ctx, folder.Path("empty.dat"));
    // A file with only comments raises this box when its tip is picked.
    EXPECT_EQ(ui.LastBox().text, "Stop: Random Number Not Valid: 1");
    EXPECT_FALSE(empty.findChild<QPushButton*>("BUT_Next")->isEnabled());
}

TEST_F(SmallWindowsTest, ShippedTipsFileHasTips) {
    TipList tips;
    ASSERT_TRUE(tips.Load(test::SourceDataDir() + "/TIPS.DAT"));
    // The shipped file must load and hold at least 20 tips.
    EXPECT_GE(tips.TipCount(), 20);
}

TEST_F(SmallWindowsTest, WorkingWindowRunsItsJobAndCancelsOnce) {
    int cancels = 0;
    bool ran = false;
    frmWorking* self = nullptr;
    // The job runs inside RunJob and reaches the window through `self`, which is set after
    // construction.
    frmWorking w(ctx, "Building Report", [&] {
        ran = true;
        auto* cancel = self->findChild<QPushButton*>("butCancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);  // disabled after the first press
        EXPECT_EQ(self->findChild<QLabel*>("WorkingStatus")->text(), "Cancelling...please wait.");
    }, [&] { ++cancels; });
    self = &w;
    EXPECT_EQ(w.windowTitle(), "Building Report");
    EXPECT_EQ(w.findChild<QLabel*>("WorkingStatus")->text(), "Initializing...");
    w.open();
    w.RunJob();
    EXPECT_TRUE(ran);
    // The second press finds the button disabled, so the cancel callback runs once.
    EXPECT_EQ(cancels, 1);
    // After the job returns, RunJob closes the window.
    EXPECT_FALSE(w.isVisible());
}

// A progress text longer than the window's line shows whole: it wraps onto more lines, and a word
// longer than a line widens the window.
TEST_F(SmallWindowsTest, WorkingWindowShowsALongProgressTextWhole) {
    const QString texts[] = {
        "Creating Player Picks report for Christopher Montgomery-Wellington of Accounts Receivable (12 of 140)",
        "Creating Player Picks report for " + QString(50, 'W') + " (13 of 140)",
        "Calculating standings for scenario #3",
    };
    frmWorking* self = nullptr;
    frmWorking w(ctx, "Building Report",
                 [&] {
                     auto* label = self->findChild<QLabel*>("WorkingStatus");
                     for (const QString& text : texts) {
                         SCOPED_TRACE(text.toStdString());
                         EXPECT_TRUE(self->SetStatus(text));
                         // Processing events lets the label and window apply the new text's layout
                         // before it is measured.
                         QCoreApplication::processEvents();
                         // The text is wrapped at the label's width in an unbounded height. Both
                         // its width and its height must fit inside the label, and the label
                         // inside the window.
                         const QRect needed =
                             label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                               Qt::AlignCenter | Qt::TextWordWrap, text);
                         EXPECT_LE(needed.width(), label->contentsRect().width());
                         EXPECT_LE(needed.height(), label->contentsRect().height());
                         EXPECT_TRUE(self->rect().contains(label->geometry()));
                     }
                 },
                 {});
    self = &w;
    w.open();
    w.RunJob();
}

TEST_F(SmallWindowsTest, WelcomeOffersTheWizard) {
    Welcome w(ctx);
    w.open();
    EXPECT_EQ(w.findChild<QLabel*>("Greeting1")->text(), "Welcome to Korvalt Pro 2002!");
    // The TaDa timer plays the sound once.
    EXPECT_TRUE(test::WaitUntil([&] { return ui.playedSounds.size() + ui.beeps > 0; }));
    EXPECT_EQ(ui.playedSounds.size() + ui.beeps, 1);
    QTest::mouseClick(w.findChild<QPushButton*>("BUT_SetupWizard"), Qt::LeftButton);
    EXPECT_TRUE(w.SetupWizardChosen());
    // Choosing the wizard also sets the hourglass pointer.
    EXPECT_EQ(ui.MousePointer(), PointerHourglass);
}

TEST_F(SmallWindowsTest, AboutShowsVersionAndReportsMissingSystemInformation) {
    About a(ctx);
    EXPECT_EQ(a.windowTitle(), "About Korvalt Pro");
    EXPECT_EQ(a.findChild<QLabel*>("Version")->text(), "Version 2002a");
    // Makes the fake's start of system information fail, which must give the unavailable box.
    ui.startResult = false;
    a.StartSysInfo();
    EXPECT_EQ(ui.LastBox().text, "System Information Is Unavailable At This Time");
}

TEST_F(SmallWindowsTest, StartupRules) {
    struct Case {
        const char* line;
        bool refused;
    };
    // A line ending in kvp in any case, with trailing spaces ignored, is refused. Neither the bare
    // three letters nor an empty line is refused.
    const Case cases[] = {{"picks.kvp", true}, {"PICK0001.KVP  ", true}, {"mykvp", true},
                          {"kvp", false},      {"pool.kv", false},       {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsRemotePicksCommandLine(c.line), c.refused) << c.line;
    EXPECT_EQ(RemotePicksRefusedText(),
              "You cannot directly load Korvalt Pro 2002 Remote picks files through the command line.\n\nPlease use "
              "the Load Player Picks option under the Remote menu item.");

    ProgramSettings s;
    // Arguments are the state, left, top, width, height and splitter position in pixels, stored as
    // strings in twips at 15 twips a pixel. The splitter's 200 becomes "3000".
    StoreWindowPlacement(s, 2, 10, 20, 800, 600, 200);
    EXPECT_EQ(s.MDIState, "2");
    EXPECT_EQ(s.MDIWidth, "9780");  // a maximised window keeps the last normal size
    EXPECT_EQ(s.SplitterLeft, "3000");
    // State 1 is stored as "0" and also leaves the width at "9780".
    StoreWindowPlacement(s, 1, 10, 20, 800, 600, 200);
    EXPECT_EQ(s.MDIState, "0");
    EXPECT_EQ(s.MDIWidth, "9780");
    StoreWindowPlacement(s, 0, 10, 20, 8000, 600, 200);
    // The left edge's 10 pixels become "150".
    EXPECT_EQ(s.MDIWidth, "12000");  // 120000 twips cut to 5 characters
    EXPECT_EQ(s.MDILeft, "150");

    // The first start's window: centred in a screen that holds it, cut to one that does not.
    EXPECT_EQ(FirstStartGeometry(QSize(900, 560), QRect(0, 30, 1920, 1050)), QRect(510, 275, 900, 560));
    // The width is cut to the 800-pixel screen at x = 100, and the height is centred: y = (600 -
    // 560) / 2 = 20.
    EXPECT_EQ(FirstStartGeometry(QSize(900, 560), QRect(100, 0, 800, 600)), QRect(100, 20, 800, 560));
}

}  // namespace
}  // namespace kv
