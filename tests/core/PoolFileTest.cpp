/*
 * Exercises loading, saving and checking pool files. A fixture builds a fresh pool in an
 * AppContext wired to a FakeUserInterface that records every message box, so each test can check
 * both the pool state and the exact text shown. Pools are written with SavePoolFile through SaveAt
 * and read back with LoadPoolFile or ReadPoolImage, and the bytes are compared; a saved file is
 * 35000 bytes of sections plus 500 bytes per player. Failure tests check two things: a refused
 * load leaves the open pool as it was, and a refused save leaves the old file byte for byte with
 * no temporary file beside it. Network copies, player copies, the move of passwords into the
 * secret store, templates and small helpers are covered too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/PoolImage.h"
#include "core/PoolSecrets.h"
#include "core/ReportLayoutEdits.h"
#include "core/ScoringServices.h"
#include "core/Templates.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Line separator kept as a named constant; no test shown here uses it.
const QString LF = "\n";

// Each test gets its own fixture, so the context, the recorded boxes and the temporary folder
// start fresh.
class PoolFileTest : public ::testing::Test {
protected:
    // NewPool reads the default template file, so an empty box list here also shows that the
    // template file was found.
    void SetUp() override {
        NewPool(ctx);
        ASSERT_TRUE(ui.Boxes().isEmpty());
    }

    // Gives the open pool n players with distinct IDs and picks.
    void AddPlayers(int n) {
        // Rows are 1-based: row 1 to row n hold the players, and ResizePlayerArrays must follow
        // any change of PlayerCount so the arrays have room for them.
        PlayerTable& t = ctx.pool.Players;
        t.PlayerCount = n;
        t.ResizePlayerArrays();
        for (int row = 1; row <= n; ++row) {
            t.PlayerID[row].Set(QString("Player %1").arg(row));
            t.RouteMail[row].Set("Y");
            // Picks 0 to 31 cycle through 0 to 15, offset by the row, so each player's picks
            // differ. Pick 63 is set to 100 plus the row, so a test can tell rows apart there.
            // Picks 32 to 62 keep whatever ResizePlayerArrays left. Calling this again with a
            // larger n grows the table and rewrites every row.
            for (int g = 0; g < 32; ++g) t.Picks[row][g] = static_cast<int16_t>((row + g) % 16);
            t.Picks[row][63] = static_cast<int16_t>(100 + row);
            t.PointAdjustments[row] = {row, -row, 0};
        }
    }

    // Saves the open pool at path and returns the bytes written.
    QByteArray SaveAt(const QString& path, SaveMode mode = SaveMode::Normal) {
        // SavePoolFile writes to PoolPath, so setting it picks the target file.
        ctx.pool.PoolPath = path;
        // EXPECT rather than ASSERT: a failed save lets the caller still compare whatever is on
        // disk afterwards.
        EXPECT_TRUE(SavePoolFile(ctx, mode));
        return test::ReadAll(path);
    }

    // Declared before ctx because ctx is built from it, and members are initialised in declaration
    // order.
    FakeUserInterface ui;
    AppContext ctx{ui};
    test::TempFolder folder;
};

TEST_F(PoolFileTest, NewPoolTakesTemplateOneAndEveryDefault) {
    // Checks the defaults template 1 gives a new pool: a 64-player pool for a 65-team tournament,
    // doubling round points, and the default picks and results.
    const Pool& p = ctx.pool;
    EXPECT_EQ(p.PoolPath, "Untitled.kv");
    EXPECT_FALSE(p.PoolChanged);
    EXPECT_EQ(p.Setup.TemplateID, 1);
    EXPECT_EQ(p.Template.TemplateName, "NCAA Men's Basketball (65 Teams)");
    EXPECT_EQ(p.Setup.PoolSize, 64);
    EXPECT_EQ(p.Setup.TourneySize, 65);
    EXPECT_EQ(p.Setup.SetupPoolSize, 64);
    EXPECT_EQ(p.Pairings.TeamSeeds[0], 1);
    EXPECT_EQ(p.Pairings.TeamSeeds[1], 16);
    EXPECT_EQ(p.Pairings.TeamSeeds[63], 15);
    EXPECT_EQ(p.Setup.RoundNames[2].Trimmed(), "Sweet Sixteen");
    EXPECT_EQ(p.Setup.RoundNames[6].Trimmed(), "Champion");
    EXPECT_EQ(p.Setup.RoundPoints, (std::array<int16_t, 6>{1, 2, 4, 8, 16, 32}));
    EXPECT_EQ(p.Setup.TieBreakers, (std::array<int16_t, 3>{1, 0, 0}));
    EXPECT_EQ(p.Setup.RegionNames[0].Trimmed(), "Region1");
    EXPECT_EQ(p.Setup.PlayInRegion.Trimmed(), "0");
    EXPECT_EQ(p.Setup.DataVersion.Trimmed(), "7");
    EXPECT_EQ(p.Setup.PoolSignature, kPoolSignature);
    EXPECT_TRUE(p.Setup.TourneyName.Trimmed().endsWith(" Tournament"));
    EXPECT_EQ(p.Setup.DefaultPicks[0], 16);
    EXPECT_EQ(p.Setup.DefaultPicks[62], 2);
    EXPECT_EQ(p.Pairings.GameResults[59], 16);
    EXPECT_EQ(p.Pairings.GameResults[60], 2);
    EXPECT_EQ(p.Players.PlayerCount, 0);
    // An empty pool still has arrays sized to the full player capacity.
    EXPECT_EQ(p.Players.Rows(), p.Players.PlayerCapacity);
    EXPECT_EQ(p.Report.PaperBracketStyle.Trimmed(), "D");
    EXPECT_EQ(p.Report.IncludeRegionNames.Trimmed(), "Y");
    // The reports of a new pool go where the organiser finds them: the documents folder.
    EXPECT_EQ(p.Setup.ReportFolder.Trimmed(), UserDocumentsDir() + "/" + p.Setup.TourneyName.Trimmed());
}

// Each case gives a template ID, the pool size it should produce and its round points: 16-player
// templates score nothing for the first two rounds, and the 8-player one nothing for the first
// three.
TEST_F(PoolFileTest, EachShippedTemplateGivesItsSeedsNamesAndScoring) {
    struct Case {
        qint16 id;
        int poolSize;
        std::array<int16_t, 6> points;
    };
    const Case cases[] = {{1, 64, {1, 2, 4, 8, 16, 32}}, {7, 64, {1, 2, 4, 8, 16, 32}}, {51, 64, {1, 2, 4, 8, 16, 32}},
                          {500, 16, {0, 0, 1, 2, 4, 8}}, {510, 16, {0, 0, 1, 2, 4, 8}}, {600, 16, {0, 0, 1, 2, 4, 8}},
                          {700, 16, {0, 0, 1, 2, 4, 8}}, {800, 8, {0, 0, 0, 1, 2, 4}},  {900, 64, {1, 2, 4, 8, 16, 32}},
                          {3, 16, {0, 0, 1, 2, 4, 8}}};
    for (const Case& c : cases) {
        // What the tournament setup does when the organiser picks another template.
        NewPool(ctx);
        // ReadTemplate loads the template into the pool and sets TemplateID. The sizes are then
        // copied by hand before ApplyTemplate, as the setup step does, because ApplyTemplate and
        // SetDefaultScoring work from the pool as it stands.
        ReadTemplate(ctx, c.id);
        Pool& p = ctx.pool;
        ASSERT_EQ(p.Setup.TemplateID, c.id);
        p.Setup.PoolSize = p.Template.TemplatePoolSize;
        p.Setup.TourneySize = p.Template.TemplateTourneySize;
        ApplyTemplate(p);
        SetDefaultScoring(p.Setup, p.Template.DefaultTieBreaker);
        EXPECT_EQ(p.Setup.PoolSize, c.poolSize) << c.id;
        EXPECT_EQ(p.Setup.RoundPoints, c.points) << c.id;
        EXPECT_EQ(p.Setup.TieBreakers[0], p.Template.DefaultTieBreaker) << c.id;
        for (int k = 0; k < 64; ++k) EXPECT_EQ(p.Pairings.TeamSeeds[k], p.Template.TemplateSeeds[k]) << c.id;
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(p.Setup.RoundNames[r].Trimmed(), p.Template.TemplateRoundNames[r]) << c.id;
        EXPECT_EQ(p.Setup.IncludeTies.Trimmed(), p.Template.IncludeTies) << c.id;
        EXPECT_EQ(p.Setup.UseTeamRecords.Trimmed(), p.Template.TeamRecords) << c.id;
        EXPECT_EQ(p.Setup.AutoReseed.Trimmed(), p.Template.AutoReSeed) << c.id;
        EXPECT_EQ(p.Report.WebBracketStyle.Trimmed(), p.Template.WebBracketStyle) << c.id;
    }
    // None of the shipped templates may raise a message box.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PoolFileTest, ApplyTemplateCutsLongRoundNames) {
    ctx.pool.Template.TemplateRoundNames[0] = "A very long round name";
    ApplyTemplate(ctx.pool);
    // Round names keep 15 characters: "A very long round name" is cut to "A very long rou".
    EXPECT_EQ(ctx.pool.Setup.RoundNames[0].Text(), "A very long rou");
}

// A missing template file gives one box and falls back to the custom template 1000: 64 players,
// "Round 1" style names, zero seeds and doubling points.
TEST_F(PoolFileTest, NewPoolWithoutTemplateFileUsesTheCustomTemplate) {
    ctx.files.TemplateFile = folder.Path("missing/TEMPLATE.DAT");
    NewPool(ctx);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The templates definition file (TEMPLATE.DAT) was not found"));
    EXPECT_EQ(ctx.pool.Setup.TemplateID, 1000);
    EXPECT_EQ(ctx.pool.Setup.PoolSize, 64);
    EXPECT_EQ(ctx.pool.Setup.RoundNames[0].Trimmed(), "Round 1");
    EXPECT_EQ(ctx.pool.Pairings.TeamSeeds[0], 0);
    EXPECT_EQ(ctx.pool.Setup.RoundPoints, (std::array<int16_t, 6>{1, 2, 4, 8, 16, 32}));

    // A file whose first line reads but whose next line does not parse gives the type-mismatch
    // message. It is the second box of the test, and the pool again falls back to template 1000.
    ASSERT_TRUE(test::WriteAll(folder.Path("damaged.dat"), "2002.1\r\nnot a template line;\r\n"));
    ctx.files.TemplateFile = folder.Path("damaged.dat");
    NewPool(ctx);
    EXPECT_EQ(ui.Boxes().size(), 2);
    EXPECT_EQ(ui.LastBox().text,
              "The template definition file (TEMPLATE.DAT) could not be read or you do not have appropriate "
              "permissions to access this file.\n\nError: 13/Type mismatch");
    EXPECT_EQ(ctx.pool.Setup.TemplateID, 1000);
}

TEST_F(PoolFileTest, PoolWhoseTemplateIsGoneLoadsAsCustomWithoutRewritingTheFile) {
    // ID 77 is not among the shipped templates, so loading has to fall back.
    ctx.pool.Setup.TemplateID = 77;
    const QByteArray bytes = SaveAt(folder.Path("old.kv"));
    NewPool(ctx);
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("old.kv")));
    // The fallback is told, but PoolChanged stays false. The file on disk is byte for byte the one
    // saved, so the fallback is never written back by the load.
    EXPECT_EQ(ui.LastBox().text, "The template definition could not be found so a Custom template will be used.");
    EXPECT_EQ(ctx.pool.Setup.TemplateID, 1000);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(test::ReadAll(folder.Path("old.kv")), bytes);
}

TEST_F(PoolFileTest, NormalSaveRoundTripsByteExact) {
    AddPlayers(3);
    ctx.pool.PoolChanged = true;
    // A save clears PoolChanged; 3 players give 35000 + 3 * 500 = 36500 bytes.
    const QByteArray first = SaveAt(folder.Path("a.kv"));
    EXPECT_FALSE(ctx.pool.PoolChanged);
    ASSERT_EQ(first.size(), 35000 + 3 * 500);
    NewPool(ctx);
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("a.kv")));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
    EXPECT_EQ(ctx.pool.Players.PlayerID[2].Trimmed(), "Player 2");
    // A successful load makes the loaded file the open pool's path.
    EXPECT_EQ(ctx.pool.PoolPath, folder.Path("a.kv"));
    // Saving the loaded pool under another name yields the same bytes, so loading loses nothing
    // that saving writes.
    EXPECT_EQ(SaveAt(folder.Path("b.kv")), first);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PoolFileTest, SaveModesWriteTheirBytes) {
    AddPlayers(10);
    ctx.pool.Pairings.GameResults[0] = 1;
    // Passwords, a service password and a network folder are set so each mode can be checked for
    // what it writes and what it leaves alone.
    ctx.pool.Setup.FtpSettings.Password.Set("secret");
    ctx.pool.Setup.ServicePassword.Set("hosted");
    ctx.pool.Setup.NetworkEnabled.Set("Y");
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("net") + "/");
    ASSERT_TRUE(QDir().mkpath(folder.Path("net")));

    // NORMAL: every row; the passwords stay out of the file (they live in the secret store).
    ctx.pool.PoolChanged = true;
    const QByteArray normal = SaveAt(folder.Path("n.kv"));
    ASSERT_EQ(normal.size(), 35000 + 10 * 500);
    // Both ranges must be blank in the saved file. The image from WritePoolImage is blanked at the
    // same ranges before comparing, so everything outside them matches the saved file exactly.
    EXPECT_EQ(normal.mid(2644, 50), QByteArray(50, ' '));
    EXPECT_EQ(normal.mid(5530, 10), QByteArray(10, ' '));
    QByteArray image = WritePoolImage(ctx.pool, SaveMode::Normal);
    image.replace(2644, 50, QByteArray(50, ' '));
    image.replace(5530, 10, QByteArray(10, ' '));
    EXPECT_EQ(normal, image);
    // Dropping the password from the file does not clear it in memory.
    EXPECT_EQ(ctx.pool.Setup.FtpSettings.Password.Trimmed(), "secret");

    // Fewer players make a shorter file: no bytes of the longer one remain.
    ctx.pool.Players.PlayerCount = 8;
    ctx.pool.Players.ResizePlayerArrays();
    // Saving over the same path with 8 players gives 39000 bytes: the file is replaced, not
    // overwritten in place, so no tail of the 40000-byte file remains.
    EXPECT_EQ(SaveAt(folder.Path("n.kv")).size(), 35000 + 8 * 500);

    // TEMP: a copy for mailing; PoolChanged and the network copy are left alone.
    QFile::remove(folder.Path("net/network.dat"));
    ctx.pool.PoolChanged = true;
    const QByteArray temp = SaveAt(folder.Path("t.kv"), SaveMode::Temp);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_FALSE(QFile::exists(folder.Path("net/network.dat")));
    EXPECT_EQ(temp.size(), 35000 + 8 * 500);
    EXPECT_EQ(temp.mid(2644, 50), QByteArray(50, ' '));
    EXPECT_EQ(temp.mid(5530, 10), QByteArray(10, ' '));

    // MINIWITHOUTPLAYERS: the three sections only.
    EXPECT_EQ(SaveAt(folder.Path("m0.kv"), SaveMode::MiniWithoutPlayers).size(), 35000);
    EXPECT_TRUE(ctx.pool.PoolChanged);

    // MINIWITHPLAYERS: every player starts with the results as picks; the table is unchanged.
    const auto picksBefore = ctx.pool.Players.Picks[1];
    // The picks in the file are the game results for every row, 8 rows of 64, while the player
    // table in memory keeps its own picks.
    const QByteArray mini = SaveAt(folder.Path("m1.kv"), SaveMode::MiniWithPlayers);
    ASSERT_EQ(mini.size(), 35000 + 8 * 500);
    Pool loaded;
    ASSERT_TRUE(ReadPoolImage(mini, loaded).Ok());
    for (int row = 1; row <= 8; ++row) {
        for (int g = 0; g < 64; ++g) EXPECT_EQ(loaded.Players.Picks[row][g], ctx.pool.Pairings.GameResults[g]);
    }
    EXPECT_EQ(ctx.pool.Players.Picks[1], picksBefore);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PoolFileTest, NetworkCopyHasNoPasswordsAndItsFailureDoesNotFailTheSave) {
    // With networking on and the folder present, a normal save also writes network.dat into that
    // folder.
    AddPlayers(2);
    ctx.pool.Setup.FtpSettings.Password.Set("secret");
    ctx.pool.Setup.ServicePassword.Set("hosted");
    ctx.pool.Setup.NetworkEnabled.Set("Y");
    ASSERT_TRUE(QDir().mkpath(folder.Path("net")));
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("net") + "/");
    const QByteArray saved = SaveAt(folder.Path("p.kv"));
    const QByteArray copy = test::ReadAll(folder.Path("net/network.dat"));
    ASSERT_EQ(copy.size(), saved.size());
    // The network copy equals the saved file; since the saved file holds no passwords, neither
    // does the copy.
    EXPECT_EQ(copy, saved);
    EXPECT_FALSE(copy.contains("secret"));
    EXPECT_FALSE(copy.contains("hosted"));

    // A folder that does not exist makes the network copy fail. The save still returns true and
    // FileError stays false, and only a box reports the folder and the error.
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("gone") + "/");
    ctx.pool.PoolPath = folder.Path("p.kv");
    EXPECT_TRUE(SavePoolFile(ctx));
    EXPECT_FALSE(ctx.pool.FileError);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to syncronize network files to:\n\n" + folder.Path("gone") +
                                             "/\n\nError: "));
}

// A network folder that other users may write without the sticky bit since it was deployed is
// used by nothing: opening the pool says which folder and whose it is, and a save writes the pool
// but not the players' copy, saying why and that the pool itself was saved.
TEST_F(PoolFileTest, ANetworkFolderThatNoLongerPassesIsNotWritten) {
    const QString net = folder.Path("net");
    ASSERT_TRUE(QDir().mkpath(net));
    ctx.pool.Setup.NetworkEnabled.Set("Y");
    ctx.pool.Setup.NetworkFolder.Set(net + "/");
    SaveAt(folder.Path("p.kv"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    const QByteArray copy = test::ReadAll(net + "/network.dat");
    ASSERT_FALSE(copy.isEmpty());
    // 0777 lets every user write the folder and leaves the sticky bit off, which is the case the
    // check refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(net).constData(), 0777), 0);
    // The cause starts mid-word so both messages can use it: the load message completes it with
    // "o", the save message with "O".
    const QString cause = "ther users may write to " + net +
                          " and it lacks the sticky bit (give it the sticky bit: chmod +t " + net + ").";

    // Loading still succeeds; only the folder is refused, with exactly one box.
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("p.kv")));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The network folder " + net + "/ can no longer be used: o" + cause +
                                         "\n\nAnother user could put files of their own there, so nothing is read "
                                         "from it, written to it or deleted in it as long as this is so: every use of "
                                         "the folder checks it again.  To use another folder, deploy again (Remote > "
                                         "Deploy via Network)."});

    ctx.pool.Setup.TourneyName.Set("Renamed");
    EXPECT_TRUE(SavePoolFile(ctx));
    EXPECT_FALSE(ctx.pool.FileError);
    // The save goes through and the pool file carries the new name, but the box says network.dat
    // was not written.
    EXPECT_EQ(ui.LastBox().text, "Error trying to syncronize network files to:\n\n" + net + "/\n\nO" + cause +
                                     "\n\nNothing is written to that folder as long as this is so: every save "
                                     "checks it again.  Your pool itself was saved: only network.dat, the players' "
                                     "copy of it, was not brought up to date.");
    auto saved = std::make_unique<Pool>();
    ASSERT_TRUE(ReadPoolImage(test::ReadAll(folder.Path("p.kv")), *saved).Ok());
    EXPECT_EQ(saved->Setup.TourneyName.Trimmed(), "Renamed");
    // network.dat is still the copy written before the folder was opened to others.
    EXPECT_EQ(test::ReadAll(net + "/network.dat"), copy);
}

// A copy for players leaves out the players' text information fields but for those a report of
// the players' program shows (current and projected standings, player scenarios); the pool
// mailed as a pool file keeps them. Everything else of the copy is the pool as saved.
TEST_F(PoolFileTest, PlayerCopiesKeepOnlyTheInformationThePlayersProgramShows) {
    // Every row gets all four information fields, so each case can see which are blanked.
    AddPlayers(2);
    PlayerTable& t = ctx.pool.Players;
    for (int row = 1; row <= 2; ++row) {
        t.PlayerInfo1[row].Set(QString("555-010%1").arg(row));
        t.PlayerInfo2[row].Set(QString("12 Elm Street %1").arg(row));
        t.PlayerInfo3[row].Set(QString("player%1@example.com").arg(row));
        t.PlayerInfo4[row].Set("Y");
    }
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> shown;  // report number, column placed in its layout
        std::array<bool, 3> kept;
    };
    const Case cases[] = {
        {"no report shows them", {}, {false, false, false}},
        {"current standings show field 2", {{2, 17}}, {false, true, false}},
        {"projected standings show field 1", {{3, 16}}, {true, false, false}},
        {"player scenarios show field 3", {{13, 11}}, {false, false, true}},
        // Reports the players' program does not run.
        {"configurable standings and player listing", {{4, 16}, {5, 3}, {9, 18}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Report and column numbers are 1-based and are turned into 0-based indices. Position 0
        // leaves a column out of a layout; 3 places it.
        const auto place = [&](int report, int column, int16_t position) {
            ctx.pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)]
                .Position[static_cast<std::size_t>(column - 1)] = position;
        };
        // Before each case the columns of fields 1 to 3 are taken out of every layout
        // PlayerFieldColumns names, so no case inherits a placement from the one before.
        for (int field = 1; field <= 3; ++field)
            for (const auto& [report, column] : PlayerFieldColumns(field)) place(report, column, 0);
        for (const auto& [report, column] : c.shown) place(report, column, 3);
        const QByteArray whole = PoolCopyImage(ctx.pool);
        const QByteArray copy = PlayerCopyImage(ctx.pool);
        ASSERT_EQ(copy.size(), whole.size());
        // The copy has the same length as the pool copy and identical sections, so only the player
        // records may differ.
        EXPECT_EQ(copy.left(kPoolSectionsSize), whole.left(kPoolSectionsSize));
        Pool read;
        ASSERT_TRUE(ReadPoolImage(copy, read).Ok());
        ASSERT_EQ(read.Players.PlayerCount, 2);
        for (int row = 1; row <= 2; ++row) {
            const FixedText<50>* fields[] = {&read.Players.PlayerInfo1[row], &read.Players.PlayerInfo2[row],
                                             &read.Players.PlayerInfo3[row]};
            const FixedText<50>* original[] = {&t.PlayerInfo1[row], &t.PlayerInfo2[row], &t.PlayerInfo3[row]};
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(fields[k]->Trimmed(), c.kept[k] ? original[k]->Trimmed() : QString()) << row << " " << k + 1;
            EXPECT_EQ(read.Players.PlayerID[row], t.PlayerID[row]);
            // Field 4, the ID, the picks and the point adjustments always pass through unchanged.
            EXPECT_EQ(read.Players.PlayerInfo4[row], t.PlayerInfo4[row]);
            EXPECT_EQ(read.Players.Picks[row], t.Picks[row]);
            EXPECT_EQ(read.Players.PointAdjustments[row], t.PointAdjustments[row]);
        }
    }
    // The pool mailed as a pool file keeps every field.
    Pool whole;
    // PoolCopyImage keeps every field, whatever the layouts.
    ASSERT_TRUE(ReadPoolImage(PoolCopyImage(ctx.pool), whole).Ok());
    EXPECT_EQ(whole.Players.PlayerInfo2[2].Trimmed(), "12 Elm Street 2");
}

// A pool file written before passwords left it: opening moves them into the owner-only secret
// store and marks the pool changed; the save then drops them; the next opening finds them again.
TEST_F(PoolFileTest, PasswordsMoveFromTheFileIntoTheSecretStore) {
    AddPlayers(1);
    ctx.pool.Setup.FtpSettings.Host.Set("ftp.example.com");
    ctx.pool.Setup.FtpSettings.User.Set("pat");
    ctx.pool.Setup.FtpSettings.Password.Set("secret");
    ctx.pool.Setup.SendToEmail.Set("pat@example.com");
    ctx.pool.Setup.ServicePassword.Set("hosted");
    // WritePoolImage is written straight to disk, unlike SavePoolFile, so the file holds the
    // passwords in the way older files did.
    ASSERT_TRUE(test::WriteAll(folder.Path("old.kv"), WritePoolImage(ctx.pool, SaveMode::Normal)));
    SecretStore store;
    // Starting without a store file makes any secret found later the load's doing.
    QFile::remove(store.Path());

    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("old.kv")));
    // The load marks the pool changed, so the next save rewrites the file without the passwords.
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Setup.FtpSettings.Password.Trimmed(), "secret");
    // The FTP secret is keyed by host and user; the service secret by the account ServiceAccount
    // derives from the setup.
    EXPECT_EQ(store.Get(kFtpSecret, {"ftp.example.com", "pat"}), "secret");
    EXPECT_EQ(store.Get(kServiceSecret, ServiceAccount(ctx.pool.Setup)), "hosted");
    // The store file may be read and written by its owner alone.
    EXPECT_EQ(QFileInfo(store.Path()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QByteArray storeBytes = test::ReadAll(store.Path());
    EXPECT_FALSE(storeBytes.contains("secret"));  // kept encoded, never as plain text

    ASSERT_TRUE(SavePoolFile(ctx));
    const QByteArray saved = test::ReadAll(folder.Path("old.kv"));
    EXPECT_FALSE(saved.contains("secret"));
    EXPECT_FALSE(saved.contains("hosted"));

    // Clearing the password in memory before reloading shows it comes back from the store, not
    // from the pool still in memory.
    ctx.pool.Setup.FtpSettings.Password.Clear();
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("old.kv")));
    // Nothing is moved this time, so the pool is not marked changed.
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Setup.FtpSettings.Password.Trimmed(), "secret");
    EXPECT_EQ(ctx.pool.Setup.ServicePassword.Trimmed(), "hosted");
    // Another user of the host gets nothing.
    EXPECT_FALSE(store.Get(kFtpSecret, {"ftp.example.com", "sam"}).has_value());
    // The store file is removed so no secrets stay behind for later runs.
    QFile::remove(store.Path());
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Opening a pool whose network folder is gone or out of reach says which folder and why: not a
// security refusal, and the folder is used again once it is back.
TEST_F(PoolFileTest, LoadingWarnsWhenTheNetworkFolderIsGone) {
    // The pool's network folder sits two levels down, so a folder above it can be taken away.
    const QString away = folder.Path("above/away");
    const struct {
        const char* name;
        std::function<bool()> make;
        // Text expected between the folder and the closing sentence; empty when only the folder is
        // named.
        QString why;  // "" the folder itself is named only
    } cases[] = {
        {"the folder renamed away", [&] { return QDir().rename(away, away + "-aside"); }, ""},
        {"a folder above it gone", [&] { return QDir(folder.Path("above")).removeRecursively(); },
         folder.Path("above") + " does not exist.\n\n"},
        {"a file in the place of a folder above it",
         [&] { return QDir(folder.Path("above")).removeRecursively() && test::WriteAll(folder.Path("above"), "x"); },
         folder.Path("above") + " is not a folder.\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first undoes the last: it removes a file left in place of the folder above,
        // recreates the folder and removes any renamed-aside copy. The network folder then exists
        // when the pool is saved.
        QFile::remove(folder.Path("above"));
        ASSERT_TRUE(QDir().mkpath(away));
        QDir(away + "-aside").removeRecursively();
        ctx.pool.Setup.NetworkEnabled.Set("Y");
        ctx.pool.Setup.NetworkFolder.Set(away + "/");
        SaveAt(folder.Path("net.kv"));
        // The folder is broken only after the save, so the load meets a pool whose folder was fine
        // when written.
        ASSERT_TRUE(c.make());
        const int before = ui.Boxes().size();
        ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("net.kv")));
        // Exactly one box per load: the warning; the load itself still succeeds.
        ASSERT_EQ(ui.Boxes().size(), before + 1);
        EXPECT_EQ(ui.LastBox().text, "The connection to network path could not be made.\n\n" + away + "\n\n" + c.why +
                                         "Any changes you make will not be reflected in network files.");
    }
}

// The open pool before a failed load, to compare with afterwards.
struct Snapshot {
    // Holds the three records, the path, the changed flag, the count and the first player's ID.
    // Player rows other than the first ID are not compared.
    explicit Snapshot(const Pool& p)
        : setup(p.Setup),
          pairings(p.Pairings),
          report(p.Report),
          path(p.PoolPath),
          changed(p.PoolChanged),
          count(p.Players.PlayerCount),
          firstId(p.Players.PlayerID[1].Trimmed()) {}
    // The defaulted comparison needs every member type to support ==.
    bool operator==(const Snapshot&) const = default;
    SetupRecord setup;
    PairingsRecord pairings;
    ReportRecord report;
    QString path;
    bool changed;
    int count;
    QString firstId;
};

TEST_F(PoolFileTest, BadFilesGiveTheirMessageAndLeaveTheOpenPoolAlone) {
    AddPlayers(2);
    ctx.pool.Setup.TemplateID = 1;
    // A good image with 2 players and template 1; each bad file below is a copy with one change.
    const QByteArray good = WritePoolImage(ctx.pool);
    const auto withVersion = [&](const char* v) {
        QByteArray b = good;
        // The version field is three bytes padded with spaces, so "6" is written as "6" and two
        // spaces.
        b.replace(75, 3, QByteArray(v).leftJustified(3, ' '));
        return b;
    };
    QByteArray wrongMagic = good;
    wrongMagic[71] = 0x17;
    QByteArray oddPoolSize = good;
    oddPoolSize[78] = 12;  // PoolSize, byte 79
    QByteArray hugeTournament = good;
    // 66 is one past the 65-team tournament the default pool holds; the load has to reject it.
    hugeTournament[2476] = 66;  // TourneySize, byte 2477

    ctx.pool.PoolPath = folder.Path("current.kv");
    ctx.pool.PoolChanged = true;
    ctx.pool.Players.PlayerID[1].Set("Unsaved Player");
    // Path, changed flag and an unsaved ID are set before the snapshot, so a failed load that
    // replaced or reset the pool would differ from it.
    const Snapshot before(ctx.pool);

    const QString tail62 = "\n\nError: 62/Input past end of file";
    struct Case {
        const char* name;
        QByteArray bytes;  // null: no file
        BoxIcon icon;
        // Expected text with %1 standing for the file's path, filled in before comparing.
        QString text;  // %1 = the path
    };
    const Case cases[] = {
        {"text.kv", "just some text, not a pool", BoxIcon::Information, "Data file is not in Korvalt Pro format."},
        {"magic.kv", wrongMagic, BoxIcon::Information, "Data file is not in Korvalt Pro format."},
        {"poolsize.kv", oddPoolSize, BoxIcon::Information, "Data file is not in Korvalt Pro format."},
        {"tourney.kv", hugeTournament, BoxIcon::Information, "Data file is not in Korvalt Pro format."},
        {"older.kv", withVersion("6"), BoxIcon::Information,
         "%1 was created with an older version of Korvalt Pro.\n\nData File Version: 6.0\nProgram Version:  2002\n\n"
         "You must first convert this file using the File Upgrade Wizard before you can load it."},
        {"newer.kv", withVersion("8"), BoxIcon::Information,
         "%1 was created with a newer version of Korvalt Pro.\n\nData File Version: 8.0\nProgram Version:  2002\n\n"
         "This file cannot be loaded."},
        {"short1.kv", good.left(5000), BoxIcon::Critical, "Error trying to read options data from %1." + tail62},
        {"short2.kv", good.left(15000), BoxIcon::Critical, "Error trying to read pairings data from %1." + tail62},
        {"short3.kv", good.left(34999), BoxIcon::Critical, "Error trying to read report data from %1." + tail62},
        {"missing.kv", QByteArray(), BoxIcon::Critical, "Error trying to open %1.\n\nError: 53/File not found"},
    };
    for (const Case& c : cases) {
        const QString path = folder.Path(c.name);
        // A null byte array means no file is written, which is the missing-file case.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(test::WriteAll(path, c.bytes));
        }
        EXPECT_FALSE(LoadPoolFile(ctx, path)) << c.name;
        EXPECT_TRUE(ctx.pool.FileError) << c.name;
        ASSERT_FALSE(ui.Boxes().isEmpty());
        EXPECT_EQ(ui.LastBox().icon, c.icon) << c.name;
        EXPECT_EQ(ui.LastBox().text, QString(c.text).replace("%1", path)) << c.name;
        // Every failed load leaves the open pool exactly as in the snapshot, sets FileError and
        // leaves the file as it was. A missing file is not created.
        EXPECT_TRUE(Snapshot(ctx.pool) == before) << c.name;
        if (!c.bytes.isNull()) {
            EXPECT_EQ(test::ReadAll(path), c.bytes) << c.name;
        } else {
            EXPECT_FALSE(QFile::exists(path)) << c.name;
        }
    }
    // One box for each of the ten cases.
    EXPECT_EQ(ui.Boxes().size(), 10);

    // A folder, a FIFO (no writer: reading would wait for ever) or a device where a file is
    // expected cannot be opened.
    ASSERT_TRUE(QDir().mkpath(folder.Path("dir.kv")));
    // The FIFO has no writer, so opening it for reading would block; it has to be refused before
    // any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.kv")).constData(), 0600), 0);
    // The message says what stands there.
    const QPair<QString, QString> refused[] = {{folder.Path("dir.kv"), "a folder"},
                                               {folder.Path("fifo.kv"), "a FIFO (named pipe)"},
                                               {QString("/dev/zero"), "a device"}};
    for (const auto& [path, what] : refused) {
        EXPECT_FALSE(LoadPoolFile(ctx, path));
        EXPECT_EQ(ui.LastBox().text,
                  "Error trying to open " + path + ".\n\nError: 75/Path/File access error: not a file but " + what);
        EXPECT_TRUE(Snapshot(ctx.pool) == before);
    }
    // Nor is anything but a regular file saved over.
    ctx.pool.PoolPath = folder.Path("fifo.kv");
    EXPECT_FALSE(SavePoolFile(ctx));
    EXPECT_EQ(ui.LastBox().text, "Error trying to save " + folder.Path("fifo.kv") +
                                     ".\n\nError: 75/Path/File access error: not a file but a FIFO (named pipe)");
    EXPECT_EQ(KindOfFile(folder.Path("fifo.kv")), FileKind::Fifo);
}

TEST_F(PoolFileTest, FileOfOnlyTheSectionsHasNoPlayersAndTrailingBytesAreIgnored) {
    AddPlayers(3);
    // Only the 35000 bytes of sections are written, so the file holds no player records.
    const QByteArray image = WritePoolImage(ctx.pool);
    ASSERT_TRUE(test::WriteAll(folder.Path("none.kv"), image.left(35000)));
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("none.kv")));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 0);
    // Two full records and 123 bytes of a third: the partial record is ignored and 2 players load.
    ASSERT_TRUE(test::WriteAll(folder.Path("part.kv"), image.left(35000 + 2 * 500 + 123)));
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("part.kv")));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PoolFileTest, ReadOnlyFileLoadsButIsNotSavedOver) {
    const QByteArray bytes = SaveAt(folder.Path("ro.kv"));
    // Owner and group may read but nobody may write; the load still works.
    ASSERT_TRUE(QFile::setPermissions(folder.Path("ro.kv"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(LoadPoolFile(ctx, folder.Path("ro.kv")));
    AddPlayers(1);
    ctx.pool.PoolChanged = true;
    // The save is refused with an Information box, FileError set, PoolChanged kept and the file
    // unchanged.
    EXPECT_FALSE(SavePoolFile(ctx));
    EXPECT_TRUE(ctx.pool.FileError);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
    EXPECT_EQ(ui.LastBox().text,
              folder.Path("ro.kv") + " is marked as read-only, hidden, or system and cannot be saved.");
    EXPECT_EQ(test::ReadAll(folder.Path("ro.kv")), bytes);
}

// Fails the n-th write (1-based), the final flush before the rename when n is 0, or the opening of
// the temporary file when n is -1, as a full disk would.
SafeFileWriter::Fault FailAt(int n) {
    // Each call returns a fault with its own write counter. For n of -1 or 0 the counter never
    // matches, since it is 1 or more after the increment.
    return [n, writes = 0](SafeFileWriter::Step step) mutable {
        if (step == SafeFileWriter::Step::Write) return ++writes == n;
        if (step == SafeFileWriter::Step::Open) return n == -1;
        return step == SafeFileWriter::Step::FinalFlush && n == 0;
    };
}

// Four players are saved first; the pool is then grown to six and changed, so any part of a new
// save on disk would show.
TEST_F(PoolFileTest, FailedWriteLeavesThePreviousFileWhole) {
    AddPlayers(4);
    const QString path = folder.Path("keep.kv");
    const QByteArray before = SaveAt(path);
    AddPlayers(6);
    ctx.pool.Setup.ContactName.Set("Changed");
    const struct {
        int failAt;
        const char* message;
    } cases[] = {{-1, "Error trying to open "},
                 {1, "Error trying to save options to "},
                 {2, "Error trying to save pairings to "},
                 {3, "Error trying to save report data to "},
                 {4, "Error trying to save players to "},
                 {0, "Error trying to save "}};
    for (const auto& c : cases) {
        ctx.pool.PoolChanged = true;
        EXPECT_FALSE(SavePoolFile(ctx, SaveMode::Normal, FailAt(c.failAt))) << c.failAt;
        EXPECT_TRUE(ctx.pool.FileError);
        EXPECT_TRUE(ctx.pool.PoolChanged);
        EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
        // A full disk is told alike at every step.
        EXPECT_EQ(ui.LastBox().text, c.message + path + ".\n\nError: 61/Disk full") << c.failAt;
        // After every failure the old file is byte for byte the same and the folder holds only it.
        EXPECT_EQ(test::ReadAll(path), before) << c.failAt;
        EXPECT_EQ(test::FolderEntries(folder.Path()), QStringList{"keep.kv"}) << "no temporary left behind";
    }
    // The next save works.
    EXPECT_TRUE(SavePoolFile(ctx));
    EXPECT_EQ(test::ReadAll(path).size(), 35000 + 6 * 500);
}

// A save onto a disk that fills up while the new file is written is refused with its message,
// the pool stays changed and the old file is byte for byte what it was.
TEST_F(PoolFileTest, SaveOntoAFullDiskKeepsTheOldFile) {
    test::SmallDisk disk(80);
    // The test is skipped where no small file system can be made.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    const QString path = disk.Path("office.kv");
    AddPlayers(25);
    // 25 players give 35000 + 25 * 500 = 47500 bytes, which must fit on the small disk.
    const QByteArray before = SaveAt(path);
    ASSERT_EQ(before.size(), 35000 + 25 * 500);
    AddPlayers(30);
    ctx.pool.PoolChanged = true;
    // The counter is set before the failing save so the test can show that the failure leaves it
    // at 5.
    ctx.files.PlayersAddedSinceSave = 5;
    EXPECT_FALSE(SavePoolFile(ctx));
    EXPECT_TRUE(ctx.pool.FileError);
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.files.PlayersAddedSinceSave, 5);
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to save ")) << ui.LastBox().text.toStdString();
    EXPECT_TRUE(ui.LastBox().text.endsWith(path + ".\n\nError: 61/Disk full")) << ui.LastBox().text.toStdString();
    EXPECT_EQ(test::ReadAll(path), before);
    // No partial or temporary file is left on the small disk.
    EXPECT_EQ(test::FolderEntries(disk.Path()), QStringList{"office.kv"});
    // The old file still opens, with its 25 players.
    ASSERT_TRUE(LoadPoolFile(ctx, path));
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 25);
}

TEST_F(PoolFileTest, SaveIntoReadOnlyFolderFailsAndKeepsTheFile) {
    // The superuser can write the folder whatever its permissions, so the refusal could not
    // happen.
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    ASSERT_TRUE(QDir().mkpath(folder.Path("ro")));
    const QByteArray before = SaveAt(folder.Path("ro/keep.kv"));
    // Read and search only, so the file can still be read but nothing new can be created in the
    // folder.
    ASSERT_TRUE(QFile::setPermissions(folder.Path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(SavePoolFile(ctx));
    // Write permission is given back right after the save, before the checks.
    QFile::setPermissions(folder.Path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to open " + folder.Path("ro/keep.kv")));
    EXPECT_EQ(test::ReadAll(folder.Path("ro/keep.kv")), before);
}

TEST_F(PoolFileTest, UnreadableFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    SaveAt(folder.Path("locked.kv"));
    // Write only: the owner can no longer read the file.
    ASSERT_TRUE(QFile::setPermissions(folder.Path("locked.kv"), QFileDevice::WriteOwner));
    NewPool(ctx);
    EXPECT_FALSE(LoadPoolFile(ctx, folder.Path("locked.kv")));
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to open " + folder.Path("locked.kv") + ".\n\nError: 75/"));
    // The failed load leaves the new pool in place, still "Untitled.kv".
    EXPECT_EQ(ctx.pool.PoolPath, "Untitled.kv");
}

TEST_F(PoolFileTest, RecentFilesMoveToTheFront) {
    ctx.files.RecentFiles = {"A", "B", "C", "D"};
    // "   C" is trimmed and found, so C moves to the front and the others keep their order.
    UpdateRecentFiles(ctx, "   C");
    EXPECT_EQ(ctx.files.RecentFiles, (std::array<QString, 4>{"C", "A", "B", "D"}));
    ctx.files.RecentFiles = {"A", "B", "C", "D"};
    // The leading "&3 " and the trailing spaces are dropped; E is new, so it goes in front and D
    // drops off the end.
    UpdateRecentFiles(ctx, "&3 E   ");
    EXPECT_EQ(ctx.files.RecentFiles, (std::array<QString, 4>{"E", "A", "B", "C"}));
}

TEST_F(PoolFileTest, UpgradeWizardStartsWithThePathOrIsReportedMissing) {
    // Without kvfileup in the given folder a Critical box is shown and nothing is started.
    EXPECT_FALSE(RunFileUpgradeWizard(ctx, "old.kv", folder.Path()));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_EQ(ui.LastBox().text, "The File Upgrade Wizard is not installed.\r\n\r\nPlease re-install Korvalt Pro.");
    EXPECT_TRUE(ui.startedPrograms.isEmpty());

    ASSERT_TRUE(test::WriteAll(folder.Path("kvfileup"), "#!/bin/sh\n"));
    QFile::setPermissions(folder.Path("kvfileup"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The path is trimmed and passed as a single argument, spaces inside kept. An empty path
    // starts the wizard with no arguments.
    EXPECT_TRUE(RunFileUpgradeWizard(ctx, "  /pools/old pool.kv ", folder.Path()));
    EXPECT_TRUE(RunFileUpgradeWizard(ctx, "", folder.Path()));
    ASSERT_EQ(ui.startedPrograms.size(), 2);
    EXPECT_EQ(ui.startedPrograms[0].first, folder.Path("kvfileup"));
    EXPECT_EQ(ui.startedPrograms[0].second, QStringList{"/pools/old pool.kv"});
    EXPECT_TRUE(ui.startedPrograms[1].second.isEmpty());
}

TEST_F(PoolFileTest, NetworkFolderIsLookedUpWithoutItsTrailingSeparator) {
    ctx.pool.Setup.NetworkEnabled.Set("Y");
    // The root is looked up as it is (the superuser's own); a longer folder without its separator.
    ASSERT_TRUE(QDir().mkpath(folder.Path("abc")));
    // Root is checked only as the superuser; the check raises no box here.
    if (::geteuid() == 0) {
        ctx.pool.Setup.NetworkFolder.Set("/");
        CheckNetworkPath(ctx);
    }
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("abc") + "/");
    CheckNetworkPath(ctx);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // A folder stored without its trailing separator is found as well.
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("abc"));  // a folder kept without its separator
    CheckNetworkPath(ctx);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    // A missing folder is named in the warning without its separator.
    ctx.pool.Setup.NetworkFolder.Set(folder.Path("abd") + "/");
    CheckNetworkPath(ctx);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The connection to network path could not be made.\n\n" +
                                             folder.Path("abd") + "\n\n"));
    ctx.pool.Setup.NetworkEnabled.Set("N");
    // With networking off the folder is not checked, so no box is added.
    CheckNetworkPath(ctx);
    EXPECT_EQ(ui.Boxes().size(), 1);
}

TEST_F(PoolFileTest, ImportFileIsReadWholeOrReported) {
    ASSERT_TRUE(test::WriteAll(folder.Path("in.kvp"), QByteArray(700, 'x')));
    // The whole file comes back, 700 bytes.
    const auto bytes = ReadImportFile(ctx, folder.Path("in.kvp"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), 700);
    // A missing file gives no value, a box naming the path, and sets FileError.
    EXPECT_FALSE(ReadImportFile(ctx, folder.Path("none.kvp")).has_value());
    EXPECT_EQ(ui.LastBox().text, "Error trying to open " + folder.Path("none.kvp") + ".\n\nError: 53/File not found");
    EXPECT_TRUE(ctx.pool.FileError);
}

TEST_F(PoolFileTest, PoolFileNameIsTheNameAsItIs) {
    EXPECT_EQ(PoolFileName("untitled.KV"), "untitled.KV");
    // The part after the last "/" or "\" is returned, case kept; a bare name comes back unchanged.
    EXPECT_EQ(PoolFileName("/home/me/Office Pool.kv"), "Office Pool.kv");
    EXPECT_EQ(PoolFileName("C:\\Pools\\a.kv"), "a.kv");
    EXPECT_EQ(PoolFileName("plain.kv"), "plain.kv");
}

TEST_F(PoolFileTest, OrganizerFileChecks) {
    SaveAt(folder.Path("org.kv"));
    // A valid pool file yields a value carrying the pool's tournament name.
    const auto ok = CheckOrganizerFile(ctx, folder.Path("org.kv"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->TourneyName, ctx.pool.Setup.TourneyName);
    // A missing file and a file not in the pool format each give no value and their own message;
    // FileError ends up set.
    EXPECT_FALSE(CheckOrganizerFile(ctx, folder.Path("none.kv")).has_value());
    EXPECT_EQ(ui.LastBox().text, "File " + folder.Path("none.kv") + " was not found.");
    ASSERT_TRUE(test::WriteAll(folder.Path("bad.kv"), QByteArray(200, 'x')));
    EXPECT_FALSE(CheckOrganizerFile(ctx, folder.Path("bad.kv")).has_value());
    EXPECT_EQ(ui.LastBox().text, "File " + folder.Path("bad.kv") + " is not in Korvalt Pro format.");
    EXPECT_TRUE(ctx.pool.FileError);
}

}  // namespace
}  // namespace kv
