#pragma once

namespace kv {

class ReportEngine;

// The writer of the bracket-shaped reports: the blank pick sheet (PS), the tournament results
// (TR) and one page per chosen player's picks (PP), as web pages or on paper. Register it for
// each of the three codes.
void WritePickSheetReport(ReportEngine& engine);

// Writes the pick-entry page ("tournamententry" + the page extension) the way the Deploy via Web
// wizard's Finish does: the wizard first fills engine.entryPage (and engine.PairingsIncomplete);
// the page goes to engine.entryPage.WebFolder (the report package's folder during a package run). The
// writer must be registered for "TE". True when the page was written; a refusal (no service
// address for Simple and Basic, a last pick round outside the pool, no script file for Advanced)
// has shown its message.
bool GenerateEntryPage(ReportEngine& engine);

}  // namespace kv
