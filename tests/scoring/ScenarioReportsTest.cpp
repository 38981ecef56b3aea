/*
 * Tests two things. The first is DecideScenarioConfirmation, which takes a report code, a kind, a
 * report list, a caller context, the progress, the player count and the prior scenario count, and
 * returns an outcome (Refuse, Ask or Proceed), a message text, a scenario count and a default
 * button. The second is ConfirmScenarioReports, which turns that decision into message boxes
 * through the AppContext interface and writes the count into ScenarioState. Most tests loop over a
 * table of cases, and SCOPED_TRACE names the failing case. A last test checks
 * StandingsFieldsSelected against every report layout and row in a range.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/ReportRecord.h"
#include "scoring/ScenarioReports.h"
#include "scoring/ScenarioState.h"

namespace kv {
namespace {

using Outcome = ScenarioConfirmation::Outcome;

// The report list passed with code "RP". It reappears word for word inside the package texts,
// between blank lines.
const QString kPackageList = QStringLiteral("Player Scenarios\nCurrent Standings\n");

// The shared opening of every "RP" refusal. Each case appends the ending that belongs to its
// progress.
const QString kPackageSubject = QStringLiteral(
    "The following reports require the calculation of the Player Scenarios because you have either selected the "
    "Player Scenarios report or a report that includes a field derived from the Player Scenarios calculation:\n\n"
    "Player Scenarios\nCurrent Standings\n\nThis calculation");

// Appended to standings refusals after the sentence naming the report, and before any "Currently"
// line. The "XX" case shows that an unknown code also gets this wording.
const QString kStandingsTail = QStringLiteral(
    " because you have selected fields on this report that require running the Player Scenarios calculation.\n\n"
    "You'll need to remove these fields from the report field list under Report Options in order to run this "
    "report now.");

// One refusal case. kind "C", "P" or "A" picks the Current, Projected or Configurable Standings
// name. context is "REPORT" or "FIELD". text is the exact message expected.
struct RefusalCase {
    const char* code;
    const char* kind;
    QString list;
    const char* context;
    double progress;
    QString text;
};

TEST(ScenarioConfirmationTest, RefusalTextsForEachProgressAndCaller) {
    const RefusalCase cases[] = {
        {"BF", "", {}, "REPORT", 0, "The Player Scenarios report is only available after Round 2 has been completed."},
        {"BF",
         "",
         {},
         "REPORT",
         0.5,
         "The Player Scenarios report is only available after Round 2 has been completed."},
        {"BF", "", {}, "REPORT", 1, "The Player Scenarios report is only available after Round 2 has been completed."},
        {"BF",
         "",
         {},
         "REPORT",
         1.5,
         "The Player Scenarios report is only available after Round 2 has been completed."},
        {"BF",
         "",
         {},
         "REPORT",
         2.5,
         "The Player Scenarios report is only available after the completion of a full round.\n\nCurrently, Round 3 is "
         "in-progress."},
        {"BF",
         "",
         {},
         "REPORT",
         3.5,
         "The Player Scenarios report is only available after the completion of a full round.\n\nCurrently, Round 4 is "
         "in-progress."},
        {"BF",
         "",
         {},
         "REPORT",
         4.5,
         "The Player Scenarios report is only available after the completion of a full round.\n\nCurrently, Round 5 is "
         "in-progress."},
        {"BF",
         "",
         {},
         "REPORT",
         6,
         "A tournament champion has already been selected.  The Player Scenarios report is only available if a "
         "champion has not yet been selected.\n\nNo scenarios exist anymore!"},
        {"ST",
         "C",
         {},
         "REPORT",
         1,
         "The Current Standings report is only available after Round 2 has been completed" + kStandingsTail},
        {"ST",
         "P",
         {},
         "REPORT",
         3.5,
         "The Projected Standings report is only available after the completion of a full round" + kStandingsTail +
             "\n\nCurrently, Round 4 is in-progress."},
        {"ST",
         "A",
         {},
         "REPORT",
         6,
         "A tournament champion has already been selected.  The Configurable Standings report is only available if a "
         "champion has not yet been selected" +
             kStandingsTail + "\n\nNo scenarios exist anymore!"},
        {"RP", "", kPackageList, "REPORT", 0,
         kPackageSubject + " is only available after Round 2 has been completed.  These reports will be skipped."},
        {"RP", "", kPackageList, "REPORT", 2.5,
         kPackageSubject +
             " is only available after the completion of a full round.  These reports will be skipped.\n\nCurrently, "
             "Round 3 is in-progress."},
        {"RP", "", kPackageList, "REPORT", 6,
         "A tournament champion has already been selected.  " + kPackageSubject +
             " is only available if a champion has not yet been selected.  These reports will be skipped.\n\nNo "
             "scenarios exist anymore!"},
        {"ST", "C", {}, "FIELD", 0, "This field is only available after Round 2 has been completed."},
        {"ST",
         "A",
         {},
         "FIELD",
         4.5,
         "This field is only available after the completion of a full round.\n\nCurrently, Round 5 is in-progress."},
        {"ST",
         "P",
         {},
         "FIELD",
         6,
         "A tournament champion has already been selected.  This field is only available if a champion has not yet "
         "been selected.\n\nNo scenarios exist anymore!"},
        // An unknown code has no report name; "The " loses its blank to the right-trim.
        {"XX", "", {}, "REPORT", 0, "The is only available after Round 2 has been completed" + kStandingsTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.kind + "/" + c.context + " at " + std::to_string(c.progress));
        // The player count of 5 and the prior count of 77 are fixed for every case. 77 must come
        // back unchanged.
        const ScenarioConfirmation d = DecideScenarioConfirmation(c.code, c.kind, c.list, c.context, c.progress, 5, 77);
        EXPECT_EQ(d.outcome, Outcome::Refuse);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.scenarioCount, 77) << "a refusal leaves ScenarioCount alone";
    }
}

// One warning case. count is the expected ScenarioCount. defaultButton and middle are checked only
// when the outcome is Ask.
struct WarningCase {
    double progress;
    int players;
    Outcome outcome;
    int32_t count;
    int defaultButton;
    QString middle;  // the sentence on the run time, empty without a warning
};

// Whole progress values 2, 3, 4 and 5 set the count to 32768, 128, 8 and 2. Only progress 2, or
// progress 3 with more than 100 players, asks. The cases test the 100/101 boundary on both sides.
TEST(ScenarioConfirmationTest, WarningsByScenarioCountAndPlayerCount) {
    const QString overAnHour =
        "  Because you have more than 100 players in your pool, this may take an extremely long time (probably over an "
        "hour).";
    const QString thirtyToSixty =
        "  Depending on the number of players in your pool, this may take an extremely long time (probably between 30 "
        "and 60 minutes).";
    const QString fifteenToSixty =
        "  Depending on the number of players in your pool, this may take an extremely long time (probably between 15 "
        "and 60 minutes).";
    const WarningCase cases[] = {
        {2, 101, Outcome::Ask, 32768, MsgNo, overAnHour},
        {2, 5000, Outcome::Ask, 32768, MsgNo, overAnHour},
        {2, 100, Outcome::Ask, 32768, MsgYes, thirtyToSixty},
        {2, 1, Outcome::Ask, 32768, MsgYes, thirtyToSixty},
        {3, 101, Outcome::Ask, 128, MsgYes, fifteenToSixty},
        {3, 100, Outcome::Proceed, 128, 0, {}},
        {4, 101, Outcome::Proceed, 8, 0, {}},
        {4, 1, Outcome::Proceed, 8, 0, {}},
        {5, 10000, Outcome::Proceed, 2, 0, {}},
        {5, 1, Outcome::Proceed, 2, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " with " + std::to_string(c.players) + " players");
        // A prior count of 0 means every count checked here comes from the progress alone.
        const ScenarioConfirmation d = DecideScenarioConfirmation("BF", "", {}, "REPORT", c.progress, c.players, 0);
        EXPECT_EQ(d.outcome, c.outcome);
        EXPECT_EQ(d.scenarioCount, c.count);
        // Proceed cases have no text or default button to compare.
        if (c.outcome != Outcome::Ask) continue;
        EXPECT_EQ(d.defaultButton, c.defaultButton);
        // Only 32768 and 128 reach Ask in this table. The larger count is printed with a thousands
        // separator.
        const QString number = c.count == 32768 ? "32,768" : "128";
        QString expected = "There are currently " + number +
                           " scenarios that need to be calculated for the Player Scenarios report." + c.middle;
        // The suggestion to wait goes only with a default of No. That happens for more than 100
        // players at 32,768 scenarios.
        if (c.defaultButton == MsgNo)
            expected += "\n\nWe suggest you wait and run this report after the next round instead.";
        expected += "\n\nDo you want to continue anyway?";
        EXPECT_EQ(d.text, expected);
    }
}

// With progress 2 and 250 players, every caller asks. Standings names the report and suggests
// removing fields. "RP" lists the reports and ends with a YES/NO skip prompt. "FIELD" asks about
// including the field.
TEST(ScenarioConfirmationTest, WarningWordingOfEachCaller) {
    struct Case {
        const char* code;
        const char* kind;
        QString list;
        const char* context;
        QString text;
    };
    const Case cases[] = {
        {"ST",
         "C",
         {},
         "REPORT",
         "There are currently 32,768 scenarios that need to be calculated for the Current Standings report because "
         "you have selected fields on this report that require running the Player Scenarios calculation.  Because you "
         "have more than 100 players in your pool, this may take an extremely long time (probably over an hour).\n\n"
         "We suggest you wait and run this report after the next round instead or remove these fields from the report "
         "field list under Report Options.\n\nDo you want to continue anyway?"},
        {"RP", "", kPackageList, "REPORT",
         "There are currently 32,768 scenarios that need to be calculated for the following reports:\n\nPlayer "
         "Scenarios\nCurrent Standings\n\nbecause you have either selected the Player Scenarios report or a report "
         "that includes a field derived from the Player Scenarios calculation.  Because you have more than 100 players "
         "in your pool, this may take an extremely long time (probably over an hour).\n\nWe suggest you wait and run "
         "this report after the next round instead or modify the report setttings under Report Options.\n\nSelect YES "
         "to continue anyway or NO to skip these reports."},
        {"ST",
         "P",
         {},
         "FIELD",
         "There are currently 32,768 scenarios that need to be calculated for the Projected Standings report if you "
         "include this field.  Because you have more than 100 players in your pool, this may take an extremely long "
         "time (probably over an hour).\n\nWe suggest you wait and run this report after the next round instead.\n\n"
         "Do you want to include this field anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.context);
        const ScenarioConfirmation d = DecideScenarioConfirmation(c.code, c.kind, c.list, c.context, 2, 250, 0);
        ASSERT_EQ(d.outcome, Outcome::Ask);
        EXPECT_EQ(d.text, c.text);
    }
}

// 5.5 matches no progress value, so the prior count of 128 stays. 128 with 500 players then asks,
// as progress 3 with more than 100 players does.
TEST(ScenarioConfirmationTest, ImpossibleProgressKeepsTheCountItHad) {
    // Only the listed progress values change ScenarioCount; the warning then follows the old count.
    const ScenarioConfirmation d = DecideScenarioConfirmation("BF", "", {}, "REPORT", 5.5, 500, 128);
    EXPECT_EQ(d.scenarioCount, 128);
    EXPECT_EQ(d.outcome, Outcome::Ask);
}

// Records the default button the code asks with, which the shared fake does not keep.
class RecordingUi : public test::FakeUserInterface {
public:
    // Records the default button, then forwards to the base fake so that its box log and queued
    // answers still apply.
    int MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                   int defaultButton) override {
        defaults.push_back(defaultButton);
        return FakeUserInterface::MessageBox(icon, title, text, buttons, defaultButton);
    }
    // Default buttons in call order. back() is the latest one.
    std::vector<int> defaults;
};

// gtest builds a fresh fixture for each TEST_F, so boxes, queued answers and state never carry
// over between tests.
class ConfirmScenarioReportsTest : public ::testing::Test {
protected:
    RecordingUi ui;
    // ui is declared before ctx, so it exists when ctx binds to it. Swapping the two members would
    // hand ctx an unconstructed interface.
    AppContext ctx{ui};
    ScenarioState state;
};

// A refusal shows exactly one Information box titled with the application name and returns false.
// The ScenarioCount of 8 set beforehand survives.
TEST_F(ConfirmScenarioReportsTest, RefusalShowsTheMessageAndKeepsScenarioCount) {
    state.ScenarioCount = 8;
    EXPECT_FALSE(ConfirmScenarioReports(ctx, state, 1.5, 10, "BF", "", {}, "REPORT"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Message");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
    EXPECT_EQ(ui.LastBox().text, "The Player Scenarios report is only available after Round 2 has been completed.");
    EXPECT_EQ(state.ScenarioCount, 8);
}

// Covers 101 players (default No) and 100 players (default Yes), each answered both ways. The
// result is true only for a Yes answer.
TEST_F(ConfirmScenarioReportsTest, WarningAsksWithItsTitleButtonsAndDefault) {
    struct Case {
        int players;
        int answer;
        bool result;
        int defaultButton;
    };
    for (const Case c : {Case{101, MsgNo, false, MsgNo}, Case{101, MsgYes, true, MsgNo},
                         Case{100, MsgYes, true, MsgYes}, Case{100, MsgNo, false, MsgYes}}) {
        // The queued answer is consumed by the box this call shows.
        ui.QueueAnswer(c.answer);
        // The pointer is set to an hourglass before each call. The box must be shown with the
        // default pointer, and the hourglass must be restored afterwards.
        ctx.iface.SetMousePointer(PointerHourglass);
        EXPECT_EQ(ConfirmScenarioReports(ctx, state, 2, c.players, "BF", "", {}, "REPORT"), c.result);
        const auto& box = ui.LastBox();
        EXPECT_EQ(box.title, "Scenario Warning");
        EXPECT_EQ(box.buttons, BoxButtons::YesNo);
        EXPECT_EQ(box.icon, BoxIcon::Question);
        EXPECT_EQ(box.pointerWhileShown, PointerDefault);
        EXPECT_EQ(ui.defaults.back(), c.defaultButton);
        EXPECT_EQ(ctx.iface.MousePointer(), PointerHourglass) << "the pointer comes back";
        EXPECT_EQ(state.ScenarioCount, 32768);
    }
    // Every queued answer was consumed, one box per call.
    ui.ExpectQueuesEmpty();
}

// Each Proceed call shows no box but still stores the count of its progress. ScenarioCount ends at
// 2 after the third call.
TEST_F(ConfirmScenarioReportsTest, NoWarningForFewScenarios) {
    EXPECT_TRUE(ConfirmScenarioReports(ctx, state, 3, 100, "ST", "C", {}, "REPORT"));
    EXPECT_EQ(state.ScenarioCount, 128);
    EXPECT_TRUE(ConfirmScenarioReports(ctx, state, 4, 5000, "BF", "", {}, "REPORT"));
    EXPECT_EQ(state.ScenarioCount, 8);
    EXPECT_TRUE(ConfirmScenarioReports(ctx, state, 5, 5000, "BF", "", {}, "REPORT"));
    EXPECT_EQ(state.ScenarioCount, 2);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Marks one row of one layout with position 3 and expects true only for reports 2 to 4 and rows 21
// to 25.
TEST(StandingsFieldsSelectedTest, RowsTwentyOneToTwentyFiveOfTheStandingsLayouts) {
    for (int report = 1; report <= 13; ++report) {
        for (int row = 19; row <= 27; ++row) {
            ReportRecord record;
            // Layouts and positions are indexed from zero, so report r and row w sit at [r-1] and
            // [w-1].
            record.ColumnLayout[static_cast<size_t>(report - 1)].Position[static_cast<size_t>(row - 1)] = 3;
            const bool expected = report >= 2 && report <= 4 && row >= 21 && row <= 25;
            EXPECT_EQ(StandingsFieldsSelected(record, report), expected) << "report " << report << " row " << row;
        }
    }
    // A default record selects nothing.
    ReportRecord none;
    EXPECT_FALSE(StandingsFieldsSelected(none, 2));
    // Another report's scenario rows do not count for this one.
    ReportRecord other;
    // Marks layout index 2 (report 3) at position index 22 (row 23). Report 3 is true and report 2
    // is false.
    other.ColumnLayout[2].Position[22] = 1;
    EXPECT_FALSE(StandingsFieldsSelected(other, 2));
    EXPECT_TRUE(StandingsFieldsSelected(other, 3));
}

}  // namespace
}  // namespace kv
