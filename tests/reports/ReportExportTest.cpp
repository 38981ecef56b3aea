#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <stdexcept>

#include "FakeUserInterface.h"
#include "FinalFourPool.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "reports/ReportEngine.h"
#include "reports/ReportExport.h"
#include "reports/StandingsReport.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// The export branch of a report run: the Export Properties choices (answered by a script), the
// export file, the records the standings writer sends and the hand-off to the text editor.
class ReportExportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    ReportExport exporter{engine};
    TempFolder folder;
    ReportRun& run = ctx.report;
    std::function<void(ExportChoices&)> answer;
    int windowsShown = 0;

    void SetUp() override {
        NewPool(ctx);
        for (int slot = 1; slot <= 64; ++slot)
            ctx.pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        test::DecideFinalFour(ctx.pool, 0, 3, "Player ");
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "1";
        engine.RegisterWriter("ST", WriteStandingsReport);
        exporter.showExportWindow = [this](ExportChoices& choices) {
            ++windowsShown;
            choices.Load();  // as the window does when it opens
            if (answer) answer(choices);
        };
        exporter.Install();
    }

    QString IdCaption() const { return ctx.pool.Setup.PlayerIDCaption.Trimmed(); }

    // The user picks the type and the box texts, adds the named fields in this order and presses Ok.
    void Choose(const QString& type, const QString& delimiter, const QString& qualifier, const QStringList& names) {
        answer = [=](ExportChoices& choices) {
            choices.ChooseType(type);
            // The boxes can be typed in only while they are enabled.
            if (choices.BoxesEnabled()) {
                choices.delimiterText = delimiter;
                choices.qualifierText = qualifier;
            }
            for (const QString& name : names) {
                const int row = static_cast<int>(choices.SelectFrom().indexOf(name));
                ASSERT_GE(row, 0) << name.toStdString();
                choices.SelectFromClicked({row});
                choices.Add();
            }
            EXPECT_TRUE(choices.Ok());
        };
    }

    void Run(const QString& code = "ST") {
        run.ReportCode = code;
        run.StandingsType = "C";
        engine.RunReport();
    }

    QString EditorTarget(const QString& path) const {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
};

// xmllint's exit code (0: well formed) and what it said.
std::pair<int, QString> Xmllint(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("xmllint", {"--noout", path});
    if (!p.waitForFinished(test::kPatienceMs)) return {-1, "xmllint did not run"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

TEST_F(ReportExportTest, XmlFileIsWellFormedWithMarkupAndAccentsInNames) {
    // Player 1 picks the team of slot 17 to win it all.
    ctx.pool.Pairings.TeamNames[16].Set("A & B <C>");
    ctx.pool.Players.PlayerID[2].Set(QString::fromUtf8("Zoë \"Zed\" O'Brien"));
    const QString champion = "Predicted " + ctx.pool.Setup.RoundNames[6].Trimmed();
    Choose("X", ",", "\"", {"Place", IdCaption(), champion, "Total Points"});
    const QString path = folder.Path("standings.xml");
    ui.QueuePath(path);
    Run();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    EXPECT_EQ(ui.lastChooserTitle, "Save Export File As");
    EXPECT_EQ(ui.lastFilters.value(0).patterns, "*.xml");
    EXPECT_TRUE(ui.lastOverwritePrompt);
    const QByteArray bytes = test::ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n<CURRENT_STANDINGS_REPORT>\r\n<STANDING>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</STANDING>\r\n</CURRENT_STANDINGS_REPORT>\r\n"));
    EXPECT_EQ(bytes.count("<STANDING>"), 3);
    // No encoding is declared, so the names are in UTF-8.
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("<PLAYERID>Zoë &quot;Zed&quot; O&apos;Brien</PLAYERID>").toUtf8()));
    EXPECT_TRUE(bytes.contains("<PREDICTION>A &amp; B &lt;C&gt;</PREDICTION>"));
    const auto [code, said] = Xmllint(path);
    EXPECT_EQ(code, 0) << said.toStdString();
    EXPECT_EQ(ui.openedTargets, QStringList{EditorTarget(path)});
    EXPECT_EQ(windowsShown, 1);
}

// The chooser proposes the report's title as the file's name, with the type's extension, in the
// pool's report folder (made when it is not there yet), wherever the last chooser was.
TEST_F(ReportExportTest, TheChooserProposesTheReportsNameInThePoolsReportFolder) {
    ctx.pool.Setup.ReportFolder.Set(folder.Path("office reports"));
    // The last chooser was used elsewhere.
    QDir().mkpath(folder.Path("elsewhere"));
    ui.QueuePath(folder.Path("elsewhere/a.kv"));
    ctx.iface.ShowOpenDialog(nullptr, "All Files (*.*)|*.*", "Elsewhere", folder.Path("elsewhere"));
    const struct {
        const char* type;
        const char* extension;
    } cases[] = {{"X", "xml"}, {"D", "txt"}, {"E", "xls"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Choose(c.type, ",", "\"", {"Place", "Total Points"});
        ui.QueuePath("");  // cancelled
        Run();
        EXPECT_EQ(ui.lastChooserTitle, "Save Export File As");
        EXPECT_EQ(ui.lastChooserFolder, folder.Path("office reports/Current Standings.") + c.extension);
        EXPECT_TRUE(QFileInfo(folder.Path("office reports")).isDir());
    }
}

// A delimited file reads back field by field through Python's csv module, quotes in names included.
TEST_F(ReportExportTest, DelimitedFileReadsBackThroughPythonCsv) {
    ctx.pool.Players.PlayerID[1].Set(QString::fromUtf8("Pat \"The Hat\" Doe, Jr."));
    ctx.pool.Players.PlayerID[2].Set(QString::fromUtf8("Zoë"));
    Choose("D", ",", "\"", {IdCaption(), "Total Points", "Place"});
    const QString path = folder.Path("standings");  // no extension typed
    ui.QueuePath(path);
    Run();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    const QString file = path + ".txt";
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray bytes = test::ReadAll(file);
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(bytes.contains("Zo\xEB"));  // code page 1252
    const QString json = test::RunTool(
        "python3", {"-c",
                    "import csv,json,sys\n"
                    "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                    "    print(json.dumps(list(csv.reader(f))))\n",
                    file});
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    ASSERT_EQ(rows.size(), 3) << json.toStdString();
    QStringList names;
    for (const QJsonValue& row : rows) {
        ASSERT_EQ(row.toArray().size(), 3) << json.toStdString();
        names << row.toArray()[0].toString();
        bool number = false;
        row.toArray()[1].toString().toInt(&number);
        EXPECT_TRUE(number) << json.toStdString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Pat \"The Hat\" Doe, Jr.", "Player 3", QString::fromUtf8("Zoë")}));
    EXPECT_EQ(ui.openedTargets, QStringList{EditorTarget(file)});
}

// A spreadsheet file is tab-separated text named .xls; a name that is a formula arrives as text.
TEST_F(ReportExportTest, SpreadsheetValueThatIsAFormulaGetsItsApostrophe) {
    ctx.pool.Players.PlayerID[1].Set("=1+1");
    Choose("E", ",", "\"", {IdCaption(), "Total Points"});
    const QString path = folder.Path("standings");
    ui.QueuePath(path);
    Run();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    EXPECT_EQ(ui.lastFilters.value(0).patterns, "*.xls");
    const QStringList lines = QString::fromLatin1(test::ReadAll(path + ".xls")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QStringList formula = lines.filter("=1+1");
    ASSERT_EQ(formula.size(), 1);
    EXPECT_TRUE(formula[0].startsWith("'=1+1\t")) << formula[0].toStdString();
    EXPECT_FALSE(lines.join("").contains('"'));
}

// Cancelling the window or the file chooser writes no file, shows nothing and hands nothing over.
TEST_F(ReportExportTest, CancellingEitherStepWritesNoFile) {
    const QString path = folder.Path("never.txt");
    answer = [](ExportChoices& choices) { choices.Cancel(); };
    Run();
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(run.ExportCancelled, "Y");

    Choose("D", ",", "\"", {"Place"});
    ui.QueuePath("");
    Run();
    EXPECT_EQ(windowsShown, 2);
    EXPECT_EQ(run.ExportCancelled, "Y");
    EXPECT_EQ(run.OutputFileCancelled, "Y");

    EXPECT_TRUE(QDir(folder.Path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_NE(run.ReportStatus, "W");
}

// The closing root is written after the job also when the writer stopped on an error; the file
// keeps what was written and nothing is handed over.
TEST_F(ReportExportTest, ClosingRootAfterAWriterFailure) {
    const struct {
        const char* name;
        bool throws;
        QString message;
    } cases[] = {
        {"stops", false, "An error occurred printing the summary."},
        {"throws", true, "An error has occurred trying to print the report.\n\nError: 5/disk on fire"},
    };
    for (const auto& c : cases) {
        engine.RegisterWriter("TS", [&c](ReportEngine& e) {
            e.writeExportLine("<SUMMARY>");
            e.writeExportLine("<TEAM_NAME>Team 1</TEAM_NAME>");
            e.writeExportLine("</SUMMARY>");
            if (c.throws) throw std::runtime_error("disk on fire");
            e.Context().iface.ShowMessage(c.message);
            e.Run().ReportStatus = "Y";
        });
        Choose("X", ",", "\"", {"Team Name"});
        const QString path = folder.Path(QString("summary-%1.xml").arg(c.name));
        ui.QueuePath(path);
        ui.openedTargets.clear();
        Run("TS");
        EXPECT_TRUE(ui.BoxTexts().contains(c.message)) << c.name << ": " << ui.BoxTexts().join("|").toStdString();
        EXPECT_EQ(test::ReadAll(path),
                  "<?xml version=\"1.0\"?>\r\n<TOURNAMENT_SUMMARY>\r\n<SUMMARY>\r\n<TEAM_NAME>Team 1</TEAM_NAME>\r\n"
                  "</SUMMARY>\r\n</TOURNAMENT_SUMMARY>\r\n")
            << c.name;
        EXPECT_TRUE(ui.openedTargets.isEmpty()) << c.name;
        EXPECT_EQ(Xmllint(path).first, 0) << c.name;
    }
}

TEST_F(ReportExportTest, FileThatCannotBeOpenedEndsTheRunWithItsMessage) {
    Choose("D", ",", "\"", {"Place"});
    const QString path = folder.Path("missing/standings.txt");
    ui.QueuePath(path);
    Run();
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to open " + path + ".\n\nError: "))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(run.ExportCancelled, "Y");
    EXPECT_EQ(run.OutputFileCancelled, "Y");
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// A file whose writing failed (a full disk) is not handed over as written, and the file that was
// there keeps its contents.
TEST_F(ReportExportTest, FailedWriteIsToldWhenClosingAndKeepsTheOldFile) {
    const QString path = folder.Path("standings.txt");
    ASSERT_TRUE(test::WriteAll(path, "old\r\n"));
    exporter.File().fault = [](SafeFileWriter::Step step) { return step == SafeFileWriter::Step::Write; };
    Choose("D", ",", "\"", {"Place"});
    ui.QueuePath(path);
    Run();
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to close " + path + ".\n\nError: "))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(run.OutputFileCancelled, "Y");
    EXPECT_NE(run.ReportStatus, "W");
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_EQ(test::ReadAll(path), "old\r\n");
}

}  // namespace
}  // namespace kv
