/*
 * Loads a BracketPage for the results page, the blank pick sheet or one player's picks, filling
 * its game cells, header values and rule lines for BracketHtml and the page frame to print. Each
 * loader clears the cells and writes them from a code grid through CodeText: a regional code names
 * a slot in the region's team list, and a later code names side 0 or 1 of the feeding game. It
 * then overlays the teams of games before the pool's first round and blanks what stays empty.
 * CodeText and FillOpeningCells read the team lists built by LoadPrintTeams and
 * LoadRegionTeamNames, so those must be in place first. On player pages MarkPickCell then grades
 * each pick against the result.
 */
#include "bracketreports/BracketPage.h"

#include <QStringList>

#include "bracketreports/RoundPointsText.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "reports/HtmlText.h"
#include "reports/ReportColors.h"
#include "scoring/Standings.h"

namespace kv {
namespace {

const QString kBlankWeb = QStringLiteral("&nbsp;");
const QString kUnderscores20 = QStringLiteral("____________________");

// Text from the pool as the page shows it: escaped on web pages, as it stands on paper.
QString Shown(const BracketRunInfo& info, const QString& text) { return info.Paper ? text : HtmlText(text); }

QString EmptyValue(const BracketRunInfo& info) { return info.Paper ? QString() : kBlankWeb; }

// The regional game's region (1..4) in the 64-team numbering.
int RegionOfRegionalGame(int game) {
    // Examples: game 13 is region 2, game 39 gives (39-33)/4+1 = 2, game 52 gives (52-49)/2+1 = 2,
    // and game 58 gives 2.
    if (game <= 32) return (game - 1) / 8 + 1;
    if (game <= 48) return (game - 33) / 4 + 1;
    if (game <= 56) return (game - 49) / 2 + 1;
    return game - 56;
}

void ClearPageCells(BracketPage& page) {
    // Colour and row class are kept; the loaders and SetPickRowClasses set those separately.
    for (BracketCell& c : page.Cells) {
        c.Text.clear();
        c.Prefix.clear();
        c.Suffix.clear();
        c.Points.clear();
        c.Mark = PickMark::None;
    }
}

// Every cell without text shows the blank of its medium.
void BlankEmptyCells(BracketPage& page, const BracketRunInfo& info) {
    for (int g = 1; g <= kGameCount; ++g) {
        BracketCell& c = page.Cells[static_cast<std::size_t>(g)];
        // Runs last in each loader because FillOpeningCells writes an empty string for an
        // undecided game.
        if (c.Text.trimmed().isEmpty()) c.Text = EmptyValue(info);
    }
}

// Cells 1..63 from a grid of winner codes.
void FillCellsFromCodes(BracketPage& page, const std::array<int16_t, 64>& codes) {
    // Ascending order matters: a later-round code copies the current text of its feeding cell, so
    // that cell must already hold its team.
    for (int g = 1; g <= kGameCount; ++g) page.Cells[static_cast<std::size_t>(g)].Text = CodeText(page, g, codes[At(g)]);
}

QString ScoreSuffix(const BracketRunInfo& info, const FixedText<3>& score) {
    const QString s = score.Trimmed();
    // A blank score adds nothing, so unplayed games show no empty parentheses; "72" gives " (72)".
    if (s.isEmpty()) return {};
    return QStringLiteral(" (") + Shown(info, s) + QStringLiteral(")");
}

void AddScore(BracketCell& cell, const BracketRunInfo& info, const FixedText<3>& score) {
    const QString suffix = ScoreSuffix(info, score);
    // The cell is right-trimmed first so the suffix follows the team name directly.
    if (!suffix.isEmpty()) cell.Text = RightTrimmed(cell.Text) + suffix;
}

bool AnyTieBreakerIsFinalTotal(const SetupRecord& setup) {
    // Code 1 is the final's total points, as the tie break lines word it.
    for (int16_t t : setup.TieBreakers)
        if (t == 1) return true;
    return false;
}

// The caption and value rows of a player's or the blank sheet's header.
QString Caption(const SetupRecord& setup, int row) {
    return row == 0 ? setup.PlayerIDCaption.Text() : setup.PlayerInfoCaptions[At(row)].Text();
}

void ClearHeader(BracketHeaderValues& h) {
    h = BracketHeaderValues();
}

void HeaderRulesRows(BracketHeaderValues& h, const Pool& pool, int grid, int instructionsRow, int commentsRow) {
    // Both instruction lines follow the single instructions row. CommentsShown is -1 when the
    // comments row is included and 0 when it is not.
    for (int k = 0; k < 2; ++k)
        h.InstructionLines[static_cast<std::size_t>(k)] =
            GridIncludes(pool, grid, instructionsRow) ? pool.Report.PickSheetInstructions[static_cast<std::size_t>(k)].Text()
                                                      : QString();
    h.CommentsShown = GridIncludes(pool, grid, commentsRow) ? -1 : 0;
}

}  // namespace

BracketPageHeader PageHeaderOf(const BracketPage& page) {
    const BracketHeaderValues& h = page.Header;
    BracketPageHeader header;
    header.InstructionLines = h.InstructionLines;
    header.CommentsShown = h.CommentsShown;
    header.HeaderCaptions = h.HeaderCaptions;
    // Slot 0 holds the player ID and slots 1..5 the info values, matching HeaderCaptions row 0 for
    // the ID caption and rows 1..5 for the info captions.
    header.HeaderValues[0] = h.PlayerIDValue;
    for (std::size_t i = 0; i < 5; ++i) header.HeaderValues[i + 1] = h.InfoValues[i];
    header.PlayerIDMailLink = h.PlayerIDMailLink;
    header.InfoMailLinkField = h.InfoMailLinkField;
    header.TieBreakLines = page.TieBreakLines;
    header.ScoringLines = page.ScoringLines;
    return header;
}

int BracketGridOf(const QString& reportCode) {
    // Grid 5 is the player picks layout and grid 6 the results layout; every other code, the blank
    // pick sheet included, uses grid 0.
    if (reportCode == QLatin1String("PP")) return 5;
    if (reportCode == QLatin1String("TR")) return 6;
    return 0;
}

bool GridIncludes(const Pool& pool, int grid, int row) {
    // A grid past ColumnLayout's end, or a row outside 1..75, counts as not included, so callers
    // need no range checks.
    if (grid < 0 || grid >= static_cast<int>(pool.Report.ColumnLayout.size()) || row < 1 || row > 75) return false;
    return pool.Report.ColumnLayout[static_cast<std::size_t>(grid)].Include[At(row)] == 1;
}

QString TeamRecordText(const QString& wins, const QString& losses, const QString& ties, bool includeTies) {
    const QString w = wins.trimmed();
    const QString l = losses.trimmed();
    const QString t = ties.trimmed();
    if (includeTies) {
        // Example: wins "10", losses "3", ties "0" give " (10-3-0)" with ties and " (10-3)"
        // without. The record is dropped only when every part it would show is blank.
        if (w.isEmpty() && l.isEmpty() && t.isEmpty()) return {};
        return QStringLiteral(" (") + w + QStringLiteral("-") + l + QStringLiteral("-") + t + QStringLiteral(")");
    }
    if (w.isEmpty() && l.isEmpty()) return {};
    return QStringLiteral(" (") + w + QStringLiteral("-") + l + QStringLiteral(")");
}

void LoadPrintTeams(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    const PairingsRecord& p = pool.Pairings;
    const SetupRecord& setup = pool.Setup;
    const bool results = info.ReportCode == QLatin1String("TR");
    for (int s = 1; s <= kSlotCount; ++s) {
        QString caption = SeedText(p, s, true, true, true).toString() + RightTrimmed(p.TeamNames[At(s)].Text());
        // Records are shown unless the setup says "N", and never on the results page.
        if (!setup.UseTeamRecords.Is("N") && !results)
            caption = RightTrimmed(caption) + TeamRecordText(p.TeamWins[At(s)].Text(), p.TeamLosses[At(s)].Text(),
                                                             p.TeamTies[At(s)].Text(), setup.IncludeTies.Is("Y"));
        page.FirstRoundTeams[At(s)] = caption;
    }
    // Only a 64-team results page puts opening-game scores on the captions, since its opening
    // teams print in the pair column rather than in game cells. Game g's scores go to slots 2g-1
    // and 2g, so game 5 goes to slots 9 and 10.
    if (results && setup.PoolSize == 64 && GridIncludes(pool, 6, kResultsRowScores)) {
        for (int g = 1; g <= 32; ++g) {
            for (int side = 0; side < 2; ++side) {
                const QString score = p.GameScores[static_cast<std::size_t>(side)][At(g)].Trimmed();
                if (score.isEmpty()) continue;
                QString& caption = page.FirstRoundTeams[At(2 * g - 1 + side)];
                caption = caption.trimmed() + QStringLiteral(" (") + score + QStringLiteral(")");
            }
        }
    }
    // Condensed teams share one line joined by " vs. "; otherwise the second team starts a new
    // line.
    page.TeamPairSeparator = pool.Report.CondenseTeams.Is("Y") ? QStringLiteral(" vs. ") : QStringLiteral("<br> ");
    // Captions stay raw in FirstRoundTeams and are escaped once into FirstRoundTeamCells;
    // FillOpeningCells escapes from the raw list itself.
    for (int s = 1; s <= kSlotCount; ++s) page.FirstRoundTeamCells[At(s)] = Shown(info, page.FirstRoundTeams[At(s)]);
}

void LoadRegionTeamNames(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    for (int r = 1; r <= kRegionCount; ++r) {
        auto& list = page.RegionTeams[At(r)];
        for (int k = 0; k < kSlotsPerRegion; ++k)
            list[static_cast<std::size_t>(k)] =
                Shown(info, RightTrimmed(pool.Pairings.TeamNames[At(kSlotsPerRegion * (r - 1) + k + 1)].Text()));
        list[16].clear();
    }
}

void InitBracketCells(BracketPage& page, const Pool& pool, const ColorTables& colors, const BracketRunInfo& info) {
    const ReportRecord& report = pool.Report;
    // Every cell starts in the odd-row foreground colour: a number on paper, an HTML colour on the
    // web. The text is left as it stands.
    const int index = report.ReportColors[kColorOddFore];
    const QString color = info.Paper ? QString::number(ReportColorValue(colors, report, index, kCustomOddFore))
                                     : ReportHtmlColor(colors, report, index, kCustomOddFore);
    for (BracketCell& c : page.Cells) {
        c.Color = color;
        c.Prefix.clear();
        c.Suffix.clear();
        c.Points.clear();
    }
}

void SetBracketRowSpans(BracketPage& page, int poolSize) {
    using Spans = std::array<const char*, 6>;
    Spans spans;
    // Index 0 spans the region column, 1..3 the second, third and regional-final rounds, 4 the
    // semifinal cell and 5 the one-sided champion cell. An empty entry belongs to a round
    // LeftCells never draws for that size. For 16 teams the region column covers rows 1, 3, 5 and
    // 7, hence "4".
    switch (poolSize) {
        case 64:
        case 32: spans = {"8", "2", "4", "8", "16", "32"}; break;
        case 16: spans = {"4", "1", "2", "4", "8", "16"}; break;
        case 8: spans = {"2", "", "1", "2", "4", "8"}; break;
        case 4: spans = {"1", "", "", "1", "2", "4"}; break;
        case 2: spans = {"1", "", "", "", "1", "2"}; break;
        // Any other size leaves the page's earlier spans in place.
        default: return;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) page.RowSpans[i] = QString::fromLatin1(spans[i]);
}

void BuildScoringLines(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    page.ScoringLines = {};
    const int grid = BracketGridOf(info.ReportCode);
    const int row = grid == 6 ? kResultsRowScoringRules : kRowScoringRules;
    if (!GridIncludes(pool, grid, row)) return;
    const SetupRecord& setup = pool.Setup;
    QStringList lines;
    // Lines follow the order standard, seed, underdog, one per enabled kind, so three slots hold
    // them all.
    if (setup.UseStandardScoring.Is("Y")) lines << RoundPointsText(setup, QStringLiteral("S"));
    if (setup.UseSeedScoring.Is("Y")) {
        static const char* const kSeedTexts[] = {"Seed (Seed#)", "Seed (Seed# x Round#)", "Seed (Seed# + Round#)",
                                                 "Seed (Seed# x Pts/Round)", "Seed (Seed# + Pts/Round)"};
        const int method = setup.SeedScoringMethod;
        // A method the options never store names the kind without its formula.
        lines << (method >= 0 && method <= 4 ? QString::fromLatin1(kSeedTexts[method]) : QStringLiteral("Seed"));
    }
    if (setup.UseUnderdogScoring.Is("Y"))
        lines << (setup.UnderdogMethod.Is("S") ? QStringLiteral("Underdog using Seed Difference")
                                               : RoundPointsText(setup, QStringLiteral("U")));
    // With no kind enabled, a single line says so.
    if (lines.isEmpty()) lines << QStringLiteral("No scoring options set");
    for (int i = 0; i < 3 && i < lines.size(); ++i) page.ScoringLines[static_cast<std::size_t>(i)] = lines[i];
}

void BuildTieBreakLines(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    const SetupRecord& setup = pool.Setup;
    const int grid = BracketGridOf(info.ReportCode);
    const int row = grid == 6 ? kResultsRowTieBreakRules : kRowTieBreakRules;
    // A first tie breaker of 0 means there are none, so every line is cleared.
    if (setup.TieBreakers[0] == 0 || !GridIncludes(pool, grid, row)) {
        page.TieBreakLines = {};
        return;
    }
    const auto round = [&](int k) { return RightTrimmed(setup.RoundNames[At(k)].Text()); };
    for (int k = 0; k < 3; ++k) {
        QString& line = page.TieBreakLines[static_cast<std::size_t>(k)];
        switch (setup.TieBreakers[static_cast<std::size_t>(k)]) {
            case 1: line = QStringLiteral("Total pts in ") + round(6) + QStringLiteral(" Game"); break;
            case 2: line = QStringLiteral("Picked ") + round(7); break;
            case 3: line = QStringLiteral("Most Teams in ") + round(6); break;
            case 4: line = QStringLiteral("Most Teams in ") + round(5); break;
            case 5: line = QStringLiteral("Most Teams in ") + round(4); break;
            case 6: line = QStringLiteral("Most Teams in ") + round(3); break;
            case 7: line = QStringLiteral("Most Teams in ") + round(2); break;
            case 8: line = QStringLiteral("Pick Percentage"); break;
            default: break;
        }
    }
    if (setup.TieBreakers[1] == 0) page.TieBreakLines[1].clear(), page.TieBreakLines[2].clear();
    if (setup.TieBreakers[2] == 0) page.TieBreakLines[2].clear();
}

void SetPickRowClasses(BracketPage& page, const BracketRunInfo& info) {
    const bool picks = info.ReportCode == QLatin1String("PP");
    for (int g = 1; g <= kGameCount; ++g) {
        BracketCell& c = page.Cells[static_cast<std::size_t>(g)];
        // Other pages use the plain "row" class, which GameCell turns into "oddrow" or "evenrow".
        if (!picks) {
            c.RowClass = QStringLiteral("row");
            continue;
        }
        // The mark decides, so equal colours in the options cannot give a pick the wrong class.
        switch (c.Mark) {
            case PickMark::Correct: c.RowClass = QStringLiteral("correctpick"); break;
            case PickMark::Wrong: c.RowClass = QStringLiteral("wrongpick"); break;
            case PickMark::NotPlayed: c.RowClass = QStringLiteral("notplayed"); break;
            // A cell with no mark gets an empty class, so GameCell's class is the bare parity.
            case PickMark::None: c.RowClass.clear(); break;
        }
        // On player pages the prefix and suffix are emptied here, leaving the class alone to show
        // the mark.
        c.Prefix.clear();
        c.Suffix.clear();
    }
}

QString CodeText(const BracketPage& page, int game, int code) {
    if (!IsValidGame(game)) return {};
    if (IsRegionalGame(game)) {
        // The code is the team's position in its region list; game 45 with code 3 shows region 4's
        // fourth team. An out-of-range code gives an empty string, which BlankEmptyCells later
        // blanks.
        if (code < 0 || code >= kSlotsPerRegion) return {};
        return page.RegionTeams[At(RegionOfRegionalGame(game))][static_cast<std::size_t>(code)];
    }
    // Code 0 copies the first feeding game's text and code 1 the second.
    if (code != 0 && code != 1) return {};
    return page.Cells[static_cast<std::size_t>(FeedingGame(game, code + 1))].Text;
}

void FillOpeningCells(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    const int size = pool.Setup.PoolSize;
    const auto& results = pool.Pairings.GameResults;
    // last is the last game before the pool's first round. For example, 16 teams fill games 1..48.
    // A 64-team pool fills none, since its opening teams stand in the pair column.
    int last = 0;
    if (size <= 32) last = 32;
    if (size <= 16) last = 48;
    if (size <= 8) last = 56;
    if (size <= 4) last = 60;
    for (int g = 1; g <= last; ++g) {
        const int code = results[At(g)];
        // An undecided game before the pool's first round (or a damaged code) opens nothing.
        QString text;
        if (code >= 0 && code < kSlotsPerRegion)
            text = Shown(info, page.FirstRoundTeams[At(kSlotsPerRegion * (RegionOfRegionalGame(g) - 1) + code + 1)]);
        page.Cells[static_cast<std::size_t>(g)].Text = text;
    }
    // A 2-team pool opens at the final, so its two teams go straight into the semifinal cells.
    if (size == 2) {
        page.Cells[kSemifinal1].Text = Shown(info, page.FirstRoundTeams[0]);
        page.Cells[kSemifinal2].Text = Shown(info, page.FirstRoundTeams[32]);
    }
    // First-round scores are added only on results pages that include the scores row; a 64-team
    // pool shows them on its captions instead.
    if (info.ReportCode != QLatin1String("TR") || !GridIncludes(pool, 6, kResultsRowScores) || size >= 64 ||
        !IsValidPoolSize(size))
        return;
    const int firstGame = PoolFirstGame(size);
    // The first game's feeding cells take its scores, and each later game of that round moves two
    // cells on. A 2-team pool starts at the final, whose sides are the semifinal cells.
    int cell = firstGame == kFinalGame ? kSemifinal1 : FeedingGame(firstGame, 1);
    for (int g = firstGame; g <= LastGameOfBoardRound(BoardRoundOfGame(firstGame)); ++g, cell += 2) {
        AddScore(page.Cells[static_cast<std::size_t>(cell)], info, pool.Pairings.GameScores[0][At(g)]);
        AddScore(page.Cells[static_cast<std::size_t>(cell + 1)], info, pool.Pairings.GameScores[1][At(g)]);
    }
}

void FillByeWinners(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    Q_UNUSED(info);
    int step = 0;
    int cell = 0;
    // step is the slot distance one opening game covers and cell is the first game of the pool's
    // first round. With 32 teams, slots 0 and 2, 4 and 6, and so on fill games 33..36 for region 1
    // and 37..40 for region 2.
    switch (pool.Setup.PoolSize) {
        case 64: step = 2, cell = 1; break;
        case 32: step = 4, cell = 33; break;
        case 16: step = 8, cell = 49; break;
        case 8: step = 16, cell = 57; break;
        default: return;
    }
    const auto isBye = [](const QString& name) { return name.trimmed().toUpper() == QLatin1String("BYE"); };
    for (int r = 0; r < kRegionCount; ++r) {
        const auto& list = page.RegionTeams[static_cast<std::size_t>(r)];
        for (int p = 0; p < kSlotsPerRegion; p += step, ++cell) {
            const QString& a = list[static_cast<std::size_t>(p)];
            const QString& b = list[static_cast<std::size_t>(p + step / 2)];
            // The test trims and ignores case. When a is a bye the cell takes b, when only b is a
            // bye it takes a, and two real teams leave the cell as it is.
            if (isBye(a))
                page.Cells[static_cast<std::size_t>(cell)].Text = b;
            else if (isBye(b))
                page.Cells[static_cast<std::size_t>(cell)].Text = a;
        }
    }
}

void LoadResultsPage(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    ClearPageCells(page);
    BracketHeaderValues& h = page.Header;
    ClearHeader(h);
    HeaderRulesRows(h, pool, 6, kResultsRowInstructions, kResultsRowComments);
    FillCellsFromCodes(page, pool.Pairings.GameResults);
    h.TieBreakText = AnyTieBreakerIsFinalTotal(pool.Setup) ? QString::number(pool.Pairings.GameResults[63])
                                                           : QStringLiteral("0");
    // Scores are skipped for exports. Game g's two scores go to the cells that fed it, numbered
    // 2(g-33)+1 and 2(g-33)+2, so game 33 marks cells 1 and 2 and game 40 marks cells 15 and 16.
    if (!info.Export && GridIncludes(pool, 6, kResultsRowScores)) {
        for (int g = 33; g <= kGameCount; ++g) {
            const int first = 2 * (g - 33) + 1;
            AddScore(page.Cells[static_cast<std::size_t>(first)], info, pool.Pairings.GameScores[0][At(g)]);
            AddScore(page.Cells[static_cast<std::size_t>(first + 1)], info, pool.Pairings.GameScores[1][At(g)]);
        }
    }
    // Opening cells are written after the scores, so games before the pool's first round show the
    // plain team caption without scores.
    FillOpeningCells(page, pool, info);
    BlankEmptyCells(page, info);
}

void LoadBlankPickSheet(BracketPage& page, const Pool& pool, const BracketRunInfo& info) {
    ClearPageCells(page);
    BracketHeaderValues& h = page.Header;
    ClearHeader(h);
    // Header rows 0..5 follow grid 0 rows 1..6; each included row gets its caption and a line of
    // underscores to write on.
    for (int row = 0; row <= 5; ++row) {
        if (!GridIncludes(pool, 0, row + 1)) continue;
        h.HeaderCaptions[static_cast<std::size_t>(row)] = Caption(pool.Setup, row);
        if (row == 0)
            h.PlayerIDValue = kUnderscores20;
        else
            h.InfoValues[At(row)] = kUnderscores20;
    }
    HeaderRulesRows(h, pool, 0, kRowInstructions, kRowComments);
    for (BracketCell& c : page.Cells) c.Text = EmptyValue(info);
    const int size = pool.Setup.PoolSize;
    // Byes apply only above 4 teams, the sizes FillByeWinners handles.
    if (size > 4) FillByeWinners(page, pool, info);
    FillOpeningCells(page, pool, info);
    // On two-sided web sheets the centre cells are centred and get lines to write the semifinal
    // and final picks on; the final's line carries a round name under it.
    if (!SingleSidedBracket(pool.Report.WebBracketStyle) && !info.Paper) {
        for (int g = kSemifinal1; g <= kFinalGame; ++g) {
            page.Cells[static_cast<std::size_t>(g)].Prefix = QStringLiteral("<center>");
            page.Cells[static_cast<std::size_t>(g)].Suffix = QStringLiteral("</center>");
        }
        if (size > 2) {
            page.Cells[kSemifinal1].Text = QStringLiteral("__________<br>vs.<br>");
            page.Cells[kSemifinal2].Text = QStringLiteral("__________");
        }
        page.Cells[kFinalGame].Text =
            QStringLiteral("__________<br>") + HtmlText(RightTrimmed(pool.Setup.RoundNames[6].Text()));
    }
    h.TieBreakText = QStringLiteral("_____");
    BlankEmptyCells(page, info);
}

void MarkEliminatedPick(BracketPage& page, const Pool& pool, int game, int pick) {
    // Finds the game whose winner this pick would have to be. If that cell is already marked
    // wrong, the team cannot reach this game, so this pick is marked wrong too.
    int feeder = 0;
    if (game >= 33 && game <= 48) {
        // Example, game 35: base = 4*((35-33)%4) = 8, so picks 8 and 9 come from game 5 and every
        // other pick from game 6.
        const int base = 4 * ((game - 33) % 4);
        feeder = (pick - base == 0 || pick - base == 1) ? 2 * (game - 33) + 1 : 2 * (game - 33) + 2;
    } else if (game >= 49 && game <= 56) {
        const int base = 8 * ((game - 49) % 2);
        // Example, game 50: base 8, and pick 12 lies past base+3, so the feeder is game 36.
        feeder = (pick - base >= 0 && pick - base <= 3) ? 33 + 2 * (game - 49) : 34 + 2 * (game - 49);
    } else if (game >= 57 && game <= 60) {
        // Picks 0..7 come from game 49+2(g-57) and the rest from the game after it.
        feeder = pick < 8 ? 49 + 2 * (game - 57) : 50 + 2 * (game - 57);
    } else if (game >= kSemifinal1 && game <= kFinalGame) {
        feeder = FeedingGame(game, pick == 0 ? 1 : 2);
    } else {
        return;
    }
    // Relies on the feeder's mark already being set, which the ascending loop in
    // LoadPlayerPicksPage provides.
    if (page.Cells[static_cast<std::size_t>(feeder)].Mark != PickMark::Wrong) return;
    BracketCell& c = page.Cells[static_cast<std::size_t>(game)];
    c.Mark = PickMark::Wrong;
    c.Color = page.WrongPickColor;
    if (pool.Report.StrikeWrongPicks.Is("Y")) {
        c.Prefix = QStringLiteral("<strike>");
        c.Suffix = QStringLiteral("</strike>");
    }
}

void MarkPickCell(BracketPage& page, const Pool& pool, const BracketRunInfo& info, int result, int pick, int game) {
    if (!IsValidGame(game)) return;
    BracketCell& c = page.Cells[static_cast<std::size_t>(game)];
    const auto mark = [&](PickMark m) {
        c.Mark = m;
        c.Color = m == PickMark::Correct ? page.CorrectPickColor
                  : m == PickMark::Wrong ? page.WrongPickColor
                                         : page.NotPlayedColor;
    };
    const auto strike = [&] {
        if (!pool.Report.StrikeWrongPicks.Is("Y")) return;
        c.Prefix = QStringLiteral("<strike>");
        c.Suffix = QStringLiteral("</strike>");
    };
    // A regional code names a team slot, so an equal result alone makes the pick correct.
    if (IsRegionalGame(game)) {
        if (result == kRegionalUndecided) {
            mark(PickMark::NotPlayed);
            // With carry-forward on, an undecided game from game 33 on still inherits a wrong mark
            // from the pick's feeder, provided a pick was made.
            if (info.CarryForwardWrongPicks && game > 32 && pick != kRegionalUndecided)
                MarkEliminatedPick(page, pool, game, pick);
        } else if (result == pick) {
            mark(PickMark::Correct);
        } else {
            mark(PickMark::Wrong);
            // A decided game with no pick is coloured wrong but not struck.
            if (pick != kRegionalUndecided) strike();
        }
        return;
    }
    if (result == kSideUndecided) {
        mark(PickMark::NotPlayed);
        if (info.CarryForwardWrongPicks && (pick == 0 || pick == 1)) MarkEliminatedPick(page, pool, game, pick);
    } else if (result == pick && (pick == 0 || pick == 1) &&
               page.Cells[static_cast<std::size_t>(FeedingGame(game, pick + 1))].Mark == PickMark::Correct) {
        mark(PickMark::Correct);
    } else {
        mark(PickMark::Wrong);
        strike();
    }
}

bool LoadPlayerPicksPage(BracketPage& page, Pool& pool, const ColorTables& colors, const BracketRunInfo& info,
                         int player, StandingsState& state, const std::function<bool()>& calculate) {
    ClearPageCells(page);
    const ReportRecord& report = pool.Report;
    const auto color = [&](ReportColorEntry entry, CustomColorEntry custom) {
        const int index = report.ReportColors[entry];
        return info.Paper ? QString::number(ReportColorValue(colors, report, index, custom))
                          : ReportHtmlColor(colors, report, index, custom);
    };
    page.CorrectPickColor = color(kColorCorrectPick, kCustomCorrectPick);
    page.WrongPickColor = color(kColorWrongPick, kCustomWrongPick);
    page.NotPlayedColor = color(kColorNotPlayed, kCustomNotPlayed);
    // Colours are cleared here and set again as each cell is marked.
    for (BracketCell& c : page.Cells) c.Color.clear();

    const PlayerTable& t = pool.Players;
    const SetupRecord& setup = pool.Setup;
    BracketHeaderValues& h = page.Header;
    ClearHeader(h);
    // Mail links are web-only: field 0 links the player ID, and fields 1..3 set InfoMailLinkField.
    const auto routed = [&](int field) { return !info.Paper && setup.RouteUsing == field; };
    if (GridIncludes(pool, 5, 1)) {
        h.HeaderCaptions[0] = Caption(setup, 0);
        h.PlayerIDValue = RightTrimmed(t.PlayerID[player].Text());
        h.PlayerIDMailLink = routed(0);
    }
    const std::array<QString, 5> values = {t.PlayerInfo1[player].Text(), t.PlayerInfo2[player].Text(),
                                           t.PlayerInfo3[player].Text(), t.PlayerInfo4[player].Text(),
                                           t.PlayerInfo5[player].Text()};
    for (int f = 1; f <= 5; ++f) {
        if (!GridIncludes(pool, 5, f + 1)) continue;
        h.HeaderCaptions[static_cast<std::size_t>(f)] = Caption(setup, f);
        h.InfoValues[At(f)] = RightTrimmed(values[At(f)]);
        if (f <= 3 && routed(f)) h.InfoMailLinkField = f;
    }
    HeaderRulesRows(h, pool, 5, kRowInstructions, kRowComments);

    const auto& picks = t.Picks[player];
    FillCellsFromCodes(page, picks);
    h.TieBreakText = AnyTieBreakerIsFinalTotal(setup) ? QString::number(picks[63]) : QStringLiteral("0");
    FillOpeningCells(page, pool, info);
    BlankEmptyCells(page, info);
    // Marking comes after the text and runs in ascending order, so feeding cells are graded before
    // the games that read their marks.
    for (int g = 1; g <= kGameCount; ++g) MarkPickCell(page, pool, info, pool.Pairings.GameResults[At(g)], picks[At(g)], g);

    if (!GridIncludes(pool, 5, kRowGamePoints)) return true;
    // The calculation runs in mode 'I' for this player, and the mode goes back to 'G' before the
    // result is checked, even on failure.
    state.CalcMode = 'I';
    state.CalcPlayer = player;
    const bool done = calculate();
    state.CalcMode = 'G';
    // A failed calculation fails the page, with its text and marks already loaded.
    if (!done) return false;
    const int first = IsValidPoolSize(setup.PoolSize) ? PoolFirstGame(setup.PoolSize) : 1;
    for (int g = first; g <= kGameCount; ++g) {
        BracketCell& c = page.Cells[static_cast<std::size_t>(g)];
        // Only correct picks from the pool's first game on get points, listed as standard, seed,
        // underdog for the enabled kinds; standard 4 and underdog 8 give " (4, 8)".
        if (c.Mark != PickMark::Correct) continue;
        QStringList parts;
        const auto gi = static_cast<std::size_t>(g);
        if (setup.UseStandardScoring.Is("Y")) parts << QString::number(state.GamePoints.Standard[gi]);
        if (setup.UseSeedScoring.Is("Y")) parts << QString::number(state.GamePoints.Seed[gi]);
        if (setup.UseUnderdogScoring.Is("Y")) parts << QString::number(state.GamePoints.Underdog[gi]);
        c.Points = QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return true;
}

}  // namespace kv
