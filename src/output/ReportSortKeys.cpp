/*
 * Builds the entries shared by the three sort-key lists from the pool's setup and turns list
 * positions into stored column codes and back. It also holds each list's position, last accepted
 * position, order and order-button state. Fill reads a report record's stored keys and passes each
 * one through Choose. A user's pick also goes through Choose, which either accepts it (Accept) or
 * shows a message and goes back to the last accepted position (Revert). Store writes the positions
 * back as codes. DescribeScenarioSort is a separate helper that turns a Tournament Summary sort
 * code into a caption.
 */
#include "output/ReportSortKeys.h"

#include "core/BracketCodes.h"
#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

namespace {

const QString kNone = QStringLiteral("None");
// List positions 0-6 are the same for every pool size; the round entries follow.
constexpr int kFirstRoundPosition = 7;

}  // namespace

ReportSortKeys::ReportSortKeys(const Pool& pool, Interface& iface) : iface_(iface) {
    const SetupRecord& s = pool.Setup;
    const int poolSize = s.PoolSize;
    // offset_ counts the round columns left out of the lists. A pool size that isn't valid keeps
    // all five rounds. The cap at 5 is used because only rounds 1 to 5 ever get entries.
    offset_ = IsValidPoolSize(poolSize) ? PoolFirstBoardRound(poolSize) - 1 : 0;
    if (offset_ > 5) offset_ = 5;
    auto round = [&](int r) { return RightTrimmed(s.RoundNames[static_cast<std::size_t>(r - 1)].Text()); };
    const QString champion = round(7);
    entries_ << kNone << s.PlayerIDCaption.Trimmed() << "Total Points" << "Possible Points" << "Predicted " + champion
             << "Pick Percentage" << "Tie Breaker Points";
    // With offset_ 2, only rounds 3, 4 and 5 get entries, at positions 7, 8 and 9, and each later
    // entry sits two places lower than on the 64-team scale.
    for (int r = 1 + offset_; r <= 5; ++r) entries_ << round(r) + " picks";
    entries_ << "Picked " + champion + "?";
    entries_ << "Standard Points" << "Seed Points" << "Underdog Points" << "Possible Standard" << "Possible Seed"
             << "Possible Underdog";
    for (const auto& caption : s.PlayerInfoCaptions) entries_ << caption.Trimmed();
}

int ReportSortKeys::MapGameColumnIndex(int value, const QString& direction) const {
    // Every position from 7 on shifts by offset_, round or not. Worked: with offset_ 2, position 7
    // (round 3 picks) goes out as code 9 and code 9 reads back as 7; values below 7 pass unchanged
    // both ways.
    if (direction == "O") return value >= kFirstRoundPosition ? value + offset_ : value;
    if (direction == "I") return value >= kFirstRoundPosition + offset_ ? value - offset_ : value;
    return 0;
}

QString ReportSortKeys::Text(int list) const {
    const int p = position_[Index(list)];
    return p >= 0 && p < entries_.size() ? entries_[p] : QString();
}

void ReportSortKeys::Fill(const ReportRecord& report) {
    // Going from list 3 back to list 1 lets each list's duplicate rules see the lists after it
    // already placed. On a fresh object, the lists before it still read "" rather than "None", so
    // the rules that need an earlier key don't fire yet.
    for (int list = 2; list >= 0; --list) {
        bool numeric = false;
        const int code = report.SortFields[static_cast<std::size_t>(list)].Trimmed().toInt(&numeric);
        // A code that isn't a number counts as 0, the "None" entry.
        int position = MapGameColumnIndex(numeric ? code : 0, "I");
        // A round the pool no longer plays (the bracket size changed), or no entry at all.
        if (code >= kFirstRoundPosition && code < kFirstRoundPosition + offset_) position = 0;
        if (position >= entries_.size() || position < -1) position = 0;
        // -1 leaves the list with no entry chosen and skips the list's rules.
        if (position == -1) {
            position_[Index(list)] = -1;
            continue;
        }
        Choose(list, position);
    }
    for (int list = 0; list < 3; ++list)
        ascending_[Index(list)] = report.SortAscending[static_cast<std::size_t>(list)].Is("Y");
}

void ReportSortKeys::Accept(int list, int position) {
    // accepted_ is what Revert goes back to. The order buttons are enabled only for a real key,
    // not for "None".
    position_[Index(list)] = position;
    accepted_[Index(list)] = position;
    orderEnabled_[Index(list)] = Text(list) != kNone;
}

void ReportSortKeys::Revert(int list, const QString& message) {
    iface_.ShowMessage(message);
    // Choose has already written the refused candidate into position_; this puts the last accepted
    // position back.
    position_[Index(list)] = accepted_[Index(list)];
}

void ReportSortKeys::Choose(int list, int position) {
    // A position outside the entries changes nothing.
    if (position < 0 || position >= entries_.size()) return;
    // Written first so that Text(list) and one, two, three below already include the candidate.
    position_[Index(list)] = position;
    const QString text = Text(list);
    const QString one = Text(0), two = Text(1), three = Text(2);
    const bool none = text == kNone;
    switch (list) {
    case 0:
        if (!none && text == two) return Revert(0, "Sort field #1 cannot be the same as Sort field #2.");
        if (!none && text == three) return Revert(0, "Sort field #1 cannot be the same as Sort field #3.");
        if (none && two != kNone) return Revert(0, "Sort #1 cannot be removed because a Sort #2 is specified.");
        return Accept(0, position);
    case 1:
        if (!none && text == one) return Revert(1, "Sort field #2 cannot be the same as Sort field #1.");
        if (!none && text == three) return Revert(1, "Sort field #2 cannot be the same as Sort field #3.");
        // Unlike a duplicate, a second key without a first is not reverted to the previous choice:
        // the list drops to "None" (position 0) after the message.
        if (!none && one == kNone) {
            iface_.ShowMessage("You must specify a Sort field #1 before adding a Sort field #2.");
            return Accept(1, 0);
        }
        if (none && three != kNone)
            return Revert(1, "Sort field #2 cannot be removed because a Sort field #3 is specified.");
        return Accept(1, position);
    default:
        if (!none && text == one) return Revert(2, "Sort field #3 cannot be the same as Sort field #1.");
        if (!none && text == two) return Revert(2, "Sort field #3 cannot be the same as Sort field #2.");
        // List 3 needs both earlier keys, checked first for list 1 and then for list 2; with
        // either missing it drops to "None".
        if (!none && one == kNone) {
            iface_.ShowMessage("You must specify a Sort field #1 before adding a Sort field #3.");
            return Accept(2, 0);
        }
        if (!none && two == kNone) {
            iface_.ShowMessage("You must specify a Sort field #2 before adding a Sort field #3.");
            return Accept(2, 0);
        }
        return Accept(2, position);
    }
}

void ReportSortKeys::Store(ReportRecord& report) const {
    for (std::size_t k = 0; k < 3; ++k) {
        // Positions go out on the 64-team scale through "O"; Fill reads them back through "I".
        report.SortFields[k].Set(QString::number(MapGameColumnIndex(position_[k], "O")));
        report.SortAscending[k].SetFlag(ascending_[k]);
    }
}

std::optional<QString> DescribeScenarioSort(int code, const SetupRecord& setup) {
    if (code == 0) return QStringLiteral("Unsorted");
    // Codes below 0 or above 14 give no caption.
    if (code < 1 || code > 14) return std::nullopt;
    const QString order = code % 2 == 1 ? " (Ascending)" : " (Descending)";
    if (code <= 2) return "Sorted by Team Name" + order;
    // Codes 1 and 2 sort by team name, and each later pair names a round; odd codes are ascending
    // and even ones descending. Worked: code 6 gives round (6 - 1) / 2 = 2, descending; code 13
    // gives round 6, ascending.
    const int round = (code - 1) / 2;
    return "Sorted by " + RightTrimmed(setup.RoundNames[static_cast<std::size_t>(round - 1)].Text()) + order;
}

}  // namespace kv
