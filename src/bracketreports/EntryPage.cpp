/*
 * Builds the web pick-entry form from a BracketPage. WriteEntryForm runs first: it refills the
 * cells with opening teams and bye winners, builds the EntryTeamLists, and writes the pick
 * controls into the cells' Prefix and Suffix. These are either drop-down selects or
 * point-and-click links, depending on the entry options. WritePickEntryFormHead and
 * WriteVersusFields then read that same page and those lists through EntryHeadInput to write the
 * form tag and its hidden fields, so they give stale picks if called before it. Team codes
 * throughout are a position in a region's 16-team list plus 16 for each earlier region (region 3,
 * position 5 gives 37).
 */
#include "bracketreports/EntryPage.h"

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/EntryPage.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "reports/HtmlText.h"
#include "reports/ReportColors.h"

namespace kv {
namespace {

std::size_t Ix(int index) { return static_cast<std::size_t>(index); }
QString Num(int n) { return QString::number(n); }

// The region (1..4) of a regional game 1-60.
int RegionOf(int game) {
    if (game <= 32) return (game - 1) / 8 + 1;
    if (game <= 48) return (game - 33) / 4 + 1;
    if (game <= 56) return (game - 49) / 2 + 1;
    return game - 56;
}

// The game that game `game`'s winner plays in next. Games 1 and 2 both give 33, 33 gives 49, and
// 61 and 62 both give 63.
int NextOf(int game) { return (game + 1) / 2 + 32; }

// The last game of the pool's first played round.
int FirstRoundLastGame(int poolSize) { return LastGameOfBoardRound(PoolFirstBoardRound(poolSize)); }

// A game counts as decided once its cell holds any non-blank text. The cells must be filled by
// FillByeWinners and FillOpeningCells before this is asked.
bool Decided(const BracketPage& page, int game) {
    return !page.Cells[Ix(game)].Text.trimmed().isEmpty();
}

const QString kNoPick = QStringLiteral("<option class=NoPickMade selected>---- No Pick ----");
const QString kSpacer = QStringLiteral("<script language=JavaScript>document.write(spacer);</script>");

// Each select starts with the selected no-pick option, so an untouched game posts no team code.
// The onchange handler is told the game number.
QString SelectOpen(int game, int tabindex) {
    return QStringLiteral("<select name=PICK") + Num(game) + QStringLiteral(" tabindex=") + Num(tabindex) +
           QStringLiteral(" onchange=PickSelected(") + Num(game) + QStringLiteral("); size=1>") + kNoPick;
}

QString Option(int value, const QString& name) {
    return QStringLiteral("<option value=\"") + Num(value) + QStringLiteral("\">") + name;
}

const QString kSelectClose = QStringLiteral("</option></select>");

// The link asks the page script to put `source` into game `game`. `source` is a team slot
// (1-based) for opening teams, or a game number for a decided cell moving onward.
QString PickLink(int game, int source) {
    return QStringLiteral("<a href=\"javascript:PickIt(") + Num(game) + QLatin1Char(',') + Num(source) +
           QStringLiteral(");\" class=\"pick\">");
}

QString Hidden(const QString& name, const QString& value) {
    return QStringLiteral("   <input type=hidden name=") + name + QStringLiteral(" value=\"") + value +
           QStringLiteral("\">");
}

QString YesNo(bool yes) { return yes ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

// Rounds outside 1-6 give {0, 0}, which makes the callers' loops up to the last game run no times.
std::pair<int, int> RoundGames(int round) {
    if (round < 1 || round > 6) return {0, 0};
    return {FirstGameOfBoardRound(round), LastGameOfBoardRound(round)};
}

// TeamNames and TeamCodes hold, per region, the teams that open a pool of 2 to 32, read from the
// recorded results of the games just before the pool's first game. FirstRoundWinnerCodes holds,
// 1-based, the recorded winner code of each game of the pool's first round. Sizes outside these
// ranges leave the lists as constructed.
EntryTeamLists LoadEntryTeamLists(const BracketPage& page, const Pool& pool) {
    EntryTeamLists lists;
    const int size = pool.Setup.PoolSize;
    const auto& results = pool.Pairings.GameResults;
    // A result outside 0..kRegionalUndecided is read as undecided, so it can always index
    // RegionTeams.
    const auto result = [&](int game) {
        const int code = results[At(game)];
        return code >= 0 && code <= kRegionalUndecided ? code : kRegionalUndecided;
    };
    // A two-team pool plays only the final, between the first team of region 1 (code 0) and the
    // first team of region 3 (code 32).
    if (size == 2) {
        lists.TeamNames[0][0] = page.RegionTeams[0][0];
        lists.TeamCodes[0][0] = 0;
        lists.TeamNames[2][0] = page.RegionTeams[2][0];
        lists.TeamCodes[2][0] = 32;
    } else if (size >= 4 && size <= 32) {
        // The teams are the winners of the games just before the pool's first game.
        const int perRegion = size / 4;
        // A four-team pool's teams are the region winners of games 57-60. Larger pools start from
        // the first game feeding the pool's first game, one game per team: for a 16-team pool,
        // that is perRegion = 4 games per region.
        const int firstFeeder = size == 4 ? 57 : FeedingGame(PoolFirstGame(size), 1);
        for (int k = 1; k <= 4; ++k) {
            for (int i = 0; i < perRegion; ++i) {
                const int g = firstFeeder + perRegion * (k - 1) + i;
                const int code = result(g);
                lists.TeamNames[At(k)][Ix(i)] = page.RegionTeams[At(k)][Ix(code)];
                lists.TeamCodes[At(k)][Ix(i)] = code + 16 * (k - 1);
            }
            // The blank entry after the region's last team ends that region's list.
            lists.TeamNames[At(k)][Ix(perRegion)].clear();
        }
    }
    if (size >= 8 && size <= 64) {
        const int first = PoolFirstGame(size);
        for (int k = 1; first + k - 1 <= FirstRoundLastGame(size); ++k) {
            const int g = first + k - 1;
            lists.FirstRoundWinnerCodes[Ix(k)] = result(g) + 16 * (RegionOf(g) - 1);
        }
    }
    return lists;
}

// Builds the two options of a game after the first round. The game's feeders are cells 2 * game -
// 65 and 2 * game - 64 (game 33 gives cells 1 and 2; game 49 gives 33 and 34). `q` is the 1-based
// index of the first feeder in FirstRoundWinnerCodes. A feeder beyond index 32, or one still
// blank, gives an empty option for the page script to fill.
QString BuildTeamOptions(const BracketPage& page, const EntryTeamLists& lists, int game, int q) {
    QString out;
    const int b = 2 * game - 65;
    for (int side = 0; side < 2; ++side) {
        const int cell = b + side;
        const int index = q + side;
        const QString text = cell >= 1 && cell <= kGameCount ? page.Cells[Ix(cell)].Text.trimmed() : QString();
        // Only first-round cells are filled before the picks, so a filled one has its winner code.
        if (!text.isEmpty() && index >= 1 && index <= 32)
            out += Option(lists.FirstRoundWinnerCodes[Ix(index)], text);
        else
            out += QStringLiteral("<option class=NoPickMade>");
    }
    return out;
}

// Fills the page for the entry form. The cells are cleared, refilled and given controls; the team
// lists are rebuilt; and the player fields, header values and tie-breaker field are set. Text,
// Prefix, Suffix, Points and marks are reset, while Color and RowClass are kept. `n` counts the
// pick controls, and each control's tabindex is n + 6 because tabindexes 1-6 belong to the player
// fields.
void WriteEntryForm(BracketPage& page, EntryTeamLists& lists, const Pool& pool, const BracketRunInfo& info,
                    const EntryPageOptions& options, bool hostedPage, int lastPickRound) {
    const SetupRecord& setup = pool.Setup;
    const int size = setup.PoolSize;
    for (int g = 1; g <= kGameCount; ++g) {
        BracketCell& c = page.Cells[Ix(g)];
        c.Text.clear();
        c.Prefix.clear();
        c.Suffix.clear();
        c.Points.clear();
        c.Mark = PickMark::None;
        c.HiddenPick = false;
    }
    // Bye winners must be in the cells before FillOpeningCells and before the Decided checks
    // below; pools of 4 or fewer teams have no byes to fill.
    if (size > 4) FillByeWinners(page, pool, info);
    FillOpeningCells(page, pool, info);
    lists = LoadEntryTeamLists(page, pool);
    // A game decided by a bye whose result is not recorded: its winner is the team beside the bye.
    if (size >= 8 && size <= 64) {
        const int first = PoolFirstGame(size);
        for (int g = first; g <= FirstRoundLastGame(size); ++g) {
            if (!Decided(page, g) || pool.Pairings.GameResults[At(g)] != kRegionalUndecided) continue;
            const int k = RegionOf(g);
            const auto& teams = page.RegionTeams[At(k)];
            // As FillByeWinners reads them: positions p and p + step / 2 of the region's list.
            const int step = 128 / size;
            const int perRegionGames = size / 8;
            const int firstPos = ((g - first) % perRegionGames) * step;
            const int spread = step / 2;
            const bool firstIsBye = teams[Ix(firstPos)].trimmed().toUpper() == QLatin1String("BYE");
            lists.FirstRoundWinnerCodes[Ix(g - first + 1)] = (firstIsBye ? firstPos + spread : firstPos) + 16 * (k - 1);
        }
    }

    // Player fields.
    const auto text = [](const QString& name, int tab) {
        return QStringLiteral("<input type=text name=") + name + QStringLiteral(" size=30 maxlength=50 tabindex=") +
               Num(tab) + QLatin1Char('>');
    };
    const auto hidden = [](const QString& name, int tab) {
        return QStringLiteral("<input type=hidden name=") + name + QStringLiteral(" size=30 maxlength=50 tabindex=") +
               Num(tab) + QLatin1Char('>');
    };
    const auto included = [&](int f) { return options.IncludeInfo[At(f)] == 1; };
    auto& fields = page.EntryPlayerFields;
    fields[0] = text(QStringLiteral("PLAYERID"), 1);
    for (int f = 1; f <= 3; ++f) {
        const QString name = QStringLiteral("PLAYERINFO") + Num(f);
        fields[Ix(f)] = included(f) ? text(name, f + 1) : hidden(name, f + 1);
    }
    // A hosted page moves information field 3 into the second slot as a text box and hides
    // information field 1 in the fourth.
    if (hostedPage) {
        fields[1] = text(QStringLiteral("PLAYERINFO3"), 2);
        fields[3] = hidden(QStringLiteral("PLAYERINFO1"), 4);
    }
    // An excluded checkbox field posts the value D. An included one posts Y only when ticked, and
    // starts ticked when the setup's default is 1.
    const auto box = [&](int f, int defaultYes) {
        const QString n = QStringLiteral("PLAYERINFO") + Num(f);
        const QString tab = QStringLiteral("tabindex=") + Num(f + 1);
        if (!included(f)) return QStringLiteral("<input type=hidden name=") + n + QStringLiteral(" value=D ") + tab + QLatin1Char('>');
        if (f == 4 && defaultYes == 1)
            return QStringLiteral("<input type=checkbox name=") + n + QLatin1Char(' ') + tab + QStringLiteral(" value=Y checked>");
        return QStringLiteral("<input type=checkbox name=") + n + QStringLiteral(" value=Y ") + tab +
               (defaultYes == 1 ? QStringLiteral(" checked>") : QStringLiteral(">"));
    };
    fields[4] = box(4, setup.PlayerInfo4Default);
    fields[5] = box(5, setup.PlayerInfo5Default);

    // Header values.
    BracketHeaderValues& h = page.Header;
    // The header is reset so that no value left over from an earlier page reaches the entry page.
    h = BracketHeaderValues();
    h.HeaderCaptions[0] = setup.PlayerIDCaption.Text();
    for (int f = 1; f <= 5; ++f) h.HeaderCaptions[Ix(f)] = setup.PlayerInfoCaptions[At(f)].Text();
    for (std::size_t k = 0; k < 2; ++k)
        h.InstructionLines[k] = GridIncludes(pool, 0, kRowInstructions) ? pool.Report.PickSheetInstructions[k].Text() : QString();
    h.CommentsShown = GridIncludes(pool, 0, kRowComments) ? -1 : 0;

    // Pick controls.
    const auto [B, L] = RoundGames(lastPickRound);
    // An invalid pool size puts F past the final game, so the per-game loops below run no times.
    const int F = IsValidPoolSize(size) ? PoolFirstGame(size) : kFinalGame + 1;
    int n = 1;
    const auto cell = [&](int g) -> BracketCell& { return page.Cells[Ix(g)]; };
    // The k-th game of its region in the pool's first round reads list entries 2k - 2 and 2k - 1.
    // For example, in a 16-team pool the region's second game reads entries 2 and 3.
    const auto listEntry = [&](int g, int side) {
        // The k-th game of its region in the first played round takes entries 2k and 2k + 1.
        const int k = RegionOf(g);
        const int perRegionGames = size / 8;
        const int i = 2 * ((g - F) % perRegionGames) + side;
        return std::pair<QString, int>{lists.TeamNames[At(k)][Ix(i)].trimmed(), lists.TeamCodes[At(k)][Ix(i)]};
    };
    if (!options.PointAndClick()) {
        if (size >= 8 && size <= 64) {
            for (int g = F; g <= FirstRoundLastGame(size) && g <= L; ++g, ++n) {
                // A game already decided (by a bye) posts its winner through a hidden field
                // instead of a select.
                if (Decided(page, g)) {
                    cell(g).Prefix = QStringLiteral("<input type=hidden name=PICK") + Num(g) + QStringLiteral(" value=") +
                                     Num(lists.FirstRoundWinnerCodes[Ix(g - F + 1)]) + QStringLiteral("></input>");
                    cell(g).HiddenPick = true;
                    continue;
                }
                QString a, b;
                int va = 0, vb = 0;
                // A 64-team pool reads its teams straight from RegionTeams. Game g's teams are
                // slots 2g - 1 and 2g, whose codes are 2g - 2 and 2g - 1 (game 10 gives region 2,
                // positions 2 and 3, codes 18 and 19).
                if (size == 64) {
                    a = page.RegionTeams[At(RegionOf(g))][Ix((2 * g - 2) % 16)].trimmed();
                    b = page.RegionTeams[At(RegionOf(g))][Ix((2 * g - 1) % 16)].trimmed();
                    va = 2 * g - 2;
                    vb = 2 * g - 1;
                } else {
                    std::tie(a, va) = listEntry(g, 0);
                    std::tie(b, vb) = listEntry(g, 1);
                }
                cell(g).Prefix = SelectOpen(g, n + 6) + Option(va, a) + Option(vb, b) + kSelectClose;
            }
            int q = 1;
            // Later games get their options from the feeding first-round cells; q steps by 2 so
            // that each game reads its own pair of winner codes.
            for (int g = FirstRoundLastGame(size) + 1; g <= L; ++g, ++n, q += 2)
                cell(g).Prefix = SelectOpen(g, n + 6) + BuildTeamOptions(page, lists, g, q) + kSelectClose;
        } else if (size == 4) {
            const auto first = [&](int k) { return Option(lists.TeamCodes[At(k)][0], lists.TeamNames[At(k)][0].trimmed()); };
            cell(61).Prefix = SelectOpen(61, 7) + first(1) + first(2) + kSelectClose;
            cell(62).Prefix = SelectOpen(62, 8) + first(3) + first(4) + kSelectClose;
            // Without a championship pick, the final gets no select, and n = 3 puts the
            // tie-breaker at tabindex 9.
            if (lastPickRound == 6) {
                cell(63).Prefix = SelectOpen(63, 9) +
                                  QStringLiteral("<option class=NoPickMade><option class=NoPickMade>") + kSelectClose;
                n = 4;
            } else {
                n = 3;
            }
        } else if (size == 2) {
            const auto first = [&](int k) { return Option(lists.TeamCodes[At(k)][0], lists.TeamNames[At(k)][0].trimmed()); };
            cell(63).Prefix = SelectOpen(63, 9) + first(1) + first(3) + kSelectClose;
            n = 4;
        }
    } else {
        // `anchor` is a link-less target that the script writes a pick into. `onward` also lets a
        // pick placed there be clicked forward into game `target`.
        const auto anchor = [](int g) {
            return QStringLiteral("<a id=entry") + Num(g) + QStringLiteral(" class=\"pick\">&nbsp;</a>");
        };
        const auto onward = [](int g, int target) {
            return QStringLiteral("<a id=entry") + Num(g) + QStringLiteral(" href=\"javascript:PickIt(") + Num(target) +
                   QLatin1Char(',') + Num(g) + QStringLiteral(");\" class=\"pick\">") + kSpacer + QStringLiteral("</a>");
        };
        if (size == 64) {
            // In a 64-team pool the opening teams are captions, not cells, so each undecided
            // game's two captions become links. The links pass the slot numbers 2g - 1 and 2g.
            for (int g = 1; g <= 32; ++g) {
                if (Decided(page, g)) continue;  // the opening captions stay plain
                for (int s = 2 * g - 1; s <= 2 * g; ++s)
                    page.FirstRoundTeamCells[At(s)] =
                        PickLink(g, s) + HtmlText(page.FirstRoundTeams[At(s)].trimmed()) + QStringLiteral("</a>");
            }
        } else if (size >= 8 && size <= 32) {
            for (int g = F; g <= FirstRoundLastGame(size); ++g) {
                if (Decided(page, g)) continue;
                for (int side = 0; side < 2; ++side) {
                    // In pools of 8 to 32, a first-round team sits in the cell of the game feeding
                    // it. Its link passes the team code plus 1, the same 1-based slot numbering
                    // the 64-team captions use.
                    BracketCell& team = cell(FeedingGame(g, side + 1));
                    team.Prefix = PickLink(g, listEntry(g, side).second + 1);
                    team.Suffix = QStringLiteral("</a>");
                }
            }
        } else if (size == 4) {
            const int targets[] = {61, 61, 62, 62};
            for (int k = 1; k <= 4; ++k) {
                cell(56 + k).Prefix = PickLink(targets[k - 1], lists.TeamCodes[At(k)][0] + 1);
                cell(56 + k).Suffix = QStringLiteral("</a>");
            }
            // When picks stop at round 5, the semifinal cells only receive picks and cannot be
            // clicked forward to the final.
            if (lastPickRound == 5) {
                cell(61).Prefix = anchor(61);
                cell(62).Prefix = anchor(62);
            } else {
                cell(61).Prefix = onward(61, 63);
                cell(62).Prefix = onward(62, 63);
            }
            if (lastPickRound == 6) cell(63).Prefix = anchor(63);
            n = 4;
        } else if (size == 2) {
            cell(61).Prefix = PickLink(63, lists.TeamCodes[0][0] + 1);
            cell(62).Prefix = PickLink(63, lists.TeamCodes[2][0] + 1);
            cell(61).Suffix = cell(62).Suffix = QStringLiteral("</a>");
            if (lastPickRound == 6) cell(63).Prefix = anchor(63);
            n = 4;
        }
        // Each game in the pick rounds either receives picks (from round B on) or passes its pick
        // onward. A decided game links its fixed winner forward by game number, and an undecided
        // one passes on whatever the player picks.
        if (size >= 8 && size <= 64 && L > 0) {
            n = NextOf(F);
            for (int g = F; g <= L; g += 2, ++n) {
                for (int x = g; x <= g + 1 && x <= L; ++x) {
                    BracketCell& c = cell(x);
                    if (x >= B) {
                        c.Prefix = anchor(x);
                    } else if (Decided(page, x)) {
                        c.Prefix = PickLink(NextOf(x), x);
                        c.Suffix = QStringLiteral("</a>");
                    } else {
                        c.Prefix = onward(x, NextOf(x));
                    }
                }
            }
        }
    }

    // Tie-breaker field.
    bool finalTotal = false;
    // A final-score tie-breaker (value 1) is asked for only when the final itself is picked;
    // otherwise the field is hidden.
    for (int16_t t : setup.TieBreakers) finalTotal = finalTotal || t == 1;
    finalTotal = finalTotal && lastPickRound == 6;
    page.EntryTieBreakerField = QStringLiteral("<input type=") +
                                (finalTotal ? QStringLiteral("text") : QStringLiteral("hidden")) +
                                QStringLiteral(" name=TIEBREAKER size=3 maxlength=3 tabindex=") + Num(n + 6) +
                                QLatin1Char('>');
    // Cells with no control get a non-breaking space, so that no table cell is written empty.
    for (int g = 1; g <= kGameCount; ++g)
        if (cell(g).Prefix.trimmed().isEmpty()) cell(g).Prefix = QStringLiteral("&nbsp;");
}

// Writes the form's opening tag and its hidden fields through `writeLine`, which may be empty, in
// which case nothing is written. While pairings are pending, only a bare form tag is written. The
// pick fields rely on the page and lists prepared by WriteEntryForm.
void WritePickEntryFormHead(const EntryHeadInput& in, int lastPickRound, int lastGame,
                            const std::function<void(const QString&)>& writeLine) {
    const auto line = [&](const QString& t) {
        if (writeLine) writeLine(t);
    };
    if (in.pairingsPending) {
        line(QStringLiteral("<form Name=PickEntry>"));
        return;
    }
    const Pool& pool = in.pool;
    const SetupRecord& setup = pool.Setup;
    const ReportRecord& report = pool.Report;
    const EntryPageOptions& o = in.options;
    const int size = setup.PoolSize;
    QString action;
    // Advanced options post to the pool's own script. A hosted page posts to a path on its own
    // server, and any other page posts to the service address followed by that path.
    if (o.Advanced()) {
        const QString path = o.ScriptPath.trimmed();
        action = path + o.ScriptFile.trimmed();
    } else if (in.hostedPage) {
        action = EntryServicePath(size);
    } else {
        action = in.serviceAddress + EntryServicePath(size);
    }
    line(QStringLiteral("<noscript>"));
    line(QStringLiteral("This form requires the use of JavaScript. Either your browser doesn't support it or it has been "
                        "turned off.</noscript>"));
    line(QStringLiteral("<form method=POST action=\"") + HtmlAttribute(action) +
         QStringLiteral("\" accept-charset=\"") + QLatin1String(kEntryCharset) +
         QStringLiteral("\" Name=PickEntry onsubmit=\"return VerifyPage();\">"));
    const auto field = [&](const QString& name, const QString& value) { line(Hidden(name, HtmlAttribute(value))); };
    field(QStringLiteral("VALID"), in.checkNumber);
    field(QStringLiteral("VERSION"), QStringLiteral("2002"));
    field(QStringLiteral("POOLSIZE"), Num(size));
    // Tells the entry scripts which character set the browser sent the form in.
    field(QLatin1String(kEntryCharsetSignField), QString(QChar(kEntryCharsetSign)));
    field(QStringLiteral("POOLTYPE"), Num(setup.TemplateID));
    field(QStringLiteral("TEAMSIZE"), Num(setup.TourneySize));
    for (int r = 1; r <= 4; ++r)
        field(QStringLiteral("QUADRANT") + Num(r), setup.RegionNames[At(r)].Trimmed());
    for (int r = 1; r <= 4; ++r)
        field(QStringLiteral("QUADRANT") + Num(r) + QStringLiteral("CENTER"), in.centeredRegionNames[r - 1]);
    line(Hidden(QStringLiteral("PLAYERIDLAB"), HtmlAttribute(setup.PlayerIDCaption.Trimmed())) + QLatin1Char(' '));
    for (int f = 1; f <= 5; ++f) {
        const QString n = QStringLiteral("PLAYERINFO") + Num(f);
        const QString lab = HtmlAttribute(setup.PlayerInfoCaptions[At(f)].Trimmed());
        if (f == 1)
            line(Hidden(n + QStringLiteral("LAB"), lab) + QLatin1Char(' '));
        else
            line(QStringLiteral("   <input type=hidden name=") + n + QStringLiteral("LAB value=\"") + lab +
                 QStringLiteral("\" > "));
        field(n + QStringLiteral("REQ"), YesNo(o.RequireInfo[At(f)] == 1));
        field(n + QStringLiteral("INC"), YesNo(o.IncludeInfo[At(f)] == 1));
    }
    if (o.AllowComments == 1) field(QStringLiteral("PLAYERCOMMENT"), QString());
    bool finalTotal = false;
    for (int16_t t : setup.TieBreakers) finalTotal = finalTotal || t == 1;
    // This follows the same rule as the tie-breaker field in WriteEntryForm, so the script expects
    // a score exactly when the form shows one.
    field(QStringLiteral("INCLUDETIES"), YesNo(finalTotal && lastPickRound == 6));
    field(QStringLiteral("TITLE"), in.reportTitle.trimmed());
    field(QStringLiteral("TOURNEYNAME"), RightTrimmed(setup.TourneyName.Text()));
    const StyleRules& s = in.rules;
    field(QStringLiteral("TITLESTYLE"), RightTrimmed(s.title));
    field(QStringLiteral("SUBTITLESTYLE"), RightTrimmed(s.subtitle));
    field(QStringLiteral("HEADINGSTYLE"), RightTrimmed(s.TH));
    field(QStringLiteral("DATAODDSTYLE"), RightTrimmed(s.oddrow));
    field(QStringLiteral("DATAEVENSTYLE"), RightTrimmed(s.evenrow));
    field(QStringLiteral("INSTRUCTIONSSTYLE"), RightTrimmed(s.instructions));
    if (!o.Advanced()) {
        if (in.hostedPage) {
            // A hosted page leaves these two values as server-side placeholders for its host to
            // fill in.
            line(QStringLiteral("   <input type=hidden name=RECEIPTMODE value=\"<%=ReceiptMode%>\">"));
            line(QStringLiteral("   <input type=hidden name=PLAYERCOPY value=\"<%=PlayerCopy%>\">"));
            field(QStringLiteral("WEBMETHOD"), QStringLiteral("S"));
        } else {
            field(QStringLiteral("ADMINEMAIL"), o.SendTo.trimmed());
            field(QStringLiteral("POOLID"), Num(o.PoolID));
            field(QStringLiteral("RECEIPTMODE"), o.WebReceiptMode.trimmed());
            field(QStringLiteral("PLAYERCOPY"), YesNo(o.PlayerCopy == 1));
            field(QStringLiteral("WEBMETHOD"), QStringLiteral("B"));
        }
    }
    field(QStringLiteral("ROUTEUSING"), Num(setup.RouteUsing));
    field(QStringLiteral("INSTRUCTIONS1"), RightTrimmed(in.page.Header.InstructionLines[0]));
    field(QStringLiteral("INSTRUCTIONS2"), RightTrimmed(in.page.Header.InstructionLines[1]));
    field(QStringLiteral("PLAYERHEADINGSTYLE"), RightTrimmed(s.playerheading));
    field(QStringLiteral("PLAYERDATASTYLE"), RightTrimmed(s.playerdata));
    field(QStringLiteral("HORIZLINE"), YesNo(report.LineOn.Is("Y")));
    field(QStringLiteral("HORIZLINESIZE"), Num(report.LineSize));
    field(QStringLiteral("HORIZLINECOLOR"), ReportHtmlColor(in.colors, report, report.LineColor, kCustomLine));
    // The style as the page's own grid reads it, so that the script's receipt draws the same one.
    field(QStringLiteral("BRACKETSTYLE"),
          SingleSidedBracket(report.WebBracketStyle) ? QStringLiteral("S") : QStringLiteral("D"));
    field(QStringLiteral("PRINTREGIONS"), report.IncludeRegionNames.Text());
    for (int r = 1; r <= 6; ++r)
        field(QStringLiteral("ROUND") + Num(r) + QStringLiteral("NAME"), RightTrimmed(setup.RoundNames[At(r)].Text()));
    field(QStringLiteral("CHAMPIONNAME"), RightTrimmed(setup.RoundNames[6].Text()));
    field(QStringLiteral("BORDERSIZE"), Num(report.TableBorder));
    field(QStringLiteral("CELLSPACING"), Num(report.CellSpacing));
    field(QStringLiteral("CELLPADDING"), Num(report.CellPadding));
    for (int t = 1; t <= kSlotCount; ++t)
        field(QStringLiteral("TEAM") + Num(t), RightTrimmed(pool.Pairings.TeamNames[At(t)].Text()).trimmed());
    const auto pick = [&](int g, int value) {
        line(QStringLiteral("   <input type=hidden name=PICK") + Num(g) + QStringLiteral(" value=") + Num(value) +
             QLatin1Char('>'));
    };
    // In drop-down mode the cells carry selects up to `lastGame`, so only the later games need
    // hidden picks, all set to 64.
    if (!o.PointAndClick()) {
        for (int g = lastGame + 1; g <= kFinalGame; ++g) pick(g, 64);
    } else if (IsValidPoolSize(size)) {
        const int first = PoolFirstGame(size);
        // Point-and-click picks are all hidden fields, from the pool's first game to the final. A
        // first-round game already decided posts its winner code, and every other game posts 64
        // until the script changes it.
        for (int g = first, k = 1; g <= kFinalGame; ++g, ++k) {
            const bool filled = k <= 32 && g <= FirstRoundLastGame(size) && Decided(in.page, g);
            pick(g, filled ? in.lists.FirstRoundWinnerCodes[Ix(k)] : 64);
        }
    }
}

// Writes one VERSUS field per opening pairing for a 64-team pool, and one per team for smaller
// pools. It writes nothing while pairings are pending or when no writer is given, and nothing for
// an unknown pool size.
void WriteVersusFields(const EntryHeadInput& in, const std::function<void(const QString&)>& writeLine) {
    if (in.pairingsPending || !writeLine) return;
    const int size = in.pool.Setup.PoolSize;
    const BracketPage& page = in.page;
    if (size == 64) {
        for (int k = 1; k <= 32; ++k)
            writeLine(Hidden(QStringLiteral("VERSUS") + Num(k),
                             HtmlAttribute(page.FirstRoundTeams[At(2 * k - 1)].trimmed()) + page.TeamPairSeparator +
                                 HtmlAttribute(page.FirstRoundTeams[At(2 * k)].trimmed())));
        return;
    }
    int first = 0;
    // These are the cells holding the pool's opening teams: the games just before its first round.
    // For example, a 16-team pool reads cells 33 to 48.
    switch (size) {
        case 32: first = 1; break;
        case 16: first = 33; break;
        case 8: first = 49; break;
        case 4: first = 57; break;
        case 2: first = 61; break;
        default: return;
    }
    // The opening cells hold escaped captions already.
    for (int k = 1; k <= size; ++k)
        writeLine(Hidden(QStringLiteral("VERSUS") + Num(k), page.Cells[Ix(first + k - 1)].Text.trimmed()));
}

// The notice is a single table row, so it must be written inside an open table.
void WritePairingsPendingNotice(const EntryHeadInput& in, const std::function<void(const QString&)>& writeLine) {
    if (!writeLine) return;
    writeLine(QStringLiteral("  <tr><td class=\"oddrow\" align=\"Center\">"));
    writeLine(QStringLiteral("The ") + HtmlText(in.reportTitle.trimmed()) +
              QStringLiteral(" is not available yet as the pairings for the ") +
              HtmlText(RightTrimmed(in.pool.Setup.TourneyName.Text())) +
              QStringLiteral(" have not been established yet.<p>Please try back again later."));
    writeLine(QStringLiteral("    </td></tr>"));
}

}  // namespace kv
