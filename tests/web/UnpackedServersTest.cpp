#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "LighttpdServer.h"
#include "PrivatePrintSystem.h"
#include "TestSupport.h"
#include "UnpackedServers.h"

namespace kv::test {
namespace {

// The programs this process's children run, as the system resolves them.
QStringList ChildPrograms() {
    QStringList programs;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const auto pid = static_cast<pid_t>(entry.toInt(&number));
        const std::optional<ProcessStatus> status = number ? ProcessStatusOf(pid) : std::nullopt;
        if (status && status->parent == ::getpid()) programs << QFileInfo("/proc/" + entry + "/exe").symLinkTarget();
    }
    return programs;
}

// The web server and the print scheduler the tests start are the unpacked ones, not a machine's
// own (whose package brings a system service the set-up must not install).
TEST(UnpackedServersTest, TheTestsServersAreTheUnpackedPackagesPrograms) {
    TempFolder folder;
    LighttpdServer web;
    ASSERT_TRUE(web.Start(folder.Path("web"))) << web.ErrorLog().toStdString();
    KV_START_PRIVATE_PRINT_SYSTEM(print);
    const QStringList programs = ChildPrograms();
    for (const auto& [package, name] : {std::pair{"lighttpd", "lighttpd"}, std::pair{"cups-daemon", "cupsd"}}) {
        const QStringList running = programs.filter(QRegularExpression(QString("/%1$").arg(name)));
        ASSERT_EQ(running.size(), 1) << name << " among " << programs.join(' ').toStdString();
        const QString unpacked = QFileInfo(UnpackedServer(package)).canonicalFilePath() + '/';
        EXPECT_TRUE(running[0].startsWith(unpacked))
            << running[0].toStdString() << " is in use, not the " << name << " unpacked in " << unpacked.toStdString();
        EXPECT_FALSE(running[0].startsWith("/usr/sbin/")) << running[0].toStdString() << " is the machine's own";
    }
}

}  // namespace
}  // namespace kv::test
