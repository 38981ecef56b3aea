#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kv {

class Interface;
struct Pool;
struct ReportRecord;
struct SetupRecord;

// The three sort keys of the configurable standings as the Report Selection dialog offers them:
// the entries of the three lists (the same in each, the rounds the pool does not play left
// out), the rules that keep the keys free of duplicates and gaps, and storing them.
//
// Positions are list indexes (-1 = no entry chosen); a stored SortColumnCode counts on the
// 64-team scale, so MapGameColumnIndex turns one into the other by the pool size.
class ReportSortKeys {
public:
    ReportSortKeys(const Pool& pool, Interface& iface);

    const QStringList& Entries() const { return entries_; }
    // Round columns (rounds 1 to 5) the pool does not play: 0 for 64 teams ... 5 for 2.
    int RoundOffset() const { return offset_; }
    // "O" a list position into a SortColumnCode, "I" a code into a position; any other
    // direction gives 0.
    int MapGameColumnIndex(int value, const QString& direction) const;

    // FillSortFields: positions the lists from the stored keys (list 3, 2, then 1, each through
    // its rule) and sets the order buttons. A stored code of a round the pool does not play, or
    // one outside the list, selects "None".
    void Fill(const ReportRecord& report);
    // A choice in list k (0 to 2): the list's rule accepts it, or shows why not and reverts.
    void Choose(int list, int position);
    // The list's displayed text ("" when no entry is chosen).
    QString Text(int list) const;
    void SetAscending(int list, bool ascending) { ascending_[Index(list)] = ascending; }

    int Position(int list) const { return position_[Index(list)]; }
    bool Ascending(int list) const { return ascending_[Index(list)]; }
    bool OrderEnabled(int list) const { return orderEnabled_[Index(list)]; }

    // The keys as stored: the code of each list's position and its ascending flag.
    void Store(ReportRecord& report) const;

private:
    static std::size_t Index(int list) { return static_cast<std::size_t>(list < 0 ? 0 : (list > 2 ? 2 : list)); }
    void Accept(int list, int position);
    void Revert(int list, const QString& message);

    Interface& iface_;
    QStringList entries_;
    int offset_ = 0;
    std::array<int, 3> position_{-1, -1, -1};
    std::array<int, 3> accepted_{0, 0, 0};
    std::array<bool, 3> ascending_{true, true, true};
    std::array<bool, 3> orderEnabled_{false, false, false};
};

// The caption of the Tournament Summary's sort (TournamentSummarySort 0-14); none for any other
// code, which leaves the caption as it was.
std::optional<QString> DescribeScenarioSort(int code, const SetupRecord& setup);

}  // namespace kv
