#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace kv {

// What the entry page's scripts depend on.
struct EntryScriptInput {
    bool pointAndClick = false;
    bool allowComments = false;
    bool hostedPage = false;
    int poolSize = 64;
    int routeUsing = 4;  // 0 the player ID, 1-3 information field 1-3 is the e-mail address, 4 none
    QString playerIdCaption;
    std::array<QString, 3> infoCaptions;  // information fields 1-3
    std::array<bool, 3> infoRequired{};
    std::array<bool, 3> infoIncluded{};
    bool finalGameTieBreak = false;  // a tie breaker on the final's total and the whole bracket picked
    int firstGameOfLastRound = 1;    // of the last pick round
    int lastGameOfLastRound = 63;
    std::vector<int> fixedPickGames;  // games whose pick is a hidden field (byes)
};

// A JavaScript string literal in double quotes holding text: quotes, backslashes, line breaks,
// "<" and ">" (a "</script>" would end the block) and every character outside ASCII escaped.
QString JsString(const QString& text);

// The entry page's script blocks (the form's checks and the pick controls' handlers).
void WriteEntryScripts(const EntryScriptInput& in, const std::function<void(const QString&)>& writeLine);

}  // namespace kv
