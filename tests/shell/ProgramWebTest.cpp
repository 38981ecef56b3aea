/*
 * Tests the Deploy via Web wizard through the running program. WritePool saves a one-player pool
 * with the Setup baseline; its optional change callback runs after the baseline, so a test can
 * override any field. Each drive callback clicks through the wizard's steps. NextBoxes returns
 * just the message boxes raised by one Next click, and CurrentStep shows whether a refused check
 * kept the step. After Trigger returns, the tests check what Finish or Cancel left in the pool's
 * setup and in PoolChanged.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "RemotePicksFixture.h"
#include "ToolProgramFixture.h"
#include "core/PoolFile.h"
#include "web/ui/Web.h"

namespace kv {
namespace {

// Remote > Deploy via Web through the running program: the wizard's steps, their checks and
// texts, and what Finish stores.
class ProgramWebTest : public test::ToolProgramFixture {
protected:
    QString WritePool(const std::function<void(Pool&)>& change = {}) {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpRemotePool(ctx.pool, {"Ann"});
        Setup(ctx.pool);
        // Runs after Setup, so the test's change wins over the baseline.
        if (change) change(ctx.pool);
        ctx.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(ctx));
        return ctx.pool.PoolPath;
    }
    // The baseline: a Basic deploy with no player info included and no send-to address. Because
    // the send-to address is empty, the overview step falls back to the contact address.
    static void Setup(Pool& pool) {
        SetupRecord& s = pool.Setup;
        s.PlayerIDCaption.Set("Name");
        const char* captions[] = {"E-Mail", "Phone", "Office", "Paid", "Rookie"};
        for (std::size_t n = 0; n < 5; ++n) s.PlayerInfoCaptions[n].Set(captions[n]);
        s.ContactEmail.Set("boss@example.com");
        s.SendToEmail.Set("");
        s.WebDeployMethod.Set("B");
        s.ReceiptMode.Set("F");
        s.ScriptType.Set("P");
        s.SaveWebSettings.Set("Y");
        s.RouteUsing = 1;
        s.PlayerCopy.Set("N");
        s.AllowComments.Set("N");
        // The comma operator sets both flags for each of the five fields.
        for (std::size_t n = 0; n < 5; ++n) s.IncludePlayerInfo[n].Set("N"), s.RequirePlayerInfo[n].Set("N");
    }
    // Next, and the texts of the boxes it showed.
    static QStringList NextBoxes(Web* w, test::FakeUserInterface& ui) {
        // Records how many boxes existed before the click, so that only the boxes raised by this
        // Next are returned.
        const qsizetype before = ui.BoxTexts().size();
        w->BUT_Next->click();
        return ui.BoxTexts().mid(before);
    }
    static QStringList SummaryLines(Web* w) {
        QStringList lines;
        // Reads column 0 of each top-level row of the summary, in display order.
        for (int i = 0; i < w->LB_Summary->topLevelItemCount(); ++i) lines << w->LB_Summary->topLevelItem(i)->text(0);
        return lines;
    }
};

TEST_F(ProgramWebTest, AdvancedWithPerlChecksEveryStepAndStoresTheSettings) {
    Start(WritePool());
    const QString web = folder.Path("web");
    QDir().mkpath(web);
    // The menu item must keep its Ctrl+W shortcut.
    ASSERT_TRUE(Item("MNU_DeployWeb")->shortcut().matches(QKeySequence("Ctrl+W")));
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        EXPECT_EQ(w->windowTitle(), "Deploy via Web");
        // No hosted entry page address in this build: Simple is not offered.
        EXPECT_FALSE(w->RB_WebSimple->isEnabled());
        EXPECT_EQ(w->LAB_SimpleNote->text(), "* Not available for this type of tournament.");
        EXPECT_TRUE(w->RB_WebBasic->isChecked());
        EXPECT_FALSE(w->BUT_Back->isEnabled());
        w->RB_WebAdvanced->click();
        // With Advanced picked, the tenth rung reads Generate Components.
        EXPECT_EQ(w->Rung[9]->text(), "Generate Components");
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Overview");
        EXPECT_FALSE(w->TXT_SendTo->isVisibleTo(w));
        EXPECT_TRUE(w->LAB_Info3->isVisibleTo(w));
        // Once the wizard is past step 0, that step's rung is drawn struck out.
        EXPECT_TRUE(w->Rung[0]->font().strikeOut());
        w->BUT_Next->click();
        // Field labels count from 1 while the arrays index from 0, so PlayerInfo[1] reads Info2.
        EXPECT_EQ(w->PlayerIDLAB->text(), "ID: Name (required)");
        EXPECT_EQ(w->PlayerInfo[1]->text(), "Info2: Phone");
        // Includes E-Mail and makes it required, and includes Office without requiring it; the
        // summary and the stored flags must both show this.
        w->Include[0]->click();
        EXPECT_TRUE(w->Required[0]->isVisibleTo(w));
        w->Required[0]->click();
        w->Include[2]->click();
        w->AllowComments->setChecked(true);
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Additional Comments");
        // Fills the before-comments with the two sample lines that the summary later lists.
        w->BUT_BeforeSample->click();
        // The LF-separated lines are stored with CRLF breaks, as the check on EntryCommentsAfter
        // shows.
        w->TXT_CommentsAfter->setPlainText("One\nTwo\nThree");
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Web Script");
        w->RB_ScriptPerl->click();
        EXPECT_TRUE(w->TXT_PerlBase->isEnabled());
        // The step's checks, each keeping the step.
        struct Check {
            const char* perl;
            const char* file;
            const char* message;
        };
        // Each check must raise exactly one box and keep step 4. A value holding a quote and a
        // semicolon gets the same message as one without #!, and a name with a parent-folder part
        // is refused by the file-name check.
        const Check checks[] = {
            {"", "entry.pl", "The Perl bin path is required."},
            {"/usr/bin/perl", "entry.pl", "The Perl bin path must start with #!"},
            {"#!/usr/bin/perl\";system(\"x", "entry.pl", "The Perl bin path must start with #!"},
            {"#!/usr/bin/perl", "", "The script file name is required."},
            {"#!/usr/bin/perl", "../entry.pl", "The script file name may hold only"},
        };
        for (const Check& c : checks) {
            w->TXT_PerlBase->setText(c.perl);
            w->TXT_ScriptFile->setText(c.file);
            const QStringList boxes = NextBoxes(w, ui);
            EXPECT_EQ(boxes.size(), 1) << c.perl;
            EXPECT_TRUE(boxes.value(0).startsWith(c.message)) << boxes.value(0).toStdString();
            // Step 4 is the Web Script step.
            EXPECT_EQ(w->CurrentStep(), 4);
        }
        w->TXT_PerlBase->setText("#!/usr/bin/perl");
        w->TXT_ScriptFile->setText("entry.pl");
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Data File");
        w->TXT_DataFile->setText("");
        EXPECT_EQ(NextBoxes(w, ui), QStringList{"The data file name is required."});
        w->TXT_DataFile->setText("my picks.kvw");
        // A space in the data file name is refused.
        EXPECT_TRUE(NextBoxes(w, ui).value(0).startsWith("The data file name may hold only"));
        w->TXT_DataFile->setText("picks.kvw");
        // No data path yet: the warning comes once.
        EXPECT_TRUE(NextBoxes(w, ui).value(0).startsWith("No data path is set yet"));
        EXPECT_EQ(w->Heading->text(), "Path Locations");
        EXPECT_EQ(w->LAB_ActualScript->text(), "Actual: entry.pl");
        w->BUT_Back->click();
        // Back and then Next again must show no box, because the data path warning appears only
        // once.
        EXPECT_TRUE(NextBoxes(w, ui).isEmpty());
        w->TXT_ScriptPath->setText("/cgi-bin/");
        // A semicolon in a path is refused, while the Actual label already shows the script path
        // joined to the file name.
        w->TXT_DataPath->setText("/srv/pool;rm/");
        EXPECT_EQ(w->LAB_ActualScript->text(), "Actual: /cgi-bin/entry.pl");
        EXPECT_TRUE(NextBoxes(w, ui).value(0).startsWith("A path may hold only"));
        w->TXT_DataPath->setText("/srv/pool/");
        EXPECT_EQ(w->LAB_ActualData->text(), "Actual: /srv/pool/picks.kvw");
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Entry Sheet Style");
        w->RB_PointClick->click();
        w->BUT_Next->click();
        EXPECT_EQ(w->Heading->text(), "Confirm Settings");
        // One header row per step, with detail rows indented and blank rows between; Required
        // shows only for included fields.
        EXPECT_EQ(SummaryLines(w), (QStringList{"Web Deploy Type",
                                                "  Advanced",
                                                "",
                                                "Player Information",
                                                "  Name (Included/Required)",
                                                "  E-Mail (Included/Required)",
                                                "  Phone (Not Included)",
                                                "  Office (Included/Not Required)",
                                                "  Paid (Not Included)",
                                                "  Rookie (Not Included)",
                                                "  Comments Allowed",
                                                "",
                                                "Additional Comments",
                                                " Before Entering Picks",
                                                "  Please fill out the pick sheet by making your selections below.",
                                                "  When finished, press the SUBMIT PICKS button at the bottom of this page.",
                                                " After Entering Picks",
                                                "  One",
                                                "  Two",
                                                "  Three",
                                                "",
                                                "Web Script",
                                                "  Perl Script",
                                                "  #!/usr/bin/perl",
                                                "  /cgi-bin/entry.pl",
                                                "",
                                                "Data File",
                                                "  /srv/pool/picks.kvw"}));
        w->BUT_Next->click();
        // On the last step Next reads Finish, and Back turns it into Next > again.
        EXPECT_EQ(w->BUT_Next->text(), "Finish");
        EXPECT_TRUE(w->Frame_Folder->isVisibleTo(w));
        EXPECT_FALSE(w->TXT_SimpleURL->isVisibleTo(w));
        EXPECT_TRUE(w->LAB_Reminder->text().contains(
            "  2) Place the entry.pl Perl script file in the /cgi-bin/ folder on your web server."));
        EXPECT_TRUE(w->LAB_Reminder->text().contains("retrieve the picks.kvw file from the web server in the /srv/pool/ folder."));
        w->BUT_Back->click();
        EXPECT_EQ(w->BUT_Next->text(), "Next >");
        w->BUT_Next->click();
        w->TXT_WebFolderDir->setText("");
        // A missing or nonexistent folder keeps the wizard on step 9.
        EXPECT_EQ(NextBoxes(w, ui), QStringList{"Folder name is required."});
        w->TXT_WebFolderDir->setText(folder.Path("missing"));
        EXPECT_EQ(NextBoxes(w, ui), QStringList{"Not a valid folder name."});
        EXPECT_EQ(w->CurrentStep(), 9);
        // Trailing separators are stripped, so "web//" is stored as the folder itself.
        w->TXT_WebFolderDir->setText(web + "//");
        w->CB_SaveSettings->setChecked(true);
        NextBoxes(w, ui);
        EXPECT_EQ(w->TXT_WebFolderDir->text(), web);
        return d->result();
    };
    Trigger("MNU_DeployWeb");
    ASSERT_TRUE(shown.contains("Web"));
    const SetupRecord& s = Ctx().pool.Setup;
    // Advanced is stored as "A" and point-and-click team selection as "P".
    EXPECT_EQ(s.WebDeployMethod.Trimmed(), "A");
    EXPECT_EQ(s.ScriptType.Trimmed(), "P");
    EXPECT_EQ(s.PerlBase.Trimmed(), "#!/usr/bin/perl");
    EXPECT_EQ(s.ScriptFile.Trimmed(), "entry.pl");
    EXPECT_EQ(s.DataFile.Trimmed(), "picks.kvw");
    EXPECT_EQ(s.ScriptPath.Trimmed(), "/cgi-bin/");
    EXPECT_EQ(s.DataPath.Trimmed(), "/srv/pool/");
    EXPECT_EQ(s.WebFolder.Trimmed(), web);
    EXPECT_EQ(s.TeamSelection.Trimmed(), "P");
    EXPECT_TRUE(s.IncludePlayerInfo[0].Is("Y") && s.RequirePlayerInfo[0].Is("Y"));
    EXPECT_TRUE(s.IncludePlayerInfo[2].Is("Y") && s.RequirePlayerInfo[2].Is("N"));
    EXPECT_EQ(s.EntryCommentsAfter.Trimmed(), "One\r\nTwo\r\nThree");
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    ui.Boxes();
}

TEST_F(ProgramWebTest, BasicOverviewRefusesBadAddressesAndPoolIds) {
    Start(WritePool());
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        w->BUT_Next->click();
        // With no send-to address stored, the overview step shows the contact address.
        EXPECT_EQ(w->TXT_SendTo->text(), "boss@example.com");  // the contact address when none is stored
        const QString invalid = "E-mail address for picks to be sent to is invalid.\r\n\r\n";
        struct Case {
            const char* sendTo;
            const char* poolId;
            QString message;
        };
        // Blank input counts as missing, so spaces give the "required" message. Each case must
        // raise exactly one box and keep step 1.
        const Case cases[] = {
            {"  ", "", "E-mail address for picks to be sent to is required."},
            {"boss.example.com", "", invalid + "It should be in the format of 'yourname@yourdomain.com'."},
            {"boss@example", "", invalid + "It should be in the format of 'yourname@yourdomain.com'."},
            // Near the switch word is no switch word.
            {"quilp", "", invalid + "It should be in the format of 'yourname@yourdomain.com'."},
            {"QUILPS", "", invalid + "It should be in the format of 'yourname@yourdomain.com'."},
            {"boss@ex:ample.com", "", invalid + "An invalid character of ':' was found."},
            {"bo<ss@example.com", "", invalid + "An invalid character of '<' was found."},
            {"boss@example.com", "0", "The PoolID must be greater than 0."},
            {"boss@example.com", "12a", "The PoolID must be a numeric."},
        };
        for (const Case& c : cases) {
            w->TXT_SendTo->setText(c.sendTo);
            w->TXT_PoolID->setText(c.poolId);
            EXPECT_EQ(NextBoxes(w, ui), QStringList{c.message}) << c.sendTo;
            EXPECT_EQ(w->CurrentStep(), 1);
        }
        w->TXT_SendTo->setText("boss@example.com");
        w->TXT_PoolID->setText("12");
        // Each entry by mail asks every time; No stays.
        w->RB_ReceiptModeMail->setChecked(true);
        ui.QueueAnswer(MsgNo);
        EXPECT_TRUE(NextBoxes(w, ui).value(0).startsWith("We highly recommend that you use the 'All Entries In One File'"));
        EXPECT_EQ(ui.LastBox().title, "Receipt Mode");
        EXPECT_EQ(w->CurrentStep(), 1);
        ui.QueueAnswer(MsgYes);
        NextBoxes(w, ui);
        EXPECT_EQ(w->Heading->text(), "Player Information");
        // The player copy needs the route-using field (E-Mail) on the page.
        w->CB_PlayerCopy->setChecked(true);
        EXPECT_EQ(NextBoxes(w, ui), QStringList{"You have selected to have your players receive a copy of their picks, "
                                                "however, you are not including the e-mail address field on the entry "
                                                "page."});
        w->Include[0]->click();
        w->BUT_Next->click();
        // A third line break in a comment box is refused with a beep; a second is taken.
        w->TXT_CommentsBefore->setPlainText("a\nb");
        w->TXT_CommentsBefore->moveCursor(QTextCursor::End);
        QKeyEvent second(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w->TXT_CommentsBefore, &second);
        EXPECT_EQ(w->TXT_CommentsBefore->toPlainText(), "a\nb\n");
        // Takes a snapshot of the beep count so the refused Return can be shown to add exactly one
        // beep.
        const int beeps = ui.beeps;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w->TXT_CommentsBefore, &enter);
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(w->TXT_CommentsBefore->toPlainText(), "a\nb\n");
        w->BUT_Cancel->click();
        return d->result();
    };
    Trigger("MNU_DeployWeb");
    // Cancel stores nothing.
    EXPECT_TRUE(Ctx().pool.Setup.SendToEmail.Trimmed().isEmpty());
    EXPECT_EQ(Ctx().pool.Setup.PoolID, 0);
    EXPECT_FALSE(Ctx().pool.PoolChanged);
}

// The switch word passes the address checks (as it is first installed, "QUILP"); with the
// preference emptied it is no address either.
TEST_F(ProgramWebTest, TheSwitchWordPassesTheAddressChecks) {
    // The first pass uses the setting as installed; the second empties it before Start, since the
    // program reads it at start. program.reset() ends each pass so that the next Start builds a
    // new program.
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "switch word off" : "switch word as installed");
        if (off) StoreSetting("Entry Service Switch Word", "");
        Start(WritePool());
        drive["Web"] = [&](QDialog* d) {
            auto* w = qobject_cast<Web*>(d);
            w->BUT_Next->click();
            EXPECT_EQ(w->CurrentStep(), 1);
            // Surrounding spaces are trimmed. The earlier cases show that "quilp" and "QUILPS"
            // fail, so only the exact word passes.
            w->TXT_SendTo->setText(" QUILP ");
            const QStringList boxes = NextBoxes(w, ui);
            if (off) {
                EXPECT_EQ(boxes, QStringList{"E-mail address for picks to be sent to is invalid.\r\n\r\nIt should be "
                                             "in the format of 'yourname@yourdomain.com'."});
                EXPECT_EQ(w->CurrentStep(), 1);
            } else {
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
                // Step 2 is Player Information, reached with no box raised.
                EXPECT_EQ(w->CurrentStep(), 2);
            }
            w->BUT_Cancel->click();
            return d->result();
        };
        Trigger("MNU_DeployWeb");
        program.reset();
    }
}

TEST_F(ProgramWebTest, BasicWithIncompletePairingsWarnsOfTheGenericPageFirst) {
    Start(WritePool([](Pool& pool) {
        // An empty team name leaves the pairings incomplete, so Finish builds the generic page.
        pool.Pairings.TeamNames[5].Set("");
        pool.Setup.WebDeployMethod.Set("S");  // a stored Simple opens as Basic here
    }));
    const QString web = folder.Path("web");
    QDir().mkpath(web);
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        EXPECT_TRUE(w->RB_WebBasic->isChecked());
        // Basic reaches its Finish step after six Next clicks.
        for (int step = 0; step < 6; ++step) w->BUT_Next->click();
        EXPECT_EQ(w->BUT_Next->text(), "Finish");
        EXPECT_TRUE(w->LAB_Reminder->text().startsWith(
            "After the components are created, don't forget to do the following:\n\n  1) Place the tournamententry"));
        // The folder chooser: one trailing separator goes; Cancel changes nothing.
        ui.QueuePath(web + "/");
        w->CB_WebFolderDir->click();
        EXPECT_EQ(ui.lastChooserTitle, "Choose the folder where your web components will be created:");
        EXPECT_EQ(w->TXT_WebFolderDir->text(), web);
        ui.QueuePath("");
        w->CB_WebFolderDir->click();
        EXPECT_EQ(w->TXT_WebFolderDir->text(), web);
        w->CB_SaveSettings->setChecked(false);
        // With Save Settings cleared, Finish first shows the generic-page notice.
        const QStringList boxes = NextBoxes(w, ui);
        EXPECT_EQ(boxes.value(0), "Not all of the pairings have been entered yet so a generic entry page will be "
                                  "created notifying players that the entry sheet is not yet ready.");
        return d->result();
    };
    Trigger("MNU_DeployWeb");
    // Not saved: the stored flag was "Y", so the pool is changed and the flag cleared.
    EXPECT_EQ(Ctx().pool.Setup.SaveWebSettings.Trimmed(), "N");
    EXPECT_EQ(Ctx().pool.Setup.WebDeployMethod.Trimmed(), "S");
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    ui.Boxes();
}

// Simple is offered only when the pool's template names a common entry page; its last step shows
// that page's address for the pool, which Copy puts on the clipboard.
TEST_F(ProgramWebTest, SimpleShowsTheEntryAddressAndCopyFillsTheClipboard) {
    // Stored before Start so the program reads this entry service address.
    StoreSetting("Entry Service Address", "https://entries.example.test");
    Start(WritePool([](Pool& pool) { pool.Setup.WebDeployMethod.Set("S"); }));
    // With no template entry page, Simple stays disabled even though the stored method is "S".
    Ctx().pool.Template.EntryPageWhole.clear();
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        EXPECT_FALSE(w->RB_WebSimple->isEnabled());
        EXPECT_TRUE(w->RB_WebBasic->isChecked());
        w->BUT_Cancel->click();
        return d->result();
    };
    Trigger("MNU_DeployWeb");

    // A template page without a scheme lies on the entry service.
    Ctx().pool.Template.EntryPageWhole = "ncaam/entry.html";
    QGuiApplication::clipboard()->setText("before");
    drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        EXPECT_TRUE(w->RB_WebSimple->isEnabled());
        w->RB_WebSimple->click();
        w->BUT_Next->click();
        // The +, & and @ in the address must be percent-encoded in the query, as %2B, %26 and %40.
        w->TXT_SendTo->setText("pat+pool&co@example.com");
        w->TXT_PoolID->setText("12");
        w->CB_PlayerCopy->setChecked(true);
        w->BUT_Next->click();
        // On failure, prints the boxes raised, which show why Next stayed on the step.
        EXPECT_EQ(w->Heading->text(), "Generate URL") << ui.BoxTexts().join("|").toStdString();
        // Query order is AdminEmail, PoolID, PlayerCopy, ReceiptMode; ReceiptMode F comes from the
        // baseline.
        const QString address = "https://entries.example.test/ncaam/entry.html"
                                "?AdminEmail=pat%2Bpool%26co%40example.com&PoolID=12&PlayerCopy=Y&ReceiptMode=F";
        EXPECT_EQ(w->TXT_SimpleURL->toPlainText(), address);
        EXPECT_TRUE(w->BUT_Copy->isVisibleTo(w));
        w->BUT_Copy->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
        EXPECT_EQ(ui.LastBox().text,
                  "The URL has been copied to your clipboard so you can now paste it into an email message.");
        w->BUT_Cancel->click();
        return d->result();
    };
    Trigger("MNU_DeployWeb");
    ui.Boxes();
}

}  // namespace
}  // namespace kv
