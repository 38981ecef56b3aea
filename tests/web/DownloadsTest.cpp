/*
 * Exercises the template download and the update check against the fixture's local server,
 * checking the boxes shown, the status texts, the pages opened, the mouse pointer and the requests
 * logged. SetUp gives every test the same pool: year 2002, template download name "ncaam" and a
 * product site address. It also clears any earlier download, so the tests can run in any order.
 * DownloadFile and CheckForUpdates are called one after another in some tests, to check that one
 * call's failure does not change what the next call reports.
 */
#include <QDir>
#include <QFile>

#include "WebFixture.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "platform/DataFolders.h"
#include "web/Downloads.h"

namespace kv {
namespace {

using test::Route;

// Expected text of the box shown when the tournament year is refused, used by the "1e03" case of
// RefusedBeforeAnythingIsRequested.
const QString kYearMessage =
    "You must enter a valid tournament year before you can download the template information.\n\n"
    "You can do this from the Tournament Options window.";

class DownloadsTest : public test::WebFixture {
protected:
    // Year 2002 and name "ncaam" make the path /ncaam_2002.kvb that the template tests serve.
    // Removing the file and its ".html" form stops a previous test's output from satisfying a
    // later existence or content check.
    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.TournamentYear.Set("2002");
        ctx.pool.Template.DownloadName = "ncaam";
        ctx.settings.ProductSiteAddress = "https://maker.example";
        QFile::remove(DownloadFilePath());
        QFile::remove(DownloadFilePath() + ".html");
    }
    // Returns the "target" field of each request in the server log, in logged order, so a test can
    // check exactly which paths were asked for.
    QStringList RequestedTargets() const {
        QStringList out;
        for (const auto& r : test::LoggedRequests(folder.Path("server.log"))) out << r.toObject()["target"].toString();
        return out;
    }
    // Writes the version file that the update check requests. A fatal ASSERT here returns only
    // from this helper, so the calling test carries on after a failed write.
    void ServeVersionFile(const QByteArray& text) {
        QDir().mkpath(Root() + "/download");
        ASSERT_TRUE(test::WriteAll(Root() + "/download/version2002pro.dat", text));
    }
};

TEST_F(DownloadsTest, TemplateFileIsWrittenAsReceived) {
    StartServer();
    // The served bytes are a pool image, so the comparison below checks a byte-exact copy of a
    // binary body.
    const QByteArray bracket = WritePoolImage(ctx.pool);
    ASSERT_TRUE(test::WriteAll(Root() + "/ncaam_2002.kvb", bracket));
    // A previous download is put in place first, to show that the new body replaces it rather than
    // being appended or skipped.
    ASSERT_TRUE(test::WriteAll(DownloadFilePath(), "an older download"));
    EXPECT_TRUE(DownloadFile(ctx, net, DownloadKind::Template));
    EXPECT_EQ(test::ReadAll(DownloadFilePath()), bracket);
    EXPECT_EQ(DownloadFilePath(), UserDataDir() + "tempftp.dat");
    EXPECT_EQ(RequestedTargets(), QStringList{"/ncaam_2002.kvb"});
    // Only the first status text is checked, because later ones change as the download finishes.
    EXPECT_EQ(ui.statusTexts.first(),
              qMakePair(1, QString(" Connecting to Korvalt Pro download site, Please wait...")));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// An empty expected path means the name or year is rejected. Hyphens and underscores pass, while a
// dot-slash sequence, a space, a percent sign or an empty name fail. The year must be exactly four
// ASCII digits, so "1e03", two or five digits, and non-ASCII digits are all refused.
TEST_F(DownloadsTest, TemplatePathAllowsOnlyPlainNamesAndFourDigitYears) {
    struct Case {
        const char* name;
        const char* year;
        const char* path;
    };
    const Case cases[] = {
        {"ncaam", "2002", "/ncaam_2002.kvb"},
        {"nfl-play_offs", "1999", "/nfl-play_offs_1999.kvb"},
        {"../etc", "2002", ""},
        {"ncaa m", "2002", ""},
        {"ncaa%2F", "2002", ""},
        {"", "2002", ""},
        {"ncaam", "1e03", ""},
        {"ncaam", "02", ""},
        {"ncaam", "20021", ""},
        {"ncaam", "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x90\xef\xbc\x92", ""},  // full-width digits
    };
    for (const Case& c : cases) {
        // Labels any failure with the name and year of the case that produced it.
        SCOPED_TRACE(c.name + std::string(" ") + c.year);
        EXPECT_EQ(TemplateDownloadPath(QString::fromUtf8(c.name), QString::fromUtf8(c.year)), QString(c.path));
    }
}

TEST_F(DownloadsTest, RefusedBeforeAnythingIsRequested) {
    StartServer();
    struct Case {
        const char* address;
        const char* name;
        const char* year;
        QString message;
    };
    // Each case breaks one input at a time: an empty server address, an address without https, a
    // bad year, then a bad template name.
    const Case cases[] = {
        {"", "ncaam", "2002",
         "The address of the Korvalt Pro download server has not been set, so nothing can be downloaded.\n\n"
         "Enter the address under Preferences to use this command."},
        {"http://downloads.example.org", "ncaam", "2002",
         "The server address http://downloads.example.org must begin with https://.\n\n"
         "Nothing can be downloaded until the download server address is corrected."},
        {nullptr, "ncaam", "1e03", kYearMessage},
        {nullptr, "../x", "2002",
         "The download name of this pool's template (../x) is not one the download server can be asked for, so "
         "the template file cannot be downloaded."},
    };
    // Saved so that the nullptr cases put back the fixture's working address and fail only on the
    // year or the name.
    const QString served = ctx.settings.DownloadServerAddress;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ctx.settings.DownloadServerAddress = c.address ? QString(c.address) : served;
        ctx.pool.Template.DownloadName = c.name;
        ctx.pool.Setup.TournamentYear.Set(c.year);
        // A stale file is written on every pass, so the existence check below proves that each
        // refusal removes it.
        ASSERT_TRUE(test::WriteAll(DownloadFilePath(), "stale"));
        const qsizetype before = ui.Boxes().size();
        EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, c.message);
        EXPECT_FALSE(QFile::exists(DownloadFilePath()));  // no stale file is left to load
    }
    // No case reached the server, so every refusal happens before any request is made.
    EXPECT_TRUE(RequestedTargets().isEmpty());
}

TEST_F(DownloadsTest, PageIsKeptAndNamedButNotOpened) {
    // Both the uppercase "<HTML>" body and the "<!DOCTYPE html>" body are treated as web pages
    // even though the status is 200.
    StartServer({{"/ncaam_2002.kvb", Route(200, "<HTML><body>Templates for 2002 come soon</body></HTML>")},
                 {"/download/version2002pro.dat", Route(200, "<!DOCTYPE html><html>maintenance</html>")}});
    EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));
    // The page is saved beside the download path with ".html" appended, so it cannot be loaded as
    // a template.
    const QString page = DownloadFilePath() + ".html";
    EXPECT_EQ(test::ReadAll(page), "<HTML><body>Templates for 2002 come soon</body></HTML>");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(
        ui.LastBox().text,
        "The download site sent a web page instead of the requested file.  The page has been saved as:\n\n" + page);
    EXPECT_TRUE(ui.openedTargets.isEmpty());

    CheckForUpdates(ctx, net);  // a page ends the update check with no further message
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The download site sent a web page"));
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    // The pointer is back to the default after the page ends the check.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(DownloadsTest, TagFromTheServerIsItsRefusal) {
    // A body that starts with the KVRC tag is shown as an error code followed by the text after
    // the tag.
    StartServer({{"/ncaam_2002.kvb", Route(200, "<KVRC=15>There is no bracket for this year yet.")}});
    EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));
    ASSERT_EQ(ui.Boxes().size(), 1);
    // The code and the text are separated by two CRLF pairs, and the tag itself is not shown.
    EXPECT_EQ(ui.LastBox().text, "Error Code:  15\r\n\r\nThere is no bracket for this year yet.");
}

TEST_F(DownloadsTest, FileThatCannotBeWrittenIsReportedWithTheTemplatesOffer) {
    StartServer({{"/ncaam_2002.kvb", Route(200, "bracket")}, {"/download/version2002pro.dat", Route(200, "v")}});
    // A directory at the download path makes the write fail. SetUp's QFile::remove cannot delete a
    // directory, which is why this test removes it at the end.
    ASSERT_TRUE(QDir().mkpath(DownloadFilePath()));  // a folder where the file should go
    // The queued Yes answers the offer to download manually, which opens the templates page under
    // ProductSiteAddress.
    ui.QueueAnswer(MsgYes);
    EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Download Template File");
    EXPECT_TRUE(ui.LastBox().text.startsWith(
        "An error has occurred trying to download the template file.  Make sure your computer is connected to the "
        "internet and try again.\n\nError: 75/"));
    EXPECT_TRUE(ui.LastBox().text.endsWith("\n\nWould you like to download the template file manually?"));
    EXPECT_EQ(ui.openedTargets, QStringList{"https://maker.example/templates.html"});

    // The update check fails the same way but says "the file" and asks nothing, since no answer is
    // queued.
    CheckForUpdates(ctx, net);
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_TRUE(
        ui.LastBox().text.startsWith("An error has occurred trying to download the file.  Make sure your "
                                     "computer is connected to the internet and try again.\n\nError: 75/"));
    QDir(DownloadFilePath()).removeRecursively();
    // Confirms that the single queued answer was used.
    ui.ExpectQueuesEmpty();
}

// The site answered with an empty file: the update check tells so, the template download offers
// to open the templates page.
TEST_F(DownloadsTest, EmptyFileIsReportedByWhatWasDownloaded) {
    StartServer({{"/ncaam_2002.kvb", Route(200, "")}, {"/download/version2002pro.dat", Route(200, "")}});
    // An empty version file gives a plain Ok box with no error code.
    CheckForUpdates(ctx, net);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "An error has occurred trying to download the update file.  Make sure your computer is connected to the "
              "internet and try again.");
    EXPECT_EQ(ui.LastBox().buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // Unlike the write failure, this text has no "Error:" line and adds the "If the problem
    // persists" sentence.
    const QString question =
        "An error has occurred trying to download the template file.  Make sure your computer is connected to the "
        "internet and try again.\n\nIf the problem persists you can download the template file manually.  Would you "
        "like to download the template file manually?";
    // No is tried before Yes. Only Yes opens the templates page, and each answer must be used by
    // its own download.
    for (const int answer : {MsgNo, MsgYes}) {
        SCOPED_TRACE(answer);
        ui.openedTargets.clear();
        ui.QueueAnswer(answer);
        EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));
        EXPECT_EQ(ui.LastBox().title, "Download Template File");
        EXPECT_EQ(ui.LastBox().text, question);
        EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo);
        EXPECT_EQ(ui.openedTargets,
                  answer == MsgYes ? QStringList{"https://maker.example/templates.html"} : QStringList());
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
    }
    // One update box plus one template box per answer gives 3.
    EXPECT_EQ(ui.Boxes().size(), 3);
    ui.ExpectQueuesEmpty();
}

TEST_F(DownloadsTest, UpdateCheckByVersionFile) {
    StartServer();
    struct Case {
        QByteArray file;
        QString text;
        // A case with a nonzero answer queues it and expects a Yes/No box.
        int answer;      // 0: an information box
        QString opened;  // what Yes opens
    };
    const QString program = "Korvalt Pro 2002";
    // VERSION "a" reports the latest version and "b" reports updates, while LATESTVERSION 2003
    // adds the new-version sentence. The first case shows that a trailing CRLF is accepted. The
    // fourth shows that spaces inside the markers are trimmed and that the marker order does not
    // matter.
    const Case cases[] = {
        {"<VERSION>a</VERSION><LATESTVERSION>2002</LATESTVERSION>\r\n",
         "You are using the latest version of " + program + " available today.", 0, ""},
        {"<VERSION>b</VERSION><LATESTVERSION>2002</LATESTVERSION>",
         "There are updates available for your version of " + program +
             "\n\nWould you like to visit the Korvalt Pro updates web page?",
         MsgYes, "https://maker.example/updates.html"},
        {"<VERSION>b</VERSION> <LATESTVERSION>2003</LATESTVERSION>",
         "There are updates available for your version of " + program +
             ".  There is also a new version available if you would like to upgrade to the latest version.\n\n"
             "Would you like to visit the Korvalt Pro updates web page?",
         MsgYes, "https://maker.example/updates.html"},
        {"<LATESTVERSION> 2003 </LATESTVERSION><VERSION> a </VERSION>",
         "You are using the latest version of " + program +
             ".  However, there is a new version available if you would like to upgrade to the latest version.\n\n"
             "Would you like to visit the Korvalt Pro web page for details?",
         MsgYes, "https://maker.example"},
        {"<VERSION>a</VERSION><LATESTVERSION>2003</LATESTVERSION>",
         "You are using the latest version of " + program +
             ".  However, there is a new version available if you would like to upgrade to the latest version.\n\n"
             "Would you like to visit the Korvalt Pro web page for details?",
         MsgNo, ""},
        // Markers that are missing, or only on a later line, make a failed check.
        {"<VERSION>a</VERSION>",
         "An error has occurred trying to download the update file.  Make sure your computer is connected to the "
         "internet and try again.",
         0, ""},
        {"version file\n<VERSION>a</VERSION><LATESTVERSION>2002</LATESTVERSION>",
         "An error has occurred trying to download the update file.  Make sure your computer is connected to the "
         "internet and try again.",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The same file is rewritten for each case, and with no routes given the server returns
        // what was written under Root().
        ServeVersionFile(c.file);
        ui.openedTargets.clear();
        if (c.answer) ui.QueueAnswer(c.answer);
        const qsizetype before = ui.Boxes().size();
        CheckForUpdates(ctx, net);
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, c.text);
        EXPECT_EQ(ui.LastBox().buttons, c.answer ? BoxButtons::YesNo : BoxButtons::Ok);
        if (c.answer) {
            EXPECT_EQ(ui.LastBox().title, "Check For Updates");
        }
        EXPECT_EQ(ui.openedTargets, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
        // Every case, failed or not, leaves the status at " Ready".
        EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, QString(" Ready")));
    }
    ui.ExpectQueuesEmpty();
    // This also passes if nothing was logged, so it only shows that no other path was requested.
    for (const QString& target : RequestedTargets()) EXPECT_EQ(target, "/download/version2002pro.dat");
}

TEST_F(DownloadsTest, UpdateCheckAfterAFailedTemplateDownloadStillRuns) {
    StartServer();
    ServeVersionFile("<VERSION>a</VERSION><LATESTVERSION>2002</LATESTVERSION>");
    // No template file was written under Root(), so the server answers 404.
    EXPECT_FALSE(DownloadFile(ctx, net, DownloadKind::Template));  // 404
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "Error: The server answered 404 Not Found.");
    // The failed download leaves nothing behind that would stop the later update check from
    // reading the version file normally.
    CheckForUpdates(ctx, net);
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.LastBox().text, "You are using the latest version of Korvalt Pro 2002 available today.");
}

}  // namespace
}  // namespace kv
