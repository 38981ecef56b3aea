/*
 * These tests check that a pool file image, made of fixed sections followed by whole player
 * records, can be read into a Pool and written back out. RandomImage fills an image with seeded
 * random bytes and then stamps the signature, the version text and two valid sizes over it, so
 * every other byte is arbitrary content that the reader must accept. The tests cover
 * byte-identical round trips, the values of single fields, how the player count follows from the
 * length, how capacity grows, each refusal status, and the largest player table. Each refusal must
 * leave the target pool exactly as it was before the read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/PoolImage.h"

namespace kv {
namespace {

// PoolSize (byte 79) and TourneySize (byte 2477), little-endian.
void SetSizes(QByteArray& image, int poolSize, int tourneySize) {
    // Each size takes two bytes, low byte first, and only the low 16 bits of the int are stored;
    // for example -64 becomes C0 FF.
    image[78] = static_cast<char>(poolSize & 0xFF);
    image[79] = static_cast<char>((poolSize >> 8) & 0xFF);
    image[2476] = static_cast<char>(tourneySize & 0xFF);
    image[2477] = static_cast<char>((tourneySize >> 8) & 0xFF);
}

// A pool file image of random bytes that still carries the signature and the current version.
QByteArray RandomImage(int players, int extra = 0, unsigned seed = 7) {
    // A fixed seed gives the same image on every run, and a different seed (11 below) gives a
    // different one.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    // The extra bytes sit after the last whole record, so a value smaller than a record size
    // leaves a partial record at the end.
    QByteArray image(kPoolSectionsSize + players * PlayerRecord::kSize + extra, '\0');
    for (char& c : image) c = static_cast<char>(byte(gen));
    // The bytes at offsets 71 and 72 are the two bytes that HasPoolSignature checks.
    image[71] = 0x16;
    image[72] = 0x43;
    // The version field is three characters at offsets 75 to 77, with the version "7" padded with
    // blanks.
    image.replace(75, 3, "7  ");
    // The sizes 64 and 65 both fall inside the ranges that the refusal cases accept.
    SetSizes(image, 64, 65);
    return image;
}

// Each section is compared both field by field and by its Raw bytes, so a refused read that
// changed either one is caught.
void ExpectSamePool(const Pool& a, const Pool& b) {
    EXPECT_TRUE(a.Setup == b.Setup);
    EXPECT_TRUE(a.Setup.Raw == b.Setup.Raw);
    EXPECT_TRUE(a.Pairings == b.Pairings);
    EXPECT_TRUE(a.Pairings.Raw == b.Pairings.Raw);
    EXPECT_TRUE(a.Report == b.Report);
    EXPECT_TRUE(a.Report.Raw == b.Report.Raw);
    EXPECT_TRUE(a.Players == b.Players);
}

class PoolImageTest : public ::testing::Test {
protected:
    std::unique_ptr<Pool> pool = std::make_unique<Pool>();
};

TEST_F(PoolImageTest, ImageReadAndWrittenBackIsByteIdentical) {
    // With zero players, the image holds the sections alone.
    for (int players : {0, 1, 5}) {
        const QByteArray image = RandomImage(players);
        const PoolImageResult result = ReadPoolImage(image, *pool);
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.playerCount, players);
        EXPECT_EQ(pool->Players.PlayerCount, players);
        // A byte-identical result means that even bytes the reader does not interpret are kept
        // through a load and a save.
        EXPECT_EQ(WritePoolImage(*pool), image) << players << " players";
    }
}

TEST_F(PoolImageTest, DistinctValuesWrittenAndReadBackEqual) {
    Pool& p = *pool;
    p.Setup.TourneyName.Set("2026 Tournament");
    p.Setup.PoolSize = 16;
    p.Setup.TourneySize = 12;
    p.Setup.RegionLocations[1].Set("Second region site");
    p.Setup.DefaultPicks[62] = 1;
    p.Setup.DefaultPicks[63] = 145;
    // The negative value checks that a signed field keeps its sign through a write and a read.
    p.Setup.FtpSettings.ChunkSize = -123456789;
    p.Setup.LockResults.SetFlag(true);
    p.Pairings.TeamNames[63].Set("Last Slot");
    p.Pairings.GameScores[1][62].Set("101");
    p.Pairings.PlayInTeams[1].Ties.Set("3");
    p.Pairings.GameResults[63] = 150;
    p.Report.ReportTitles[99].Set("Package");
    p.Report.ColumnLayout[11].Include[74] = 9;
    p.Report.CustomColors[21] = 0x00FFEEDD;
    p.Players.PlayerCount = 3;
    // The arrays are resized after the count is set, so that rows 1 to 3 exist; rows are numbered
    // from 1.
    p.Players.ResizePlayerArrays();
    for (int row = 1; row <= 3; ++row) {
        p.Players.PlayerID[row].Set(QString("Player %1").arg(row));
        p.Players.PlayerInfo3[row].Set(QString("p%1@example.org").arg(row));
        p.Players.PlayerInfo4[row].SetFlag(row % 2 == 0);
        p.Players.RouteMail[row].SetFlag(row == 3);
        p.Players.Picks[row][0] = static_cast<int16_t>(row);
        p.Players.Picks[row][63] = static_cast<int16_t>(100 + row);
        p.Players.PointAdjustments[row] = {-row, row * 10, 7};
        p.Players.CarriedPoints[row] = {row, 2, 3};
        p.Players.CarriedCorrectPicks[row] = {1, 2, 3, 4, static_cast<int16_t>(row)};
    }
    const QByteArray image = WritePoolImage(p);
    // The image holds exactly one record for each counted player.
    ASSERT_EQ(image.size(), kPoolSectionsSize + 3 * PlayerRecord::kSize);

    auto back = std::make_unique<Pool>();
    ASSERT_TRUE(ReadPoolImage(image, *back).Ok());
    EXPECT_TRUE(back->Setup == p.Setup);
    EXPECT_TRUE(back->Pairings == p.Pairings);
    EXPECT_TRUE(back->Report == p.Report);
    ASSERT_EQ(back->Players.PlayerCount, 3);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(back->Players.PlayerID[row], p.Players.PlayerID[row]);
        EXPECT_EQ(back->Players.PlayerInfo3[row], p.Players.PlayerInfo3[row]);
        EXPECT_EQ(back->Players.PlayerInfo4[row], p.Players.PlayerInfo4[row]);
        EXPECT_EQ(back->Players.RouteMail[row], p.Players.RouteMail[row]);
        EXPECT_EQ(back->Players.Picks[row], p.Players.Picks[row]);
        EXPECT_EQ(back->Players.PointAdjustments[row], p.Players.PointAdjustments[row]);
        EXPECT_EQ(back->Players.CarriedPoints[row], p.Players.CarriedPoints[row]);
        EXPECT_EQ(back->Players.CarriedCorrectPicks[row], p.Players.CarriedCorrectPicks[row]);
    }
}

TEST_F(PoolImageTest, PlayerCountIsWholeRecordsAfterTheSections) {
    struct Case {
        int players;
        int extra;
    };
    // The player count is the number of whole records after the sections; for example, Case{2,1}
    // has one stray byte and still reads as 2 players.
    for (const Case& c : {Case{0, 0}, Case{0, 499}, Case{1, 0}, Case{2, 1}, Case{3, 499}}) {
        const QByteArray image = RandomImage(c.players, c.extra);
        const PoolImageResult result = ReadPoolImage(image, *pool);
        ASSERT_TRUE(result.Ok()) << image.size();
        EXPECT_EQ(pool->Players.PlayerCount, c.players) << image.size();
        // The trailing partial record is gone after the next save.
        EXPECT_EQ(WritePoolImage(*pool), image.left(kPoolSectionsSize + c.players * PlayerRecord::kSize));
    }
}

// The pool starts with a capacity of 1000, and loading an image with no players keeps all 1000
// rows, cleared rather than filled from the file.
TEST_F(PoolImageTest, EmptyPoolKeepsCapacityClearedRows) {
    pool->Players.PlayerCapacity = 1000;
    ASSERT_TRUE(ReadPoolImage(RandomImage(0), *pool).Ok());
    EXPECT_EQ(pool->Players.PlayerCount, 0);
    EXPECT_EQ(pool->Players.Rows(), 1000);
    EXPECT_TRUE(pool->Players.PlayerID[1000].IsBlank());
    EXPECT_EQ(pool->Players.Picks[1][0], 0);
}

// With 2500 players against a capacity of 1000, the capacity grows to 3000, while the row counts
// of every array follow the player count of 2500.
TEST_F(PoolImageTest, CapacityGrowsInStepsWhileLoading) {
    pool->Players.PlayerCapacity = 1000;
    ASSERT_TRUE(ReadPoolImage(RandomImage(2500), *pool).Ok());
    EXPECT_EQ(pool->Players.PlayerCount, 2500);
    EXPECT_EQ(pool->Players.PlayerCapacity, 3000);
    EXPECT_EQ(pool->Players.Rows(), 2500);
    EXPECT_EQ(pool->Players.StandardPoints.Rows(), 2500);
    EXPECT_EQ(pool->Players.CarriedCorrectPicks.Rows(), 2500);

    // Exactly the capacity needs no growth.
    auto other = std::make_unique<Pool>();
    other->Players.PlayerCapacity = 1000;
    ASSERT_TRUE(ReadPoolImage(RandomImage(1000), *other).Ok());
    EXPECT_EQ(other->Players.PlayerCapacity, 1000);
}

// The loaded pool, with its path set, is copied once, and each case reads into a fresh copy of it
// so that cases cannot affect one another.
TEST_F(PoolImageTest, RefusedImagesLeaveThePoolUnchanged) {
    ASSERT_TRUE(ReadPoolImage(RandomImage(2, 0, 11), *pool).Ok());
    pool->PoolPath = "/somewhere/open.kv";
    const auto before = std::make_unique<Pool>(*pool);

    auto withVersion = [](const char* version) {
        QByteArray image = RandomImage(1);
        image.replace(75, 3, version);
        return image;
    };
    auto withSizes = [](int poolSize, int tourneySize) {
        QByteArray image = RandomImage(1);
        SetSizes(image, poolSize, tourneySize);
        return image;
    };
    QByteArray badSignature = RandomImage(4);
    // Changing only the second signature byte is enough to refuse the image.
    badSignature[72] = 0x44;

    struct Case {
        const char* what;
        QByteArray image;
        PoolImageStatus status;
        QString version;
    };
    // dataVersion holds the trimmed version text and is empty until the image is long enough to
    // hold it; versions compare as text, so "10" is older than "7", and a leading blank is
    // ignored.
    const Case cases[] = {
        {"empty", QByteArray(), PoolImageStatus::BadSignature, {}},
        {"shorter than the signature", RandomImage(0).left(72), PoolImageStatus::BadSignature, {}},
        {"bad signature", badSignature, PoolImageStatus::BadSignature, {}},
        {"setup cut short", RandomImage(0).left(9999), PoolImageStatus::TooShort, {}},
        {"report cut short", RandomImage(0).left(34999), PoolImageStatus::TooShort, "7"},
        {"version 6", withVersion("6  "), PoolImageStatus::OlderVersion, "6"},
        {"version 2", withVersion("2  "), PoolImageStatus::OlderVersion, "2"},
        {"version 10 sorts before 7", withVersion("10 "), PoolImageStatus::OlderVersion, "10"},
        {"blank version", withVersion("   "), PoolImageStatus::OlderVersion, ""},
        {"version 8", withVersion("8  "), PoolImageStatus::NewerVersion, "8"},
        {"version 7a", withVersion("7a "), PoolImageStatus::NewerVersion, "7a"},
        {"version with leading blank", withVersion(" 7 "), PoolImageStatus::Ok, "7"},
        {"smallest sizes", withSizes(2, 2), PoolImageStatus::Ok, "7"},
        {"16-team bracket of 12", withSizes(16, 12), PoolImageStatus::Ok, "7"},
        {"pool size 0", withSizes(0, 64), PoolImageStatus::BadSizes, "7"},
        {"pool size 12", withSizes(12, 12), PoolImageStatus::BadSizes, "7"},
        {"pool size 128", withSizes(128, 64), PoolImageStatus::BadSizes, "7"},
        {"pool size -64", withSizes(-64, 64), PoolImageStatus::BadSizes, "7"},
        {"tournament size 1", withSizes(2, 1), PoolImageStatus::BadSizes, "7"},
        {"tournament size 66", withSizes(64, 66), PoolImageStatus::BadSizes, "7"},
        {"tournament size -1", withSizes(64, -1), PoolImageStatus::BadSizes, "7"},
    };
    for (const Case& c : cases) {
        auto target = std::make_unique<Pool>(*before);
        const PoolImageResult result = ReadPoolImage(c.image, *target);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.dataVersion, c.version) << c.what;
        // A read with status Ok changes the target, so only refused reads are compared with the
        // copy.
        if (c.status != PoolImageStatus::Ok) ExpectSamePool(*target, *before);
    }
}

TEST_F(PoolImageTest, SignatureIsCheckedBeforeAnythingElse) {
    // 72 bytes end before offset 72, so the signature cannot be present.
    EXPECT_FALSE(HasPoolSignature(QByteArray(72, '\0')));
    QByteArray image(73, '\0');
    image[71] = 0x16;
    image[72] = 0x43;
    // With 73 bytes, both signature offsets exist, so the check passes.
    EXPECT_TRUE(HasPoolSignature(image));
    // Even a tiny file with the signature is only "too short", never read past its end.
    EXPECT_EQ(ReadPoolImage(image, *pool).status, PoolImageStatus::TooShort);
}

// The wrong value of 1 is replaced on save, and the test then checks that the pool itself now
// holds kPoolSignature.
TEST_F(PoolImageTest, SaveStoresTheSignatureAndVersionAsSet) {
    pool->Setup.PoolSignature = 1;
    const QByteArray image = WritePoolImage(*pool);
    EXPECT_EQ(image.mid(71, 2), QByteArray("\x16\x43", 2));
    EXPECT_EQ(image.mid(75, 3), QByteArray("7  "));
    EXPECT_EQ(pool->Setup.PoolSignature, kPoolSignature);
}

// Rows 9 and 10 are filled but lie beyond the count of 8, so they must not be written.
TEST_F(PoolImageTest, SaveWritesRowsOneToPlayerCount) {
    pool->Players.PlayerCount = 10;
    pool->Players.ResizePlayerArrays();
    for (int row = 1; row <= 10; ++row) pool->Players.PlayerID[row].Set(QString::number(row));
    pool->Players.PlayerCount = 8;
    QByteArray image = WritePoolImage(*pool);
    ASSERT_EQ(image.size(), kPoolSectionsSize + 8 * PlayerRecord::kSize);
    // The eighth record starts with its PlayerID, "8", padded with a blank.
    EXPECT_EQ(image.mid(kPoolSectionsSize + 7 * PlayerRecord::kSize, 2), QByteArray("8 "));

    // MiniWithoutPlayers writes only the sections, whatever the player count is.
    EXPECT_EQ(WritePoolImage(*pool, SaveMode::MiniWithoutPlayers).size(), kPoolSectionsSize);
}

// How long this takes is bench_poolfile's to tell.
TEST_F(PoolImageTest, LargestTableReadsAndWritesAndOneMoreIsRefused) {
    // An image with kMaxPlayers records is the largest that can be read; the capacity ends at
    // exactly kMaxPlayers, and the image writes back identical.
    const QByteArray image = RandomImage(kMaxPlayers);
    ASSERT_TRUE(ReadPoolImage(image, *pool).Ok());
    EXPECT_EQ(pool->Players.PlayerCount, kMaxPlayers);
    EXPECT_EQ(pool->Players.PlayerCapacity, kMaxPlayers);
    EXPECT_EQ(WritePoolImage(*pool), image);

    auto target = std::make_unique<Pool>();
    // One record more is refused with TooManyPlayers, the result reports the count found, and the
    // target keeps zero players.
    const PoolImageResult result = ReadPoolImage(RandomImage(kMaxPlayers + 1), *target);
    EXPECT_EQ(result.status, PoolImageStatus::TooManyPlayers);
    EXPECT_EQ(result.playerCount, kMaxPlayers + 1);
    EXPECT_EQ(target->Players.PlayerCount, 0);
}

}  // namespace
}  // namespace kv
