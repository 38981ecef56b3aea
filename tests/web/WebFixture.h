#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "web/Internet.h"

namespace kv::test {

inline QJsonObject Route(int status, const QString& body, const QJsonValue& length = "auto") {
    return QJsonObject{{"status", status}, {"body", body}, {"length", length}};
}

// A context whose download server is a stand-in on 127.0.0.1, reached directly.
class WebFixture : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    Internet net{ctx};
    LoopbackServer server;

    // routes: path -> Route(...); files put under Root() are served as they are.
    void StartServer(const QJsonObject& routes = {}) {
        ASSERT_TRUE(WriteRoutes(folder.Path("routes.json"), routes));
        QDir().mkpath(Root());
        ASSERT_TRUE(server.Start("http_stand_in.py", {"origin", "--routes", folder.Path("routes.json"), "--root",
                                                      Root(), "--log", folder.Path("server.log")}))
            << server.Error().toStdString();
        ctx.settings.AccessType = "1";
        ctx.settings.Timeout = "10";
        ctx.settings.DownloadServerAddress = server.Url();
    }
    QString Root() const { return folder.Path("root"); }
};

}  // namespace kv::test
