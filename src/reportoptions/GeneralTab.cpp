/*
 * Edits the general tab's two bracket-style lists, the line size box and two check boxes over the
 * working report record. Load reads the record into the controls and Save writes them back. Save
 * reports a change only when a bracket style really switches between single and dual. Validate
 * checks the line size. Defaults takes the bracket styles and the region flag from the pool's
 * template.
 */
#include "reportoptions/GeneralTab.h"

#include "core/Pool.h"

namespace kv {

namespace {

// Entry 0 is single sided and entry 1 dual sided, the indices that Load, Save and Defaults store
// in paperBracket and webBracket.
const QStringList& BracketEntries() {
    static const QStringList entries{"Single Sided", "Dual Sided"};
    return entries;
}

// A stored style other than "S" shows dual sided; only a real switch between "S" and "D" counts
// as a change.
bool BracketChanged(const FixedText<1>& stored, int shown) {
    // Example: stored "S" with shown 1 is a change, and so is stored "D" with shown 0. A stored
    // code that is neither "S" nor "D" gives no change whichever entry is shown.
    return (stored.Is("S") && shown == 1) || (stored.Is("D") && shown == 0);
}

}  // namespace

void GeneralTab::Load() {
    const ReportRecord& r = ctx_.report;
    paperBracket = SingleSidedBracket(r.PaperBracketStyle) ? 0 : 1;
    webBracket = SingleSidedBracket(r.WebBracketStyle) ? 0 : 1;
    lineSize = QString::number(r.LineSize);
    includeRegions = r.IncludeRegionNames.Is("Y");
    lineOn = r.LineOn.Is("Y");
}

bool GeneralTab::Save() {
    ReportRecord& r = ctx_.report;
    // This has to run before the two Set calls, because they overwrite the stored styles it
    // compares against.
    const bool changed = BracketChanged(r.PaperBracketStyle, paperBracket) || BracketChanged(r.WebBracketStyle, webBracket);
    r.PaperBracketStyle.Set(paperBracket != 0 ? "D" : "S");
    r.WebBracketStyle.Set(webBracket != 0 ? "D" : "S");
    // When NumberBoxValue yields no value for the text, the stored line size stays as it was.
    if (const auto size = NumberBoxValue(lineSize)) r.LineSize = *size;
    r.IncludeRegionNames.SetFlag(includeRegions);
    r.LineOn.SetFlag(lineOn);
    return changed;
}

std::optional<Refusal> GeneralTab::Validate() {
    return CheckNumberBox(lineSize, "TXT_LineSize", 0, 100, "Line size must be numeric.",
                          "Line size must be between 0 and 100.");
}

void GeneralTab::Defaults() {
    const TemplateRecord& t = ctx_.pool.Template;
    // The template codes are compared after trimming, so a padded "S" still counts as single
    // sided; any other code shows dual sided.
    paperBracket = t.PaperBracketStyle.trimmed() == "S" ? 0 : 1;
    webBracket = t.WebBracketStyle.trimmed() == "S" ? 0 : 1;
    lineSize = "2";
    lineOn = true;
    includeRegions = t.IncludeRegionNames.trimmed() == "Y";
}

void GeneralTab::Controls(ControlVisitor& v) {
    v.Text("TXT_LineSize", lineSize, 3);
    v.Check("CB_LineOnOff", lineOn);
    v.List("lstPaperBracket", paperBracket, BracketEntries());
    v.List("lstWebBracket", webBracket, BracketEntries());
    v.Check("CB_IncludeRegions", includeRegions);
}

QString GeneralTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the general report information.";
}

}  // namespace kv
