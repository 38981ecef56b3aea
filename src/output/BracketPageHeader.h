#pragma once

#include <QString>
#include <array>

namespace kv {

// What the header of a bracket page (pick sheet, results, player picks, entry page) shows, on
// paper and on the web: the bracket reports fill it, the page frames of both media read it.
struct BracketPageHeader {
    std::array<QString, 2> InstructionLines;
    int CommentsShown = 0;  // -1: the comments box is drawn
    // The player ID and player information fields 1 to 5: captions and values.
    std::array<QString, 6> HeaderCaptions;
    std::array<QString, 6> HeaderValues;
    // Web player-picks pages whose Route Using setting names the player ID: the ID is written as
    // its mailto link (the page frame encodes the address).
    bool PlayerIDMailLink = false;
    // Likewise an information field (1 to 3) that the Route Using setting names; 0 none.
    int InfoMailLinkField = 0;
    std::array<QString, 3> TieBreakLines;
    std::array<QString, 3> ScoringLines;
};

}  // namespace kv
