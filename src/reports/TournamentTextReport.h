#pragma once

#include <QString>

namespace kv {

class ReportEngine;
struct AppContext;

// The three free texts the organiser publishes: Tournament Rules (RU), Prizes (PZ) and News (NW,
// and any other code).
struct TournamentTextKind {
    QString word;      // "Rules", "Prizes", "News"
    QString baseName;  // the page file's base name
};
TournamentTextKind TournamentTextKindOf(const QString& code);

// A text file larger than this is refused: the text is for one report page.
inline constexpr qint64 kLargestTournamentTextFile = 1024 * 1024;

// The text of the kind named by the code: the typed text as stored, or the whole content of the
// text file. A file that is missing, not a regular file, too large, not text (NUL bytes) or that
// cannot be read gives its message and "".
QString ReadTournamentText(AppContext& ctx, const QString& code);

// The writer of RU, PZ and NW: one cell on the web page, framed blocks of lines on paper, one
// export record.
void WriteTournamentTextReport(ReportEngine& engine);

}  // namespace kv
