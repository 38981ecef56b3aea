#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "reportoptions/ReportOptionsEditor.h"

class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace kv {

struct AppContext;
class FieldGridModel;

// The window's named controls by name.
using ControlIndex = QHash<QString, QWidget*>;

// Report Options: the pool's report settings on the tabs of the strip ReportStrip, each a frame
// ReportFrame(n) with its own Ok, Cancel, Defaults and Help. The strip is a bar over a stack of
// frames, so a tab whose check refuses a value is never left: the bar goes back and the frame
// shown never changes. The controls are bound by name to the tab classes (ReportOptionsEditor),
// which hold every rule; this window only shows and forwards.
class frmReportOptions : public QDialog {
    Q_OBJECT
public:
    frmReportOptions(AppContext& ctx, ReportOptionsOpening& opening, QWidget* parent = nullptr,
                     const std::map<char, TabFactory>& factories = DefaultTabFactories());
    ~frmReportOptions() override;

    ReportOptionsEditor& Editor() { return editor_; }
    // Controls a tab names that its frame does not hold; empty when every control is bound.
    const QStringList& UnboundControls() const { return unbound_; }

    // The values of a tab's controls shown again after the program changed them.
    void PushControls(char letter);
    // The samples of a group redrawn from the working copies.
    void ApplyPreview(PreviewId preview);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildFrame(const TabEntry& tabEntry);
    QWidget* BuildPage(char letter);
    void BindTab(char letter, QWidget* frame);
    void BindStyleElements(char letter, QWidget* frame);
    // The Reports tab's report list, package list, filter notes and grids.
    void BindReportsTab(QWidget* frame);
    // The Paper/PDF tab's "Page Orientation..." button.
    void BindPaperTab(QWidget* frame);
    // Enabled and visible states and captions of a tab's controls as its values say.
    void ApplyStates(char letter);
    // The Reports tab's package list and grids shown again from the tab.
    void PushReportsLists();
    // The colour lists of the shown tabs get the ColorList entries.
    void FillOptionLists();

    void StripChanged(int index);
    // Moves the strip without the tab change that a click makes.
    void SetStripIndex(int index);
    void ShowFrame(int index);
    void MakeDefaultButtons();
    void FocusRefused(const Refusal& refusal);

    void PressOk();
    void PressDefaults();
    void PressHelp();
    void PressOrientation();

    ReportOptionsEditor editor_;
    QTabBar* strip_ = nullptr;
    QStackedWidget* frames_ = nullptr;
    std::map<char, QWidget*> frameOf_;
    QStringList unbound_;
    int shownIndex_ = -1;
    bool revertingStrip_ = false;
    // True while the program puts values into controls: their handlers then show no notes.
    bool pushing_ = false;
    ControlIndex controls_;
    template <class T>
    T* Named(const QString& name) const {
        return qobject_cast<T*>(controls_.value(name));
    }
    std::vector<FieldGridModel*> gridModels_;
};

// Opens the window modally (through showModal, exec when empty) with the texts of the openers
// for a failure of its load. True when it was closed by Ok.
bool OpenReportOptions(AppContext& ctx, ReportOptionsOpening& opening,
                       const std::function<int(QDialog*)>& showModal, QWidget* parent,
                       const std::map<char, TabFactory>& factories = DefaultTabFactories());

}  // namespace kv
