/*
 * Keeps the Web tab's options as plain strings, flags and list indexes, passing them between the
 * report record and the dialog's controls. Load copies them out of ctx_.report and
 * ctx_.reportFolder. Controls ties each field to the control whose object name it passes. Validate
 * checks and tidies the fields, and Save writes them back. Defaults resets most fields without
 * touching the record. The two Choose methods fill the folder and HTML file boxes from a chooser
 * and turn away any path the pool file could not store whole, while keptImage_ carries an accepted
 * background image text across calls to Validate.
 */
#include "reportoptions/WebTab.h"

#include <QRegularExpression>

#include "core/BackgroundImage.h"
#include "core/Cp1252.h"
#include "core/Interface.h"

namespace kv {

namespace {

// HyperlinkLocation is stored as an index into this list: 0 is Top Left and 5 is Bottom Right.
const QStringList& LocationEntries() {
    static const QStringList entries{"Top Left",    "Top Center",    "Top Right",
                                     "Bottom Left", "Bottom Center", "Bottom Right"};
    return entries;
}

const QStringList& StyleEntries() {
    static const QStringList entries{"Hyperlink", "Drop-down", "Hyperlink-No PP", "Drop-down-No PP", "None"};
    return entries;
}

// Index of "Drop-down" in StyleEntries; Load passes it as the fallback style and Defaults sets it.
constexpr int kDropDown = 1;
// Longest path kept: the limit PathFits checks and the number handed with the folder and HTML file
// boxes in Controls.
constexpr int kPathChars = 255;

// A chosen path goes into a field of the pool file only whole: one that is too long or has
// characters the file cannot hold would be stored as another path.
bool PathFits(Interface& iface, const QString& path) {
    // Otherwise it shows the message with the path under it and returns false, so the caller
    // leaves its box as it was.
    if (path.size() <= kPathChars && FitsCp1252(path)) return true;
    iface.ShowMessage("The path chosen cannot be kept because it is longer than 255 characters or holds characters "
                      "that a pool file cannot store:" +
                      QString("\n\n") + path);
    return false;
}

}  // namespace

// Trims spaces, then drops each '/' at the end while more than one character is left.
// "C:/Reports//" becomes "C:/Reports", "//" becomes "/", and "/" is kept. Only '/' is treated as a
// separator here.
QString WithoutTrailingSeparators(const QString& folder) {
    QString f = folder.trimmed();
    while (f.size() > 1 && f.endsWith('/')) f.chop(1);
    return f;
}

// Numbers become the text their boxes show, and CondenseTeams counts as on only for "Y". Each
// hyperlink list hands ListIndexOrDefault its entry count and a fallback index: 0 (Top Left) for
// the location, kDropDown for the style.
void WebTab::Load() {
    const ReportRecord& r = ctx_.report;
    borderSize = QString::number(r.TableBorder);
    cellPadding = QString::number(r.CellPadding);
    cellSpacing = QString::number(r.CellSpacing);
    extension = r.HtmlExtension.Trimmed();
    condenseTeams = r.CondenseTeams.Is("Y");
    reportFolder = ctx_.reportFolder.Trimmed();
    backgroundImage = r.ReportBackgroundImage.Trimmed();
    headerFile = r.CustomHeaderFile.Trimmed();
    footerFile = r.CustomFooterFile.Trimmed();
    linkLocation = ListIndexOrDefault(r.HyperlinkLocation, static_cast<int>(LocationEntries().size()), 0);
    linkStyle = ListIndexOrDefault(r.HyperlinkStyle, static_cast<int>(StyleEntries().size()), kDropDown);
}

bool WebTab::Save() {
    ReportRecord& r = ctx_.report;
    // Taken before the assignments at the end overwrite the record. Only a change of hyperlink
    // location or style makes Save return true; the other fields are stored without affecting the
    // result.
    const bool changed = r.HyperlinkLocation != linkLocation || r.HyperlinkStyle != linkStyle;
    r.CondenseTeams.SetFlag(condenseTeams);
    // A box that NumberBoxValue gives no number for leaves the stored value as it was.
    if (const auto v = NumberBoxValue(borderSize)) r.TableBorder = *v;
    if (const auto v = NumberBoxValue(cellPadding)) r.CellPadding = *v;
    if (const auto v = NumberBoxValue(cellSpacing)) r.CellSpacing = *v;
    // Extension and folder are stored trimmed; the image and HTML file paths go in exactly as the
    // fields hold them.
    r.HtmlExtension.Set(extension.trimmed());
    r.ReportBackgroundImage.Set(backgroundImage);
    r.CustomHeaderFile.Set(headerFile);
    r.CustomFooterFile.Set(footerFile);
    ctx_.reportFolder.Set(reportFolder.trimmed());
    r.HyperlinkLocation = static_cast<int16_t>(linkLocation);
    r.HyperlinkStyle = static_cast<int16_t>(linkStyle);
    return changed;
}

// Checks run in the tab's order and stop at the first failure, whose Refusal names the control to
// go back to. reportFolder is rewritten on the way, even when the image check after it fails.
std::optional<Refusal> WebTab::Validate() {
    // Each box must hold a number from 0 to 100; CheckNumberBox gets one message for text that is
    // not numeric and one for a number out of range.
    if (auto refusal = CheckNumberBox(borderSize, "TXT_HeaderTableBorderSize", 0, 100,
                                      "Header table border size must be numeric.",
                                      "Header table border size must be between 0 and 100."))
        return refusal;
    if (auto refusal = CheckNumberBox(cellPadding, "TXT_CellPadding", 0, 100, "Cell padding must be numeric.",
                                      "Cell padding must be between 0 and 100."))
        return refusal;
    if (auto refusal = CheckNumberBox(cellSpacing, "TXT_CellSpacing", 0, 100, "Cell spacing must be numeric.",
                                      "Cell spacing must be between 0 and 100."))
        return refusal;
    // ".html" passes all three checks. "html" fails the period check, and ".shtml" fails the
    // pattern because it has five characters after the period.
    const QString ext = extension.trimmed();
    if (ext.isEmpty()) return Refusal{"A default extension is required.", "TXT_HTMLExtension"};
    if (!ext.startsWith('.'))
        return Refusal{"The first position of the default extension should be a period.", "TXT_HTMLExtension"};
    // The extension ends every page file's name and the pattern of the pages a report deletes.
    static const QRegularExpression kExtension("^\\.[A-Za-z0-9]{1,4}$");
    if (!kExtension.match(ext).hasMatch())
        return Refusal{"The default extension should be a period followed by one to four letters or digits.",
                       "TXT_HTMLExtension"};
    if (reportFolder.trimmed().isEmpty()) return Refusal{"Folder name is required.", "TXT_ReportDir"};
    // The tidied folder is written back here, so Save stores it without a trailing '/'.
    reportFolder = WithoutTrailingSeparators(reportFolder);
    // A background image that is not a plain address or path is the organiser's to keep, once told
    // what players' browsers may make of it: asked when it is typed, not again at every Ok.
    const QString image = backgroundImage.trimmed();
    const QString note = BackgroundImageNote(image);
    // Asks only when BackgroundImageNote has something to say and the text differs both from what
    // the record already holds and from what was kept earlier. An image already stored in the
    // record is not questioned again.
    if (!note.isEmpty() && image != ctx_.report.ReportBackgroundImage.Trimmed() && image != keptImage_) {
        // Any answer other than Yes returns a Refusal with no message text that points at the
        // image box.
        if (ctx_.iface.Ask(note + "\n\nKeep it anyway?", BoxButtons::YesNo, BoxIcon::Question, "Background Image",
                           MsgNo) != MsgYes)
            return Refusal{{}, "TXT_BackImage"};
        // Remembered so that a later Validate with the same text passes without asking.
        keptImage_ = image;
    }
    return std::nullopt;
}

// Leaves reportFolder, backgroundImage and keptImage_ as they are.
void WebTab::Defaults() {
    borderSize = "1";
    cellPadding = "0";
    cellSpacing = "0";
    condenseTeams = false;
    linkLocation = 0;
    linkStyle = kDropDown;
    headerFile.clear();
    footerFile.clear();
    extension = ".html";
}

// These object names must match the ones WebPage gives its widgets.
void WebTab::Controls(ControlVisitor& v) {
    v.Text("TXT_HeaderTableBorderSize", borderSize, 4);
    v.Text("TXT_CellPadding", cellPadding, 4);
    v.Text("TXT_CellSpacing", cellSpacing, 4);
    v.Text("TXT_HTMLExtension", extension, 5);
    v.Check("PickSheet1Row", condenseTeams);
    v.Text("TXT_ReportDir", reportFolder, kPathChars);
    // Typing the image address alone does not mark the options changed; Ok still stores it.
    v.Text("TXT_BackImage", backgroundImage, 100, false);
    v.Text("TXT_HeaderHTMLFile", headerFile, kPathChars);
    v.Text("TXT_FooterHTMLFile", footerFile, kPathChars);
    v.List("HyperlinkLocation", linkLocation, LocationEntries());
    v.List("HyperlinkStyle", linkStyle, StyleEntries());
}

QString WebTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the HTML report information.";
}

// An empty result from the chooser counts as nothing chosen. Separators are stripped before the
// length check, so a trailing '/' does not count against the 255 characters.
bool WebTab::ChooseFolder(Interface& iface, QObject* owner) {
    const QString chosen =
        iface.BrowseForFolder(owner, "Select the folder where you would like the reports to be saved:");
    if (chosen.isEmpty()) return false;
    const QString folder = WithoutTrailingSeparators(chosen);
    if (!PathFits(iface, folder)) return false;
    reportFolder = folder;
    return true;
}

// The filter is description and pattern pairs separated by '|'.
bool WebTab::ChooseHtmlFile(Interface& iface, QObject* owner, bool header) {
    // The filter names both HTML extensions.
    const QString chosen =
        iface.ShowOpenDialog(owner, "HTML Files|*.html;*.htm|All Files (*.*)|*.*", "Browse for HTML file...", {});
    if (chosen.isEmpty()) return false;
    // The path is trimmed before the check and stored trimmed; header selects headerFile,
    // otherwise footerFile.
    const QString path = chosen.trimmed();
    if (!PathFits(iface, path)) return false;
    (header ? headerFile : footerFile) = path;
    return true;
}

}  // namespace kv
