/*
 * Checks, on a small file system that can be filled, that each of five writers of settings, the
 * administrator message, custom sites, history and the FTP password reports a full disk and keeps
 * its earlier file. Each writer first runs on free space to create its file; then the disk is
 * filled and each runs again with more data, so its write cannot fit. For each, the shown box must
 * start with the writer's message and end with the disk-full text, the file must be unchanged, and
 * nothing but the file, "filler" and folders may remain beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "board/CustomSites.h"
#include "core/AppContext.h"
#include "core/History.h"
#include "core/PoolSecrets.h"
#include "platform/SecretStore.h"
#include "platform/SettingsStore.h"
#include "shell/Preferences.h"
#include "shell/Warnings.h"

namespace kv {
namespace {

// Every file the program writes besides the pool file: a write onto a full disk fails with its
// message, which tells the full disk as every message does ("Error: 61/Disk full"), and leaves the
// file that was there as it was.
TEST(FullDisk, EveryWrittenFileKeepsItsOldContents) {
    test::SmallDisk disk(64);
    // Where no small file system can be made, the test is skipped rather than failed.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    const QByteArray savedUserDir = qgetenv("KV_USER_DATA_DIR");
    // The history writer gets only "TEST.HST", so pointing the user data folder at the small disk
    // makes its file land in user/history there.
    qputenv("KV_USER_DATA_DIR", disk.Path("user").toUtf8());

    struct Writer {
        const char* what;
        QString file;
        std::function<bool(bool bigger)> write;  // false: a failure was reported
        QString message;                       // the start of the box's text, "" when none is shown
    };
    // These live outside the lambdas, so the second call adds to the first call's data: sites
    // gains a second entry and history a second row.
    ProgramSettings settings;
    CustomSites sites;
    HistoryTable history;
    const Writer writers[] = {
        {"preferences", disk.Path("config/kvpool.ini"),
         [&](bool bigger) {
             // Each writer writes longer data when bigger is true, so on the filled disk the new
             // contents cannot fit.
             settings.FavoriteTeam = bigger ? "Wildcats" : "Bears";
             SettingsStore user(disk.Path("config/kvpool.ini"));
             SettingsStore machine(disk.Path("machine/kvpool.ini"));
             return WriteSettings(settings, user, machine, ctx.iface);
         },
         "An error occurred trying to write to the registry."},
        {"administrator message", disk.Path("net/NETWORK.MSG"),
         [&](bool bigger) {
             QDir().mkpath(disk.Path("net"));
             QString error;
             const bool ok = WriteAdminMessage(disk.Path("net"), bigger ? "Pay by Friday" : "Hello", &error);
             // WriteAdminMessage returns its error text rather than showing it, so the lambda
             // shows it to give a box like the other writers.
             if (!ok) ctx.iface.ShowMessage(error);
             return ok;
         },
         "Error trying to save " + disk.Path("net/NETWORK.MSG")},
        {"custom web sites", disk.Path("WEBSITES.DAT"),
         [&](bool bigger) {
             sites.Add(bigger ? "Second" : "First", "https://example.org/");
             return sites.WriteCustomSites(ctx.iface, disk.Path("WEBSITES.DAT"));
         },
         "The custom web sites file (WEBSITES.DAT) could not be written to"},
        {"history", disk.Path("user/history/TEST.HST"),
         [&](bool bigger) {
             history.entries << MakeHistoryEntry(bigger ? "2002" : "2001", "Champion", "Coach", "Runner-up", "MVP",
                                                 "Team", "70", "60");
             return WriteHistoryFile(ctx.iface, "TEST.HST", history);
         },
         "The history file (TEST.HST) could not be written to"},
        {"passwords", disk.Path("user/secrets.ini"),
         [&](bool bigger) {
             FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
             ftp.Host.Set("ftp.example.org");
             ftp.User.Set(bigger ? "second-user" : "first-user");
             ftp.Password.Set("s3cret");
             SecretStore store(disk.Path("user/secrets.ini"));
             return KeepFtpPassword(ctx, store);
         },
         "The FTP password could not be kept in " + disk.Path("user/secrets.ini")},
    };
    for (const Writer& w : writers) {
        // The first pass must succeed and leave a non-empty file, so the later comparison has old
        // contents to keep.
        ASSERT_TRUE(w.write(false)) << w.what;
        ASSERT_FALSE(test::ReadAll(w.file).isEmpty()) << w.what;
    }
    // No box may appear while the disk still has room.
    EXPECT_TRUE(ui.Boxes().isEmpty());
    ASSERT_TRUE(disk.Fill());
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        // Read before the failing write and compared after it.
        const QByteArray before = test::ReadAll(w.file);
        EXPECT_FALSE(w.write(true));
        ASSERT_FALSE(ui.Boxes().isEmpty());
        EXPECT_TRUE(ui.LastBox().text.startsWith(w.message)) << ui.LastBox().text.toStdString();
        EXPECT_TRUE(ui.LastBox().text.endsWith("\n\nError: 61/Disk full")) << ui.LastBox().text.toStdString();
        EXPECT_EQ(test::ReadAll(w.file), before);
        const QString folder = QFileInfo(w.file).absolutePath();
        // Any other file left in the target's folder, such as a temporary copy of a failed save,
        // fails the check.
        for (const QString& name : test::FolderEntries(folder))
            EXPECT_TRUE(name == QFileInfo(w.file).fileName() || name == "filler" || QFileInfo(folder + '/' + name).isDir())
                << "left behind: " << name.toStdString();
    }
    // Restores the user data folder variable saved before the test changed it.
    qputenv("KV_USER_DATA_DIR", savedUserDir);
}

}  // namespace
}  // namespace kv
