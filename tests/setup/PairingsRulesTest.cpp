/*
 * Tests the rules behind the pairings window without showing it: which of the 16 bracket rows each
 * pool size uses, where the focus goes after a row, warnings for duplicate short names, reading
 * team list files, picking a list entry from typed text, and the favourite team check. Tests that
 * need the program's interface build a SetupFixture, whose ui records each message box, sound and
 * beep instead of showing it. Their expectations compare the recorded box texts, so a change in a
 * message's wording or in the number of messages fails them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "SetupFixture.h"
#include "TestSupport.h"
#include "setup/PairingsCopy.h"
#include "setup/PairingsRules.h"
#include "setup/TeamList.h"

namespace kv {
namespace {

using test::SetupFixture;

// Used rows are spaced 64/size apart: 32 uses every second row, 16 every fourth and 8 every
// eighth. Sizes of 4 and 2 give a spacing of 16 or more, so only row 0 is left.
TEST(PairingsRulesTest, RowsUsedBySize) {
    const auto used = [](int size) {
        std::vector<int> rows;
        for (int r = 0; r < 16; ++r)
            if (RowUsed(size, r)) rows.push_back(r);
        return rows;
    };
    EXPECT_EQ(used(64).size(), 16u);
    EXPECT_EQ(used(32), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(used(16), (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(used(8), (std::vector<int>{0, 8}));
    EXPECT_EQ(used(4), (std::vector<int>{0}));
    EXPECT_EQ(used(2), (std::vector<int>{0}));
}

// After a row the focus goes to the next used row's seed box, for example size 16 row 8 goes to
// seed 12. An empty FocusTarget means there is no further row. With the play-in game, row 15 of 64
// goes on to team rows 16 and 17 instead of ending.
TEST(PairingsRulesTest, NextRowFocus) {
    using F = FocusTarget;
    struct Case {
        int size, row;
        bool playIn;
        FocusTarget target;
    };
    const Case cases[] = {
        {64, 0, false, {F::Seed, 1}},   {64, 14, false, {F::Seed, 15}}, {64, 15, false, {}},
        {64, 15, true, {F::Team, 16}},  {64, 16, true, {F::Team, 17}},  {64, 17, true, {}},
        {32, 0, false, {F::Seed, 2}},   {32, 14, false, {}},            {16, 8, false, {F::Seed, 12}},
        {16, 12, false, {}},            {8, 0, false, {F::Seed, 8}},    {8, 8, false, {}},
        {4, 0, false, {}},              {2, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " row " << c.row);
        EXPECT_EQ(NextRowFocus(c.size, c.row, c.playIn), c.target);
    }
}

// Slot numbers run (region - 1) * 16 + row, so slot 20 is row 4 of region 2 and slot 5 is row 1 of
// region 1. The page passed in stands for region 1 and replaces that region's slots. Matching
// ignores case and trailing spaces, as "ABC " shows. A disabled box, an empty box and an unmatched
// name give no warning.
TEST(PairingsRulesTest, DuplicateShortNames) {
    SetupFixture f;
    PairingsWorkingCopy copy;
    copy.Slots[20].ShortName = "abc";  // region 2
    copy.Slots[5].ShortName = "ABC";   // region 1, the shown page: not counted twice
    std::array<std::optional<QString>, 18> page;
    page[0] = "ABC ";
    page[1] = "abc";
    page[2] = std::nullopt;  // a disabled box
    page[3] = "";
    page[4] = "XYZ";
    CheckDuplicateShortNames(f.ctx.iface, page, copy, 1);
    const auto warn = [](const QString& n) {
        return "A team with the same short name as " + n +
               " was found.\n\nYou should probably change this short name to avoid confusion.";
    };
    // Each warning quotes the name trimmed but in its own case, and the test expects four in this
    // order.
    EXPECT_EQ(f.ui.BoxTexts(), (QStringList{warn("ABC"), warn("abc"), warn("ABC"), warn("abc")}));
}

// Both CRLF and LF end a line. Spaces and tabs around a name are cut off, blank or all-space lines
// are dropped, and a last line with no newline is still read.
TEST(TeamListTest, ReadsNamesTrimmedAndSkipsBlankLines) {
    SetupFixture f;
    test::TempFolder folder;
    test::WriteAll(folder.Path("teams.txt"), "  Alpha State \r\n\r\n   \r\nBravo\n\tCharlie\t\r\nDelta");
    const auto list = LoadTeamList(f.ctx.iface, folder.Path(), "teams.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{"Alpha State", "Bravo", "Charlie", "Delta"}));
}

// A team list the organiser writes is read in the character set it was written in: UTF-8 where the
// whole file is (with a byte order mark or not), else Windows-1252.
TEST(TeamListTest, AListIsReadInTheCharacterSetItWasWrittenIn) {
    // The first two names hold characters outside ASCII, so each encoding below gives different
    // bytes for the same names.
    const QStringList names{QString::fromUtf8("Université Laval"), QString::fromUtf8("Nuñez Tech"), "Bravo"};
    const QString text = names.join("\r\n") + "\r\n";
    // toLatin1 writes é and ñ as single bytes, which are the same characters in Windows-1252. The
    // byte order mark must be dropped, or the first name would start with an extra character.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", text.toLatin1()},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + text.toUtf8()},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupFixture f;
        ASSERT_TRUE(test::WriteAll(folder.Path("teams.txt"), c.bytes));
        const auto list = LoadTeamList(f.ctx.iface, folder.Path(), "teams.txt");
        ASSERT_TRUE(list);
        EXPECT_EQ(*list, names);
        // A successful read shows no message box.
        EXPECT_TRUE(f.ui.BoxTexts().isEmpty());
    }
}

// The base folder is "sub", so "../inside.txt" reaches a file that exists yet is still refused.
// Absolute paths and ".." are refused in the same way. Each refused name gets the same not-found
// message as a missing file, with the name as given.
TEST(TeamListTest, MissingOrUnsafeNamesGiveTheMessageAndNoList) {
    const QString missing = "The file of teams could not be found.\n\n%1\n\nA listing of team names will not be available "
                            "but this is not required to enter the pairings.";
    test::TempFolder folder;
    test::WriteAll(folder.Path("inside.txt"), "Alpha\n");
    for (const QString& name : {QString("none.txt"), QString("../inside.txt"), QString("/etc/passwd"), QString("..")}) {
        SCOPED_TRACE(name.toStdString());
        SetupFixture f;
        EXPECT_FALSE(LoadTeamList(f.ctx.iface, folder.Path("sub"), name));
        EXPECT_EQ(f.ui.BoxTexts(), QStringList{missing.arg(name)});
    }
    // A folder, or a FIFO that would wait for a writer forever, is refused without reading.
    QDir(folder.Path()).mkdir("dir.txt");
    // mkfifo is POSIX, so this test needs a platform that has named pipes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.txt")).constData(), 0600), 0);
    for (const auto& [name, what] :
         {QPair<QString, QString>("dir.txt", "a folder"), QPair<QString, QString>("fifo.txt", "a FIFO (named pipe)")}) {
        SCOPED_TRACE(name.toStdString());
        SetupFixture f;
        EXPECT_FALSE(LoadTeamList(f.ctx.iface, folder.Path(), name));
        // The message names the file and ends with the kind of object that was found in place of a
        // file.
        EXPECT_EQ(f.ui.BoxTexts(),
                  QStringList{"The team list file (" + name +
                              ") could not be read.\n\nError: 75/Path/File access error: not a file but " + what});
    }
}

// The list in the shipped team list folder must hold more than 64 names, one more than a full
// 64-team bracket.
TEST(TeamListTest, ShippedListsLoad) {
    SetupFixture f;
    const auto list = LoadTeamList(f.ctx.iface, TeamListFolder(), "ncaa.txt");
    ASSERT_TRUE(list);
    EXPECT_GT(list->size(), 64);
}

// The index is the first entry not below the typed text, ignoring case and trailing spaces.
// "alphb" sorts after "Alpha" and so lands on "bravo". Empty text gives 0, text past every entry
// gives the last index, and an empty list gives -1.
TEST(TeamListTest, SelectListEntry) {
    const QStringList list{"Alpha", "bravo", "Charlie ", "Delta"};
    struct Case {
        QString text;
        int index;
    };
    const Case cases[] = {{"", 0}, {"a", 0}, {"Alpha", 0}, {"alphb", 1}, {"BRAVO  ", 1},
                          {"c", 2},  {"charlie", 2}, {"d", 3}, {"zulu", 3}};
    for (const Case& c : cases) EXPECT_EQ(SelectListEntry(list, c.text), c.index) << c.text.toStdString();
    EXPECT_EQ(SelectListEntry({}, "a"), -1);
}

// The match is exact, with no case folding and no trimming. It also needs FavoriteTeamMessages set
// to "Y", and an all-space favourite never matches. The announcement plays one sound and shows a
// warning-icon box.
TEST(TeamListTest, FavoriteTeam) {
    ProgramSettings s;
    s.FavoriteTeam = "Rivertown";
    s.FavoriteTeamMessages = "Y";
    EXPECT_TRUE(EntersFavoriteTeam(s, "Rivertown"));
    EXPECT_FALSE(EntersFavoriteTeam(s, "rivertown"));
    EXPECT_FALSE(EntersFavoriteTeam(s, "Rivertown "));
    s.FavoriteTeamMessages = "N";
    EXPECT_FALSE(EntersFavoriteTeam(s, "Rivertown"));
    s.FavoriteTeamMessages = "Y";
    s.FavoriteTeam = "   ";
    EXPECT_FALSE(EntersFavoriteTeam(s, "   "));

    SetupFixture f;
    AnnounceFavoriteTeam(f.ctx.iface, "Rivertown");
    EXPECT_EQ(f.ui.playedSounds.size(), 1);
    const test::ShownBox& box = f.ui.LastBox();
    EXPECT_EQ(box.text, "Rivertown made the tournament!!");
    EXPECT_EQ(box.title, "Hooray!!");
    EXPECT_EQ(box.icon, BoxIcon::Warning);
}

}  // namespace
}  // namespace kv
