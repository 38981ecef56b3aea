// The organiser closes the pool and opens it again, upgrades an old pool file with the wizard the
// File menu starts, and the built programs start on the season's files.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "OldPoolFiles.h"
#include "Season.h"
#include "SetupStage.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolImage.h"
#include "upgrade/ui/frmResults.h"
#include "upgrade/ui/frmWizard.h"

namespace kv::test {
namespace {

// The player IDs the player tree lists, sorted (the tree sorts them by its own rule).
QStringList TreePlayers(Season& season) {
    PlayerView& tree = *season.Main().findChild<BoardPane*>()->Tree();
    QStringList ids;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->parent() && (*it)->parent()->text(0).startsWith("Players")) ids << (*it)->text(0);
    ids.sort();
    return ids;
}

// The records a pool file holds, in the file's layout: what the organiser entered, nothing the
// program only works out while it runs.
QByteArray PoolRecords(Pool& pool) {
    return WritePoolImage(pool);
}

// The real program offscreen on its own settings folder, ended by its test-only exit: its exit
// code and what it printed.
QPair<int, QString> RunOffscreen(const Season& season, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", season.folder.Path("run/config"));
    env.insert("XDG_DATA_HOME", season.folder.Path("run/data"));
    env.insert("KV_USER_DATA_DIR", season.folder.Path("run/data/kvpool"));
    env.insert("KV_MACHINE_CONFIG_DIR", season.folder.Path("run/machine"));
    env.insert("KV_EXIT_AFTER_START_MS", "100");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(test::kPatienceMs) || !process.waitForFinished(test::kPatienceMs)) {
        process.kill();
        process.waitForFinished(2000);
        return {-1, program + " did not start or end"};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

void CloseAndReopen(Season& season) {
    Pool& pool = season.Ctx().pool;
    ASSERT_FALSE(pool.PoolChanged);
    const QByteArray saved = ReadAll(season.poolPath);
    const QByteArray before = PoolRecords(pool);
    QStringList players = season.playerIds;
    players.sort();
    ASSERT_EQ(TreePlayers(season), players);

    season.Trigger("MNU_Game_Close");
    ASSERT_NE(pool.PoolPath, season.poolPath);
    EXPECT_EQ(pool.Players.PlayerCount, 0);
    EXPECT_TRUE(TreePlayers(season).isEmpty());

    season.ui.QueuePath(season.poolPath);
    season.Trigger("MNU_Game_Open");
    ASSERT_EQ(pool.PoolPath, season.poolPath);
    EXPECT_EQ(TreePlayers(season), players);
    EXPECT_EQ(PoolRecords(pool), before) << "a player, pick, result or setting changed on the way through the file";

    // Saved again under another name, the file is the same, byte for byte.
    const QString copy = season.folder.Path("season copy.kv");
    season.ui.QueuePath(copy);
    season.Trigger("MNU_Game_SaveAs");
    ASSERT_EQ(pool.PoolPath, copy);
    EXPECT_FALSE(pool.PoolChanged);
    const QByteArray again = ReadAll(copy);
    ASSERT_EQ(again.size(), saved.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (again[i] != saved[i]) {
            ADD_FAILURE() << "the re-saved file differs from byte " << i + 1;
            break;
        }
    }
    // The season goes on with its own file.
    season.ui.QueuePath(season.poolPath);
    season.Trigger("MNU_Game_Open");
    ASSERT_EQ(pool.PoolPath, season.poolPath);
}

// A version 5 pool file of two players, with the pool's name in the old setup's place.
QString OldPool(const Season& season) {
    OldPoolFile f(5, 2);
    f.Text(368, 30, "Last Year Pool");
    f.Player(1, "Old Timer", "", "", 0, "", "NNY", "");
    f.Player(2, "Vet Eran", "", "", 0, "", "NNY", "");
    const QString path = season.folder.Path("last year.kv");
    EXPECT_TRUE(f.Save(path));
    return path;
}

void UpgradeAnOldPool(Season& season) {
    const QString old = OldPool(season);
    const QString upgraded = season.folder.Path("upgraded.kv");

    // File > File Upgrade Wizard starts the wizard program installed beside the pool manager;
    // this test binary is not beside it, so the program folder is the built wizard's.
    const QFileInfo wizardProgram(KV_KVFILEUP_PATH);
    season.Ctx().programFolder = wizardProgram.absolutePath();
    season.ui.startedPrograms.clear();
    season.Trigger("MNU_File_Upgrade_Wizard");
    ASSERT_EQ(season.ui.startedPrograms.size(), 1);
    EXPECT_EQ(season.ui.startedPrograms[0].first, wizardProgram.absoluteFilePath());
    EXPECT_TRUE(season.ui.startedPrograms[0].second.isEmpty());

    // The wizard as that program starts it, driven through its window.
    upgrade::frmWizard::Options o;
    o.startFolder = season.folder.Path();
    o.documentsFolder = season.folder.Path();
    o.programFolder = season.folder.Path("fileup");
    upgrade::frmWizard wizard(season.ui, o);
    int exits = 0;
    wizard.onExit = [&exits] { ++exits; };
    wizard.show();
    const auto next = [&wizard] { QTest::mouseClick(wizard.findChild<QPushButton*>("cmdNext"), Qt::LeftButton); };
    next();
    wizard.findChild<QLineEdit*>("txtInput")->setText(old);
    next();
    ASSERT_EQ(wizard.State().WizardStep, 2) << season.ui.BoxTexts().join('|').toStdString();
    auto* types = wizard.findChild<QListWidget*>("lstTypes");
    const QList<QListWidgetItem*> same =
        types->findItems("Same Tournament (Convert Players & Picks)", Qt::MatchExactly);
    ASSERT_EQ(same.size(), 1);
    QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(same[0]).center());
    ASSERT_EQ(types->currentItem(), same[0]);
    next();
    next();
    next();
    wizard.findChild<QLineEdit*>("txtOutput")->setText(upgraded);
    next();
    ASSERT_EQ(wizard.State().WizardStep, 6) << season.ui.BoxTexts().join('|').toStdString();
    QTest::mouseClick(wizard.findChild<QPushButton*>("cmdFinish"), Qt::LeftButton);
    upgrade::frmResults* results = wizard.Results();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->Text().contains("2 Players")) << results->Text().toStdString();
    QTest::mouseClick(results->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(QFileInfo::exists(upgraded));

    // The converted file opens in the pool manager with its players.
    season.ui.QueuePath(upgraded);
    season.Trigger("MNU_Game_Open");
    Pool& pool = season.Ctx().pool;
    EXPECT_EQ(pool.PoolPath, upgraded) << season.ui.BoxTexts().join('|').toStdString();
    EXPECT_EQ(pool.Setup.TourneyName.Trimmed(), "Last Year Pool");
    EXPECT_EQ(TreePlayers(season), (QStringList{"Old Timer", "Vet Eran"}));

    // The season ends as it went: its own pool open.
    season.ui.QueuePath(season.poolPath);
    season.Trigger("MNU_Game_Open");
    EXPECT_EQ(pool.PoolPath, season.poolPath);
}

// The pool manager on the season's pool, and the players' program as they start it: the copy in
// the folder the pool was deployed to.
void BuiltProgramsStart(Season& season, const QString& share) {
    const QByteArray pool = ReadAll(season.poolPath);
    const auto [code, output] = RunOffscreen(season, KV_KVPOOL_PATH, {season.poolPath});
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("kvpool: open pool " + season.poolPath)) << output.toStdString();
    // Opening and closing a pool leaves its file alone.
    EXPECT_EQ(ReadAll(season.poolPath), pool);

    ASSERT_FALSE(share.isEmpty()) << "the season's pool was deployed to no network folder";
    const auto [remoteCode, remoteOutput] = RunOffscreen(season, QDir(share).filePath("kvremote"), {});
    EXPECT_EQ(remoteCode, 0) << remoteOutput.toStdString();
    EXPECT_TRUE(remoteOutput.contains(QString("kvremote: ") + kSeasonPoolName)) << remoteOutput.toStdString();
}

}  // namespace

void ReopenAndUpgrade(Season& season) {
    const qsizetype seen = season.ui.BoxTexts().size();
    CloseAndReopen(season);
    if (::testing::Test::HasFatalFailure()) return;
    const SetupRecord& setup = season.Ctx().pool.Setup;
    const QString share = setup.NetworkEnabled.Is("Y") ? setup.NetworkFolder.Trimmed() : QString();
    UpgradeAnOldPool(season);
    if (::testing::Test::HasFatalFailure()) return;
    BuiltProgramsStart(season, share);
    // Nothing on the way asked or complained.
    EXPECT_EQ(season.ui.BoxTexts().mid(seen), QStringList{});
    season.ui.ExpectQueuesEmpty();
}

}  // namespace kv::test
