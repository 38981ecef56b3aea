// The organiser's first run: the Welcome window's Setup Wizard, the pairings typed in the
// Pairings window the wizard opens, scoring and tie breakers in Tournament > Options, and the
// first save.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "Season.h"
#include "SetupStage.h"
#include "core/PoolFile.h"
#include "setup/ui/Wizard.h"

namespace kv::test {
namespace {

// As a user types into a box: focus, everything selected, then the keys.
void Type(QWidget* w, const QString& box, const QString& text) {
    auto* edit = Find<QLineEdit>(w, box);
    if (!edit) return;
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    else QTest::keyClicks(edit, text);
}

// A click where the user aims: a push button's middle, a check or option box's indicator (the
// part of its hit area that a wide box always has).
void Click(QWidget* w, const QString& button) {
    auto* b = Find<QAbstractButton>(w, button);
    if (!b) return;
    if (qobject_cast<QPushButton*>(b)) QTest::mouseClick(b, Qt::LeftButton);
    else QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Chooses a list's entry by its text, as a user picks it.
void Choose(QWidget* w, const QString& list, const QString& entry) {
    auto* box = Find<QComboBox>(w, list);
    if (!box) return;
    const int at = box->findText(entry);
    ASSERT_GE(at, 0) << list.toStdString() << ": " << entry.toStdString();
    box->setCurrentIndex(at);
}

void Activate(QDialog* d) {
    d->activateWindow();
    (void)QTest::qWaitForWindowActive(d);
}

QString Row(const char* name, int row) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

// The wizard, page by page: what the organiser types on each, then Finish with the Pairings
// window asked for.
int DriveWizard(QDialog* d) {
    auto* wizard = static_cast<Wizard*>(d);
    Activate(d);
    EXPECT_EQ(d->windowTitle(), "Setup Wizard");
    const auto next = [&](int to) {
        Click(d, "BUT_Next");
        EXPECT_EQ(wizard->CurrentPage, to);
    };
    // General information; the pool is the 64-team bracket with its play-in game.
    EXPECT_EQ(Find<QLabel>(d, "LAB_TourneySize")->text(), "65 Teams");
    Type(d, "TourneyName", kSeasonPoolName);
    Type(d, "Game_Year", SeasonYear());
    Type(d, "Contact_Name", "Pat Organiser");
    Type(d, "Contact_Email", "pat@example.org");
    next(1);
    // Matchups, round names and the seed multipliers.
    Type(d, "TXT_Round1", "Opening Round");
    for (int r = 1; r <= 6; ++r) Type(d, QString("Round%1_SeedPlier").arg(r), QString::number(kSeedPliers[r - 1]));
    next(2);
    Type(d, "F4_Location", "Dome");
    next(3);
    Type(d, "TXT_PlayerID", kPlayerIdCaption);
    Type(d, "TXT_PlayerInfo1", kPlayerNameCaption);
    next(4);
    static const char* const kPointBoxes[6] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
    for (int r = 0; r < 6; ++r)
        Type(d, QString("%1_Round_Points").arg(kPointBoxes[r]), QString::number(kRoundPoints[r]));
    next(5);
    next(6);
    EXPECT_EQ(Find<QPushButton>(d, "BUT_Next")->text(), "Finish");
    Find<QCheckBox>(d, "DisplayNext")->setChecked(true);
    Click(d, "BUT_Next");
    return d->result();
}

// Every slot typed on its region's page, the play-in game on region 3's page.
int DrivePairings(QDialog* d) {
    Activate(d);
    EXPECT_EQ(d->windowTitle(), "Tournament Pairings");
    for (int page = 1; page <= 4; ++page) {
        Click(d, QString("But_Region%1").arg(page));
        for (int row = 0; row < 16; ++row) {
            const int slot = 16 * (page - 1) + row + 1;
            if (slot == kPlayInSlot) {
                Click(d, "Use65Teams");
                Type(d, Row("Round1_Team", 16), kPlayInTeams[0]);
                Type(d, Row("Round1_Team", 17), kPlayInTeams[1]);
                continue;
            }
            Type(d, Row("Round1_Team", row), SeasonTeam(slot));
            Type(d, Row("TXT_ShortName", row), SeasonShortName(slot));
        }
    }
    Click(d, "BUT_Ok");
    return d->result();
}

// Tournament > Options: seed scoring on the scoring tab, a second tie breaker.
int DriveOptions(QDialog* d) {
    Activate(d);
    auto* tabs = Find<QTabWidget>(d, "SetupTabs");
    const auto tab = [&](int index) {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
    };
    tab(1);
    EXPECT_FALSE(Find<QCheckBox>(d, "SeedScoring")->isChecked());
    Click(d, "SeedScoring");
    EXPECT_TRUE(Find<QCheckBox>(d, "SeedScoring")->isChecked());
    Choose(d, "SeedScoringType", kSeedScoringType);
    tab(2);
    EXPECT_TRUE(Find<QCheckBox>(d, "BreakTies")->isChecked());
    Choose(d, "TieBreak1", kTieBreakers[0]);
    Choose(d, "TieBreak2", kTieBreakers[1]);
    Click(d, "BUT_Ok(2)");
    return d->result();
}

}  // namespace

void OrganiserSetsUpThePool(Season& season) {
    season.poolPath = season.folder.Path("office.kv");
    season.drive["Welcome"] = [](QDialog* d) {
        Click(d, "BUT_SetupWizard");
        return d->result();
    };
    season.drive["Wizard"] = DriveWizard;
    season.drive["Pairings"] = DrivePairings;
    season.drive["Setup"] = DriveOptions;
    season.Start({}, true);
    if (::testing::Test::HasFatalFailure()) return;
    // The wizard starts once the start-up is over; its Finish opens the Pairings window.
    ASSERT_TRUE(test::WaitUntil([&] { return season.shown.size() >= 3; })) << season.shown.join(", ").toStdString();
    EXPECT_EQ(season.shown, (QStringList{"Welcome", "Wizard", "Pairings"}));
    EXPECT_TRUE(season.Ctx().pool.PoolChanged);
    EXPECT_EQ(season.Main().windowTitle(), QString("Korvalt Pro - ") + kSeasonPoolName);

    season.Trigger("MNU_Tournament_Options");
    EXPECT_EQ(season.shown.last(), "Setup");

    // The first save of an untitled pool asks where.
    season.ui.QueuePath(season.poolPath);
    season.Trigger("MNU_Game_Save");
    EXPECT_EQ(season.ui.BoxTexts(), QStringList{});
    season.ui.ExpectQueuesEmpty();
    ASSERT_EQ(QDir::cleanPath(season.Ctx().pool.PoolPath), QDir::cleanPath(season.poolPath));
    ASSERT_FALSE(season.Ctx().pool.PoolChanged);
    season.drive.clear();

    // What the file holds, read back by the pool reader.
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, season.poolPath));
    const SetupRecord& s = reader.pool.Setup;
    const PairingsRecord& p = reader.pool.Pairings;
    EXPECT_EQ(s.PoolSize, 64);
    EXPECT_EQ(s.TourneySize, 65);
    EXPECT_EQ(s.TourneyName.Trimmed(), QString(kSeasonPoolName));
    EXPECT_EQ(s.TournamentYear.Trimmed(), SeasonYear());
    EXPECT_EQ(s.ContactName.Trimmed(), "Pat Organiser");
    EXPECT_EQ(s.ContactEmail.Trimmed(), "pat@example.org");
    EXPECT_EQ(s.RoundNames[0].Trimmed(), "Opening Round");
    EXPECT_EQ(s.RegionLocations[4].Trimmed(), "Dome");
    EXPECT_EQ(s.PlayerIDCaption.Trimmed(), QString(kPlayerIdCaption));
    EXPECT_EQ(s.PlayerInfoCaptions[0].Trimmed(), QString(kPlayerNameCaption));
    // The play-in game: region 3, its two teams, not yet played; its slot shows both.
    EXPECT_EQ(s.PlayInRegion.Trimmed(), "3");
    EXPECT_EQ(p.PlayInTeams[0].Name.Trimmed(), QString(kPlayInTeams[0]));
    EXPECT_EQ(p.PlayInTeams[1].Name.Trimmed(), QString(kPlayInTeams[1]));
    EXPECT_EQ(p.PlayInWinner, 0);
    EXPECT_EQ(p.TeamAbbreviations[kPlayInSlot - 1].Trimmed(), "16?");
    // Teams at the corners of each region, their short names and the seeds of the template.
    for (int slot : {1, 2, 16, 17, 32, 33, 35, 48, 49, 64}) {
        const auto at = static_cast<std::size_t>(slot - 1);
        EXPECT_EQ(p.TeamNames[at].Trimmed(), SeasonTeam(slot)) << slot;
        EXPECT_EQ(p.TeamAbbreviations[at].Trimmed(), SeasonShortName(slot)) << slot;
    }
    EXPECT_EQ(p.TeamSeeds[0], 1);
    EXPECT_EQ(p.TeamSeeds[1], 16);
    // Scoring: the points per round, seed points with their multipliers, two tie breakers.
    EXPECT_EQ(s.UseStandardScoring.Trimmed(), "Y");
    EXPECT_EQ(s.RoundPoints, kRoundPoints);
    EXPECT_EQ(s.UseSeedScoring.Trimmed(), "Y");
    EXPECT_EQ(s.SeedScoringMethod, kSeedScoringMethod);
    EXPECT_EQ(s.SeedPliers, kSeedPliers);
    EXPECT_EQ(s.TieBreakersOff, 0);
    EXPECT_EQ(s.TieBreakers, kTieBreakerCodes);
    EXPECT_EQ(reader.pool.Players.PlayerCount, 0);
}

}  // namespace kv::test
