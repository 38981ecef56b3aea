/*
 * Sets up the web entry page tests. SetUp starts a new pool with report display turned off, fills
 * the entry service and entry page options with a typical Basic setup, registers the "TE" writer
 * and gives the pool captions and a 64-team bracket. Size and RoundByRound then reshape that pool.
 * Generate writes the page into the temp folder, and PageBytes and PageText read it back. Looping
 * tests call SetUp again for each case, so every step here has to overwrite its value, not add to
 * it.
 */
#include "EntryPageFixture.h"

#include "bracketreports/PickSheetReport.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"

#include <QDir>
#include <QFile>

namespace kv::test {

void EntryPageFixture::SetUp() {
    NewPool(ctx);
    ctx.settings.DisplayReportSelection = "N";
    ctx.settings.ReportDefault = "0";
    ctx.settings.WebDisplay = "0";
    engine.entryService.Address = "https://entries.example.test/";
    engine.entryService.CheckNumber = "40417";
    engine.entryService.SwitchWord.clear();
    engine.PairingsIncomplete = false;
    // Replacing the whole options object keeps options a case set earlier, such as ScriptFile or
    // CheckNumber, out of the next case when SetUp runs again.
    engine.entryPage = EntryPageOptions();
    engine.RegisterWriter("TE", WritePickSheetReport);
    EntryPageOptions& o = engine.entryPage;
    o.WebFolder = folder.Path("entry");
    o.WebMethod = "B";
    o.SendTo = " pool@example.test ";
    o.PoolID = 12;
    o.WebReceiptMode = "F";
    o.PlayerCopy = 1;
    o.IncludeInfo = {1, 1, 0, 1, 0};
    o.RequireInfo = {1, 0, 0, 0, 0};
    o.AllowComments = 1;
    o.CommentsBefore = "Good luck\r\nPicks close Thursday";
    o.CommentsAfter = "Thanks\r\nSee you";
    o.TeamSelection = "D";
    SetupRecord& s = ctx.pool.Setup;
    s.TourneyName.Set("Spring <Classic>");
    s.TieBreakers = {1, 0, 0};
    s.PlayerIDCaption.Set("E-Mail");
    const char* captions[] = {"Name", "Phone", "Office", "Paid", "Lunch"};
    for (std::size_t i = 0; i < 5; ++i) s.PlayerInfoCaptions[i].Set(captions[i]);
    s.RouteUsing = 0;
    s.PlayerInfo4Default = 1;
    // Size comes last so the region names and the whole-bracket entry style land on the freshly
    // loaded 64-team bracket.
    Size(64);
}

// Size sets EntryStyle back to "N", so a case that calls RoundByRound must call it after Size or
// the round-by-round choice is lost.
void EntryPageFixture::Size(int size) {
    UseFixtureBracket(ctx.pool, size);
    const char* regions[] = {"East", "West", "South", "Midwest"};
    for (std::size_t r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(regions[r]);
    SetFlag(ctx.pool.Setup.EntryStyle, "N");
}

void EntryPageFixture::RoundByRound(int round) {
    SetFlag(ctx.pool.Setup.EntryStyle, "Y");
    // The stored value is the last pick round minus the pool's first board round. It is not
    // range-checked here, so it can be zero or negative; generation is what refuses a round
    // outside the pool.
    ctx.pool.Setup.RoundsAtATime = static_cast<int16_t>(round - PoolFirstBoardRound(ctx.pool.Setup.PoolSize));
}

bool EntryPageFixture::Generate() {
    // The wizard's web folder is one the organiser chose: it is there.
    QDir().mkpath(engine.entryPage.WebFolder);
    // Removing the old page first means a refused generation leaves no file, which the refusal
    // test checks with QFileInfo::exists.
    QFile::remove(PagePath());
    return GenerateEntryPage(engine);
}

QByteArray EntryPageFixture::PageBytes() const { return ReadAll(PagePath()); }

// The page is written in Windows-1252, so the text must be decoded that way before it can be
// compared with QString literals.
QString EntryPageFixture::PageText() const { return FromCp1252(PageBytes()); }

}  // namespace kv::test
