// The organiser enters two rounds of results on the board and sends the reports out: web pages,
// PDF, an export file, the web site over FTP and a report by mail.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <set>

#include "FakeComposer.h"
#include "LoopbackServer.h"
#include "Season.h"
#include "SeasonPages.h"
#include "SeasonReports.h"
#include "SetupStage.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/Cp1252.h"
#include "web/ui/frmFTP.h"
#include "web/ui/frmWebSite.h"

namespace kv::test {
namespace {

// The winners the organiser clicks, as team slots 1-64: in first-round game g (slots 2g-1 and
// 2g) the lower slot wins unless g is a multiple of 3; in second-round game k (1-16, fed by
// first-round games 2k-1 and 2k) the first game's winner goes on unless k is even.
int FirstRoundWinner(int game) {
    return game % 3 == 0 ? 2 * game : 2 * game - 1;
}
int SecondRoundWinner(int k) {
    return k % 2 == 0 ? FirstRoundWinner(2 * k) : FirstRoundWinner(2 * k - 1);
}

// The round 1-6 of game 1-63.
int RoundOfGame(int game) {
    return game <= 32 ? 1 : game <= 48 ? 2 : game <= 56 ? 3 : game <= 60 ? 4 : game <= 62 ? 5 : 6;
}

// The team slot a player's pick names: in games 1-60 the winner's position 0-15 in its region,
// in the semifinals and the final the side (0 or 1) whose game's pick goes on; 0 for none.
int PickedSlot(const std::array<int16_t, 64>& picks, int game) {
    const int code = picks[static_cast<std::size_t>(game - 1)];
    if (game > 60) {
        if (code != 0 && code != 1) return 0;
        const int firstFeeder = game == 61 ? 57 : game == 62 ? 59 : 61;
        return PickedSlot(picks, firstFeeder + code);
    }
    if (code < 0 || code > 15) return 0;
    const int region = game <= 32   ? (game - 1) / 8
                       : game <= 48 ? (game - 33) / 4
                       : game <= 56 ? (game - 49) / 2
                                    : game - 57;
    return 16 * region + code + 1;
}

// The seeds of a region's positions 0-15 in the bracket the season's template lays out.
constexpr int kRegionSeeds[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

// What a correct pick of the team in slot `slot` earns in round `round` by the scoring the
// organiser set up: the round's points and the team's seed times the round's multiplier.
int PickPoints(int slot, int round) {
    return kRoundPoints[round - 1] + kRegionSeeds[(slot - 1) % 16] * kSeedPliers[round - 1];
}

// A player's standing after two rounds: the points of his correct picks, the points still
// possible (those and every later pick of a team still in), his correct picks by round.
struct Standing {
    int points = 0;
    int possible = 0;
    int correct[2] = {0, 0};
};

Standing ExpectedStanding(const Pool& pool, int player) {
    Standing standing;
    const auto& picks = pool.Players.Picks[player];
    std::set<int> stillIn;
    for (int k = 1; k <= 16; ++k) stillIn.insert(SecondRoundWinner(k));
    for (int game = 1; game <= 63; ++game) {
        const int round = RoundOfGame(game);
        const int picked = PickedSlot(picks, game);
        if (round <= 2) {
            const int winner = round == 1 ? FirstRoundWinner(game) : SecondRoundWinner(game - 32);
            if (picked != winner) continue;
            standing.points += PickPoints(picked, round);
            ++standing.correct[round - 1];
        } else if (stillIn.count(picked)) {
            standing.possible += PickPoints(picked, round);
        }
    }
    standing.possible += standing.points;
    return standing;
}

QPoint LabelCentre(BoardPane& pane, int round, int index) {
    return pane.Widget()->PixelAt(pane.board.model.Panel(round, index).TeamRect().center());
}

// The Results node of the player tree, clicked; then every winner's label on the board.
void EnterResults(Season& season) {
    BoardPane& pane = *season.Main().findChild<BoardPane*>();
    PlayerView& tree = *pane.Tree();
    const QList<QTreeWidgetItem*> nodes = tree.findItems("Results", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    tree.scrollToItem(nodes[0]);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(nodes[0]).center());
    ASSERT_EQ(season.Ctx().CurrentGrid, "Results");
    BoardWidget& board = *pane.Widget();
    for (int game = 1; game <= 32; ++game)
        QTest::mouseClick(&board, Qt::LeftButton, {}, LabelCentre(pane, 1, FirstRoundWinner(game) - 1));
    // A second-round game's side is the first-round game's winner label (index game - 1).
    for (int k = 1; k <= 16; ++k)
        QTest::mouseClick(&board, Qt::LeftButton, {}, LabelCentre(pane, 2, (SecondRoundWinner(k) - 1) / 2));
}

// The Preferences window: the Report Selection window before each report, mail through the
// desktop mail program with a PDF attached, direct internet access.
void SetPreferences(Season& season) {
    season.drive["Prefs"] = [](QDialog* d) {
        d->findChild<QCheckBox*>("C_DisplayPrintit")->setChecked(true);
        d->findChild<QComboBox*>("MailType")->setCurrentIndex(2);
        d->findChild<QComboBox*>("CB_AttachType")->setCurrentIndex(1);
        d->findChild<QComboBox*>("CB_AccessType")->setCurrentIndex(1);
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
        return d->result();
    };
    season.Trigger("MNU_View_Preferences");
    ASSERT_TRUE(season.shown.contains("Prefs"));
}

// Report Options, Web tab: the season's report pages go into a folder of its own.
void SetReportFolder(Season& season, const QString& folder) {
    QDir().mkpath(folder);
    season.drive["frmReportOptions"] = [&folder](QDialog* d) {
        QTabBar* bar = d->findChild<QTabBar*>("ReportStrip");
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == "Web") QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        auto* box = d->findChild<QLineEdit*>("TXT_ReportDir");
        box->selectAll();
        QTest::keyClicks(box, folder);
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok(6)"), Qt::LeftButton);
        return d->result();
    };
    season.Trigger("MNU_Report_Options");
    ASSERT_TRUE(season.shown.contains("frmReportOptions"));
}

// The boxes shown since the last look, each by the start of its text.
void ExpectNewBoxes(Season& season, qsizetype& seen, const QStringList& starts) {
    const QStringList texts = season.ui.BoxTexts().mid(seen);
    seen += texts.size();
    EXPECT_EQ(texts.size(), starts.size()) << texts.join("\n---\n").toStdString();
    for (qsizetype i = 0; i < std::min(texts.size(), starts.size()); ++i)
        EXPECT_TRUE(texts[i].startsWith(starts[i])) << texts[i].toStdString();
}

// The package's boxes: the scenario count asked (answered Yes), and the reports this pool cannot
// give yet left out.
const QStringList kPackageBoxes = {"There are currently 32,768 scenarios",
                                   "Tourament Scenarios - The teams in the Finals have not been determined yet.",
                                   "Tournament Rules - No Tournament Rules were found.",
                                   "Tournament Prizes - No Tournament Prizes were found.",
                                   "Tournament News - No Tournament News were found."};

// Whether the text of a PDF has a standings line of the player: his name, then his points.
bool HasStandingsLine(const QString& text, const QString& player, int points) {
    const QRegularExpression row(QRegularExpression::escape(player) + " " + QString::number(points) + "\\b");
    for (const QString& line : text.split('\n'))
        if (row.match(line.simplified()).hasMatch()) return true;
    return false;
}

}  // namespace

void ResultsAndReports(Season& season) {
    Pool& pool = season.Ctx().pool;
    ASSERT_FALSE(season.playerIds.isEmpty());
    qsizetype seen = season.ui.BoxTexts().size();
    const QString reports = season.folder.Path("reports");
    SetReportFolder(season, reports);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(pool.Setup.ReportFolder.Trimmed(), reports);

    // The clicked winners become the pool's results; the reports below show whether they did.
    EnterResults(season);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The seed points count the template's seeds.
    for (int slot = 1; slot <= 64; ++slot)
        ASSERT_EQ(pool.Pairings.TeamSeeds[static_cast<std::size_t>(slot - 1)], kRegionSeeds[(slot - 1) % 16]) << slot;
    std::map<QString, Standing> expected;
    for (int p = 1; p <= pool.Players.PlayerCount; ++p)
        expected[pool.Players.PlayerID[p].Trimmed()] = ExpectedStanding(pool, p);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(season.playerIds.size()));
    int scoring = 0;
    for (const auto& [id, standing] : expected) scoring += standing.points > 0;
    EXPECT_GT(scoring, 0) << "the season's picks and results give nobody a point";

    SetPreferences(season);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExpectNewBoxes(season, seen, {});

    // Current Standings as a web page: every player with his points, round by round.
    RunReport(season, "MNU_Print_Current_Standings", "BUT_Web");
    {
        const QString page = reports + "/currentstandings.html";
        ASSERT_TRUE(QFileInfo::exists(page));
        const QList<QStringList> rows = TableRows(FromCp1252(ReadAll(page)));
        for (const auto& [id, standing] : expected) {
            const QStringList row = RowOf(rows, id, 1);
            ASSERT_GE(row.size(), 9) << id.toStdString();
            EXPECT_EQ(row[2], QString::number(standing.points)) << id.toStdString();
            EXPECT_EQ(row[3], QString::number(standing.possible)) << id.toStdString();
            // The pick breakdown: correct picks of each round.
            EXPECT_EQ(row[7], QString::number(standing.correct[0])) << id.toStdString();
            EXPECT_EQ(row[8], QString::number(standing.correct[1])) << id.toStdString();
        }
    }

    // Player Scenarios as a web page: the current points of each player.
    season.ui.QueueAnswer(MsgYes);  // every scenario of the fifteen games left
    RunReport(season, "MNU_Print_Player_Scenarios", "BUT_Web");
    ExpectNewBoxes(season, seen, {"There are currently 32,768 scenarios"});
    {
        const QString page = reports + "/playerscenarios.html";
        ASSERT_TRUE(QFileInfo::exists(page));
        const QList<QStringList> rows = TableRows(FromCp1252(ReadAll(page)));
        for (const auto& [id, standing] : expected) {
            const QStringList row = RowOf(rows, id, 0);
            ASSERT_GE(row.size(), 7) << id.toStdString();
            EXPECT_EQ(row[6], QString::number(standing.points)) << id.toStdString();
        }
    }

    // Current Standings as a PDF: each player's line holds his name and points.
    season.ui.QueuePath(season.folder.Path("standings.pdf"));
    RunReport(season, "MNU_Print_Current_Standings", "BUT_PDF");
    {
        const QString text = Pdftotext(season.folder.Path("standings.pdf"));
        EXPECT_TRUE(text.contains("Current Standings")) << text.toStdString();
        for (const auto& [id, standing] : expected)
            EXPECT_TRUE(HasStandingsLine(text, id, standing.points)) << id.toStdString() << "\n" << text.toStdString();
    }

    // Current Standings exported: the name and total points of each player, one record each.
    season.DriveDelimitedExport({season.Ctx().pool.Setup.PlayerIDCaption.Trimmed(), "Total Points"});
    const QString exportFile = season.folder.Path("standings.txt");
    season.ui.QueuePath(exportFile);
    RunReport(season, "MNU_Print_Current_Standings", "BUT_Export");
    {
        QStringList records = FromCp1252(ReadAll(exportFile)).split("\r\n", Qt::SkipEmptyParts);
        QStringList wanted;
        for (const auto& [id, standing] : expected) wanted << QString("\"%1\",%2").arg(id).arg(standing.points);
        records.sort();
        wanted.sort();
        EXPECT_EQ(records, wanted);
    }

    // The Report Package as web pages, then as one PDF.
    season.ui.QueueAnswer(MsgYes);
    RunReport(season, "MNU_ReportPackage", "BUT_Web");
    ExpectNewBoxes(season, seen, kPackageBoxes);
    {
        const QString index = reports + "/reportpackage/reportpackage.html";
        ASSERT_TRUE(QFileInfo::exists(index));
        const QString html = FromCp1252(ReadAll(index));
        for (const char* page : {"currentstandings.html", "playerscenarios.html"})
            EXPECT_TRUE(html.contains(QString("<a href=\"%1\">").arg(page))) << page;
        const QList<QStringList> rows =
            TableRows(FromCp1252(ReadAll(reports + "/reportpackage/currentstandings.html")));
        for (const auto& [id, standing] : expected)
            EXPECT_EQ(RowOf(rows, id, 1).value(2), QString::number(standing.points)) << id.toStdString();
    }
    season.ui.QueuePath(season.folder.Path("package.pdf"));
    season.ui.QueueAnswer(MsgYes);
    RunReport(season, "MNU_ReportPackage", "BUT_PDF");
    ExpectNewBoxes(season, seen, kPackageBoxes);
    {
        const QString text = Pdftotext(season.folder.Path("package.pdf"));
        for (const char* title : {"Current Standings", "Player Scenarios"}) EXPECT_TRUE(text.contains(title)) << title;
        for (const auto& [id, standing] : expected)
            EXPECT_TRUE(HasStandingsLine(text, id, standing.points)) << id.toStdString() << "\n" << text.toStdString();
    }

    // The web site, built and uploaded to the FTP server set in the FTP Manager.
    LoopbackServer ftp;
    QDir().mkpath(season.folder.Path("ftp/site"));
    ASSERT_TRUE(ftp.Start("ftp_stand_in.py",
                          {"--home", season.folder.Path("ftp"), "--user", "organiser", "--password", "ftp-secret"}))
        << ftp.Error().toStdString();
    season.drive["frmFTP"] = [&ftp](QDialog* d) {
        auto* w = qobject_cast<frmFTP*>(d);
        w->txtHostName->setText("127.0.0.1:" + QString::number(ftp.Port()));
        w->txtUserName->setText("organiser");
        w->txtPassword->setText("ftp-secret");
        w->txtRemoteDirectory->setText("site");
        w->lbFTPAction->setCurrentIndex(1);
        w->AppliesWebSite->setChecked(true);
        QTest::mouseClick(w->BUT_Ok, Qt::LeftButton);
        return d->result();
    };
    season.Trigger("MNU_Tools_FTP_Manager");
    season.drive["frmWebSite"] = [](QDialog* d) {
        auto* w = qobject_cast<frmWebSite*>(d);
        w->lstWebSiteHome->setCurrentIndex(w->lstWebSiteHome->findText("Index"));
        QTest::mouseClick(w->BUT_Ok, Qt::LeftButton);
        return d->result();
    };
    season.ui.QueueAnswer(MsgYes);  // the site's package: every scenario
    season.ui.QueueAnswer(MsgYes);  // upload the site
    season.Trigger("MNU_Tools_WebSite");
    ExpectNewBoxes(season, seen,
                   kPackageBoxes + QStringList{"The web site has been created.  Would you like to FTP upload"});
    {
        const QString site = reports + "/website";
        ASSERT_TRUE(QFileInfo::exists(site + "/index.html"));
        QStringList local;
        for (QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            local << QDir(site).relativeFilePath(it.next());
        ASSERT_FALSE(local.isEmpty());
        for (const QString& name : local)
            EXPECT_EQ(ReadAll(season.folder.Path("ftp/site/" + name)), ReadAll(site + "/" + name))
                << name.toStdString();
        const QList<QStringList> rows =
            TableRows(FromCp1252(ReadAll(season.folder.Path("ftp/site/currentstandings.html"))));
        for (const auto& [id, standing] : expected)
            EXPECT_EQ(RowOf(rows, id, 1).value(2), QString::number(standing.points)) << id.toStdString();
    }

    // Current Standings mailed: the mail program gets the report's title and its PDF.
    FakeComposer composer(season.folder.Path("composer"));
    RunReport(season, "MNU_Print_Current_Standings", "BUT_Mail");
    {
        const QStringList args = composer.Arguments();
        const qsizetype subject = args.indexOf("--subject");
        ASSERT_GE(subject, 0) << args.join(' ').toStdString();
        EXPECT_EQ(args.value(subject + 1), "Current Standings");
        const qsizetype attach = args.indexOf("--attach");
        ASSERT_GE(attach, 0) << args.join(' ').toStdString();
        const QString pdf = args.value(attach + 1);
        EXPECT_TRUE(pdf.endsWith(".pdf")) << pdf.toStdString();
        const QString text = Pdftotext(pdf);
        for (const auto& [id, standing] : expected)
            EXPECT_TRUE(HasStandingsLine(text, id, standing.points)) << id.toStdString() << "\n" << text.toStdString();
    }

    // The season goes on with the results saved.
    season.Trigger("MNU_Game_Save");
    EXPECT_FALSE(pool.PoolChanged);
    ExpectNewBoxes(season, seen, {});
    season.ui.ExpectQueuesEmpty();
    season.drive.clear();
}

}  // namespace kv::test
