// A whole pool season, run the way an organiser and the players do: through the programs'
// windows and the files they hand each other.
#include "Season.h"

namespace kv::test {
namespace {

TEST(SeasonTest, OrganiserAndPlayersRunAWholeSeason) {
    Season season;
    for (auto stage : {OrganiserSetsUpThePool, PlayersEnterPicksOverTheNetwork, PlayersEnterPicksOnTheWeb,
                       ResultsAndReports, ReopenAndUpgrade}) {
        stage(season);
        if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
    }
}

}  // namespace
}  // namespace kv::test
