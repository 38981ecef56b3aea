#pragma once

#include <QString>
#include <QVector>

#include "core/Pool.h"

namespace kv {

// One missing pick found by the verification.
struct VerifyError {
    int PlayerRow = 0;
    QString VerifyErrorCode;  // round digit + number within the round; "62" the tie breaker
    QString Text;
};

// The error list holds at most this many rows (its count is 16-bit).
inline constexpr int kMaxVerifyErrors = 32767;

struct VerifyRun {
    QVector<VerifyError> Errors;
    bool Stopped = false;  // the list was full before every player was checked
};

// The name of a player as the list shows it: without trailing blanks, cut to 17 characters and
// "..." when longer than 20.
QString VerifyPlayerLabel(const QString& playerId);

// The missing picks of one player within the rounds players are expected to have picked, in list
// order. Appends to run and stops (setting run.Stopped) when the list would pass maxRows.
void VerifyPlayer(const Pool& pool, int row, VerifyRun& run, int maxRows = kMaxVerifyErrors);

// Every player in pool order.
VerifyRun VerifyAllPlayers(const Pool& pool, int maxRows = kMaxVerifyErrors);

// The message shown when the list could not take every error.
QString VerifyListFullMessage(int rowsLoaded);

// The game a verification code names (1-63), or 64 for the tie breaker, or 0 for a code that
// names nothing.
int GameOfVerifyCode(const QString& code);

}  // namespace kv
