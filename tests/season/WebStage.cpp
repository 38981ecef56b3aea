// A player enters on the web: the organiser generates the entry page and the Perl entry script
// with Remote > Deploy via Web into the folder a loopback lighttpd serves, the player fills the
// page in headless chromium and submits, and the organiser loads what the script stored with
// Remote > Load Web Picks > From a File...
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <array>
#include <random>

#include "EntryScriptTestSupport.h"
#include "LighttpdServer.h"
#include "Season.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "shell/ui/ProgramReports.h"
#include "web/ui/Web.h"
#include "web/ui/WebIn.h"

namespace kv::test {
namespace {

// The web player and what they type.
const QString kWebPlayer = "Webfoot";
const QString kWebComment = "Count me in & <good luck>";
constexpr int kWebTieBreaker = 143;
constexpr unsigned kBracketSeed = 37;

// A push button clicked; an option or a check box pressed with the space bar, as a click lands
// only on its indicator or text.
void Press(QAbstractButton* button) {
    if (!button->isCheckable()) return QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// As a user types into a box: focus, everything selected, then the keys.
void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

bool IsMailCaption(const QString& caption) { return caption.contains("Mail", Qt::CaseInsensitive); }

// The text player information fields 1-3 the pool uses, by their captions.
std::array<bool, 3> UsedInfoFields(const SetupRecord& s) {
    std::array<bool, 3> used{};
    for (std::size_t n = 0; n < 3; ++n) {
        const QString caption = s.PlayerInfoCaptions[n].Trimmed();
        used[n] = !caption.isEmpty() && caption != "(Not used)";
    }
    return used;
}

QString InfoTyped(const SetupRecord& s, std::size_t n) {
    return IsMailCaption(s.PlayerInfoCaptions[n].Trimmed()) ? QString("webfoot@example.org")
                                                             : QString("555-01%1").arg(n + 40);
}

// The bracket the player means to submit: winner[g] the slot index (0-63) picked in game g, drawn
// game by game from the two teams the earlier picks put into it.
std::array<int, 64> PlannedWinners() {
    std::mt19937 rng(kBracketSeed);
    std::array<int, 64> winner{};
    for (int g = 1; g <= kGameCount; ++g) {
        const std::array<int, 2> teams = g <= LastGameOfBoardRound(1)
                                             ? std::array<int, 2>{2 * g - 2, 2 * g - 1}
                                             : std::array<int, 2>{winner[FeedingGame(g, 1)], winner[FeedingGame(g, 2)]};
        winner[g] = teams[rng() % 2];
    }
    return winner;
}

// The winner code the pool keeps for game g of that bracket.
int StoredCode(const std::array<int, 64>& winner, int g) {
    if (IsRegionalGame(g)) return PositionOfSlot(winner[g] + 1);
    return winner[g] == winner[FeedingGame(g, 1)] ? 0 : 1;
}

// The fields of a form post (application/x-www-form-urlencoded), in order, as bytes.
EntryPost ParsePost(const QByteArray& body) {
    EntryPost post;
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        post.fields.append({QByteArray::fromPercentEncoding(pair.left(eq)), QByteArray::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return post;
}

// Runs the browser harness on the plan; its report, empty (with the failure recorded) when it
// did not give one.
QJsonObject RunBrowser(const TempFolder& folder, const QJsonObject& plan) {
    const QString node = QStandardPaths::findExecutable("node");
    const QString chromium = QStandardPaths::findExecutable("chromium");
    EXPECT_FALSE(node.isEmpty()) << "node (Debian package nodejs) is missing: run scripts/install-deps";
    EXPECT_FALSE(chromium.isEmpty()) << "chromium is missing: run scripts/install-deps";
    if (node.isEmpty() || chromium.isEmpty()) return {};
    EXPECT_TRUE(WriteAll(folder.Path("web/plan.json"), QJsonDocument(plan).toJson()));
    QProcess browser;
    browser.start(node, {QStringLiteral(KV_SEASON_DIR "/web_stage_browser.js"), chromium, folder.Path("web/plan.json"),
                         folder.Path("web/profile")});
    EXPECT_TRUE(browser.waitForFinished(test::kPatienceMs)) << "the browser run did not end";
    const QByteArray out = browser.readAllStandardOutput();
    const QJsonObject report = QJsonDocument::fromJson(out).object();
    EXPECT_FALSE(report.isEmpty()) << out.toStdString() << browser.readAllStandardError().toStdString();
    EXPECT_FALSE(report.contains("error")) << report["error"].toString().toStdString();
    return report.contains("error") ? QJsonObject() : report;
}

}  // namespace

void PlayersEnterPicksOnTheWeb(Season& season) {
    LighttpdServer server;
    const QString root = season.folder.Path("web");
    ASSERT_TRUE(server.Start(root)) << server.ErrorLog().toStdString();
    const QString www = root + "/www";
    const QString dataFile = root + "/private/picks.kvw";
    const SetupRecord& setup = season.Ctx().pool.Setup;
    const std::array<bool, 3> usedInfo = UsedInfoFields(setup);

    // Remote > Deploy via Web: Advanced, every used player field asked (the e-mail address
    // required), comments allowed, the Perl script, its data file outside the document root,
    // drop-down team lists, the components written into the served folder.
    season.drive["Web"] = [&](QDialog* d) {
        auto* w = qobject_cast<Web*>(d);
        EXPECT_EQ(w->windowTitle(), "Deploy via Web");
        Press(w->RB_WebAdvanced);
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Overview");
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Player Information");
        for (std::size_t n = 0; n < 3; ++n) {
            if (!usedInfo[n]) continue;
            if (!w->Include[n]->isChecked()) Press(w->Include[n]);
            if (IsMailCaption(setup.PlayerInfoCaptions[n].Trimmed()) != w->Required[n]->isChecked()) Press(w->Required[n]);
        }
        if (!w->AllowComments->isChecked()) Press(w->AllowComments);
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Additional Comments");
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Web Script");
        Press(w->RB_ScriptPerl);
        Type(w->TXT_PerlBase, "#!/usr/bin/perl");
        Type(w->TXT_ScriptFile, "entry.pl");
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Data File");
        Type(w->TXT_DataFile, "picks.kvw");
        const qsizetype warned = season.ui.Boxes().size();
        Press(w->BUT_Next);
        // No data path yet: the wizard warns that the file would lie in the web folder.
        const QStringList warnings = season.ui.BoxTexts().mid(warned);
        EXPECT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.value(0).startsWith("No data path is set yet")) << warnings.join("|").toStdString();
        EXPECT_EQ(w->Heading->text(), "Path Locations");
        Type(w->TXT_ScriptPath, "/");
        Type(w->TXT_DataPath, root + "/private/");
        EXPECT_EQ(w->LAB_ActualData->text(), "Actual: " + dataFile);
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Entry Sheet Style");
        Press(w->RB_DropDown);
        Press(w->BUT_Next);
        EXPECT_EQ(w->Heading->text(), "Confirm Settings");
        Press(w->BUT_Next);
        EXPECT_EQ(w->BUT_Next->text(), "Finish");
        Type(w->TXT_WebFolderDir, www);
        if (!w->CB_SaveSettings->isChecked()) Press(w->CB_SaveSettings);
        Press(w->BUT_Next);
        return d->result();
    };
    qsizetype boxes = season.ui.Boxes().size();
    season.Trigger("MNU_DeployWeb");
    ASSERT_EQ(season.shown.last(), "Web");
    EXPECT_EQ(season.ui.BoxTexts().mid(boxes).size(), 1);  // only the data path warning
    // The page and the script in the served folder; the script runs there by its first line.
    const QString page = www + "/tournamententry.html";
    const QString script = www + "/entry.pl";
    ASSERT_TRUE(QFile::exists(page)) << QDir(www).entryList().join(" ").toStdString();
    ASSERT_TRUE(ReadAll(script).startsWith("#!/usr/bin/perl\n"));
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    EXPECT_EQ(season.ui.openedTargets.last(), QUrl::fromLocalFile(www).toString());
    const SetupRecord& stored = season.Ctx().pool.Setup;
    EXPECT_EQ(stored.WebDeployMethod.Trimmed(), "A");
    EXPECT_EQ(stored.ScriptType.Trimmed(), "P");
    EXPECT_EQ(stored.DataPath.Trimmed() + stored.DataFile.Trimmed(), dataFile);
    EXPECT_EQ(stored.WebFolder.Trimmed(), www);

    // The player: the page from the server, every field typed, every game picked, the comment
    // attached when the page offers it, Submit.
    const std::array<int, 64> winner = PlannedWinners();
    QJsonObject typed{{"PLAYERID", kWebPlayer}, {"TIEBREAKER", QString::number(kWebTieBreaker)}};
    for (std::size_t n = 0; n < 3; ++n)
        if (usedInfo[n]) typed[QString("PLAYERINFO%1").arg(n + 1)] = InfoTyped(setup, n);
    QJsonObject picks;
    for (int g = 1; g <= kGameCount; ++g) picks[QString::number(g)] = winner[g];
    const QJsonObject browser = RunBrowser(
        season.folder,
        {{"url", server.Url("/tournamententry.html")}, {"typed", typed}, {"picks", picks}, {"comment", kWebComment}});
    ASSERT_FALSE(browser.isEmpty());
    EXPECT_EQ(browser["errors"].toArray(), QJsonArray()) << QJsonDocument(browser["errors"].toArray()).toJson().toStdString();
    EXPECT_EQ(browser["unpickable"].toArray(), QJsonArray());
    EXPECT_EQ(browser["alerts"].toArray(), QJsonArray());
    EXPECT_EQ(browser["confirms"].toInt(), 1);
    EXPECT_EQ(browser["prompts"].toInt(), 1);

    // What the browser posted: the typed fields, the picks as chosen, the page's check number.
    const QJsonObject post = browser["post"].toObject();
    EXPECT_EQ(post["url"].toString(), server.Url("/entry.pl"));
    const EntryPost posted = ParsePost(post["body"].toString().toLatin1());
    for (const QString& field : typed.keys())
        EXPECT_EQ(posted.Get(field.toLatin1()), typed[field].toString().toLatin1()) << field.toStdString();
    for (int g = 1; g <= kGameCount; ++g)
        EXPECT_EQ(posted.Get("PICK" + QByteArray::number(g)), QByteArray::number(winner[g])) << "game " << g;
    EXPECT_EQ(posted.Get("PLAYERCOMMENT"), kWebComment.toLatin1());
    EXPECT_EQ(posted.Get("VALID"), season.program->Reports()->engine.entryService.CheckNumber.toLatin1());

    // The receipt: the entry's data block, then the entry shown to the player.
    EntryScriptValues values;
    values.poolSize = 64;
    values.allowComments = true;
    const QByteArray record = ExpectedRecord(values, posted);
    const QJsonObject answer = browser["answer"].toObject();
    const QByteArray receipt = answer["base64Encoded"].toBool() ? QByteArray::fromBase64(answer["body"].toString().toLatin1())
                                                                : answer["body"].toString().toLatin1();
    EXPECT_EQ(answer["status"].toInt(), 200) << server.ErrorLog().toStdString();
    EXPECT_TRUE(receipt.startsWith("<HTML>\r\n<!-- WEB PICK DATA\r\nSECTION=HEADER\r\n")) << receipt.left(300).toStdString();
    EXPECT_TRUE(receipt.contains("\r\n" + record)) << record.toStdString();
    const QString shown = browser["answerText"].toString();
    EXPECT_TRUE(shown.contains(kWebPlayer));
    // No markup of the page shows as text: each first-round pair on two lines, the footer's link.
    EXPECT_FALSE(shown.contains("<br>"));
    EXPECT_FALSE(shown.contains("<a "));
    // The champion with the tie breaker beneath.
    const QString champion = season.Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(winner[kFinalGame])].Trimmed();
    EXPECT_TRUE(receipt.contains("<P>" + champion.toLatin1() + "</P><P>&nbsp;</P><P>Tie Breaker: " +
                                 QByteArray::number(kWebTieBreaker) + "</P>"))
        << champion.toStdString();

    // The data file: outside the web folder, the receipt's header block, then the one record.
    const QByteArray data = ReadAll(dataFile);
    const QByteArray header = receipt.mid(receipt.indexOf("SECTION=HEADER"));
    EXPECT_TRUE(data.startsWith(header.left(header.indexOf("SECTION=DATA\r\n") + 14))) << data.left(400).toStdString();
    EXPECT_EQ(data.count("PLAYERID="), 1);
    EXPECT_TRUE(data.contains("SECTION=DATA\r\n" + record)) << data.toStdString();
    EXPECT_TRUE(data.endsWith("\r\n"));
    EXPECT_EQ(QDir(www).entryList(QDir::Files), (QStringList{"entry.pl", "tournamententry.html"}));

    // Remote > Load Web Picks > From a File...: Analyze Header, Start Import.
    QStringList counts, bad;
    season.drive["WebIn"] = [&](QDialog* d) {
        auto* w = qobject_cast<WebIn*>(d);
        EXPECT_EQ(w->windowTitle(), "Load Web Picks");
        if (!w->CB_Comments->isChecked()) Press(w->CB_Comments);
        Press(w->BUT_Analyze);
        EXPECT_EQ(w->TotalCount->text(), "1");
        EXPECT_TRUE(w->BUT_Import->isEnabled());
        Press(w->BUT_Import);
        counts = {w->GoodCount->text(), w->BadCount->text(), w->ProcessedCount->text()};
        for (int i = 0; i < w->BadPlayers->count(); ++i) bad << w->BadPlayers->item(i)->text();
        Press(w->But_Cancel);
        return d->result();
    };
    const int before = season.Ctx().pool.Players.PlayerCount;
    season.ui.QueuePath(dataFile);
    boxes = season.ui.Boxes().size();
    season.Trigger("MNU_Load_Web_File");
    ASSERT_EQ(season.shown.last(), "WebIn");
    EXPECT_EQ(counts, (QStringList{"1", "0", "1"}));
    EXPECT_EQ(bad, QStringList());
    // The player's comment comes with the entry.
    EXPECT_EQ(season.ui.BoxTexts().mid(boxes), QStringList{kWebPlayer + " had the following comment:\r\n\r\n" + kWebComment});
    EXPECT_TRUE(ReadAll(dataFile).endsWith("PROCESSED=Y\r\n"));
    EXPECT_FALSE(QFile::exists(dataFile + ".errors"));

    // The new player, with exactly the picks the browser submitted.
    const auto playerHolds = [&](const Pool& pool, int row) {
        const PlayerTable& p = pool.Players;
        EXPECT_EQ(p.PlayerID[row].Trimmed(), kWebPlayer);
        const QString info[3] = {p.PlayerInfo1[row].Trimmed(), p.PlayerInfo2[row].Trimmed(), p.PlayerInfo3[row].Trimmed()};
        for (std::size_t n = 0; n < 3; ++n)
            EXPECT_EQ(info[n], usedInfo[n] ? InfoTyped(setup, n) : QString()) << "field " << n + 1;
        for (int g = 1; g <= kGameCount; ++g)
            EXPECT_EQ(p.Picks[row][static_cast<std::size_t>(g - 1)], StoredCode(winner, g)) << "game " << g;
        EXPECT_EQ(p.Picks[row][kTieBreakerEntry - 1], kWebTieBreaker);
    };
    ASSERT_EQ(season.Ctx().pool.Players.PlayerCount, before + 1);
    for (int row = 1; row <= before; ++row)
        EXPECT_EQ(season.Ctx().pool.Players.PlayerID[row].Trimmed(), season.playerIds.value(row - 1));
    playerHolds(season.Ctx().pool, before + 1);
    season.playerIds << kWebPlayer;

    // Saved: the file holds the player and the deployment settings.
    boxes = season.ui.Boxes().size();
    season.Trigger("MNU_Game_Save");
    EXPECT_EQ(season.ui.BoxTexts().mid(boxes), QStringList());
    EXPECT_FALSE(season.Ctx().pool.PoolChanged);
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, season.poolPath));
    ASSERT_EQ(reader.pool.Players.PlayerCount, before + 1);
    playerHolds(reader.pool, before + 1);
    EXPECT_EQ(reader.pool.Setup.WebDeployMethod.Trimmed(), "A");
    EXPECT_EQ(reader.pool.Setup.DataPath.Trimmed() + reader.pool.Setup.DataFile.Trimmed(), dataFile);
    season.drive.clear();
    season.ui.ExpectQueuesEmpty();
}

}  // namespace kv::test
