#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>
#include <vector>

#include "FakeUserInterface.h"
#include "FinalFourPool.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reports/ReportEngine.h"
#include "reports/StandingsReport.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

// What one element of the page must show: its text, a value, an attribute ("@title") or the text a
// style puts after it ("::after", quoted as the browser gives it).
struct Shown {
    const char* id;
    const char* what;
    QString text;
};

struct PageCase {
    const char* name;
    QStringList header;  // the organiser's header file, a line each
    QStringList footer;  // the footer file's first lines
    std::vector<Shown> shown;
};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The organiser's header and footer files, in Windows-1252 or in UTF-8, around the Current Standings
// of two players with accented names, written by the program's report writer and opened in
// chromium: the same page whichever character set the files are in, and on it every accented
// name (in the header, in the standings and in the footer) shows as the letters meant, every
// attribute holds what was written, no escape of a style or script shows as text, and the
// footer's script, strict so that an escape of the wrong kind in it stops it, runs.
TEST(PageTextBrowserTest, OrganisersMarkupAroundTheStandingsShowsAsABrowserReadsIt) {
    if (QStandardPaths::findExecutable("node").isEmpty())
        GTEST_SKIP() << "node (Debian package nodejs) is missing: run scripts/install-deps";
    if (QStandardPaths::findExecutable("chromium").isEmpty())
        GTEST_SKIP() << "chromium is missing: run scripts/install-deps";

    const PageCase cases[] = {
        {"an attribute holding a style tag",
         {U("<a id=\"h\" title=\"Use <style> for colours\">José's tips</a>")},
         {},
         {{"h", "text", U("José's tips")}, {"h", "@title", "Use <style> for colours"}}},
        {"a footer's attribute holding a script tag and quotes of the other kind",
         {},
         {U("<a id=\"h\" title='Use <script> for \"effects\"' data-x=\"it's <style>\">Zoë</a>")},
         {{"h", "text", U("Zoë")}, {"h", "@title", "Use <script> for \"effects\""}, {"h", "@data-x", "it's <style>"}}},
        {"a '>' inside quoted values",
         {U("<span id=\"h\" title=\"a > b\" data-x='c > d <style>'>Café</span>")},
         {},
         {{"h", "text", U("Café")}, {"h", "@title", "a > b"}, {"h", "@data-x", "c > d <style>"}}},
        {"unquoted values",
         {U("<span id=h title=<style>Café</span><span id=g title=Zoë class=x>José</span>")},
         {},
         {{"h", "@title", "<style"}, {"h", "text", U("Café")}, {"g", "@title", U("Zoë")}, {"g", "text", U("José")}}},
        {"a tag over three lines",
         {"<a id=\"h\"", "title=\"Use <style>", U("for colours\">José</a>")},
         {},
         {{"h", "@title", "Use <style>\nfor colours"}, {"h", "text", U("José")}}},
        {"an end tag's attributes",
         {U("<span id=\"h\">x</span title=\"<script>\"><span id=\"g\">Zoë</span>")},
         {},
         {{"g", "text", U("Zoë")}}},
        {"comments of every form",
         {"<!-- <style> -->", U("<!--><!---><span id=\"h\">Zoë</span>"),
          U("<!-- a -- > <script> still a comment --!><style>#g::after { content: \"Café\" }</style><span id=\"g\">"
            "</span>"),
          U("<!----><span id=\"k\">José</span>")},
         {},
         {{"h", "text", U("Zoë")}, {"g", "::after", U("\"Café\"")}, {"k", "text", U("José")}}},
        {"bogus comments",
         {U("<!x <style> ><span id=\"h\">Zoë</span>"), U("<? <script> ?><span id=\"g\">José</span>"),
          U("</ <style> ><span id=\"k\">Café</span>"), U("<!DOCTYPE <style>><span id=\"m\">Zoë</span>")},
         {},
         {{"h", "text", U("Zoë")}, {"g", "text", U("José")}, {"k", "text", U("Café")}, {"m", "text", U("Zoë")}}},
        {"a style and a script with accented text, a '>' in the script's attribute",
         {U("<STYLE>#h::after { content: \"Café\" }</Style><span id=\"h\"></span><span id=\"g\"></span>"),
          U("<script id=\"k\" type=\"text/javascript\" data-x=\"a > Zoë\">document.getElementById(\"g\").textContent = "
            "\"José\";</SCRIPT>")},
         {},
         {{"h", "::after", U("\"Café\"")}, {"g", "text", U("José")}, {"k", "@data-x", U("a > Zoë")}}},
        {"a script whose text holds '</scripts'",
         {U("<span id=\"h\"></span><script>var t = \"</scripts>Zoë\"; document.getElementById(\"h\").textContent = "
            "t;</script>")},
         {},
         {{"h", "text", U("</scripts>Zoë")}}},
        {"a script whose commented part holds a script",
         {"<span id=\"h\"></span><script>", "<!--", U("var s = \"<script>Zoë</script> José\";"),
          "document.getElementById(\"h\").textContent = s;", "-->", "</script>"},
         {},
         {{"h", "text", U("<script>Zoë</script> José")}}},
        {"a text area and a title",
         {U("<textarea id=\"h\"><style>Zoë &amp; Jos&#233;</TextArea ><title id=\"g\"><script>Café</title>")},
         {},
         {{"h", "value", U("<style>Zoë & José")}, {"g", "text", U("<script>Café")}}},
        {"elements of raw text",
         {U("<xmp id=\"h\"><style></xmp><span id=\"g\">Zoë</span>"),
          U("<iframe><script></iframe><span id=\"k\">José</span>"),
          U("<noscript><style></noscript><noembed><script></noembed><noframes><style></noframes><span id=\"m\">Café"
            "</span>")},
         {},
         {{"h", "text", "<style>"}, {"g", "text", U("Zoë")}, {"k", "text", U("José")}, {"m", "text", U("Café")}}},
    };

    test::FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    test::TempFolder folder;
    NewPool(ctx);
    ctx.settings.DisplayReportSelection = "N";
    engine.RegisterWriter("ST", WriteStandingsReport);
    const QString tourney = U("Coupe d'Été");
    ctx.pool.Setup.TourneyName.Set(tourney);
    test::DecideFinalFour(ctx.pool, 0, 2, "Player ");
    const QStringList players = {U("José Ruiz"), U("Zoë Brandt")};
    ctx.pool.Players.PlayerID[1].Set(players[0]);
    ctx.pool.Players.PlayerID[2].Set(players[1]);
    // After everything else on the page: a script that an escape of a style stops (strict code
    // takes no octal escape).
    const QStringList later = {"<span id=\"later\"></span>",
                               U("<script>\"use strict\"; document.getElementById(\"later\").textContent = "
                                 "\"Zoë ran\";</script>")};

    // Each case with the organiser's files in Windows-1252 and in UTF-8, as editors write them: the
    // program reads each in the character set it was written in.
    struct Run {
        const PageCase& page;
        bool utf8;
    };
    std::vector<Run> runs;
    for (const PageCase& c : cases)
        for (const bool utf8 : {false, true}) runs.push_back({c, utf8});
    QJsonArray plan;
    int n = 0;
    for (const Run& run : runs) {
        const PageCase& c = run.page;
        const QString name = QString::fromLatin1(c.name) + (run.utf8 ? ", in UTF-8" : ", in Windows-1252");
        const QString dir = folder.Path(QString("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(dir));
        const auto encoded = [&](const QStringList& lines) {
            const QString text = lines.join("\r\n");
            return run.utf8 ? text.toUtf8() : text.toLatin1();
        };
        ASSERT_TRUE(test::WriteAll(dir + "/header.html", encoded(c.header)));
        ASSERT_TRUE(test::WriteAll(dir + "/footer.html", encoded(c.footer + later)));
        ctx.pool.Report.CustomHeaderFile.Set(dir + "/header.html");
        ctx.pool.Report.CustomFooterFile.Set(dir + "/footer.html");
        ctx.pool.Setup.ReportFolder.Set(dir);
        ctx.report.ReportCode = "ST";
        ctx.report.StandingsType = "C";
        ctx.report.ReportTitle = "Current Standings";
        engine.CreateReport();
        ASSERT_EQ(ctx.report.ReportStatus, "W") << name.toStdString() << " " << ui.BoxTexts().join("|").toStdString();
        QJsonArray probes;
        for (const Shown& s : c.shown) probes.append(QJsonObject{{"id", s.id}, {"what", s.what}});
        plan.append(QJsonObject{{"name", name},
                                {"url", QUrl::fromLocalFile(dir + "/currentstandings.html").toString()},
                                {"probes", probes}});
    }

    QString failure;
    const std::optional<QJsonArray> ran = test::RunBrowserCases(KV_PAGE_TEXT_BROWSER_SCRIPT, plan, folder, &failure);
    ASSERT_TRUE(ran) << failure.toStdString();
    ASSERT_EQ(ran->size(), plan.size());
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const PageCase& c = runs[static_cast<std::size_t>(i)].page;
        const QJsonObject r = (*ran)[i].toObject();
        SCOPED_TRACE(plan[i].toObject()["name"].toString().toStdString());
        EXPECT_TRUE(r["errors"].toArray().isEmpty()) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
        EXPECT_TRUE(r["exceptions"].toArray().isEmpty())
            << QJsonDocument(r["exceptions"].toArray()).toJson().toStdString();
        const QJsonArray values = r["values"].toArray();
        ASSERT_EQ(values.size(), static_cast<qsizetype>(c.shown.size()));
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            const Shown& s = c.shown[k];
            EXPECT_EQ(values[static_cast<qsizetype>(k)].toString(), s.text) << s.id << " " << s.what;
        }
        QStringList cells;
        for (const QJsonValue v : r["cells"].toArray()) cells << v.toString();
        for (const QString& player : players)
            EXPECT_TRUE(cells.contains(player)) << player.toStdString() << " not in " << cells.join("|").toStdString();
        const QString shown = r["shown"].toString();
        EXPECT_TRUE(shown.contains(tourney)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(U("Zoë ran"))) << "the footer's script did not run";
        for (const char* escape : {"\\0000", "\\u00", "&#"}) EXPECT_FALSE(shown.contains(escape)) << escape;
    }
}

}  // namespace
}  // namespace kv
