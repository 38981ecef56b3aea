#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/ColorTable.h"
#include "core/FixedText.h"
#include "core/NumericText.h"
#include "core/ReportRecord.h"
#include "reportoptions/StyleElements.h"

namespace kv {

class Interface;
struct Pool;
struct ReportOptionsOpening;

// What the tabs of the report options work on: working copies of the report settings and of the
// report folder (the pool's records change only at Ok), the working fonts, custom colours and
// colour lists, what they read of the pool, the helpers for messages and questions, how the
// window was opened, and the window's change flag.
struct TabContext {
    ReportRecord& report;
    FixedText<255>& reportFolder;
    WorkingStyles& styles;
    const Pool& pool;
    const ColorTables& colors;
    Interface& iface;
    ReportOptionsOpening& opening;
    // True while the window fills its controls (LoadingOptions "Y").
    std::function<bool()> loading;
    // Marks the options changed unless the window is loading (an edit a handler notices).
    std::function<void()> markChanged;
};

// A value the validator refused: the message and the control that gets the focus.
struct Refusal {
    QString message;
    QString control;
    bool operator==(const Refusal&) const = default;
};

// How a control is shown besides its value: enabled, visible and, where set, its caption.
struct ControlState {
    QString name;
    bool enabled = true;
    bool visible = true;
    std::optional<QString> caption;
};

// Walks a tab's controls by their names, each with the member that holds its value. The window
// binds the widgets through it; the logic compares values through it.
class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;
    // A text box of at most maxChars characters; its Change marks the options changed unless
    // marksChange is false.
    virtual void Text(const char* name, QString& text, int maxChars, bool marksChange = true) = 0;
    // A check box; its Click marks the options changed.
    virtual void Check(const char* name, bool& checked) = 0;
    // Option buttons of which exactly one is selected; a Click marks the options changed.
    virtual void Options(std::initializer_list<const char*> names, int& selected) = 0;
    // A drop-down list with its entries; the saver compares its selection with the record.
    virtual void List(const char* name, int& selected, const QStringList& entries) = 0;
};

// One tab of the report options window: its loader, saver, validator and defaults over the
// working copies, and its controls. The colour lists, fonts and custom colours of the tab's
// style elements (StyleElements.h) are loaded, saved and defaulted by the window's frame; a tab
// handles only its other controls.
class OptionTab {
public:
    explicit OptionTab(TabContext& ctx) : ctx_(ctx) {}
    virtual ~OptionTab() = default;
    OptionTab(const OptionTab&) = delete;
    OptionTab& operator=(const OptionTab&) = delete;

    // Records into the controls' values.
    virtual void Load() = 0;
    // Controls' values into the working records; true when a list differs from the record.
    virtual bool Save() = 0;
    // The first refused value, if any. It may tidy a value it accepts (the folder's separators).
    virtual std::optional<Refusal> Validate() = 0;
    // Default values into the controls only.
    virtual void Defaults() = 0;
    virtual void Controls(ControlVisitor& visitor) = 0;
    // The sentence of the message shown when the validator fails at run time.
    virtual QString ValidationFailureText() const = 0;
    // The sample groups redrawn after loading and after Defaults.
    virtual std::vector<PreviewId> Previews() const = 0;
    // The enabled and visible states and captions that follow the values; the window applies
    // them after loading, after Defaults and after every change of the tab's controls.
    virtual std::vector<ControlState> States() const { return {}; }

protected:
    TabContext& ctx_;
};

// The check of a number box: not numeric gives notNumeric, a value outside min..max outOfRange.
std::optional<Refusal> CheckNumberBox(const QString& text, const char* control, double min, double max,
                                      const QString& notNumeric, const QString& outOfRange);

// A stored list index as the list shows it: an index outside 0..count-1 (a damaged pool) shows
// the fallback entry, and the saver then stores that.
int ListIndexOrDefault(int stored, int count, int fallback);

}  // namespace kv
