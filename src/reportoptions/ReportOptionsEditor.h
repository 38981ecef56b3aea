#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/HelpTopics.h"
#include "core/UserInterface.h"
#include "reportoptions/OptionTab.h"
#include "reportoptions/Previews.h"

class QObject;

namespace kv {

struct AppContext;
class Interface;

// One tab of the strip, in the strip's order.
struct TabEntry {
    char letter;
    const char* caption;
    int frame;  // ReportFrame(frame)
    help::Topic helpTopic;
};

// The eight tabs in the order of the strip. A tab whose class is not part of the program yet
// (no factory) is left out of the strip; the others keep their order.
const std::vector<TabEntry>& TabEntries();
const TabEntry* FindTabEntry(char letter);

// Loaders and savers run in this order.
inline constexpr char kLoadSaveOrder[] = "GHBFWPRD";

using TabFactory = std::function<std::unique_ptr<OptionTab>(TabContext&)>;
// The tab classes by letter. The Reports ('R') and Paper/PDF ('P') tabs join by adding theirs.
std::map<char, TabFactory> DefaultTabFactories();

// How the window is opened: "R" opens the Reports tab on the report at reportIndex (0..16),
// anything else the General tab; selectionTitle is the report selection dialog's title box.
// reportIndex is 99 after the window closed without Ok.
struct ReportOptionsOpening {
    QString startTab = "A";
    int reportIndex = 0;
    QString selectionTitle;
    // What the program lends the window. Asks whether the player scenario fields may join a
    // standings layout (standings kind "C", "P" or "A"); unset lets them join.
    std::function<bool(const QString& standingsKind)> confirmScenarioField;
    // Opens the page orientation window (the "Page Orientation..." button); unset opens it
    // directly over the report options.
    std::function<void()> showPageSetup;
};

// The report options window without its widgets: the working copies of the pool's report
// settings and report folder, the tabs over them, the window state and what its buttons do.
// Nothing reaches the pool before Ok.
class ReportOptionsEditor {
public:
    ReportOptionsEditor(AppContext& ctx, ReportOptionsOpening& opening,
                        const std::map<char, TabFactory>& factories = DefaultTabFactories());

    // Window state.
    QString OptionsChanged = "N";
    QString LoadingOptions = "Y";
    QString TabInvalid = "N";
    QString CurrentTab = "G";
    bool OkPressed = false;
    // The window that the choosers open over.
    QObject* owner = nullptr;

    bool Loading() const { return LoadingOptions == "Y"; }
    ReportOptionsOpening& Opening() { return opening_; }
    AppContext& Context() { return ctx_; }

    // The tabs shown on the strip, in its order, and the class behind each.
    const std::vector<TabEntry>& ShownTabs() const { return shown_; }
    OptionTab* Tab(char letter) const;
    template <class T>
    T* TabAs(char letter) const {
        return dynamic_cast<T*>(Tab(letter));
    }
    const TabEntry& CurrentTabEntry() const;

    WorkingStyles& Styles() { return styles_; }
    const ReportRecord& WorkingReport() const { return report_; }
    ReportRecord& WorkingReport() { return report_; }
    const FixedText<255>& WorkingReportFolder() const { return reportFolder_; }
    QString RegionWord() const;

    // The window's load: every loader in order, then the start tab. LoadingOptions stays "Y"
    // until FinishLoading, so the window can fill its controls in between.
    void Load();
    void FinishLoading();
    void LoadOptionTabs();
    void SaveOptionTabs();

    // The shown tab's validator: a refusal is shown (message, pointer) and returned so that the
    // window can put the focus on its box; TabInvalid tells the outcome.
    std::optional<Refusal> ValidateCurrentTab();
    // The refusal of the last check, while TabInvalid is "Y".
    const std::optional<Refusal>& LastRefusal() const { return lastRefusal_; }
    // The strip asks to go to another tab: a refusal of the shown tab's validator keeps it.
    std::optional<Refusal> TabChangeRefusal(char target);
    // The strip has gone to the tab.
    void TabChanged(char letter);

    // Ok: false while the shown tab refuses a value. Otherwise every saver runs, the working
    // records go to the pool and the pool is marked changed when an edit was noticed or the
    // records differ from those loaded.
    bool Ok();
    // Cancel and the close box: nothing is stored.
    void Cancel();
    // The Defaults button of the shown tab; returns the samples to redraw.
    std::vector<PreviewId> Defaults();

    // The page orientation window saved into the pool: the working copy takes its orientations,
    // so that Ok here keeps them.
    void PageOrientationsSaved();

    // A text box, check box or option button changed (the window's Change and Click handlers).
    void ControlChanged();

    // "Choose Font..." of an element and the custom-colour button of a colour setting; the
    // samples to redraw, or nothing when the chooser was cancelled or failed.
    std::optional<PreviewId> FontButton(FontElement element);
    std::optional<PreviewId> CustomColorButton(ColorSetting setting);

    // Runs an edit of the tab's controls made by the program (Defaults, a chooser, a tidied
    // value); a text box, check box or option button that it changes marks the options changed,
    // as its own handler would.
    void EditControls(OptionTab& tab, const std::function<void()>& edit);

    std::vector<SampleUpdate> Preview(PreviewId preview) const;

    // The font chooser, the colour chooser or both, over the window. Only an accepted outcome
    // leaves a choice to take; Cancel is silent and a failure is reported here.
    ChooserOutcome ShowFontColorDialog(bool font, bool color, FontChoice& chosenFont, qint32& chosenColor);
    ChooserOutcome ShowFontDialog(FontChoice& font);
    ChooserOutcome ShowColorDialog(qint32& color);

private:
    void LoadStyleElements(char letter);
    bool SaveStyleElements(char letter);
    void DefaultStyleElements(char letter);

    AppContext& ctx_;
    ReportOptionsOpening& opening_;
    ReportRecord report_;
    FixedText<255> reportFolder_;
    WorkingStyles styles_;
    TabContext tabCtx_;
    std::map<char, std::unique_ptr<OptionTab>> tabs_;
    std::vector<TabEntry> shown_;
    std::optional<Refusal> lastRefusal_;
};

// The samples that a colour list's Click redraws; "None" for the lists without samples.
PreviewId ColorListPreview(ColorSetting setting);

// Opens the window through `open` and reports a failure of its load as the openers do.
// Returns false after a failure.
bool GuardReportOptionsOpen(Interface& iface, const std::function<void()>& open);

}  // namespace kv
