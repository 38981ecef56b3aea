/*
 * Checks TemplateYearAccepted, which vets the tournament year against the template's first
 * download year before a download. Each case sets the year, calls once for one of the two callers
 * (pairingsWindow), and compares the result with whether exactly one box was raised and what it
 * said.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "setup/TemplateDownload.h"
#include "web/Downloads.h"

namespace kv {
namespace {

TEST(TemplateDownloadTest, YearChecksOfTheTwoDownloadButtons) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    ctx.pool.Template.FirstDownloadYear = "2002";
    ctx.pool.Template.TemplateName = "NCAA Men's Basketball (65 Teams)";
    // The opening sentences shared by both too-early messages.
    const QString earlier =
        "The year of your tournament is 2001, which is earlier than when the first template was made available for "
        "this version of Korvalt Pro.\n\n";
    struct Case {
        const char* year;
        bool pairingsWindow;
        QString text;  // "" = accepted
    };
    // A year equal to the first year passes. Two digits, a letter or an empty year get the generic
    // year message. Only the too-early wording depends on pairingsWindow, which adds the
    // template's name.
    const Case cases[] = {
        {"2002", false, ""},
        {"2003", true, ""},
        {"02", false, TournamentYearMessage()},
        {"20o2", true, TournamentYearMessage()},
        {"", false, TournamentYearMessage()},
        {"2001", false, earlier + "Templates for this version are available starting with the year 2002."},
        {"2001", true,
         earlier + "NCAA Men's Basketball (65 Teams) templates for this version are available starting with the year "
                   "2002."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ctx.pool.Setup.TournamentYear.Set(c.year);
        const qsizetype before = ui.Boxes().size();
        EXPECT_EQ(TemplateYearAccepted(ctx, c.pairingsWindow), c.text.isEmpty());
        if (c.text.isEmpty()) {
            EXPECT_EQ(ui.Boxes().size(), before);
        } else {
            ASSERT_EQ(ui.Boxes().size(), before + 1);
            EXPECT_EQ(ui.LastBox().text, c.text);
        }
    }
    // A template without a first year has no lower bound.
    ctx.pool.Template.FirstDownloadYear.clear();
    ctx.pool.Setup.TournamentYear.Set("1999");
    EXPECT_TRUE(TemplateYearAccepted(ctx, false));
}

}  // namespace
}  // namespace kv
