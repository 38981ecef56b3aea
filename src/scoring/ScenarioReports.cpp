/*
 * Decides whether a report that needs the player scenarios may run, and builds the message shown
 * to the user. DecideScenarioConfirmation uses only its arguments: from the tournament progress
 * and the player count it refuses, asks with a default button, or proceeds, and it sets the
 * scenario count left by each completed round. WordingFor supplies the message pieces for a single
 * field, the report list, the scenarios report or a standings report. ConfirmScenarioReports
 * stores the count in ScenarioState, shows the message or question through the interface, and
 * returns whether to go ahead.
 */
#include "scoring/ScenarioReports.h"

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ReportRecord.h"
#include "core/TournamentStatus.h"
#include "scoring/ScenarioState.h"

namespace kv {

namespace {

// "##,##0": digits grouped by commas.
QString GroupedNumber(int32_t value) {
    // Negating through int64_t keeps INT32_MIN representable. Commas are inserted every three
    // digits from the right: 32768 gives "32768", size 5, one insert at 2, giving "32,768".
    QString digits = QString::number(value < 0 ? -static_cast<int64_t>(value) : value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return value < 0 ? "-" + digits : digits;
}

// Empty for an unknown code or standings kind. For RP the name is the report list set off by line
// ends, so it reads naturally after "the" in the scenario-count sentence.
QString ReportName(const QString& reportCode, const QString& standingsKind, const QString& reportList) {
    if (reportCode == "BF") return QStringLiteral("Player Scenarios report");
    if (reportCode == "ST") {
        if (standingsKind == "C") return QStringLiteral("Current Standings report");
        if (standingsKind == "P") return QStringLiteral("Projected Standings report");
        if (standingsKind == "A") return QStringLiteral("Configurable Standings report");
        return {};
    }
    if (reportCode == "RP") return "following reports:" + LF + LF + reportList + LF;
    return {};
}

struct Wording {
    QString reportName, subject, tail, reason, advice, question;
};

// The pieces are joined later: subject starts a sentence, tail ends a refusal, reason ends the
// scenario-count sentence, advice follows the suggestion to wait, and question closes a prompt.
// Any context other than REPORT gets the single-field wording, whatever the report code.
Wording WordingFor(const QString& reportCode, const QString& standingsKind, const QString& reportList,
                   const QString& context) {
    Wording w;
    w.reportName = ReportName(reportCode, standingsKind, reportList);
    if (context != "REPORT") {
        w.reportName += " if you include this field";
        w.subject = "This field";
        w.tail = w.reason = w.advice = ".";
        w.question = "Do you want to include this field anyway?";
    } else if (reportCode == "RP") {
        // The same phrase feeds both subject and reason, so the refusal and the prompt give the
        // same cause.
        const QString because =
            "because you have either selected the Player Scenarios report or a report that includes a field derived "
            "from the Player Scenarios calculation";
        w.subject = "The following reports require the calculation of the Player Scenarios " + because + ":" + LF + LF +
                    reportList + LF + "This calculation";
        w.tail = ".  These reports will be skipped.";
        w.reason = because + ".";
        w.advice = " or modify the report setttings under Report Options.";
        w.question = "Select YES to continue anyway or NO to skip these reports.";
    } else if (reportCode == "BF") {
        w.subject = "The " + w.reportName;
        w.tail = w.reason = w.advice = ".";
        w.question = "Do you want to continue anyway?";
    } else {
        const QString because =
            " because you have selected fields on this report that require running the Player Scenarios calculation.";
        w.subject = "The " + w.reportName;
        w.tail = because + LF + LF +
                 "You'll need to remove these fields from the report field list under Report Options in order to run "
                 "this report now.";
        w.reason = because;
        w.advice = " or remove these fields from the report field list under Report Options.";
        w.question = "Do you want to continue anyway?";
    }
    // The RP name and subject end with an LF after the list; every piece except the question goes
    // through RightTrimmed before the messages join them.
    w.reportName = RightTrimmed(w.reportName);
    w.subject = RightTrimmed(w.subject);
    w.tail = RightTrimmed(w.tail);
    w.reason = RightTrimmed(w.reason);
    w.advice = RightTrimmed(w.advice);
    return w;
}

}  // namespace

ScenarioConfirmation DecideScenarioConfirmation(const QString& reportCode, const QString& standingsKind,
                                                const QString& reportList, const QString& context, double progress,
                                                int playerCount, int32_t currentScenarioCount) {
    const Wording w = WordingFor(reportCode, standingsKind, reportList, context);
    ScenarioConfirmation result;
    result.scenarioCount = currentScenarioCount;

    // Each exit returns a copy of result; a refusal happens before the counts below are set, so it
    // keeps currentScenarioCount.
    auto refuse = [&](const QString& text) {
        result.outcome = ScenarioConfirmation::Outcome::Refuse;
        result.text = text;
        return result;
    };
    if (progress < 2) return refuse(w.subject + " is only available after Round 2 has been completed" + w.tail);
    // Half values mark a round in progress; 3.5 gives Round 4 in the text.
    if (progress == 2.5 || progress == 3.5 || progress == 4.5) {
        const int round = static_cast<int>(progress) + 1;
        return refuse(w.subject + " is only available after the completion of a full round" + w.tail + LF + LF +
                      "Currently, Round " + QString::number(round) + " is in-progress.");
    }
    if (progress == 6) {
        return refuse("A tournament champion has already been selected.  " + w.subject +
                      " is only available if a champion has not yet been selected" + w.tail + LF + LF +
                      "No scenarios exist anymore!");
    }
    // Each completed round from 2 to 5 sets the count to 2 raised to the games still open: 15, 7,
    // 3 or 1. Any other progress keeps the caller's count.
    if (progress == 2) result.scenarioCount = 32768;
    if (progress == 3) result.scenarioCount = 128;
    if (progress == 4) result.scenarioCount = 8;
    if (progress == 5) result.scenarioCount = 2;

    const QString opening = "There are currently " + GroupedNumber(result.scenarioCount) +
                            " scenarios that need to be calculated for the " + w.reportName + w.reason;
    auto ask = [&](const QString& text, int defaultButton) {
        result.outcome = ScenarioConfirmation::Outcome::Ask;
        result.text = text;
        result.defaultButton = defaultButton;
        return result;
    };
    // Only 32768 scenarios, or 128 with more than 100 players, ask; the first case defaults to No,
    // the others to Yes. Every other case proceeds without a prompt.
    if (result.scenarioCount == 32768 && playerCount > 100) {
        return ask(opening +
                       "  Because you have more than 100 players in your pool, this may take an extremely long time "
                       "(probably over an hour)." +
                       LF + LF + "We suggest you wait and run this report after the next round instead" + w.advice +
                       LF + LF + w.question,
                   MsgNo);
    }
    if (result.scenarioCount == 32768) {
        return ask(opening +
                       "  Depending on the number of players in your pool, this may take an extremely long time "
                       "(probably between 30 and 60 minutes)." +
                       LF + LF + w.question,
                   MsgYes);
    }
    if (result.scenarioCount == 128 && playerCount > 100) {
        return ask(opening +
                       "  Depending on the number of players in your pool, this may take an extremely long time "
                       "(probably between 15 and 60 minutes)." +
                       LF + LF + w.question,
                   MsgYes);
    }
    result.outcome = ScenarioConfirmation::Outcome::Proceed;
    return result;
}

bool ConfirmScenarioReports(AppContext& ctx, ScenarioState& state, double progress, int playerCount,
                            const QString& reportCode, const QString& standingsKind, const QString& reportList,
                            const QString& context) {
    // Read first so the pointer can be restored after the dialog, whatever it was.
    const int keptPointer = ctx.iface.MousePointer();
    const ScenarioConfirmation decision = DecideScenarioConfirmation(reportCode, standingsKind, reportList, context,
                                                                     progress, playerCount, state.ScenarioCount);
    // Written back before the switch, so a refusal also stores the count it left unchanged.
    state.ScenarioCount = decision.scenarioCount;
    switch (decision.outcome) {
        case ScenarioConfirmation::Outcome::Refuse:
            ctx.iface.ShowMessage(decision.text);
            return false;
        case ScenarioConfirmation::Outcome::Proceed:
            return true;
        case ScenarioConfirmation::Outcome::Ask:
            break;
    }
    // While the user answers, an hourglass pointer is swapped for the default one.
    if (keptPointer == PointerHourglass) ctx.iface.SetMousePointer(PointerDefault);
    const int answer = ctx.iface.Ask(decision.text, BoxButtons::YesNo, BoxIcon::Question,
                                     QStringLiteral("Scenario Warning"), decision.defaultButton);
    ctx.iface.SetMousePointer(keptPointer);
    // Any answer other than MsgNo counts as going ahead.
    return answer != MsgNo;
}

bool ConfirmScenarioReports(AppContext& ctx, const Pool& pool, ScenarioState& state, const QString& reportCode,
                            const QString& standingsKind, const QString& reportList, const QString& context) {
    // The tournament progress comes from the pool; the overload above does the rest.
    const double progress = TournamentProgress(pool);
    return ConfirmScenarioReports(ctx, state, progress, pool.Players.PlayerCount, reportCode, standingsKind, reportList,
                                  context);
}

bool StandingsFieldsSelected(const ReportRecord& report, int reportNumber) {
    // Only the three standings reports are checked; every other report number gives false without
    // reading a layout.
    if (reportNumber != kCurrentStandingsReport && reportNumber != kProjectedStandingsReport &&
        reportNumber != kConfigurableStandingsReport) {
        return false;
    }
    // ColumnLayout is indexed by report number minus one, and rows 21 to 25 are 1-based; a nonzero
    // Position in any of them returns true.
    const auto& layout = report.ColumnLayout[static_cast<std::size_t>(reportNumber - 1)];
    for (int row = 21; row <= 25; ++row) {
        if (layout.Position[static_cast<std::size_t>(row - 1)] != 0) return true;
    }
    return false;
}

}  // namespace kv
