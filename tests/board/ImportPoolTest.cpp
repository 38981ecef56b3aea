/*
 * Tests importing players from another pool file's image, built here by WritePoolImage.
 * CheckImportPoolFile refuses a file for bad format, version, pool size or tournament size, or
 * when it is cut short, and otherwise returns its header names. ReadImportPlayers lists records by
 * file length, and CheckRegionMapping accepts only region mappings that keep the finals pairs.
 * CopyImportRegionPicks and StoreImportedPlayer move picks through a mapping, and ImportPlayers
 * runs the duplicate check on each chosen record with progress calls and statistics.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "PlayersTestSupport.h"
#include "TestSupport.h"
#include "board/ImportPool.h"
#include "core/FieldTable.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// A pool of the given sizes with its regions named, and players whose picks are given by `picks`.
struct ImportFixture {
    FakeUserInterface ui;
    AppContext ctx{ui};

    // Builds a separate pool with the given sizes, player IDs, tournament name and contact. It is
    // used only as the source image of an import.
    static std::unique_ptr<Pool> MakePool(int poolSize, int tourneySize, const QStringList& ids) {
        auto pool = std::make_unique<Pool>();
        test::SetUpPlayersPool(*pool, poolSize, ids);
        pool->Setup.TourneySize = static_cast<int16_t>(tourneySize);
        pool->Setup.TourneyName.Set("Other & Co Pool");
        pool->Setup.ContactName.Set("Pat");
        return pool;
    }
    static QByteArray Image(Pool& pool) { return WritePoolImage(pool); }
};

void SetVersion(QByteArray& image, const char* version) {
    // DataVersion: 3 characters at byte 76.
    const QByteArray v = QByteArray(version).leftJustified(3, ' ');
    // Byte 76 counted from 1 is offset 75. The version is padded with blanks to three bytes, e.g.
    // "6" becomes "6  ".
    image.replace(75, 3, v);
}

class ImportCheckTest : public ::testing::Test, protected ImportFixture {
protected:
    // The receiving pool has 64 teams and tournament size 65, so an import image must match both.
    void SetUp() override {
        ctx.pool.Setup.PoolSize = 64;
        ctx.pool.Setup.TourneySize = 65;
    }
};

// Each refusal sets FileError and shows an Information box. The file name in these messages is
// upper-cased, and the program version shown is "2002". A file cut to 5000 bytes fails while
// reading the settings instead: that message is Critical and keeps the name as given. A good image
// yields its names, with import region 4 named "Midwest".
TEST_F(ImportCheckTest, RefusalsOfTheFileEachWithItsMessage) {
    auto good = MakePool(64, 65, {"A"});
    auto smaller = MakePool(32, 65, {"A"});
    auto otherTourney = MakePool(64, 64, {"A"});
    QByteArray older = Image(*good);
    SetVersion(older, "6");
    QByteArray newer = Image(*good);
    SetVersion(newer, "8");
    QByteArray notAPool = Image(*good);
    // Changing this single byte is enough for the file to fail the format test.
    notAPool[71] = 0;
    struct Case {
        QByteArray image;
        QString message;
    };
    const Case cases[] = {
        {notAPool, "Data file is not in Korvalt Pro format."},
        {older,
         "/P/OTHER.KV was created with an older version of Korvalt Pro.\n\nImport File Version: 6.0\nProgram Version:  "
         "2002\n\nYou must first convert this file using the File Upgrade Wizard before you can import it."},
        {newer,
         "/P/OTHER.KV was created with a newer version of Korvalt Pro.\n\nImport File Version: 8.0\nProgram Version:  "
         "2002\n\nThis file cannot be imported."},
        {Image(*smaller),
         "/P/OTHER.KV is intended for a 32 team pool so it cannot be loaded into this pool.\n\nThis file cannot be "
         "processed."},
        {Image(*otherTourney),
         "The tournament size in the import file does not match the tournament size of your pool.\n\nImport File Pool "
         "Size: 64\nYour Pool Size:  65\n\nThis file cannot be processed."},
    };
    for (const Case& c : cases) {
        ctx.pool.FileError = false;
        EXPECT_FALSE(CheckImportPoolFile(ctx, "/p/other.kv", c.image));
        EXPECT_TRUE(ctx.pool.FileError);
        EXPECT_EQ(ui.LastBox().text, c.message);
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
    }
    // The signature but not the whole settings section: a read failure.
    EXPECT_FALSE(CheckImportPoolFile(ctx, "/p/other.kv", Image(*good).left(5000)));
    EXPECT_EQ(ui.LastBox().text,
              "Error trying to read option data from /p/other.kv.\n\nError: 62/Input past end of file");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);

    ctx.pool.FileError = false;
    const auto info = CheckImportPoolFile(ctx, "/p/other.kv", Image(*good));
    ASSERT_TRUE(info);
    EXPECT_FALSE(ctx.pool.FileError);
    EXPECT_EQ(info->ImportTourneyName.trimmed(), "Other & Co Pool");
    EXPECT_EQ(info->ImportContactName.trimmed(), "Pat");
    EXPECT_EQ(info->ImportRegionNames[3].trimmed(), "Midwest");
}

// Records are 500 bytes long starting at position 35001, counted from 1, so player k sits at 35001
// + 500(k - 1): player 3 is at 36001. A trailing 499 bytes is not a record, and an image holding
// only the sections lists no players.
TEST_F(ImportCheckTest, PlayersAreListedFromTheFileLengthAlone) {
    auto pool = MakePool(64, 65, {"Ann", "Bo", "Cy"});
    QByteArray image = Image(*pool);
    image += QByteArray(499, ' ');  // a trailing partial record is no player
    ReadImportPlayers(ctx.pool.Players, image);
    const PlayerTable& p = ctx.pool.Players;
    ASSERT_EQ(p.ImportPlayerCount, 3);
    EXPECT_EQ(p.ImportPlayerIDs.Rows(), 3);
    EXPECT_EQ(p.ImportPlayerIDs[2].Trimmed(), "Bo");
    EXPECT_EQ(p.ImportRecordPositions[1], 35001);
    EXPECT_EQ(p.ImportRecordPositions[3], 36001);

    ReadImportPlayers(ctx.pool.Players, image.left(kPoolSectionsSize));
    EXPECT_EQ(ctx.pool.Players.ImportPlayerCount, 0);
}

// Of all 256 mappings, exactly the 8 listed pass: regions 1 and 2, and regions 3 and 4, stay
// paired, in any order within a pair and between pairs. Mixing the pairs gives the long message.
// Repeating a target gives the uniqueness message, worded with the given label, unless the
// repeated import region is named "N/A", in which case the pairs check still refuses.
TEST(RegionMapping, TheEightPairKeepingMappingsPassEveryOtherIsRefused) {
    const std::array<QString, 4> names = {"East", "West", "South", "Midwest"};
    int accepted = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c)
                for (int d = 1; d <= 4; ++d)
                    if (CheckRegionMapping({a, b, c, d}, names, "Region").isEmpty()) ++accepted;
    EXPECT_EQ(accepted, 8);
    for (const auto& m : std::initializer_list<std::array<int, 4>>{
             {1, 2, 3, 4}, {2, 1, 3, 4}, {1, 2, 4, 3}, {2, 1, 4, 3}, {3, 4, 1, 2}, {4, 3, 1, 2}, {3, 4, 2, 1}, {4, 3, 2, 1}})
        EXPECT_EQ(CheckRegionMapping(m, names, "Region"), "") << m[0] << m[1] << m[2] << m[3];

    EXPECT_EQ(CheckRegionMapping({1, 3, 2, 4}, names, "Region"),
              "You have made invalid region assignments because you have mixed regions that do not meet in the "
              "finals.\n\nIf the regions are not correctly matched up you will end up with invalid game results.  "
              "Each region should be matched with the same region from the bracket file (eg. West <===> West, South "
              "<===> South, etc.)");
    EXPECT_EQ(CheckRegionMapping({1, 1, 3, 4}, names, "Quadrant"),
              "Quadrants must be paired up to a unique quadrant from the import file.");
    // An import region named "N/A" may be chosen twice; the finals pairs still decide.
    EXPECT_TRUE(CheckRegionMapping({1, 1, 3, 4}, {"N/A", "West", "South", "Midwest"}, "Region").startsWith(
        "You have made invalid region assignments"));
}

// The baseline with games 1 to 60 at 16, 61 to 63 at 2 and a zero tie-breaker is valid. Each case
// changes one game: games up to 60 refuse 17 and -1, semifinals refuse 3, the final refuses -2,
// and the tie-breaker accepts 32767 but refuses -1.
TEST(ImportRecord, CodesOutsideTheirRangeAreRefused) {
    PlayerRecord r;
    for (int g = 1; g <= 64; ++g) r.Picks[static_cast<std::size_t>(g - 1)] = g <= 60 ? 16 : g <= 63 ? 2 : 0;
    EXPECT_TRUE(ImportRecordValid(r));
    const struct {
        int game;
        int code;
        bool valid;
    } cases[] = {{1, 200, false}, {60, 17, false}, {60, -1, false}, {61, 3, false},
                 {63, 2, true},   {63, -2, false}, {64, -1, false}, {64, 32767, true}};
    for (const auto& c : cases) {
        PlayerRecord x = r;
        x.Picks[static_cast<std::size_t>(c.game - 1)] = static_cast<int16_t>(c.code);
        EXPECT_EQ(ImportRecordValid(x), c.valid) << c.game << " " << c.code;
    }
}

// The picks of region r's 15 games, each code a number telling the region and game apart.
void FillRegion(std::array<int16_t, 64>& picks, int r) {
    // First game of each round for region r: 8(r - 1) + 1, 32 + 4(r - 1) + 1, 48 + 2(r - 1) + 1,
    // and 56 + r for the region final. For example, r = 3 gives games 17, 41, 53 and 59.
    const int first[4] = {8 * (r - 1) + 1, 32 + 4 * (r - 1) + 1, 48 + 2 * (r - 1) + 1, 56 + r};
    const int count[4] = {8, 4, 2, 1};
    int code = r;  // 1..4, then growing: all within 0-15
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < count[round]; ++i) picks[static_cast<std::size_t>(first[round] - 1 + i)] = static_cast<int16_t>(code++ % 16);
}

TEST(CopyImportRegionPicks, SemifinalAndFinalCarriedThroughTheMappedRegion) {
    PlayerRecord loaded;
    for (int r = 1; r <= 4; ++r) FillRegion(loaded.Picks, r);
    loaded.Picks[60] = 1;  // game 61: region 2 (side 1) won
    loaded.Picks[61] = 0;  // game 62: region 3 (side 0) won
    loaded.Picks[62] = 1;  // final: the 3/4 side won, so region 3 is the champion
    loaded.Picks[63] = 141;

    std::array<int16_t, 64> picks{};
    // Every slot starts at -5, so a game the copy never wrote would stand out.
    picks.fill(-5);
    std::array<bool, 3> carried{};
    const std::array<int, 4> mapping = {3, 4, 1, 2};
    // Current region t takes the picks of import region mapping[t - 1]. With {3, 4, 1, 2}, region
    // 1 reads region 3's games 17, 41, 53 and 59.
    for (int t = 1; t <= 4; ++t) CopyImportRegionPicks(loaded, t, mapping[static_cast<std::size_t>(t - 1)], picks, carried);
    // Region 1 holds import region 3's picks in region 1's games.
    EXPECT_EQ(picks[0], loaded.Picks[16]);
    EXPECT_EQ(picks[32], loaded.Picks[40]);
    EXPECT_EQ(picks[48], loaded.Picks[52]);
    EXPECT_EQ(picks[56], loaded.Picks[58]);
    EXPECT_EQ(picks[16], loaded.Picks[0]);
    // Import region 3 won game 62 and the final: current region 1 wins game 61 and the final.
    EXPECT_EQ(picks[60], 0);
    EXPECT_EQ(picks[62], 0);
    // Import region 2 won game 61: current region 4 (mapped to it) wins game 62.
    EXPECT_EQ(picks[61], 1);
    // All three flags for games 61 to 63 end set, since each winner's region is mapped to a
    // current one.
    EXPECT_EQ(carried, (std::array<bool, 3>{true, true, true}));
}

class StoreImportTest : public ::testing::Test, protected ImportFixture {
protected:
    // Ann in row 1 has her own points, both info fields, region picks in every game up to 60 and a
    // tie-breaker of 99, so each test can see what an import keeps.
    void SetUp() override {
        test::SetUpPlayersPool(ctx.pool, 64, {"Ann"});
        ctx.pool.Setup.TourneySize = 65;
        Pool& p = ctx.pool;
        p.Players.PointAdjustments[1] = {5, 6, 7};
        p.Players.CarriedPoints[1] = {8, 9, 10};
        p.Players.PlayerInfo1[1].Set("ann@example.com");
        p.Players.PlayerInfo2[1].Set("Sales");
        for (int r = 1; r <= 4; ++r) FillRegion(p.Players.Picks[1], r);
        p.Players.Picks[1][63] = 99;
    }
    // The incoming record has a blank first info field, a new second one, semifinal and final
    // picks 0, 1 and 0, a tie-breaker of 150 and its own points.
    PlayerRecord Incoming(const QString& id) {
        PlayerRecord r;
        r.PlayerID.Set(id);
        r.PlayerInfo1.Set("");
        r.PlayerInfo2.Set("Marketing");
        for (int r2 = 1; r2 <= 4; ++r2) FillRegion(r.Picks, r2);
        r.Picks[60] = 0;
        r.Picks[61] = 1;
        r.Picks[62] = 0;
        r.Picks[63] = 150;
        r.PointAdjustments = {1, 2, 3};
        r.CarriedPoints = {4, 5, 6};
        return r;
    }
};

// An info-only update resets the picks: games 1 to 60 become 16, games 61 and 63 become 2, and the
// tie-breaker becomes 0. Both point arrays are zeroed even though the row is an update.
TEST_F(StoreImportTest, InfoOnlyUpdateDropsPicksAndPointsButKeepsInformationNotGiven) {
    Pool& p = ctx.pool;
    p.Players.LoadedPlayer = Incoming("ann");
    p.Players.PlayerRow = 1;
    p.Players.PlayerInfo2[1] = p.Players.LoadedPlayer.PlayerInfo2;  // as StoreDecidedPlayer left it
    StoreImportedPlayer(p, false, true, {1, 2, 3, 4});
    for (int g = 1; g <= 60; ++g) EXPECT_EQ(p.Players.Picks[1][static_cast<std::size_t>(g - 1)], 16) << g;
    EXPECT_EQ(p.Players.Picks[1][60], 2);
    EXPECT_EQ(p.Players.Picks[1][62], 2);
    EXPECT_EQ(p.Players.Picks[1][63], 0);
    EXPECT_EQ(p.Players.PointAdjustments[1], (std::array<int32_t, 3>{}));
    EXPECT_EQ(p.Players.CarriedPoints[1], (std::array<int32_t, 3>{}));
}

// In a 16-team pool, info-only picks copy the results of games before the pool's first round (game
// 1 gets 1, game 48 gets 0), and game 49 starts at 16. In a 2-team pool, game 60 copies its
// result, the semifinals end as 0 and the final as 2.
TEST_F(StoreImportTest, InfoOnlyInASmallPoolKeepsTheResultsBeforeItsFirstRound) {
    Pool& p = ctx.pool;
    p.Setup.PoolSize = 16;
    for (int g = 1; g <= 63; ++g) p.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 48 ? g % 16 : 16);
    p.Players.LoadedPlayer = Incoming("ann");
    p.Players.PlayerRow = 1;
    StoreImportedPlayer(p, true, true, {1, 2, 3, 4});
    EXPECT_EQ(p.Players.Picks[1][0], 1);    // round 1
    EXPECT_EQ(p.Players.Picks[1][47], 0);   // round 2 (game 48)
    EXPECT_EQ(p.Players.Picks[1][48], 16);  // the pool's first round
    EXPECT_EQ(p.Players.Picks[1][60], 2);
    p.Setup.PoolSize = 2;
    StoreImportedPlayer(p, true, true, {1, 2, 3, 4});
    EXPECT_EQ(p.Players.Picks[1][59], p.Pairings.GameResults[59]);
    EXPECT_EQ(p.Players.Picks[1][60], 0);
    EXPECT_EQ(p.Players.Picks[1][61], 0);
    EXPECT_EQ(p.Players.Picks[1][62], 2);
}

// With the identity mapping, the picks are copied as they are. A second argument of false keeps
// the row's own points, while true brings in the incoming adjustments and carried points.
TEST_F(StoreImportTest, PicksNewPlayersBringTheirPointsUpdatedOnesKeepTheirOwn) {
    Pool& p = ctx.pool;
    p.Players.LoadedPlayer = Incoming("ann");
    p.Players.PlayerRow = 1;
    StoreImportedPlayer(p, false, false, {1, 2, 3, 4});
    EXPECT_EQ(p.Players.Picks[1], p.Players.LoadedPlayer.Picks);
    EXPECT_EQ(p.Players.PointAdjustments[1], (std::array<int32_t, 3>{5, 6, 7}));
    StoreImportedPlayer(p, true, false, {1, 2, 3, 4});
    EXPECT_EQ(p.Players.PointAdjustments[1], (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(p.Players.CarriedPoints[1], (std::array<int32_t, 3>{4, 5, 6}));
    // A semifinal whose region's winner did not come through is undecided.
    p.Players.LoadedPlayer.Picks[60] = 1;
    StoreImportedPlayer(p, true, false, {2, 1, 3, 4});
    EXPECT_EQ(p.Players.Picks[1][60], 0);  // import region 2 won: current region 1 (mapped to it)
    p.Players.LoadedPlayer.Picks[60] = 0;
    StoreImportedPlayer(p, true, false, {1, 2, 4, 3});
    EXPECT_EQ(p.Players.Picks[1][60], 0);
    EXPECT_EQ(p.Players.Picks[1][61], 0);  // import region 4 won game 62: current region 3 (side 0)
    EXPECT_EQ(p.Players.Picks[1][62], 0);
}

class ImportRunTest : public ::testing::Test, protected ImportFixture {
protected:
    // The source holds Ann, Bo, Cy and Di. The receiving pool holds only "bo", which matches Bo
    // regardless of case.
    std::unique_ptr<Pool> source = MakePool(64, 65, {"Ann", "Bo", "Cy", "Di"});
    void SetUp() override {
        test::SetUpPlayersPool(ctx.pool, 64, {"bo"});
        ctx.pool.Setup.TourneySize = 65;
    }
    QList<int32_t> All(int n) {
        QList<int32_t> positions;
        // Record positions of the first n source players, 500 bytes apart from 35001.
        for (int k = 1; k <= n; ++k) positions << 35001 + 500 * (k - 1);
        return positions;
    }
    // No setting in these runs is AlwaysWarn, so any dialog call fails the test.
    DuplicateDialog NoDialog() {
        return [](bool, const QString&, int) {
            ADD_FAILURE() << "no question expected";
            return DuplicateAnswer{};
        };
    }
};

// Cy's out-of-range code makes the record invalid, so it is counted as an error and stored
// nowhere. Progress is reported once per record, ending at 4 done and 3 imported. Bo updates row 1
// with his file's ID, and Ann and Di are appended in file order.
TEST_F(ImportRunTest, AddsUpdatesSkipsAndCountsABadRecordAsAnError) {
    source->Players.Picks[3][0] = 200;  // Cy's record holds a code no board label has
    const QByteArray image = Image(*source);
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysUpdateOrAdd;
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysUpdateOrAdd;
    std::vector<std::pair<int, int>> progress;
    const ImportRun run = ImportPlayers(ctx, "/p/other.kv", image, All(4), false, {1, 2, 3, 4}, NoDialog(),
                                        [&](int done, int imported) { progress.push_back({done, imported}); });
    EXPECT_FALSE(run.readFailed);
    EXPECT_EQ(run.selected, 4);
    EXPECT_EQ(run.imported, 3);
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.back(), std::make_pair(4, 3));
    const PlayerTable& p = ctx.pool.Players;
    ASSERT_EQ(p.PlayerCount, 3);  // Bo updated, Ann and Di added, Cy nowhere
    EXPECT_EQ(p.PlayerID[1].Trimmed(), "Bo");
    EXPECT_EQ(p.PlayerID[2].Trimmed(), "Ann");
    EXPECT_EQ(p.PlayerID[3].Trimmed(), "Di");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    ctx.pool.Players.ImportPlayerCount = 4;
    // Skipped is the listed count minus the selected records, and Errors is selected minus
    // imported: 4 - 4 = 0 and 4 - 3 = 1.
    EXPECT_EQ(ImportStatisticsText(4, run), "Import statistics...\n\nImported:  3\nSkipped:   0\nErrors:      1");
}

TEST_F(ImportRunTest, SkippedPlayersCountAsSkippedNotAsErrors) {
    const QByteArray image = Image(*source);
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysSkip;
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysUpdateOrAdd;
    // Of Ann and Bo, Bo matches an existing row and AlwaysSkip drops him, so only Ann counts as
    // selected. The statistics then give 4 - 1 = 3 skipped.
    const ImportRun run = ImportPlayers(ctx, "/p/other.kv", image, All(2), true, {1, 2, 3, 4}, NoDialog());
    EXPECT_EQ(run.selected, 1);
    EXPECT_EQ(run.imported, 1);
    // Four players listed, two chosen, one of them skipped.
    EXPECT_EQ(ImportStatisticsText(4, run), "Import statistics...\n\nImported:  1\nSkipped:   3\nErrors:      0");
}

TEST_F(ImportRunTest, ARecordThatCannotBeReadStopsTheRunAndKeepsThePlayersStored) {
    const QByteArray image = Image(*source);
    ctx.pool.Setup.NoDuplicatePlayerAction = AlwaysUpdateOrAdd;
    // The second position lies past the end of the image, so reading stops there. Ann is already
    // stored, which gives two rows with "bo", and the third position is never reached.
    QList<int32_t> positions = {35001, 35001 + 500 * 10, 36001};
    const ImportRun run =
        ImportPlayers(ctx, "/p/other.kv", image.left(image.size() - 1), positions, false, {1, 2, 3, 4}, NoDialog());
    EXPECT_TRUE(run.readFailed);
    EXPECT_EQ(run.imported, 1);
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
    EXPECT_EQ(ui.LastBox().text, "Error trying to read player data from /p/other.kv.\n\nError: 62/Input past end of file");
}

}  // namespace
}  // namespace kv
