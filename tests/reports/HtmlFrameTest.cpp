/*
 * Tests the HTML frame that report writers put around their rows: the head, the header block,
 * navigation, footer text, custom header and footer files, and the ASCII form of page lines. The
 * fixture builds an HtmlFrame over a fresh pool and captures each written line in lines instead of
 * a file. It also counts calls to writeNavigation. Each test sets pool and run fields, calls
 * WriteHtmlHead, WriteHtmlHeader or WriteHtmlFooter, and inspects the captured lines. Two tests
 * compare the lines against golden files that xmllint must also accept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/PoolFile.h"
#include "reports/HtmlFrame.h"
#include "reports/HtmlText.h"

namespace kv {
namespace {

class HtmlFrameTest : public ::testing::Test {
protected:
    // ctx takes a reference to ui, so ui must stay declared above ctx to be built first.
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    // Refers into ctx, so it has to follow ctx in declaration order.
    Pool& pool = ctx.pool;
    QStringList lines;
    // MakeFrame replaces it whole, callbacks included, so a test that needs another site calls
    // MakeFrame again.
    std::unique_ptr<HtmlFrame> frame;
    HtmlPageRun run;
    // Counts writeNavigation calls. Tests read it before and after the footer to tell top from
    // bottom.
    int navigations = 0;

    void SetUp() override {
        NewPool(ctx);
        pool.Setup.TourneyName.Set("Office Pool");
        MakeFrame(QString());
        // run starts as a Player Listing, and tests overwrite ReportCode where they need another
        // report.
        run.ReportCode = "PL";
        run.ReportTitle = "Player Listing";
        // Today is fixed so the as-of line and golden files do not change with the day the test
        // runs.
        run.Today = QDate(2026, 3, 5);
    }
    void MakeFrame(const QString& site) {
        // An empty site gives a credit without a product link, as
        // CreditLinksToTheProductSiteWhenSet shows by contrast.
        frame = std::make_unique<HtmlFrame>(pool, ctx.colorTables, ctx.iface, site);
        frame->writeLine = [this](const QString& l) { lines << l; };
        // The marker line lets tests find where navigation was placed among the page lines.
        frame->writeNavigation = [this] {
            ++navigations;
            lines << "<!-- navigation -->";
        };
        // Two columns of a player listing: the player ID and one information field.
        frame->headingColumn = [](int position, QChar, int) {
            if (position == 1) return Column(1, "Player ID", "60");
            if (position == 2) return Column(3, "Dept", "40");
            return ColumnAnswer{};
        };
    }
    static ColumnAnswer Column(int field, const QString& text, const QString& width) {
        ColumnAnswer a;
        a.Field = field;
        a.Text = text;
        a.Width = width;
        a.Align = "Left";
        return a;
    }
    void Contact(const char* name, const char* email) {
        pool.Setup.ContactName.Set(name);
        pool.Setup.ContactEmail.Set(email);
    }
};

// Mode D is expected to give "Powered by" with the contact name, linked by mailto only off paper
// and only with an email. An empty name drops the "by ... using" words. Mode C gives the trimmed
// custom text, HTML-escaped except on paper. N and X give nothing.
TEST_F(HtmlFrameTest, FooterTextByStyle) {
    struct Case {
        const char* style;
        const char* custom;
        const char* name;
        const char* email;
        bool paper;
        const char* expected;
    };
    const Case cases[] = {
        {"D", "", "Pat Doe", "pat@example.org", false,
         "Powered by <a href=\"mailto:pat@example.org\">Pat Doe</a> using Korvalt Pro 2002"},
        {"D", "", "Pat Doe", "pat@example.org", true, "Powered by Pat Doe using Korvalt Pro 2002"},
        {"D", "", "Pat Doe", "", false, "Powered by Pat Doe using Korvalt Pro 2002"},
        {"D", "", "", "pat@example.org", false, "Powered by Korvalt Pro 2002"},
        {"C", "  Good luck & have fun  ", "Pat", "", false, "Good luck &amp; have fun"},
        {"C", "  Good luck & have fun  ", "Pat", "", true, "Good luck & have fun"},
        {"C", "", "Pat", "", false, ""},
        {"N", "text", "Pat", "", false, ""},
        {"X", "text", "Pat", "", false, ""},
    };
    for (const Case& c : cases) {
        pool.Report.FooterMode.Set(c.style);
        pool.Report.FooterText.Set(c.custom);
        Contact(c.name, c.email);
        // fromUtf8 keeps the expected text in the same form whatever the source charset.
        EXPECT_EQ(frame->GetFooterText(c.paper), QString::fromUtf8(c.expected)) << c.style << c.name << c.email;
    }
}

// With a site set, the product name is linked on screen pages and plain on paper. The empty
// contact leaves just "Powered by" and the product.
TEST_F(HtmlFrameTest, CreditLinksToTheProductSiteWhenSet) {
    MakeFrame("https://example.org/kv");
    pool.Report.FooterMode.Set("D");
    Contact("", "");
    EXPECT_EQ(frame->GetFooterText(false), "Powered by <a href=\"https://example.org/kv\">Korvalt Pro 2002</a>");
    EXPECT_EQ(frame->GetFooterText(true), "Powered by Korvalt Pro 2002");
}

// The single quote becomes &#39; in text. In the mailto href, the quote, ? and = are
// percent-encoded so the address cannot add query parts. The link text is only HTML-escaped.
TEST_F(HtmlFrameTest, PlayerTextIsEscapedInTextLinksAndMailto) {
    const QString id = "<b>\"O'Neil\" & Co</b>";
    EXPECT_EQ(HtmlText(id), "&lt;b&gt;&quot;O&#39;Neil&quot; &amp; Co&lt;/b&gt;");
    EXPECT_EQ(MailtoLink("a\"b@x.org?cc=z"), "<a href=\"mailto:a%22b@x.org%3Fcc%3Dz\">a&quot;b@x.org?cc=z</a>");
    pool.Report.FooterMode.Set("D");
    Contact("<b>\"O'Neil\" & Co</b>", "o\"neil@x.org");
    EXPECT_EQ(frame->GetFooterText(false),
              "Powered by <a href=\"mailto:o%22neil@x.org\">&lt;b&gt;&quot;O&#39;Neil&quot; "
              "&amp; Co&lt;/b&gt;</a> using Korvalt Pro 2002");
}

TEST_F(HtmlFrameTest, TabularPageGolden) {
    // These settings are fixed so the golden file pins how they reach the table markup.
    pool.Report.PageUsage[5] = 80;
    pool.Report.TableBorder = 1;
    pool.Report.CellSpacing = 2;
    pool.Report.CellPadding = 3;
    pool.Report.FooterMode.Set("D");
    Contact("Pat Doe", "pat@example.org");
    frame->WriteHtmlHeader(run);
    // Advances to the first data row before its cells are built, as a report writer does.
    frame->Row.NextRowClass();
    lines << "   <tr>";
    lines << HtmlCellLine(frame->Row, Column(1, "", "60"), "Left", "Ann");
    lines << HtmlCellLine(frame->Row, Column(3, "", "40"), "Left", "");
    lines << "  </tr>";
    frame->WriteHtmlFooter(run, run.ReportCode);
    EXPECT_EQ(navigations, 0);  // one page file: no navigation
    const QByteArray bytes = test::PageBytes(lines);
    EXPECT_TRUE(test::MatchesGolden("frame_playerlisting.html", bytes));
    // xmllint checks the golden file itself, so a golden updated into invalid HTML fails here even
    // when the bytes match.
    EXPECT_EQ(test::XmllintComplaints(test::GoldenPath("frame_playerlisting.html")), "");
}

// A player-picks page as its writer fills the block: instructions, the ID as a mail link, a
// field without caption, tie breaks, scoring whose first line is blank, three comment lines of
// four; then one grid row and the footer.
TEST_F(HtmlFrameTest, BracketPageGolden) {
    pool.Setup.PoolSize = 64;
    // The comments mix CR LF breaks, an & to escape and blanks around a line, so the golden shows
    // how each is written.
    pool.Setup.ReportComments.Set("Good luck!\r\nPay by Friday & no later\r\n  Have fun  \r\nFourth line");
    pool.Report.FooterMode.Set("N");
    pool.Report.IncludeRegionNames.Set("Y");
    run.ReportCode = "PP";
    run.ReportTitle = "Player Picks";
    // page is a reference, so these assignments fill the frame's own block that WriteHtmlHeader
    // reads.
    BracketPageHeader& page = frame->bracketHeader;
    page.InstructionLines = {"Pick a winner in every game.  ", ""};
    page.HeaderCaptions = {"Name", "Dept", "", "Office", "", ""};
    // The ID and office values carry markup, quotes and &, so the golden shows them escaped.
    page.HeaderValues = {"<b>\"O'Neil\" & Co</b>", "Sales", "", "3rd <floor>", "", ""};
    page.PlayerIDMailLink = true;
    page.TieBreakLines = {"Total points of the final", "", ""};
    page.ScoringLines = {"", "Seeds x 2", ""};
    page.CommentsShown = -1;
    frame->WriteHtmlHeader(run);
    lines << "  <tr>"
          << "    <td>Team 1</td>"
          << "  </tr>";
    frame->WriteHtmlFooter(run, run.ReportCode);
    EXPECT_TRUE(test::MatchesGolden("frame_playerpicks.html", test::PageBytes(lines)));
    EXPECT_EQ(test::XmllintComplaints(test::GoldenPath("frame_playerpicks.html")), "");
}

// The grid's round headings by pool size and bracket style, region columns at the sides.
TEST_F(HtmlFrameTest, BracketRoundHeadings) {
    // Distinct names R1 to R6 and C let each heading be traced to its index in RoundNames.
    const QStringList names = {"R1", "R2", "R3", "R4", "R5", "R6", "C"};
    for (int i = 0; i < 7; ++i) pool.Setup.RoundNames[static_cast<std::size_t>(i)].Set(names[i]);
    struct Case {
        int size;
        const char* style;
        const char* regions;
        const char* expected;  // name:width, "|" a region column
    };
    // The first round shown moves up one for each halving of the pool: 64 starts at R1, 32 at R2,
    // down to 2 at R6. Style D mirrors the rounds around R6, and style S ends with C. A region
    // column of width 2 stands at the left, and for D at the right too. For 32 D Y the widths are
    // 2 + 13 + 10 × 7 + 13 + 2 = 100.
    const Case cases[] = {
        {64, "D", "N", "R1:12 R2:8 R3:8 R4:8 R5:8 R6:8 R5:8 R4:8 R3:8 R2:8 R1:12"},
        {64, "S", "Y", "| R1:20 R2:13 R3:13 R4:13 R5:13 R6:13 C:13"},
        {32, "D", "Y", "| R2:13 R3:10 R4:10 R5:10 R6:10 R5:10 R4:10 R3:10 R2:13 |"},
        {32, "S", "N", "R2:23 R3:15 R4:15 R5:15 R6:15 C:15"},
        {16, "D", "N", "R3:18 R4:12 R5:12 R6:12 R5:12 R4:12 R3:18"},
        {16, "S", "N", "R3:28 R4:18 R5:18 R6:18 C:18"},
        {8, "D", "N", "R4:24 R5:16 R6:16 R5:16 R4:24"},
        {8, "S", "N", "R4:31 R5:23 R6:23 C:23"},
        {4, "D", "N", "R5:33 R6:30 R5:33"},
        {4, "S", "N", "R5:40 R6:30 C:30"},
        {2, "D", "Y", "| R6:96 |"},
        {2, "S", "N", "R6:60 C:40"},
        {48, "D", "N", ""},  // a size no pool has
    };
    run.ReportCode = "TR";
    for (const Case& c : cases) {
        pool.Setup.PoolSize = static_cast<int16_t>(c.size);
        pool.Report.WebBracketStyle.Set(c.style);
        pool.Report.IncludeRegionNames.Set(c.regions);
        lines.clear();
        frame->WriteHtmlHeader(run);
        // The headings start after the middle-aligned row. The header's last line must close that
        // row, so every line between them is a heading.
        const qsizetype start = lines.indexOf("  <tr valign=\"middle\">");
        ASSERT_GE(start, 0) << c.size << c.style;
        ASSERT_EQ(lines.last(), "  </tr>") << c.size << c.style;
        QStringList shown;
        const QRegularExpression th("^    <th width=\"(\\d+)%\" nowrap>(.*)</th>$");
        for (qsizetype i = start + 1; i < lines.size() - 1; ++i) {
            const QRegularExpressionMatch m = th.match(lines[i]);
            ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
            // A region column is recognised as an &nbsp; heading of width 2 and shown as |.
            shown << (m.captured(2) == "&nbsp;" && m.captured(1) == "2" ? "|" : m.captured(2) + ":" + m.captured(1));
        }
        EXPECT_EQ(shown.join(' '), c.expected) << c.size << c.style << c.regions;
    }
}

// Each case gives HyperlinkLocation, HyperlinkStyle, the page number, and the expected navigation
// counts at top and bottom. kSingleFilePage as the page gives none, as does style 4 in these
// cases. Page numbers 10000 and 32767 still get navigation.
TEST_F(HtmlFrameTest, NavigationOnlyOnPagedReportsWhereTheSettingsPlaceIt) {
    struct Case {
        int location, style, page, top, bottom;
    };
    const int one = ReportRun::kSingleFilePage;
    const Case cases[] = {{0, 0, 1, 1, 0},     {2, 1, 3, 1, 0},    {4, 1, 2, 0, 1},   {5, 0, 1, 0, 1},
                          {1, 4, 1, 0, 0},     {4, 4, 1, 0, 0},    {0, 0, one, 0, 0}, {4, 1, one, 0, 0},
                          {0, 0, 10000, 1, 0}, {4, 1, 32767, 0, 1}};
    for (const Case& c : cases) {
        pool.Report.HyperlinkLocation = static_cast<int16_t>(c.location);
        pool.Report.HyperlinkStyle = static_cast<int16_t>(c.style);
        run.PageNumber = c.page;
        lines.clear();
        navigations = 0;
        frame->WriteHtmlHeader(run);
        // top is taken after the header, so the footer's count is the difference after
        // WriteHtmlFooter.
        const int top = navigations;
        frame->WriteHtmlFooter(run, run.ReportCode);
        EXPECT_EQ(top, c.top) << c.location << "/" << c.style << "/" << c.page;
        EXPECT_EQ(navigations - top, c.bottom) << c.location << "/" << c.style << "/" << c.page;
        // The top selector stands right after the body tag, at the top of the page.
        if (c.top) {
            // Two lines after </head>: the body tag line, then the navigation marker.
            EXPECT_EQ(lines.indexOf("<!-- navigation -->"), lines.indexOf("</head>") + 2);
            EXPECT_TRUE(lines.value(lines.indexOf("</head>") + 1).startsWith("<body"));
        }
    }
}

TEST_F(HtmlFrameTest, AsOfAndScenarioLines) {
    run.ReportCode = "ST";
    run.StandingsType = "C";
    // The status text has trailing blanks, which the expected line shows trimmed after the date,
    // with the month before the day.
    run.StatusText = " - After Round 2   ";
    frame->WriteHtmlHeader(run);
    EXPECT_TRUE(lines.contains("<br><span class=\"asoftitle\">As of 03/05/2026 - After Round 2</span>"));
    lines.clear();
    run.ReportCode = "F4";
    // The winner's & must be escaped and its trailing blanks trimmed. F4 is read with the
    // StandingsType and StatusText still set from above.
    run.ScenarioWinner = "Duke & Co   ";
    run.ScenarioLoser = "Kansas";
    frame->WriteHtmlHeader(run);
    EXPECT_TRUE(lines.contains("<br><span class=\"asoftitle\">If Duke &amp; Co beats Kansas</span>"));
    lines.clear();
    run.ReportCode = "PL";
    frame->WriteHtmlHeader(run);
    // A Player Listing carries no as-of or scenario line.
    EXPECT_FALSE(lines.join("").contains("asoftitle\">"));
}

TEST_F(HtmlFrameTest, HeadRulesPerCode) {
    // Each pair is a report code and the number of lines expected strictly between the head's <!--
    // and --> lines, with pairings pending.
    const std::pair<const char*, int> cases[] = {{"ST", 8}, {"TR", 14}, {"PS", 14}, {"PP", 20}, {"TE", 15 + 2}};
    for (const auto& [code, count] : cases) {
        lines.clear();
        run.ReportCode = code;
        run.PairingsPending = true;
        frame->WriteHtmlHead(run);
        const qsizetype open = lines.indexOf("<!--");
        const qsizetype close = lines.indexOf("-->");
        // close - open - 1 counts only the inner lines; e.g. <!-- at 10 and --> at 19 give 8.
        EXPECT_EQ(close - open - 1, count) << code;
    }
}

TEST_F(HtmlFrameTest, CustomHeaderAndFooterFiles) {
    test::TempFolder dir;
    // Trailing blanks are expected to be trimmed from each header line, and the blank line kept,
    // as the three lines after </head> show.
    test::WriteAll(dir.Path("head.html"), "<div class=\"mine\">  \r\n\r\n<b>Welcome</b>   ");
    pool.Report.CustomHeaderFile.Set(dir.Path("head.html"));
    pool.Report.CustomFooterFile.Set(dir.Path("missing.html"));
    frame->WriteHtmlHeader(run);
    const qsizetype head = lines.indexOf("</head>");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines.mid(head + 1, 3), QStringList({"<div class=\"mine\">", "", "<b>Welcome</b>"}));
    frame->WriteHtmlFooter(run, run.ReportCode);
    // The missing footer file brings one message box, and the page still closes with </html>.
    EXPECT_EQ(lines.last(), "</html>");  // the page goes on without the missing footer file
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.Boxes()[0].text, "Your custom HTML footer file could not be found.\n\n" + dir.Path("missing.html") +
                                      "\n\nThe report will not include your custom HTML footer.");
    // A FIFO under the footer's name is not waited on: it is no file to include.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.Path("fifo.html")).constData(), 0600), 0);
    pool.Report.CustomFooterFile.Set(dir.Path("fifo.html"));
    frame->WriteHtmlFooter(run, run.ReportCode);
    ASSERT_EQ(ui.Boxes().size(), 2);
    EXPECT_TRUE(ui.Boxes()[1].text.startsWith("Your custom HTML footer file could not be found."));
}

// The organiser's header and footer files are read in the character set they were written in: UTF-8
// (as a Linux editor saves it, with a byte order mark or not) where the whole file is UTF-8, else
// Windows-1252. Both give the same lines of the page.
TEST_F(HtmlFrameTest, CustomFilesAreReadInTheCharacterSetTheyWereWrittenIn) {
    // The footer holds the euro sign and typographic quotes, which Windows-1252 has and Latin-1
    // lacks, so a wrong decoding shows.
    const QString header = QString::fromUtf8("<h1>Renée's office pool: Zoë O'Brien & José Núñez</h1>");
    const QString footer = QString::fromUtf8("<p>Prizes: €50 “cash” — ask Françoise</p>");
    // Dereferenced without a check: every character of these two texts is taken to exist in
    // Windows-1252.
    const auto cp1252 = [](const QString& text) { return *ToCp1252(text); };
    const struct {
        const char* name;
        QByteArray header;
        QByteArray footer;
    } cases[] = {
        {"Windows-1252", cp1252(header), cp1252(footer)},
        {"UTF-8", header.toUtf8(), footer.toUtf8()},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + header.toUtf8(), "\xEF\xBB\xBF" + footer.toUtf8()},
        // An accent written as the letter and a combining mark.
        {"UTF-8, letters and combining marks",
         "<h1>Rene\xCC\x81"
         "e's office pool: Zoe\xCC\x88 O'Brien & Jose\xCC\x81 Nu\xCC\x81n\xCC\x83"
         "ez</h1>",
         footer.toUtf8()},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The header gets a trailing CR LF and the footer none, so both file endings are read.
        ASSERT_TRUE(test::WriteAll(dir.Path("head.html"), c.header + "\r\n"));
        ASSERT_TRUE(test::WriteAll(dir.Path("foot.html"), c.footer));
        pool.Report.CustomHeaderFile.Set(dir.Path("head.html"));
        pool.Report.CustomFooterFile.Set(dir.Path("foot.html"));
        lines.clear();
        frame->WriteHtmlHeader(run);
        frame->WriteHtmlFooter(run, run.ReportCode);
        const qsizetype head = lines.indexOf("</head>");
        ASSERT_GE(head, 0);
        // The combining-mark case must read back equal to the precomposed header, so the letters
        // are expected to come out composed.
        EXPECT_EQ(lines.value(head + 1), header);
        ASSERT_GE(lines.size(), 2);
        // The footer is expected second to last, just before the closing line.
        EXPECT_EQ(lines[lines.size() - 2], footer);
        // As the page file holds them: the same bytes, whichever file was read.
        EXPECT_EQ(AsciiPageText().Line(lines.value(head + 1)),
                  "<h1>Ren&#233;e's office pool: Zo&#235; O'Brien & Jos&#233; N&#250;&#241;ez</h1>");
        // No box appears: none of these files counts as missing.
        EXPECT_TRUE(ui.Boxes().isEmpty());
    }
}

TEST_F(HtmlFrameTest, MenuBarTakesTheFirstRowAndBodyTag) {
    // A site run with this site part on is expected to put the menu, the body tag with its
    // background, and the layout table's opening on one line. The & in a menu title is escaped,
    // while the hrefs stay as given.
    pool.Setup.WebSiteParts[6].Set("Y");
    pool.Report.ReportStyle.BodyBackgroundColor = 15;
    pool.Report.ReportBackgroundImage.Set("bg.gif");
    run.SiteRun = true;
    run.SiteMenu = {{"index.html", "Home"}, {"currentstandings.html", "Standings & More"}};
    frame->WriteHtmlHeader(run);
    EXPECT_TRUE(lines.contains(
        "<body bgcolor=\"#FFFFFF\" background=\"bg.gif\"><table border=\"0\" align=\"center\" width=\"100%\"><tr><td "
        "class=\"links\"><div align=\"center\"><a href=\"index.html\">Home</a>&nbsp;&nbsp;|&nbsp;&nbsp;<a "
        "href=\"currentstandings.html\">Standings &amp; More</a></div></td></tr></table><p><table border=\"0\" "
        "cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>"));
    // The menu row counted as row 1: the first data row is even and carries no widths.
    frame->Row.NextRowClass();
    EXPECT_EQ(frame->Row.RowClass, "evenrow");
    EXPECT_EQ(frame->Row.FirstRowWidth("20"), "");
}

// A page's lines in ASCII, whatever character set a server announces for it: in markup and text a
// character beyond ASCII becomes a reference; in a script block, where references are not read, a
// JavaScript escape, and in a style block a CSS escape. A block may span lines; a tag inside a
// comment, or one whose name only begins like script, starts none.
TEST(AsciiPageText, EachCharacterBeyondAsciiInTheFormItsPlaceReads) {
    AsciiPageText page;
    const struct {
        QString line;
        QByteArray bytes;
    } lines[] = {
        {QString::fromUtf8("<td>Zo\u00eb \u00d1\u00fa\u00f1ez \u2013 5 \u20ac</td>"),
         "<td>Zo&#235; &#209;&#250;&#241;ez &#8211; 5 &#8364;</td>"},
        {QString::fromUtf8("<input value=\"Caf\u00e9\"><title>\u00c9t\u00e9 \U0001F600</title>"),
         "<input value=\"Caf&#233;\"><title>&#201;t&#233; &#128512;</title>"},
        {QString::fromUtf8("<!-- <script> \u00e9 -->"), "<!-- <script> &#233; -->"},
        {QString::fromUtf8("<SCRIPT language=JavaScript>var a = \"\u00e9\U0001F600\";"),
         "<SCRIPT language=JavaScript>var a = \"\\u00e9\\ud83d\\ude00\";"},
        {QString::fromUtf8("alert('\u00c7a');</script><p>\u00e7"), "alert('\\u00c7a');</script><p>&#231;"},
        {QString::fromUtf8("<style type=text/css>"), "<style type=text/css>"},
        {QString::fromUtf8(".x {font-family: 'Caf\u00e9'}"), ".x {font-family: 'Caf\\0000e9'}"},
        {QString::fromUtf8("</style><scripture>\u00e9</scripture>"), "</style><scripture>&#233;</scripture>"},
        {QString::fromUtf8("<script src=\"jump.js\"></script> \u00e9"), "<script src=\"jump.js\"></script> &#233;"},
    };
    for (const auto& l : lines) EXPECT_EQ(page.Line(l.line), l.bytes) << l.line.toStdString();
}

// Where a style or script starts and ends is told as a browser's HTML tokenizer tells it: a "<style>"
// or "<script>" in an attribute value (quoted either way or not), a comment of any form, a bogus
// comment, an end tag's attributes, a title, a text area or an element of raw text starts none; a
// ">" in a quoted value of a style's start tag does not end the tag; a script ends only at
// "</script" followed by a blank, "/" or ">", and not inside a script written in its "<!--" part.
// The state goes on from line to line.
TEST(AsciiPageText, StylesAndScriptsStartAndEndWhereTheBrowserReadsThem) {
    const struct {
        const char* name;
        QStringList lines;
        QList<QByteArray> bytes;
    } cases[] = {
        {"a style tag in a quoted value",
         {QString::fromUtf8("<a title=\"Use <style> for colours\">Jos\u00e9</a>")},
         {"<a title=\"Use <style> for colours\">Jos&#233;</a>"}},
        {"a script tag in single quotes, quotes inside quotes",
         {QString::fromUtf8("<a title='<script> \"x\"' data-x=\"'<style>'\">\u00e9")},
         {"<a title='<script> \"x\"' data-x=\"'<style>'\">&#233;"}},
        {"a style tag in an unquoted value",
         {QString::fromUtf8("<b title=<style>\u00e9</b>")},
         {"<b title=<style>&#233;</b>"}},
        {"a '>' in a quoted value of a style's start tag",
         {QString::fromUtf8("<style title=\"a>\u00e9\">p{content:\"\u00e9\"}</style>\u00e9")},
         {"<style title=\"a>&#233;\">p{content:\"\\0000e9\"}</style>&#233;"}},
        {"a tag over three lines",
         {"<a", "title=\"<script>", QString::fromUtf8("\">\u00e9")},
         {"<a", "title=\"<script>", "\">&#233;"}},
        {"a script's name at a line's end",
         {"<script", QString::fromUtf8("src=\"x\">var a=\"\u00e9\"</script>\u00e9")},
         {"<script", "src=\"x\">var a=\"\\u00e9\"</script>&#233;"}},
        {"short comments and a comment's end with '!'",
         {QString::fromUtf8("<!--><style>\u00e9</style><!--->\u00e9"),
          QString::fromUtf8("<!-- --!><script>\u00e9</script><!-- -- > <style> \u00e9 -->\u00e9")},
         {"<!--><style>\\0000e9</style><!--->&#233;",
          "<!-- --!><script>\\u00e9</script><!-- -- > <style> &#233; -->&#233;"}},
        {"bogus comments and end tags",
         {QString::fromUtf8("<!x <style> >\u00e9<?x <script>>\u00e9</ <style>>\u00e9"),
          QString::fromUtf8("</a title=\"<style>\">\u00e9</><style>\u00e9</style>")},
         {"<!x <style> >&#233;<?x <script>>&#233;</ <style>>&#233;",
          "</a title=\"<style>\">&#233;</><style>\\0000e9</style>"}},
        {"a title and a text area",
         {QString::fromUtf8("<title><style>\u00e9</title>\u00e9<TEXTAREA><script>\u00e9</textarea >\u00e9")},
         {"<title><style>&#233;</title>&#233;<TEXTAREA><script>&#233;</textarea >&#233;"}},
        {"elements of raw text",
         {QString::fromUtf8("<xmp><style>\u00e9</xmp>\u00e9<noscript><script>\u00e9</noscript>\u00e9"),
          QString::fromUtf8("<iframe><style></iframe><noembed><script></noembed><noframes><style></noframes>\u00e9")},
         {"<xmp><style>&#233;</xmp>&#233;<noscript><script>&#233;</noscript>&#233;",
          "<iframe><style></iframe><noembed><script></noembed><noframes><style></noframes>&#233;"}},
        {"a script's end tag needs a blank, '/' or '>' after its name",
         {QString::fromUtf8("<script>\"</scripts>\u00e9\"</SCRIPT/>\u00e9<StYlE>\u00e9</sTyLe\t>\u00e9")},
         {"<script>\"</scripts>\\u00e9\"</SCRIPT/>&#233;<StYlE>\\0000e9</sTyLe\t>&#233;"}},
        {"a script written in a script's commented part",
         {"<script><!--", QString::fromUtf8("\"<script>\u00e9</script>\u00e9\""),
          QString::fromUtf8("--></script>\u00e9")},
         {"<script><!--", "\"<script>\\u00e9</script>\\u00e9\"", "--></script>&#233;"}},
    };
    // Each case gets a fresh AsciiPageText, so no block state leaks between cases, while the lines
    // within a case share it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsciiPageText page;
        // Guards the table itself: unequal lists would make c.bytes[i] read past its end.
        ASSERT_EQ(c.lines.size(), c.bytes.size());
        for (qsizetype i = 0; i < c.lines.size(); ++i) EXPECT_EQ(page.Line(c.lines[i]), c.bytes[i]) << i;
    }
}

}  // namespace
}  // namespace kv
