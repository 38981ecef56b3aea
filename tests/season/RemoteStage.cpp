// The organiser deploys the players' program to a shared folder; players run it from there,
// fill the Pick Sheet Wizard and submit; the organiser processes the entries in the network
// window, one of them under an ID already taken, answered in the duplicate window.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

#include "Season.h"
#include "SetupStage.h"
#include "TestSupport.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "core/RemotePicksFile.h"
#include "remote/RemoteReports.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/RemoteProgram.h"
#include "web/ui/Browser.h"
#include "web/ui/Network.h"

namespace kv::test {
namespace {

// A click on a button where the user aims: a push button's middle, an option or check box's
// indicator.
void Click(QAbstractButton* b) {
    ASSERT_TRUE(b);
    if (qobject_cast<QPushButton*>(b)) QTest::mouseClick(b, Qt::LeftButton);
    else QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// One player's entry: who they are and how they pick. side(page, j) answers game j of a pick
// page with its first (1) or second (2) team.
struct Entry {
    QString id;
    QString name;
    QString email;
    QString totalPoints;
    std::function<int(int page, int j)> side;
};

// What a player saw and chose: the team names clicked, in the wizard's order.
struct Submitted {
    QStringList picked;
    QString pickFile;
};

// The team name of a wizard caption "Name (seed)".
QString TeamOfCaption(const QString& caption) {
    const qsizetype open = caption.lastIndexOf(" (");
    return open < 0 ? caption : caption.left(open);
}

// A player's machine: kvremote started from the shared folder with its own settings, the
// Pick Sheet Wizard filled through its controls and submitted. With `information`, the player
// first reads the pool's scoring and tie breakers in the Information window.
Submitted EnterPicks(Season& season, const QString& share, const Entry& entry, int machine,
                     QStringList* information = nullptr) {
    Submitted out;
    FakeUserInterface ui;
    remote::RemoteProgram::Options o;
    o.executableFolder = share;  // the player starts the copy in the shared folder
    const QString home = season.folder.Path(QString("player%1").arg(machine));
    o.iniPath = home + "/config/kvremote.ini";
    o.documentsFolder = home + "/documents";
    o.clock = [] { return QDateTime(QDate(2027, 3, 15), QTime(9, 30, 0)); };
    o.screen = QSize(1280, 1024);
    QStringList modals;
    std::function<void(QDialog*)> onModal;
    o.showModal = [&](QDialog* d) {
        modals << d->objectName();
        d->open();
        if (onModal) onModal(d);
        if (d->isVisible()) d->reject();
        return d->result();
    };
    remote::RemoteProgram program(ui, o);
    program.Start({});
    remote::KVNET& main = *program.MainWindow();
    EXPECT_EQ(main.findChild<QLabel*>("LAB_PoolTitle")->text(), QString(kSeasonPoolName));
    if (information) {
        onModal = [&](QDialog* d) {
            for (const char* name : {"LAB_Scoring1", "LAB_Scoring2", "LAB_Tie1", "LAB_Tie2"})
                if (auto* label = Find<QLabel>(d, name)) *information << label->text();
        };
        QTest::mouseClick(main.findChild<QLabel*>("GoName(0)"), Qt::LeftButton);
        modals.clear();
    }

    int pages = 0;
    onModal = [&](QDialog* d) {
        auto* next = Find<QPushButton>(d, "BUT_Next");
        Click(next);
        EXPECT_EQ(Find<QLabel>(d, "LAB_PlayerID")->text(), QString(kPlayerIdCaption) + ":");
        EXPECT_EQ(Find<QLabel>(d, "Info1")->text(), QString(kPlayerNameCaption) + ":");
        QTest::keyClicks(Find<QLineEdit>(d, "PlayerID"), entry.id);
        QTest::keyClicks(Find<QLineEdit>(d, "PlayerInfo1"), entry.name);
        QTest::keyClicks(Find<QLineEdit>(d, "PlayerInfo3"), entry.email);
        Click(next);
        for (int page = 1; page <= 20 && Find<QWidget>(d, "Picture3")->isVisible(); ++page) {
            ++pages;
            for (int j = 1; j <= 8; ++j) {
                auto* team = d->findChild<QRadioButton*>(QString("Game%1Team%2").arg(j).arg(entry.side(page, j)));
                if (!team || !team->isVisibleTo(d)) continue;
                Click(team);
                EXPECT_TRUE(team->isChecked());
                out.picked << TeamOfCaption(team->text());
            }
            Click(next);
        }
        QTest::keyClicks(Find<QLineEdit>(d, "TotalPoints"), entry.totalPoints);
        Click(next);
        EXPECT_EQ(next->text(), "&Submit Entry");
        Click(next);
    };
    // The first report of a network installation asks where reports go.
    QDir().mkpath(home + "/reports");
    ui.QueuePath(home + "/reports");
    QTest::mouseClick(main.findChild<QLabel*>("GoName(2)"), Qt::LeftButton);
    EXPECT_EQ(modals, QStringList{"PickWiz"});
    EXPECT_EQ(pages, 12);
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Your entry has been submitted.\n\nYour pick sheet will now be displayed."});
    ui.ExpectQueuesEmpty();
    // The entry's pick sheet is written and opened in the browser.
    // The pool copy in the shared folder has its own report folder, named after that folder and
    // keyed to the copy.
    const QString sheet = home + "/reports/" + kSeasonPoolName + " (share, " + remote::CopyKey(share + "/network.dat") +
                          ")/playerpicks.html";
    EXPECT_TRUE(ReadAll(sheet).contains(entry.id.toUtf8())) << sheet.toStdString();
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(sheet).toString(QUrl::FullyEncoded)});
    out.pickFile = share + QString("/PICK%1.KVP").arg(machine, 4, 10, QChar('0'));
    return out;
}

// The header of a submitted entry file and its status.
void ExpectEntryFile(const QString& path, const QString& id, RemotePicksStatus status) {
    const QByteArray bytes = ReadAll(path);
    const std::optional<RemotePicks> file = ReadRemotePicks(bytes);
    ASSERT_TRUE(file) << path.toStdString() << " holds " << bytes.size() << " bytes";
    EXPECT_EQ(file->header.PlayerID.Trimmed(), id) << path.toStdString();
    EXPECT_EQ(StatusOf(file->header), status) << path.toStdString();
}

// The team a pick names, read back through the bracket's encoding: a regional game's winner is
// its position in the region, a semifinal's or the final's the side whose winner goes on.
QString PickedTeam(const Pool& pool, int row, int game) {
    const int code = pool.Players.Picks[row][static_cast<std::size_t>(game - 1)];
    if (IsRegionalGame(game)) {
        const int slot = SlotOfPosition(RegionOfGame(game), code);
        if (slot < 1) return QString("bad code %1").arg(code);
        return pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Trimmed();
    }
    if (code != 0 && code != 1) return QString("bad code %1").arg(code);
    return PickedTeam(pool, row, FeedingGame(game, code + 1));
}

// The network window: waits for its queued start, then runs `act`, then Close.
std::function<int(QDialog*)> InNetworkWindow(std::function<void(Network&)> act) {
    return [act](QDialog* d) {
        auto* w = qobject_cast<Network*>(d);
        EXPECT_TRUE(w);
        if (!w) return 0;
        EXPECT_TRUE(test::WaitUntil([w] { return !w->StartPending(); }));
        act(*w);
        Click(w->BUT_Close);
        return d->result();
    };
}

// A group that holds an account besides the superuser's and the user's, as the players' group of
// a shared folder does, and that the user may give a folder: the primary group of such an account.
std::optional<gid_t> GroupHoldingAnotherAccount() {
    std::vector<gid_t> mine(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    mine.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(mine.size()), mine.data()), 0)));
    std::optional<gid_t> found;
    ::setpwent();
    while (const struct passwd* account = ::getpwent()) {
        if (account->pw_uid == 0 || account->pw_uid == ::geteuid() || account->pw_gid == ::getegid()) continue;
        if (::geteuid() == 0 || std::find(mine.begin(), mine.end(), account->pw_gid) != mine.end()) {
            found = account->pw_gid;
            break;
        }
    }
    ::endpwent();
    return found;
}

}  // namespace

void PlayersEnterPicksOverTheNetwork(Season& season) {
    ASSERT_TRUE(season.program);
    // The pool manager copies the players' program from its own folder, where the build puts
    // kvremote beside kvpool.
    const QString tools = QFileInfo(KV_KVREMOTE_PATH).absolutePath();
    ASSERT_EQ(tools, QFileInfo(KV_KVPOOL_PATH).absolutePath());
    qputenv("KV_REMOTE_DIR", tools.toLocal8Bit());
    const QString share = season.folder.Path("share");
    // The players must reach a folder deployed to: every user may pass the season's folder.
    ASSERT_TRUE(QFile::setPermissions(season.folder.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                                QFileDevice::ExeOther));

    // The players submit entries, so the shared folder must have a group that holds them: the
    // season's folder hands one down. Without one the stage cannot be played, nor those that build
    // on its entries.
    const std::optional<gid_t> players = GroupHoldingAnotherAccount();
    if (!players)
        KV_SKIP_SECURITY_CASE() << "the network stage and those after it not played: no group the user may "
                                   "give holds another account, as the players' group of the shared folder "
                                   "must (any group is the superuser's to give)";
    const QByteArray seasonFolder = QFile::encodeName(season.folder.Path());
    ASSERT_EQ(::chown(seasonFolder.constData(), static_cast<uid_t>(-1), *players), 0);
    ASSERT_EQ(::chmod(seasonFolder.constData(), 02755), 0);

    // Remote > Deploy via Network: turned on into a new folder, chosen in the folder window.
    QString copiedTo;
    season.drive["Browser"] = [&](QDialog* d) {
        auto* browser = qobject_cast<Browser*>(d);
        EXPECT_TRUE(browser);
        if (!browser) return 0;
        browser->PathName->setText(share);
        Click(browser->BUT_Ok);
        return d->result();
    };
    season.drive["Install"] = [&](QDialog* d) {
        // The copy runs from the window's own timer and closes it.
        EXPECT_TRUE(test::WaitUntil([d] { return !d->isVisible(); }));
        copiedTo = Find<QLabel>(d, "ToName")->text();
        return d->result();
    };
    season.drive["Network"] = InNetworkWindow([&](Network& w) {
        EXPECT_EQ(w.LAB_NetworkerPath->text(), "(N/A)");
        season.ui.QueueAnswer(MsgYes);  // create the folder
        Click(w.UseNetworker);
        EXPECT_TRUE(w.UseNetworker->isChecked());
        EXPECT_TRUE(test::WaitUntil([&w] { return !w.StartPending(); }));
        EXPECT_EQ(w.LAB_NetworkerPath->text(), share + "/kvremote");
        EXPECT_TRUE(w.AllowPicks->isChecked());
        EXPECT_EQ(w.NetworkList->count(), 0);
    });
    season.Trigger("MNU_DeployNetworker");
    EXPECT_EQ(season.ui.BoxTexts(), QStringList{"The directory does not exist.  Would you like to create it?"});
    EXPECT_EQ(copiedTo, share);
    // The shared folder holds the pool's copy and the built players' program, runnable.
    const QByteArray built = ReadAll(KV_KVREMOTE_PATH);
    ASSERT_FALSE(built.isEmpty());
    EXPECT_TRUE(ReadAll(share + "/kvremote") == built);
    EXPECT_TRUE(QFileInfo(share + "/kvremote").isExecutable());
    {
        FakeUserInterface quiet;
        AppContext copy(quiet);
        ASSERT_TRUE(LoadPoolFile(copy, share + "/network.dat"));
        EXPECT_EQ(copy.pool.Setup.TourneyName.Trimmed(), QString(kSeasonPoolName));
        EXPECT_EQ(copy.pool.Pairings.TeamNames[0].Trimmed(), SeasonTeam(1));
        EXPECT_EQ(copy.pool.Setup.TieBreakers, kTieBreakerCodes);
        EXPECT_EQ(copy.pool.Players.PlayerCount, 0);
    }
    season.Trigger("MNU_Game_Save");
    EXPECT_FALSE(season.Ctx().pool.PoolChanged);

    // The copy itself starts from the shared folder and finds the pool beside it.
    {
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", season.folder.Path("player0/config"));
        env.insert("HOME", season.folder.Path("player0"));
        env.insert("KV_EXIT_AFTER_START_MS", "100");
        copy.setProcessEnvironment(env);
        copy.setWorkingDirectory(season.folder.Path());
        copy.start(share + "/kvremote", {});
        ASSERT_TRUE(copy.waitForFinished(test::kPatienceMs));
        EXPECT_EQ(copy.exitCode(), 0);
        EXPECT_TRUE(copy.readAllStandardOutput().contains(QByteArray("kvremote: ") + kSeasonPoolName));
    }

    // Two players enter from their machines: one picks every game's first team, the other
    // every game's second team.
    const Entry ann{"Ann", "Ann Example", "ann@example.org", "141", [](int, int) { return 1; }};
    const Entry bob{"Bob", "Bob Sample", "bob@example.org", "97", [](int, int) { return 2; }};
    QStringList information;
    const Submitted annIn = EnterPicks(season, share, ann, 1, &information);
    const Submitted bobIn = EnterPicks(season, share, bob, 2);
    if (::testing::Test::HasFatalFailure()) return;
    // The players' program shows the scoring and both tie breakers set in Options.
    EXPECT_EQ(information, (QStringList{"Standard by Round (R1=1, R2=2, R3=3, R4=5, R5=8, R6=13)",
                                        "Seed (Seed# x Round#)", "Most Teams in Finals", "Total pts in Final Game"}));
    ASSERT_EQ(annIn.picked.size(), 63);
    ASSERT_EQ(bobIn.picked.size(), 63);
    EXPECT_EQ(annIn.picked.last(), SeasonTeam(1));
    EXPECT_EQ(bobIn.picked.last(), SeasonTeam(64));
    ExpectEntryFile(annIn.pickFile, ann.id, RemotePicksStatus::Pending);
    ExpectEntryFile(bobIn.pickFile, bob.id, RemotePicksStatus::Pending);

    // The organiser processes both in the network window.
    season.drive["Network"] = InNetworkWindow([&](Network& w) {
        EXPECT_EQ(w.NetworkList->count(), 2);
        Click(w.BUT_All);
        Click(w.BUT_Process);
        ASSERT_EQ(w.NetworkList->count(), 2);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(w.NetworkList->item(i)->text().contains("Complete")) << i;
    });
    const qsizetype boxesBefore = season.ui.Boxes().size();
    season.Trigger("MNU_DeployNetworker");
    ExpectEntryFile(annIn.pickFile, ann.id, RemotePicksStatus::Complete);
    ExpectEntryFile(bobIn.pickFile, bob.id, RemotePicksStatus::Complete);
    EXPECT_EQ(season.Ctx().pool.Players.PlayerCount, 2);

    // Another player took Ann's nickname; the organiser gives the entry a new one in the
    // duplicate window.
    const Entry other{"Ann", "Ann Other", "other@example.org", "120",
                      [](int page, int j) { return (page + j) % 2 + 1; }};
    const Submitted otherIn = EnterPicks(season, share, other, 3);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(otherIn.picked.size(), 63);
    const QString renamed = "Ann (2)";
    QString duplicateMessage;
    season.drive["frmDuplicate"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Duplicate Found");
        duplicateMessage = Find<QLabel>(d, "LAB_Message")->text();
        auto* newId = Find<QLineEdit>(d, "txt_NewPlayerID");
        EXPECT_EQ(newId->text(), "Ann");
        newId->setFocus();
        newId->selectAll();
        QTest::keyClicks(newId, renamed);
        Click(Find<QPushButton>(d, "BUT_TryAgain"));
        return d->result();
    };
    season.drive["Network"] = InNetworkWindow([&](Network& w) {
        ASSERT_EQ(w.NetworkList->count(), 3);
        // The one entry not yet processed is selected alone.
        int pending = -1;
        for (int i = 0; i < w.NetworkList->count(); ++i)
            if (!w.NetworkList->item(i)->text().contains("Complete")) pending = i;
        ASSERT_GE(pending, 0);
        w.NetworkList->item(pending)->setSelected(true);
        Click(w.BUT_Process);
        EXPECT_TRUE(w.NetworkList->item(pending)->text().contains("Complete"));
    });
    season.Trigger("MNU_DeployNetworker");
    EXPECT_TRUE(season.shown.contains("frmDuplicate"));
    EXPECT_TRUE(duplicateMessage.contains("There is already a player on file with the " + QString(kPlayerIdCaption) +
                                          " of: \n\nAnn"))
        << duplicateMessage.toStdString();
    ExpectEntryFile(otherIn.pickFile, other.id, RemotePicksStatus::Complete);
    // Processing in the window reports nothing when all went well.
    EXPECT_EQ(season.ui.BoxTexts().mid(boxesBefore), QStringList{});

    season.Trigger("MNU_Game_Save");
    ASSERT_FALSE(season.Ctx().pool.PoolChanged);
    season.drive.clear();
    qunsetenv("KV_REMOTE_DIR");
    // The save brought the players' copy up to date.
    {
        FakeUserInterface quiet;
        AppContext copy(quiet);
        ASSERT_TRUE(LoadPoolFile(copy, share + "/network.dat"));
        EXPECT_EQ(copy.pool.Players.PlayerCount, 3);
    }

    // The saved pool: every player with the ID, name, e-mail, each pick and tie breaker entered.
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, season.poolPath));
    const Pool& pool = reader.pool;
    const struct {
        const Entry& entry;
        QString id;
        const Submitted& in;
    } expected[] = {{ann, ann.id, annIn}, {bob, bob.id, bobIn}, {other, renamed, otherIn}};
    ASSERT_EQ(pool.Players.PlayerCount, 3);
    for (int row = 1; row <= 3; ++row) {
        const auto& e = expected[row - 1];
        EXPECT_EQ(pool.Players.PlayerID[row].Trimmed(), e.id) << row;
        EXPECT_EQ(pool.Players.PlayerInfo1[row].Trimmed(), e.entry.name) << row;
        EXPECT_EQ(pool.Players.PlayerInfo3[row].Trimmed(), e.entry.email) << row;
        QStringList picked;
        for (int game = 1; game <= kGameCount; ++game) picked << PickedTeam(pool, row, game);
        EXPECT_EQ(picked, e.in.picked) << row;
        EXPECT_EQ(pool.Players.Picks[row][kTieBreakerEntry - 1], e.entry.totalPoints.toInt()) << row;
        season.playerIds << e.id;
    }
}

}  // namespace kv::test
