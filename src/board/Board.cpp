/*
 * Drives the bracket board: it fills the labels of BracketBoard `model` from the grid that
 * ctx.CurrentGrid names, colours a player's picks, reacts to label changes and flashes
 * verification errors. MovePairingsToScreen is the main fill. It sets FillingBoard to "Y" so that
 * each SetTeamText reaches TeamLabelChanged only to colour the label, without marking the pool
 * changed. The per-round code arrays record the WinnerCode behind each shown label; the
 * pick-status procedures read them back. Hooks such as onChanged and checkRoundByRoundLimit
 * connect the board to the rest of the program and do nothing when empty.
 */
#include "board/Board.h"

#include <QTimer>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Templates.h"

namespace kv {
namespace {

// First game number of each label round, indexed by round; a label's game is this plus its index.
// For example, round 3 label 5 is game 38, and round 7 (the champion) is game 63.
constexpr int kFirstGameOfLabelRound[8] = {0, 0, 1, 33, 49, 57, 61, 63};

// The tie-breaker box shows while any tie breaker is "total points in the final game".
bool TieBreakerShown(const SetupRecord& setup) {
    for (int16_t method : setup.TieBreakers) {
        if (method == 1) return true;
    }
    return false;
}

}  // namespace

// The codes 16 (rounds 2 to 5) and 2 (round 6 and the champion) lie outside the decided ranges
// TeamLabelChanged tests, so every label starts undecided.
Board::Board(AppContext& ctx) : ctx_(ctx), autoFix_(std::make_unique<QTimer>()) {
    Round2Codes.fill(16);
    Round3Codes.fill(16);
    Round4Codes.fill(16);
    Round5Codes.fill(16);
    Round6Codes.fill(2);
    // Ticks every 300 ms: six flashes take 1.8 s, and the seventh tick ends the flash.
    autoFix_->setInterval(300);
    QObject::connect(autoFix_.get(), &QTimer::timeout, [this] { AutoFixTick(); });
    templateNamesHistoryFile = [this] { return CurrentTemplateNamesHistoryFile(); };
}

Board::~Board() = default;

// Each call looks the template up in the template file again; nothing is cached.
bool Board::CurrentTemplateNamesHistoryFile() const {
    const TemplateFileResult found = FindTemplateInFile(TemplateFilePath(), ctx_.pool.Setup.TemplateID);
    return found.status == TemplateLookup::Found && !found.record.HistoryFile.trimmed().isEmpty();
}

bool Board::CurrentTemplateOffersResultDownload() const {
    const TemplateFileResult found = FindTemplateInFile(TemplateFilePath(), ctx_.pool.Setup.TemplateID);
    return found.status == TemplateLookup::Found && found.record.ResultsDownload.trimmed() == "Y";
}

// CanvasEnabled is copied into the model before the window hears of the change, so the painter and
// hit handling see the current value.
void Board::Changed() {
    model.canvasEnabled = CanvasEnabled;
    if (onChanged) onChanged();
}

void Board::InitBracketLabels() {
    ApplyBackground();
    model.InitBracketLabels();
    Changed();
}

void Board::SetupGrid(int size) {
    PasteBufferFull = false;
    model.SetupGrid(size);
    Changed();
}

bool Board::ApplyBackground() {
    const bool ok = SetGridBackground(background, ctx_.settings.BackgroundColor, ctx_.settings.BackgroundStyle,
                                      ctx_.settings.BackgroundImage, ctx_.iface);
    Changed();
    return ok;
}

// Out-of-range rounds or indexes read as undecided (16, or 2 for round 6) rather than failing.
int Board::ShownCode(int round, int index) const {
    switch (round) {
        case 2: return index >= 0 && index < 32 ? Round2Codes[index] : 16;
        case 3: return index >= 0 && index < 16 ? Round3Codes[index] : 16;
        case 4: return index >= 0 && index < 8 ? Round4Codes[index] : 16;
        case 5: return index >= 0 && index < 4 ? Round5Codes[index] : 16;
        case 6: return index >= 0 && index < 2 ? Round6Codes[index] : 2;
        case 7: return ChampionCode;
        default: return 16;
    }
}

void Board::SetShownCode(int round, int index, int code) {
    const auto c = static_cast<int16_t>(code);
    switch (round) {
        case 2: if (index >= 0 && index < 32) Round2Codes[index] = c; break;
        case 3: if (index >= 0 && index < 16) Round3Codes[index] = c; break;
        case 4: if (index >= 0 && index < 8) Round4Codes[index] = c; break;
        case 5: if (index >= 0 && index < 4) Round5Codes[index] = c; break;
        case 6: if (index >= 0 && index < 2) Round6Codes[index] = c; break;
        case 7: ChampionCode = c; break;
        default: break;
    }
}

// Picks rows are numbered from 1; player n must be within both PlayerCount and the table's rows.
const std::array<int16_t, 64>* Board::ShownGrid() const {
    const Pool& pool = ctx_.pool;
    if (ctx_.CurrentGrid == "Results") return &pool.Pairings.GameResults;
    if (ctx_.CurrentGrid == "Default") return &pool.Setup.DefaultPicks;
    if (ctx_.CurrentGrid == "Picks") {
        const int n = ctx_.SelectedPlayer;
        if (n >= 1 && n <= pool.Players.PlayerCount && n <= pool.Players.Picks.Rows()) return &pool.Players.Picks[n];
    }
    return nullptr;
}

// Unchanged text raises no change event, so refilling the same grid neither recolours labels nor
// marks the pool changed.
void Board::SetTeamText(int round, int index, const QString& text) {
    if (!model.HasPanel(round, index)) return;
    if (model.TeamText(round, index) == text) return;
    model.SetTeamText(round, index, text);
    if (round >= 2) TeamLabelChanged(round, index);
}

// The code is read from the grid entry of the label's game. Games 61 to 63 use the grid's own
// semifinal areas, offset by game: game 61 is gridArea, 62 is gridArea+1, 63 is gridArea+2. A slot
// outside 0..63 empties the label.
void Board::FillLabel(int round, int index, const std::array<int16_t, 64>& grid, int gridArea) {
    const int game = kFirstGameOfLabelRound[round] + index;
    const int code = grid[game - 1];
    int area = RegionOfGame(game);
    if (game >= 61) area = gridArea + (game - 61);
    // The code is stored before the text is set, because the change event that SetTeamText raises
    // reads it through ShownCode.
    SetShownCode(round, index, code);
    const int slot = SlotOfPick(ctx_.pool, code, area, ctx_.SelectedPlayer);
    SetTeamText(round, index, slot >= 0 && slot < 64 ? model.TeamText(1, slot) : QString());
}

void Board::MovePairingsToScreen() {
    Pool& pool = ctx_.pool;
    const int poolSize = pool.Setup.PoolSize;
    // Holds until the end of the fill, so label changes made here are not counted as edits.
    FillingBoard = "Y";

    model.SetTieBreakerVisible(TieBreakerShown(pool.Setup));

    for (int s = 1; s <= 64; ++s) {
        // Labels keep the name as it reads; the painter shows an ampersand as it is.
        model.SetTeamText(1, s - 1, RightTrimmed(pool.Pairings.TeamNames[s - 1].Text()));
        model.Panel(1, s - 1).seedText = SeedText(pool.Pairings, s, false, false, true).toString();
    }
    // The remaps cascade: an 8-team pool runs the 32-, 16- and 8-team remaps, so each round up to
    // its first one takes seeds from the results.
    if (IsValidPoolSize(poolSize)) {
        const auto& results = pool.Pairings.GameResults;
        if (poolSize <= 32) model.Remap32TeamLabels(results);
        if (poolSize <= 16) model.Remap16TeamLabels(results);
        if (poolSize <= 8) model.Remap8TeamLabels(results);
        if (poolSize <= 4) model.Remap4TeamLabels(results);
        if (poolSize == 2) model.Remap2TeamLabels(results);
    }

    const QString& grid = ctx_.CurrentGrid;
    const std::array<int16_t, 64>* codes = ShownGrid();
    if (codes) {
        const int semifinalArea = grid == "Picks" ? kAreaPicksSemifinal1
                                  : grid == "Results" ? kAreaResultsSemifinal1
                                                      : kAreaDefaultSemifinal1;
        // Region by region, then the semifinals and the champion, so the label a team came
        // through is always set (and coloured) before the later one.
        for (int region = 0; region < 4; ++region) {
            for (int round = 2; round <= 5; ++round) {
                // Labels per region: 8 in round 2, 4 in round 3, 2 in round 4, 1 in round 5.
                // Region 2, round 3 thus covers indexes 4 to 7.
                const int perRegion = 8 >> (round - 2);
                for (int j = 0; j < perRegion; ++j) FillLabel(round, region * perRegion + j, *codes, semifinalArea);
            }
        }
        // The two round-6 labels come before the champion: their status sets FinalistPickOK1 and
        // FinalistPickOK2, which the champion's status reads.
        FillLabel(6, 0, *codes, semifinalArea);
        FillLabel(6, 1, *codes, semifinalArea);
        FillLabel(7, 0, *codes, semifinalArea);
        // The last of the 64 grid entries holds the tie-breaker total, not a game code.
        model.tieBreaker.text = QString::number((*codes)[63]);
        if (grid == "Picks") {
            // The colours of a whole grid come from the one colouring rule; an empty label whose
            // colour a previous grid left behind must not carry a loss into this one.
            const PickColours colours = ColourPlayerPicks(*codes, pool.Pairings.GameResults, poolSize,
                                                          ctx_.settings.CarryForwardWrongPicks == "Y");
            for (int round = 2; round <= 7; ++round) {
                for (int i = 0; i < PanelsInRound(round); ++i) model.SetTeamColour(round, i, colours.At(round, i));
            }
            FinalistPickOK1 = colours.finalistOk[0] ? "YES" : "NO";
            FinalistPickOK2 = colours.finalistOk[1] ? "YES" : "NO";
        } else {
            // Remembered so that TeamLabelChanged asks about the history file only when a champion
            // different from this one is shown.
            LastChampionShown = model.TeamText(7, 0);
        }
    } else if (IsValidPoolSize(poolSize)) {
        // Pairings only: just the rounds before the pool's first round, which hold its teams.
        const auto& results = pool.Pairings.GameResults;
        // Fills one round from the game results: its games are read as in FillLabel, but always
        // with regional areas.
        auto fixed = [&](int round) {
            for (int i = 0; i < PanelsInRound(round); ++i) {
                const int game = kFirstGameOfLabelRound[round] + i;
                const int slot = SlotOfPick(pool, results[game - 1], RegionOfGame(game), ctx_.SelectedPlayer);
                SetTeamText(round, i, slot >= 0 && slot < 64 ? model.TeamText(1, slot) : QString());
            }
        };
        if (poolSize <= 32) fixed(2);
        if (poolSize <= 16) fixed(3);
        if (poolSize <= 8) fixed(4);
        if (poolSize <= 4) fixed(5);
        // A 2-team pool has its two teams in round-1 slots 0 and 32, one from each half.
        if (poolSize == 2) {
            SetTeamText(6, 0, model.TeamText(1, 0));
            SetTeamText(6, 1, model.TeamText(1, 32));
        }
    }
    FillingBoard = "N";
    Changed();
}

void Board::ClearBracket(const QString& mode) {
    const int poolSize = ctx_.pool.Setup.PoolSize;
    // Any mode other than "ALL" keeps round 1 and every round up to the pool's first one. With 16
    // teams, for example, rounds 2 and 3 stay and rounds 4 to 6 are cleared. The champion is
    // always cleared.
    const bool all = mode == "ALL";
    FillingBoard = "Y";
    if (all) {
        for (int i = 0; i < 64; ++i) model.SetTeamText(1, i, QString());
    }
    const int above[5] = {32, 16, 8, 4, 2};
    for (int round = 2; round <= 6; ++round) {
        if (poolSize > above[round - 2] || all) {
            for (int i = 0; i < PanelsInRound(round); ++i) SetTeamText(round, i, QString());
        }
    }
    SetTeamText(7, 0, QString());
    model.SetTieBreakerVisible(TieBreakerShown(ctx_.pool.Setup));
    model.tieBreaker.text = "0";
    FillingBoard = "N";
    Changed();
}

void Board::ShowSelectedGrid() {
    FlashCount = 0;
    // The labels are cleared first, so a label the new grid leaves empty does not keep text from
    // the previous grid.
    ClearBracket("PICKS");
    CanvasEnabled = true;
    MovePairingsToScreen();
}

void Board::ShowPairingsView() {
    // "Clear" names no grid, so ShownGrid returns nullptr and MovePairingsToScreen fills only the
    // pairings.
    ctx_.CurrentGrid = "Clear";
    ctx_.VerifyMode = "NV";
    MovePairingsToScreen();
    LoadGameCodes(ctx_.pool.Setup.PoolSize, ctx_.gameCodes);
}

void Board::SetChampionCaption() {
    model.champion.text = RightTrimmed(ctx_.pool.Setup.RoundNames[6].Text());
    Changed();
}

void Board::ShowTieBreakerBox(bool shown) {
    model.SetTieBreakerVisible(shown);
    Changed();
}

void Board::RefreshMainWindow() {
    SetChampionCaption();
    SetupGrid(ctx_.pool.Setup.PoolSize);
}

QColor Board::StatusColour() const {
    if (PickStatus == "Winner") return kLabelBlack;
    if (PickStatus == "Loser") return kLabelRed;
    return kLabelBlue;
}

// Only games 1 to 60 are regional; other labels leave PickStatus empty. From round 3 on, the label
// the pick came through is looked up, and a red colour on it is passed on as a carried wrong pick.
void Board::GetRegionalPickStatus(int round, int i) {
    PickStatus.clear();
    const int game = kFirstGameOfLabelRound[round] + i;
    if (game < 1 || game > 60) return;
    const int k = ShownCode(round, i);
    const int from = round >= 3 ? CarriedFromLabel(round, i, k) : -1;
    const bool previousRed = from >= 0 && model.TeamColour(round - 1, from) == kLabelRed;
    const auto status = RegionalPickStatus(round, k, ctx_.pool.Pairings.GameResults[game - 1],
                                           ctx_.settings.CarryForwardWrongPicks == "Y", previousRed);
    PickStatus = status == PickStatus::Winner ? "Winner" : status == PickStatus::Loser ? "Loser" : "";
}

void Board::GetRound6PickStatus(int i) {
    PickStatus.clear();
    if (i < 0 || i > 1) return;
    // The flag is reset to "NO" before the check, so a label that is not a correct finalist never
    // keeps an earlier "YES".
    QString& flag = i == 0 ? FinalistPickOK1 : FinalistPickOK2;
    flag = "NO";
    const auto& results = ctx_.pool.Pairings.GameResults;
    const int k = Round6Codes[i];
    const int from = CarriedFromLabel(6, i, k);
    // Game 61+i and the two semifinal labels that feed it: Round5Codes at 2i and 2i+1, with the
    // results of games 57+2i and 58+2i.
    const SemifinalStatus s = SemifinalPickStatus(
        k, results[60 + i], Round5Codes[2 * i], results[56 + 2 * i], Round5Codes[2 * i + 1], results[57 + 2 * i],
        ctx_.settings.CarryForwardWrongPicks == "Y", from >= 0 && model.TeamColour(5, from) == kLabelRed);
    if (s.finalistOk) flag = "YES";
    PickStatus = s.status == PickStatus::Winner ? "Winner" : s.status == PickStatus::Loser ? "Loser" : "";
}

void Board::GetChampionPickStatus() {
    const int k = ChampionCode;
    const int from = CarriedFromLabel(7, 0, k);
    // Game 63's result and both finalist flags; the flags must already be set by the round-6
    // labels.
    const auto status = ChampionPickStatus(k, ctx_.pool.Pairings.GameResults[62], FinalistPickOK1 == "YES",
                                           FinalistPickOK2 == "YES", ctx_.pool.Setup.PoolSize,
                                           ctx_.settings.CarryForwardWrongPicks == "Y",
                                           from >= 0 && model.TeamColour(6, from) == kLabelRed);
    PickStatus = status == PickStatus::Winner ? "Winner" : status == PickStatus::Loser ? "Loser" : "";
}

void Board::TeamLabelChanged(int round, int index) {
    if (round < 2 || round > 7 || !model.HasPanel(round, index)) return;
    const bool picks = ctx_.CurrentGrid == "Picks";
    const int k = ShownCode(round, index);
    // Rounds 2 to 5 use codes 0 to 15 for decided labels; round 6 and the champion use 0 to 1.
    const bool decided = round <= 5 ? (k >= 0 && k < 16) : (k >= 0 && k < 2);

    if (!picks) model.SetTeamColour(round, index, kLabelBlack);
    // The history prompt is offered only for an edit, not a fill: the results grid must be shown,
    // and the champion must be non-empty and different from the last one shown.
    if (round == 7 && !picks) {
        const QString champion = RightTrimmed(model.TeamText(7, 0));
        if (templateNamesHistoryFile && templateNamesHistoryFile() && ctx_.CurrentGrid == "Results" &&
            FillingBoard != "Y" && !champion.isEmpty() && champion != RightTrimmed(LastChampionShown)) {
            ctx_.ui.Beep();
            const int answer = ctx_.iface.Ask("Would you like to update the Tournament History file?",
                                              BoxButtons::YesNo, BoxIcon::Question, "Save Tournament History");
            if (answer == MsgYes && offerHistoryUpdate) offerHistoryUpdate(champion);
        }
    }
    if (picks && decided) {
        if (round <= 5) {
            GetRegionalPickStatus(round, index);
        } else if (round == 6) {
            GetRound6PickStatus(index);
        } else {
            GetChampionPickStatus();
        }
        model.SetTeamColour(round, index, StatusColour());
    }
    // From here on the change counts as an edit: the pool is marked changed and the round-by-round
    // hook gets the game round, which is the label round minus one.
    if (FillingBoard == "Y") return;
    ctx_.pool.PoolChanged = true;
    if (ctx_.pool.Setup.EntryStyle.Is("Y") && decided && checkRoundByRoundLimit) checkRoundByRoundLimit(round - 1);
    Changed();
}

bool Board::AutoFixRunning() const {
    return autoFix_->isActive();
}

void Board::StartAutoFix() {
    autoFix_->start();
}

void Board::AutoFixTick() {
    // FlashCount 0 to 5 flash; at 6 the pointer and verify mode are restored and the timer stops
    // before verificationFinished runs.
    if (FlashCount != 6) {
        FlashVerifyError();
        ++FlashCount;
        return;
    }
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.VerifyMode = "NV";
    autoFix_->stop();
    if (verificationFinished) verificationFinished();
    // Error "62" is the tie breaker: its box is restored and given focus after the flash.
    if (RightTrimmed(ctx_.VerifyErrorCode) == "62") {
        model.tieBreaker.backColour = kWindowBackground;
        model.tieBreakerFocusRequested = true;
        Changed();
        if (focusTieBreaker) focusTieBreaker();
    }
}

void Board::FlashVerifyError() {
    const QString code = RightTrimmed(ctx_.VerifyErrorCode);
    // Even counts paint the flash colour and odd counts restore the normal colour.
    const bool red = FlashCount == 0 || FlashCount == 2 || FlashCount == 4;
    const bool normal = FlashCount == 1 || FlashCount == 3 || FlashCount == 5;
    if (!red && !normal) return;
    // "62" is tested first; read by the general rule it would be round 7 place 2, which is out of
    // range.
    if (code == "62") {
        model.tieBreaker.backColour = red ? kFlashColour : kWindowBackground;
        Changed();
        return;
    }
    if (code.size() < 2) return;
    bool ok = false;
    // The first digit names the round, and the rest is the 1-based label. For example, "13"
    // flashes round 2 label index 2, and "36" flashes round 4 label index 5.
    const int place = code.mid(1).toInt(&ok);
    if (!ok) return;
    int round = 0;
    int count = 0;
    switch (code.at(0).unicode()) {
        case '1': round = 2; count = 32; break;
        case '2': round = 3; count = 16; break;
        case '3': round = 4; count = 8; break;
        case '4': round = 5; count = 4; break;
        case '5': round = 6; count = 2; break;
        case '6': round = 7; count = 1; break;
        default: return;
    }
    if (place < 1 || place > count) return;
    model.Panel(round, place - 1).backColour = red ? kFlashColour : kButtonFace;
    Changed();
}

QString MainCaption(const QString& programTitle, const AppContext& ctx) {
    return RightTrimmed(programTitle) + " - " + RightTrimmed(ctx.pool.Setup.TourneyName.Text());
}

void ShowPlayerCount(AppContext& ctx) {
    ctx.iface.SetStatusText(2, "Number of Players: " + QString::number(ctx.pool.Players.PlayerCount));
}

}  // namespace kv
