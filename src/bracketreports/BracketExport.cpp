/*
 * Turns one player's bracket page into export lines. The constructor works out once what each
 * chosen export field names. It may name a pool game (its matchup on a pick sheet, its winner
 * otherwise), the player ID, the tie breaker or the final-game total. Otherwise it may match a
 * game caption from the "PS" and "TR" field lists. Each part is given its element name and XML tag
 * at that point. Lines then walks the fields for each page: ID, tie-breaker and winner parts build
 * one row, while every matchup becomes a line of its own. XML output is wrapped in BRACKET tags.
 */
#include "bracketreports/BracketExport.h"

#include <QHash>

#include "bracketreports/BracketPage.h"
#include "core/BracketCodes.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "reports/ExportFieldList.h"

namespace kv {

namespace {

// These are the widths each field is cut to; fixed-width records also pad to them.
constexpr int kIdWidth = 50;
constexpr int kTieBreakWidth = 5;
constexpr int kMatchupWidth = 125;
constexpr int kCellWidth = 30;

// A field as a fixed-width record holds it; the other types trim it again.
QString AtWidth(const QString& value, int width) {
    // Truncation is on, so a longer value is cut and a shorter one padded: "Smith" at width 8
    // becomes "Smith   ".
    return value.leftJustified(width, QLatin1Char(' '), true);
}

// The round of game g counted from the pool's first round, its region and its place among the
// region's games of its round.
struct GamePlace {
    int round = 0;
    int region = 0;
    int position = 0;
};

GamePlace PlaceOf(int poolSize, int game) {
    GamePlace p;
    const int boardRound = BoardRoundOfGame(game);
    // The round is 1-based from the pool's first board round: a game in that round gives 1.
    p.round = boardRound - PoolFirstBoardRound(poolSize) + 1;
    if (IsRegionalGame(game)) {
        // Only regional games get a region and position. Semifinals and the final keep 0.
        const int perRegion = GamesInBoardRound(boardRound) / kRegionCount;
        p.region = RegionOfGame(game);
        // Example: with 4 games per region and round index 6, the position is 6 % 4 + 1 = 3.
        p.position = GameIndexInRound(game) % perRegion + 1;
    }
    return p;
}

}  // namespace

QString BracketWinnerElement(int poolSize, int game) {
    // A game outside the pool has no element name, which gives an empty tag.
    if (!IsPoolGame(poolSize, game)) return {};
    const GamePlace p = PlaceOf(poolSize, game);
    const QString round = QString::number(p.round);
    if (game == kSemifinal1) return QStringLiteral("REGION1_REGION2_ROUND") + round + QStringLiteral("_WINNER");
    if (game == kSemifinal2) return QStringLiteral("REGION3_REGION4_ROUND") + round + QStringLiteral("_WINNER");
    if (game == kFinalGame) return QStringLiteral("ROUND") + round + QStringLiteral("_WINNER");
    // Example: region 2, round 1, position 3 gives "REGION2_ROUND1_GAME3_WINNER".
    return QStringLiteral("REGION%1_ROUND%2_GAME%3_WINNER").arg(p.region).arg(p.round).arg(p.position);
}

QString BracketMatchupElement(int poolSize, int game) {
    // Only games of the pool's first round have a matchup. The constructor uses the empty result
    // to skip other games on a pick sheet.
    if (!IsPoolGame(poolSize, game) || BoardRoundOfGame(game) != PoolFirstBoardRound(poolSize)) return {};
    if (game == kSemifinal1) return QStringLiteral("REGION1_REGION2_ROUND1_GAME");
    if (game == kSemifinal2) return QStringLiteral("REGION3_REGION4_ROUND1_GAME");
    // A 2-team pool's one matchup is its final.
    if (game == kFinalGame) return QStringLiteral("ROUND1_GAME");
    const GamePlace p = PlaceOf(poolSize, game);
    return QStringLiteral("REGION%1_ROUND1_GAME%2").arg(p.region).arg(p.position);
}

BracketExportRecord::BracketExportRecord(const Pool& pool, const QString& reportCode, const ExportSettings& settings)
    : settings_(settings),
      writer_(settings),
      delimiter_(RecordDelimiter(settings)),
      poolSize_(pool.Setup.PoolSize),
      pickSheet_(reportCode == QLatin1String("PS")) {
    // The game captions as the Export window lists them, recomputed now: matchups, then winners.
    QHash<QString, Part> gameOfCaption;
    // Entries with game 0 are skipped, and the first game seen for a caption is kept. Matchups are
    // added before winners, so a caption in both lists maps to its matchup.
    const auto addGames = [&](const ExportOffer& offer, Kind kind) {
        for (qsizetype i = 0; i < offer.fields.size() && i < offer.games.size(); ++i) {
            const int game = offer.games[i];
            if (game == 0) continue;
            const QString caption = offer.fields[i].trimmed();
            if (!gameOfCaption.contains(caption)) gameOfCaption.insert(caption, Part{kind, game, {}});
        }
    };
    addGames(LoadExportFields(pool, QStringLiteral("PS"), QString()), Kind::Matchup);
    addGames(LoadExportFields(pool, QStringLiteral("TR"), QString()), Kind::Winner);

    const QString idCaption = pool.Setup.PlayerIDCaption.Trimmed();
    // Example: a round name "Championship  " gives the caption "Points in Championship Game".
    const QString finalTotal = QStringLiteral("Points in ") + RightTrimmed(pool.Setup.RoundNames[5].Text()) +
                               QStringLiteral(" Game");
    const QString type = settings_.Type.trimmed();
    const bool delimited = type == QLatin1String("D") || type == QLatin1String("E");
    for (qsizetype i = 0; i < settings_.Fields.size(); ++i) {
        const QString name = settings_.Fields[i].trimmed();
        if (name.isEmpty()) continue;
        Field field;
        // A delimiter goes before every field except the first, and only for types "D" and "E"
        // outside a pick sheet.
        field.delimiter = delimited && !pickSheet_ && i > 0;
        const int game = settings_.FieldGames.value(i, 0);
        // On a pick sheet, a pool game outside the first round falls through to the caption checks
        // below.
        if (IsPoolGame(poolSize_, game) && (!pickSheet_ || !BracketMatchupElement(poolSize_, game).isEmpty())) {
            field.parts.push_back({pickSheet_ ? Kind::Matchup : Kind::Winner, game, {}});
        } else {
            // A name can match both a fixed caption and a game caption; the field then has two
            // parts.
            if (name == idCaption)
                field.parts.push_back({Kind::PlayerID, 0, {}});
            else if (name == QLatin1String("Tie Breaker"))
                field.parts.push_back({Kind::TieBreaker, 0, {}});
            else if (name == finalTotal)
                field.parts.push_back({Kind::FinalTotal, 0, {}});
            const auto match = gameOfCaption.constFind(name);
            if (match != gameOfCaption.cend()) field.parts.push_back(*match);
        }
        // Tags are computed once here, so Lines does no name building per page.
        for (Part& part : field.parts) part.tag = XmlTagName(ElementOf(part));
        fields_.push_back(std::move(field));
    }
}

QString BracketExportRecord::ElementOf(const Part& part) const {
    switch (part.kind) {
        case Kind::PlayerID:
            return QStringLiteral("PLAYERID");
        case Kind::TieBreaker:
            return QStringLiteral("TIE_BREAKER");
        case Kind::FinalTotal:
            return QStringLiteral("TOTAL_POINTS_IN_FINAL_GAME");
        case Kind::Matchup:
            return BracketMatchupElement(poolSize_, part.game);
        case Kind::Winner:
            return BracketWinnerElement(poolSize_, part.game);
    }
    return {};
}

QString BracketExportRecord::MatchupValue(const BracketPage& page, int game) const {
    QString a;
    QString b;
    // A 64-team pool takes its teams from FirstRoundTeams through 1-based slot numbers, hence the
    // -1.
    if (poolSize_ == 64) {
        const auto teams = PoolFirstRoundSlots(poolSize_, game - PoolFirstGame(poolSize_));
        a = page.FirstRoundTeams[static_cast<std::size_t>(teams[0] - 1)];
        b = page.FirstRoundTeams[static_cast<std::size_t>(teams[1] - 1)];
    } else {
        // The page filled the feeding games' cells with the opening teams.
        a = page.Cells[static_cast<std::size_t>(FeedingGame(game, 1))].Text;
        b = page.Cells[static_cast<std::size_t>(FeedingGame(game, 2))].Text;
    }
    // Example: "Duke " and " UNC" give "Duke vs. UNC".
    return a.trimmed() + QStringLiteral(" vs. ") + b.trimmed();
}

void BracketExportRecord::AppendAtWidth(QString& row, const QString& value, int textFlag, int width,
                                        const QString& tag) const {
    const QStringView trimmed = QStringView(value).trimmed();
    // Only a fixed-width record keeps the padding; the other types trim the field again.
    if (writer_.Fixed())
        writer_.Append(row, AtWidth(trimmed.toString(), width), textFlag, width, tag);
    else
        writer_.Append(row, trimmed.left(width), textFlag, width, tag);
}

QStringList BracketExportRecord::Lines(const BracketPage& page) const {
    QStringList lines;
    if (writer_.Xml()) lines << QStringLiteral("<BRACKET>");
    QString row;
    for (const Field& field : fields_) {
        if (field.delimiter) row += delimiter_;
        for (const Part& part : field.parts) {
            switch (part.kind) {
                case Kind::PlayerID:
                    AppendAtWidth(row, page.Header.PlayerIDValue, -1, kIdWidth, part.tag);
                    break;
                case Kind::TieBreaker:
                case Kind::FinalTotal:
                    // The final-game total and the tie breaker both write TieBreakText.
                    AppendAtWidth(row, page.Header.TieBreakText, 0, kTieBreakWidth, part.tag);
                    break;
                case Kind::Matchup: {
                    // An opening game is a line of its own; what the row held is dropped.
                    QString line;
                    // Matchup text goes to the writer untrimmed and unpadded, at width 125.
                    writer_.Append(line, MatchupValue(page, part.game), -1, kMatchupWidth, part.tag);
                    lines << line;
                    row.clear();
                    break;
                }
                case Kind::Winner:
                    // A winner is read from the page cell indexed by its game number.
                    AppendAtWidth(row, page.Cells[static_cast<std::size_t>(part.game)].Text, -1, kCellWidth, part.tag);
                    break;
            }
        }
    }
    // A pick sheet emits only its matchup lines, never the row.
    if (!pickSheet_) lines << row;
    if (writer_.Xml()) lines << QStringLiteral("</BRACKET>");
    return lines;
}

}  // namespace kv
