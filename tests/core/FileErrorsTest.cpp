#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

#include "TestSupport.h"
#include "core/FileErrors.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

QString Strerror(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

const FileFailure kAllFailures[] = {
    FileFailure::NotFound,    FileFailure::PathNotFound, FileFailure::AccessDenied,  FileFailure::NotAFile,
    FileFailure::DiskFull,    FileFailure::DeviceIO,     FileFailure::AlreadyExists, FileFailure::BadLength,
    FileFailure::PastEnd,     FileFailure::BadName,      FileFailure::TooManyFiles,  FileFailure::TooLarge,
    FileFailure::OutOfMemory,
};

// Each number goes with one text only, whichever failure gives it.
TEST(FileErrorsTest, ANumberAlwaysComesWithItsOwnText) {
    QMap<int, QString> textOf;
    for (FileFailure f : kAllFailures) {
        const FileErrorCode code = FileErrorCodeOf(f);
        ASSERT_GT(code.number, 0);
        ASSERT_FALSE(code.description.isEmpty());
        if (textOf.contains(code.number)) {
            EXPECT_EQ(code.description, textOf[code.number]) << code.number;
        }
        textOf[code.number] = code.description;
    }
    EXPECT_EQ(FileErrorCodeOf(FileFailure::DiskFull), (FileErrorCode{61, "Disk full"}));
    EXPECT_EQ(FileErrorTail(FileFailure::NotFound), "\n\nError: 53/File not found");
}

// The system's error decides the number, whatever kind of failure Qt or the platform filed it under
// and whichever of their texts describes it: a full disk met while opening, writing or flushing is
// "61/Disk full" everywhere.
TEST(FileErrorsTest, TheSystemsErrorDecidesNumberAndText) {
    const struct {
        int systemError;
        FileErrorCode expected;
    } cases[] = {
        {ENOSPC, {61, "Disk full"}},
        {EDQUOT, {61, "Disk full"}},
        {EACCES, {75, "Path/File access error"}},
        {EROFS, {75, "Path/File access error"}},
        {ENOENT, {53, "File not found"}},
        {ENOTDIR, {76, "Path not found"}},
        {EIO, {57, "Device I/O error"}},
        {EEXIST, {58, "File already exists"}},
        {ENAMETOOLONG, {52, "Bad file name or number"}},
        {EMFILE, {67, "Too many files"}},
    };
    for (const auto& c : cases) {
        for (const QString& text : {Strerror(c.systemError), qt_error_string(c.systemError)}) {
            for (QFileDevice::FileError filed : {QFileDevice::OpenError, QFileDevice::WriteError,
                                                 QFileDevice::ResourceError, QFileDevice::PermissionsError}) {
                SCOPED_TRACE(::testing::Message() << text.toStdString() << " filed as " << filed);
                EXPECT_EQ(FileErrorCodeOf(filed, text), c.expected);
            }
        }
    }
    // A text that names no system error: Qt's kind of failure decides.
    EXPECT_EQ(FileErrorCodeOf(QFileDevice::ResourceError, "Quota reached somewhere"), (FileErrorCode{61, "Disk full"}));
    EXPECT_EQ(FileErrorCodeOf(QFileDevice::OpenError, "No reason"), (FileErrorCode{75, "Path/File access error"}));
    EXPECT_EQ(FileErrorCodeOf(QFileDevice::PermissionsError, ""), (FileErrorCode{75, "Path/File access error"}));
    EXPECT_EQ(FileErrorCodeOf(QFileDevice::WriteError, "Something odd"), (FileErrorCode{57, "Device I/O error"}));
}

// A read names what it met: nothing, a folder, a FIFO, a device, a file too large.
TEST(FileErrorsTest, AReadSaysWhatStandsWhereAFileWasExpected) {
    test::TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.Path("dir.kv")));
    ASSERT_TRUE(test::PlantTrap(folder.Path("fifo.kv"), test::Trap::Fifo));
    ASSERT_TRUE(test::PlantTrap(folder.Path("zeros.kv"), test::Trap::EndlessDevice));
    ASSERT_TRUE(test::WriteAll(folder.Path("big.kv"), QByteArray(100, 'x')));
    const struct {
        const char* name;
        FileErrorCode expected;
        QString sentence;  // NotAFileText of the name
    } cases[] = {
        {"gone.kv", {53, "File not found"}, {}},
        {"dir.kv",
         {75, "Path/File access error: not a file but a folder"},
         folder.Path("dir.kv") + " is a folder, not a file."},
        {"fifo.kv",
         {75, "Path/File access error: not a file but a FIFO (named pipe)"},
         folder.Path("fifo.kv") + " is a FIFO (named pipe), not a file."},
        {"zeros.kv",
         {75, "Path/File access error: not a file but a device"},
         folder.Path("zeros.kv") + " is a device, not a file."},
        {"big.kv", {6, "Overflow"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Path(c.name);
        const test::Watchdog watchdog(QString("reading ") + c.name);
        const FileRead read = ReadRegularFile(path, 10);
        EXPECT_EQ(FileErrorCodeOf(read), c.expected);
        EXPECT_EQ(FileErrorTail(read),
                  "\n\nError: " + QString::number(c.expected.number) + "/" + c.expected.description);
        if (!c.sentence.isEmpty()) {
            EXPECT_EQ(NotAFileText(path, KindOfFile(path)), c.sentence);
        }
    }
}

// A write that meets a folder, a FIFO or a device under its name is refused before anything is
// written, and says what stands there; one that meets a full disk at any step says so alike.
TEST(FileErrorsTest, AWriteSaysWhatStoodInItsWayOrThatTheDiskIsFull) {
    test::TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.Path("dir.txt")));
    ASSERT_TRUE(test::PlantTrap(folder.Path("fifo.txt"), test::Trap::Fifo));
    for (const auto& [name, what] :
         {QPair<QString, QString>("dir.txt", "a folder"), QPair<QString, QString>("fifo.txt", "a FIFO (named pipe)")}) {
        SCOPED_TRACE(name.toStdString());
        QString tail;
        EXPECT_FALSE(WriteFileTelling(folder.Path(name), "text", &tail));
        EXPECT_EQ(tail, "\n\nError: 75/Path/File access error: not a file but " + what);
        EXPECT_NE(KindOfFile(folder.Path(name)), FileKind::Regular) << "left as it was";
    }
    // A link in a folder other users may write is not followed: the writer's sentence says so.
    ASSERT_TRUE(QDir().mkpath(folder.Path("shared")));
    ASSERT_TRUE(QFile::setPermissions(folder.Path("shared"), QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(test::WriteAll(folder.Path("mine.txt"), "mine"));
    ASSERT_TRUE(QFile::link(folder.Path("mine.txt"), folder.Path("shared/link.txt")));
    QString tail;
    EXPECT_FALSE(WriteFileTelling(folder.Path("shared/link.txt"), "text", &tail));
    EXPECT_EQ(tail, "\n\nError: 75/Path/File access error: " + folder.Path("shared/link.txt") +
                        " is a symbolic link in a folder that other users can write to, so it is not followed.");
    EXPECT_EQ(test::ReadAll(folder.Path("mine.txt")), "mine");
    for (SafeFileWriter::Step step :
         {SafeFileWriter::Step::Open, SafeFileWriter::Step::Write, SafeFileWriter::Step::FinalFlush}) {
        SCOPED_TRACE(static_cast<int>(step));
        SafeFileWriter writer(folder.Path("full.txt"), [step](SafeFileWriter::Step s) { return s == step; });
        EXPECT_FALSE(writer.Open() && writer.Write("text") && writer.Commit());
        EXPECT_EQ(FileErrorTail(writer), "\n\nError: 61/Disk full");
    }
}

}  // namespace
}  // namespace kv
