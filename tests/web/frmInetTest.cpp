/*
 * Drives the internet status window through real requests to the fixture's server. While a request
 * runs, a 5 ms timer polls the active modal window, records each new caption and status text, and
 * hands the window to onWindow, which tests set to click or press keys. SetUp sends the extended
 * error window to a callback that records its text instead of showing it. Tests then check the
 * reply, the recorded statuses and the boxes the fixture's interface collected.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "WebFixture.h"
#include "web/ui/frmInet.h"

namespace kv {
namespace {

using test::Route;

// A 200 route with a 100-character body and stall_after set to 10, used where a test needs the
// window to still show Retrieving... long enough to act on it.
QJsonObject Stalling() {
    QJsonObject route = Route(200, QString(100, 'x'));
    route["stall_after"] = 10;
    return route;
}

class frmInetTest : public test::WebFixture {
protected:
    QStringList extendedShown;
    QStringList captions;
    QStringList statusSeen;
    QTimer watch;

    void SetUp() override {
        // Returning 0 dismisses the extended error window at once; its title and Close button are
        // checked each time it appears.
        InstallInternetWindows(net, ctx, [this](QDialog* d) {
            extendedShown << d->findChild<QPlainTextEdit*>("txtInetError")->toPlainText();
            EXPECT_EQ(d->windowTitle(), "Extended Error Message");
            EXPECT_EQ(d->findChild<QPushButton*>("Command1")->text(), "Close");
            return 0;
        });
        // Looks at the status window while it is up; onWindow may act on it.
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            auto* w = qobject_cast<frmInet*>(QApplication::activeModalWidget());
            if (!w) return;
            // Only changes are appended, so a caption or status held over many ticks is recorded
            // once.
            if (captions.isEmpty() || captions.last() != w->windowTitle()) captions << w->windowTitle();
            if (statusSeen.isEmpty() || statusSeen.last() != w->InetStatus->text()) statusSeen << w->InetStatus->text();
            EXPECT_FALSE(w->InetOverall->isVisible());
            if (onWindow) onWindow(*w);
        });
        watch.start();
    }
    std::function<void(frmInet&)> onWindow;

    QByteArray Get(const QString& page) {
        InternetRequestParams r;
        r.kind = RequestKind::ServiceGet;
        r.caption = "Downloading Information...";
        r.page = page;
        return net.InternetRequest(r);
    }
};

TEST_F(frmInetTest, WindowRunsTheTransferAndClosesWithIt) {
    StartServer({{"/download/version2002pro.dat", Route(200, "<VERSION>a</VERSION>")}});
    EXPECT_EQ(Get("/download/version2002pro.dat"), "<VERSION>a</VERSION>");
    EXPECT_EQ(captions, QStringList{"Downloading Information..."});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(frmInetTest, CancelEndsTheTransferWithoutAMessage) {
    StartServer({{"/slow", Stalling()}});
    // A long timeout so that the cancel, not the timeout, ends the request.
    ctx.settings.Timeout = "30";
    bool clicked = false;
    onWindow = [&](frmInet& w) {
        // The flag makes the click happen once, on the first tick that sees Retrieving...; the
        // checks right after it show the window reacts before the click returns.
        if (clicked || w.InetStatus->text() != "Retrieving...") return;
        clicked = true;
        QTest::mouseClick(w.butCancel, Qt::LeftButton);
        EXPECT_EQ(w.InetStatus->text(), "Cancelling...please wait.");
        EXPECT_FALSE(w.butCancel->isEnabled());
    };
    const QByteArray reply = Get("/slow");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(reply, "<KVRC=9997>");
    EXPECT_EQ(net.CheckReplyCode(reply, true), 9997);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(statusSeen.last(), "Cancelling...please wait.");
}

TEST_F(frmInetTest, EscapeDoesNotCloseTheWindow) {
    StartServer({{"/slow", Stalling()}});
    ctx.settings.Timeout = "30";
    int escapes = 0;
    onWindow = [&](frmInet& w) {
        if (w.InetStatus->text() != "Retrieving...") return;
        // Three Escapes go on separate ticks, each leaving the window up; only then does Cancel
        // end the request with 9997.
        if (escapes < 3) {
            ++escapes;
            QTest::keyClick(&w, Qt::Key_Escape);
            EXPECT_TRUE(w.isVisible());
            return;
        }
        w.butCancel->click();
    };
    EXPECT_EQ(Get("/slow"), "<KVRC=9997>");
    EXPECT_EQ(escapes, 3);
}

TEST_F(frmInetTest, ServerTextGoesToTheExtendedErrorWindow) {
    StartServer({{"/ncaam_2002.kvb", Route(503, "The download site is closed for maintenance.")}});
    // A 503 reply gives code 9998, one box with the status line, and the body in the extended
    // error window.
    EXPECT_EQ(Get("/ncaam_2002.kvb"), "<KVRC=9998>");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "Error: The server answered 503 Service Unavailable.");
    EXPECT_EQ(extendedShown, QStringList{"The download site is closed for maintenance."});
}

}  // namespace
}  // namespace kv
