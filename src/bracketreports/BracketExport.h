#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/ReportRows.h"

namespace kv {

struct Pool;
struct BracketPage;

// The export record of a bracket page: the pick sheet (PS) writes one line per chosen opening game
// (its two teams), the player picks (PP) and the results (TR) one record per page; "X" puts the
// lines "<BRACKET>" and "</BRACKET>" around them. The chosen fields are resolved once per run: a
// field chosen with its game is that game's field (so two games with equal captions stay apart);
// any other name is matched against the player ID caption, "Tie Breaker", the final-game total
// and the pool's game captions, opening matchups first, then winners, the first equal one deciding.
class BracketExportRecord {
public:
    BracketExportRecord(const Pool& pool, const QString& reportCode, const ExportSettings& settings);

    // The lines of the page just loaded (its cells, header and opening captions as plain text).
    QStringList Lines(const BracketPage& page) const;

private:
    enum class Kind { PlayerID, TieBreaker, FinalTotal, Matchup, Winner };
    struct Part {
        Kind kind;
        int game = 0;
        QString tag;  // the field's element, worked out once for every page
    };
    struct Field {
        bool delimiter = false;
        std::vector<Part> parts;
    };
    QString MatchupValue(const BracketPage& page, int game) const;
    QString ElementOf(const Part& part) const;
    // Appends a field held at its width (a longer value is cut there) by the record's rules.
    void AppendAtWidth(QString& row, const QString& value, int textFlag, int width, const QString& tag) const;

    ExportSettings settings_;
    ExportCellWriter writer_;
    QString delimiter_;
    int poolSize_ = 0;
    bool pickSheet_ = false;
    std::vector<Field> fields_;
};

// The XML element of game g's winner ("REGION1_ROUND1_GAME1_WINNER" ... "ROUND6_WINNER") and of its
// opening matchup ("REGION1_ROUND1_GAME1", "REGION1_REGION2_ROUND1_GAME", a 2-team pool's
// "ROUND1_GAME"; "" for a game that opens no matchup), the rounds counted from the pool's first.
QString BracketWinnerElement(int poolSize, int game);
QString BracketMatchupElement(int poolSize, int game);

}  // namespace kv
