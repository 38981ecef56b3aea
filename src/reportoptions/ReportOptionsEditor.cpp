/*
 * Keeps working copies of the pool's report record and report folder, builds the tabs from
 * factories over one shared TabContext, and carries out the window's load, validation, tab
 * switching, Ok, Cancel, Defaults and chooser buttons. Loading and saving walk kLoadSaveOrder,
 * moving each tab's colour and font settings between the record and styles_ alongside the tab's
 * own Load or Save. The string flags LoadingOptions, OptionsChanged and TabInvalid hold the window
 * state. ControlChanged marks a change only once FinishLoading has run, and EditControls marks one
 * when a program edit alters the values of marking controls. Ok writes to the pool only after the
 * shown tab validates.
 */
#include "reportoptions/ReportOptionsEditor.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "reportoptions/BodyTab.h"
#include "reportoptions/GeneralTab.h"
#include "reportoptions/HeaderTab.h"
#include "reportoptions/PaperTab.h"
#include "reportoptions/ReportsTab.h"
#include "reportoptions/WebTab.h"

namespace kv {

namespace {

// The longest font name kept, applied in FontButton.
constexpr int kFontNameChars = 50;

// The values of the controls whose change marks the options changed, to tell whether an edit
// made by the program changed any of them.
class MarkingValues : public ControlVisitor {
public:
    // Gathered in visit order, so two snapshots of the same tab compare element by element.
    QStringList values;
    // Only text boxes flagged as marking a change are counted; check boxes and option groups
    // always are.
    void Text(const char*, QString& text, int, bool marksChange) override {
        if (marksChange) values << text;
    }
    void Check(const char*, bool& checked) override { values << (checked ? "1" : "0"); }
    void Options(std::initializer_list<const char*>, int& selected) override { values << QString::number(selected); }
    // Lists add nothing, so a program edit that only moves a list selection never marks a change
    // through EditControls.
    void List(const char*, int&, const QStringList&) override {}
};

QStringList MarkingValuesOf(OptionTab& tab) {
    MarkingValues v;
    tab.Controls(v);
    return v.values;
}

// The error number and description of a failure caught at run time.
std::pair<int, QString> FailureOf(const std::exception_ptr& failure) {
    try {
        // Rethrowing lets the handlers sort the failure: 7 for out of memory, 5 with the
        // exception's text for other standard exceptions, and 5 with a fixed text for anything
        // else.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {7, "Out of memory"};
    } catch (const std::exception& e) {
        return {5, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {5, "Invalid procedure call or argument"};
    }
}

}  // namespace

const std::vector<TabEntry>& TabEntries() {
    // Built once on first call; each entry pairs a letter with its caption, frame number and help
    // topic.
    static const std::vector<TabEntry> tabEntries{
        {'G', "General", 0, help::ReportGeneral}, {'R', "Reports", 1, help::ReportReports},
        {'H', "Header 1", 2, help::ReportHeader1}, {'D', "Header 2", 3, help::ReportHeader2},
        {'B', "Body", 4, help::ReportBody},       {'F', "Footer", 5, help::ReportFooter},
        {'W', "Web", 6, help::ReportWeb},         {'P', "Paper/PDF", 7, help::ReportPaper},
    };
    return tabEntries;
}

const TabEntry* FindTabEntry(char letter) {
    // Returns null for a letter not in the table.
    for (const TabEntry& s : TabEntries())
        if (s.letter == letter) return &s;
    return nullptr;
}

std::map<char, TabFactory> DefaultTabFactories() {
    // One HeaderTab class serves both header tabs, told apart by the letter it is given.
    return {
        {'G', [](TabContext& c) { return std::make_unique<GeneralTab>(c); }},
        {'H', [](TabContext& c) { return std::make_unique<HeaderTab>(c, 'H'); }},
        {'D', [](TabContext& c) { return std::make_unique<HeaderTab>(c, 'D'); }},
        {'B', [](TabContext& c) { return std::make_unique<BodyTab>(c); }},
        {'F', [](TabContext& c) { return std::make_unique<FooterTab>(c); }},
        {'W', [](TabContext& c) { return std::make_unique<WebTab>(c); }},
        {'R', [](TabContext& c) { return std::make_unique<ReportsTab>(c); }},
        {'P', [](TabContext& c) { return std::make_unique<PaperTab>(c); }},
    };
}

PreviewId ColorListPreview(ColorSetting setting) { return ColorInfo(setting).preview; }

// report_ and reportFolder_ are value copies of the pool's data and are declared before tabCtx_,
// so the references tabCtx_ takes point at the copies. The lambdas capture this, so the tabs read
// the editor's loading flag and report their changes through it.
ReportOptionsEditor::ReportOptionsEditor(AppContext& ctx, ReportOptionsOpening& opening,
                                         const std::map<char, TabFactory>& factories)
    : ctx_(ctx),
      opening_(opening),
      report_(ctx.pool.Report),
      reportFolder_(ctx.pool.Setup.ReportFolder),
      tabCtx_{report_,
              reportFolder_,
              styles_,
              ctx.pool,
              ctx.colorTables,
              ctx.iface,
              opening,
              [this] { return Loading(); },
              [this] { ControlChanged(); }} {
    // Walking TabEntries keeps shown_ in strip order; a letter with no factory, or an empty one,
    // gets neither a tab nor a strip entry.
    for (const TabEntry& tabEntry : TabEntries()) {
        const auto factory = factories.find(tabEntry.letter);
        if (factory == factories.end() || !factory->second) continue;
        tabs_[tabEntry.letter] = factory->second(tabCtx_);
        shown_.push_back(tabEntry);
    }
}

OptionTab* ReportOptionsEditor::Tab(char letter) const {
    const auto it = tabs_.find(letter);
    return it == tabs_.end() ? nullptr : it->second.get();
}

const TabEntry& ReportOptionsEditor::CurrentTabEntry() const {
    // An empty or unknown CurrentTab falls back to the first entry, General.
    const TabEntry* tabEntry = CurrentTab.isEmpty() ? nullptr : FindTabEntry(CurrentTab.at(0).toLatin1());
    return tabEntry ? *tabEntry : TabEntries().front();
}

QString ReportOptionsEditor::RegionWord() const { return kv::RegionWord(ctx_.pool.Template.TemplateID); }

void ReportOptionsEditor::Load() {
    // Set first so that control changes raised while the tabs fill in do not mark the options
    // changed.
    LoadingOptions = "Y";
    OptionsChanged = "N";
    LoadOptionTabs();
    ctx_.iface.HelpContextID = help::ReportGeneral;
    // "R" opens the Reports tab (a window made without it opens on General).
    CurrentTab = opening_.startTab == "R" && Tab('R') ? "R" : "G";
    // The help topic follows the tab the window opens on.
    ctx_.iface.HelpContextID = CurrentTabEntry().helpTopic;
}

void ReportOptionsEditor::FinishLoading() {
    LoadingOptions = "N";
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ReportOptionsEditor::LoadOptionTabs() {
    // Absent tabs are skipped; a tab's style elements are loaded before its Load runs, so the tab
    // already sees them.
    for (const char letter : std::string_view(kLoadSaveOrder)) {
        OptionTab* tab = Tab(letter);
        if (!tab) continue;
        LoadStyleElements(letter);
        tab->Load();
    }
}

void ReportOptionsEditor::SaveOptionTabs() {
    for (const char letter : std::string_view(kLoadSaveOrder)) {
        OptionTab* tab = Tab(letter);
        if (!tab) continue;
        // Both are worked out before the test, so the tab's Save runs even when its styles already
        // changed.
        const bool stylesChanged = SaveStyleElements(letter);
        const bool tabChanged = tab->Save();
        if (stylesChanged || tabChanged) OptionsChanged = "Y";
    }
}

void ReportOptionsEditor::LoadStyleElements(char letter) {
    for (int k = 0; k < kColorSettingCount; ++k) {
        const auto setting = static_cast<ColorSetting>(k);
        const ColorSettingInfo& info = ColorInfo(setting);
        if (info.tab != letter) continue;
        // The stored index goes through ListIndexOrDefault against the list size, with the
        // setting's default entry given as the fallback.
        styles_.colorLists[k] = ListIndexOrDefault(ColorIndexField(report_, setting), kColorListCount, info.defaultEntry);
        styles_.customColors[k] = report_.CustomColors[static_cast<std::size_t>(k)];
    }
    for (int e = 0; e < kFontElementCount; ++e) {
        const auto element = static_cast<FontElement>(e);
        if (FontInfo(element).tab == letter) styles_.fonts[e] = ToWorkingFont(FontField(report_, element));
    }
}

bool ReportOptionsEditor::SaveStyleElements(char letter) {
    bool changed = false;
    for (int k = 0; k < kColorSettingCount; ++k) {
        const auto setting = static_cast<ColorSetting>(k);
        if (ColorInfo(setting).tab != letter) continue;
        int16_t& index = ColorIndexField(report_, setting);
        // Only a changed list index counts as a change here; custom colours and fonts are written
        // back without comparison, which is why Ok also compares the records.
        if (index != styles_.colorLists[k]) changed = true;
        index = static_cast<int16_t>(styles_.colorLists[k]);
        report_.CustomColors[static_cast<std::size_t>(k)] = styles_.customColors[k];
    }
    for (int e = 0; e < kFontElementCount; ++e) {
        const auto element = static_cast<FontElement>(e);
        if (FontInfo(element).tab == letter) StoreWorkingFont(styles_.fonts[e], FontField(report_, element));
    }
    return changed;
}

void ReportOptionsEditor::DefaultStyleElements(char letter) {
    for (int k = 0; k < kColorSettingCount; ++k) {
        const ColorSettingInfo& info = ColorInfo(static_cast<ColorSetting>(k));
        if (info.tab != letter) continue;
        styles_.colorLists[k] = info.defaultEntry;
        // The custom colour is reset to the one derived from the default entry, not left as it
        // was.
        styles_.customColors[k] = DefaultCustomColor(info.defaultEntry, ctx_.colorTables);
    }
    for (int e = 0; e < kFontElementCount; ++e) {
        const FontElementInfo& info = FontInfo(static_cast<FontElement>(e));
        if (info.tab == letter)
            styles_.fonts[e] = {info.defaultName, info.defaultBold, info.defaultItalic, info.defaultSize};
    }
}

std::optional<Refusal> ReportOptionsEditor::ValidateCurrentTab() {
    // Cleared first so that a refusal from an earlier check does not linger after a pass.
    TabInvalid = "N";
    lastRefusal_.reset();
    OptionTab* tab = Tab(CurrentTabEntry().letter);
    if (!tab) return std::nullopt;
    std::optional<Refusal> refusal;
    try {
        // Run inside EditControls so that a validator that tidies a value marks the change. A
        // thrown failure becomes a refusal made of the tab's failure text plus the error number
        // and description.
        EditControls(*tab, [&] { refusal = tab->Validate(); });
    } catch (...) {
        const auto [number, description] = FailureOf(std::current_exception());
        refusal = Refusal{tab->ValidationFailureText() + NumberedErrorTail(number, description), {}};
    }
    if (!refusal) return std::nullopt;
    ctx_.iface.SetMousePointer(PointerDefault);
    // A question answered No has said all there is to say.
    if (!refusal->message.isEmpty()) ctx_.iface.ShowMessage(refusal->message);
    TabInvalid = "Y";
    lastRefusal_ = refusal;
    return refusal;
}

std::optional<Refusal> ReportOptionsEditor::TabChangeRefusal(char target) {
    // No check runs while loading or when the shown tab is picked again.
    if (Loading() || target == CurrentTabEntry().letter) return std::nullopt;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // When the check passes, the hourglass stays on until TabChanged resets it.
    auto refusal = ValidateCurrentTab();
    if (refusal) ctx_.iface.SetMousePointer(PointerDefault);
    return refusal;
}

void ReportOptionsEditor::TabChanged(char letter) {
    if (Loading()) return;
    CurrentTab = QString(QChar::fromLatin1(letter));
    ctx_.iface.HelpContextID = CurrentTabEntry().helpTopic;
    ctx_.iface.SetMousePointer(PointerDefault);
}

bool ReportOptionsEditor::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    // A refusal leaves the pool untouched and OkPressed unset.
    if (ValidateCurrentTab()) return false;
    SaveOptionTabs();
    OkPressed = true;
    Pool& pool = ctx_.pool;
    // A Defaults press that changed only fonts or custom colours, or an edit of the background
    // image alone, marks nothing by itself; the records tell.
    const bool differ = !(report_ == pool.Report) || !(reportFolder_ == pool.Setup.ReportFolder);
    // The copy comes after the comparison, so differ weighs the working records against what the
    // pool still holds.
    pool.Report = report_;
    pool.Setup.ReportFolder = reportFolder_;
    if (OptionsChanged == "Y" || differ) pool.PoolChanged = true;
    ctx_.iface.SetMousePointer(PointerDefault);
    return true;
}

void ReportOptionsEditor::Cancel() {
    OkPressed = false;
    // Neither the pool nor the working copies are touched.
    opening_.reportIndex = 99;
}

std::vector<PreviewId> ReportOptionsEditor::Defaults() {
    // Only the shown tab is reset; its style elements are reset before its own Defaults runs, all
    // inside one change check.
    const char letter = CurrentTabEntry().letter;
    OptionTab* tab = Tab(letter);
    if (!tab) return {};
    EditControls(*tab, [&] {
        DefaultStyleElements(letter);
        tab->Defaults();
    });
    return tab->Previews();
}

void ReportOptionsEditor::PageOrientationsSaved() {
    // Only the orientation fields are taken, so other working edits survive, and Ok then writes
    // back the orientations that were just saved instead of the older ones.
    report_.PageOrientationsMode = ctx_.pool.Report.PageOrientationsMode;
    report_.PageOrientations = ctx_.pool.Report.PageOrientations;
}

void ReportOptionsEditor::ControlChanged() {
    // Ignored while loading, so filling the controls marks nothing.
    if (!Loading()) OptionsChanged = "Y";
}

void ReportOptionsEditor::EditControls(OptionTab& tab, const std::function<void()>& edit) {
    // Any difference between the two snapshots calls ControlChanged once.
    const QStringList before = MarkingValuesOf(tab);
    edit();
    if (MarkingValuesOf(tab) != before) ControlChanged();
}

ChooserOutcome ReportOptionsEditor::ShowFontColorDialog(bool font, bool color, FontChoice& chosenFont,
                                                       qint32& chosenColor) {
    ctx_.iface.SetMousePointer(PointerDefault);
    // Both choosers run when both are asked for; the last one that did not accept decides.
    ChooserResult outcome = ChooserResult::Accepted();
    if (font) {
        const ChooserResult r = ctx_.ui.ChooseFont(owner, chosenFont);
        // An accepted font leaves outcome unchanged; a cancel or failure replaces it.
        if (r.outcome != ChooserOutcome::Accepted) outcome = r;
    }
    if (color) {
        QColor chosen = ColorFromValue(chosenColor);
        // The colour dialog gives only accept or cancel, so a colour refusal counts as Cancelled
        // and never as Failed.
        if (ctx_.ui.ColorDialog(owner, chosen)) chosenColor = ValueFromColor(chosen);
        else outcome = ChooserResult::Cancelled();
    }
    // Only a failure shows a message; a cancel returns silently.
    if (outcome.outcome == ChooserOutcome::Failed) {
        ctx_.iface.ShowMessage("An error has been encountered with the font/color dialog." +
                               ErrorTail(outcome.errorNumber, outcome.errorDescription));
        ctx_.iface.SetMousePointer(PointerDefault);
    }
    return outcome.outcome;
}

ChooserOutcome ReportOptionsEditor::ShowFontDialog(FontChoice& font) {
    // A placeholder colour that no caller reads.
    qint32 unused = 0;
    return ShowFontColorDialog(true, false, font, unused);
}

ChooserOutcome ReportOptionsEditor::ShowColorDialog(qint32& color) {
    FontChoice unused;
    return ShowFontColorDialog(false, true, unused, color);
}

std::optional<PreviewId> ReportOptionsEditor::FontButton(FontElement element) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    WorkingFont& font = styles_.fonts[element];
    // The chooser starts from the trimmed name and the size as a real number.
    FontChoice choice{font.name.trimmed(), static_cast<double>(font.size), font.bold, font.italic};
    if (ShowFontDialog(choice) != ChooserOutcome::Accepted) return std::nullopt;
    // Choosing the same font again counts as a change too.
    OptionsChanged = "Y";
    // The name is trimmed again and cut to kFontNameChars characters.
    font.name = choice.name.trimmed().left(kFontNameChars);
    // Sizes are whole points from 1 to 127; halves go to the even neighbour.
    font.size = static_cast<int>(std::clamp(std::nearbyint(choice.size), 1.0, 127.0));
    font.bold = choice.bold;
    font.italic = choice.italic;
    return FontInfo(element).preview;
}

std::optional<PreviewId> ReportOptionsEditor::CustomColorButton(ColorSetting setting) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    qint32 color = styles_.customColors[setting];
    if (ShowColorDialog(color) != ChooserOutcome::Accepted) return std::nullopt;
    OptionsChanged = "Y";
    styles_.customColors[setting] = color;
    // Accepting also moves the list selection to the custom entry, so the samples and the saved
    // record use the chosen colour.
    styles_.colorLists[setting] = kColorCustom;
    return ColorInfo(setting).preview;
}

std::vector<SampleUpdate> ReportOptionsEditor::Preview(PreviewId preview) const {
    // Drawn from the working styles, so the samples show edits not yet saved.
    return PreviewSamples(preview, styles_, ctx_.colorTables);
}

bool GuardReportOptionsOpen(Interface& iface, const std::function<void()>& open) {
    try {
        open();
        return true;
    } catch (const std::bad_alloc&) {
        iface.ShowMessage(
            "Your computer is currently too low on system resources to open the Report Options window.\r\n\r\n"
            "Please close any applications, documents, or other files that you have open and try again.");
    } catch (...) {
        const auto [number, description] = FailureOf(std::current_exception());
        iface.ShowMessage("An error occurred trying to load the Report Options window." +
                          ErrorTail(number, description));
    }
    return false;
}

}  // namespace kv
