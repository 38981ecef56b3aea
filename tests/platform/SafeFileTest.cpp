/*
 * Tests the low-level file helpers: ReadRegularFile reads only regular files within a byte limit,
 * and SafeFileWriter writes a temporary in Open, Write, Commit order and renames it over the
 * target. A failure at any step must leave the old file and no temporary. Further tests cover when
 * a link at the target may be followed (OthersMayWriteFolder), the permissions of new and replaced
 * files, NoReplaceFile entries in shared folders, removal of stale temporaries, and removal of a
 * path without following links. Failures are injected through a Step predicate, and a small file
 * system is used to fill a disk for real.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "TestSupport.h"
#include "platform/DataFolders.h"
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
    // max is the byte limit; excess says whether a longer file is refused or cut to max bytes.
    struct Case {
        QString path;
        qint64 max;
        Excess excess;
        Status status;
        QByteArray bytes;
    };
    // plain.txt holds 10 bytes, so a limit of 10 accepts it, 9 refuses it as TooLarge with no
    // bytes, and Cut with 4 returns its first four. A path below a regular file and the empty path
    // both read as Missing, a folder reads as NotRegular, and a link to a device is judged by the
    // device it leads to.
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
    // A reader of a file others may have put in place takes no link, whatever it names.
    EXPECT_EQ(ReadRegularFile(folder.Path("plain-link"), 100, Excess::Refuse, Links::Refuse).status,
              Status::NotRegular);
    // With links refused, a plain file is still read; only the link form fails.
    EXPECT_EQ(ReadRegularFile(folder.Path("plain.txt"), 100, Excess::Refuse, Links::Refuse).bytes, "0123456789");
    // KindOfFile follows links, as plain-link reports Regular, whereas ListFolderEntries below
    // reports a link as Link.
    EXPECT_EQ(KindOfFile(folder.Path("fifo")), FileKind::Fifo);
    EXPECT_EQ(KindOfFile(folder.Path()), FileKind::Folder);
    EXPECT_EQ(KindOfFile(folder.Path("plain-link")), FileKind::Regular);
    EXPECT_EQ(KindOfFile(folder.Path("gone.txt")), FileKind::Missing);
}

TEST(ReadRegularFile, UnreadableFileIsAnOpenFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteAll(folder.Path("locked"), "x"));
    // With only the owner's write bit left, it is the open that fails, not the type check, so the
    // status is OpenFailed with Qt's PermissionsError and a message.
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
    // The old file is given owner-only permissions so the check below can see them carried over to
    // the replacement.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Write("new "));
    // A second, 100000-byte Write checks that several writes are appended in order.
    ASSERT_TRUE(writer.Write(QByteArray(100000, 'x')));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadAll(path), "new " + QByteArray(100000, 'x'));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    // Only the owner bits may remain; the folder listing that follows shows the temporary was
    // renamed away and none is left.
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
    // The predicate returns true for the step to fail, so Open, Write and FinalFlush each fail in
    // turn. The error text is the ENOSPC message, so an injected failure is reported as a full
    // disk.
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
    // The failed Write sets DiskFull, and Commit afterwards returns false without replacing the
    // file.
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
    // The folder itself and anything below it count, but a sibling whose name only begins with the
    // folder's name does not, which a plain prefix test would accept.
    EXPECT_TRUE(IsInShippedDataDir(ShippedDataDir() + "history/NEW.HIS"));
    EXPECT_TRUE(IsInShippedDataDir(ShippedDataDir()));
    EXPECT_FALSE(IsInShippedDataDir(QDir::cleanPath(ShippedDataDir()) + "-other/x"));
}

TEST(SafeFileWriter, FullDiskKeepsTheOldFile) {
    test::SmallDisk disk(64);
    // The test is skipped, with the reason, where the small file system cannot be made.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    const QString path = disk.Path("pool.bin");
    const QByteArray old(20000, 'o');
    ASSERT_TRUE(WriteFileSafely(path, old));
    // The old file and the new one do not both fit: the disk fills up while the new one is written.
    SafeFileWriter writer(path);
    ASSERT_TRUE(writer.Open());
    bool written = true;
    // Up to six 10000-byte blocks, 60000 bytes in all, are written, stopping at the first failure;
    // with the 20000 old bytes still there they cannot all fit.
    for (int block = 0; block < 6 && written; ++block) written = writer.Write(QByteArray(10000, 'n'));
    // written && Commit() calls Commit only if every Write succeeded, so the expectation holds
    // whether the disk filled during a write or at the commit.
    EXPECT_FALSE(written && writer.Commit());
    EXPECT_TRUE(writer.DiskFull());
    EXPECT_EQ(writer.ErrorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(test::ReadAll(path), old);
    EXPECT_EQ(test::FolderEntries(disk.Path()), QStringList{"pool.bin"});
    // What fits is written.
    ASSERT_TRUE(WriteFileSafely(path, QByteArray(30000, 'm')));
    EXPECT_EQ(test::ReadAll(path), QByteArray(30000, 'm'));
}

// A folder of the test's own with the given permissions, holding a file outside it that a link
// may name.
struct LinkFolders {
    explicit LinkFolders(mode_t mode) {
        EXPECT_TRUE(QDir().mkpath(folder.Path("net")));
        // chmod after mkpath sets the mode exactly, with no umask applied, and it is also what
        // sets the setgid and sticky bits in 03775.
        EXPECT_EQ(::chmod(QFile::encodeName(folder.Path("net")).constData(), mode), 0);
        // pool.kv lies outside net, so a followed link writes there and a refused one leaves its
        // contents as they were.
        EXPECT_TRUE(test::WriteAll(folder.Path("pool.kv"), "the organiser's pool"));
    }
    QString Net(const QString& name) const { return folder.Path("net/" + name); }
    test::TempFolder folder;
};

// In a folder others may write, a link at the target is refused with a message naming it and the
// file it names stays as it was; in a folder only the user writes, the user's own link is
// followed. Nothing but a regular file is ever replaced.
TEST(SafeFileWriter, LinksAndOtherFilesAtTheTarget) {
    struct Case {
        const char* name;
        mode_t folderMode;
        bool written;  // the bytes reached pool.kv through the link
    };
    const Case cases[] = {
        {"group may write", 03775, false},
        {"others may write", 0757, false},
        {"only the user writes", 0755, true},
    };
    for (const Case& c : cases) {
        LinkFolders f(c.folderMode);
        ASSERT_TRUE(QFile::link(f.folder.Path("pool.kv"), f.Net("NETWORK.MSG")));
        QString error;
        EXPECT_EQ(WriteFileSafely(f.Net("NETWORK.MSG"), "message", &error), c.written) << c.name;
        EXPECT_EQ(test::ReadAll(f.folder.Path("pool.kv")), c.written ? "message" : "the organiser's pool") << c.name;
        // The link stays a link in every case: a followed link is written through, not replaced by
        // a regular file.
        EXPECT_TRUE(QFileInfo(f.Net("NETWORK.MSG")).isSymLink()) << c.name;
        if (!c.written) {
            EXPECT_EQ(error,
                      f.Net("NETWORK.MSG") +
                          " is a symbolic link in a folder that other users can write to, so it is not followed.")
                << c.name;
        }
        // net holds only the link afterwards, whether or not the write went ahead, so no temporary
        // is left.
        EXPECT_EQ(test::FolderEntries(f.folder.Path("net")), QStringList{"NETWORK.MSG"}) << c.name;
    }

    LinkFolders f(0755);
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.Net("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(f.Net("folder")));
    QStringList others{"fifo", "folder"};
    // Making a character device needs the superuser, so the device case runs only then.
    if (::geteuid() == 0) {
        // The null device, made here rather than tried on /dev/null itself.
        ASSERT_EQ(::mknod(QFile::encodeName(f.Net("null")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        others << "null";
    }
    for (const QString& name : others) {
        QString error;
        EXPECT_FALSE(WriteFileSafely(f.Net(name), "x", &error)) << name.toStdString();
        EXPECT_EQ(error, f.Net(name) + " is not a regular file, so it is not replaced.");
        EXPECT_EQ(KindOfFile(f.Net(name)), name == "folder" ? FileKind::Folder
                                           : name == "fifo" ? FileKind::Fifo
                                                            : FileKind::Device);
    }
    // Nothing was added or removed: net still holds only the planted entries.
    EXPECT_EQ(test::FolderEntries(f.folder.Path("net")).size(), others.size());
}

// What takes the target's place while the file is written: a link in a shared folder is refused,
// a FIFO is never replaced, and a target gone meanwhile fails a writer that only replaces.
TEST(SafeFileWriter, TheTargetIsLookedAtAgainBeforeTheRename) {
    struct Case {
        const char* name;
        // meanwhile runs between Write and Commit and changes what stands at the target.
        std::function<void(const QString& target, const QString& outside)> meanwhile;
        // With SetReplaceOnly, Commit must fail when the target is gone rather than create it.
        bool replaceOnly;
    };
    const Case cases[] = {
        {"link planted",
         [](const QString& target, const QString& outside) {
             QFile::remove(target);
             QFile::link(outside, target);
         },
         false},
        {"fifo planted",
         [](const QString& target, const QString&) {
             QFile::remove(target);
             ::mkfifo(QFile::encodeName(target).constData(), 0600);
         },
         false},
        {"entry gone", [](const QString& target, const QString&) { QFile::remove(target); }, true},
    };
    for (const Case& c : cases) {
        // 03775 makes net a shared folder, where a planted link must not be followed.
        LinkFolders f(03775);
        const QString target = f.Net("network.dat");
        ASSERT_TRUE(test::WriteAll(target, "old copy"));
        SafeFileWriter writer(target);
        if (c.replaceOnly) writer.SetReplaceOnly();
        ASSERT_TRUE(writer.Open()) << c.name;
        ASSERT_TRUE(writer.Write("new copy")) << c.name;
        c.meanwhile(target, f.folder.Path("pool.kv"));
        EXPECT_FALSE(writer.Commit()) << c.name;
        EXPECT_EQ(test::ReadAll(f.folder.Path("pool.kv")), "the organiser's pool") << c.name;
        // A replace-only writer that failed leaves net empty, so its temporary is gone too; in the
        // other cases only the planted link or FIFO remains.
        EXPECT_EQ(test::FolderEntries(f.folder.Path("net")).size(), c.replaceOnly ? 0 : 1) << c.name;
    }
}

TEST(SafeFileWriter, NewFilesAndReplacedFilesGetTheirPermissions) {
    test::TempFolder folder;
    const QString path = folder.Path("new.txt");
    // A umask of 022 makes 0644 the expected mode of the new file; the old mask is restored at
    // once so later tests are not affected.
    const mode_t old = ::umask(022);
    EXPECT_TRUE(WriteFileSafely(path, "x"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    SafeFileWriter writer(path);
    // SetPermissions on a replacement gives 0600 here, in place of the 0644 the existing file had.
    writer.SetPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // && stops at the first failed step, so the assertion does not say which step failed.
    ASSERT_TRUE(writer.Open() && writer.Write("y") && writer.Commit());
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(test::ReadAll(path), "y");
}

TEST(OthersMayWriteFolder, GroupOthersOrAnotherOwner) {
    test::TempFolder folder;
    struct Case {
        mode_t mode;
        bool shared;
    };
    // 0755, 0700 and 01755 (sticky) give no write to the group or others; 0775 and 03775 give it
    // to the group and 0757 to others. The missing folder checked next counts as shared.
    const Case cases[] = {{0755, false}, {0700, false}, {01755, false}, {0775, true}, {03775, true}, {0757, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), c.mode), 0);
        EXPECT_EQ(OthersMayWriteFolder(folder.Path()), c.shared) << std::oct << c.mode;
    }
    EXPECT_TRUE(OthersMayWriteFolder(folder.Path("missing")));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0755), 0);
    if (::geteuid() != 0)
        KV_SKIP_SECURITY_CASE() << "another user's folder not tried: giving it away needs the superuser";
    // Another user's folder: its owner may write it.
    ASSERT_EQ(::chown(QFile::encodeName(folder.Path()).constData(), 61001, 61001), 0);
    EXPECT_TRUE(OthersMayWriteFolder(folder.Path()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 0555), 0);
    EXPECT_FALSE(OthersMayWriteFolder(folder.Path()));
}

// An entry added to a shared folder can be changed by its owner alone, whatever the umask or the
// folder's default access list would give a new file.
TEST(NoReplaceFile, EntriesAreTheirOwnersAlone) {
    test::TempFolder folder;
    // Whether setfacl exists is checked before the umask loop, so the access list case can be
    // skipped after it.
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    // 022, 002 and 000 each widen what a new file would get; every entry must still come out 0644.
    for (const mode_t mask : {022, 002, 000}) {
        const QString path = folder.Path(QString("PICK%1.KVP").arg(mask));
        const mode_t old = ::umask(mask);
        NoReplaceFile file(folder.Path());
        EXPECT_TRUE(file.Write("entry"));
        // The written entry is named at path with Naming::Link and at path plus "c" with
        // Naming::Create; both must report Named.
        EXPECT_EQ(file.Name(path, NoReplaceFile::Naming::Link), NameResult::Named);
        EXPECT_EQ(file.Name(path + "c", NoReplaceFile::Naming::Create), NameResult::Named);
        ::umask(old);
        for (const QString& p : {path, path + "c"}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0644u) << p.toStdString();
        }
    }
    if (!acl)
        KV_SKIP_SECURITY_CASE() << "setfacl is not installed (package acl: make test-deps installs it): the default "
                                   "access list case is not tried";
    const QString net = folder.Path("net");
    ASSERT_TRUE(QDir().mkpath(net));
    // The default list would give new files group rwx and a named user read and write.
    ASSERT_EQ(::system(("setfacl -d -m u::rwx,g::rwx,o::rx,u:61001:rw " + QFile::encodeName(net)).constData()), 0);
    NoReplaceFile file(net);
    ASSERT_TRUE(file.Write("entry"));
    ASSERT_EQ(file.Name(net + "/PICK0001.KVP"), NameResult::Named);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(net + "/PICK0001.KVP").constData(), &st), 0);
    // With an access list the group bits are its mask, which bounds the named user too.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(RemoveStaleTemporaries, OnlyOldTemporariesOfTheFoldersOwner) {
    test::TempFolder folder;
    // make writes a one-byte file and sets its modification time age seconds in the past;
    // setFileTime needs the file open, so it is opened ReadWrite first.
    const auto make = [&](const QString& name, qint64 age) {
        EXPECT_TRUE(test::WriteAll(folder.Path(name), "x"));
        const QDateTime when = QDateTime::currentDateTime().addSecs(-age);
        QFile f(folder.Path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    make(".kv-1a2b.tmp", 7200);
    make(".kv-3c4d.tmp", 60);
    make("PICK0001.KVP", 7200);
    make(".kv-old.txt", 7200);
    ASSERT_TRUE(QFile::link(folder.Path("PICK0001.KVP"), folder.Path(".kv-link.tmp")));
    // Only .kv-1a2b.tmp is a regular .kv-*.tmp file older than the 3600-second limit, so exactly
    // one is removed: .kv-3c4d.tmp is too young, .kv-old.txt has another suffix and .kv-link.tmp
    // is a link.
    EXPECT_EQ(RemoveStaleTemporaries(folder.Path(), 3600), 1);
    EXPECT_EQ(test::FolderEntries(folder.Path()),
              (QStringList{".kv-3c4d.tmp", ".kv-link.tmp", ".kv-old.txt", "PICK0001.KVP"}));
    if (::geteuid() != 0)
        KV_SKIP_SECURITY_CASE() << "another user's folder not tried: giving it away needs the superuser";
    make(".kv-5e6f.tmp", 7200);
    ASSERT_EQ(::chown(QFile::encodeName(folder.Path()).constData(), 61001, 61001), 0);
    // Once the folder belongs to another user, even an old temporary stays, and 0 is returned.
    EXPECT_EQ(RemoveStaleTemporaries(folder.Path(), 3600), 0);
}

// Whatever stands at the path goes, a folder with all it holds, and nothing a link in it leads
// to; a folder nested deeper than any entry is left for its owner, with the reason.
TEST(RemoveWithoutFollowing, RemovesWhatStandsThereAndNothingALinkLeadsTo) {
    test::TempFolder folder;
    test::TempFolder outside;
    ASSERT_TRUE(test::WriteAll(outside.Path("keep"), "kept"));
    // tree holds a nested file, a link inside it to the outside folder, and a link to a file
    // outside.
    ASSERT_TRUE(QDir().mkpath(folder.Path("tree/a/b")));
    ASSERT_TRUE(test::WriteAll(folder.Path("tree/a/b/file"), "x"));
    ASSERT_TRUE(QFile::link(outside.Path(), folder.Path("tree/a/out")));
    ASSERT_TRUE(QFile::link(outside.Path("keep"), folder.Path("tree/keep")));
    ASSERT_TRUE(QFile::link(outside.Path(), folder.Path("link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo")).constData(), 0644), 0);
    QString deep = folder.Path("deep");
    // Twelve nested levels of d make deep too deep to remove; the removal below fails on it with
    // ENOTEMPTY.
    for (int level = 0; level < 12; ++level) deep += "/d";
    ASSERT_TRUE(QDir().mkpath(deep));

    // ListFolderEntries does not follow links: link reports Link while deep and tree report
    // Folder. Kinds are compared, sorted, as names joined to their enum numbers.
    const auto entries = ListFolderEntries(folder.Path());
    ASSERT_TRUE(entries);
    QStringList kinds;
    for (const FolderEntry& e : *entries) kinds << e.name + "=" + QString::number(static_cast<int>(e.kind));
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"deep=" + QString::number(static_cast<int>(FileKind::Folder)),
                                  "fifo=" + QString::number(static_cast<int>(FileKind::Fifo)),
                                  "link=" + QString::number(static_cast<int>(FileKind::Link)),
                                  "tree=" + QString::number(static_cast<int>(FileKind::Folder))}));
    // A missing folder gives a result that tests false rather than an empty list.
    EXPECT_FALSE(ListFolderEntries(folder.Path("missing")));

    // Removing link deletes only the link; tree goes with everything in it, and its inner links
    // are removed without touching the outside folder.
    for (const char* name : {"tree", "link", "fifo"})
        EXPECT_TRUE(RemoveWithoutFollowing(QFile::encodeName(folder.Path(name)))) << name;
    EXPECT_EQ(test::FolderEntries(outside.Path()), QStringList{"keep"});
    EXPECT_EQ(test::ReadAll(outside.Path("keep")), "kept");
    QString error;
    EXPECT_FALSE(RemoveWithoutFollowing(QFile::encodeName(folder.Path("deep")), &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOTEMPTY)));
    EXPECT_FALSE(RemoveWithoutFollowing(QFile::encodeName(folder.Path("missing")), &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOENT)));
    // Only deep is left.
    EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"deep"});
}

}  // namespace
}  // namespace kv
