#pragma once

#include <QStringList>

#include "core/AppContext.h"

namespace kv {

// What the Entry Style dialog holds.
struct EntryStyleForm {
    bool RoundByRound = false;
    bool AutoReseed = false;
    int RoundsAtATime = 0;  // list index: 0 = one round
    int DuplicatePlayerAction = 0;
    int NoDuplicatePlayerAction = 2;
};

// "1" up to the pool's number of rounds.
QStringList RoundsAtATimeChoices(int poolSize);

EntryStyleForm LoadEntryStyle(const SetupRecord& setup);

enum class EntryStyleResult { Stored, Refused, Declined };

extern const char* const kReseedOneRoundMessage;
// The question asked before a pool becomes a round-by-round repick pool (CR LF line breaks).
QString RoundByRoundSwitchQuestion();

// OK of the Entry Style dialog: refuses reseeding with more than one round at a time, asks before
// switching a whole-bracket pool to round by round (and then takes the reports that need a full
// bracket out of the report options), and stores the five settings. changed says whether the
// user clicked an option; any stored value that differs marks the pool changed too.
EntryStyleResult AcceptEntryStyle(AppContext& ctx, const EntryStyleForm& form, bool changed);

}  // namespace kv
