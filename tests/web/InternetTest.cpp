/*
 * Tests the Internet transfer layer against the routed local server from WebFixture. It covers
 * address checks, reading connection settings and the fixed fields that lead a service POST. It
 * also checks how each kind of failed transfer becomes the bare "<KVRC=9998>" reply plus exactly
 * one box. The last tests cover CheckReplyCode and the error log kept for replies without a tag.
 */
#include <QFile>

#include "WebFixture.h"
#include "platform/DataFolders.h"

namespace kv {
namespace {

using test::Route;

class InternetTest : public test::WebFixture {
protected:
    // Sends a ServiceGet for page. With quiet set, a failure returns the same tag but raises no
    // box.
    QByteArray Get(const QString& page, bool quiet = false) {
        InternetRequestParams r;
        r.kind = RequestKind::ServiceGet;
        r.quiet = quiet;
        r.caption = "Downloading Information...";
        r.page = page;
        return net.InternetRequest(r);
    }
};

TEST_F(InternetTest, ServerAddresses) {
    struct Case {
        const char* setting;
        const char* base;  // "" = refused
    };
    // Trailing slashes and surrounding spaces are dropped. Plain http is accepted only for
    // loopback hosts. User info, a query string, a missing scheme and an empty setting are each
    // refused with problem text.
    const Case cases[] = {
        {"https://downloads.example.org", "https://downloads.example.org"},
        {" https://downloads.example.org/kv/ ", "https://downloads.example.org/kv"},
        {"https://downloads.example.org:8443", "https://downloads.example.org:8443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost", "http://localhost"},
        {"http://[::1]:81", "http://[::1]:81"},
        {"http://downloads.example.org", ""},  // plain http leaves this machine
        {"http://127.0.0.1.example.org", ""},
        {"ftp://downloads.example.org", ""},
        {"https://user:pw@downloads.example.org", ""},
        {"https://downloads.example.org/?a=b", ""},
        {"downloads.example.org", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        QString problem;
        const std::optional<QString> base = ServerBaseAddress(c.setting, &problem);
        if (*c.base) {
            EXPECT_EQ(base, QString(c.base));
        } else {
            EXPECT_FALSE(base);
            EXPECT_FALSE(problem.isEmpty());
        }
    }
}

TEST_F(InternetTest, ConnectionPreferences) {
    // Access "2" selects a named proxy, and the proxy fields are trimmed.
    ctx.settings.AccessType = "2";
    ctx.settings.Proxy = " proxy.example.org:3128 ";
    ctx.settings.ProxyUserName = " me ";
    ctx.settings.ProxyPassword = " pw ";
    ctx.settings.Timeout = "5";
    TransferSettings t = TransferSettingsFrom(ctx.settings);
    EXPECT_EQ(t.access, TransferSettings::Access::NamedProxy);
    EXPECT_EQ(t.proxy, "proxy.example.org:3128");
    EXPECT_EQ(t.proxyUserName, "me");
    EXPECT_EQ(t.proxyPassword, "pw");
    EXPECT_EQ(t.timeoutSeconds, 5);
    ctx.settings.AccessType = "0";
    // Access "0" selects the environment's proxy, and a non-numeric timeout falls back to 60
    // seconds.
    ctx.settings.Timeout = "abc";
    t = TransferSettingsFrom(ctx.settings);
    EXPECT_EQ(t.access, TransferSettings::Access::Environment);
    EXPECT_EQ(t.timeoutSeconds, 60);
}

TEST_F(InternetTest, PostCarriesTheServiceFieldsFirst) {
    StartServer({{"/cgi-bin/servlet2002.asp", Route(200, "x^{^{^^^^<KVRC=0>")}});
    InternetRequestParams r;
    r.kind = RequestKind::ServicePost;
    r.page = "/cgi-bin/servlet2002.asp";
    RequestBody body;
    body.AddFormField("Action", QString("CheckStatus"));
    r.body = body.Bytes();
    const QByteArray reply = net.InternetRequest(r);
    EXPECT_EQ(net.CheckReplyCode(reply, false), 0);
    EXPECT_EQ(reply, "x^{^{^^^^<KVRC=0>");
    const QJsonArray log = test::LoggedRequests(folder.Path("server.log"));
    ASSERT_EQ(log.size(), 1);
    // The caller's fields follow "Valid=TRUE&Version=2002&".
    EXPECT_EQ(log[0].toObject()["body"].toString(), "Valid=TRUE&Version=2002&Action=CheckStatus");
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(InternetTest, FailedTransfersAreShownAndTagged9998) {
    QJsonObject unauthorized = Route(401, "login");
    unauthorized["headers"] = QJsonObject{{"WWW-Authenticate", "Basic realm=\"x\""}};
    StartServer({
        {"/cgi-bin/servlet2002.asp", Route(200, "")},
        {"/short", Route(200, "cut", 500)},
        {"/private", unauthorized},
        {"/missing", Route(404, "no such bracket")},
    });
    QStringList extended;
    // Receives the server's own page text after a failed status, such as the 404 body.
    net.showExtendedError = [&](const QString& t) { extended << t; };
    struct Case {
        const char* page;
        QString box;
        QString extended;
    };
    const Case cases[] = {
        {"/private", "Error: Could not connect to server.  Please try again later.", ""},
        {"/missing", "Error: The server answered 404 Not Found.", "no such bracket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        extended.clear();
        const qsizetype before = ui.Boxes().size();
        const QByteArray reply = Get(c.page);
        // Every failed transfer is reduced to the bare tag. CheckReplyCode then returns 9998
        // without adding a second box.
        EXPECT_EQ(reply, "<KVRC=9998>");
        EXPECT_EQ(net.CheckReplyCode(reply, true), 9998);
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, c.box);
        EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Error");
        EXPECT_EQ(extended, c.extended.isEmpty() ? QStringList() : QStringList{c.extended});
    }
    // A service request answered with nothing.
    InternetRequestParams post;
    post.kind = RequestKind::ServicePost;
    post.page = "/cgi-bin/servlet2002.asp";
    post.caption = "Contacting server...";
    EXPECT_EQ(net.InternetRequest(post), "<KVRC=9998>");
    EXPECT_EQ(ui.LastBox().text, "Error: Nothing was returned from the server.  Please try again later.");

    // A reply shorter than its length is libcurl's failure 18, with libcurl's own text.
    const qsizetype before = ui.Boxes().size();
    EXPECT_EQ(Get("/short"), "<KVRC=9998>");
    ASSERT_EQ(ui.Boxes().size(), before + 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error: 18\r\n\r\n")) << ui.LastBox().text.toStdString();
}

TEST_F(InternetTest, NoServerListeningIsLibcurlsConnectFailure) {
    // The server is stopped before the request, so nothing is listening on its port.
    StartServer();
    server.Stop();
    EXPECT_EQ(Get("/version"), "<KVRC=9998>");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error: 7\r\n\r\n")) << ui.LastBox().text.toStdString();
}

TEST_F(InternetTest, StalledServerTimesOut) {
    QJsonObject route = Route(200, QString(100, 'x'));
    // The server sends 10 bytes and then stalls past the one-second timeout.
    route["stall_after"] = 10;
    StartServer({{"/slow", route}});
    ctx.settings.Timeout = "1";
    EXPECT_EQ(Get("/slow"), "<KVRC=9998>");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error: 28\r\n\r\n")) << ui.LastBox().text.toStdString();
}

TEST_F(InternetTest, QuietRequestShowsNothing) {
    StartServer({{"/missing", Route(404, "no such bracket")}});
    EXPECT_EQ(Get("/missing", true), "<KVRC=9998>");
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // The quiet flag does not outlast the request.
    EXPECT_FALSE(net.QuietTransfer());
}

TEST_F(InternetTest, MissingOrUnsafeAddressIsALocalFailure) {
    for (const char* address : {"", "http://downloads.example.org"}) {
        SCOPED_TRACE(address);
        ctx.settings.DownloadServerAddress = address;
        const qsizetype before = ui.Boxes().size();
        const QByteArray reply = Get("/version");
        // The reply begins with the 9996 tag and is made locally, and the box shows that code.
        EXPECT_TRUE(reply.startsWith("<KVRC=9996>"));
        EXPECT_EQ(net.CheckReplyCode(reply, false), 9996);
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_TRUE(ui.LastBox().text.startsWith("Error Code:  9996\r\n\r\n"));
    }
}

TEST_F(InternetTest, ServerErrorShowsItsTextAfterTheTag) {
    // Text before the tag is ignored, and the text after it is shown under its code.
    for (const char* reply : {"<KVRC=12>Your pool was not found.", "prefix text <KVRC=12>Your pool was not found."}) {
        SCOPED_TRACE(reply);
        const qsizetype before = ui.Boxes().size();
        EXPECT_EQ(net.CheckReplyCode(reply, false), 12);
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, "Error Code:  12\r\n\r\nYour pool was not found.");
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    }
}

TEST_F(InternetTest, CancelAndFailureCodesShowNothingMore) {
    // Codes 0, 9997 and 9998 raise no box here; a failed transfer has already shown its own box.
    for (const char* reply : {"<KVRC=0>", "<KVRC=9997>", "<KVRC=9998>"}) net.CheckReplyCode(reply, false);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(InternetTest, ReplyWithoutTagIsLoggedReplacingTheOldLog) {
    const QString log = Internet::ErrorLogPath();
    EXPECT_EQ(log, UserDataDir() + "kv_error.txt");
    ASSERT_TRUE(test::WriteAll(log, "an older and much longer log that must go"));
    const QByteArray reply = "<html><!--Problem-->Database offline<br>details</html>";
    // A reply without a tag returns 9999 and overwrites the whole log. The box shows the text
    // between the "<!--Problem-->" marker and the next "<br>".
    EXPECT_EQ(net.CheckReplyCode(reply, false), 9999);
    EXPECT_EQ(test::ReadAll(log), reply);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "A serious error has occured.\r\n\r\nDatabase offline\r\n\r\n"
              "A detailed error message has been written to:\r\n\r\n" +
                  log + "\r\n\r\nPlease send this file to technical support for assistance.");

    // Without the marker the box says "Unknown Error".
    net.LogUnknownReply("no marker here");
    EXPECT_TRUE(ui.LastBox().text.startsWith("A serious error has occured.\r\n\r\nUnknown Error\r\n\r\n"));
    EXPECT_EQ(test::ReadAll(log), "no marker here");
}

TEST_F(InternetTest, InternetErrorForms) {
    // With code 0 the message is shown after "Error: ".
    net.ShowInternetError(0, "Could not connect to server.  Please try again later.");
    // A nonzero code replaces the message, and the extended text is cut to 256 characters.
    net.ShowInternetError(28, "ignored when a number is given", QString(300, 'x'));
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.Boxes()[0].text, "Error: Could not connect to server.  Please try again later.");
    EXPECT_EQ(ui.Boxes()[1].text, "Error: 28\r\n\r\n" + QString(256, 'x'));
}

}  // namespace
}  // namespace kv
