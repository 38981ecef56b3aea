/*
 * Tests how template records are looked up and defaulted. `FindTemplate` scans file bytes for one
 * identifier and reports a status, an error number and the filled record. `Line` builds a
 * well-formed 99-field line to feed it. `CustomTemplate` builds the default record.
 * `ReadTemplateFrom` reads a file on disk, falls back to that default with an information box, and
 * rewrites the caller's identifier and sizes through references. The last tests check the data
 * file the program ships through `FindTemplateInFile`.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Templates.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Builds 99 fields in all: 8 leading fields, 64 seeds, 7 more fields, 7 round names and 13
// trailing fields. Anything in `tail` therefore starts at field 100.
QByteArray Line(int id, const QString& name, int tsize, int psize, const QString& tail = {}) {
    // A complete template line: every field given, seeds 1..64, round names R1..R6, C.
    QStringList f{QString::number(id), name, QString::number(tsize), QString::number(psize), "desc", "Y", "N", "tag"};
    // Seeds take fields 9 to 72, with seed s in slot s-1, so `TemplateSeeds[63]` reads 64.
    for (int s = 1; s <= 64; ++s) f << QString::number(s);
    // Fields 73 to 79; the last four land in `TemplateRegionNames[0..3]`.
    f << "teams.txt"
      << "Y"
      << "2002"
      << "East"
      << "West"
      << "North"
      << "South";
    // Fields 80 to 86 fill all seven entries of `TemplateRoundNames`, so index 6 holds "C".
    f << "R1"
      << "R2"
      << "R3"
      << "R4"
      << "R5"
      << "R6"
      << "C";
    // Fields 87 to 99. The tests read field 88 as `HistoryFile`, 90 as `EntryPageRound`, 94 as
    // `PaperBracketStyle`, 98 as `ScoreWord` and 99 as `DefaultTieBreaker`.
    f << "Y"
      << "hist.his"
      << "p1"
      << "p2"
      << "N"
      << "Y"
      << "N"
      << "D"
      << "S"
      << "P"
      << "Score"
      << "Y"
      << "2";
    // The extra ';' before `tail` keeps field 99 whole when a tail is added. Every line ends with
    // the `<EOL>` marker field and CR LF.
    return (f.join(';') + ";" + tail + "<EOL>;\r\n").toLatin1();
}

// The first line must begin with "2002."; the text after the full stop is not checked.
const QByteArray kVersion = "2002.1 test\r\n";

TEST(TemplateFileTest, FindsTemplateAndFillsEveryMember) {
    // A line starting with an apostrophe, an empty line, a line of spaces and a '#' folder line
    // are all passed over. The name "  Seven  " comes back trimmed, and a tourney size of 65 is
    // kept as given.
    const QByteArray file =
        kVersion + "' comment\r\n\r\n   \r\n#Folder;2\r\n" + Line(3, "Other", 8, 8) + Line(7, "  Seven  ", 65, 64);
    const TemplateFileResult r = FindTemplate(file, 7);
    ASSERT_EQ(r.status, TemplateLookup::Found);
    const TemplateRecord& t = r.record;
    EXPECT_EQ(t.TemplateID, 7);
    EXPECT_EQ(t.TemplateName, "Seven");
    EXPECT_EQ(t.TemplateTourneySize, 65);
    EXPECT_EQ(t.TemplatePoolSize, 64);
    EXPECT_EQ(t.TemplateSeeds[0], 1);
    EXPECT_EQ(t.TemplateSeeds[63], 64);
    EXPECT_EQ(t.TeamListFile, "teams.txt");
    EXPECT_EQ(t.TemplatePlayIn, "Y");
    EXPECT_EQ(t.TemplateRegionNames[3], "South");
    EXPECT_EQ(t.TemplateRoundNames[0], "R1");
    EXPECT_EQ(t.TemplateRoundNames[6], "C");
    EXPECT_EQ(t.HistoryFile, "hist.his");
    EXPECT_EQ(t.EntryPageRound, "p2");
    EXPECT_EQ(t.PaperBracketStyle, "D");
    EXPECT_EQ(t.ScoreWord, "Score");
    EXPECT_EQ(t.DefaultTieBreaker, 2);
}

TEST(TemplateFileTest, FieldsAfterTheNinetyNinthAreIgnored) {
    // The tail adds fields 100 onwards. Field 99 must still give the tie breaker 2, not "extra".
    const QByteArray file = kVersion + Line(1, "One", 64, 64, "extra;99;more;");
    const TemplateFileResult r = FindTemplate(file, 1);
    ASSERT_EQ(r.status, TemplateLookup::Found);
    EXPECT_EQ(r.record.DefaultTieBreaker, 2);
}

TEST(TemplateFileTest, VersionLineAndBrokenLines) {
    struct Case {
        const char* name;
        QByteArray file;
        TemplateLookup status;
        int errorNumber;
    };
    // Each case looks up identifier 1. The error number is 0 whenever the status is not
    // `ReadFailure`. A bad line before the wanted one fails the whole lookup, and "#1;1" is not
    // read as identifier 1.
    const Case cases[] = {
        {"2002 and anything after the full stop", "2002.whatever\r\n" + Line(1, "One", 64, 64), TemplateLookup::Found,
         0},
        {"LF line ends", "2002.1\n" + Line(1, "One", 64, 64).replace("\r\n", "\n"), TemplateLookup::Found, 0},
        {"other year", "2001.1\r\n" + Line(1, "One", 64, 64), TemplateLookup::WrongVersion, 0},
        {"no full stop", "2002\r\n" + Line(1, "One", 64, 64), TemplateLookup::ReadFailure, 5},
        {"empty file", "", TemplateLookup::ReadFailure, 62},
        {"first field not a number, before the wanted line", kVersion + "x;abc;<EOL>;\r\n" + Line(1, "One", 64, 64),
         TemplateLookup::ReadFailure, 13},
        {"line without a separator", kVersion + "12\r\n" + Line(1, "One", 64, 64), TemplateLookup::ReadFailure, 5},
        {"number too large", kVersion + "99999;x;<EOL>;\r\n", TemplateLookup::ReadFailure, 6},
        {"seed not a number", kVersion + Line(1, "One", 64, 64).replace(";17;", ";x;"), TemplateLookup::ReadFailure,
         13},
        {"matching line cut short", kVersion + "1;One;64;64;desc;Y", TemplateLookup::ReadFailure, 5},
        {"folder line never matches", kVersion + "#1;1\r\n#Folder;1\r\n", TemplateLookup::NotFound, 0},
        {"not in the file", kVersion + Line(2, "Two", 64, 64), TemplateLookup::NotFound, 0},
    };
    for (const auto& c : cases) {
        const TemplateFileResult r = FindTemplate(c.file, 1);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.errorNumber, c.errorNumber) << c.name;
    }
}

TEST(TemplateFileTest, LaterLineWithSameIdentifierWinsFieldByField) {
    // The second line stops after field 4: the later members keep the first line's values.
    const QByteArray file = kVersion + Line(5, "First", 64, 64) + "5;Second;32;32;<EOL>;\r\n";
    // Both lines match identifier 5 and are both applied in order. The second line's `<EOL>` after
    // field 4 leaves the description and score word from the first line.
    const TemplateFileResult r = FindTemplate(file, 5);
    ASSERT_EQ(r.status, TemplateLookup::Found);
    EXPECT_EQ(r.record.TemplateName, "Second");
    EXPECT_EQ(r.record.TemplatePoolSize, 32);
    EXPECT_EQ(r.record.TemplateDescription, "desc");
    EXPECT_EQ(r.record.ScoreWord, "Score");
}

TEST(TemplateFileTest, CustomTemplateRoundNamesFollowThePoolSize) {
    // Identifier 1000 with pool 64 gives six rounds in slots 0 to 5 and "Champion" in slot 6.
    const TemplateRecord t64 = CustomTemplate(64);
    EXPECT_EQ(t64.TemplateID, 1000);
    EXPECT_EQ(t64.TemplateName, "Custom Tournament");
    EXPECT_EQ(t64.TemplateRoundNames[0], "Round 1");
    EXPECT_EQ(t64.TemplateRoundNames[5], "Round 6");
    EXPECT_EQ(t64.TemplateRoundNames[6], "Champion");
    // Round names fill from the end. Pool 8 has three rounds, so slots 3 to 5 are named and slots
    // 0 to 2 stay empty. No seed is set.
    const TemplateRecord t8 = CustomTemplate(8);
    EXPECT_EQ(t8.TemplatePoolSize, 8);
    EXPECT_EQ(t8.TemplateTourneySize, 8);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t8.TemplateRoundNames[i].isEmpty()) << i;
    EXPECT_EQ(t8.TemplateRoundNames[3], "Round 1");
    EXPECT_EQ(t8.TemplateRoundNames[5], "Round 3");
    EXPECT_EQ(t8.ScoreWord, "Result");
    EXPECT_EQ(t8.DefaultTieBreaker, 1);
    EXPECT_EQ(t8.IncludeTies, "Y");
    for (qint16 s : t8.TemplateSeeds) EXPECT_EQ(s, 0);
}

// The sizes differ (16 and 12) so a test can tell which one `ReadTemplateFrom` wrote back through
// its reference arguments.
class ReadTemplateTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
    qint16 id = 1, poolSize = 16, tourneySize = 12;
};

TEST_F(ReadTemplateTest, FallbacksShowTheirMessageAndBecomeCustom) {
    const QString crlf = "\r\n";
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file at all
        QString message;
    };
    const Case cases[] = {
        {"missing",
         {},
         "The templates definition file (TEMPLATE.DAT) was not found so the Custom template will be used instead." +
             crlf + crlf + "Please re-install Korvalt Pro."},
        {"version", "2001.1\r\n",
         "The template definition file version information does not match the version number of the program so the "
         "Custom Template will be used instead.  Either the file has become corrupted or it is not intended for use "
         "by this version of the program." +
             crlf + crlf + "Please re-install the program and try again."},
        {"not found", kVersion + Line(2, "Two", 64, 64),
         "The template definition could not be found so a Custom template will be used."},
        {"damaged", kVersion + "abc;x;<EOL>;\r\n",
         "The template definition file (TEMPLATE.DAT) could not be read or you do not have appropriate permissions "
         "to access this file.\n\nError: 13/Type mismatch"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder. The "missing" case leaves its null byte array unwritten,
        // so no file exists there.
        const QString path = folder.Path(QString("%1/TEMPLATE.DAT").arg(c.name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!c.file.isNull()) {
            ASSERT_TRUE(test::WriteAll(path, c.file));
        }
        // The previous case left `id` at 1000, and with 1000 the file is never opened.
        id = 1;
        const TemplateRecord t = ReadTemplateFrom(ctx.iface, path, id, poolSize, tourneySize);
        EXPECT_EQ(id, 1000) << c.name;
        EXPECT_EQ(t.TemplateID, 1000) << c.name;
        // The fallback record takes the caller's pool size 16 and leaves the tourney size at 12.
        EXPECT_EQ(t.TemplatePoolSize, 16) << c.name;
        EXPECT_EQ(tourneySize, 12) << c.name;
        ASSERT_FALSE(ui.Boxes().isEmpty());
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information) << c.name;
        EXPECT_EQ(ui.LastBox().text, c.message) << c.name;
    }
    // Message boxes pile up across cases; one box per case gives 4.
    EXPECT_EQ(ui.Boxes().size(), 4);
}

TEST_F(ReadTemplateTest, CustomIdentifierNeverOpensTheFile) {
    // Identifier 1000 goes straight to the custom record. A pool size of 0 comes back as 64, and
    // the tourney size follows it.
    id = 1000;
    poolSize = 0;
    const TemplateRecord t =
        ReadTemplateFrom(ctx.iface, folder.Path("nowhere/TEMPLATE.DAT"), id, poolSize, tourneySize);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(poolSize, 64);
    EXPECT_EQ(tourneySize, 64);
    EXPECT_EQ(t.TemplateRoundNames[0], "Round 1");
}

// The templates the program ships: every family with its sizes, seeds and names.
TEST(ShippedTemplatesTest, EveryFamilyIsThereAndWellFormed) {
    const QString path = test::SourceDataDir() + "/TEMPLATE.DAT";
    // The seed order of one 16-slot region, which is repeated four times in a 64-slot pool.
    const QList<int> ncaaRegion{1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    struct Family {
        int id;
        int tourneySize;
        int poolSize;
        const char* playIn;
        const char* history;
        const char* round6;
    };
    const Family families[] = {
        {1, 65, 64, "Y", "ncaamen.his", "Championship"},     {7, 64, 64, "N", "ncaamen.his", "Championship"},
        {51, 64, 64, "N", "ncaawomen.his", "Championship"},  {500, 12, 16, "N", "nfl.his", "Super Bowl"},
        {510, 14, 16, "N", "nfl.his", "Super Bowl"},         {600, 16, 16, "N", "nhl.his", "Stanley Cup"},
        {700, 16, 16, "N", "nba.his", "NBA Finals"},         {800, 8, 8, "N", "mlb.his", "World Series"},
        {900, 64, 64, "N", "matchplay.his", "Championship"}, {1000, 64, 64, "N", "", "Round 6"},
    };
    for (const auto& f : families) {
        const TemplateFileResult r = FindTemplateInFile(path, f.id);
        ASSERT_EQ(r.status, TemplateLookup::Found) << f.id;
        const TemplateRecord& t = r.record;
        EXPECT_EQ(t.TemplateTourneySize, f.tourneySize) << f.id;
        EXPECT_EQ(t.TemplatePoolSize, f.poolSize) << f.id;
        EXPECT_EQ(t.TemplatePlayIn, f.playIn) << f.id;
        EXPECT_EQ(t.HistoryFile, f.history) << f.id;
        EXPECT_EQ(t.TemplateRoundNames[5], f.round6) << f.id;
        EXPECT_FALSE(t.TemplateName.isEmpty()) << f.id;
        if (!t.HistoryFile.isEmpty()) {
            EXPECT_TRUE(QFile::exists(test::SourceDataDir() + "/history/" + t.HistoryFile));
        }
        if (!t.TeamListFile.isEmpty()) {
            EXPECT_TRUE(QFile::exists(test::SourceDataDir() + "/teams/" + t.TeamListFile));
        }
        for (const QString& n : t.TemplateRoundNames) EXPECT_LE(n.size(), 15) << f.id;
        for (const QString& n : t.TemplateRegionNames) EXPECT_LE(n.size(), 15) << f.id;
        // Seeds sit on the pool's compact slots only, and each region holds distinct seeds.
        const int step = 64 / f.poolSize;
        int seeded = 0;
        for (int slot = 0; slot < 64; ++slot) {
            if (slot % step != 0) {
                EXPECT_EQ(t.TemplateSeeds[slot], 0) << f.id << " slot " << slot + 1;
            }
            if (t.TemplateSeeds[slot] != 0) ++seeded;
        }
        if (f.id != 1000) {
            // A 65-team tourney seeds 64 slots. The sizes 12 and 14 fill only that many of pool
            // 16's sixteen compact slots.
            EXPECT_EQ(seeded, f.tourneySize == 65 ? 64 : f.tourneySize) << f.id;
        }
        if (f.poolSize == 64 && f.id != 1000) {
            for (int slot = 0; slot < 64; ++slot) {
                // For example, slot 17 maps to index 1 and must hold 16.
                EXPECT_EQ(t.TemplateSeeds[slot], ncaaRegion[slot % 16]) << f.id;
            }
        }
    }
}

// Each smaller pool's template has a tourney size equal to its pool size.
TEST(ShippedTemplatesTest, MiniPoolTemplatesHaveTheirSizes) {
    const QString path = test::SourceDataDir() + "/TEMPLATE.DAT";
    const struct {
        int id, poolSize;
    } minis[] = {{2, 32},  {3, 16},  {4, 8},   {5, 4},    {6, 2},    {52, 32}, {53, 16}, {54, 8},  {55, 4},
                 {56, 2},  {501, 8}, {502, 4}, {503, 2},  {601, 8},  {602, 4}, {603, 2}, {701, 8}, {702, 4},
                 {703, 2}, {801, 4}, {802, 2}, {901, 32}, {902, 16}, {903, 8}, {904, 4}, {905, 2}};
    for (const auto& m : minis) {
        // The identifiers are stored as int in the table, so each is cast to `qint16` for the
        // call.
        const TemplateFileResult r = FindTemplateInFile(path, static_cast<qint16>(m.id));
        ASSERT_EQ(r.status, TemplateLookup::Found) << m.id;
        EXPECT_EQ(r.record.TemplatePoolSize, m.poolSize) << m.id;
        EXPECT_EQ(r.record.TemplateTourneySize, m.poolSize) << m.id;
    }
}

}  // namespace
}  // namespace kv
