#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "TestSupport.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

using Status = FileRead::Status;
using Step = SafeFileWriter::Step;

TEST(ReadRegularFile, OnlyRegularFilesAreRead) {
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteAll(folder.Path("plain.txt"), "0123456789"));
    ASSERT_TRUE(test::WriteAll(folder.Path("empty.txt"), ""));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder.Path("zero-link")));
    ASSERT_TRUE(QFile::link(folder.Path("plain.txt"), folder.Path("plain-link")));
    struct Case {
        QString path;
        qint64 max;
        Excess excess;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {folder.Path("plain.txt"), 10, Excess::Refuse, Status::Ok, "0123456789"},
        {folder.Path("plain-link"), 100, Excess::Refuse, Status::Ok, "0123456789"},
        {folder.Path("empty.txt"), 10, Excess::Refuse, Status::Ok, ""},
        {folder.Path("plain.txt"), 9, Excess::Refuse, Status::TooLarge, {}},
        {folder.Path("plain.txt"), 4, Excess::Cut, Status::Ok, "0123"},
        {folder.Path("gone.txt"), 10, Excess::Refuse, Status::Missing, {}},
        {folder.Path("plain.txt/below"), 10, Excess::Refuse, Status::Missing, {}},
        {folder.Path(), 10, Excess::Refuse, Status::NotRegular, {}},
        // A FIFO without a writer would block an ordinary open; /dev/zero would never end.
        {folder.Path("fifo"), 10, Excess::Refuse, Status::NotRegular, {}},
        {"/dev/zero", 10, Excess::Cut, Status::NotRegular, {}},
        {folder.Path("zero-link"), 10, Excess::Cut, Status::NotRegular, {}},
        {"", 10, Excess::Refuse, Status::Missing, {}},
    };
    for (const Case& c : cases) {
        const FileRead r = ReadRegularFile(c.path, c.max, c.excess);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString();
        EXPECT_EQ(r.bytes, c.bytes) << c.path.toStdString();
    }
    EXPECT_EQ(KindOfFile(folder.Path("fifo")), FileKind::Other);
    EXPECT_EQ(KindOfFile(folder.Path()), FileKind::Folder);
    EXPECT_EQ(KindOfFile(folder.Path("plain-link")), FileKind::Regular);
    EXPECT_EQ(KindOfFile(folder.Path("gone.txt")), FileKind::Missing);
}

TEST(ReadRegularFile, UnreadableFileIsAnOpenFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteAll(folder.Path("locked"), "x"));
    ASSERT_TRUE(QFile::setPermissions(folder.Path("locked"), QFileDevice::WriteOwner));
    const FileRead r = ReadRegularFile(folder.Path("locked"), 10);
    EXPECT_EQ(r.status, Status::OpenFailed);
    EXPECT_EQ(r.error, QFileDevice::PermissionsError);
    EXPECT_FALSE(r.errorString.isEmpty());
}

TEST(SafeFileWriter, WritesTheWholeFileAndKeepsItsPermissions) {
    test::TempFolder folder;
    const QString path = folder.Path("data.bin");
    ASSERT_TRUE(test::WriteAll(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write(QByteArray(100000, 'x')));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadAll(path), "new " + QByteArray(100000, 'x'));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(path) & (others | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"data.bin"});
}

// A failure at any step, the final flush included, leaves the old file as it was and no
// temporary behind.
TEST(SafeFileWriter, InjectedFailureAtEveryStepKeepsTheOldFile) {
    test::TempFolder folder;
    const QString path = folder.Path("keep.bin");
    const QByteArray old = "the old contents";
    for (Step failing : {Step::Open, Step::Write, Step::FinalFlush}) {
        ASSERT_TRUE(test::WriteAll(path, old));
        QString error;
        EXPECT_FALSE(WriteFileSafely(path, QByteArray(50000, 'n'), &error, [failing](Step s) { return s == failing; }));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC))) << int(failing);
        EXPECT_EQ(test::ReadAll(path), old) << int(failing);
        EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"keep.bin"}) << int(failing);
    }
    // A writer that failed refuses the rest of its steps.
    SafeFileWriter writer(path, [](Step s) { return s == Step::Write; });
    ASSERT_TRUE(writer.Open());
    EXPECT_FALSE(writer.Write("a"));
    EXPECT_TRUE(writer.DiskFull());
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(test::ReadAll(path), old);
}

TEST(SafeFileWriter, ShippedDataFolderIsNeverWritten) {
    const QString target = ShippedDataDir() + "written-by-a-test.txt";
    QString error;
    EXPECT_FALSE(WriteFileSafely(target, "x", &error));
    EXPECT_EQ(error, "The program's own data folder is not written to.");
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(IsInShippedDataDir(ShippedDataDir() + "history/NEW.HIS"));
    EXPECT_TRUE(IsInShippedDataDir(ShippedDataDir()));
    EXPECT_FALSE(IsInShippedDataDir(QDir::cleanPath(ShippedDataDir()) + "-other/x"));
}

TEST(SafeFileWriter, FullDiskKeepsTheOldFile) {
    test::SmallDisk disk(64);
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    const QString path = disk.Path("pool.bin");
    const QByteArray old(20000, 'o');
    ASSERT_TRUE(WriteFileSafely(path, old));
    // The old file and the new one do not both fit: the disk fills up while the new one is written.
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    bool written = true;
    for (int block = 0; block < 6 && written; ++block) written = writer.Write(QByteArray(10000, 'n'));
    EXPECT_FALSE(written && writer.Commit());
    EXPECT_TRUE(writer.DiskFull());
    EXPECT_EQ(writer.ErrorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(test::ReadAll(path), old);
    EXPECT_EQ(test::FolderEntries(disk.Path()), QStringList{"pool.bin"});
    // What fits is written.
    ASSERT_TRUE(WriteFileSafely(path, QByteArray(30000, 'm')));
    EXPECT_EQ(test::ReadAll(path), QByteArray(30000, 'm'));
}

}  // namespace
}  // namespace kv
