/*
 * Checks a pool's tournament year against the template and then runs a download followed by Load
 * Pairings/Results. TemplateYearAccepted guards both entry points. UpdateBracketFromWeb and
 * DownloadPairingsFromWeb differ in the wording of the year message, the optional warning and the
 * mode passed to the runner. DownloadAndLoad shares the pointer and status handling between them.
 */
#include "setup/TemplateDownload.h"

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "web/Downloads.h"

namespace kv {

namespace {

// The download and the load over it; false when the download failed (already reported).
bool DownloadAndLoad(AppContext& ctx, Internet& net, LoadPairingsMode mode, const LoadPairingsRunner& load) {
    // The hourglass is shown for the download only. The status is reset once the download ends,
    // and the default pointer comes back whether the download or the load succeeds or fails.
    ctx.iface.SetMousePointer(PointerHourglass);
    const bool downloaded = DownloadFile(ctx, net, DownloadKind::Template);
    ctx.iface.SetStatusReady();
    // The load runs only after a successful download and when a runner was given; an empty runner
    // gives false.
    const bool loaded = downloaded && load && load(mode);
    ctx.iface.SetMousePointer(PointerDefault);
    return loaded;
}
}  // namespace

bool TemplateYearAccepted(AppContext& ctx, bool pairingsWindow) {
    const QString year = ctx.pool.Setup.TournamentYear.Trimmed();
    const TemplateRecord& t = ctx.pool.Template;
    if (!IsTournamentYear(year)) {
        ctx.iface.ShowMessage(TournamentYearMessage());
        return false;
    }
    // A template without a first year has no lower bound.
    bool known = false;
    const QString first = t.FirstDownloadYear.trimmed();
    const int firstYear = first.toInt(&known);
    // A first year that does not parse accepts any year. With year 2010 and a first year of 2012,
    // the year is refused.
    if (!known || year.toInt() >= firstYear) return true;
    const QString earlier = "The year of your tournament is " + year +
                            ", which is earlier than when the first template was made available for this version of " +
                            ctx.iface.ProgramName() + "." + LF + LF;
    // Only the Pairings window names the template in the refusal message.
    if (pairingsWindow)
        ctx.iface.ShowMessage(earlier + t.TemplateName.trimmed() +
                              " templates for this version are available starting with the year " + first + ".");
    else
        ctx.iface.ShowMessage(earlier + "Templates for this version are available starting with the year " + first +
                              ".");
    return false;
}

bool UpdateBracketFromWeb(AppContext& ctx, Internet& net, const std::function<void()>& warnPairingsNotFromTemplate,
                          const LoadPairingsRunner& loadPairingsResults) {
    if (!TemplateYearAccepted(ctx, false)) return false;
    // The warning comes after the year check and before the download, and only when a callback was
    // given.
    if (warnPairingsNotFromTemplate) warnPairingsNotFromTemplate();
    return DownloadAndLoad(ctx, net, LoadPairingsMode::Results, loadPairingsResults);
}

bool DownloadPairingsFromWeb(AppContext& ctx, Internet& net, const LoadPairingsRunner& loadPairingsResults) {
    if (!TemplateYearAccepted(ctx, true)) return false;
    return DownloadAndLoad(ctx, net, LoadPairingsMode::Pairings, loadPairingsResults);
}

}  // namespace kv
