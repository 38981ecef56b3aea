#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reports/HtmlFrame.h"
#include "reports/HtmlText.h"
#include "reports/ReportEngine.h"
#include "reports/TournamentTextReport.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

const QString CRLF = "\r\n";

TEST(TextToHtmlTest, LineBreaksAndEscaping) {
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"", "&nbsp;"},
        {"one\r\ntwo\r\n", "one<br>two<br>"},
        {"unix\nlines\rold mac", "unix<br>lines<br>old mac"},
        {"<b>Cash</b> & \"prizes\"", "&lt;b&gt;Cash&lt;/b&gt; &amp; &quot;prizes&quot;"},
        {"\r\n\r\n", "<br><br>"},
        {"   ", "&nbsp;"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToHtml(c.text), QString(c.html)) << c.text;
}

// The Tournament Rules, Prizes and News through the engine: the text's sources, the page, the
// paper blocks and the export record.
class TournamentTextReportTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;
    ReportRun& run = ctx.report;
    TournamentTextsFields& texts = ctx.pool.Setup.TournamentTexts;
    QStringList exported;

    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ctx.settings.DisplayReportSelection = "N";
        for (const char* code : {"RU", "PZ", "NW"}) engine.RegisterWriter(code, WriteTournamentTextReport);
        engine.Frame().today = [] { return QDate(2026, 3, 21); };
        engine.writeExportLine = [this](const QString& line) { exported << line; };
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile f(folder.Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    void RulesFromFile(const QString& path) {
        texts.RulesSource.Set("F");
        texts.RulesFile.Set(path);
    }
    // A run of the writer as the dispatcher makes it; false when the run was refused or failed.
    bool Run(const QString& code, int paperMode = 0, int output = 1) {
        run.ReportCode = code;
        run.PaperMode = paperMode;
        run.OutputChoice = output;
        run.ReportTitle = "Tournament Text";
        if (paperMode == -1) engine.Paper().StartPaperReport();
        engine.CreateReport();
        if (paperMode == -1) engine.Paper().InitPaperReport("CLOSE");
        return run.ReportStatus == "W";
    }
    QString Page(const QString& name) const { return folder.Path("web/" + name); }
    QString PageText(const QString& name) const { return FromCp1252(test::ReadAll(Page(name))); }
    // The texts of the boxes drawn with the text's lines (each box: its lines), page by page.
    QList<QStringList> DrawnLines() {
        QList<QStringList> pages;
        const PaperDocument& doc = engine.Paper().Document();
        for (const PaperPage& page : doc.Pages()) {
            QStringList lines;
            for (const PaperOp& op : page.ops) {
                if (op.kind != PaperOp::TextBox || doc.Style(op.style).penStyle != PenNone) continue;
                lines << doc.String(op.text).split(CRLF);
                // Every block stays above the page's bottom margin.
                EXPECT_LE(op.y1 + op.y2, page.Height() - page.marginBottom);
            }
            pages << lines;
        }
        return pages;
    }
};

TEST_F(TournamentTextReportTest, ReadsEachKindFromItsSource) {
    texts.RulesText.Set("Be nice.");
    texts.PrizesText.Set("A cup.");
    texts.NewsSource.Set("F");
    texts.NewsFile.Set("  " + WriteFile("news.txt", "Line one\r\nCaf\xe9 news") + "  ");
    EXPECT_EQ(ReadTournamentText(ctx, "RU"), "Be nice." + QString(992, ' '));
    EXPECT_EQ(ReadTournamentText(ctx, "PZ").trimmed(), "A cup.");
    EXPECT_EQ(ReadTournamentText(ctx, "NW"), QString("Line one\r\nCaf\u00e9 news"));
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

// A Rules, Prizes or News file is read in the character set it was written in: UTF-8 where the whole
// file is (with a byte order mark or not), else Windows-1252; the page shows the same text.
TEST_F(TournamentTextReportTest, AFileIsReadInTheCharacterSetItWasWrittenIn) {
    const QString text = QString::fromUtf8("Prizes for Zoë and José: €50 “cash”.\r\nAsk Françoise.");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", *ToCp1252(text)},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + text.toUtf8()},
    };
    QByteArray firstPage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RulesFromFile(WriteFile("rules.txt", c.bytes));
        EXPECT_EQ(ReadTournamentText(ctx, "RU"), text);
        ASSERT_TRUE(Run("RU"));
        const QByteArray written = test::ReadAll(Page("tournamentrules.html"));
        EXPECT_TRUE(written.contains("Zo&#235; and Jos&#233;")) << written.constData();
        if (firstPage.isEmpty()) firstPage = written;
        EXPECT_EQ(written, firstPage);
    }
    EXPECT_TRUE(ui.BoxTexts().isEmpty());
}

// Every file the reader refuses gives its message and no text.
TEST_F(TournamentTextReportTest, RefusedFilesGiveTheirMessage) {
    QDir().mkpath(folder.Path("afolder"));
    const QString missing = folder.Path("gone.txt");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {missing,
         "Your Tournament Rules file could not be found.\n\n" + missing + "\n\nThe report will not be displayed."},
        {folder.Path("afolder"),
         "An error occurred trying to retrieve the information from the Tournament Rules file.\n\nError: "
         "75/Path/File access error: not a file but a folder"},
        {WriteFile("big.txt", QByteArray(kLargestTournamentTextFile + 1, 'a')),
         "An error occurred trying to retrieve the information from the Tournament Rules file.\n\nError: 6/Overflow"},
        {WriteFile("image.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "An error occurred trying to retrieve the information from the Tournament Rules file.\n\nError: 13/Type "
         "mismatch: not a text file"},
    };
    for (const auto& c : cases) {
        RulesFromFile(c.path);
        const qsizetype before = ui.BoxTexts().size();
        EXPECT_EQ(ReadTournamentText(ctx, "RU"), "") << c.path.toStdString();
        EXPECT_EQ(ui.BoxTexts().mid(before), QStringList{c.message});
    }
    // One byte under the limit is read.
    RulesFromFile(WriteFile("edge.txt", QByteArray(kLargestTournamentTextFile, 'a')));
    EXPECT_EQ(ReadTournamentText(ctx, "RU").size(), kLargestTournamentTextFile);
}

TEST_F(TournamentTextReportTest, TypedLinesInOneCell) {
    texts.RulesText.Set("No late entries.\r\nTies split the <prize> & the glory.\r\nHave fun!");
    ASSERT_TRUE(Run("RU"));
    EXPECT_TRUE(test::MatchesGolden("ru_typed.html", test::ReadAll(Page("tournamentrules.html"))));
    EXPECT_EQ(test::XmllintComplaints(Page("tournamentrules.html")), "");
    const QString page = PageText("tournamentrules.html");
    const QRegularExpression cell("<td class=\"oddrow\" width=\"100%\" align=\"Left\">(.*)</td>");
    const auto m = cell.match(page);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), "No late entries.<br>Ties split the &lt;prize&gt; &amp; the glory.<br>Have fun!<br>");
}

TEST_F(TournamentTextReportTest, EachKindItsPageAndHeading) {
    texts.RulesText.Set("r");
    texts.PrizesText.Set("p");
    texts.NewsText.Set("n");
    const struct {
        const char* code;
        const char* page;
        const char* heading;
    } cases[] = {{"RU", "tournamentrules.html", ">Rules</th>"},
                 {"PZ", "tournamentprizes.html", ">Prizes</th>"},
                 {"NW", "tournamentnews.html", ">News</th>"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.code)) << c.code;
        EXPECT_TRUE(PageText(c.page).contains(c.heading)) << c.code;
    }
}

TEST_F(TournamentTextReportTest, ExportRecord) {
    texts.PrizesText.Set("First: $50\r\nSecond: $20");
    const struct {
        const char* type;
        QStringList fields;
        QStringList lines;
    } cases[] = {
        {"X", {"Prizes"}, {"<Prizes>", "<PRIZES>First: $50\r\nSecond: $20</PRIZES>", "</Prizes>"}},
        {"D", {"Prizes", "Unknown", "Rules"}, {"\"First: $50\r\nSecond: $20\",,\"First: $50\r\nSecond: $20\""}},
    };
    for (const auto& c : cases) {
        exported.clear();
        engine.exportSettings.Type = c.type;
        engine.exportSettings.Fields = c.fields;
        ASSERT_TRUE(Run("PZ", -1, 2)) << c.type;
        EXPECT_EQ(exported, c.lines) << c.type << " " << exported.join("|").toStdString();
    }
}

TEST_F(TournamentTextReportTest, ThreeTypedLinesOneFramedBlockOnPaper) {
    texts.NewsText.Set("Round one is over.\r\nSee the standings.\r\nGood luck!");
    ASSERT_TRUE(Run("NW", -1, 6));
    const PaperDocument& doc = engine.Paper().Document();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(DrawnLines(), QList<QStringList>{QStringList({" Round one is over.", " See the standings.",
                                                            " Good luck!", " "})});
    int rectangles = 0;
    for (const PaperOp& op : doc.Pages()[0].ops) rectangles += op.kind == PaperOp::Rectangle ? 1 : 0;
    EXPECT_GE(rectangles, 1);
}

// A long file goes over the pages: blocks close before the room runs out and every line (and
// every wrapped line of a paragraph taller than a page) is drawn exactly once, in order.
TEST_F(TournamentTextReportTest, LongTextsBreakPagesDrawingEveryLineOnce) {
    QByteArray lines;
    QStringList expected;
    for (int i = 1; i <= 150; ++i) {
        lines += QString("Line %1 of the rules\r\n").arg(i, 3, 10, QChar('0')).toLatin1();
        expected << QString(" Line %1 of the rules").arg(i, 3, 10, QChar('0'));
    }
    QByteArray paragraph;
    QStringList words;
    for (int i = 1; i <= 2500; ++i) words << QString("w%1").arg(i, 4, 10, QChar('0'));
    paragraph = (" " + words.join(' ')).toLatin1();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"lines", lines}, {"paragraph", paragraph}};
    for (const auto& c : cases) {
        RulesFromFile(WriteFile(QString(c.name) + ".txt", c.bytes));
        ASSERT_TRUE(Run("RU", -1, 6)) << c.name;
        const QList<QStringList> pages = DrawnLines();
        ASSERT_GT(pages.size(), 1) << c.name;
        QStringList drawn;
        for (const QStringList& p : pages) {
            EXPECT_FALSE(p.isEmpty()) << c.name;
            drawn << p;
        }
        if (QString(c.name) == "lines") {
            // The file's own last line end leaves one empty line, the report's another.
            EXPECT_EQ(drawn, expected + QStringList({" ", " "}));
        } else {
            EXPECT_EQ(drawn.join(' ').split(' ', Qt::SkipEmptyParts), words);
        }
    }
}

// The PDF of a long rules file: every line once, over more than one page.
TEST_F(TournamentTextReportTest, LongFileInThePdf) {
    QByteArray bytes;
    for (int i = 1; i <= 120; ++i) bytes += QString("Rule number %1\r\n").arg(i, 3, 10, QChar('0')).toLatin1();
    RulesFromFile(WriteFile("rules.txt", bytes));
    ctx.settings.ReportDefault = "5";
    ui.QueuePath(folder.Path("rules.pdf"));
    run.ReportCode = "RU";
    engine.RunReport();
    ASSERT_EQ(run.ReportStatus, "W") << ui.BoxTexts().join("|").toStdString();
    const QString text = test::RunTool("pdftotext", {folder.Path("rules.pdf"), "-"});
    EXPECT_GT(text.count(QChar('\f')), 1);
    for (int i = 1; i <= 120; ++i) {
        const QString rule = QString("Rule number %1").arg(i, 3, 10, QChar('0'));
        EXPECT_EQ(text.count(rule), 1) << rule.toStdString();
    }
}

// The words of each page of a PDF as pdftotext places them (points from the page's top).
struct PdfWord {
    QString text;
    double top = 0;
    double bottom = 0;
};
QList<QList<PdfWord>> PdfWords(const QString& file) {
    QList<QList<PdfWord>> pages;
    const QString html = test::RunTool("pdftotext", {"-bbox", file, "-"});
    static const QRegularExpression tag(
        R"RE(<page |<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)RE");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == "<page ")
            pages.append(QList<PdfWord>());
        else if (!pages.isEmpty())
            pages.last().append(PdfWord{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
}

// Texts that run past a page: on every page the footer line and its rule come below the text,
// inside the bottom margin; where the text goes on to the next page they sit at the bottom of
// the page, as the page breaks of the other reports place them.
TEST_F(TournamentTextReportTest, EveryPagesFooterSitsAtTheBottomBelowTheText) {
    QByteArray lines;
    for (int i = 1; i <= 100; ++i) lines += QString("Rule number %1\r\n").arg(i, 3, 10, QChar('0')).toLatin1();
    QStringList words;
    for (int i = 1; i <= 1400; ++i) words << QString("w%1").arg(i, 4, 10, QChar('0'));
    const struct {
        const char* code;
        QByteArray text;
    } cases[] = {{"RU", lines}, {"PZ", words.join(' ').toLatin1()}, {"NW", lines + lines}};
    ctx.settings.ReportDefault = "5";
    for (const auto& c : cases) {
        const QString file = WriteFile(QString(c.code) + ".txt", c.text);
        texts.RulesSource.Set("F");
        texts.RulesFile.Set(file);
        texts.PrizesSource.Set("F");
        texts.PrizesFile.Set(file);
        texts.NewsSource.Set("F");
        texts.NewsFile.Set(file);
        const QString pdf = folder.Path(QString(c.code) + ".pdf");
        ui.QueuePath(pdf);
        run.ReportCode = c.code;
        engine.RunReport();
        ASSERT_EQ(run.ReportStatus, "W") << c.code << ui.BoxTexts().join("|").toStdString();

        const PaperDocument& doc = engine.Paper().Document();
        const QList<QList<PdfWord>> pdfPages = PdfWords(pdf);
        ASSERT_GE(doc.PageCount(), 2) << c.code;
        ASSERT_EQ(pdfPages.size(), doc.PageCount()) << c.code;
        for (int p = 0; p < doc.PageCount(); ++p) {
            const PaperPage& page = doc.Pages()[static_cast<std::size_t>(p)];
            const bool last = p == doc.PageCount() - 1;
            const std::string where = std::string(c.code) + " page " + std::to_string(p + 1);
            // The drawing: the frames of the text's blocks and the lowest horizontal line, the
            // footer's rule, one line below the last frame and inside the bottom margin.
            double frameBottom = 0;
            double rule = -1;
            for (const PaperOp& op : page.ops) {
                if (op.kind == PaperOp::Rectangle) frameBottom = std::max<double>(frameBottom, op.y2);
                if (op.kind == PaperOp::Line && op.y1 == op.y2) rule = std::max<double>(rule, op.y1);
            }
            const double lineHeight = engine.Paper().PaperLineHeight;
            EXPECT_GE(rule, frameBottom) << where;
            EXPECT_LE(rule - frameBottom, lineHeight + 2) << where;  // both rounded to whole twips
            EXPECT_LE(rule, page.Height() - page.marginBottom) << where;
            // A page the text runs past: the footer at the bottom, where the page's rows end.
            if (!last) {
                EXPECT_GE(rule, page.Height() - page.marginBottom - engine.Paper().PaperFooterHeight - 2 * lineHeight)
                    << where;
            }
            // The PDF: the footer line "Powered by ..." at the rule, below every other word of the
            // page and inside the margin (points are twentieths of twips).
            const QList<PdfWord>& pageWords = pdfPages[p];
            const auto footer =
                std::find_if(pageWords.begin(), pageWords.end(), [](const PdfWord& w) { return w.text == "Powered"; });
            ASSERT_NE(footer, pageWords.end()) << where;
            EXPECT_NEAR(footer->top, rule / 20, lineHeight / 20) << where;
            EXPECT_LE(footer->bottom, (page.Height() - page.marginBottom) / 20.0) << where;
            for (const PdfWord& w : pageWords)
                EXPECT_TRUE(w.bottom <= footer->top + 1 || std::abs(w.top - footer->top) < 1)
                    << where << ": " << w.text.toStdString() << " below the footer";
        }
    }
}

TEST_F(TournamentTextReportTest, MissingFileRefusesTheRun) {
    RulesFromFile(folder.Path("deleted.txt"));
    // A package run reaches the writer without the menu's check: the page gets an empty cell.
    ASSERT_TRUE(Run("RU"));
    EXPECT_TRUE(ui.BoxTexts().join("|").contains("deleted.txt"));
    EXPECT_EQ(test::XmllintComplaints(Page("tournamentrules.html")), "");
}

}  // namespace
}  // namespace kv
