#include "ScenariosReference.h"

namespace kv::test {

void KeepBestFinishStep(BestFinish& b, int P, bool T, int32_t Pts, const QByteArray& place, int round,
                        const std::function<void(int pairIndex)>& loadTeams) {
    // 1. Equal best.
    if (b.BestPlaceNumber != 0 && P == b.BestPlaceNumber && T == b.BestTied) {
        ++b.OtherBestCount;
        if (round == 5) loadTeams(b.OtherBestCount);
    }
    // 2. Better.
    const bool placeBetter = b.BestPlaceNumber != 0 && (P < b.BestPlaceNumber || (P == b.BestPlaceNumber && b.BestTied && !T));
    if (b.BestPlaceNumber == 0 || placeBetter || (P == b.BestPlaceNumber && T == b.BestTied && Pts > b.BestPoints)) {
        if (placeBetter) b.OtherBestCount = 0;
        b.BestPlaceNumber = P;
        b.BestTied = T;
        b.BestPlace = place;
        b.BestPoints = Pts;
        loadTeams(round == 5 ? b.OtherBestCount : 0);
    }
    // 3. Worse.
    if (b.WorstPlaceNumber == 0 || P > b.WorstPlaceNumber || (P == b.WorstPlaceNumber && T && !b.WorstTied) ||
        (P == b.WorstPlaceNumber && T == b.WorstTied && Pts < b.WorstPoints)) {
        b.WorstPlaceNumber = P;
        b.WorstTied = T;
        b.WorstPlace = place;
        b.WorstPoints = Pts;
    }
}

}  // namespace kv::test
