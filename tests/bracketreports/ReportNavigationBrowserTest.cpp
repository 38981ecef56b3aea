/*
 * Writes the multi-page Player Listing and Player Picks in both hyperlink styles, each style into
 * its own folder under one site root. A loopback server serves that root with the --nosniff
 * option, and a browser script opens page 2 of each report with scripts on and off. The plan and
 * the results share one order, style then report then scripts on before off, and the checking
 * loops read the results by a running index in that order. Each case must run without errors and
 * reach both page 1 and the last page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/ReportWriters.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketState.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

// A Player Listing of 45 players at 20 a page (three pages) and the Player Picks of all 45 (a
// page each), published on a host that names every file's type and forbids browsers to guess
// it: from page 2 of each, with scripts on and off, page 1 and the last page are reachable in
// both selector styles.
TEST(ReportNavigationBrowserTest, EveryPageIsReachableOnAStrictHostAndWithoutScripts) {
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    test::TempFolder folder;
    NewPool(ctx);
    test::UseFixtureBracket(ctx.pool, 16);
    RegisterReportWriters(engine);
    ctx.settings.DisplayReportSelection = "N";
    ctx.settings.ReportDefault = "0";
    ctx.settings.WebDisplay = "0";
    // 45 players named P01 to P45, each picking the pool's own game results.
    for (int p = 1; p <= 45; ++p)
        test::AddPlayer(ctx.pool, QString("P%1").arg(p, 2, 10, QChar('0')).toLatin1().constData(),
                        ctx.pool.Pairings.GameResults);
    // 20 a page splits 45 players into 20, 20 and 5, so the listing ends at playerlisting3.html.
    ctx.pool.Report.PageBreak[5].Set("Y");
    ctx.pool.Report.BreakEvery[5] = 20;
    ASSERT_TRUE(QDir().mkpath(folder.Path("site")));

    const struct {
        const char* folder;
        int style;
    } styles[] = {{"links", 0}, {"dropdown", 1}};
    const struct {
        const char* code;
        const char* second;
        const char* first;
        const char* last;
    } reports[] = {
        {"PL", "playerlisting2.html", "playerlisting.html", "playerlisting3.html"},
        {"PP", "playerpicks2.html", "playerpicks.html", "playerpicks45.html"},
    };
    for (const auto& s : styles) {
        // Each selector style writes into its own folder, so the two sets of pages sit side by
        // side under "site".
        ctx.pool.Setup.ReportFolder.Set(folder.Path(QString("site/") + s.folder));
        ctx.pool.Report.HyperlinkStyle = static_cast<int16_t>(s.style);
        for (const auto& r : reports) {
            ctx.report.ReportCode = r.code;
            // There is one flag per player number from 1 to 45; entry 0 is set to 'N'.
            ctx.report.PrintPlayerFlags.assign(46, 'Y');
            ctx.report.PrintPlayerFlags[0] = 'N';
            engine.RunReport();
            // "W" is the status the test requires after each report run; on failure the message
            // boxes are printed.
            ASSERT_EQ(ctx.report.ReportStatus, "W") << r.code << " " << ui.BoxTexts().join("|").toStdString();
        }
    }

    test::LoopbackServer server;
    ASSERT_TRUE(server.Start("http_stand_in.py", {"origin", "--root", folder.Path("site"), "--nosniff"}))
        << server.Error().toStdString();
    QJsonArray plan;
    for (const auto& s : styles)
        for (const auto& r : reports)
            for (bool scripts : {true, false})
                plan.append(
                    QJsonObject{{"name", QString("%1 %2 %3").arg(s.folder, r.code, scripts ? "scripts" : "no scripts")},
                                {"url", server.Url(QString("/%1/%2").arg(s.folder, r.second))},
                                {"scripts", scripts}});
    QString failure;
    const std::optional<QJsonArray> ran = test::RunBrowserCases(KV_NAVIGATION_BROWSER_SCRIPT, plan, folder, &failure);
    ASSERT_TRUE(ran) << failure.toStdString();
    const QJsonArray& results = *ran;
    // A shorter result list would shift the running index below onto the wrong cases, so the sizes
    // must match first.
    ASSERT_EQ(results.size(), plan.size());

    qsizetype i = 0;
    for (const auto& s : styles) {
        for (const auto& r : reports) {
            // Mode 0 is the scripts-on case and mode 1 the scripts-off case, following the true,
            // false order used when the plan was built.
            for (int mode = 0; mode < 2; ++mode) {  // with scripts, then without
                const QJsonObject c = results[i++].toObject();
                SCOPED_TRACE(c["name"].toString().toStdString());
                EXPECT_TRUE(c["errors"].toArray().isEmpty())
                    << QJsonDocument(c["errors"].toArray()).toJson().toStdString();
                QSet<QString> reached;
                for (const QJsonValue v : c["reached"].toArray()) reached.insert(v.toString());
                for (const char* page : {r.first, r.last}) {
                    const QString url = server.Url(QString("/%1/%2").arg(s.folder, page));
                    // URLs are built with server.Url, the same call used for the plan, so they can
                    // match the reached set exactly.
                    EXPECT_TRUE(reached.contains(url))
                        << page << " not reached; reached: " << QStringList(reached.values()).join(" ").toStdString();
                    // The page reached is there to be shown.
                    EXPECT_TRUE(QFileInfo::exists(folder.Path(QString("site/%1/%2").arg(s.folder, page)))) << page;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kv
