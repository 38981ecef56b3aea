#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/PlayerRecord.h"

namespace kv {
struct Pool;
}

namespace kv::remote {

// The Pick Sheet Wizard without its window: sixteen pages, the check made on every Next, the
// order of the pages, the pick pages' captions and byes, and the entry record they fill.
//
// Pages: 1 welcome, 2 player information, 3-6 first round (regions 1-4), 7-10 second round
// (regions 1-4), 11 third round, 12 regional finals, 13 semifinals, 14 championship, 15 tie
// breaker, 16 submit (network mode) or save.

enum class WizardPanel { Welcome, Player, Picks, TieBreaker, Submit, Save };
enum class WizardFocus { None, PlayerID, TotalPoints, Game };

inline constexpr int kFirstPickPage = 3;
inline constexpr int kChampionshipPage = 14;
inline constexpr int kTieBreakerPage = 15;
inline constexpr int kSavePage = 16;
inline constexpr int kFramesPerPage = 8;

// One game of the pick page shown: frame j holds game j of the page, its first team above.
struct GameFrame {
    bool visible = false;
    std::array<QString, 2> captions;  // as the buttons show them: "&" doubled
    std::array<bool, 2> enabled{true, true};
    std::array<bool, 2> selected{false, false};
};

// What the page being left holds.
struct WizardInputs {
    QString playerId, info1, info2, info3;
    bool info4 = false, info5 = false;
    QString totalPoints;
    QString saveFile;
    // Per frame of a pick page: 0 nothing selected, 1 the first team, 2 the second.
    std::array<int, kFramesPerPage> picks{};
};

struct WizardStep {
    bool moved = false;
    // A failed check's message (the page stays).
    QString message;
    // Where the focus goes: the box of a failed check, or the box of the page entered.
    WizardFocus focus = WizardFocus::None;
    // With WizardFocus::Game: the frame (1 to 8) of the first game left without a pick.
    int frame = 0;
    // Page 16's check passed: the entry is to be saved.
    bool save = false;
};

class PickWizardModel {
public:
    // The pool as just loaded; mode "N", "P" or "W"; the save-file box's text on page 16.
    PickWizardModel(const Pool& pool, QString remoteMode, QString defaultSaveFile);

    int Page() const { return page_; }
    WizardPanel Panel() const;
    // The last round on the 64-team layout (1 to 6) this entry picks.
    int LastPickRound() const { return lastPickRound_; }
    bool UsesTotalPointsTieBreaker() const;
    int FirstPickPageOfPool() const;

    const PlayerRecord& Entry() const { return entry_; }

    // Page 2: the ID caption with its colon, and per information field 1 to 5 whether it is used
    // and its caption (fields 1-3 with a colon, the check boxes 4-5 without; "&" doubled on them).
    QString PlayerIdLabel() const;
    bool InfoUsed(int field) const;
    QString InfoCaption(int field) const;

    // The pick page shown.
    const QString& PicksTitle() const { return title_; }
    const std::array<GameFrame, kFramesPerPage>& Frames() const { return frames_; }

    QString NextCaption() const;
    bool BackEnabled() const { return page_ != 1; }
    const QString& DefaultSaveFile() const { return defaultSaveFile_; }

    WizardStep Next(const WizardInputs& inputs);
    WizardStep Back(const WizardInputs& inputs);

    // The caption of the team in TeamSlot 1-64 ("" for any other).
    QString TeamCaption(int slot) const;
    // The slot a region's winner code designates, 0 for none.
    static int SlotOfCode(int region, int code);

private:
    std::optional<WizardStep> Check(const WizardInputs& inputs) const;
    void StorePlayerInfo(const WizardInputs& inputs);
    void StoreTieBreaker(const WizardInputs& inputs);
    void ReadPicksPage(const WizardInputs& inputs, bool byBack);
    WizardStep ShowPickPage(int page);
    WizardStep ShowPlayerPage();
    WizardStep ShowSavePage(bool fromPickPage);
    WizardStep ShowPickPageOrPlayer(int page);
    void StorePicks();
    void ClearLaterPicks();

    struct PageGame {
        int game = 0;
        std::array<int, 2> teamSlots{};  // the two teams' slots (0: no team)
        std::array<int, 2> values{};    // the winner codes the upper and lower button write
    };
    PageGame GameOf(int page, int frame) const;

    const Pool& pool_;
    QString mode_;
    QString defaultSaveFile_;
    int page_ = 1;
    int lastPickRound_ = 6;
    // Remembered selection of each pick page's buttons: [page - 3][2 (frame - 1) + side].
    std::array<std::array<bool, 2 * kFramesPerPage>, 12> optionState_{};
    PlayerRecord entry_;
    QString title_;
    std::array<GameFrame, kFramesPerPage> frames_;
};

// Games on a pick page (3 to 14).
int GamesOnPage(int page);

// A tie-breaker guess as typed: a number (sign, decimal point and exponent allowed) rounded to
// the nearest whole number, a half to the even one. Nothing when the text is no number.
std::optional<double> ParseGuess(const QString& text);

}  // namespace kv::remote
