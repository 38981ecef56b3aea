#pragma once

#include <QString>
#include <functional>

#include "setup/LoadPairings.h"

namespace kv {

struct AppContext;
class Internet;

// Runs Load Pairings/Results in a mode over the downloaded file; returns PairingsLoadDone.
using LoadPairingsRunner = std::function<bool(LoadPairingsMode mode)>;

// Checks the pool's tournament year before a template download: four ASCII digits, not before
// the template's first download year. Shows the refusal and returns false. The Pairings window
// names the template in its "too early" message, the results board does not.
bool TemplateYearAccepted(AppContext& ctx, bool pairingsWindow);

// The results board's Update...: the year checks, the warning about pairings not set up from the
// template, the download of the template's bracket file and Load Pairings/Results with the
// results chosen. Returns true when results were loaded.
bool UpdateBracketFromWeb(AppContext& ctx, Internet& net, const std::function<void()>& warnPairingsNotFromTemplate,
                          const LoadPairingsRunner& loadPairingsResults);

// The Pairings window's Download from the Web...: the year checks, the download and Load
// Pairings/Results with the pairings chosen. Returns true when something was loaded, so the
// window refreshes from the records.
bool DownloadPairingsFromWeb(AppContext& ctx, Internet& net, const LoadPairingsRunner& loadPairingsResults);

}  // namespace kv
