/*
 * Tests the history file format and the reading and writing of history files. FormatHistory turns
 * entries into fixed lines of 125 characters plus CR LF, and ParseHistory reads them back,
 * skipping blank lines and cutting or blank-filling lines of the wrong length. The file tests
 * write into the user data folder's history subfolder, which TearDown deletes after each test.
 * Reads fall back to the shipped copy until the user has one, and every failure shows a message
 * box through the fake user interface while the old file stays as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/History.h"
#include "platform/DataFolders.h"

namespace kv {
namespace {

using test::FakeUserInterface;

const HistoryEntry kMaryland =
    MakeHistoryEntry("2002", "Maryland", "Gary Williams", "Indiana", "Juan Dixon", "Maryland", "64", "52");
const HistoryEntry kDuke =
    MakeHistoryEntry("2001", "Duke", "Mike Krzyzewski", "Arizona", "Shane Battier", "Duke", "82", "72");

TEST(HistoryFormatTest, BlankLinesAnywhereAreSkipped) {
    // plain holds two 127-byte lines, so left(127) and mid(127) split it exactly between the two
    // entries.
    const QByteArray plain = FormatHistory({kDuke, kMaryland}).value();
    // The last line is blank up to the line's width; what follows it is ignored.
    const QByteArray spaced = "\r\n   \r\n" + plain.left(127) + "\r\n\r\n" + plain.mid(127) + "      \r\n" +
                              QByteArray(125, ' ') + "\x8d#\r\n";
    // Blank lines before, between and after the entries, and a line of six blanks, must give the
    // same list as the unspaced text.
    EXPECT_EQ(ParseHistory(spaced), ParseHistory(plain));
    EXPECT_EQ(ParseHistory(plain), (QList<HistoryEntry>{kDuke, kMaryland}));
}

TEST(HistoryFormatTest, ShortLineGivesBlankFieldsLongLineIsCut) {
    // Maryland's line cut at byte 60 ends inside the runner-up field, so that field reads "Indian"
    // and every later field is missing.
    const QByteArray line = FormatHistory({kMaryland}).value().left(60);
    // Duke's 125 characters are followed by EXTRA on the same line. Only the line width is read,
    // so EXTRA is dropped and the entry still equals kDuke.
    const QList<HistoryEntry> e = ParseHistory(line + "\r\n" + FormatHistory({kDuke}).value().left(125) + "EXTRA\r\n");
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].HistoryYear, "2002");
    EXPECT_EQ(e[0].HistoryCoach, QString("Gary Williams").leftJustified(30));
    EXPECT_EQ(e[0].HistoryRunnerUp, QString("Indian").leftJustified(20));
    EXPECT_EQ(e[0].HistoryMVP.trimmed(), "");
    // Missing fields are filled with blanks to their full width, here 25 characters, not left
    // empty.
    EXPECT_EQ(e[0].HistoryMVP.size(), 25);
    EXPECT_EQ(e[0].HistoryRunnerUpScore, "   ");
    EXPECT_EQ(e[1], kDuke);
}

TEST(HistoryFormatTest, EveryLineIsFullWidthAndRoundTrips) {
    // Only the year is set, to show that an otherwise empty entry still takes a full line.
    const HistoryEntry empty = MakeHistoryEntry("2003", "", "", "", "", "", "", "");
    const QByteArray text = FormatHistory({empty, kMaryland}).value();
    // Each entry is 125 characters plus CR LF, so two entries make 254 bytes, and the first line
    // end sits at offsets 125 and 126.
    ASSERT_EQ(text.size(), 2 * 127);
    EXPECT_EQ(text.mid(125, 2), "\r\n");
    EXPECT_EQ(ParseHistory(text), (QList<HistoryEntry>{empty, kMaryland}));
    // An empty list formats to an empty text, yet still succeeds.
    EXPECT_TRUE(FormatHistory({}).value().isEmpty());
}

class HistoryFileTest : public ::testing::Test {
protected:
    // Deleting the user history folder keeps a file written by one test from being read by the
    // next, and makes the shipped copy visible again.
    void TearDown() override { QDir(UserDataDir() + "history").removeRecursively(); }
    FakeUserInterface ui;
    AppContext ctx{ui};
};

TEST_F(HistoryFileTest, WriteThenReadGivesTheSameTable) {
    HistoryTable table;
    table.entries = {kDuke, kMaryland};
    ASSERT_TRUE(WriteHistoryFile(ctx.iface, "test.his", table));
    HistoryTable back;
    ASSERT_TRUE(ReadHistoryFile(ctx.iface, "test.his", back));
    EXPECT_EQ(back.HistoryCount(), 2);
    EXPECT_EQ(back.entries, table.entries);
    // A successful write and read show no message box.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(HistoryFileTest, TheOpenPoolsTemplateNamesTheFile) {
    // ReadHistoryFile(ctx) and WriteHistoryFile(ctx) take the file name from the pool's template
    // and use ctx.history as the table.
    ctx.pool.Template.HistoryFile = "ncaamen.his";
    ASSERT_TRUE(ReadHistoryFile(ctx));
    ASSERT_GT(ctx.history.HistoryCount(), 0);
    ctx.history.entries.append(MakeHistoryEntry("2003", "Champion", "", "", "", "", "", ""));
    ASSERT_TRUE(WriteHistoryFile(ctx));
    // The edited file is the user's; the shipped one is left as it was.
    EXPECT_TRUE(QFile::exists(UserDataDir() + "history/ncaamen.his"));
    // Different contents prove the write went to the user folder copy and did not touch the
    // shipped file.
    EXPECT_NE(test::ReadAll(UserDataDir() + "history/ncaamen.his"),
              test::ReadAll(test::SourceDataDir() + "/history/ncaamen.his"));
    HistoryTable back;
    ASSERT_TRUE(ReadHistoryFile(ctx.iface, "ncaamen.his", back));
    EXPECT_EQ(back.entries.last().HistoryYear, "2003");
}

TEST_F(HistoryFileTest, EmptyTableWritesAnEmptyFile) {
    ASSERT_TRUE(WriteHistoryFile(ctx.iface, "empty.his", HistoryTable{}));
    // An empty table writes zero bytes: no line and no line end.
    EXPECT_EQ(QFileInfo(UserDataDir() + "history/empty.his").size(), 0);
}

TEST_F(HistoryFileTest, ShippedFileIsReadUntilTheUserHasACopy) {
    HistoryTable table;
    // No user copy exists after TearDown, so this read comes from the shipped file, whose last
    // entry is 2002.
    ASSERT_TRUE(ReadHistoryFile(ctx.iface, "ncaamen.his", table));
    ASSERT_GT(table.HistoryCount(), 0);
    EXPECT_EQ(table.entries.last().HistoryYear, "2002");
    EXPECT_EQ(table.entries.last().HistoryChampion.trimmed(), "Maryland");
}

TEST_F(HistoryFileTest, MissingOrUnsafeFileShowsTheReadMessage) {
    // A missing name, a name that leaves the history folder, and an empty name all fail with the
    // same message.
    for (const QString name : {"nosuch.his", "../escape.his", ""}) {
        HistoryTable table;
        table.entries = {kDuke};
        EXPECT_FALSE(ReadHistoryFile(ctx.iface, name, table));
        // A failed read empties the table instead of keeping the entry it held before.
        EXPECT_EQ(table.HistoryCount(), 0);
        EXPECT_TRUE(ui.LastBox().text.startsWith("The history file (" + name +
                                                 ") could not be read or you do not have appropriate permissions to "
                                                 "access this file..\n\nError: "))
            << name.toStdString();
    }
}

TEST_F(HistoryFileTest, FailedWriteShowsTheMessageAndKeepsTheOldFile) {
    HistoryTable table;
    table.entries = {kDuke};
    ASSERT_TRUE(WriteHistoryFile(ctx.iface, "keep.his", table));
    const QByteArray before = test::ReadAll(UserDataDir() + "history/keep.his");
    // A folder where the new file should go cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(UserDataDir() + "history/blocked.his"));
    table.entries = {kDuke, kMaryland};
    // The write fails because the target path is a folder. keep.his, written earlier, must stay
    // unchanged.
    EXPECT_FALSE(WriteHistoryFile(ctx.iface, "blocked.his", table));
    EXPECT_TRUE(
        ui.LastBox().text.startsWith("The history file (blocked.his) could not be written to or you do not "
                                     "have appropriate permissions to access this file.\n\nError: "));
    EXPECT_EQ(test::ReadAll(UserDataDir() + "history/keep.his"), before);

    // A letter the file's code page lacks is not written as a '?': the old file stays.
    table.entries = {
        kDuke, MakeHistoryEntry("2003", QString::fromUtf8("\u041c\u0438\u043d\u0441\u043a"), "", "", "", "", "", "")};
    // Five characters outside the code page make the whole write fail. The message lists each of
    // them, and keep.his keeps its earlier bytes.
    EXPECT_FALSE(WriteHistoryFile(ctx.iface, "keep.his", table));
    EXPECT_TRUE(ui.LastBox().text.endsWith(QString::fromUtf8(
        "\n\nThe characters '\u041c', '\u0438', '\u043d', '\u0441', '\u043a' cannot be stored in the Western "
        "European character set (Windows-1252).")))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(test::ReadAll(UserDataDir() + "history/keep.his"), before);
}

}  // namespace
}  // namespace kv
