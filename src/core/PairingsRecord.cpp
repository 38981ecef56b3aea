#include "core/PairingsRecord.h"

namespace kv {

namespace {

// Field table of the pairings section (pool-file bytes). The play-in teams keep losses before
// wins, and their ties lie behind the per-slot ties.
template <class R, class V>
void PairingsTable(R& r, V&& v) {
    KV_FIELD(10001, 1280, TeamNames);
    KV_FIELD(11281, 128, GameResults);
    KV_FIELD(11409, 128, TeamWins);
    KV_FIELD(11537, 128, TeamLosses);
    KV_FIELD(11665, 192, TeamAbbreviations);
    KV_FIELD(11857, 189, GameScores[0]);
    KV_FIELD(12046, 189, GameScores[1]);
    KV_FIELD(12235, 20, PlayInTeams[0].Name);
    KV_FIELD(12255, 3, PlayInTeams[0].Abbreviation);
    KV_FIELD(12258, 2, PlayInTeams[0].Losses);
    KV_FIELD(12260, 2, PlayInTeams[0].Wins);
    KV_FIELD(12262, 20, PlayInTeams[1].Name);
    KV_FIELD(12282, 3, PlayInTeams[1].Abbreviation);
    KV_FIELD(12285, 2, PlayInTeams[1].Losses);
    KV_FIELD(12287, 2, PlayInTeams[1].Wins);
    KV_FIELD(12289, 2, PlayInWinner);
    KV_FIELD(12291, 128, TeamSeeds);
    KV_FIELD(12419, 128, TeamTies);
    KV_FIELD(12547, 2, PlayInTeams[0].Ties);
    KV_FIELD(12549, 2, PlayInTeams[1].Ties);
    // 12551 to 20000: filler, kept in Raw.
}

const auto kPairingsFields = [](auto& r, auto&& v) { PairingsTable(r, v); };

}  // namespace

bool PairingsRecord::Read(QByteArrayView bytes) {
    return field::ReadRecord(*this, bytes, kPairingsFields);
}

void PairingsRecord::Write(char* out) const {
    field::WriteRecord(*this, out, kPairingsFields);
}

QByteArray PairingsRecord::ToBytes() const {
    QByteArray out(kSize, ' ');
    Write(out.data());
    return out;
}

std::vector<FieldInfo> PairingsRecord::Layout() {
    return field::ListRecord<PairingsRecord>(kPairingsFields);
}

}  // namespace kv
