#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "web/EntryScripts.h"

namespace kv {

enum class EntryScriptLanguage { Perl, Asp };

// The statements that print the bracket table's heading row and bracket rows of the receipt for
// the pool size of `values`, in one bracket style. The cells call the helpers both templates
// define alike: th, td, vs, gm, region, champion and centre.
QString EntryBracketRows(const EntryScriptValues& values, EntryScriptLanguage language, bool doubleSided);

// The fills both templates share: the pool size, the check number, the labels, include and
// required flags of the player fields, the pool's results and the tie-breaker flag, each as a
// literal of the language; the entry page's charset sign field, the code points of the code
// page's bytes 128 to 159, and the table of letters written with a combining mark
// (Cp1252Compositions) as a Perl hash's entries or two VBScript arrays.
std::vector<std::pair<QString, QString>> EntryCommonFills(const EntryScriptValues& values, EntryScriptLanguage language);

// Replaces every @@NAME@@ of the template in one pass, so a filled value is never read again.
QString FillEntryTemplate(const QString& templateText, const std::vector<std::pair<QString, QString>>& fills);

}  // namespace kv
