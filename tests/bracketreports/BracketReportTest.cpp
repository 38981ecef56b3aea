#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <map>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/PickSheetReport.h"
#include "bracketreports/PrintedBracket.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "platform/PaperLayoutCheck.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::SetFlag;
using test::TempFolder;

// The bracket writer run through the report engine on a new pool of the asked size.
class BracketReportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;

    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "0";
        ctx.settings.WebDisplay = "0";
        for (const char* code : {"PS", "TR", "PP"}) engine.RegisterWriter(code, WritePickSheetReport);
        ctx.pool.Setup.TourneyName.Set("Spring <Classic>");
        ctx.pool.Setup.TieBreakers = {8, 0, 0};
    }
    void Size(int size) {
        test::UseFixtureBracket(ctx.pool, size);
        const char* regions[] = {"East", "West", "South", "Midwest"};
        for (std::size_t r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(regions[r]);
    }
    int AddPlayer(const char* id) {
        auto picks = ctx.pool.Pairings.GameResults;
        for (int g = PoolFirstGame(ctx.pool.Setup.PoolSize); g <= kFinalGame; ++g)
            picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(test::ChalkCode(g, 1));
        return test::AddPlayer(ctx.pool, id, picks);
    }
    void ChooseAll() {
        ctx.report.PrintPlayerFlags.assign(static_cast<std::size_t>(ctx.pool.Players.PlayerCount) + 1, 'Y');
        ctx.report.PrintPlayerFlags[0] = 'N';
    }
    void Run(const char* code) {
        ctx.report.ReportCode = code;
        ui.SetMousePointer(PointerHourglass);
        engine.RunReport();
    }
    QString Page(const QString& name) { return folder.Path("web/" + name); }
    QString Text(const QString& name) {
        QFile f(Page(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// The grid part of a page: the rows after the round headings.
QStringList GridRows(const QString& page) {
    const qsizetype start = page.indexOf("<tr valign=\"middle\">");
    const qsizetype end = page.lastIndexOf("</table>");
    QStringList rows;
    if (start < 0 || end < 0) return rows;
    const QString grid = page.mid(start, end - start);
    const QStringList parts = grid.split("  <tr>\r\n");
    for (qsizetype i = 1; i < parts.size(); ++i) rows << parts[i];
    return rows;
}

int CellsIn(const QString& row) {
    return static_cast<int>(row.count(QRegularExpression("^    <td ", QRegularExpression::MultilineOption)));
}

TEST_F(BracketReportTest, EveryPageOfEverySizeAndLayoutIsCleanHtmlWithItsRows) {
    struct Case {
        int size;
        int rows;  // grid rows, two-sided
        int oneSidedRows;
    } cases[] = {{64, 16, 32}, {32, 16, 32}, {16, 8, 16}, {8, 4, 8}, {4, 2, 4}, {2, 1, 2}};
    for (const Case& c : cases) {
        for (const char* style : {"D", "S"}) {
            for (const char* regions : {"Y", "N"}) {
                for (const char* code : {"PS", "TR", "PP"}) {
                    SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.size).arg(style, regions, code).toStdString());
                    Size(c.size);
                    SetFlag(ctx.pool.Report.WebBracketStyle, style);
                    SetFlag(ctx.pool.Report.IncludeRegionNames, regions);
                    ctx.pool.Players.PlayerCount = 0;
                    ctx.pool.Players.ResizePlayerArrays();
                    AddPlayer("O'Neil & <Sons>");
                    ChooseAll();
                    Run(code);
                    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
                    const QString name = QString(code) == "PS"   ? "tournamentpicksheet.html"
                                         : QString(code) == "TR" ? "tournamentresults.html"
                                                                 : "playerpicks.html";
                    EXPECT_EQ(test::XmllintComplaints(Page(name)), "");
                    const QString page = Text(name);
                    EXPECT_FALSE(page.contains("<Sons>"));
                    EXPECT_FALSE(page.contains("<Classic>"));
                    const QStringList rows = GridRows(page);
                    EXPECT_EQ(rows.size(), QString(style) == "D" ? c.rows : c.oneSidedRows);
                    if (c.size == 64 && QString(style) == "D") {
                        int most = 0;
                        for (const QString& r : rows) most = std::max(most, CellsIn(r));
                        EXPECT_EQ(most, QString(regions) == "Y" ? 13 : 11);
                    }
                    EXPECT_EQ(page.contains("align=\"Center\" rowspan"), QString(regions) == "Y");
                }
            }
        }
    }
}

TEST_F(BracketReportTest, GoldenPages) {
    struct Case {
        const char* golden;
        int size;
        const char* style;
        const char* regions;
        const char* code;
    } cases[] = {
        {"ps16_dual_regions.html", 16, "D", "Y", "PS"},
        {"tr2_single.html", 2, "S", "N", "TR"},
        {"tr2_dual_regions.html", 2, "D", "Y", "TR"},
        {"pp8_single_regions.html", 8, "S", "Y", "PP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Size(c.size);
        SetFlag(ctx.pool.Report.WebBracketStyle, c.style);
        SetFlag(ctx.pool.Report.IncludeRegionNames, c.regions);
        ctx.pool.Setup.ReportComments.Set("first\r\nsecond");
        ctx.pool.Players.PlayerCount = 0;
        ctx.pool.Players.ResizePlayerArrays();
        AddPlayer("Ann");
        ChooseAll();
        test::WinThrough(ctx.pool.Pairings.GameResults, 1, PoolFirstGame(c.size));
        Run(c.code);
        ASSERT_EQ(ctx.report.ReportStatus, "W");
        const QString name = QString(c.code) == "PS"   ? "tournamentpicksheet.html"
                             : QString(c.code) == "TR" ? "tournamentresults.html"
                                                       : "playerpicks.html";
        QFile f(Page(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(test::MatchesGolden(c.golden, f.readAll()));
        EXPECT_EQ(test::XmllintComplaints(test::GoldenPath(c.golden)), "");
    }
}

TEST_F(BracketReportTest, PlayerPicksWritesOnePageAChosenPlayerInIndexOrder) {
    Size(64);
    for (const char* id : {"zed", "Amy", "mo", "Bob"}) AddPlayer(id);
    ctx.report.PrintPlayerFlags = {'N', 'Y', 'N', 'Y', 'Y'};
    SetFlag(ctx.pool.Report.PlayerFilter, "5");
    // Route Using names information field 1: its value is written as a mail link.
    ctx.pool.Setup.RouteUsing = 1;
    ctx.pool.Report.ColumnLayout[5].Include[1] = 1;
    ctx.pool.Players.PlayerInfo1[4].Set("bob@example.com");
    Run("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    EXPECT_TRUE(Text("playerpicks.html").contains(">zed</td>"));
    EXPECT_TRUE(Text("playerpicks2.html").contains(">mo</td>"));
    EXPECT_TRUE(Text("playerpicks3.html").contains(">Bob</td>"));
    EXPECT_TRUE(Text("playerpicks3.html")
                    .contains(QRegularExpression("<a href=\"mailto:bob[^\"]*example.com\">bob@example.com</a>")));
    EXPECT_FALSE(QFileInfo::exists(Page("playerpicks4.html")));
    EXPECT_EQ(ctx.report.PlayerPickPage, std::vector<int>({0, 1, 0, 2, 3}));
    EXPECT_TRUE(ctx.pool.Report.PlayerFilter.Is("5"));  // put back
    QStringList progress = ui.workingTexts;
    for (const auto& [panel, text] : ui.statusTexts) progress << text;
    EXPECT_TRUE(progress.contains("Creating Player Picks report for mo (2 of 3)")) << progress.join("|").toStdString();

    // One chosen player: the one file without a number.
    ctx.report.PrintPlayerFlags = {'N', 'N', 'N', 'N', 'Y'};
    Run("PP");
    EXPECT_TRUE(Text("playerpicks.html").contains(">Bob</td>"));
    EXPECT_FALSE(QFileInfo::exists(Page("playerpicks2.html")));
}

// Every page lists every chosen player, in player order, its own entry marked; the list works
// from a page opened alone from the report folder.
TEST_F(BracketReportTest, EveryPlayerPicksPageOpenedAloneListsEveryChosenPlayer) {
    Size(64);
    for (const char* id : {"zed", "Amy", "mo", "Bob"}) AddPlayer(id);
    const struct {
        int style;
        const char* page;
        const char* selector;
    } cases[] = {
        {0, "playerpicks.html",
         "<a href=\"playerpicks3.html\">Bob</a> &nbsp;|&nbsp; <a href=\"playerpicks2.html\">mo</a> &nbsp;|&nbsp; zed"},
        {0, "playerpicks3.html",
         "Bob &nbsp;|&nbsp; <a href=\"playerpicks2.html\">mo</a> &nbsp;|&nbsp; <a href=\"playerpicks.html\">zed</a>"},
        {1, "playerpicks2.html",
         "<option value=\"playerpicks3.html\">Bob</option> <option selected=\"\" "
         "value=\"playerpicks2.html\">mo</option> "
         "<option value=\"playerpicks.html\">zed</option>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ctx.pool.Report.HyperlinkStyle = static_cast<int16_t>(c.style);
        ctx.report.PrintPlayerFlags = {'N', 'Y', 'N', 'Y', 'Y'};
        Run("PP");
        ASSERT_EQ(ctx.report.ReportStatus, "W");
        QString failure;
        const QString dom = test::BrowserDom(Page(c.page), folder.Path("profile"), &failure);
        ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
        EXPECT_EQ(test::SelectorOf(dom), c.selector);
    }
}

// Page numbers go past ten thousand: each chosen player has a page of their own on the web and on
// paper, and page 1 stays the first player's.
TEST_F(BracketReportTest, PlayerPicksOfTenThousandAndOnePlayersHasEveryPage) {
    Size(64);
    ctx.pool.Report.HyperlinkStyle = 4;  // the pages alone
    const int players = 10001;
    for (int p = 1; p <= players; ++p) AddPlayer(QByteArray("P" + QByteArray::number(p)).constData());
    ChooseAll();
    Run("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    const struct {
        const char* page;
        int player;
    } pages[] = {{"playerpicks.html", 1},
                 {"playerpicks2.html", 2},
                 {"playerpicks10000.html", 10000},
                 {"playerpicks10001.html", 10001}};
    for (const auto& p : pages) EXPECT_TRUE(Text(p.page).contains(QString(">P%1</td>").arg(p.player))) << p.page;
    EXPECT_FALSE(QFileInfo::exists(Page("playerpicks10002.html")));

    ctx.settings.ReportDefault = "4";
    ctx.report.ShowPreview = [] {};
    Run("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    ASSERT_EQ(ctx.paper.Pages().size(), std::size_t(players));
    for (const auto& p : pages)
        EXPECT_TRUE(ctx.paper.PageTexts(p.player - 1).contains(QString("P%1").arg(p.player))) << p.page;
}

// The selector's entries are written once for all pages: twice the players, twice the bytes.
TEST_F(BracketReportTest, PlayerPicksPagesGrowLinearlyWithThePlayers) {
    Size(2);
    const auto reportBytes = [&](int players) {
        ctx.pool.Players.PlayerCount = 0;
        ctx.pool.Players.ResizePlayerArrays();
        for (int p = 1; p <= players; ++p) AddPlayer(QByteArray("Player " + QByteArray::number(p)).constData());
        ChooseAll();
        Run("PP");
        EXPECT_EQ(ctx.report.ReportStatus, "W");
        qint64 bytes = 0;
        for (const QFileInfo& f : QDir(folder.Path("web")).entryInfoList(QDir::Files)) bytes += f.size();
        return bytes;
    };
    for (int style : {0, 1}) {
        ctx.pool.Report.HyperlinkStyle = static_cast<int16_t>(style);
        const qint64 thousand = reportBytes(1000);
        const qint64 twoThousand = reportBytes(2000);
        EXPECT_LE(double(twoThousand), 2.2 * double(thousand))
            << "style " << style << ": " << thousand << " bytes, then " << twoThousand;
    }
}

TEST_F(BracketReportTest, APlayerPicksPageIn64TeamsHas63CellsWithTheirClasses) {
    Size(64);
    SetFlag(ctx.pool.Report.WebBracketStyle, "D");
    for (int slot : {1, 17}) test::WinThrough(ctx.pool.Pairings.GameResults, slot, 49);
    test::WinThrough(ctx.pool.Pairings.GameResults, 4, 2);  // the chalk pick of game 2 lost
    AddPlayer("Ann");
    ChooseAll();
    Run("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W");
    const QString page = Text("playerpicks.html");
    const QRegularExpression cell("class=\"(odd|even)(correctpick|wrongpick|notplayed)\"");
    int cells = 0;
    QHash<QString, int> classes;
    for (auto it = cell.globalMatch(page); it.hasNext();) {
        ++cells;
        ++classes[it.next().captured(2)];
    }
    EXPECT_EQ(cells, 63);
    EXPECT_GT(classes["correctpick"], 0);
    EXPECT_GT(classes["wrongpick"], 0);
    EXPECT_GT(classes["notplayed"], 0);

    // A browser sees the same 63 cells.
    QString failure;
    const QString dom = test::BrowserDom(Page("playerpicks.html"), folder.Path("profile"), &failure);
    ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
    int domCells = 0;
    for (auto it = cell.globalMatch(dom); it.hasNext(); it.next()) ++domCells;
    EXPECT_EQ(domCells, 63);
}

// In the browser, the cells of one column that span as many rows are equally high in every grid:
// region names written downwards and the centre cell with the champion and the tie breaker
// stretch no row more than another.
TEST_F(BracketReportTest, RowsOfOneRoundAreEquallyHighInTheBrowser) {
    const QString node = QStandardPaths::findExecutable("node");
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(node.isEmpty()) << "node (Debian package nodejs) is missing: run scripts/install-deps";
    ASSERT_FALSE(chromium.isEmpty()) << "chromium is missing: run scripts/install-deps";
    ctx.pool.Setup.TieBreakers = {1, 0, 0};
    QJsonArray pages;
    for (int size : {64, 32, 16, 8, 4}) {
        for (const char* style : {"D", "S"}) {
            Size(size);
            SetFlag(ctx.pool.Report.WebBracketStyle, style);
            SetFlag(ctx.pool.Report.IncludeRegionNames, "Y");
            Run("PS");
            ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
            const QString name = QString("ps%1%2").arg(size).arg(style);
            ASSERT_TRUE(QFile::copy(Page("tournamentpicksheet.html"), folder.Path(name + ".html")));
            pages.append(
                QJsonObject{{"name", name}, {"url", QUrl::fromLocalFile(folder.Path(name + ".html")).toString()}});
        }
    }
    ASSERT_TRUE(test::WriteAll(folder.Path("pages.json"), QJsonDocument(pages).toJson()));
    const QString script = QFileInfo(QStringLiteral(KV_ENTRY_BROWSER_SCRIPT)).dir().filePath("grid_rows.js");
    QProcess driver;
    driver.start(node, {script, chromium, folder.Path("pages.json"), folder.Path("profile")});
    ASSERT_TRUE(driver.waitForFinished(test::kPatienceMs)) << "the browser run did not end";
    const QByteArray out = driver.readAllStandardOutput();
    const QJsonObject report = QJsonDocument::fromJson(out).object();
    ASSERT_FALSE(report.contains("error")) << report["error"].toString().toStdString();
    ASSERT_EQ(report["pages"].toArray().size(), pages.size()) << out.toStdString();
    for (const QJsonValue page : report["pages"].toArray()) {
        const QString name = page["name"].toString();
        // Heights of the cells by column (left edge) and rows spanned.
        std::map<std::pair<int, int>, std::vector<double>> columns;
        for (const QJsonValue cell : page["cells"].toArray())
            columns[{cell["left"].toInt(), cell["span"].toInt()}].push_back(cell["height"].toDouble());
        EXPECT_GE(columns.size(), 3u) << name.toStdString();
        for (const auto& [column, heights] : columns) {
            const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
            EXPECT_LE(*high - *low, 1.0) << name.toStdString() << " column at " << column.first << " spanning "
                                         << column.second << ": " << *low << " to " << *high;
        }
    }
}

// A page of a paper document as text, one operation a line: what it draws, where (twips), with
// which pen, fill, font and colours, and for a text box the lines it shows.
QString DisplayList(const PaperDocument& doc, int page) {
    const auto colour = [](qint32 c) {
        return QString("#%1").arg(static_cast<quint32>(c) & 0xFFFFFF, 6, 16, QChar('0'));
    };
    QStringList out;
    for (const PaperOp& op : doc.Pages().at(static_cast<std::size_t>(page)).ops) {
        const PaperStyle& s = doc.Style(op.style);
        const QString at = QString("%1 %2 %3 %4").arg(op.x1).arg(op.y1).arg(op.x2).arg(op.y2);
        const QString pen = QString("pen %1 %2 %3").arg(s.penStyle).arg(s.penWidth).arg(colour(s.penColor));
        const QString fill = s.fillStyle == FillSolid ? "fill " + colour(s.fillColor) : QString("no fill");
        if (op.kind == PaperOp::Line) {
            out << "line " + at + " " + pen;
            continue;
        }
        if (op.kind == PaperOp::Rectangle) {
            out << "rect " + at + " " + pen + " " + fill;
            continue;
        }
        const PaperFontEntry& f = doc.Font(s.font);
        const QString font = QString("%1 %2%3%4%5 %6")
                                 .arg(doc.String(f.name))
                                 .arg(f.size)
                                 .arg(f.bold ? " bold" : "", f.italic ? " italic" : "", f.strike ? " struck" : "")
                                 .arg(colour(s.textColor));
        const QString text = doc.String(op.text);
        if (op.kind == PaperOp::Text) {
            out << "text " + at + " " + font + " \"" + text + "\"";
            continue;
        }
        QStringList lines;
        for (const PaperTextLine& l : doc.Layout(op.layout)) lines << text.mid(l.start, l.length);
        out << QString("box %1 %2 align %3%4%5 %6 \"%7\"")
                   .arg(at, font)
                   .arg(s.align)
                   .arg(op.flags & BoxWordWrap ? " wrap" : "", op.flags & BoxCellFill ? " cell" : "")
                   .arg(op.flags & BoxCellFill ? fill : QString(), lines.join("|"));
    }
    return out.join('\n') + '\n';
}

// The printed bracket, recorded by the paper document.
class PrintedBracketTest : public BracketReportTest {
protected:
    void Preview(const char* code) {
        ctx.settings.ReportDefault = "4";
        ctx.report.ShowPreview = [] {};
        Run(code);
    }
    // The operations of the first page.
    const std::vector<PaperOp>& Ops() { return ctx.paper.Pages().at(0).ops; }
};

TEST_F(PrintedBracketTest, ADual64TeamBracketHas13BandsAndStrikesOnlyPickCells) {
    Size(64);
    SetFlag(ctx.pool.Report.PaperBracketStyle, "D");
    SetFlag(ctx.pool.Report.IncludeRegionNames, "Y");
    SetFlag(ctx.pool.Report.StrikeWrongPicks, "Y");
    test::WinThrough(ctx.pool.Pairings.GameResults, 2, 1);  // the chalk pick of game 1 lost
    AddPlayer("Ann");
    ChooseAll();
    Preview("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    int bands = 0;
    QStringList struck;
    for (const PaperOp& op : Ops()) {
        const PaperStyle& style = ctx.paper.Style(op.style);
        if (op.kind == PaperOp::Rectangle && style.fillStyle == FillSolid) ++bands;
        if (op.kind == PaperOp::Text && ctx.paper.Font(style.font).strike) struck << ctx.paper.String(op.text);
    }
    EXPECT_EQ(bands, 13);
    // Games 1, 33, 49, 57, 61 and 63 picked T1, which lost game 1; its first-round caption stays.
    EXPECT_EQ(struck, QStringList(6, "T1"));
    EXPECT_GT(ctx.paper.PageTexts(0).count("T1"), 6);
    const QStringList texts = ctx.paper.PageTexts(0);
    const qsizetype e = texts.indexOf("E");
    ASSERT_GE(e, 0);
    EXPECT_EQ(texts.mid(e, 4), QStringList({"E", "A", "S", "T"}));
}

// A bracket-style byte other than "S" (blank in an old or hand-edited pool) reads as two-sided in
// every part of every bracket report: round headings, bracket, player information, page
// orientation and web grid are those of "D", on paper and on the web.
TEST_F(PrintedBracketTest, AnUnknownBracketStyleIsTwoSidedEverywhere) {
    Size(64);
    AddPlayer("Ann");
    ui.standingAnswer = MsgYes;
    struct Output {
        QStringList pages;  // each page's size and display list
        QString html;
        QStringList boxes;
        bool operator==(const Output&) const = default;
    };
    // Each run starts from the same report settings: an answered font question shrinks them.
    const ReportRecord settings = ctx.pool.Report;
    const auto run = [&](const char* code, const char* style) {
        ctx.pool.Report = settings;
        SetFlag(ctx.pool.Report.PaperBracketStyle, style);
        SetFlag(ctx.pool.Report.WebBracketStyle, style);
        ChooseAll();
        const qsizetype seen = ui.Boxes().size();
        Output out;
        Preview(code);
        EXPECT_EQ(ctx.report.ReportStatus, "W") << code << " " << style;
        for (int p = 0; p < static_cast<int>(ctx.paper.Pages().size()); ++p) {
            const PaperPage& page = ctx.paper.Pages()[static_cast<std::size_t>(p)];
            out.pages << QString("%1 x %2\n").arg(page.Width()).arg(page.Height()) + DisplayList(ctx.paper, p);
        }
        ctx.settings.ReportDefault = "0";
        Run(code);
        out.html = QString::fromLatin1(test::ReadAll(ctx.report.ReportFilePath));
        out.boxes = ui.BoxTexts().mid(seen);
        return out;
    };
    for (const char* code : {"PS", "PP", "TR"}) {
        const Output twoSided = run(code, "D");
        ASSERT_FALSE(twoSided.html.isEmpty()) << code;
        ASSERT_NE(twoSided, run(code, "S")) << code;
        for (const char* style : {" ", "X"}) {
            EXPECT_TRUE(run(code, style) == twoSided) << code << " \"" << style << "\"";
        }
    }
}

// Every printed bracket page ends with the footer line of the report options, below the bracket.
TEST_F(PrintedBracketTest, EveryPageEndsWithTheFooterTheReportOptionsAskFor) {
    const struct {
        const char* mode;
        const char* contact;
        const char* custom;
        QString footer;  // "" for none
    } cases[] = {
        {"D", "Pat Organiser", "", "Powered by Pat Organiser using Korvalt Pro 2002"},
        {"D", "", "", "Powered by Korvalt Pro 2002"},
        {"C", "Pat Organiser", "  Good luck & <enjoy>  ", "Good luck & <enjoy>"},
        {"N", "Pat Organiser", "Good luck", ""},
    };
    Size(64);
    for (const char* id : {"Ann", "Bob"}) AddPlayer(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + c.contact);
        SetFlag(ctx.pool.Report.FooterMode, c.mode);
        ctx.pool.Setup.ContactName.Set(c.contact);
        ctx.pool.Report.FooterText.Set(c.custom);
        for (const char* code : {"TR", "PP"}) {
            ChooseAll();
            Preview(code);
            ASSERT_EQ(ctx.report.ReportStatus, "W") << code << ui.BoxTexts().join("|").toStdString();
            ASSERT_EQ(ctx.paper.Pages().size(), QString(code) == "PP" ? 2u : 1u) << code;
            for (std::size_t p = 0; p < ctx.paper.Pages().size(); ++p) {
                const PaperPage& page = ctx.paper.Pages()[p];
                const QStringList texts = ctx.paper.PageTexts(static_cast<int>(p));
                if (c.footer.isEmpty()) {
                    EXPECT_FALSE(texts.contains("Good luck")) << code;
                    EXPECT_FALSE(texts.filter("Powered by").size()) << code;
                    continue;
                }
                ASSERT_FALSE(texts.isEmpty());
                EXPECT_EQ(texts.last(), c.footer) << code << " page " << p;
                EXPECT_EQ(texts.count(c.footer), 1) << code;
                // Below everything else drawn on the page, and still on it.
                const PaperOp& footer = page.ops.back();
                ASSERT_EQ(footer.kind, PaperOp::Text);
                for (const PaperOp& op : page.ops) {
                    if (&op == &footer) continue;
                    EXPECT_LE(std::min(op.y1, op.y2), footer.y1) << code;
                }
                EXPECT_LT(footer.y1, page.Height() - page.marginBottom) << code;
            }
        }
    }
}

// One page drawn straight onto the document: the blank sheet of a 64-team pool with marked cells.
class BracketDrawingTest : public BracketReportTest {
protected:
    PaperReport paper{ctx, ctx.paperRun};
    BracketPage page;
    BracketRunInfo info;
    QString status = "N";

    QStringList Draw(const char* code, const char* style, const std::function<bool(const QString&)>& failAfter = {}) {
        Size(64);
        SetFlag(ctx.pool.Report.PaperBracketStyle, style);
        info.ReportCode = code;
        info.Paper = true;
        LoadRegionTeamNames(page, ctx.pool, info);
        LoadPrintTeams(page, ctx.pool, info);
        LoadBlankPickSheet(page, ctx.pool, info);
        for (int g : {49, 57, 61, 63}) page.Cells[static_cast<std::size_t>(g)].Text = QString("cell%1").arg(g);
        LoadBracketMetrics(paper, ctx.pool);
        ctx.paper.StartDoc();
        PrintBracket(paper, ctx.pool, ctx.colorTables, page, info, ctx.iface, status, failAfter);
        ctx.paper.EndDoc();
        return ctx.paper.PageTexts(0);
    }
};

TEST_F(BracketDrawingTest, AFailingColumnIsReportedAndTheLaterOnesStillDraw) {
    const QStringList texts = Draw("PP", "S", [](const QString& sentence) { return sentence.contains("round 3"); });
    EXPECT_EQ(status, "Y");
    ASSERT_EQ(ui.BoxTexts().size(), 1);
    EXPECT_TRUE(ui.BoxTexts().value(0).startsWith("An error occurred trying to print the round 3 report."));
    for (const char* later : {"cell57", "cell61", "cell63"}) EXPECT_TRUE(texts.contains(later)) << later;
}

TEST_F(BracketDrawingTest, TheChampionCellIsLeftOffADualPickSheetOnly) {
    const struct {
        const char* code;
        const char* style;
        bool champion;
    } cases[] = {{"PS", "D", false}, {"TR", "D", true}, {"PS", "S", true}};
    for (const auto& c : cases) {
        const QStringList texts = Draw(c.code, c.style);
        EXPECT_EQ(texts.contains("cell63"), c.champion) << c.code << c.style;
        EXPECT_TRUE(texts.contains("cell61")) << c.code << c.style;
        EXPECT_EQ(status, "N");
    }
}

TEST_F(PrintedBracketTest, APdfOfThreePlayersHasThreePages) {
    Size(64);
    for (const char* id : {"Ann", "Bob", "Cyd"}) AddPlayer(id);
    ChooseAll();
    ctx.settings.ReportDefault = "5";
    ui.QueuePath(folder.Path("picks.pdf"));
    Run("PP");
    ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    EXPECT_EQ(ctx.paper.Pages().size(), 3u);
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    ASSERT_FALSE(pdfinfo.isEmpty()) << "poppler-utils is not installed: make test-deps installs it";
    QProcess info;
    info.start(pdfinfo, {folder.Path("picks.pdf")});
    ASSERT_TRUE(info.waitForFinished(test::kPatienceMs));
    EXPECT_TRUE(QString::fromLatin1(info.readAll()).contains(QRegularExpression("Pages:\\s+3\\b")));
    for (int p = 1; p <= 3; ++p) {
        QProcess text;
        text.start("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), folder.Path("picks.pdf"), "-"});
        ASSERT_TRUE(text.waitForFinished(test::kPatienceMs));
        EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringList({"Ann", "Bob", "Cyd"})[p - 1])) << p;
    }
}

// The round headings of a pick sheet show their whole names on every paper the page setup offers,
// in both layouts turned the way the report options print them (two-sided across, one-sided
// upright), beside the widest first-round captions a pool can have.
TEST_F(PrintedBracketTest, RoundHeadingsFitTheirColumnsOnEveryPaper) {
    Size(64);
    ctx.pool.Setup.UseTeamRecords.Set("Y");
    for (std::size_t s = 0; s < 64; ++s) {
        ctx.pool.Pairings.TeamNames[s].Set("Mississippi Valley S");
        ctx.pool.Pairings.TeamSeeds[s] = 16;
        ctx.pool.Pairings.TeamWins[s].Set("28");
        ctx.pool.Pairings.TeamLosses[s].Set("10");
    }
    // The organiser lets the program shrink the data font until the bracket fits.
    ui.standingAnswer = MsgYes;
    QStringList rounds;
    for (const auto& name : ctx.pool.Setup.RoundNames) rounds << name.Trimmed();
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::Legal, QPageSize::A4, QPageSize::A5,
                                              QPageSize::A3, QPageSize::Tabloid, QPageSize::Executive, QPageSize::B5}) {
        for (const char* style : {"D", "S"}) {
            // An A5 sheet is too narrow for a bracket beside these captions: two-sided, the bracket
            // is wider than the sheet (the organiser is told so); one-sided, the inner columns are
            // narrower than their names at the smallest size, which are cut inside their cells.
            const bool a5 = paper == QPageSize::A5;
            if (a5 && QString(style) == "D") continue;
            SCOPED_TRACE(QString("%1 %2").arg(QPageSize::name(paper), style).toStdString());
            ctx.paper.Setup().paper = paper;
            SetFlag(ctx.pool.Report.PaperBracketStyle, style);
            Preview("PS");
            ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
            ui.Boxes();
            QStringList shown;
            for (const PaperOp& op : Ops()) {
                if (op.kind != PaperOp::TextBox || !(op.flags & BoxCellFill)) continue;
                const QString text = ctx.paper.String(op.text);
                if (!rounds.contains(text) || text.isEmpty()) continue;
                const std::vector<PaperTextLine>& lines = ctx.paper.Layout(op.layout);
                ASSERT_EQ(lines.size(), 1u);
                if (lines[0].length == text.size()) shown << text;
            }
            if (!a5) {
                EXPECT_EQ(shown.size(), QString(style) == "D" ? 11 : 7) << shown.join("|").toStdString();
            }
            // Nothing runs into a heading or out of it.
            for (const PaperLayoutFault& f : CheckPaperLayout(ctx.paper))
                EXPECT_FALSE(rounds.contains(f.text) || rounds.contains(f.other)) << f.Describe().toStdString();
        }
    }
}

// A two-sided pick sheet printed upright has narrow round columns: every round name there is
// drawn whole, in a size small enough for its cell, however much the names differ in width.
TEST_F(PrintedBracketTest, DualRoundHeadingsShrinkWholeIntoNarrowUprightColumns) {
    const struct {
        const char* team;  // every first-round team's name ("": short ones)
        bool records;      // shown with the team's record
        int size;
    } cases[] = {
        {"", false, 64},
        {"North Carolina State", false, 64},
        {"North Carolina", true, 64},
        {"Mississippi Valley S", true, 64},
        {"Stephen F. Austin St", true, 32},
    };
    // The organiser lets the program shrink the data font until the bracket fits.
    ui.standingAnswer = MsgYes;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.team).arg(c.records).arg(c.size).toStdString());
        Size(c.size);
        ResetBracketForSize(ctx.pool, c.size, 64, 0, c.size);
        SetFlag(ctx.pool.Setup.UseTeamRecords, c.records ? "Y" : "N");
        for (std::size_t s = 0; s < 64 && *c.team; ++s) {
            ctx.pool.Pairings.TeamNames[s].Set(c.team);
            ctx.pool.Pairings.TeamSeeds[s] = 16;
            ctx.pool.Pairings.TeamWins[s].Set("28");
            ctx.pool.Pairings.TeamLosses[s].Set("10");
        }
        SetFlag(ctx.pool.Report.PaperBracketStyle, "D");
        SetFlag(ctx.pool.Report.PageOrientations[kOrientDualBrackets], "P");
        Preview("PS");
        ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
        // The bracket itself fits the sheet.
        EXPECT_FALSE(ui.BoxTexts().join("|").contains("too wide")) << ui.BoxTexts().join("|").toStdString();
        ASSERT_EQ(ctx.paper.Pages().at(0).Width(), ctx.paper.Pages().at(0).paperWidth);  // upright
        QStringList rounds;
        for (int r = PoolFirstBoardRound(c.size); r <= 6; ++r)
            rounds << ctx.pool.Setup.RoundNames[static_cast<std::size_t>(r - 1)].Trimmed();
        QStringList whole;
        for (const PaperOp& op : Ops()) {
            if (op.kind != PaperOp::TextBox || !(op.flags & BoxCellFill)) continue;
            const QString text = ctx.paper.String(op.text);
            if (!rounds.contains(text)) continue;
            const std::vector<PaperTextLine>& lines = ctx.paper.Layout(op.layout);
            ASSERT_EQ(lines.size(), 1u) << text.toStdString();
            EXPECT_LE(lines[0].width, op.x2 - 2 * kPaperCellInset) << text.toStdString();
            if (lines[0].length == text.size()) whole << text;
        }
        // Each round but the final twice, one on each side.
        EXPECT_EQ(whole.size(), 2 * rounds.size() - 1) << whole.join("|").toStdString();
        for (const QString& r : rounds) EXPECT_TRUE(whole.contains(r)) << r.toStdString() << " is cut";
    }
}

// One page of each bracket report of 64 and of 16 teams as the paper document records it, with long
// team names, seeds, records, scores, game points and struck wrong picks: a change of the printed
// layout shows here.
TEST_F(PrintedBracketTest, GoldenDisplayListsOfThe64And16TeamPages) {
    const char* const names[] = {"North Carolina State", "Florida Gulf Coast U", "Stephen F. Austin St",
                                 "Middle Tennessee St."};
    ui.standingAnswer = MsgYes;
    ctx.pool.Setup.TieBreakers = {1, 8, 0};
    ctx.pool.Setup.UseTeamRecords.Set("Y");
    SetFlag(ctx.pool.Report.StrikeWrongPicks, "Y");
    ctx.pool.Report.ColumnLayout[5].Include[10] = 1;  // game points
    ctx.pool.Report.ColumnLayout[6].Include[4] = 1;   // scores
    for (int size : {64, 16}) {
        Size(size);
        // As the program sizes a pool: the rounds it lacks take no room on paper.
        ResetBracketForSize(ctx.pool, size, 64, 0, size);
        for (std::size_t s = 0; s < 64; ++s) {
            ctx.pool.Pairings.TeamNames[s].Set(names[s % 4]);
            ctx.pool.Pairings.TeamSeeds[s] = static_cast<int16_t>(s % 16 + 1);
            ctx.pool.Pairings.TeamWins[s].Set("28");
            ctx.pool.Pairings.TeamLosses[s].Set("10");
        }
        // The pool's first two rounds played, the favourite winning, 100 to 98.
        const int first = PoolFirstGame(size);
        for (int g = first; g <= LastGameOfBoardRound(PoolFirstBoardRound(size) + 1); ++g) {
            ctx.pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] =
                static_cast<int16_t>(test::ChalkCode(g, 1));
            ctx.pool.Pairings.GameScores[0][static_cast<std::size_t>(g - 1)].Set("100");
            ctx.pool.Pairings.GameScores[1][static_cast<std::size_t>(g - 1)].Set("98");
        }
        ctx.pool.Players.PlayerCount = 0;
        ctx.pool.Players.ResizePlayerArrays();
        const int player = AddPlayer("Alexandra Montgomery");
        // The first game's loser (the pool's second team) picked all the way.
        auto& picks = ctx.pool.Players.Picks[player];
        test::WinThrough(picks, 1 + 64 / size, kFinalGame);
        for (int g = 1; g < first; ++g)
            picks[static_cast<std::size_t>(g - 1)] = ctx.pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)];
        for (const char* code : {"PS", "TR", "PP"}) {
            SCOPED_TRACE(QString("%1 %2").arg(code).arg(size).toStdString());
            ChooseAll();
            Preview(code);
            ASSERT_EQ(ctx.report.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
            ui.Boxes();
            EXPECT_TRUE(test::MatchesGolden(QString("paper_%1%2.txt").arg(QString(code).toLower()).arg(size),
                                            DisplayList(ctx.paper, 0).toUtf8()));
            for (const PaperLayoutFault& f : CheckPaperLayout(ctx.paper)) ADD_FAILURE() << f.Describe().toStdString();
        }
    }
}

// One word of a PDF page as a PDF reader lays it out (pdftotext -bbox), in points.
struct PdfWord {
    QString text;
    QRectF box;
};

std::vector<PdfWord> PdfWords(const QString& file) {
    static const QRegularExpression word(
        R"RE(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)RE");
    std::vector<PdfWord> words;
    const QString xml = test::RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        words.push_back({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Pairs of words that run into each other. A word's box is a line of its font high, with room
// above the capitals: boxes of lines set one below the other may touch, or share less than a
// tenth of their height, without their letters meeting.
QStringList OverlappingWords(const std::vector<PdfWord>& words) {
    QStringList pairs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const QRectF& a = words[i].box;
            const QRectF& b = words[j].box;
            const QRectF both = a.intersected(b);
            if (both.width() > 0.1 && both.height() > 0.1 * std::min(a.height(), b.height()))
                pairs << "\"" + words[i].text + "\" and \"" + words[j].text + "\"";
        }
    }
    return pairs;
}

// The blank pick sheet of a 64-team pool with long team names, written as a PDF on each paper,
// upright and across, one- and two-sided, and read back as a PDF reader sees it: no word runs into
// another, and the title and the pool's name are there, at a readable size. An A5 sheet has no room
// for them beside the player information when upright: they go below it. Across, its bracket rows
// are lower than names of the smallest size: the names are smaller, and the organiser is told.
TEST_F(PrintedBracketTest, APickSheetKeepsItsWordsApartAndItsTitleReadableOnEveryPaper) {
    const char* const names[] = {"North Carolina State", "Florida Gulf Coast U", "Stephen F. Austin St",
                                 "Middle Tennessee St."};
    Size(64);
    for (std::size_t s = 0; s < 64; ++s) {
        ctx.pool.Pairings.TeamNames[s].Set(names[s % 4]);
        ctx.pool.Pairings.TeamSeeds[s] = static_cast<int16_t>(s % 16 + 1);
    }
    // The organiser lets the program shrink the fonts until the bracket fits.
    ui.standingAnswer = MsgYes;
    const ReportRecord report = ctx.pool.Report;
    const QString title = "Tournament Pick Sheet";
    const QString pool = "Spring <Classic>";
    const struct {
        QPageSize::PageSizeId paper;
        const char* orientation;
        const char* style;
        bool tooSmall;  // told that the names are smaller than the smallest size
    } cases[] = {
        {QPageSize::A5, "P", "S", true},     {QPageSize::A5, "P", "D", false},     {QPageSize::A5, "L", "S", true},
        {QPageSize::A5, "L", "D", true},     {QPageSize::A4, "P", "S", false},     {QPageSize::A4, "L", "D", false},
        {QPageSize::A4, "L", "S", false},    {QPageSize::Letter, "P", "S", false}, {QPageSize::Letter, "L", "D", false},
        {QPageSize::Legal, "P", "D", false}, {QPageSize::Legal, "L", "S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(QPageSize::name(c.paper), c.orientation, c.style).toStdString());
        ctx.paper.Setup().paper = c.paper;
        // Each sheet from the same settings: a fit check keeps a smaller size with the pool.
        ctx.pool.Report = report;
        SetFlag(ctx.pool.Report.PaperBracketStyle, c.style);
        SetFlag(ctx.pool.Report.PageOrientations[QString(c.style) == "S" ? kOrientSingleBrackets : kOrientDualBrackets],
                c.orientation);
        const QString pdf = folder.Path("sheet.pdf");
        ctx.settings.ReportDefault = "5";
        ui.QueuePath(pdf);
        const qsizetype before = ui.Boxes().size();
        Run("PS");
        const QString boxes = ui.BoxTexts().mid(before).join("|");
        ASSERT_EQ(ctx.report.ReportStatus, "W") << boxes.toStdString();
        EXPECT_EQ(boxes.contains("too tall to print its team names at a readable size"), c.tooSmall)
            << boxes.toStdString();

        const std::vector<PdfWord> words = PdfWords(pdf);
        const QStringList overlaps = OverlappingWords(words);
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size() << ": " << overlaps.mid(0, 6).join(", ").toStdString();
        QStringList read;
        for (const PdfWord& w : words) read << w.text;
        EXPECT_TRUE(read.join(' ').contains(title)) << read.join(' ').toStdString();
        EXPECT_TRUE(read.join(' ').contains(pool)) << read.join(' ').toStdString();
        // Drawn whole, in 8 points or more.
        for (const PaperOp& op : Ops()) {
            const QString text = ctx.paper.String(op.text);
            if (op.text < 0 || (text != title && text != pool)) continue;
            EXPECT_GE(ctx.paper.Font(ctx.paper.Style(op.style).font).size, 8) << text.toStdString();
            if (op.kind == PaperOp::TextBox) {
                EXPECT_EQ(ctx.paper.Layout(op.layout).at(0).length, text.size()) << text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kv
