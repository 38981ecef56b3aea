// The conversion of each section, on old files put together byte by byte.
#include <gtest/gtest.h>

#include <optional>

#include "FakeUserInterface.h"
#include "OldPoolFiles.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/WizardBoxes.h"

namespace kv::test {
namespace {

using upgrade::WizardState;

// The output is one image: setup bytes from position 1, the pairings section from this position,
// the report section from kReport, and player records of 500 bytes each from kPlayer1, so a
// converted file is 35000 + 500 × players bytes long. Fields are read at kPairings - 1 plus their
// own offset.
constexpr int kPairings = 10001;  // sections of the output
constexpr int kReport = 20001;
constexpr int kPlayer1 = 35001;

// The expected web folder at 1444 is this folder, and the expected report folder at 1827 is this
// folder joined with the pool name, both padded to 255 bytes.
const QString kProgramFolder = "/home/pat/.local/share/kvpool";

// Runs the whole conversion in its constructor, so every check reads a finished result.
struct Conversion {
    FakeUserInterface ui;
    WizardState state;
    // Left empty when the conversion refuses the input; the refusal message is then found in ui's
    // box texts.
    std::optional<QByteArray> out;
    // Written through the pointer given to ConvertImage; a test that checks records asserts it
    // before reading player bytes.
    int players = 0;

    // Upgrade types by their list index (0 to 4).
    Conversion(const QByteArray& input, int type = 4) {
        ui.allowUnseenBoxes = true;
        state.ProgramFolder = kProgramFolder;
        state.Colors = upgrade::InitWizardColors();
        // Type 4 carries each player's picks over. Type 3 makes them start over, as
        // PlayerConversion.WithoutPicksEveryPickStartsOver shows.
        upgrade::SetUpgradeType(state, type);
        upgrade::WizardBoxes boxes(ui);
        // The boxes object wraps ui, so any message the conversion shows ends up in ui.BoxTexts().
        out = upgrade::ConvertImage(input, state, boxes, &players);
    }
    // Dereferences out without a check; call it, Int and Text only after ASSERT_TRUE(out).
    const QByteArray& Out() const { return *out; }
    // Positions count from 1: Text(1, 1) is the first byte, which is why section offsets are added
    // to kPairings - 1 or kReport - 1.
    int16_t Int(int byte) const { return IntAt(*out, byte); }
    QByteArray Text(int byte, int width) const { return TextAt(*out, byte, width); }
};

// ---------------------------------------------------------------- setup record

struct SetupCase {
    int version;
    // Any nonzero value here makes all three output tie breakers 0, as the second and last cases
    // show. With 0, version 2 gets {1, 0, 0} and later versions keep their own.
    int16_t tieBreakersOff;
    std::array<int16_t, 3> fileTieBreakers;  // versions 3-6 only
    int16_t fileRoute;                        // versions 4-6 only
    const char* kind;                         // versions 5-6 only
    int16_t filePoolSize;                     // version 6 only
    std::array<int16_t, 3> tieBreakers;
    int16_t route;
    int16_t poolSize;
    // Expected output template at 2479, chosen from version, kind, route and pool size. For
    // example, version 5 with kind "m" and route 2 gives 51, while kind "M" with route 4 gives 1.
    int16_t templateId;
};

// Each row fills only the fields its version holds, then checks the fields every version shares.
// Route is 4 for versions 2 and 3. Version 4 reads it at 902 and adds one (2 becomes 3). Versions
// 5 and 6 read it at 922 unchanged. Pool size is 64 before version 6.
TEST(SetupConversion, ByVersion) {
    const SetupCase cases[] = {
        {2, 0, {}, 0, "", 0, {1, 0, 0}, 4, 64, 1},
        {2, 5, {}, 0, "", 0, {0, 0, 0}, 4, 64, 1},
        {3, 0, {2, 3, 1}, 0, "", 0, {2, 3, 1}, 4, 64, 1},
        {4, 0, {2, 0, 0}, 2, "", 0, {2, 0, 0}, 3, 64, 1},
        {5, 0, {1, 0, 0}, 2, "m", 0, {1, 0, 0}, 2, 64, 51},
        {5, 0, {1, 0, 0}, 4, "M", 0, {1, 0, 0}, 4, 64, 1},
        {6, 0, {1, 2, 0}, 1, "M", 32, {1, 2, 0}, 1, 32, 2},
        {6, 0, {1, 0, 0}, 1, "W", 4, {1, 0, 0}, 1, 4, 55},
        {6, 0, {1, 0, 0}, 1, "M", 2, {1, 0, 0}, 1, 2, 0},
        {6, 1, {2, 3, 1}, 1, "M", 64, {0, 0, 0}, 1, 64, 1},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.kind << " size " << c.filePoolSize);
        OldPoolFile f(c.version);
        f.Int(50, c.tieBreakersOff);
        if (c.version >= 3)
            for (int i = 0; i < 3; ++i) f.Int(468 + 2 * i, c.fileTieBreakers[i]);
        // Version 4 keeps the route at 902. Versions 5 and 6 keep it at 922, the output's place,
        // and only they hold the one-letter kind at 2082.
        if (c.version == 4) f.Int(902, c.fileRoute);
        if (c.version >= 5) {
            f.Int(922, c.fileRoute);
            f.Text(2082, 1, c.kind);
        }
        if (c.version == 6) {
            f.Int(79, c.filePoolSize);
            // Byte 74 is written as "S" only for version 6, and only version 6 comes out with "S"
            // there. Every earlier version comes out with "D".
            f.Text(74, 1, "S");
        }
        const Conversion conv(f.bytes);
        ASSERT_TRUE(conv.out);
        // From here to the end of the loop, the expected values are the same for every row,
        // whatever the input held.
        EXPECT_EQ(conv.Text(76, 3), "7  ");
        EXPECT_EQ(conv.Int(72), 17174);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(conv.Int(468 + 2 * i), c.tieBreakers[i]) << "tie breaker " << i + 1;
        EXPECT_EQ(conv.Int(922), c.route);
        EXPECT_EQ(conv.Int(79), c.poolSize);
        EXPECT_EQ(conv.Int(2477), c.poolSize);  // TourneySize
        EXPECT_EQ(conv.Int(3011), c.poolSize);
        EXPECT_EQ(conv.Int(2479), c.templateId);
        EXPECT_EQ(conv.Text(74, 1), c.version == 6 ? "S" : "D");
        // The kind letter is consumed by the conversion and always comes out blank.
        EXPECT_EQ(conv.Text(2082, 1), " ");
        EXPECT_EQ(conv.Int(2481), 1);  // seeds check box of Load Pairings
        // The value spans two 16-bit fields, low half at 2796 and high half at 2798, and together
        // they must equal 2048.
        EXPECT_EQ(conv.Int(2796) | (conv.Int(2798) << 16), 2048);
        EXPECT_EQ(conv.Text(2795, 1), "C");
        EXPECT_EQ(conv.Int(3017), 2);
        EXPECT_EQ(conv.Text(6805, 1), "A");
    }
}

TEST(SetupConversion, VersionSixSizeNoPoolCanHaveIsRefused) {
    // Converted, such a file would be one the pool manager refuses to open.
    for (const int16_t size : {0, 3, 48, 128, -64}) {
        SCOPED_TRACE(size);
        OldPoolFile f(6);
        f.Int(79, size);
        f.Text(74, 1, "S");
        const Conversion conv(f.bytes);
        // A size outside the allowed set, negative ones included, yields no output and exactly one
        // message box that quotes the size as read, for example "(-64)".
        EXPECT_FALSE(conv.out);
        EXPECT_EQ(conv.ui.BoxTexts(), QStringList{"The input file's pool size (" + QString::number(size) +
                                                  ") is not 2, 4, 8, 16, 32 or 64."});
    }
}

// Version 2 keeps only the fields checked first. Every other setup field gets a default, and these
// expected values are the reference for what later versions inherit.
TEST(SetupConversion, VersionTwoCarriesItsFieldsAndFillsTheRest) {
    OldPoolFile f(2);
    f.Byte(1, 'Q');  // not carried from version 2
    for (int r = 0; r < 6; ++r) f.Int(2 + 2 * r, static_cast<int16_t>(10 * (r + 1)));
    f.Text(14, 4, "2003");
    f.Text(18, 30, "Pat Smith");
    f.Int(48, 3);               // not carried
    f.Text(52, 20, "old text");  // not carried
    f.Text(81, 25, "Dayton");
    // Version 2 stores these at other places than the output does: 206+80 moves to 286 and 307+45
    // moves to 352. The pool name at 368 stays where it is.
    f.Text(206 + 80, 20, "April 5");
    f.Text(306, 1, "Y");
    f.Text(307 + 45, 15, "Midwest");
    f.Text(367, 1, "Z");  // not carried
    f.Text(368, 30, "Office Pool");
    f.Text(398, 30, "old 398");
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    EXPECT_EQ(conv.Text(1, 1), " ");
    for (int r = 0; r < 6; ++r) EXPECT_EQ(conv.Int(2 + 2 * r), 10 * (r + 1));
    EXPECT_EQ(conv.Text(14, 4), "2003");
    EXPECT_EQ(conv.Text(18, 30), Padded("Pat Smith", 30));
    // The value 3 written at 48 is dropped and comes out as 0.
    EXPECT_EQ(conv.Int(48), 0);
    EXPECT_EQ(conv.Text(81, 25), Padded("Dayton", 25));
    EXPECT_EQ(conv.Text(286, 20), Padded("April 5", 20));
    EXPECT_EQ(conv.Text(306, 1), "Y");
    EXPECT_EQ(conv.Text(352, 15), Padded("Midwest", 15));
    EXPECT_EQ(conv.Text(368, 30), Padded("Office Pool", 30));
    // Texts and flags no step sets come out blank and "N", never as zero bytes.
    EXPECT_EQ(conv.Text(52, 20), Padded("", 20));
    EXPECT_EQ(conv.Text(367, 1), " ");
    EXPECT_EQ(conv.Text(398, 70), Padded("", 70));
    EXPECT_EQ(conv.Text(737, 1), "N");
    EXPECT_EQ(conv.Text(840, 1), "N");
    // Scoring and captions of version 3.
    EXPECT_EQ(conv.Text(474, 15), Padded("Phone Number", 15));
    EXPECT_EQ(conv.Text(489, 15), Padded("Fax Number", 15));
    EXPECT_EQ(conv.Text(504, 15), Padded("(Not used)", 15));
    EXPECT_EQ(conv.Text(841, 15), Padded("(Not used)", 15));
    EXPECT_EQ(conv.Text(856, 15), Padded("(Not used)", 15));
    EXPECT_EQ(conv.Text(519, 6), "YNNR P");
    // The default scoring integers count 1 to 6.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(conv.Int(525 + 2 * r), r + 1);
    EXPECT_EQ(conv.Text(738, 1), "N");
    EXPECT_EQ(conv.Text(839, 1), "Y");
    EXPECT_EQ(conv.Text(871, 1), "Y");
    // No default picks.
    for (int g = 1; g <= 64; ++g) EXPECT_EQ(conv.Int(1699 + 2 * (g - 1)), g <= 60 ? 16 : g <= 63 ? 2 : 0) << g;
    EXPECT_EQ(conv.Text(1444, 255), Padded(kProgramFolder.toUtf8(), 255));
    // The report folder is built from the program folder and the pool name written at 368 with its
    // padding trimmed.
    EXPECT_EQ(conv.Text(1827, 255), Padded(kProgramFolder.toUtf8() + "/Office Pool", 255));
    EXPECT_EQ(conv.Text(2333, 15), Padded("Name Last,First", 15));
    EXPECT_EQ(conv.Text(2348, 15), Padded("1st Round", 15));
    EXPECT_EQ(conv.Text(2348 + 6 * 15, 15), Padded("Champion", 15));
    EXPECT_EQ(conv.Text(2453, 4), "NNN0");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(conv.Int(2457 + 2 * i), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(conv.Int(2469 + 2 * i), i + 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(conv.Int(2483 + 2 * i), i + 1);  // SeedPliers
}

// The pool name at 368 becomes a folder name. Even a name holding "../" and slashes must yield
// exactly one folder level directly under the program folder.
TEST(SetupConversion, ReportFolderOfANameFromTheFileStaysInsideTheProgramFolder) {
    OldPoolFile f(3);
    f.Text(368, 30, "../../etc/cron.d");
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    const QByteArray folder = conv.Text(1827, 255).trimmed();
    EXPECT_TRUE(folder.startsWith(kProgramFolder.toUtf8() + "/")) << folder.constData();
    // Past the program folder and its slash no further slash may appear, so the name cannot reach
    // into a deeper or higher folder.
    EXPECT_FALSE(folder.mid(kProgramFolder.size() + 1).contains('/')) << folder.constData();
    EXPECT_FALSE(folder.contains("..")) << folder.constData();
}

// Version 3 and version 4 each have fields whose position or width differs from the output,
// checked one file per version.
TEST(SetupConversion, VersionThreeAndFourFieldsMove) {
    OldPoolFile v3(3);
    v3.Text(74, 2, "QZ");
    v3.Text(398, 70, "kept");
    v3.Text(523, 1, "W");
    const Conversion c3(v3.bytes);
    ASSERT_TRUE(c3.out);
    // The first byte of the two written at 74 comes out at 75. The 523 flag is not carried and
    // comes out blank.
    EXPECT_EQ(c3.Text(75, 1), "Q");
    EXPECT_EQ(c3.Text(398, 70), Padded("kept", 70));
    EXPECT_EQ(c3.Text(523, 1), " ");

    OldPoolFile v4(4);
    v4.Text(872, 30, "boss@example.org");
    v4.Int(902, 1);
    v4.Int(904, 7);
    v4.Int(906, 8);
    v4.Int(908, 9);
    v4.Text(910, 1, "Q");
    v4.Text(841, 15, "Department");
    const Conversion c4(v4.bytes);
    ASSERT_TRUE(c4.out);
    // The 30-byte text at 872 is widened to 50 bytes and is also copied to 2283.
    EXPECT_EQ(c4.Text(872, 50), Padded("boss@example.org", 50));
    EXPECT_EQ(c4.Text(2283, 50), Padded("boss@example.org", 50));
    // The route at 902 moves to 922 and gains one (1 becomes 2). The three integers and the flag
    // after it move 20 bytes, from 904–910 to 924–930.
    EXPECT_EQ(c4.Int(922), 2);
    EXPECT_EQ(c4.Int(924), 7);
    EXPECT_EQ(c4.Int(926), 8);
    EXPECT_EQ(c4.Int(928), 9);
    EXPECT_EQ(c4.Text(930, 1), "Q");
    EXPECT_EQ(c4.Text(841, 15), Padded("Department", 15));
}

// Unlike version 2, whose picks, folders and caption are replaced by defaults, version 5 files
// already hold these fields and keep them as written.
TEST(SetupConversion, VersionFiveKeepsItsDefaultPicksAndWebSettings) {
    OldPoolFile f(5);
    for (int g = 1; g <= 64; ++g) f.Int(1699 + 2 * (g - 1), static_cast<int16_t>(g % 3));
    f.Text(1444, 255, "/srv/web");
    f.Text(1827, 255, "/srv/reports");
    f.Text(2333, 15, "Nickname");
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    for (int g = 1; g <= 64; ++g) EXPECT_EQ(conv.Int(1699 + 2 * (g - 1)), g % 3);
    EXPECT_EQ(conv.Text(1444, 255), Padded("/srv/web", 255));
    EXPECT_EQ(conv.Text(1827, 255), Padded("/srv/reports", 255));
    EXPECT_EQ(conv.Text(2333, 15), Padded("Nickname", 15));
}

// ---------------------------------------------------------------- pairings record

TEST(PairingsConversion, OldVersionsLoseTheFieldsTheyDidNotHave) {
    // Every version writes the same fields, but an old version's bytes at the later offsets are
    // dropped. Fields at 1857 and 2046 survive from version 5, and the play-in texts, the counts
    // at 2258–2260 and the integer at 2289 survive only from version 6.
    for (int version : {2, 4, 5, 6}) {
        SCOPED_TRACE(version);
        OldPoolFile f(version);
        f.PairingsText(1, 20, "Duke");
        f.PairingsText(1 + 63 * 20, 20, "Kansas");
        f.PairingsInt(1281, 1);  // game 1
        f.PairingsText(1409, 2, "27");
        f.PairingsText(1537, 2, "3 ");
        f.PairingsText(1665, 3, "DUK");
        // Version 4 is given these fields too, so the checks prove its bytes there are ignored,
        // not merely absent.
        if (version >= 4) {
            f.PairingsText(1857, 3, "71 ");
            f.PairingsText(2046, 3, "64 ");
            f.PairingsText(2235, 20, "Play In One");
            f.PairingsText(2258, 2, "9 ");  // wins first in version 6
            f.PairingsText(2260, 2, "4 ");
            f.PairingsText(2262, 20, "Play In Two");
            f.PairingsInt(2289, 64);
            for (int s = 1; s <= 64; ++s) f.PairingsInt(2289 + 2 * s, 99);
            f.PairingsText(2419, 2, "1 ");
        }
        const Conversion conv(f.bytes);
        ASSERT_TRUE(conv.out);
        const int p = kPairings - 1;
        EXPECT_EQ(conv.Text(p + 1, 20), Padded("Duke", 20));
        EXPECT_EQ(conv.Text(p + 1261, 20), Padded("Kansas", 20));
        EXPECT_EQ(conv.Int(p + 1281), 1);
        EXPECT_EQ(conv.Text(p + 1409, 2), "27");
        EXPECT_EQ(conv.Text(p + 1537, 2), "3 ");
        EXPECT_EQ(conv.Text(p + 1665, 3), "DUK");
        EXPECT_EQ(conv.Text(p + 1857, 3), version >= 5 ? "71 " : "   ");
        EXPECT_EQ(conv.Text(p + 2046, 3), version >= 5 ? "64 " : "   ");
        EXPECT_EQ(conv.Text(p + 2235, 20), Padded(version >= 6 ? "Play In One" : "", 20));
        EXPECT_EQ(conv.Text(p + 2262, 20), Padded(version >= 6 ? "Play In Two" : "", 20));
        // The current order: losses, then wins.
        EXPECT_EQ(conv.Text(p + 2258, 2), version >= 6 ? "4 " : "  ");
        EXPECT_EQ(conv.Text(p + 2260, 2), version >= 6 ? "9 " : "  ");
        EXPECT_EQ(conv.Int(p + 2289), version >= 6 ? 64 : 0);
        // Standard seeds and blank ties.
        const std::pair<int, int> seeds[] = {{1, 1}, {2, 16}, {3, 8}, {16, 15}, {17, 1}, {64, 15}};
        // Seeds at 2291 onward are recomputed, whatever the file held (99 here). The pattern
        // repeats every 16 slots: slot 17 gets the seed of slot 1 and slot 64 the seed of slot 16.
        for (const auto& [slot, seed] : seeds) EXPECT_EQ(conv.Int(p + 2289 + 2 * slot), seed) << "slot " << slot;
        // The 132-byte field at 2419 is blanked even when the file held "1 ".
        EXPECT_EQ(conv.Text(p + 2419, 132), Padded("", 132));
    }
}

// A version 6 pool of 32 keeps only the games from its first round on, so the 32 games before it
// are decided from the players' picks and must agree with each player's pick, under both upgrade
// types.
TEST(PairingsConversion, SmallVersionSixPoolIsFoldedAndItsPlayersFollow) {
    OldPoolFile f(6, 1);
    f.Int(79, 32);
    f.Text(2082, 1, "M");
    // Old layout: every team in its own slot; the odd slots won their first-round games.
    for (int s = 1; s <= 64; ++s) f.PairingsText(20 * (s - 1) + 1, 20, "Team " + QByteArray::number(s));
    f.Player(1, "Pat", "", "", 0, "", "NNY", "");
    // Player 1 picks the odd slot in each of the 32 games. These picks are read at offset 60 of
    // the old record and land at 150 onward of the new one.
    for (int g = 1; g <= 32; ++g) f.Int(f.PlayerAt(1) + 60 + 2 * (g - 1), static_cast<int16_t>(2 * g - 1));
    for (int type : {3, 4}) {
        SCOPED_TRACE(type);
        // Type 3 is included because it otherwise discards picks. These decided games still copy
        // the result into the player's pick.
        const Conversion conv(f.bytes, type);
        ASSERT_TRUE(conv.out);
        ASSERT_EQ(conv.players, 1);
        const int p = kPairings - 1;
        int decided = 0;
        for (int g = 1; g <= 32; ++g) {
            const int16_t result = conv.Int(p + 1281 + 2 * (g - 1));
            decided += result != 16;  // 16: undecided
            // The games before the pool's first round: each player's pick is the result.
            EXPECT_EQ(conv.Int(kPlayer1 + 150 + 2 * (g - 1)), result) << "game " << g;
        }
        // All 32 of these games must come out decided, none left at 16.
        EXPECT_EQ(decided, 32);
        EXPECT_EQ(conv.Int(2477), 32);
        // Size 32 with kind "M" gives template 2, as in the SetupConversion.ByVersion table.
        EXPECT_EQ(conv.Int(2479), 2);
    }
}

// ---------------------------------------------------------------- player records

TEST(PlayerConversion, InformationFieldsByVersion) {
    struct Case {
        int version;
        QByteArray flags;      // as stored at 220-222
        QByteArray info3;      // expected player info 3
        QByteArray spare;      // expected bytes 280-309
        QByteArray outFlags;   // expected 310-312
    };
    const Case cases[] = {
        {2, "", "Sales", "", "NNY"},
        {3, "", "Sales", "", "NNY"},
        {4, "YNN", "Sales", "", "YNN"},
        {5, "YYN", "Marketing department", "Sales", "YYN"},
        {6, "NYY", "Marketing department", "Sales", "NYY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OldPoolFile f(c.version, 2);
        // The "Sales" argument goes to info 3 before version 5 and to the spare bytes from version
        // 5 on, as the table's expectations show.
        f.Player(1, "Smith, Pat", "555-1234", "555-9876", 5, "Sales", c.flags, "Marketing department");
        f.Player(2, "Jones, Lee", "", "", 7, "", c.flags, "");
        const Conversion conv(f.bytes, 4);
        ASSERT_TRUE(conv.out);
        ASSERT_EQ(conv.players, 2);
        // The output is exactly 35000 bytes plus 500 per player, with nothing trailing.
        ASSERT_EQ(conv.Out().size(), 35000 + 2 * 500);
        const int at = kPlayer1 - 1;
        EXPECT_EQ(conv.Text(at + 1, 50), Padded("Smith, Pat", 50));
        EXPECT_EQ(conv.Text(at + 51, 50), Padded("555-1234", 50));
        EXPECT_EQ(conv.Text(at + 101, 50), Padded("555-9876", 50));
        // Type 4 copies the stored pick 5 into all 64 pick integers, positions 151 to 278.
        for (int g = 1; g <= 64; ++g) EXPECT_EQ(conv.Int(at + 151 + 2 * (g - 1)), 5);
        EXPECT_EQ(conv.Text(at + 279, 1), "X");
        EXPECT_EQ(conv.Text(at + 280, 30), Padded(c.spare, 30));
        EXPECT_EQ(conv.Text(at + 310, 3), c.outFlags);
        EXPECT_EQ(conv.Text(at + 313, 50), Padded(c.info3, 50));
        // The 34 bytes at 363 come out zero for converted old versions. Version 7 input keeps
        // them, as the next tests show.
        EXPECT_EQ(conv.Text(at + 363, 34), QByteArray(34, '\0'));
        EXPECT_EQ(conv.Text(at + 500 + 1, 50), Padded("Jones, Lee", 50));
        EXPECT_EQ(conv.Int(at + 500 + 151), 7);
    }
}

// With type 3, none of the 63 picks keeps the stored 5, and the 64th integer, the tie-breaker
// guess, is reset to 0.
TEST(PlayerConversion, WithoutPicksEveryPickStartsOver) {
    OldPoolFile f(6, 1);
    f.Player(1, "Pat", "", "", 5, "", "NNY", "");
    const Conversion conv(f.bytes, 3);
    ASSERT_TRUE(conv.out);
    ASSERT_EQ(conv.players, 1);
    EXPECT_EQ(conv.Text(kPlayer1, 50), Padded("Pat", 50));
    for (int g = 1; g <= 63; ++g) EXPECT_NE(conv.Int(kPlayer1 + 150 + 2 * (g - 1)), 5) << g;
    EXPECT_EQ(conv.Int(kPlayer1 + 150 + 126), 0);  // tie-breaker guess
}

// Converting a version 6 file gives a version 7 image. Feeding that image back must reproduce it
// byte for byte, up to the end of the last whole player record.
TEST(PlayerConversion, VersionSevenPassesUnchangedWithItsAdjustments) {
    OldPoolFile f(6, 3);
    f.Int(79, 64);
    f.Text(368, 30, "Round Trip");
    f.PairingsText(1, 20, "Duke");
    f.PairingsInt(1281, 1);
    f.ReportText(1, 1, "S");
    for (int n = 1; n <= 3; ++n)
        f.Player(n, "Player " + QByteArray::number(n), "a", "b", static_cast<int16_t>(n), "spare", "YNY", "info");
    const Conversion first(f.bytes, 4);
    ASSERT_TRUE(first.out);
    QByteArray v7 = first.Out();
    // Point adjustments and carried-over values of player 2.
    for (int i = 0; i < 34; ++i) v7[kPlayer1 - 1 + 500 + 362 + i] = static_cast<char>(i + 1);
    // The trailing partial record does not count as a player and is cut from the output.
    v7.append("half a player");
    const Conversion again(v7, 4);
    ASSERT_TRUE(again.out);
    EXPECT_EQ(again.players, 3);
    // The output is the input truncated to three whole records, so the trailing bytes are gone and
    // the 34 written bytes survive.
    EXPECT_EQ(again.Out(), v7.left(35000 + 3 * 500));
}

// ---------------------------------------------------------------- report record

int Width(const Conversion& c, int widthsAt, int rows) {
    int total = 0;
    for (int r = 1; r <= rows; ++r)
        if (c.Int(kReport - 1 + widthsAt - 80 + 2 * (r - 1)) != 0) total += c.Int(kReport - 1 + widthsAt + 2 * (r - 1));
    return total;
}

// Version 2's titles are replaced by the ten defaults, even where the file held its own. Version 3
// keeps its titles, but a slot at 247 holding "Tournament Summary" with spaces comes out as
// "Champions Summary".
TEST(ReportConversion, TitlesOfOldVersions) {
    const char* defaults[] = {"Tournament Pick Sheet", "Current Standings", "Projected Standings",
                              "Configurable Standings", "Player Listing", "Player Picks", "Tournament Results",
                              "Champions Summary", "Tournament Scenarios", "Tournament History"};
    OldPoolFile v2(2);
    v2.ReportText(97, 25, "My Standings");
    const Conversion c2(v2.bytes);
    ASSERT_TRUE(c2.out);
    // Titles are 25 bytes each, starting at report byte 72.
    for (int r = 0; r < 10; ++r) EXPECT_EQ(c2.Text(kReport - 1 + 72 + 25 * r, 25), Padded(defaults[r], 25)) << r;

    OldPoolFile v3(3);
    v3.ReportText(97, 25, "My Standings");
    v3.ReportText(247, 25, "  Tournament Summary ");
    const Conversion c3(v3.bytes);
    ASSERT_TRUE(c3.out);
    EXPECT_EQ(c3.Text(kReport - 1 + 97, 25), Padded("My Standings", 25));
    // The name "Tournament Summary" instead appears at 339, in both versions.
    EXPECT_EQ(c3.Text(kReport - 1 + 247, 25), Padded("Champions Summary", 25));
    for (const Conversion* c : {&c2, &c3}) {
        EXPECT_EQ(c->Text(kReport - 1 + 339, 25), Padded("Tournament Summary", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 412, 25), Padded("Player Summary", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 457, 25), Padded("Report Package", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 5842, 25), Padded("Player Scenarios", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 6278, 25), Padded("Tournament Rules", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 6306, 25), Padded("Tournament Prizes", 25));
        EXPECT_EQ(c->Text(kReport - 1 + 6424, 25), Padded("Tournament News", 25));
        // 12 old package flags, Player Scenarios, then Rules, Prizes and News.
        EXPECT_EQ(c->Text(kReport - 1 + 5817, 25), Padded("YYYYYYYYYYYYYYYY", 25));
    }
}

// Layout bytes at 322, 323 and 338 choose extended or compact column widths. In either case the
// visible widths sum to 100 or 98.
TEST(ReportConversion, StandingsLayoutsTotalNinetyEightOrAHundred) {
    OldPoolFile f(4);
    f.ReportText(322, 1, "E");
    f.ReportText(323, 1, "C");
    f.ReportText(338, 1, "C");
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    // Grid 3 totals 100 whatever its byte held, so only grids 1, 2 and 8 follow the letters
    // written above.
    EXPECT_EQ(Width(conv, 751, 40), 100);   // grid 1, extended
    EXPECT_EQ(Width(conv, 1153, 40), 98);   // grid 2, compact
    EXPECT_EQ(Width(conv, 1555, 40), 100);  // grid 3, always extended
    EXPECT_EQ(Width(conv, 2921, 40), 98);   // grid 8, compact
    // Each of these usage integers is set to 100, and the two below to 40, for any version 4 file.
    for (int usage : {1071, 1473, 1875, 2277, 3241, 3643, 4045, 6273}) EXPECT_EQ(conv.Int(kReport - 1 + usage), 100);
    EXPECT_EQ(conv.Int(kReport - 1 + 2839), 40);
    EXPECT_EQ(conv.Int(kReport - 1 + 4197), 40);
    // The alignment texts are 6 bytes wide, padded with spaces.
    EXPECT_EQ(conv.Text(kReport - 1 + 831, 6), "Left  ");
    EXPECT_EQ(conv.Text(kReport - 1 + 831 + 12, 6), "Center");
}

// An info column whose caption is "(Not used)" is hidden: its position is 0 and its width goes to
// the player ID column. For example, the third case hides three columns of 12, so ID gets 26 + 36
// = 62, and the shown columns are numbered 1, 2, 3.
TEST(ReportConversion, PlayerListingColumnsFollowTheCaptionsInUse) {
    struct Case {
        std::array<const char*, 5> captions;
        std::array<int, 6> widths;  // player ID, info 1-5 (0: hidden)
    };
    const Case cases[] = {
        {{"Phone", "Fax", "Dept", "Paid", "Mail"}, {26, 12, 12, 26, 12, 12}},
        {{"(Not used)", "(Not used)", "(Not used)", "(Not used)", "(Not used)"}, {100, 0, 0, 0, 0, 0}},
        {{"Phone", "(Not used)", "Dept", "(Not used)", "(Not used)"}, {62, 12, 0, 26, 0, 0}},
    };
    for (const Case& c : cases) {
        OldPoolFile f(4);
        const int captionAt[] = {474, 489, 504, 841, 856};
        for (int k = 0; k < 5; ++k) f.Text(captionAt[k], 15, c.captions[k]);
        const Conversion conv(f.bytes);
        ASSERT_TRUE(conv.out);
        int position = 0;
        for (int row = 1; row <= 6; ++row) {
            SCOPED_TRACE(row);
            // Positions and widths are two parallel arrays of 2-byte integers, 80 bytes apart.
            const int16_t pos = conv.Int(kReport - 1 + 1877 + 2 * (row - 1));
            const int16_t width = conv.Int(kReport - 1 + 1957 + 2 * (row - 1));
            // A hidden column's width is left unchecked; only its position must be 0.
            if (c.widths[row - 1] == 0) {
                EXPECT_EQ(pos, 0);
                continue;
            }
            EXPECT_EQ(pos, ++position);
            EXPECT_EQ(width, c.widths[row - 1]);
        }
    }
}

// Version 6 colour indexes are turned into 4-byte colour values starting at 6336, one every 4
// bytes, while the indexes themselves stay in place.
TEST(ReportConversion, VersionSixGetsCustomColoursBracketStylesAndSixteenFlags) {
    OldPoolFile f(6);
    f.ReportText(1, 1, "S");
    f.ReportText(5817, 25, "YNY");
    const int16_t indexes[] = {19, 19, 3, 19, 15, 18, 9, 1, 12, 2};  // 437-455
    for (int i = 0; i < 10; ++i) f.ReportInt(437 + 2 * i, indexes[i]);
    // Index 25 lies outside the colour list. It is treated as Default and is also rewritten to 19
    // at 4307.
    f.ReportInt(4307, 25);  // out of the list: Default
    f.ReportInt(4475, 19);
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    const int r = kReport - 1;
    EXPECT_EQ(conv.Text(r + 6334, 2), "SS");
    // The first 13 flags come from the file. Flags 14 to 16 are new and always "Y".
    EXPECT_EQ(conv.Text(r + 5817, 25), Padded(QByteArray("YNY") + QByteArray(10, ' ') + "YYY", 25));
    const auto color = [&](int byte) { return LongAt(conv.Out(), r + byte); };
    // Index 19 is Default: white in a background slot and black in a foreground slot, so the two
    // 19s at 437 and 439 give different values.
    EXPECT_EQ(color(6336), 16777215);  // heading back: Default as background is white
    EXPECT_EQ(color(6340), 0);         // heading fore: Default is black
    EXPECT_EQ(color(6344), 4210816);   // Burgundy
    EXPECT_EQ(color(6348), 16777215);
    EXPECT_EQ(color(6352), 16777215);  // White
    EXPECT_EQ(color(6356), 12640511);  // Light Tan
    EXPECT_EQ(color(6360), 8388608);   // Navy
    EXPECT_EQ(color(6368), 255);       // Red
    EXPECT_EQ(color(6376), 0);         // out of range: Default, black
    EXPECT_EQ(color(6384), 16777215);  // body background Default
    // The indexes themselves stay.
    EXPECT_EQ(conv.Int(r + 437), 19);
    EXPECT_EQ(conv.Int(r + 441), 3);
    EXPECT_EQ(conv.Int(r + 4307), 19);  // out of the list: Default
    EXPECT_EQ(conv.Text(r + 6276, 2), "YN");
    EXPECT_EQ(conv.Int(r + 6303), 75);
    EXPECT_EQ(conv.Text(r + 6451, 1), "P");
}

// Version 3 has none of the style fields, so the default styles, flags, fonts, texts and colours
// are filled in.
TEST(ReportConversion, OldVersionsGetTheirStylesAndLayouts) {
    OldPoolFile f(3);
    const Conversion conv(f.bytes);
    ASSERT_TRUE(conv.out);
    const int r = kReport - 1;
    // The style letter is "D" for versions before 6, and the two style bytes at 6334 repeat it.
    EXPECT_EQ(conv.Text(r + 1, 1), "D");
    EXPECT_EQ(conv.Text(r + 6334, 2), "DD");
    EXPECT_EQ(conv.Text(r + 589, 2), "YY");
    // Versions before 5 set both flags to "Y" whatever the file held (a version 3 report section
    // ends before them; version 4's holds them).
    OldPoolFile v4(4);
    v4.ReportText(589, 2, "NN");
    const Conversion conv4(v4.bytes);
    ASSERT_TRUE(conv4.out);
    // Version 4 holds these flags, yet its "NN" is replaced by "YY".
    EXPECT_EQ(conv4.Text(r + 589, 2), "YY");
    EXPECT_EQ(conv.Int(r + 2359 + 8), 1);  // grid 6 row 5: scores row shown
    EXPECT_EQ(conv.Int(r + 2279 + 20), 1);  // grid 5 row 11: game points shown
    EXPECT_EQ(conv.Text(r + 4199, 15), "Times New Roman");
    EXPECT_EQ(conv.Text(r + 5752, 5), ".html");
    EXPECT_EQ(conv.Text(r + 5249, 22), "Return to me when done");
    EXPECT_EQ(conv.Text(r + 5739, 13), "RLPLLLLPLPPPP");
    EXPECT_EQ(conv.Text(r + 6275, 1), "L");
    EXPECT_EQ(conv.Int(r + 5871), 10);
    // Old versions get the same named colours that version 6 picks through indexes 3 and 18.
    EXPECT_EQ(LongAt(conv.Out(), r + 6336), 4210816);  // Burgundy heading
    EXPECT_EQ(LongAt(conv.Out(), r + 6356), 12640511);  // Light Tan even rows
}

}  // namespace
}  // namespace kv::test
