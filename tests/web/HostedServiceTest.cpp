/*
 * Tests the hosted entry service path: the request body and reply parsers, the frmMyFenmark
 * window's buttons, and the LoadWebPicksFromSite command's refusals. The fixture writes one
 * entries file per pool and lists each with its password and allowed count in pools.json. It then
 * starts a local server script with an outbox folder for mails and a log that gets one JSON line
 * per request. Tests learn what was sent from the log's Action fields and the outbox file names.
 * They learn what was shown from the FakeUserInterface's boxes, chooser queue and pointer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "WebPicksFixture.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "web/Downloads.h"
#include "web/HostedService.h"
#include "web/Internet.h"
#include "web/ui/frmMyFenmark.h"

namespace kv {
namespace {

using test::WebEntry;

// The second player's comment holds what the service's reply tag looks like.
QByteArray Entries(const Pool& pool, int n) {
    // Builds a web data file of n records whose ids run "Player 1", "Player 2", and so on.
    QList<QByteArray> records;
    for (int i = 0; i < n; ++i) {
        WebEntry e;
        e.id = "Player " + QByteArray::number(i + 1);
        // HostedEntriesText strips only the trailing tag, so downloads of pools holding this
        // record must still match Entries byte for byte.
        if (i == 1) e.comment = "Good luck <KVRC=5> all";
        records << test::WebRecordLine(64, e);
    }
    return test::WebDataFile(pool, records);
}

// The organiser's pool (number 1 unless a test picks another) and a stand-in of the service
// holding pools 1 to 7.
class HostedServiceTest : public ::testing::Test {
protected:
    // The pool is set up as Simple deployment ("S") with receipt mode "F" and a send-to address,
    // the combination that LoadWebPicksFromSiteTable shows reaching the window.
    void SetUp() override {
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        ctx.pool.Setup.SendToEmail.Set("org@example.com");
        ctx.pool.Setup.PoolID = 1;
        ctx.pool.Setup.WebDeployMethod.Set("S");
        ctx.pool.Setup.ReceiptMode.Set("F");
        ctx.pool.Template.TemplateName = "College Basketball";
        ctx.settings.AccessType = "1";
        // TransferSettingsFrom reads Timeout as whole seconds.
        ctx.settings.Timeout = "10";
        // The pools folder must exist before the per-pool entries files are written into it.
        QDir().mkpath(folder.Path("pools"));
        // Pool n: entries and allowed as listed; 6 answers Check Status with figures that are no
        // numbers; 7 answers every download with a page.
        const QList<QPair<int, int>> pools = {{3, 500}, {0, 500}, {1, 50}, {2, 2}, {3, 500}, {3, 500}, {3, 500}};
        QJsonArray list;
        for (int n = 1; n <= pools.size(); ++n) {
            const QString entries = folder.Path("pools/" + QString::number(n) + ".kvw");
            // EXPECT rather than ASSERT, so one failed write still lets the remaining pools be
            // listed.
            EXPECT_TRUE(test::WriteAll(entries, Entries(ctx.pool, pools[n - 1].first)));
            QJsonObject pool{{"email", "org@example.com"}, {"template", test::kWebTemplateId}, {"pool", n},
                             {"password", "secret"},        {"entries", entries},            {"allowed", pools[n - 1].second}};
            // The third field holds a word where a figure belongs, so ParseHostedStatus rejects
            // the reply.
            if (n == 6) pool["replies"] = QJsonObject{{"CheckStatus", "3^{^{today^{^{three^{^{497^{^{^^^^<KVRC=0>"}};
            if (n == 7)
                pool["replies"] = QJsonObject{{"DownloadEntries", "<HTML><body>Come back later</body></HTML><KVRC=0>"}};
            list.append(pool);
        }
        // The server reads this list at start, so it must be written first.
        ASSERT_TRUE(test::WriteAll(folder.Path("pools.json"), QJsonDocument(list).toJson()));
        // On a start failure the server's error text is streamed into the assertion message.
        ASSERT_TRUE(server.Start("entry_service_stand_in.py", {"--pools", folder.Path("pools.json"), "--outbox",
                                                               folder.Path("outbox"), "--log", folder.Path("log")}))
            << server.Error().toStdString();
    }
    QString Address() const { return server.Url(); }
    // Each log line is a JSON object whose fields.Action names one request. A missing log gives an
    // empty list, which the tests read as "no request reached the server".
    QStringList Actions() const {
        QStringList actions;
        QFile f(folder.Path("log"));
        if (!f.open(QIODevice::ReadOnly)) return actions;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                actions << QJsonDocument::fromJson(line).object()["fields"].toObject()["Action"].toString();
        return actions;
    }
    // Sorted by name. Each mail the server sends becomes one file, the first being "1.eml".
    QStringList Outbox() const { return QDir(folder.Path("outbox")).entryList(QDir::Files, QDir::Name); }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    // Members initialise in declaration order, so ui must come before ctx and ctx before net.
    AppContext ctx{ui};
    Internet net{ctx};
    test::LoopbackServer server;
};

TEST(HostedService, RequestBodiesAndReplies) {
    // The last two values become TemplateID and PoolID in the body.
    HostedAccount a{"https://svc.example", "org@example.com", 7, 42};
    // The body starts with "&". RequestPassword drops the password argument entirely.
    EXPECT_EQ(HostedRequestBody(HostedAction::RequestPassword, a, " x "),
              "&Action=RequestPassword&Email=org@example.com&TemplateID=7&PoolID=42");
    // Reset trims the password and then percent-encodes it: " pa ss& " becomes "pa ss&", which
    // becomes "pa%20ss%26".
    EXPECT_EQ(HostedRequestBody(HostedAction::Reset, a, " pa ss& "),
              "&Action=Reset&Email=org@example.com&TemplateID=7&PoolID=42&Password=pa%20ss%26");
    // A reply that is only the tag parses to a default HostedStatus.
    EXPECT_EQ(ParseHostedStatus("<KVRC=0>"), HostedStatus{});
    // With two records the result comes from the second one, and its text field keeps its trailing
    // space.
    EXPECT_EQ(ParseHostedStatus("1^{^{a^{^{1^{^{9^{^{^^^^4^{^{b ^{^{4^{^{-2^{^{^^^^<KVRC=0>"),
              (HostedStatus{4, "b ", 4, -2}));
    EXPECT_EQ(ParseHostedStatus("0^{^{a^{^{0^{^{500^{^{^^^^<KVRC=0>"), (HostedStatus{0, "", 0, 500}));
    // The tag may come before the record, even after leading whitespace and line breaks.
    EXPECT_EQ(ParseHostedStatus("<KVRC=0>2^{^{d^{^{2^{^{98^{^{^^^^"), (HostedStatus{2, "d", 2, 98}));
    EXPECT_EQ(ParseHostedStatus("\r\n <KVRC=0>2^{^{d^{^{2^{^{98^{^{^^^^"), (HostedStatus{2, "d", 2, 98}));
    // Refused: a non-numeric count, a fractional figure, a missing field, and the 99999999 figure.
    for (const char* bad : {"x^{^{d^{^{1^{^{1^{^{^^^^", "1^{^{d^{^{1.5^{^{1^{^{^^^^", "1^{^{d^{^{1^{^{^^^^",
                            "1^{^{d^{^{1^{^{99999999^{^{^^^^"})
        EXPECT_FALSE(ParseHostedStatus(bad)) << bad;
    // Only the final upper-case tag is removed. The earlier lower-case "<kvrc=0>" stays in the
    // entries text.
    EXPECT_EQ(HostedEntriesText("SECTION=HEADER\r\n<kvrc=0>x<KVRC=0>"), "SECTION=HEADER\r\n<kvrc=0>x");
}

// Each case opens a fresh window for one pool. Pool 99 is not in the server's list, so the server
// answers with error 2.
TEST_F(HostedServiceTest, CheckStatusTable) {
    struct Case {
        int pool;
        QString count;
        QString used;
        QString remaining;
        bool red;
        bool buttons;
        QStringList boxes;
    };
    const QString exceeded =
        "You have exceed the maximum number of entries allowed to be processed on our web site.\r\n\r\nWe will continue "
        "to accumulate your entries, however, you will not be able to access them until you increase your allowed "
        "entries.\r\n\r\nPlease contact us for information on how to obtain additional entries beyond the maximum "
        "number of allowed.";
    const QList<Case> cases = {
        {1, "3", "3", "497", false, true, {}},
        {2, "No entries were found.", "0", "500", false, false, {}},
        {3, "1", "1", "49 (low)", true, true, {}},
        {4, "2", "2", "0 (exceeded)", true, true, {exceeded}},
        {99, "No entries were found.", "??", "??", false, false, {"Error Code:  2\r\n\r\nNo pool is registered for org@example.com."}},
        {6, "No entries were found.", "??", "??", false, false,
         {"The entry service's reply could not be read: its entry figures are not numbers.\n\nPlease try again later."}},
    };
    for (const Case& c : cases) {
        // PoolID is held as int16_t, hence the cast.
        ctx.pool.Setup.PoolID = static_cast<int16_t>(c.pool);
        ctx.pool.Setup.ServicePassword.Set("secret");
        frmMyFenmark w(ctx, net, Address());
        EXPECT_EQ(w.LAB_PoolID->text(), QString::number(c.pool));
        EXPECT_EQ(w.TXT_Password->text(), "secret");
        // Download stays disabled until a status check finds entries.
        EXPECT_FALSE(w.cmdDownload->isEnabled());
        // Only boxes raised by this case's click are compared.
        const qsizetype seen = ui.Boxes().size();
        w.cmdCheckStatus->click();
        EXPECT_EQ(ui.BoxTexts().mid(seen), c.boxes) << c.pool;
        EXPECT_EQ(w.LAB_Count->text(), c.count) << c.pool;
        EXPECT_EQ(w.LAB_Used->text(), c.used) << c.pool;
        EXPECT_EQ(w.LAB_Remaining->text(), c.remaining) << c.pool;
        EXPECT_EQ(w.LAB_Remaining->styleSheet().contains("red"), c.red) << c.pool;
        // Download, Mail and Reset are enabled only when the check found entries.
        for (QPushButton* b : {w.cmdDownload, w.cmdMail, w.cmdReset}) EXPECT_EQ(b->isEnabled(), c.buttons) << c.pool;
        // The caption changes after any check, even one that failed.
        EXPECT_EQ(w.cmdCheckStatus->text(), "Check Again");
        if (c.pool == 1) {
            EXPECT_EQ(w.LAB_LastEntryDate->text(), "3/15/2026 10:12:33 PM");
        }
    }
    // Every check restores the default pointer.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(HostedServiceTest, WithoutAnAddressNothingIsSent) {
    ctx.settings.DownloadServerAddress = Address();  // another server is never asked instead
    // An empty service address is refused before any request, with local code 9996.
    frmMyFenmark w(ctx, net, "");
    w.cmdRequestPassword->click();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Error Code:  9996\r\n\r\nThe address of the hosted entry service has not "
                                         "been set, so it cannot be reached."});
    EXPECT_TRUE(Actions().isEmpty());
}

TEST_F(HostedServiceTest, APasswordIsNeededAndGetPasswordMailsIt) {
    frmMyFenmark w(ctx, net, Address());
    // Disabled buttons are forced on so that each one reaches its blank-password check. None of
    // them contacts the server.
    for (QPushButton* b : {w.cmdCheckStatus, w.cmdDownload, w.cmdMail, w.cmdReset}) {
        b->setEnabled(true);
        b->click();
    }
    EXPECT_EQ(ui.BoxTexts(), QStringList(4, "You must enter a password."));
    EXPECT_TRUE(Actions().isEmpty());
    // Requesting a password needs no password typed in.
    w.cmdRequestPassword->click();
    EXPECT_EQ(ui.BoxTexts().last(), "Your password has been mailed to you at org@example.com and should arrive shortly.");
    EXPECT_EQ(Outbox(), QStringList{"1.eml"});
    // The server's mail body ends with the pool's stored password.
    EXPECT_TRUE(test::ReadAll(folder.Path("outbox/1.eml")).endsWith("\r\n\r\nsecret"));
}

TEST_F(HostedServiceTest, DownloadSavesTheEntriesAndAsksToLoadThem) {
    ctx.pool.Setup.ServicePassword.Set("secret");
    const QString target = folder.Path("mine.kvw");
    {
        frmMyFenmark w(ctx, net, Address());
        w.cmdDownload->setEnabled(true);
        // An empty queued path means the chooser was cancelled, so nothing is requested.
        ui.QueuePath("");  // Save Entries As cancelled
        w.cmdDownload->click();
        EXPECT_EQ(ui.lastChooserTitle, "Save Entries As");
        EXPECT_TRUE(Actions().isEmpty());
        ui.QueuePath(target);
        ui.QueueAnswer(MsgYes);
        // The entries are saved to the chosen path and to DownloadFilePath(). Answering Yes to
        // "Load Entries?" sets Result "L" and accepts the dialog.
        w.cmdDownload->click();
        EXPECT_EQ(ui.LastBox().title, "Load Entries?");
        EXPECT_EQ(w.Result(), "L");
        EXPECT_EQ(w.EntriesPath(), target);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(test::ReadAll(target), Entries(ctx.pool, 3));
    EXPECT_EQ(test::ReadAll(DownloadFilePath()), Entries(ctx.pool, 3));
    EXPECT_EQ(Actions(), QStringList{"DownloadEntries"});
    // Closing stores the password field, but an unchanged password leaves PoolChanged false.
    EXPECT_FALSE(ctx.pool.PoolChanged);  // the password did not change
}

TEST_F(HostedServiceTest, APageInPlaceOfTheEntriesIsKeptAndNotOpened) {
    // Pool 7's server answers DownloadEntries with an HTML page.
    ctx.pool.Setup.PoolID = 7;
    ctx.pool.Setup.ServicePassword.Set("secret");
    const QString target = folder.Path("mine.kvw");
    ASSERT_TRUE(test::WriteAll(target, "old"));
    frmMyFenmark w(ctx, net, Address());
    w.cmdDownload->setEnabled(true);
    ui.QueuePath(target);
    w.cmdDownload->click();
    // The page is saved beside the download file with ".html" added and its tag removed. The
    // chosen target keeps its old contents and nothing is opened.
    const QString page = DownloadFilePath() + ".html";
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"The entry service sent a web page instead of your entries.  The page has been saved as:\n\n" + page});
    EXPECT_EQ(test::ReadAll(page), "<HTML><body>Come back later</body></HTML>");
    EXPECT_EQ(test::ReadAll(target), "old");
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_EQ(w.Result(), "");
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(HostedServiceTest, MailAndResetCloseTheWindow) {
    ctx.pool.Setup.ServicePassword.Set("secret");
    for (const QString& code : {QStringLiteral("M"), QStringLiteral("R")}) {
        frmMyFenmark w(ctx, net, Address());
        // "M" mails the entries and "R" resets them. Each click closes the window accepted with
        // its code as Result.
        QPushButton* b = code == "M" ? w.cmdMail : w.cmdReset;
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(w.Result(), code);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Actions(), (QStringList{"MailEntries", "Reset"}));
    EXPECT_EQ(Outbox().size(), 2);
    // Reset left pool 1 with an entries file holding no records on the server.
    EXPECT_EQ(test::ReadAll(folder.Path("pools/1.kvw")), Entries(ctx.pool, 0));
    // The window itself shows no confirmation; LoadWebPicksFromSite shows those messages
    // afterwards.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(HostedServiceTest, ATypedPasswordIsKeptAtCloseAndNeverLeavesInAPlayerCopy) {
    {
        frmMyFenmark w(ctx, net, Address());
        w.TXT_Password->setText("typed pass");
        // Close copies the typed password into the pool and marks it changed without contacting
        // the server.
        w.cmdClose->click();
    }
    EXPECT_EQ(ctx.pool.Setup.ServicePassword.Text(), "typed pass");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_TRUE(Actions().isEmpty());
    auto copy = std::make_unique<Pool>();
    // PlayerCopyImage blanks ServicePassword in the copy, while the organiser's pool keeps the
    // typed password.
    ASSERT_TRUE(ReadPoolImage(PlayerCopyImage(ctx.pool), *copy).Ok());
    EXPECT_TRUE(copy->Setup.ServicePassword.IsBlank());
    EXPECT_EQ(ctx.pool.Setup.ServicePassword.Text(), "typed pass");
}

// The command's refusals and what it says after the window.
TEST_F(HostedServiceTest, LoadWebPicksFromSiteTable) {
    struct Case {
        const char* method;
        const char* sendTo;
        const char* receipt;
        QString result;
        bool windowShown;
        QStringList boxes;
    };
    const QString receiptWarning =
        "Your 'Deploy via Web' receipt mode is configured to individually e-mail each player's picks to you instead of "
        "having all the picks saved in one file.\r\n\r\nThis feature will only work if you have set your receipt mode "
        "to 'All Entries In One File'.  It is suggested that you go back to the 'Deploy via Web' settings and change "
        "your receipt mode.";
    // Advanced deployment and a blank send-to address are refused before the window opens; a
    // send-to of spaces counts as blank. Receipt mode "M" only warns, and the window still opens.
    // The trailing space in the fourth case is trimmed from its message.
    const QList<Case> cases = {
        {"A", "org@example.com", "F", "", false,
         {"Your 'Deploy via Web' deployment method is configured for Advanced web deployment.\r\n\r\nThis feature will "
          "only work if you have set your deployment method to Simple or Basic."}},
        {"S", "  ", "F", "", false,
         {"It appears you have not yet used the 'Deploy via Web' option to initially setup this feature.\r\n\r\nYou "
          "must go back and setup your web deployment options by selecting the Remote...Deploy via Web menu item."}},
        {"B", "org@example.com", "M", "", true, {receiptWarning}},
        {"S", "org@example.com ", "F", "M", true,
         {"Your entry file has been mailed to you at org@example.com and should arrive shortly."}},
        {"S", "org@example.com", "F", "R", true,
         {"Your entry file has been reset and a backup copy of the entries has been mailed to you at "
          "org@example.com."}},
        {"S", "org@example.com", "F", "L", true, {}},
    };
    for (const Case& c : cases) {
        ctx.pool.Setup.WebDeployMethod.Set(c.method);
        ctx.pool.Setup.SendToEmail.Set(c.sendTo);
        ctx.pool.Setup.ReceiptMode.Set(c.receipt);
        bool shown = false;
        QString loaded;
        const qsizetype seen = ui.Boxes().size();
        // The window is replaced by a lambda that returns the case's HostedResult. The loader
        // receives the entries path only when the result is "L".
        LoadWebPicksFromSite(
            ctx,
            [&] {
                shown = true;
                return HostedResult{c.result, c.result == "L" ? QString("x.kvw") : QString()};
            },
            [&](const QString& path) { loaded = path; });
        EXPECT_EQ(shown, c.windowShown) << c.method << c.receipt;
        EXPECT_EQ(ui.BoxTexts().mid(seen), c.boxes) << c.method << c.receipt;
        EXPECT_EQ(loaded, c.result == "L" ? "x.kvw" : "");
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
    }
}

}  // namespace
}  // namespace kv
