/*
 * Tests the remote picks path from bytes to disk. ReadRemotePicks parses a 700-byte file,
 * CheckRemotePicksHeader and StatusOf judge its header, and CheckLoadedPlayer checks its player
 * record. MarkRemotePicksComplete writes the status in place, while ReplaceWithCompletedEntry puts
 * a new file where the entry was. Tests that need a pool build their own with MakePool, so no test
 * sees another's state. Table-driven tests copy a known-good header or record, make one change and
 * compare the verdict. File tests work in a temporary folder and check the bytes, inode and mode
 * left on disk, including around links, FIFOs and folders.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <memory>

#include "RemotePicksFixture.h"
#include "TestSupport.h"
#include "core/BracketCodes.h"
#include "core/LoadedPlayerCheck.h"
#include "core/RemotePicksFile.h"

namespace kv {
namespace {

// Builds a 64-team tourney pool of the given size in which no game is decided yet: each default
// pick is its game's undecided code and the game results start as a copy of those defaults. The
// pool size sets which games the pool plays; with 16 the first game is 49, as a later test uses.
std::unique_ptr<Pool> MakePool(int size) {
    auto pool = std::make_unique<Pool>();
    pool->Setup.PoolSize = static_cast<int16_t>(size);
    pool->Setup.TourneySize = 64;
    pool->Setup.ContactName.Set("Pat Organiser");
    for (int g = 1; g <= 64; ++g)
        pool->Setup.DefaultPicks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 63 ? UndecidedCode(g) : 0);
    pool->Pairings.GameResults = pool->Setup.DefaultPicks;
    return pool;
}

// Only a length of exactly 700 is read: 699 bytes, 701 bytes and an empty array all give an empty
// result, and a freshly made file carries status "I".
TEST(ReadRemotePicks, OnlyExactlySevenHundredBytes) {
    auto pool = MakePool(64);
    const QByteArray bytes = test::RemotePicksBytes(*pool, {"Ann"});
    ASSERT_EQ(bytes.size(), 700);
    const auto read = ReadRemotePicks(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->record.PlayerID.Trimmed(), "Ann");
    EXPECT_EQ(read->header.Status.Trimmed(), "I");
    EXPECT_FALSE(ReadRemotePicks(bytes.left(699)));
    EXPECT_FALSE(ReadRemotePicks(bytes + ' '));
    EXPECT_FALSE(ReadRemotePicks({}));
}

// Checks run in a fixed order and the first failure is returned. The "signature before size" case
// breaks both fields and still expects BadSignature. The version is compared trimmed, so " 7 "
// passes while "6" gives OtherVersion.
TEST(CheckRemotePicksHeader, FirstFailingCheckInOrder) {
    auto pool = MakePool(64);
    const RemotePicksHeader good = test::RemotePicksHeaderFor(*pool, {"Ann"});
    struct Case {
        const char* what;
        std::function<void(RemotePicksHeader&)> change;
        RemotePicksHeaderCheck expected;
    };
    const Case cases[] = {
        {"as made", [](RemotePicksHeader&) {}, RemotePicksHeaderCheck::Ok},
        {"signature", [](RemotePicksHeader& h) { h.PoolSignature = 17175; }, RemotePicksHeaderCheck::BadSignature},
        {"signature before size",
         [](RemotePicksHeader& h) {
             h.PoolSignature = 0;
             h.PoolSize = 32;
         },
         RemotePicksHeaderCheck::BadSignature},
        {"version", [](RemotePicksHeader& h) { h.DataVersion.Set("6"); }, RemotePicksHeaderCheck::OtherVersion},
        {"version with blanks", [](RemotePicksHeader& h) { h.DataVersion.Set(" 7 "); }, RemotePicksHeaderCheck::Ok},
        {"32-team file", [](RemotePicksHeader& h) { h.PoolSize = 32; }, RemotePicksHeaderCheck::OtherPoolSize},
        {"tournament", [](RemotePicksHeader& h) { h.TourneySize = 32; }, RemotePicksHeaderCheck::OtherTourneySize},
    };
    // Each case starts from a fresh copy of the good header, so exactly one field differs from it.
    for (const Case& c : cases) {
        RemotePicksHeader h = good;
        c.change(h);
        EXPECT_EQ(CheckRemotePicksHeader(h, pool->Setup), c.expected) << c.what;
    }
}

// Status letters are matched exactly: only "I" is Pending and only "C" is Complete; lower case,
// another letter or a blank status is Error.
TEST(RemotePicksStatus, PendingCompleteOrError) {
    const std::pair<const char*, RemotePicksStatus> cases[] = {
        {"I", RemotePicksStatus::Pending}, {"C", RemotePicksStatus::Complete}, {"X", RemotePicksStatus::Error},
        {"i", RemotePicksStatus::Error},   {"", RemotePicksStatus::Error}};
    for (const auto& [status, expected] : cases) {
        RemotePicksHeader h;
        h.Status.Set(status);
        EXPECT_EQ(StatusOf(h), expected) << status;
    }
}

// Each case breaks one field of a consistent record. For BadPick the reported game is 1-based, so
// Picks[0] is game 1 and Picks[40] is game 41. The tie-breaker in Picks[63] accepts 0 up to 32767,
// the int16 maximum. Accented Latin-1 bytes count as text, while control bytes and 0x81 do not.
TEST(CheckLoadedPlayer, EachBadFieldIsFound) {
    auto pool = MakePool(64);
    PlayerRecord good = test::RemotePicksRecordFor(*pool, {"Ann"});
    good.PlayerInfo1.Set("ann@example.org");
    good.PlayerInfo4.Set("Y");
    test::WinThrough(good.Picks, 5, 63);  // slot 5 picked to win it all
    struct Case {
        const char* what;
        std::function<void(PlayerRecord&)> change;
        LoadedPlayerFault fault;
        int game = 0;
    };
    const Case cases[] = {
        {"consistent picks", [](PlayerRecord&) {}, LoadedPlayerFault::None},
        {"blank ID", [](PlayerRecord& r) { r.PlayerID.Set("   "); }, LoadedPlayerFault::BlankPlayerID},
        {"control character in ID", [](PlayerRecord& r) { r.PlayerID.SetBytes("An\x01n"); },
         LoadedPlayerFault::UnprintableText},
        {"undefined byte in info", [](PlayerRecord& r) { r.PlayerInfo2.SetBytes("x\x81"); },
         LoadedPlayerFault::UnprintableText},
        {"line feed in info 3", [](PlayerRecord& r) { r.PlayerInfo3.SetBytes("a\nb"); },
         LoadedPlayerFault::UnprintableText},
        {"accented letters are text", [](PlayerRecord& r) { r.PlayerInfo1.SetBytes("Jos\xe9"); },
         LoadedPlayerFault::None},
        {"flag X", [](PlayerRecord& r) { r.PlayerInfo5.Set("X"); }, LoadedPlayerFault::BadFlag},
        {"route mail 1", [](PlayerRecord& r) { r.RouteMail.Set("1"); }, LoadedPlayerFault::BadFlag},
        {"route mail N", [](PlayerRecord& r) { r.RouteMail.Set("N"); }, LoadedPlayerFault::None},
        {"negative tie breaker", [](PlayerRecord& r) { r.Picks[63] = -1; }, LoadedPlayerFault::BadTieBreaker},
        {"largest tie breaker", [](PlayerRecord& r) { r.Picks[63] = 32767; }, LoadedPlayerFault::None},
        {"code outside any game", [](PlayerRecord& r) { r.Picks[0] = 99; }, LoadedPlayerFault::BadPick, 1},
        {"first-round code of another game", [](PlayerRecord& r) { r.Picks[1] = 1; }, LoadedPlayerFault::BadPick, 2},
        {"second round not fed by the first",
         [](PlayerRecord& r) {
             // Game 3 itself still holds a valid undecided code, so the fault is reported at game
             // 34, the second-round pick of slot 5 that game 3 no longer feeds.
             r.Picks[2] = static_cast<int16_t>(UndecidedCode(3));  // slot 5's first game
         },
         LoadedPlayerFault::BadPick, 34},
        {"semifinal side whose regional final is open",
         [](PlayerRecord& r) {
             // With games 1 to 60 undecided, no regional final has a winner, so the first bad pick
             // is semifinal game 61.
             for (int g = 1; g <= 60; ++g) r.Picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(UndecidedCode(g));
         },
         LoadedPlayerFault::BadPick, 61},
        {"negative pick", [](PlayerRecord& r) { r.Picks[40] = -3; }, LoadedPlayerFault::BadPick, 41},
    };
    // A fresh copy per case keeps changes from piling up; check.game is compared only when the
    // expected fault is BadPick.
    for (const Case& c : cases) {
        PlayerRecord r = good;
        c.change(r);
        const LoadedPlayerCheck check = CheckLoadedPlayer(*pool, r);
        EXPECT_EQ(check.fault, c.fault) << c.what;
        if (c.fault == LoadedPlayerFault::BadPick) {
            EXPECT_EQ(check.game, c.game) << c.what;
        }
    }
}

TEST(CheckLoadedPlayer, GamesBeforeThePoolTakeItsResults) {
    // The pool decides games 1 to 48 with slot 1 winning through, then the player writes 77 in all
    // of them.
    auto pool = MakePool(16);  // first game 49
    test::WinThrough(pool->Pairings.GameResults, 1, 48);
    PlayerRecord r = test::RemotePicksRecordFor(*pool, {"Ann"});
    test::WinThrough(r.Picks, 1, 63);
    // Games the pool does not play are not the player's to choose.
    for (int g = 1; g <= 48; ++g) r.Picks[static_cast<std::size_t>(g - 1)] = 77;
    // Picks for games the pool does not play raise no fault; CheckLoadedPlayer writes the pool's
    // results over them in the record it is given, as the loop below checks.
    ASSERT_TRUE(CheckLoadedPlayer(*pool, r).Ok());
    for (int g = 1; g <= 48; ++g)
        EXPECT_EQ(r.Picks[static_cast<std::size_t>(g - 1)], pool->Pairings.GameResults[static_cast<std::size_t>(g - 1)])
            << g;
}

// Marking changes only the status byte. It refuses a file whose length changed and a file that is
// gone, creating nothing. It writes through a symbolic link only when links are followed.
TEST(MarkRemotePicksComplete, WritesOnlyTheStatus) {
    test::TempFolder folder;
    auto pool = MakePool(64);
    const QByteArray bytes = test::RemotePicksBytes(*pool, {"Ann"});
    const QString path = folder.Path("PICK0001.KVP");
    ASSERT_TRUE(test::WriteAll(path, bytes));
    const auto read = ReadRemotePicks(bytes);
    QString error;
    ASSERT_TRUE(MarkRemotePicksComplete(path, read->header, false, &error)) << error.toStdString();
    QByteArray expected = bytes;
    // Byte 55 holds the status letter; every other byte must stay identical.
    expected[55] = 'C';
    EXPECT_EQ(test::ReadAll(path), expected);

    // A file that changed length meanwhile is not written.
    ASSERT_TRUE(test::WriteAll(path, bytes.left(600)));
    // The file cut to 600 bytes is left as it was, and the error begins with two line feeds and
    // "Error: ".
    EXPECT_FALSE(MarkRemotePicksComplete(path, read->header, false, &error));
    EXPECT_EQ(test::ReadAll(path), bytes.left(600));
    EXPECT_TRUE(error.startsWith("\n\nError: ")) << error.toStdString();
    EXPECT_FALSE(MarkRemotePicksComplete(folder.Path("gone.kvp"), read->header, false, &error));
    EXPECT_FALSE(QFile::exists(folder.Path("gone.kvp")));

    // A link that took the file's place is not written through, unless links are followed.
    ASSERT_TRUE(test::WriteAll(folder.Path("other.kv"), bytes));
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(folder.Path("other.kv"), path));
    EXPECT_FALSE(MarkRemotePicksComplete(path, read->header, false, &error));
    EXPECT_EQ(test::ReadAll(folder.Path("other.kv")), bytes);
    EXPECT_TRUE(MarkRemotePicksComplete(path, read->header, true, &error));
    EXPECT_EQ(test::ReadAll(folder.Path("other.kv")), expected);
}

// The network folder's entries are marked by a new file in the entry's place: the same bytes but
// the status, the marker's own file (rw-r--r--), and never written through a link or into a file
// gone meanwhile.
TEST(ReplaceWithCompletedEntry, PutsAMarkedCopyInTheEntrysPlace) {
    test::TempFolder folder;
    // The folder gets set-group-ID and sticky bits and the entry gets mode 0666. After replacement
    // the entry must be a new inode with mode 0644, and the folder must hold only that one name,
    // so no temporary file is left behind.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.Path()).constData(), 03775), 0);
    auto pool = MakePool(64);
    const QByteArray bytes = test::RemotePicksBytes(*pool, {"Ann"});
    const QString path = folder.Path("PICK0001.KVP");
    ASSERT_TRUE(test::WriteAll(path, bytes));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const auto read = ReadRemotePicks(bytes);
    QString error;
    ASSERT_TRUE(ReplaceWithCompletedEntry(path, bytes, read->header, &error)) << error.toStdString();
    QByteArray expected = bytes;
    expected[55] = 'C';
    EXPECT_EQ(test::ReadAll(path), expected);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"PICK0001.KVP"});

    // A missing entry is refused and not created, with the same error prefix as marking.
    EXPECT_FALSE(ReplaceWithCompletedEntry(folder.Path("gone.kvp"), bytes, read->header, &error));
    EXPECT_FALSE(QFile::exists(folder.Path("gone.kvp")));
    EXPECT_TRUE(error.startsWith("\n\nError: ")) << error.toStdString();

    ASSERT_TRUE(test::WriteAll(folder.Path("other.kv"), "the organiser's"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(folder.Path("other.kv"), path));
    // A link standing in the entry's place is refused outright: its target keeps its own bytes and
    // the error names the entry as a symbolic link.
    EXPECT_FALSE(ReplaceWithCompletedEntry(path, bytes, read->header, &error));
    EXPECT_EQ(test::ReadAll(folder.Path("other.kv")), "the organiser's");
    EXPECT_TRUE(error.contains("PICK0001.KVP is a symbolic link")) << error.toStdString();
}

// A read takes at most one byte past 700, so the 5000-byte file comes back as 701 bytes, enough to
// show it is too long without reading it all. Links are refused unless followed; a missing file, a
// FIFO and a folder are refused even then, each with its own error prefix.
TEST(ReadRemotePicksFile, OnlyRegularFilesAndOneBytePastTheSize) {
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteAll(folder.Path("big.kvp"), QByteArray(5000, 'x')));
    ASSERT_TRUE(QFile::link(folder.Path("big.kvp"), folder.Path("link.kvp")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.kvp")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder.Path("folder.kvp")));
    struct Case {
        const char* name;
        bool followLinks;
        int size;               // the bytes read, or -1 when refused
        const char* errorTail;  // when refused
    };
    const Case cases[] = {
        {"big.kvp", false, 701, ""},
        {"link.kvp", false, -1, "\n\nError: 75/"},
        {"link.kvp", true, 701, ""},
        {"none.kvp", true, -1, "\n\nError: 53/"},
        // A FIFO would wait for a writer; a folder is no entry.
        {"fifo.kvp", true, -1, "\n\nError: 75/"},
        {"folder.kvp", true, -1, "\n\nError: 75/"},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<QByteArray> bytes = ReadRemotePicksFile(folder.Path(c.name), c.followLinks, &error);
        // A refused read is recorded as -1, so one comparison covers both outcomes.
        EXPECT_EQ(bytes ? int(bytes->size()) : -1, c.size) << c.name << " " << c.followLinks;
        if (!bytes) {
            EXPECT_TRUE(error.startsWith(c.errorTail)) << c.name << ": " << error.toStdString();
        }
    }
}

TEST(RemotePicksFile, WhatThePlayersProgramWritesThePoolManagerTakesAndMarks) {
    test::TempFolder folder;
    auto pool = MakePool(64);
    PlayerRecord entry = test::RemotePicksRecordFor(*pool, {"Ann"});
    entry.PlayerInfo1.Set("ann@example.org");
    test::WinThrough(entry.Picks, 5, 63);
    // RemotePicksFileBytes writes the entry as the player's program would; reading it back must
    // give a header that passes, a pending status and an equal record.
    const QByteArray bytes = RemotePicksFileBytes(entry, pool->Setup, QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9)));
    const std::optional<RemotePicks> read = ReadRemotePicks(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(CheckRemotePicksHeader(read->header, pool->Setup), RemotePicksHeaderCheck::Ok);
    EXPECT_EQ(StatusOf(read->header), RemotePicksStatus::Pending);
    EXPECT_EQ(read->record, entry);
    // The check runs on a copy because CheckLoadedPlayer may rewrite the record it is given, and
    // read->record is compared again after marking.
    PlayerRecord checked = read->record;
    EXPECT_TRUE(CheckLoadedPlayer(*pool, checked).Ok());

    const QString path = folder.Path("PICK0001.KVP");
    ASSERT_TRUE(test::WriteAll(path, bytes));
    QString error;
    // After marking, the file still reads as a valid 700-byte entry whose only change is the
    // Complete status.
    ASSERT_TRUE(MarkRemotePicksComplete(path, read->header, false, &error)) << error.toStdString();
    const std::optional<RemotePicks> marked = ReadRemotePicks(test::ReadAll(path));
    ASSERT_TRUE(marked);
    EXPECT_EQ(StatusOf(marked->header), RemotePicksStatus::Complete);
    EXPECT_EQ(marked->record, entry);
}

}  // namespace
}  // namespace kv
