/*
 * Moves the Entry Style dialog's settings between the pool's setup and an EntryStyleForm.
 * LoadEntryStyle copies five setup fields into the form. AcceptEntryStyle checks the form, may ask
 * before switching to round by round, then writes the five fields back, marking the pool changed
 * when asked to or when any stored value differs. RoundsAtATimeChoices fills the rounds list.
 */
#include "board/EntryStyle.h"

#include "core/BracketCodes.h"
#include "core/ReportLayoutEdits.h"

namespace kv {

const char* const kReseedOneRoundMessage = "You can only select Reseed Pairings when picking 1 round at a time.";

QStringList RoundsAtATimeChoices(int poolSize) {
    int rounds = 0;
    // Counts halvings down to 1. For example, 64 goes 64, 32, 16, 8, 4, 2 for 6 rounds, and 12
    // goes 12, 6, 3 for 3. A size of 1 or less gives an empty list.
    for (int size = poolSize; size > 1; size /= 2) ++rounds;
    if (rounds > 6) rounds = 6;
    QStringList out;
    for (int i = 1; i <= rounds; ++i) out << QString::number(i);
    return out;
}

EntryStyleForm LoadEntryStyle(const SetupRecord& setup) {
    EntryStyleForm f;
    f.RoundByRound = setup.EntryStyle.Is("Y");
    f.AutoReseed = setup.AutoReseed.Is("Y");
    f.RoundsAtATime = setup.RoundsAtATime;
    f.DuplicatePlayerAction = setup.DuplicatePlayerAction;
    f.NoDuplicatePlayerAction = setup.NoDuplicatePlayerAction;
    return f;
}

QString RoundByRoundSwitchQuestion() {
    return "You have selected to switch your tournament to a Round-By-Round Repick Pool.  By doing this, certain "
           "features will not be available such as:\r\n\r\nChampions Summary\r\nTournament Scenarios\r\nPlayer "
           "Scenarios\r\n\r\nContinue and switch the entry method anyway?";
}

EntryStyleResult AcceptEntryStyle(AppContext& ctx, const EntryStyleForm& form, bool changed) {
    SetupRecord& setup = ctx.pool.Setup;
    const int pointer = ctx.iface.MousePointer();
    ctx.iface.SetMousePointer(PointerHourglass);
    // RoundsAtATime is a list index, so anything above 0 means more than one round; nothing is
    // stored on refusal.
    if (form.RoundByRound && form.AutoReseed && form.RoundsAtATime > 0) {
        ctx.iface.ShowMessage(kReseedOneRoundMessage);
        ctx.iface.SetMousePointer(pointer);
        return EntryStyleResult::Refused;
    }
    // The question comes only when the stored style is "N" and the form asks for round by round;
    // switching back is not asked.
    if (setup.EntryStyle.Is("N") && form.RoundByRound) {
        ctx.iface.SetMousePointer(PointerDefault);
        ctx.ui.Beep();
        if (ctx.iface.Ask(RoundByRoundSwitchQuestion(), BoxButtons::YesNo, BoxIcon::Question, "Entry Settings") !=
            MsgYes) {
            ctx.iface.SetMousePointer(pointer);
            return EntryStyleResult::Declined;
        }
        ctx.iface.SetMousePointer(PointerHourglass);
        // The report options are reset only after Yes, before any setting is stored.
        ResetEntryReportOptions(ctx.pool.Report);
    }
    // The whole one-character field is compared before and after SetFlag, so changed is set only
    // when the stored text differs.
    auto storeText = [&](FixedText<1>& field, bool on) {
        const FixedText<1> before = field;
        field.SetFlag(on);
        if (!(before == field)) changed = true;
    };
    auto storeNumber = [&](int16_t& field, int value) {
        if (field != value) changed = true;
        field = static_cast<int16_t>(value);
    };
    storeText(setup.EntryStyle, form.RoundByRound);
    storeText(setup.AutoReseed, form.AutoReseed);
    storeNumber(setup.RoundsAtATime, form.RoundsAtATime);
    storeNumber(setup.DuplicatePlayerAction, form.DuplicatePlayerAction);
    storeNumber(setup.NoDuplicatePlayerAction, form.NoDuplicatePlayerAction);
    // changed also carries the caller's value, so a clicked option marks the pool changed even
    // when every value matches.
    if (changed) ctx.pool.PoolChanged = true;
    ctx.iface.SetMousePointer(pointer);
    return EntryStyleResult::Stored;
}

}  // namespace kv
