/*
 * Checks that a pairings file image is read, refused or loaded into a pool. ReadPairingsFile takes
 * the raw bytes and the pool's size and returns a status, a message text, the parsed image and,
 * when refused, the file's version or pool size. Each Load...FromFile call copies one part of the
 * image into the pool through a FileRegionMap, whose entry j is the file region that pool region j
 * takes, with 16 slots per region. Results also move with their semifinal sides, so only maps that
 * keep regions 1 and 2 and regions 3 and 4 paired are accepted for them. CompareMatchups reports
 * the slots where pool and file differ.
 */
#include <gtest/gtest.h>

#include "BracketFileFixture.h"
#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/FieldTable.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "setup/PairingsFile.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class PairingsFileTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext poolCtx{ui};
    QByteArray bytes;
    PairingsFileImage file;

    // Every test starts from the fixture's 64-team sample bytes, which must read as Ok, and from a
    // new pool.
    void SetUp() override {
        bytes = test::BracketFileBytes();
        const PairingsFileCheck check = ReadPairingsFile(bytes, 64);
        ASSERT_EQ(check.status, PairingsFileStatus::Ok) << check.text.toStdString();
        file = check.image;
        NewPool(poolCtx);
    }
    Pool& pool() { return poolCtx.pool; }
    // The helpers take 1-based slots and games, as the cases below are written.
    QString Name(int slot) { return pool().Pairings.TeamNames[slot - 1].Trimmed(); }
    int Result(int game) { return pool().Pairings.GameResults[game - 1]; }
    QString Score(int side, int game) { return pool().Pairings.GameScores[side][game - 1].Trimmed(); }
};

// Puts a 16-bit value into a file image at a 1-based byte.
void Poke16(QByteArray& b, int position, int16_t v) {
    // The position is 1-based, so the value is encoded starting at byte index position - 1.
    field::Encode(b.data() + position - 1, v);
}

TEST_F(PairingsFileTest, FilesThatAreRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
        PairingsFileStatus status;
        QString text;
    };
    // Each case changes one field of a good file, or replaces it whole, and gives the status and,
    // where checked, the message text expected.
    const Case cases[] = {
        {"another signature", [](QByteArray& b) { Poke16(b, 72, 1234); }, PairingsFileStatus::NotPoolFormat, ""},
        {"too short for a signature", [](QByteArray& b) { b = "<HTML>"; }, PairingsFileStatus::NotPoolFormat, ""},
        {"text message",
         [](QByteArray& b) {
             // A message runs from "<MESSAGE>" to an end tag matched regardless of case. The text
             // between them is trimmed and the rest of the file is ignored.
             b = "<MESSAGE>   Brackets for 2002 are not ready yet.  <end> kept out  " + QByteArray(50, ' ');
         },
         PairingsFileStatus::TextMessage, "Brackets for 2002 are not ready yet."},
        {"text message without its end", [](QByteArray& b) { b = "<MESSAGE>No end here"; },
         PairingsFileStatus::Unreadable, ""},
        // A message is read in the character set it was written in: UTF-8 where the whole file is.
        {"text message in Windows-1252", [](QByteArray& b) { b = "<MESSAGE>Les brackets arrivent bient\xf4t.<END>"; },
         PairingsFileStatus::TextMessage, QString::fromUtf8("Les brackets arrivent bientôt.")},
        {"text message in UTF-8", [](QByteArray& b) { b = "<MESSAGE>Les brackets arrivent bient\xc3\xb4t.<END>"; },
         PairingsFileStatus::TextMessage, QString::fromUtf8("Les brackets arrivent bientôt.")},
        // Its 1,000 characters, however many bytes they take.
        {"text message in UTF-8 whose end is the 1,000th character",
         [](QByteArray& b) { b = "<MESSAGE>" + QString(995, QChar(0xE9)).toUtf8() + "<END>"; },
         PairingsFileStatus::TextMessage, QString(995, QChar(0xE9))},
        {"older version", [](QByteArray& b) { b.replace(75, 3, "6  "); }, PairingsFileStatus::OtherVersion, ""},
        {"other pool size", [](QByteArray& b) { Poke16(b, 79, 32); }, PairingsFileStatus::OtherPoolSize, ""},
        {"cut inside the pairings", [](QByteArray& b) { b.truncate(15000); }, PairingsFileStatus::Unreadable, ""},
        {"cut after the pool size", [](QByteArray& b) { b.truncate(80); }, PairingsFileStatus::Unreadable, ""},
        {"team count", [](QByteArray& b) { Poke16(b, 2477, 66); }, PairingsFileStatus::OutOfRange,
         "the number of teams (66) is out of range"},
        {"team count too small", [](QByteArray& b) { Poke16(b, 2477, 1); }, PairingsFileStatus::OutOfRange,
         "the number of teams (1) is out of range"},
        {"regional result", [](QByteArray& b) { Poke16(b, 11281 + 2 * 4, 17); }, PairingsFileStatus::OutOfRange,
         "the result of game 5 (17) is out of range"},
        {"semifinal result", [](QByteArray& b) { Poke16(b, 11281 + 2 * 60, 3); }, PairingsFileStatus::OutOfRange,
         "the result of game 61 (3) is out of range"},
        {"negative result", [](QByteArray& b) { Poke16(b, 11281, -1); }, PairingsFileStatus::OutOfRange,
         "the result of game 1 (-1) is out of range"},
        {"seed", [](QByteArray& b) { Poke16(b, 12291 + 2 * 63, 100); }, PairingsFileStatus::OutOfRange,
         "the seed of team 64 (100) is out of range"},
        {"play-in region", [](QByteArray& b) { b[2455] = '5'; }, PairingsFileStatus::OutOfRange,
         "the play-in region (5) is out of range"},
        {"play-in winner", [](QByteArray& b) { Poke16(b, 12289, 63); }, PairingsFileStatus::OutOfRange,
         "the play-in winner (63) is out of range"},
    };
    // Each case starts from a fresh copy of the good bytes, so exactly one change is under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray b = bytes;
        c.change(b);
        const PairingsFileCheck check = ReadPairingsFile(b, 64);
        EXPECT_EQ(check.status, c.status);
        // Only some cases fix a text, and an empty expected text skips the comparison.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(check.text, c.text);
        }
    }
    QByteArray older = bytes;
    older.replace(75, 3, "6  ");
    // A refused version still reports the version read, trimmed of its blanks.
    EXPECT_EQ(ReadPairingsFile(older, 64).version, "6");
    QByteArray other = bytes;
    Poke16(other, 79, 32);
    // A refused pool size still reports the size the file holds.
    EXPECT_EQ(ReadPairingsFile(other, 64).filePoolSize, 32);
}

TEST_F(PairingsFileTest, IdentityCopiesEveryPartUnchanged) {
    // With the identity map every part must come across unchanged. This is checked field by field
    // against the image.
    const FileRegionMap map{1, 2, 3, 4};
    LoadSeedsFromFile(file, map, pool());
    LoadTeamNamesFromFile(file, map, pool());
    LoadShortNamesFromFile(file, map, pool());
    LoadTeamRecordsFromFile(file, map, pool());
    LoadLocationsFromFile(file, map, pool());
    LoadPlayInFromFile(file, map, pool());
    LoadRegionNamesFromFile(file, map, pool());
    const PairingsRecord& f = file.pairings;
    const PairingsRecord& p = pool().Pairings;
    EXPECT_EQ(p.TeamNames, f.TeamNames);
    EXPECT_EQ(p.TeamAbbreviations, f.TeamAbbreviations);
    EXPECT_EQ(p.TeamSeeds, f.TeamSeeds);
    EXPECT_EQ(p.TeamWins, f.TeamWins);
    EXPECT_EQ(p.TeamLosses, f.TeamLosses);
    EXPECT_EQ(p.TeamTies, f.TeamTies);
    EXPECT_EQ(p.PlayInTeams, f.PlayInTeams);
    // The play-in winner, region and the size of 65 come from the sample file, not from the new
    // pool.
    EXPECT_EQ(p.PlayInWinner, 65);
    EXPECT_EQ(pool().Setup.RegionLocations, file.setup.RegionLocations);
    EXPECT_EQ(pool().Setup.RegionDates, file.setup.RegionDates);
    EXPECT_EQ(pool().Setup.RegionNames, file.setup.RegionNames);
    EXPECT_EQ(pool().Setup.PlayInRegion.Trimmed(), "3");
    EXPECT_EQ(pool().Setup.TourneySize, 65);

    // Results load separately from the other parts.
    LoadResultsFromFile(file, map, pool());
    EXPECT_EQ(p.GameResults, f.GameResults);
    EXPECT_EQ(p.GameScores, f.GameScores);
}

TEST_F(PairingsFileTest, RegionsMoveWholeByTheMap) {
    struct Case {
        FileRegionMap map;
        int slot;          // a pool slot
        const char* name;  // the team it gets
        int region;        // a pool region (1-4)
        const char* regionName;
        const char* location;
    };
    // With map {2,1,3,4}, pool slot 1, the first of region 1, takes file slot 17, the first of
    // region 2. With {1,2,4,3}, pool slot 49 takes file slot 33.
    const Case cases[] = {
        {{2, 1, 3, 4}, 1, "Team 17", 1, "Midwest", "Site 2"},  {{2, 1, 3, 4}, 17, "Team 1", 2, "East", "Site 1"},
        {{2, 1, 3, 4}, 33, "Team 33", 3, "South", "Site 3"},   {{3, 4, 1, 2}, 1, "Team 33", 1, "South", "Site 3"},
        {{3, 4, 1, 2}, 64, "Team 32", 4, "Midwest", "Site 2"}, {{1, 2, 4, 3}, 49, "Team 33", 4, "South", "Site 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        NewPool(poolCtx);
        LoadTeamNamesFromFile(file, c.map, pool());
        LoadSeedsFromFile(file, c.map, pool());
        LoadShortNamesFromFile(file, c.map, pool());
        LoadTeamRecordsFromFile(file, c.map, pool());
        LoadRegionNamesFromFile(file, c.map, pool());
        LoadLocationsFromFile(file, c.map, pool());
        EXPECT_EQ(Name(c.slot), c.name);
        // The file slot is read back from the "Team N" name, so the seeds, abbreviations and wins
        // can be compared at that slot.
        const int fileSlot = QString(c.name).mid(5).toInt();
        EXPECT_EQ(pool().Pairings.TeamSeeds[c.slot - 1], file.pairings.TeamSeeds[fileSlot - 1]);
        EXPECT_EQ(pool().Pairings.TeamAbbreviations[c.slot - 1], file.pairings.TeamAbbreviations[fileSlot - 1]);
        EXPECT_EQ(pool().Pairings.TeamWins[c.slot - 1], file.pairings.TeamWins[fileSlot - 1]);
        EXPECT_EQ(pool().Setup.RegionNames[c.region - 1].Trimmed(), c.regionName);
        EXPECT_EQ(pool().Setup.RegionLocations[c.region - 1].Trimmed(), c.location);
        // The final's site and date are at index 4, outside the four regions, and the map never
        // moves them.
        EXPECT_EQ(pool().Setup.RegionLocations[4].Trimmed(), "Final Site");  // whatever the assignment
        EXPECT_EQ(pool().Setup.RegionDates[4].Trimmed(), "Final Day");
    }
}

TEST_F(PairingsFileTest, PlayInFollowsItsRegion) {
    struct Case {
        FileRegionMap map;
        const char* fileRegion;
        const char* poolRegion;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, "3", "3"}, {{1, 2, 4, 3}, "3", "4"}, {{3, 4, 1, 2}, "3", "1"},
        {{2, 1, 3, 4}, "1", "2"}, {{1, 2, 3, 4}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poolRegion);
        // The pool's region is reset to "2" each time, so a result of "0" shows it was written
        // rather than left.
        file.setup.PlayInRegion.Set(c.fileRegion);
        pool().Setup.PlayInRegion.Set("2");
        // The file's play-in region becomes the pool region mapped to it. For example, with
        // {3,4,1,2} file region 3 is pool region 1.
        LoadPlayInFromFile(file, c.map, pool());
        EXPECT_EQ(pool().Setup.PlayInRegion.Trimmed(), c.poolRegion);
        EXPECT_EQ(pool().Pairings.PlayInTeams[1].Name.Trimmed(), "Play In B");
        EXPECT_EQ(pool().Pairings.PlayInTeams[0].Ties.Trimmed(), "3");
    }
}

TEST_F(PairingsFileTest, TeamNamesTakeTheTeamCountAndAdvanceByes) {
    // The name is matched as a bye regardless of case and trailing blanks.
    file.pairings.TeamNames[1].Set("bye ");  // slot 2 plays slot 1 in game 1
    file.setup.TourneySize = 63;
    pool().Pairings.GameResults[4] = 1;  // game 5 had a result
    pool().Setup.DefaultPicks[0] = 1;
    LoadTeamNamesFromFile(file, {1, 2, 3, 4}, pool());
    EXPECT_EQ(pool().Setup.TourneySize, 63);
    // Result 0 means the team in slot 1 is through, and that game's default pick is cleared.
    EXPECT_EQ(Result(1), 0);  // team 1 is through against the BYE
    EXPECT_EQ(pool().Setup.DefaultPicks[0], 0);
    // Any first-round result, even one already set, is replaced by 16 once the names are loaded.
    EXPECT_EQ(Result(5), 16);  // other first-round games become undecided
}

TEST_F(PairingsFileTest, ResultsMoveWithTheirRegionsAndSemifinalSides) {
    struct Case {
        FileRegionMap map;
        int game;
        int code;
        const char* first;
        const char* second;
    };
    // Each case names a pool game, the code it should get and its two scores. In these cases the
    // sample file gives game g the code (3g) mod 16.
    const Case cases[] = {
        // 2-1-3-4: the two regions of semifinal 61 change places.
        {{2, 1, 3, 4}, 1, (3 * 9) % 16, "59", "19"},  // region 1's first game from file game 9
        {{2, 1, 3, 4}, 33, (3 * 37) % 16, "87", "47"},
        {{2, 1, 3, 4}, 57, (3 * 58) % 16, "108", "68"},
        {{2, 1, 3, 4}, 61, 1, "71", "111"},  // code and scores exchanged
        {{2, 1, 3, 4}, 62, 1, "112", "72"},
        {{2, 1, 3, 4}, 63, 1, "113", "73"},
        // 3-4-1-2: the semifinals change places as they are; the final's sides exchange.
        {{3, 4, 1, 2}, 1, (3 * 17) % 16, "67", "27"},
        {{3, 4, 1, 2}, 60, (3 * 58) % 16, "108", "68"},
        {{3, 4, 1, 2}, 61, 1, "112", "72"},
        {{3, 4, 1, 2}, 62, 0, "111", "71"},
        {{3, 4, 1, 2}, 63, 0, "73", "113"},
        // 4-3-2-1: both semifinals exchanged as well.
        {{4, 3, 2, 1}, 61, 0, "72", "112"},
        {{4, 3, 2, 1}, 62, 1, "71", "111"},
        {{4, 3, 2, 1}, 63, 0, "73", "113"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1-%2-%3-%4 game %5")
                         .arg(c.map[0])
                         .arg(c.map[1])
                         .arg(c.map[2])
                         .arg(c.map[3])
                         .arg(c.game)
                         .toStdString());
        NewPool(poolCtx);
        LoadResultsFromFile(file, c.map, pool());
        EXPECT_EQ(Result(c.game), c.code);
        // Score side 0 is the first team and side 1 the second. When a game's sides exchange, its
        // scores exchange with its code.
        EXPECT_EQ(Score(0, c.game), c.first);
        EXPECT_EQ(Score(1, c.game), c.second);
        // The entry after game 63 keeps 145 whatever the map.
        EXPECT_EQ(pool().Pairings.GameResults[63], 145);
    }
    // An undecided semifinal stays undecided when its sides exchange.
    file.pairings.GameResults[60] = 2;
    LoadResultsFromFile(file, {2, 1, 3, 4}, pool());
    EXPECT_EQ(Result(61), 2);
}

TEST_F(PairingsFileTest, OnlyAssignmentsThatKeepTheSemifinalPairs) {
    int accepted = 0;
    // All 256 maps are tried, duplicates included.
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c)
                for (int d = 1; d <= 4; ++d)
                    if (IsResultsRegionMap({a, b, c, d})) ++accepted;
    // Exactly 8 pass: both semifinal pairs kept intact, each pair in either order and the two
    // pairs in either place, 2 × 2 × 2.
    EXPECT_EQ(accepted, 8);
    EXPECT_TRUE(IsResultsRegionMap({4, 3, 2, 1}));
    EXPECT_FALSE(IsResultsRegionMap({1, 3, 2, 4}));
    EXPECT_FALSE(IsResultsRegionMap({1, 1, 3, 4}));
}

TEST_F(PairingsFileTest, MatchupsListTheSlotsThatDiffer) {
    NewPool(poolCtx);
    test::FillBracket(pool());
    // FillBracket gives a pool equal to the file under the identity map, so no lines come back.
    EXPECT_TRUE(CompareMatchups(file, {1, 2, 3, 4}, pool()).isEmpty());
    pool().Pairings.TeamNames[4].Set("  team 5 ");  // case and blanks do not count
    EXPECT_TRUE(CompareMatchups(file, {1, 2, 3, 4}, pool()).isEmpty());
    pool().Pairings.TeamNames[9].Set("Rivertown");
    pool().Pairings.TeamSeeds[20] = 3;
    // Two header lines come first, then one line per differing slot in slot order. A different
    // name or seed counts.
    const QStringList lines = CompareMatchups(file, {1, 2, 3, 4}, pool());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Your Pool:                    Load File:               ");
    EXPECT_EQ(lines[1], "--------------------          --------------------     ");
    EXPECT_EQ(lines[2], "(10) Rivertown           <--->(10) Team 10             ");
    EXPECT_EQ(lines[3], "(3)  Team 21             <--->(5)  Team 21             ");
    // Each line is 55 characters: the pool's seed and name and the file's, each padded to a fixed
    // width.
    EXPECT_EQ(lines[2].size(), 55);
    // Through the map, file slot 17 faces pool slot 1.
    EXPECT_EQ(CompareMatchups(file, {2, 1, 3, 4}, pool()).size(), 2 + 32);
}

}  // namespace
}  // namespace kv
