/*
 * Loads, saves and resets two report option tabs. The body tab moves the heading alignment between
 * the report record and the working styles, and the footer tab maps the footer mode letter to a
 * choice index and back. Only the body tab's Save reports whether its value changed.
 */
#include "reportoptions/BodyTab.h"

namespace kv {

namespace {

constexpr int kCentre = 2;

const QStringList& AlignmentEntries() {
    static const QStringList entries{"Left Justify", "Right Justify", "Center"};
    return entries;
}

}  // namespace

void BodyTab::Load() {
    // Three alignment entries, with Center (index 2) as the fallback given to ListIndexOrDefault.
    ctx_.styles.headingAlign =
        ListIndexOrDefault(ctx_.report.ReportStyle.ColumnHeadingAlignment, static_cast<int>(AlignmentEntries().size()), kCentre);
}

bool BodyTab::Save() {
    int16_t& stored = ctx_.report.ReportStyle.ColumnHeadingAlignment;
    // The change is decided before the store is overwritten.
    const bool changed = stored != ctx_.styles.headingAlign;
    stored = static_cast<int16_t>(ctx_.styles.headingAlign);
    return changed;
}

void BodyTab::Defaults() { ctx_.styles.headingAlign = kCentre; }

void BodyTab::Controls(ControlVisitor& v) { v.List("HeadingAlign", ctx_.styles.headingAlign, AlignmentEntries()); }

QString BodyTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the body report information.";
}

void FooterTab::Load() {
    const ReportRecord& r = ctx_.report;
    // "D" gives 0 and "N" gives 2; any other letter, a blank one included, reads as custom (1).
    footerKind = r.FooterMode.Is("D") ? 0 : r.FooterMode.Is("N") ? 2 : 1;
    customText = r.FooterText.Trimmed();
}

bool FooterTab::Save() {
    ReportRecord& r = ctx_.report;
    // The reverse map writes "C" for every index other than 0 and 2. Save returns false whatever
    // was written.
    r.FooterMode.Set(footerKind == 0 ? "D" : footerKind == 2 ? "N" : "C");
    r.FooterText.Set(customText.trimmed());
    return false;
}

void FooterTab::Defaults() {
    footerKind = 0;
    customText.clear();
}

void FooterTab::Controls(ControlVisitor& v) {
    v.Options({"FooterDefault", "FooterCustom", "FooterNone"}, footerKind);
    v.Text("TXT_CustomFooter", customText, 200);
}

QString FooterTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the footer report information.";
}

}  // namespace kv
