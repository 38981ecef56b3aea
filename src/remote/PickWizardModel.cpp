/*
 * Runs the pick-entry wizard: page 1 welcomes, page 2 takes player details, and pages 3 to 14 hold
 * the picks, round by round and, for rounds one and two, region by region, followed by a
 * tie-breaker page and a save page. Next and Back read the window's inputs into entry_ and choose
 * the page to show, returning a WizardStep that tells the window whether it moved, what to focus
 * and whether to save. ShowPickPage fills frames_ and title_ for the window. optionState_
 * remembers each page's buttons, and GameOf derives a later page's teams from the earlier picks in
 * entry_. lastPickRound_ decides where the picks stop.
 */
#include "remote/PickWizardModel.h"

#include <QRegularExpression>
#include <cmath>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/BracketState.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "remote/RemoteState.h"

namespace kv::remote {

namespace {

// This is the largest value Code can store, since picks are 16-bit.
constexpr int kLargestGuess = 32767;
const QString kNotUsed = QStringLiteral("(Not used)");

int16_t Code(int value) { return static_cast<int16_t>(value); }

}  // namespace

// Pages 3 to 6 hold 8 games each and pages 7 to 10 hold 4; pages 11 to 14 hold 8, 4, 2 and 1.
// Together that is 63 games, and any other page shows none.
int GamesOnPage(int page) {
    if (page >= 3 && page <= 6) return 8;
    if (page >= 7 && page <= 10) return 4;
    switch (page) {
        case 11: return 8;
        case 12: return 4;
        case 13: return 2;
        case 14: return 1;
        default: return 0;
    }
}

std::optional<double> ParseGuess(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    // isfinite rejects overflow such as "1e999". nearbyint rounds in the default mode, halves to
    // even: "12.5" gives 12 and "13.5" gives 14.
    return std::nearbyint(value);
}

PickWizardModel::PickWizardModel(const Pool& pool, QString remoteMode, QString defaultSaveFile)
    : pool_(pool), mode_(std::move(remoteMode)), defaultSaveFile_(std::move(defaultSaveFile)) {
    // StorePicks must run before ClearLaterPicks, which overwrites the games past the last round
    // picked.
    StorePicks();
    // Round by round, the pool's rounds up to its RoundsAtATime; a copy with a negative count
    // still picks its first round.
    const int firstRound = PoolFirstBoardRound(pool_.Setup.PoolSize);
    // A round-by-round copy stops at the pool's last pick round, raised to its first round; any
    // other style picks through round 6.
    lastPickRound_ = pool_.Setup.EntryStyle.Is("Y") ? std::max(kv::LastPickRound(pool_.Setup), firstRound) : 6;
    if (pool_.Setup.EntryStyle.Is("Y")) ClearLaterPicks();
}

void PickWizardModel::StorePicks() {
    // The games before the pool's first round are decided by the pool's results, so that its
    // first pick page shows the teams the results place there.
    const int size = pool_.Setup.PoolSize;
    const auto& results = pool_.Pairings.GameResults;
    const auto copy = [&](int first, int last) {
        for (int g = first; g <= last; ++g) entry_.Picks[g - 1] = results[g - 1];
    };
    // The copies accumulate as size shrinks. Example: size 16 copies games 1 to 48 from the
    // results; size 64 copies none.
    if (size <= 32) copy(1, 32);
    if (size <= 16) copy(33, 48);
    if (size <= 8) copy(49, 56);
    if (size <= 4) copy(57, 60);
    if (size <= 2) copy(61, 62);
}

void PickWizardModel::ClearLaterPicks() {
    const int k = lastPickRound_;
    auto& p = entry_.Picks;
    const auto clear = [&](int first, int last, int code) {
        for (int g = first; g <= last; ++g) p[g - 1] = Code(code);
    };
    // Example: with k 2, games 49 to 63 get undecided codes and games 33 to 48 keep their values;
    // only k of 1 or less clears 33 to 48 too.
    if (k < 6) clear(63, 63, kSideUndecided);
    if (k < 5) clear(61, 62, kSideUndecided);
    if (k < 4) clear(57, 60, kRegionalUndecided);
    if (k < 3) clear(49, 56, kRegionalUndecided);
    if (k <= 1) clear(33, 48, kRegionalUndecided);
}

WizardPanel PickWizardModel::Panel() const {
    if (page_ == 1) return WizardPanel::Welcome;
    if (page_ == 2) return WizardPanel::Player;
    if (page_ == kTieBreakerPage) return WizardPanel::TieBreaker;
    if (page_ == kSavePage) return mode_ == kModeNetwork ? WizardPanel::Submit : WizardPanel::Save;
    return WizardPanel::Picks;
}

bool PickWizardModel::UsesTotalPointsTieBreaker() const {
    const auto& t = pool_.Setup.TieBreakers;
    return pool_.Setup.TieBreakersOff == 0 && (t[0] == 1 || t[1] == 1 || t[2] == 1);
}

// Sizes other than those listed start at the final's page, 14.
int PickWizardModel::FirstPickPageOfPool() const {
    switch (pool_.Setup.PoolSize) {
        case 64: return 3;
        case 32: return 7;
        case 16: return 11;
        case 8: return 12;
        case 4: return 13;
        default: return 14;
    }
}

QString PickWizardModel::PlayerIdLabel() const { return pool_.Setup.PlayerIDCaption.Trimmed() + ":"; }

bool PickWizardModel::InfoUsed(int field) const {
    if (field < 1 || field > 5) return false;
    // Fields count from 1 to 5; a caption reading "(Not used)" hides its field.
    return pool_.Setup.PlayerInfoCaptions[static_cast<std::size_t>(field - 1)].Trimmed() != kNotUsed;
}

QString PickWizardModel::InfoCaption(int field) const {
    if (!InfoUsed(field)) return {};
    const QString caption = pool_.Setup.PlayerInfoCaptions[static_cast<std::size_t>(field - 1)].Trimmed();
    // Fields 1 to 3 are text fields and their captions get a colon. Fields 4 and 5 are stored as
    // flags, and their captions are escaped instead.
    return field <= 3 ? caption + ":" : EscapeAmpersands(caption);
}

QString PickWizardModel::NextCaption() const {
    if (page_ != kSavePage) return QStringLiteral("&Next >>");
    return mode_ == kModeNetwork ? QStringLiteral("&Submit Entry") : QStringLiteral("&Save Entry");
}

int PickWizardModel::SlotOfCode(int region, int code) {
    // code is a team's position within its region; an invalid pair gives slot 0, which TeamCaption
    // turns into "".
    if (region < 1 || region > kRegionCount || code < 0 || code >= kSlotsPerRegion) return 0;
    return SlotOfPosition(region, code);
}

QString PickWizardModel::TeamCaption(int slot) const {
    if (slot < 1 || slot > kSlotCount) return {};
    const auto& pairings = pool_.Pairings;
    // The result is the team's name followed by its seed in parentheses, as in "Name (3)".
    return EscapeAmpersands(pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Trimmed()) + " (" +
           QString::number(pairings.TeamSeeds[static_cast<std::size_t>(slot - 1)]) + ")";
}

PickWizardModel::PageGame PickWizardModel::GameOf(int page, int j) const {
    const auto& picks = entry_.Picks;
    const auto pick = [&](int game) { return static_cast<int>(picks[static_cast<std::size_t>(game - 1)]); };
    PageGame g;
    if (page >= 3 && page <= 6) {
        const int r = page - 2;
        // Example: page 4 (r 2) with j 3 gives game 11, slots 21 and 22, and values 4 and 5.
        g.game = 8 * (r - 1) + j;
        g.teamSlots = {16 * (r - 1) + 2 * j - 1, 16 * (r - 1) + 2 * j};
        g.values = {2 * j - 2, 2 * j - 1};
        return g;
    }
    // From round two on, the values are the picks of the two feeding games, so each side shows the
    // team the player sent forward. Example: page 7 with j 1 is game 33.
    if (page >= 7 && page <= 12) {
        g.game = page <= 10 ? 32 + 4 * (page - 7) + j : (page == 11 ? 48 + j : 56 + j);
        const int region = RegionOfGame(g.game);
        for (int side = 0; side < 2; ++side) {
            g.values[static_cast<std::size_t>(side)] = pick(FeedingGame(g.game, side + 1));
            g.teamSlots[static_cast<std::size_t>(side)] = SlotOfCode(region, g.values[static_cast<std::size_t>(side)]);
        }
        return g;
    }
    g.values = {0, 1};
    if (page == 13) {
        g.game = 60 + j;
        // Semifinals pair the winners of regions 1 and 2, and of 3 and 4; values 0 and 1 choose
        // the side.
        g.teamSlots = j == 1 ? std::array<int, 2>{SlotOfCode(1, pick(57)), SlotOfCode(2, pick(58))}
                         : std::array<int, 2>{SlotOfCode(3, pick(59)), SlotOfCode(4, pick(60))};
    } else {
        g.game = kFinalGame;
        // A nonzero pick of game 61 means its second side, region 2, won; game 62 works the same
        // way for region 4.
        g.teamSlots = {pick(61) != 0 ? SlotOfCode(2, pick(58)) : SlotOfCode(1, pick(57)),
                   pick(62) != 0 ? SlotOfCode(4, pick(60)) : SlotOfCode(3, pick(59))};
    }
    return g;
}

WizardStep PickWizardModel::ShowPickPage(int page) {
    const auto& setup = pool_.Setup;
    const auto round = [&](int r) { return setup.RoundNames[static_cast<std::size_t>(r - 1)].Trimmed(); };
    // Pages 11 to 14 are titled by round alone: page - 8 gives rounds 3 to 6.
    if (page <= 6)
        title_ = round(1) + "/" + setup.RegionNames[static_cast<std::size_t>(page - 3)].Trimmed();
    else if (page <= 10)
        title_ = round(2) + "/" + setup.RegionNames[static_cast<std::size_t>(page - 7)].Trimmed();
    else
        title_ = round(page - 8);

    // optionState_ is indexed from kFirstPickPage; frames past the page's games are reset and stay
    // hidden.
    const auto& remembered = optionState_[static_cast<std::size_t>(page - kFirstPickPage)];
    const int games = GamesOnPage(page);
    for (int j = 1; j <= kFramesPerPage; ++j) {
        GameFrame& frame = frames_[static_cast<std::size_t>(j - 1)];
        frame = GameFrame{};
        if (j > games) continue;
        const PageGame g = GameOf(page, j);
        frame.visible = true;
        for (std::size_t side = 0; side < 2; ++side) {
            frame.captions[side] = TeamCaption(g.teamSlots[side]);
            frame.selected[side] = remembered[2 * static_cast<std::size_t>(j - 1) + side];
        }
        // A bye cannot be picked: its button shows "BYE" disabled and the other team is selected
        // (both byes: the first team).
        for (std::size_t side = 0; side < 2; ++side) {
            const int slot = g.teamSlots[side];
            // Slot 0 means there is no team, so that side is skipped.
            if (slot == 0 || !NameIsExactlyBye(pool_.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)])) continue;
            frame.captions[side] = QStringLiteral("BYE");
            frame.enabled[side] = false;
            frame.selected[side] = false;
            frame.selected[1 - side] = true;
        }
    }
    page_ = page;
    WizardStep step;
    step.moved = true;
    return step;
}

WizardStep PickWizardModel::ShowPlayerPage() {
    page_ = 2;
    WizardStep step;
    step.moved = true;
    step.focus = WizardFocus::PlayerID;
    return step;
}

WizardStep PickWizardModel::ShowPickPageOrPlayer(int page) {
    // Used from the save page: a pool that starts later than page goes back to the player page.
    return page < FirstPickPageOfPool() ? ShowPlayerPage() : ShowPickPage(page);
}

WizardStep PickWizardModel::ShowSavePage(bool fromPickPage) {
    // Reaching the save page straight from a pick page means no tie breaker is asked, so a guess
    // stored on an earlier pass is reset to 0.
    if (fromPickPage) entry_.Picks[kTieBreakerEntry - 1] = 0;
    page_ = kSavePage;
    WizardStep step;
    step.moved = true;
    return step;
}

void PickWizardModel::StorePlayerInfo(const WizardInputs& in) {
    entry_.PlayerID.Set(in.playerId);
    // Unused fields are stored empty or false even when their widget holds something; RouteMail
    // always takes the setup's default.
    entry_.PlayerInfo1.Set(InfoUsed(1) ? in.info1 : QString());
    entry_.PlayerInfo2.Set(InfoUsed(2) ? in.info2 : QString());
    entry_.PlayerInfo3.Set(InfoUsed(3) ? in.info3 : QString());
    entry_.PlayerInfo4.SetFlag(InfoUsed(4) && in.info4);
    entry_.PlayerInfo5.SetFlag(InfoUsed(5) && in.info5);
    entry_.RouteMail.SetFlag(pool_.Setup.RouteMailDefault == 1);
}

void PickWizardModel::StoreTieBreaker(const WizardInputs& in) {
    const std::optional<double> guess = ParseGuess(in.totalPoints);
    // Next reaches this only after Check has passed; text that cannot be parsed would store 0.
    entry_.Picks[kTieBreakerEntry - 1] = Code(guess ? static_cast<int>(*guess) : 0);
}

void PickWizardModel::ReadPicksPage(const WizardInputs& in, bool byBack) {
    // The first loop records the buttons of every frame, clearing unused ones, so Back restores
    // them. The second writes the chosen codes into the games.
    auto& remembered = optionState_[static_cast<std::size_t>(page_ - kFirstPickPage)];
    const int games = GamesOnPage(page_);
    for (int j = 1; j <= kFramesPerPage; ++j) {
        const int choice = j <= games ? in.picks[static_cast<std::size_t>(j - 1)] : 0;
        remembered[2 * static_cast<std::size_t>(j - 1)] = choice == 1;
        remembered[2 * static_cast<std::size_t>(j - 1) + 1] = choice == 2;
    }
    for (int j = 1; j <= games; ++j) {
        const int choice = in.picks[static_cast<std::size_t>(j - 1)];
        const PageGame g = GameOf(page_, j);
        // Choice 1 takes the first value; any other choice, 0 included, takes the second.
        int code = g.values[choice == 1 ? 0 : 1];
        // A game left unanswered by Back stays undecided rather than taking the second team.
        if (choice == 0 && byBack) code = UndecidedCode(g.game);
        entry_.Picks[static_cast<std::size_t>(g.game - 1)] = Code(code);
    }
}

// Returns the first failure with its message and focus, or nothing when the page may advance. Back
// never calls it, so partly filled pages can be left backward.
std::optional<WizardStep> PickWizardModel::Check(const WizardInputs& in) const {
    WizardStep failed;
    if (page_ == 2 && in.playerId.trimmed().isEmpty()) {
        failed.message = "You must enter " + pool_.Setup.PlayerIDCaption.Trimmed() + ".";
        failed.focus = WizardFocus::PlayerID;
        return failed;
    }
    if (page_ >= kFirstPickPage && page_ <= kChampionshipPage) {
        for (int j = 1; j <= GamesOnPage(page_); ++j) {
            if (in.picks[static_cast<std::size_t>(j - 1)] != 0) continue;
            failed.message = page_ == kChampionshipPage ? QStringLiteral("You must make a selection for this game.")
                                                        : QStringLiteral("You must make a selection for every game.");
            failed.focus = WizardFocus::Game;
            failed.frame = j;
            return failed;
        }
    }
    if (page_ == kTieBreakerPage) {
        failed.focus = WizardFocus::TotalPoints;
        if (in.totalPoints.trimmed().isEmpty()) {
            failed.message = QStringLiteral("You must enter a guess.");
            return failed;
        }
        const std::optional<double> guess = ParseGuess(in.totalPoints);
        if (!guess) {
            failed.message = QStringLiteral("Tie breaker points must be numeric.");
            return failed;
        }
        // The range is checked after rounding: "32767.4" passes, but "32767.6" becomes 32768 and
        // fails.
        if (*guess < 0 || *guess > kLargestGuess) {
            failed.message = QStringLiteral("Tie breaker points must be a number from 0 to 32767.");
            return failed;
        }
    }
    // In network mode the entry is submitted, so no file name is needed.
    if (page_ == kSavePage && mode_ != kModeNetwork && in.saveFile.trimmed().isEmpty()) {
        failed.message = QStringLiteral("Please enter a file name where you would like to save your picks.");
        return failed;
    }
    return std::nullopt;
}

WizardStep PickWizardModel::Next(const WizardInputs& in) {
    // A failed check returns without storing anything or moving.
    if (auto failed = Check(in)) return *failed;
    const int k = lastPickRound_;
    switch (page_) {
        case 1:
            return ShowPlayerPage();
        case 2:
            StorePlayerInfo(in);
            return ShowPickPage(FirstPickPageOfPool());
        case 6:
            ReadPicksPage(in, false);
            // Page 6 ends round one. An entry that stops after round one goes to the save page.
            return k < 2 ? ShowSavePage(true) : ShowPickPage(7);
        case 10:
        case 11:
        case 12:
        case 13: {
            // The last page of rounds 2 to 5: the save page when the entry stops at that round.
            const int round = page_ == 10 ? 2 : page_ - 8;
            ReadPicksPage(in, false);
            // Example: page 12 is round 4; with k 4, 4 < 5 leads to the save page.
            return k < round + 1 ? ShowSavePage(true) : ShowPickPage(page_ + 1);
        }
        case kChampionshipPage:
            ReadPicksPage(in, false);
            if (UsesTotalPointsTieBreaker()) {
                page_ = kTieBreakerPage;
                WizardStep step;
                step.moved = true;
                step.focus = WizardFocus::TotalPoints;
                return step;
            }
            return ShowSavePage(true);
        case kTieBreakerPage:
            StoreTieBreaker(in);
            return ShowSavePage(false);
        // The save page only asks the window to save or submit; page_ stays as it is.
        case kSavePage: {
            WizardStep step;
            step.save = true;
            return step;
        }
        default:
            ReadPicksPage(in, false);
            return ShowPickPage(page_ + 1);
    }
}

WizardStep PickWizardModel::Back(const WizardInputs& in) {
    const int size = pool_.Setup.PoolSize;
    switch (page_) {
        case 1:
            // The welcome page has nowhere to go back to; an empty step means nothing moved.
            return {};
        case 2: {
            StorePlayerInfo(in);
            page_ = 1;
            WizardStep step;
            step.moved = true;
            return step;
        }
        case 3:
            ReadPicksPage(in, true);
            return ShowPlayerPage();
        case 7:
        case 11:
        case 12:
        case 13:
        case kChampionshipPage: {
            // The pool's first pick page goes back to the player page.
            const bool first = (page_ == 7 && size == 32) || (page_ == 11 && size == 16) || (page_ == 12 && size == 8) ||
                               (page_ == 13 && size == 4) || (page_ == kChampionshipPage && size == 2);
            ReadPicksPage(in, true);
            return first ? ShowPlayerPage() : ShowPickPage(page_ - 1);
        }
        case kTieBreakerPage:
            // Leaving the tie-breaker page this way stores no guess.
            return ShowPickPage(kChampionshipPage);
        case kSavePage: {
            const int k = lastPickRound_;
            if (k >= 6) {
                if (UsesTotalPointsTieBreaker()) {
                    page_ = kTieBreakerPage;
                    WizardStep step;
                    step.moved = true;
                    return step;
                }
                return ShowPickPageOrPlayer(kChampionshipPage);
            }
            static constexpr int lastPageOfRound[] = {6, 6, 10, 11, 12, 13};
            // Indexed by k clamped to 1 to 5: k 1 gives page 6, 2 gives 10, 3 gives 11, 4 gives 12
            // and 5 gives 13. Example: a 16-team pool with k 2 asks for page 10, which lies before
            // its first page 11, so it returns to the player page.
            return ShowPickPageOrPlayer(lastPageOfRound[std::clamp(k, 1, 5)]);
        }
        default:
            // The other pick pages, 4 to 6 and 8 to 10, step back one page, keeping unanswered
            // games undecided.
            ReadPicksPage(in, true);
            return ShowPickPage(page_ - 1);
    }
}

}  // namespace kv::remote
