/*
 * Tests TournamentSetupOk, which takes a selected template entry, a typed tourney size, a
 * team-entry status and a lock flag, and then refuses with a message, asks a question, or rewrites
 * the pool's setup and pairings. Each case builds a fresh SetupOkFixture and takes the pool's
 * serialized image before the call, so refusals and no-op paths can be shown to write nothing.
 * Rewrites are seen through the board hooks, which record each refresh in the order it runs.
 * Custom sizes are rounded up to the next power of two between 2 and 64, and the spare slots
 * become BYEs.
 */
#include <gtest/gtest.h>

#include "SetupFixture.h"
#include "core/BracketState.h"
#include "setup/TemplateList.h"
#include "setup/TournamentSetup.h"

namespace kv {
namespace {

using test::SetupFixture;

// Builds a template-list row named "Template <id>" with the given sizes and entry style; the ids
// and sizes used here fit the qint16 fields.
TemplateListEntry Entry(int id, int tsize, int psize, const QString& style = "N") {
    TemplateListEntry e;
    e.TemplateID = static_cast<qint16>(id);
    e.Name = QString("Template %1").arg(id);
    e.TemplateTourneySize = static_cast<qint16>(tsize);
    e.TemplatePoolSize = static_cast<qint16>(psize);
    e.TemplateEntryStyle = style;
    return e;
}

// Records each board refresh TournamentSetupOk asks for, so a test can check which refreshes ran,
// in what order, and with which grid size.
struct SetupOkFixture : SetupFixture {
    QStringList steps;
    SetupBoardHooks hooks{[this] { steps << "history"; }, [this](int size) { steps << QString("grid %1").arg(size); },
                          [this] { steps << "pairings"; }, [this] { steps << "tournament"; }};
    // Defaults to status "NONE" (no teams entered, so no reset question) and an unlocked setup,
    // which lets most cases reach the write path directly.
    SetupOkResult Ok(const TemplateListEntry* entry, const QString& size, const QString& status = "NONE",
                     bool locked = false) {
        return TournamentSetupOk(ctx, {entry, size, status, locked}, hooks);
    }
};

// Template 1000 is the custom template, whose size comes from the typed text rather than from the
// entry's own sizes.
TEST(TournamentSetupTest, CustomSizes) {
    struct Case {
        QString size;
        SetupOkResult result;
        // The pool size the typed count rounds up to, for example 5 -> 8 and 17 -> 32.
        int poolSize;  // 0: refused
        QString message;
    };
    const QString tooFew = "The tourney size is invalid.  It must be at least 2 teams/players.";
    const QString tooMany = "The tourney size is invalid.  It must be no more than 64 teams/players.";
    // Counts below 2 or above 64 give SizeText, non-numeric or empty text gives BadSize, and 3 is
    // refused because it would round to 4 with a bye; " 64 " shows the text is trimmed before
    // parsing.
    const Case cases[] = {
        {"1", SetupOkResult::SizeText, 0, tooFew},
        {"-4", SetupOkResult::SizeText, 0, tooFew},
        {"2", SetupOkResult::Close, 2, ""},
        {"3", SetupOkResult::SizeText, 0, "The tourney size is invalid.  Byes are not allowed on 4 team tournaments."},
        {"4", SetupOkResult::Close, 4, ""},
        {"5", SetupOkResult::Close, 8, ""},
        {"8", SetupOkResult::Close, 8, ""},
        {"9", SetupOkResult::Close, 16, ""},
        {"16", SetupOkResult::Close, 16, ""},
        {"17", SetupOkResult::Close, 32, ""},
        {"32", SetupOkResult::Close, 32, ""},
        {"33", SetupOkResult::Close, 64, ""},
        {" 64 ", SetupOkResult::Close, 64, ""},
        {"65", SetupOkResult::SizeText, 0, tooMany},
        {"x", SetupOkResult::BadSize, 0, "The tourney size is invalid.  It must be numeric."},
        {"", SetupOkResult::BadSize, 0, "The tourney size is invalid.  It must be numeric."},
    };
    const TemplateListEntry custom = Entry(1000, 64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        SetupOkFixture f;
        // Snapshot of the whole pool, compared afterwards to prove a refusal leaves it byte for
        // byte unchanged.
        const QByteArray before = f.Image();
        EXPECT_EQ(f.Ok(&custom, c.size), c.result);
        if (c.poolSize == 0) {
            EXPECT_EQ(f.ui.BoxTexts(), QStringList{c.message});
            EXPECT_EQ(f.Image(), before);
            continue;
        }
        EXPECT_TRUE(f.ui.BoxTexts().isEmpty());
        const SetupRecord& s = f.pool().Setup;
        EXPECT_EQ(s.TemplateID, 1000);
        // TourneySize keeps the typed count, while PoolSize and SetupPoolSize hold the rounded
        // size.
        EXPECT_EQ(s.TourneySize, c.size.trimmed().toInt());
        EXPECT_EQ(s.PoolSize, c.poolSize);
        EXPECT_EQ(s.SetupPoolSize, c.poolSize);
        EXPECT_TRUE(f.pool().PoolChanged);
        // Each hook fires once, and the grid is rebuilt for the rounded size, not the typed one.
        EXPECT_EQ(f.steps, (QStringList{"history", QString("grid %1").arg(c.poolSize), "pairings", "tournament"}));
    }
}

// Twenty teams round up to 32, so 12 slots become BYEs and their first-round games are decided at
// setup.
TEST(TournamentSetupTest, CustomTwentyTeamsGetTwelveByesAdvanced) {
    SetupOkFixture f;
    // One player is added so the test can check that the bye games are also preset in the player's
    // picks.
    f.AddPlayers(1);
    const TemplateListEntry custom = Entry(1000, 64, 64);
    ASSERT_EQ(f.Ok(&custom, "20"), SetupOkResult::Close);
    const Pool& pool = f.pool();
    // In the 64-slot layout the byes are spread across the four 16-slot blocks, one per block on
    // each pass.
    const std::vector<int> byes{3, 19, 35, 51, 7, 23, 39, 55, 11, 27, 43, 59};
    for (int k = 1; k <= 64; ++k) {
        const bool bye = std::find(byes.begin(), byes.end(), k) != byes.end();
        EXPECT_EQ(pool.Pairings.TeamNames[k - 1].Trimmed(), bye ? "BYE" : "") << k;
    }
    // The 32-team pool's first round is games 33-48; slot 3 meets slot 1, so game 33 goes to slot 1.
    EXPECT_EQ(pool.Pairings.GameResults[32], 0);
    // The default pick and the player's pick for a bye game are preset to the team that goes
    // through, here slot 1 stored as 0.
    EXPECT_EQ(pool.Setup.DefaultPicks[32], 0);
    EXPECT_EQ(pool.Players.Picks[1][32], 0);
    EXPECT_EQ(pool.Pairings.GameResults[33], 4);  // game 34 (slots 5, 7): slot 5 through
    EXPECT_EQ(pool.Pairings.GameResults[35], 16);  // game 36 (slots 13, 15): both teams
    // RoundNames[0] stays blank because a 32-team pool has no round of 64; its first round is
    // named in RoundNames[1].
    EXPECT_EQ(pool.Setup.RoundNames[1].Trimmed(), "Round 1");
    EXPECT_EQ(pool.Setup.RoundNames[0].Trimmed(), "");
    EXPECT_EQ(pool.Setup.RoundNames[6].Trimmed(), "Champion");
    EXPECT_EQ(pool.Setup.RoundPoints[1], 1) << "the default scoring of 32 teams";
    // The unused round scores nothing.
    EXPECT_EQ(pool.Setup.RoundPoints[0], 0);
}

// Each case returns Close, but the image, PoolChanged and the hooks must all stay untouched.
TEST(TournamentSetupTest, NothingIsWrittenWhenLockedOrUnchanged) {
    struct Case {
        const char* what;
        bool locked;
        int templateID;
        QString size;
    };
    // The pool's own non-custom template is accepted even with a size of 65 or 12, because the
    // typed size is not checked when nothing changes; a locked setup ignores both a new template
    // and a new custom size.
    const Case cases[] = {
        {"locked, another template", true, 51, "64"},
        {"the pool's own template", false, 1, "65"},
        {"the pool's own template with another size shown", false, 1, "12"},
        {"locked custom with a new size", true, 1000, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupOkFixture f;
        // Only the custom case needs the pool to be on template 1000, so that the size is the only
        // thing that differs.
        if (c.templateID == 1000) f.pool().Setup.TemplateID = 1000;
        // Cleared first so the check below shows the call did not set it.
        f.pool().PoolChanged = false;
        const QByteArray before = f.Image();
        const TemplateListEntry entry = Entry(c.templateID, 64, 64);
        // Status "ALL" means teams are entered, so any reset would have to ask first; the empty
        // steps show no reset was started.
        EXPECT_EQ(f.Ok(&entry, c.size, "ALL", c.locked), SetupOkResult::Close);
        EXPECT_EQ(f.Image(), before);
        EXPECT_FALSE(f.pool().PoolChanged);
        EXPECT_TRUE(f.steps.isEmpty());
    }
}

// A repick pool keeps the size of the tournament it came from in SetupPoolSize, while PoolSize and
// TourneySize hold the smaller repick field.
TEST(TournamentSetupTest, RepickPoolKeepsItsOriginalPoolSize) {
    SetupOkFixture f;
    // A repick pool of 16 teams made from a 64-team tournament.
    Pool& pool = f.pool();
    pool.Setup.TemplateID = 3;
    pool.Setup.PoolSize = 16;
    pool.Setup.TourneySize = 16;
    pool.Setup.SetupPoolSize = 64;
    pool.Setup.GamesPlayedBefore = 48;
    EXPECT_EQ(SetupLockMessage(pool),
              "This is part of a Round by Round tournament so you will not be able to modify the tournament setup.");
    const QByteArray before = f.Image();
    const TemplateListEntry own = Entry(3, 16, 16);
    // Locked, with its own template and size: SetupPoolSize must not be reset to 16.
    EXPECT_EQ(f.Ok(&own, "16", "ALL", true), SetupOkResult::Close);
    EXPECT_EQ(pool.Setup.SetupPoolSize, 64);
    EXPECT_EQ(f.Image(), before);
}

// A fresh fixture pool has no lock; a recorded result with named teams produces the
// results-and-picks lock.
TEST(TournamentSetupTest, LockMessages) {
    SetupFixture f;
    EXPECT_EQ(SetupLockMessage(f.pool()), "");
    f.pool().Setup.GamesPlayedBefore = 1;
    f.pool().Pairings.GameResults[5] = 1;  // a decided first-round game between two teams
    // Names every slot so that game 6 is played between two real teams.
    f.NameAllSlots();
    EXPECT_EQ(SetupLockMessage(f.pool()),
              "You have already recorded game results and/or have player/default picks into the pool so you will not "
              "be able to modify the tournament setup.");
}

// The question is asked only when teams are entered (status "ALL" or "SOME"); with "NONE" or
// "NONE-BYES" the reset happens silently.
TEST(TournamentSetupTest, ResetQuestionAndAnswers) {
    const QString newTemplate =
        "You have selected a new template type so the existing pairings information will be reset to accomodate the "
        "new format.\n\nDo you wish to continue and reset the pairings?";
    const QString newSize =
        "You have modified the tournament size so the existing pairings information will be reset to accomodate the "
        "new format.\n\nDo you wish to continue and reset the pairings?";
    struct Case {
        const char* what;
        int poolTemplate;
        int templateID;
        QString size;
        QString status;
        int answer;  // 0: no question
        QString question;
        bool reset;
    };
    const Case cases[] = {
        {"new template, teams entered, No", 1, 51, "64", "ALL", MsgNo, newTemplate, false},
        {"new template, some teams, Yes", 1, 51, "64", "SOME", MsgYes, newTemplate, true},
        {"new template, no teams", 1, 51, "64", "NONE", 0, "", true},
        {"new template, only byes", 1, 51, "64", "NONE-BYES", 0, "", true},
        {"custom size change, Yes", 1000, 1000, "40", "ALL", MsgYes, newSize, true},
        {"custom size change, No", 1000, 1000, "40", "SOME", MsgNo, newSize, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupOkFixture f;
        f.pool().Setup.TemplateID = static_cast<int16_t>(c.poolTemplate);
        f.NameAllSlots();
        // Queued before the call so the fake interface returns it when the Yes/No box is shown.
        if (c.answer) f.ui.QueueAnswer(c.answer);
        const QByteArray before = f.Image();
        const TemplateListEntry entry = Entry(c.templateID, 64, 64);
        const SetupOkResult result = f.Ok(&entry, c.size, c.status);
        if (c.answer) {
            const test::ShownBox& box = f.ui.LastBox();
            EXPECT_EQ(box.title, "Reset Pairings");
            EXPECT_EQ(box.text, c.question);
            EXPECT_EQ(box.buttons, BoxButtons::YesNo);
        } else {
            EXPECT_TRUE(f.ui.BoxTexts().isEmpty());
        }
        // Answering No returns Refused and leaves the image unchanged; Yes, or no question at all,
        // clears the pairings and switches the template.
        EXPECT_EQ(result, c.reset ? SetupOkResult::Close : SetupOkResult::Refused);
        if (c.reset) {
            EXPECT_EQ(f.pool().Pairings.TeamNames[0].Trimmed(), "");
            EXPECT_EQ(f.pool().Setup.TemplateID, c.templateID);
        } else {
            EXPECT_EQ(f.Image(), before);
        }
    }
}

// Moving a pool with entry style "N" to a template with style "Y" beeps once and asks before
// anything is written.
TEST(TournamentSetupTest, SwitchingToRoundByRoundAsksFirst) {
    for (int answer : {MsgNo, MsgYes}) {
        SetupOkFixture f;
        f.pool().Setup.EntryStyle.Set("N");
        const QByteArray before = f.Image();
        const TemplateListEntry repick = Entry(2, 32, 32, "Y");
        // The comma operator queues the answer before Ok runs, so the answer is in place when the
        // box appears.
        const SetupOkResult result = (f.ui.QueueAnswer(answer), f.Ok(&repick, "32"));
        const test::ShownBox& box = f.ui.LastBox();
        EXPECT_EQ(box.title, "Entry Settings");
        EXPECT_TRUE(box.text.startsWith("You have selected to switch your tournament to a Round-By-Round Repick Pool."));
        EXPECT_TRUE(box.text.endsWith("\r\n\r\nContinue and switch the entry method anyway?"));
        EXPECT_EQ(f.ui.beeps, 1);
        if (answer == MsgNo) {
            EXPECT_EQ(result, SetupOkResult::Refused);
            EXPECT_EQ(f.Image(), before);
        } else {
            EXPECT_EQ(result, SetupOkResult::Close);
            EXPECT_EQ(f.pool().Setup.PoolSize, 32);
            EXPECT_EQ(f.pool().Setup.TemplateID, 2);
        }
    }
}

// The fixture's pool starts on another template, so choosing 51 is a switch that blanks the stored
// service password and shows one notice.
TEST(TournamentSetupTest, SwitchedTemplateDropsTheServicePassword) {
    SetupOkFixture f;
    f.pool().Setup.ServicePassword.Set("secret");
    const TemplateListEntry women = Entry(51, 64, 64);
    ASSERT_EQ(f.Ok(&women, "64"), SetupOkResult::Close);
    ASSERT_EQ(f.ui.BoxTexts().size(), 1);
    EXPECT_EQ(f.ui.BoxTexts()[0],
              "You will need to get a new password for your entries to be retrieved from the hosted entry service "
              "since you have switched your pool to a different template type.\r\n\r\nWhen you are ready to "
              "retrieve your entries just select Get Password to have the password for this template type sent to "
              "you.");
    EXPECT_TRUE(f.pool().Setup.ServicePassword.IsBlank());
}

// A null entry is how a folder row in the template list reaches this call.
TEST(TournamentSetupTest, FolderOrNothingSelected) {
    SetupOkFixture f;
    const QByteArray before = f.Image();
    EXPECT_EQ(f.Ok(nullptr, "64"), SetupOkResult::Refused);
    EXPECT_EQ(f.ui.BoxTexts(), QStringList{"You must select a tournament not a folder."});
    EXPECT_EQ(f.Image(), before);
}

// A non-custom template's own sizes are used as given, even a tourney size of 65, and no BYEs are
// added.
TEST(TournamentSetupTest, AnotherTemplatesOwnSizeIsTakenAsItStands) {
    SetupOkFixture f;
    f.pool().Setup.TemplateID = 51;
    const TemplateListEntry men = Entry(1, 65, 64);
    ASSERT_EQ(f.Ok(&men, "65"), SetupOkResult::Close);
    EXPECT_EQ(f.pool().Setup.TourneySize, 65);
    EXPECT_EQ(f.pool().Setup.PoolSize, 64);
    for (int k = 0; k < 64; ++k) EXPECT_FALSE(f.pool().Pairings.TeamNames[k].Is("BYE")) << "no BYEs for 65 teams";
}

}  // namespace
}  // namespace kv
