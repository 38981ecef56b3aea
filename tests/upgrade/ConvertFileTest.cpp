// The conversion driver on files: what it writes, what it refuses, and that the input never
// changes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "FakeUserInterface.h"
#include "OldPoolFiles.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "platform/PathNames.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/WizardBoxes.h"

namespace kv::test {
namespace {

using upgrade::UpgradeResult;
using upgrade::WizardState;

// Each test gets a fresh temporary folder with old.kv as the input and new.kv as the output. A
// fake user interface records every message box the conversion shows.
class ConvertFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    // The state is shared by every Run of one test, so wizard choices set in one pass of a loop
    // carry over to later passes unless they are set again.
    WizardState state;

    // ProgramFolder points at a user subfolder that is not created here; the report-folder test
    // expects paths below it, and the same-file test creates it so that user/.. resolves.
    void SetUp() override {
        state.ProgramFolder = folder.Path("user");
        state.DocumentsFolder = folder.Path();
        state.Colors = upgrade::InitWizardColors();
        state.InputPath = folder.Path("old.kv");
        state.OutputPath = folder.Path("new.kv");
    }
    // Sets the upgrade type on the state, then converts with boxes that report through ui, so
    // ui.LastBox() holds the last message of this run.
    UpgradeResult Run(int type, const upgrade::ConvertFileHooks& hooks = {}) {
        upgrade::SetUpgradeType(state, type);
        upgrade::WizardBoxes boxes(ui);
        return upgrade::ConvertFile(state, boxes, hooks);
    }
    // A SHA-256 of the whole file, compared before and after a run to show that the input was only
    // read.
    QByteArray Sum(const QString& path) {
        return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
    }
    // Hidden and system entries are listed too, so a temporary file left behind by the conversion
    // would show up beside new.kv and old.kv.
    QStringList Files() { return QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

TEST_F(ConvertFileTest, VersionTwoWithTwelvePlayersOpensInThePoolManager) {
    OldPoolFile f(2, 12);
    f.Text(368, 30, "Office Pool");
    for (int n = 1; n <= 12; ++n) f.Player(n, "Player " + QByteArray::number(n), "", "", 0, "Sales", "", "");
    ASSERT_TRUE(f.Save(state.InputPath));
    const QByteArray before = Sum(state.InputPath);
    const UpgradeResult result = Run(4);
    ASSERT_FALSE(result.UpgradeFailed);
    EXPECT_EQ(result.PlayersConverted, 12);
    // The output is 35000 bytes without players plus 500 per player: 35000 + 12 * 500 = 41000.
    EXPECT_EQ(QFileInfo(state.OutputPath).size(), 41000);
    EXPECT_EQ(Sum(state.InputPath), before);
    EXPECT_EQ(Files(), QStringList({"new.kv", "old.kv"}));

    FakeUserInterface poolUi;
    AppContext ctx(poolUi);
    // The texts of any boxes are joined into the failure message, so a refused load says why.
    ASSERT_TRUE(LoadPoolFile(ctx, state.OutputPath)) << poolUi.BoxTexts().join('|').toStdString();
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 12);
    EXPECT_EQ(ctx.pool.Setup.TourneyName.Trimmed(), "Office Pool");
    EXPECT_EQ(upgrade::ResultsText(state, result),
              "The upgraded file has been built as '" + state.OutputPath +
                  "'.\r\n\r\nYou can now open this file in Korvalt using the File Open menu.\r\n\r\n"
                  "Upgrade Results:  \r\n\r\nCustom Settings:  Converted.\r\nTournament Information:  Converted.\r\n"
                  "Player Information:  12 Players and Picks Converted.\r\n");
}

TEST_F(ConvertFileTest, PlayersByUpgradeType) {
    struct Case {
        int type;
        int players;      // in the input
        bool cutShort;    // half a record more
        qint64 size;      // of the output
        const char* line;  // the results' last line
    };
    // Sizes follow 35000 plus 500 per kept player. Types 0 and 2 reset the players, giving 35000
    // whatever the input. Type 1 with three players and a trailing half record gives 35000 + 3 *
    // 500 = 36500, with the half record not counted.
    const Case cases[] = {
        {2, 3, false, 35000, "Player Information:  Reset."},
        {0, 3, false, 35000, "Player Information:  Reset."},
        {3, 0, false, 35000, "Player Information:  0 Players (No Picks) Converted."},
        {4, 0, false, 35000, "Player Information:  0 Players and Picks Converted."},
        {1, 3, true, 36500, "Player Information:  3 Players (No Picks) Converted."},
        {4, 2, true, 36000, "Player Information:  2 Players and Picks Converted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        OldPoolFile f(5, c.players);
        for (int n = 1; n <= c.players; ++n) f.Player(n, "P" + QByteArray::number(n), "", "", 0, "", "NNY", "");
        // 250 bytes is half of a 500-byte player record, and the expected sizes and results lines
        // show it is never counted as a player.
        if (c.cutShort) f.bytes.append(QByteArray(250, 'x'));
        ASSERT_TRUE(f.Save(state.InputPath));
        const UpgradeResult result = Run(c.type);
        ASSERT_FALSE(result.UpgradeFailed);
        EXPECT_EQ(QFileInfo(state.OutputPath).size(), c.size);
        EXPECT_TRUE(upgrade::ResultsText(state, result).endsWith(QString(c.line) + "\r\n"));
    }
}

TEST_F(ConvertFileTest, NewTournamentKeepsTheTypedInformationAndClearsThePairings) {
    OldPoolFile f(6);
    f.Int(79, 64);
    f.Text(368, 30, "Old Name");
    f.Text(18, 30, "Old Contact");
    f.PairingsText(1, 20, "Duke");
    f.PairingsInt(1281, 1);
    ASSERT_TRUE(f.Save(state.InputPath));
    // A new tournament with a typed name and year replaces the tournament text read from the file.
    state.TourneyInfoNew = true;
    state.TourneyName = "Spring Madness";
    state.TourneyYear = "2027";
    state.ContactInfoNew = true;  // both boxes left empty
    ASSERT_FALSE(Run(0).UpgradeFailed);
    const QByteArray out = ReadAll(state.OutputPath);
    EXPECT_EQ(TextAt(out, 368, 30), Padded("Spring Madness", 30));
    EXPECT_EQ(TextAt(out, 14, 4), "2027");
    // With ContactInfoNew set and nothing typed, both contact texts come out blank at their full
    // widths instead of keeping the old values.
    EXPECT_EQ(TextAt(out, 18, 30), Padded("", 30));
    EXPECT_EQ(TextAt(out, 872, 50), Padded("", 50));
    EXPECT_NE(TextAt(out, 10001, 20), Padded("Duke", 20));
    // Pairings position p lands at 10000 + p in the output, so the int planted at 1281 is game 1's
    // and game g's is at 10001 + 1280 + 2 * (g - 1); every one must read 16 after the reset.
    for (int g = 1; g <= 60; ++g) EXPECT_EQ(IntAt(out, 10001 + 1280 + 2 * (g - 1)), 16) << g;  // undecided
    // A default result is enough here because the tournament line is checked from the state alone.
    EXPECT_TRUE(upgrade::ResultsText(state, {}).contains("Tournament Information:  Reset.\r\n"));
}

// The report folder that the conversion of a version 2 to 4 file makes is named from the tournament
// name read from the file; a name typed in the wizard replaces only the name.
TEST_F(ConvertFileTest, ReportFolderOfAnOldFileKeepsTheNameReadFromIt) {
    // Every version's output takes the typed name, yet the report folder at 1827 keeps the name
    // read from the file, below ProgramFolder.
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        OldPoolFile f(version);
        f.Text(368, 30, "Old Name");
        ASSERT_TRUE(f.Save(state.InputPath));
        state.TourneyInfoNew = true;
        state.TourneyName = "Spring Madness";
        state.TourneyYear = "2027";
        ASSERT_FALSE(Run(2).UpgradeFailed);
        const QByteArray out = ReadAll(state.OutputPath);
        EXPECT_EQ(TextAt(out, 368, 30), Padded("Spring Madness", 30));
        EXPECT_EQ(TextAt(out, 1827, 255).trimmed(), (state.ProgramFolder + "/Old Name").toUtf8());
    }
}

// A version 6 file names folders and files of the Windows computer it was made on: the pool
// written names ones of this machine in their place, and the results say each change once.
TEST_F(ConvertFileTest, WindowsFoldersAndFilesBecomeOnesOfThisMachine) {
    // This header file exists on this machine, so its path is the one report file that is kept.
    const QString header = folder.Path("header.htm");
    ASSERT_TRUE(WriteAll(header, "<p>Office</p>\r\n"));
    OldPoolFile f(6);
    f.Text(368, 30, "Pool 6");
    f.Text(1827, 255, "C:\\Reports6");
    f.Text(1444, 255, "C:\\Program Files\\Korvalt");
    f.Text(738, 1, "Y");
    f.Text(739, 100, "\\\\server\\share\\pool");
    f.ReportText(4734, 255, header.toUtf8());        // here: kept
    f.ReportText(4989, 255, "/nowhere/footer.htm");  // not here: dropped
    f.ReportText(489, 100, "D:\\images\\back.gif");  // a file of that computer: dropped
    ASSERT_TRUE(f.Save(state.InputPath));
    const UpgradeResult result = Run(2);
    ASSERT_FALSE(result.UpgradeFailed) << ui.BoxTexts().join('|').toStdString();
    // No box is shown; every change is reported in the results text instead.
    EXPECT_TRUE(ui.Boxes().isEmpty());
    const QString reports = DefaultReportFolder("Pool 6");
    const QByteArray out = ReadAll(state.OutputPath);
    EXPECT_EQ(TextAt(out, 1827, 255).trimmed(), reports.toUtf8());
    EXPECT_EQ(TextAt(out, 1444, 255).trimmed(), DefaultProgramFolder().toUtf8());
    EXPECT_EQ(TextAt(out, 738, 1), "N");
    EXPECT_EQ(TextAt(out, 739, 100).trimmed(), "");
    EXPECT_EQ(TextAt(out, 20000 + 4734, 255).trimmed(), header.toUtf8());
    EXPECT_EQ(TextAt(out, 20000 + 4989, 255).trimmed(), "");
    EXPECT_EQ(TextAt(out, 20000 + 489, 100).trimmed(), "");

    const QString text = upgrade::ResultsText(state, result);
    // Takes everything from the heading on; mid(1) then drops the heading itself, leaving one line
    // per change.
    const QString changes = text.mid(text.indexOf("Changed for this computer:  \r\n\r\n"));
    const QStringList lines = changes.split("\r\n", Qt::SkipEmptyParts).mid(1);
    // Five changes are expected: report folder, web folder, network deployment, footer and
    // background image. The kept header adds no line.
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], "Destination Folder of the reports: C:\\Reports6 is now " + reports + ".");
    // The web deployment folder is placed under the new report folder rather than under the
    // program folder.
    EXPECT_EQ(lines[1],
              "Destination Folder of Deploy via Web: C:\\Program Files\\Korvalt is now " + reports + "/entrypage.");
    EXPECT_TRUE(lines[2].startsWith("Network deployment to \\\\server\\share\\pool is switched off"))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Custom HTML Footer: /nowhere/footer.htm is not on this computer and is dropped.");
    EXPECT_EQ(lines[4], "Background Image URL: D:\\images\\back.gif is not on this computer and is dropped.");
    // The nine lines of the results come first, as they always do.
    EXPECT_TRUE(text.startsWith(upgrade::ResultsText(state, {})));

    // Opened in the pool manager, the pool has nothing more to say about its folders.
    FakeUserInterface poolUi;
    AppContext ctx(poolUi);
    ASSERT_TRUE(LoadPoolFile(ctx, state.OutputPath));
    EXPECT_TRUE(poolUi.Boxes().isEmpty()) << poolUi.BoxTexts().join('|').toStdString();
    // PoolChanged staying false shows that loading found nothing in the written folders to adjust.
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

TEST_F(ConvertFileTest, VersionsThatCannotBeConvertedWriteNothing) {
    struct Case {
        QByteArray version;
        const char* box;
    };
    // Numbers out of range or with a fraction are refused as bad versions, while text that is not
    // a number gives the type-mismatch error.
    const Case cases[] = {
        {"1", "Bad version number found.  The input file version cannot be converted."},
        {"10", "Bad version number found.  The input file version cannot be converted."},
        {"6.5", "Bad version number found.  The input file version cannot be converted."},
        {"x", "An error occurred in ConvertFile trying to convert the file.\n\nError: 13/Type mismatch"},
        {"", "An error occurred in ConvertFile trying to convert the file.\n\nError: 13/Type mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.constData());
        // An empty version is written into the file as three spaces.
        OldPoolFile f(6, 0, c.version.isEmpty() ? QByteArray("   ") : c.version);
        ASSERT_TRUE(f.Save(state.InputPath));
        EXPECT_TRUE(Run(4).UpgradeFailed);
        EXPECT_EQ(ui.LastBox().text, c.box);
        EXPECT_FALSE(QFileInfo::exists(state.OutputPath));
    }
    for (const QByteArray& accepted : {QByteArray("2"), QByteArray("2.0"), QByteArray(" 6 ")}) {
        // The layout follows the leading digit of the version text: "2" and "2.0" give 2, and " 6
        // " gives 6. So padding and a zero fraction must be accepted.
        OldPoolFile f(accepted.trimmed().left(1).toInt(), 0, accepted);
        ASSERT_TRUE(f.Save(state.InputPath));
        EXPECT_FALSE(Run(4).UpgradeFailed) << accepted.constData();
    }
}

TEST_F(ConvertFileTest, AFailingConverterLeavesTheOldOutputAndNoTemporaryFile) {
    OldPoolFile f(4, 2);
    f.Player(1, "A", "", "", 0, "", "NNY", "");
    f.Player(2, "B", "", "", 0, "", "NNY", "");
    ASSERT_TRUE(f.Save(state.InputPath));
    for (const char* converter :
         {"ConvertSetupRecord", "ConvertPairingsRecord", "ConvertReportRecord", "ConvertPlayerRecord"}) {
        SCOPED_TRACE(converter);
        // An earlier file at the output path must survive each failed conversion untouched.
        ASSERT_TRUE(WriteAll(state.OutputPath, "the organiser's other pool"));
        upgrade::ConvertFileHooks hooks;
        // The hook runs before each converter with its name; throwing from it makes that converter
        // fail, and the exception text appears after error number 51.
        hooks.beforeConverter = [&](const QString& name) {
            if (name == converter) throw std::runtime_error("Disk exploded");
        };
        const UpgradeResult result = Run(4, hooks);
        EXPECT_TRUE(result.UpgradeFailed);
        EXPECT_EQ(ui.LastBox().text, QString("An error occurred in ") + converter +
                                         " trying to convert the file.\n\nError: 51/Disk exploded");
        EXPECT_EQ(ui.LastBox().title, "Korvalt File Upgrade Wizard Error");
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
        // After a failure the results text is a single retry line, with none of the usual
        // sections.
        EXPECT_EQ(upgrade::ResultsText(state, result), "An error occurred trying to upgrade your file.  Please try again.");
        EXPECT_EQ(ReadAll(state.OutputPath), "the organiser's other pool");
        // No temporary file may be left in the folder after the failure.
        EXPECT_EQ(Files(), QStringList({"new.kv", "old.kv"}));
    }
}

// A disk that fills up while the new file is written: the full-disk error, the old output kept.
TEST_F(ConvertFileTest, AFailedWriteLeavesTheOldOutput) {
    const QString fullDisk = "An error occurred in ConvertFile trying to convert the file.\n\nError: 61/Disk full";
    // Both the write and the final flush are made to fail through the fault hook, and each must
    // give the same full-disk message.
    for (const SafeFileWriter::Step step : {SafeFileWriter::Step::Write, SafeFileWriter::Step::FinalFlush}) {
        SCOPED_TRACE(static_cast<int>(step));
        OldPoolFile f(6);
        ASSERT_TRUE(f.Save(state.InputPath));
        ASSERT_TRUE(WriteAll(state.OutputPath, "keep me"));
        upgrade::ConvertFileHooks hooks;
        // The writer asks the hook at each step; returning true makes that step fail.
        hooks.fault = [step](SafeFileWriter::Step at) { return at == step; };
        EXPECT_TRUE(Run(4, hooks).UpgradeFailed);
        EXPECT_EQ(ui.LastBox().text, fullDisk);
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
        EXPECT_EQ(ReadAll(state.OutputPath), "keep me");
        EXPECT_EQ(Files(), QStringList({"new.kv", "old.kv"}));
    }

    // The same on a real disk with no room left.
    SmallDisk disk(256);
    // Mounting a small file system may not be permitted here; the test then skips after the
    // simulated cases have already run.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    OldPoolFile f(6);
    ASSERT_TRUE(f.Save(state.InputPath));
    state.OutputPath = disk.Path("new.kv");
    ASSERT_TRUE(WriteAll(state.OutputPath, "keep me"));
    {
        QFile filler(disk.Path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Unbuffered 4096-byte writes continue until one comes up short, so the disk has no room
        // left before the conversion starts.
        while (filler.write(block) == block.size()) {
        }
    }
    EXPECT_TRUE(Run(4).UpgradeFailed);
    EXPECT_EQ(ui.LastBox().text, fullDisk);
    EXPECT_EQ(ReadAll(state.OutputPath), "keep me");
    // Only the filler and the kept output remain, so no partly written temporary file survives.
    EXPECT_EQ(FolderEntries(disk.Path()), QStringList({"filler", "new.kv"}));
}

TEST_F(ConvertFileTest, MorePlayersThanAPoolHoldsFailBeforeAnythingIsWritten) {
    OldPoolFile f(6);
    ASSERT_TRUE(f.Save(state.InputPath));
    {
        QFile grow(state.InputPath);
        ASSERT_TRUE(grow.open(QIODevice::ReadWrite));
        // The file becomes as long as a 35000-byte head plus 32768 player records of 500 bytes.
        // The player count overflows and no output file is made.
        ASSERT_TRUE(grow.resize(35000 + 32768LL * 500));  // sparse: no disk used
    }
    // Type 4 keeps the players, so it must count them and fails with error 6. Type 2 resets them,
    // which is why the final run passes on the same file.
    EXPECT_TRUE(Run(4).UpgradeFailed);
    EXPECT_EQ(ui.LastBox().text, "An error occurred in ConvertFile trying to convert the file.\n\nError: 6/Overflow");
    EXPECT_FALSE(QFileInfo::exists(state.OutputPath));
    // Without players the same file converts.
    EXPECT_FALSE(Run(2).UpgradeFailed);
}

TEST_F(ConvertFileTest, TheInputUnderAnotherNameIsNeverWrittenOver) {
    OldPoolFile f(6);
    ASSERT_TRUE(f.Save(state.InputPath));
    const QByteArray before = Sum(state.InputPath);
    ASSERT_TRUE(QFile::link(state.InputPath, folder.Path("link.kv")));
    // A symbolic link, a path through ./ and a path through user/.. all name the input file.
    for (const QString& other : {folder.Path("link.kv"), folder.Path("./old.kv"), folder.Path("user/../old.kv")}) {
        SCOPED_TRACE(other.toStdString());
        // The user folder must exist for user/../old.kv to resolve on the file system.
        QDir().mkpath(folder.Path("user"));
        // SameFileOrFolder must already treat each path as the input before the conversion is
        // tried.
        EXPECT_TRUE(SameFileOrFolder(state.InputPath, other));
        state.OutputPath = other;
        EXPECT_TRUE(Run(4).UpgradeFailed);
        EXPECT_EQ(ui.LastBox().text, "The input file and output file are the same.");
        EXPECT_EQ(Sum(state.InputPath), before);
        // The link is still a symbolic link, so nothing was written in its place.
        EXPECT_TRUE(QFileInfo(folder.Path("link.kv")).isSymLink());
    }
}

// With no old.kv present, the run fails with a ConvertFile error whose number is left unchecked,
// and no output is made.
TEST_F(ConvertFileTest, MissingInputIsReported) {
    EXPECT_TRUE(Run(4).UpgradeFailed);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred in ConvertFile trying to convert the file.\n\nError: "));
    EXPECT_FALSE(QFileInfo::exists(state.OutputPath));
}

// The input named may have become a FIFO or a device since it was checked: it is refused at once.
TEST_F(ConvertFileTest, AFifoOrADeviceAsInputIsRefusedAtOnce) {
    // Each trap replaces the input with a FIFO or an endlessly readable device; reading either
    // would block or never end.
    for (const Trap trap : {Trap::Fifo, Trap::EndlessDevice}) {
        SCOPED_TRACE(TrapName(trap));
        QFile::remove(state.InputPath);
        ASSERT_TRUE(PlantTrap(state.InputPath, trap));
        // The watchdog is held across this run, named after the trap, so a hang on the trap
        // instead of a refusal is caught.
        const Watchdog watchdog("converting " + QString(TrapName(trap)));
        EXPECT_TRUE(Run(4).UpgradeFailed);
        // Error 75 names the kind of file found in place of the input.
        EXPECT_EQ(ui.LastBox().text,
                  QString("An error occurred in ConvertFile trying to convert the file.\n\nError: 75/Path/File access "
                          "error: not a file but ") +
                      (trap == Trap::Fifo ? "a FIFO (named pipe)" : "a device"));
        EXPECT_FALSE(QFileInfo::exists(state.OutputPath));
    }
}

}  // namespace
}  // namespace kv::test
