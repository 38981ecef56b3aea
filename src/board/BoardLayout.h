#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "board/PickColours.h"

namespace kv {

// The bracket board as data: one raised panel per team position and round, each with a team
// label and (in rounds 1 to 6) a seed label, plus the champion caption and the tie-breaker box
// with its captions. Everything is in twips on the 10095 x 6735 canvas; a painter and the
// mouse mapping work from this model alone, so windows and tests see the same board.

inline constexpr int kBoardWidth = 10095;
inline constexpr int kBoardHeight = 6735;
inline constexpr int kBoardRoundCount = 7;  // rounds 1 to 6 and the champion (round 7)
inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// Colours of a team label.
inline const QColor kLabelBlack(0, 0, 0);
inline const QColor kLabelRed(255, 0, 0);
inline const QColor kLabelBlue(0, 0, 255);
// The system button face (panels) and window background (text boxes) the board draws with.
inline const QColor kButtonFace(212, 208, 200);
inline const QColor kWindowBackground(255, 255, 255);
inline const QColor kCaptionBack(255, 192, 128);
inline const QColor kFlashColour(255, 0, 0);

// Number of panels of a board round 1-7 (64, 32, 16, 8, 4, 2, 1); 0 outside.
int PanelsInRound(int round);

struct BoardPanel {
    int round = 0;
    int index = 0;
    QRect rect;  // panel, canvas twips
    bool visible = true;
    QColor backColour = kButtonFace;

    int teamLeft = 0;  // team label, inside the panel (top 0)
    int teamWidth = 1005;
    int teamHeight = 200;
    QString teamText;
    QColor teamColour = kLabelBlack;

    bool hasSeed = false;  // round 7 has no seed label
    int seedLeft = 0;
    int seedWidth = 0;
    int seedHeight = 0;
    bool seedVisible = false;
    QString seedText;
    QColor seedColour = kLabelBlack;

    bool RightHalf() const;
    QRect TeamRect() const { return QRect(rect.left() + teamLeft, rect.top(), teamWidth, teamHeight); }
    QRect SeedRect() const { return QRect(rect.left() + seedLeft, rect.top(), seedWidth, seedHeight); }
};

// Another control placed directly on the canvas.
struct BoardControl {
    QRect rect;
    QString text;
    bool visible = true;
    QColor backColour = kCaptionBack;
    bool centred = false;
};

// What a point of the canvas falls on.
struct BoardHit {
    enum class Kind { TeamLabel, SeedLabel, Panel };
    Kind kind = Kind::Panel;
    int round = 0;
    int index = 0;
    bool operator==(const BoardHit&) const = default;
};

class BracketBoard {
public:
    BracketBoard();

    // One-time set-up: fonts, panel tops and the champion panel.
    void InitBracketLabels();

    // Lays the board out for a pool size (64, 32, 16, 8, 4 or 2); any other size changes
    // nothing. The caller clears its paste buffer as well (a copied grid no longer applies).
    void SetupGrid(int size);
    void SetLayout64();
    void SetLayout32();
    void SetLayout16();
    void SetLayout8();
    void SetLayout4();
    void SetLayout2();
    void ApplyLayout(bool visible1, bool visible2, bool visible3, bool visible4, bool visible5, int width2, int width3,
                     int width4, int width5, int width6, int right2, int right3, int right4, int right5, int left6);

    // Copy the round-1 seed texts into the seed labels of a small pool's first round. The games
    // before that round carry fixed codes (gameResults[g - 1]) naming the teams.
    void Remap32TeamLabels(const GridCodes& gameResults);
    void Remap16TeamLabels(const GridCodes& gameResults);
    void Remap8TeamLabels(const GridCodes& gameResults);
    void Remap4TeamLabels(const GridCodes& gameResults);
    void Remap2TeamLabels(const GridCodes& gameResults);

    int LayoutSize() const { return layoutSize_; }

    BoardPanel& Panel(int round, int index);
    const BoardPanel& Panel(int round, int index) const;
    bool HasPanel(int round, int index) const;
    const std::vector<BoardPanel>& Round(int round) const { return rounds_.at(round - 1); }

    // Texts and colours of the team labels.
    QString TeamText(int round, int index) const { return Panel(round, index).teamText; }
    void SetTeamText(int round, int index, const QString& text) { Panel(round, index).teamText = text; }
    QColor TeamColour(int round, int index) const { return Panel(round, index).teamColour; }
    void SetTeamColour(int round, int index, const QColor& c) { Panel(round, index).teamColour = c; }

    BoardControl champion;     // LAB_Tourney_Champ
    BoardControl tieBreaker;   // TieBreaker text box
    BoardControl tieBreak1;    // LAB_TieBreak1
    BoardControl tieBreak2;    // LAB_TieBreak2
    BoardControl tieBreak3;    // LAB_TieBreak3
    // The tie-breaker box and its three labels show or hide together.
    void SetTieBreakerVisible(bool shown) {
        tieBreaker.visible = tieBreak1.visible = tieBreak2.visible = tieBreak3.visible = shown;
    }
    BoardControl updateButton; // BUT_UpdateBracket
    BoardControl banner;       // imgBanner

    // Clicks on the canvas are taken only while true (the board's procedures set it).
    bool canvasEnabled = true;
    // Set when the tie-breaker box is to take the focus with its text selected; the window
    // showing the board does so and clears it.
    bool tieBreakerFocusRequested = false;

    QString fontFamily = "Arial";
    int fontPointSize = 8;

    // The label or panel under a canvas point (twips); hidden panels are skipped.
    std::optional<BoardHit> HitTest(QPoint twips) const;

private:
    // Seed label i of round takes the round-1 seed text of the team that game firstGame + i names;
    // labelsPerRegion gives the label's region.
    void RemapSeeds(int round, int firstGame, int labelsPerRegion, const GridCodes& gameResults);
    void SetSeedFromGame(BoardPanel& panel, int game, int region, const GridCodes& gameResults);

    std::array<std::vector<BoardPanel>, kBoardRoundCount> rounds_;
    int layoutSize_ = 0;
};

}  // namespace kv
