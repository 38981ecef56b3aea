#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

#include "TestSupport.h"
#include "platform/Launcher.h"

namespace kv {
namespace {

// The desktop's opener, replaced for the test by a script that records its argument and ends as
// a real xdg-open does when it opened the file, found no program for it, or saw its program fail.
TEST(LauncherTest, TheDesktopOpenersEndDecidesWhetherTheTargetOpened) {
    const struct {
        const char* name;
        const char* ending;  // the script's last line
        std::optional<LaunchResult> late;
    } cases[] = {
        {"opened", "exit 0", std::nullopt},
        {"no program for the file", "exit 3", LaunchResult::NoAssociation},
        {"the browser failed to start", "exit 4", LaunchResult::NoAssociation},
        {"the file went away", "exit 2", LaunchResult::FileNotFound},
        {"the opener crashed", "kill -KILL $$", LaunchResult::Failed},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        test::TempFolder folder;
        const QString page = folder.Path("report page.html");
        ASSERT_TRUE(test::WriteAll(page, "<html></html>"));
        const QString opener = folder.Path("bin/xdg-open");
        ASSERT_TRUE(QDir().mkpath(folder.Path("bin")));
        // The script ends only after the launcher has returned: the answer comes from its end.
        ASSERT_TRUE(test::WriteAll(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + folder.Path("argument").toUtf8() +
                                               "\"\nsleep 0.2\n" + c.ending + "\n"));
        ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", folder.Path("bin").toUtf8() + ":/usr/bin:/bin");

        std::optional<LaunchResult> late;
        bool ended = false;
        EXPECT_EQ(Launcher::Open(page,
                                 [&](LaunchResult r) {
                                     late = r;
                                     ended = true;
                                 }),
                  LaunchResult::Ok)
            << c.name;
        EXPECT_FALSE(late) << c.name;
        if (c.late) {
            EXPECT_TRUE(test::WaitUntil([&] { return ended; })) << c.name;
        } else {
            // The script has run; then long enough for it to end and its end to be seen.
            EXPECT_TRUE(test::WaitUntil([&] { return QFile::exists(folder.Path("argument")); })) << c.name;
            QTest::qWait(1500);
        }
        EXPECT_EQ(late, c.late) << c.name;
        EXPECT_EQ(test::ReadAll(folder.Path("argument")), page.toUtf8()) << c.name;
        qputenv("PATH", path);
    }
}

}  // namespace
}  // namespace kv
