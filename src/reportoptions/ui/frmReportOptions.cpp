/*
 * Runs the modal Report Options dialog. A tab strip sits over a stack of frames, one for each tab
 * the ReportOptionsEditor shows, and each frame is the tab's page plus Ok, Cancel, Defaults and
 * Help. Every named control is indexed once in controls_. Each tab's Controls visitor is run twice
 * over that index: ConnectControls binds controls to the tab's values, and PushValues writes the
 * values back into the controls. pushing_ stops handlers from reacting while values are pushed,
 * and ApplyStates then applies the tab's enable, visibility and caption states. Tab switches, Ok,
 * Defaults and closing all go through the editor, and done cancels unless Ok was pressed.
 */
#include "reportoptions/ui/frmReportOptions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "reportoptions/ReportsTab.h"
#include "reportoptions/WebTab.h"
#include "reportoptions/ui/FieldGridModel.h"
#include "reportoptions/ui/frmPage.h"
#include "reportoptions/ui/ReportOptionsPages.h"

namespace kv {

namespace {

// Binds a tab's controls to its values once: each handler keeps the value up to date and marks
// the options changed as the tab says.
class ConnectControls : public ControlVisitor {
public:
    ConnectControls(const ControlIndex& controls, ReportOptionsEditor& editor, QStringList& unbound)
        : controls_(controls), editor_(editor), unbound_(unbound) {}

    // The handler keeps a reference to the tab's own string, so the value changes as the user
    // types. When marksChange is false, the value still follows the text but the options are not
    // marked changed.
    void Text(const char* name, QString& text, int maxChars, bool marksChange) override {
        auto* box = Find<QLineEdit>(name);
        if (!box) return;
        // Only typing is limited: a longer value from the pool is shown whole, not cut.
        RestrictToField(box, maxChars, editor_.Context().iface, {.limitLength = false});
        SelectTextOnFocus(box);
        ReportOptionsEditor* editor = &editor_;
        QObject::connect(box, &QLineEdit::textChanged, box, [&text, editor, marksChange](const QString& t) {
            text = t;
            if (marksChange) editor->ControlChanged();
        });
    }
    // The handler runs on every toggle, whichever way it comes, and always marks a change.
    void Check(const char* name, bool& checked) override {
        auto* box = Find<QAbstractButton>(name);
        if (!box) return;
        ReportOptionsEditor* editor = &editor_;
        QObject::connect(box, &QAbstractButton::toggled, box, [&checked, editor](bool on) {
            checked = on;
            editor->ControlChanged();
        });
    }
    // An option's index is its position in names, so a missing control still uses up its index.
    // For example, with names {"A","B","C"} and B missing, choosing C stores 2.
    void Options(std::initializer_list<const char*> names, int& selected) override {
        int i = 0;
        ReportOptionsEditor* editor = &editor_;
        for (const char* name : names) {
            const int index = i++;
            auto* option = Find<QRadioButton>(name);
            if (!option) continue;
            // Only the button being turned on writes; the button being turned off in the same
            // exclusive group is ignored.
            QObject::connect(option, &QRadioButton::toggled, option, [&selected, editor, index](bool on) {
                if (!on) return;
                selected = index;
                editor->ControlChanged();
            });
        }
    }
    // The entries are added once here. A list change stores the index without marking a change,
    // and an index of -1 from a cleared list is ignored.
    void List(const char* name, int& selected, const QStringList& entries) override {
        auto* list = Find<QComboBox>(name);
        if (!list) return;
        list->addItems(entries);
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [&selected](int index) {
            if (index >= 0) selected = index;
        });
    }

private:
    // A control that is missing or of another type is recorded in unbound_ and returns null, so
    // that value is left unbound.
    template <class T>
    T* Find(const char* name) {
        T* widget = qobject_cast<T*>(controls_.value(QLatin1String(name)));
        if (!widget) unbound_ << name;
        return widget;
    }
    const ControlIndex& controls_;
    ReportOptionsEditor& editor_;
    QStringList& unbound_;
};

// Shows a tab's values in its controls; a control already showing its value is left alone.
class PushValues : public ControlVisitor {
public:
    explicit PushValues(const ControlIndex& controls) : controls_(controls) {}
    void Text(const char* name, QString& text, int, bool) override {
        if (auto* box = Get<QLineEdit>(name); box && box->text() != text) box->setText(text);
    }
    void Check(const char* name, bool& checked) override {
        if (auto* box = Get<QAbstractButton>(name)) box->setChecked(checked);
    }
    // Only the selected option is checked, and exclusivity unchecks the rest. If selected matches
    // no position, no button is changed.
    void Options(std::initializer_list<const char*> names, int& selected) override {
        int i = 0;
        for (const char* name : names) {
            auto* option = Get<QRadioButton>(name);
            if (option && i == selected) option->setChecked(true);
            ++i;
        }
    }
    // An index outside the list gives -1, which the bound handler ignores.
    void List(const char* name, int& selected, const QStringList&) override {
        if (auto* list = Get<QComboBox>(name)) list->setCurrentIndex(selected);
    }

private:
    // Unlike Find, a missing control is skipped without being recorded.
    template <class T>
    T* Get(const char* name) {
        return qobject_cast<T*>(controls_.value(QLatin1String(name)));
    }
    const ControlIndex& controls_;
};

// Maps a sample's alignment code: 0 is left, 1 is right, and any other value is centred. Every
// case is also vertically centred.
Qt::Alignment SampleAlignment(int alignment) {
    switch (alignment) {
        case 0: return Qt::AlignLeft | Qt::AlignVCenter;
        case 1: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignCenter;
    }
}

}  // namespace

frmReportOptions::frmReportOptions(AppContext& ctx, ReportOptionsOpening& opening, QWidget* parent,
                                   const std::map<char, TabFactory>& factories)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(ctx, opening, factories) {
    setObjectName("frmReportOptions");
    setWindowTitle("Report Options");
    setModal(true);
    // Gives the editor this dialog as its owner.
    editor_.owner = this;

    auto* layout = new QVBoxLayout(this);
    strip_ = new QTabBar(this);
    strip_->setObjectName("ReportStrip");
    strip_->setExpanding(false);
    frames_ = new QStackedWidget(this);
    frames_->setObjectName("ReportFrames");
    layout->addWidget(strip_);
    layout->addWidget(frames_);
    // Tabs are added to the strip and frames to the stack in the same order, so a strip index, a
    // stack index and a ShownTabs index all refer to the same tab.
    for (const TabEntry& tabEntry : editor_.ShownTabs()) {
        strip_->addTab(tabEntry.caption);
        QWidget* frame = BuildFrame(tabEntry);
        frameOf_[tabEntry.letter] = frame;
        // Controls are found by name many times over; they are looked up once.
        for (QWidget* w : frame->findChildren<QWidget*>())
            if (!w->objectName().isEmpty()) controls_.insert(w->objectName(), w);
        frames_->addWidget(frame);
        BindStyleElements(tabEntry.letter, frame);
        BindTab(tabEntry.letter, frame);
    }
    // Connected only after every tab is added, because adding the first tab already changes the
    // strip's current index.
    connect(strip_, &QTabBar::currentChanged, this, &frmReportOptions::StripChanged);

    // The window's load.
    FillOptionLists();
    if (auto* regions = findChild<QCheckBox*>("CB_IncludeRegions"))
        regions->setText("Include " + editor_.RegionWord().toLower() + "s");
    // All shown tabs are pushed before any preview is applied; previews then run in the load and
    // save order, for tabs that exist.
    editor_.Load();
    for (const TabEntry& tabEntry : editor_.ShownTabs()) PushControls(tabEntry.letter);
    for (const char letter : std::string_view(kLoadSaveOrder)) {
        if (OptionTab* tab = editor_.Tab(letter))
            for (PreviewId p : tab->Previews()) ApplyPreview(p);
    }
    const auto& shown = editor_.ShownTabs();
    const auto start = std::find_if(shown.begin(), shown.end(),
                                    [&](const TabEntry& s) { return s.letter == editor_.CurrentTabEntry().letter; });
    // If the editor's current tab is not among the shown tabs, the first tab is shown.
    const int startIndex = start == shown.end() ? 0 : static_cast<int>(start - shown.begin());
    strip_->setCurrentIndex(startIndex);
    ShowFrame(startIndex);
    // FinishLoading comes after all the pushes and previews, so handlers that check Loading() stay
    // quiet during them.
    editor_.FinishLoading();
    MakeDefaultButtons();
}

frmReportOptions::~frmReportOptions() {
    // The controls' handlers hold the tabs' values: the controls go before the tabs do.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Buttons are named with the frame number, for example BUT_Ok(3) for frame 3; MakeDefaultButtons
// finds the Ok buttons by that name. If a tab has no page, its frame holds only the buttons.
QWidget* frmReportOptions::BuildFrame(const TabEntry& tabEntry) {
    auto* frame = new QWidget;
    frame->setObjectName(QString("ReportFrame(%1)").arg(tabEntry.frame));
    auto* v = new QVBoxLayout(frame);
    if (QWidget* page = BuildOptionPage(tabEntry.letter)) v->addWidget(page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto add = [&](const char* name, const char* caption, void (frmReportOptions::*press)()) {
        auto* button = new QPushButton(caption, frame);
        button->setObjectName(QString("%1(%2)").arg(name).arg(tabEntry.frame));
        // Turning auto-default off keeps Enter going to the one button MakeDefaultButtons marks,
        // not to whichever button has focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, press);
        buttons->addWidget(button);
    };
    add("BUT_Ok", "&Ok", &frmReportOptions::PressOk);
    add("BUT_Cancel", "&Cancel", &frmReportOptions::reject);
    add("BUT_Reset", "&Defaults", &frmReportOptions::PressDefaults);
    add("BU_Help", "&Help", &frmReportOptions::PressHelp);
    v->addLayout(buttons);
    return frame;
}

void frmReportOptions::BindTab(char letter, QWidget* frame) {
    OptionTab* tab = editor_.Tab(letter);
    // The binder runs once for each tab, so each control gets a single handler for its value.
    ConnectControls binder(controls_, editor_, unbound_);
    tab->Controls(binder);
    // The heading samples follow the alignment list.
    if (auto* align = frame->findChild<QComboBox*>("HeadingAlign")) {
        // The heading preview is redrawn only from user changes; during loading the previews are
        // applied together at the end of the constructor.
        connect(align, &QComboBox::currentIndexChanged, this, [this] {
            if (!editor_.Loading()) ApplyPreview(PreviewId::Heading);
        });
    }
    // States follow every click and choice of the tab.
    // (A push applies them once at its end.)
    if (!editor_.Tab(letter)->States().empty()) {
        // Every button and list of the frame re-applies the tab's states. pushing_ holds this back
        // during PushControls, which applies the states once after its last write.
        const auto follow = [this, letter] {
            if (!pushing_) ApplyStates(letter);
        };
        for (auto* button : frame->findChildren<QAbstractButton*>())
            connect(button, &QAbstractButton::toggled, this, follow);
        for (auto* list : frame->findChildren<QComboBox*>())
            connect(list, &QComboBox::currentIndexChanged, this, follow);
    }
    if (letter == 'R') BindReportsTab(frame);
    if (letter == 'P') BindPaperTab(frame);
    if (letter == 'W') {
        auto* web = editor_.TabAs<WebTab>('W');
        // The chooser's result is not used: the push after EditControls shows whatever the chooser
        // left in the tab's values.
        const auto choose = [this, web](const std::function<bool()>& chooser) {
            editor_.EditControls(*web, [&] { chooser(); });
            PushControls('W');
        };
        if (auto* folder = frame->findChild<QPushButton*>("CB_ReportDir"))
            connect(folder, &QPushButton::clicked, this,
                    [this, web, choose] { choose([&] { return web->ChooseFolder(editor_.Context().iface, this); }); });
        for (const auto& [name, header] : {std::pair{"BUT_HeaderHTMLFile", true}, std::pair{"BUT_FooterHTMLFile", false}}) {
            const bool isHeader = header;
            if (auto* button = frame->findChild<QPushButton*>(name))
                connect(button, &QPushButton::clicked, this, [this, web, choose, isHeader] {
                    choose([&] { return web->ChooseHtmlFile(editor_.Context().iface, this, isHeader); });
                });
        }
    }
}

// Wires only the colour settings and font elements that belong to this tab. A colour needs both
// its list and its custom button; if either is missing, the colour is left unbound.
void frmReportOptions::BindStyleElements(char letter, QWidget* frame) {
    for (int k = 0; k < kColorSettingCount; ++k) {
        const auto setting = static_cast<ColorSetting>(k);
        const ColorSettingInfo& info = ColorInfo(setting);
        if (info.tab != letter) continue;
        auto* list = Named<QComboBox>(info.list);
        auto* custom = Named<QAbstractButton>(info.customButton);
        if (!list) unbound_ << info.list;
        if (!custom) unbound_ << info.customButton;
        if (!list || !custom) continue;
        connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int index) {
            if (index < 0) return;
            editor_.Styles().colorLists[setting] = index;
            // The page background recolours the web samples also while loading.
            if (!editor_.Loading() || setting == ColorPageBackground) ApplyPreview(ColorListPreview(setting));
        });
        // The editor returns no preview when no custom colour is picked. When one is picked,
        // selecting the custom entry also runs the list handler above, which stores the index.
        connect(custom, &QAbstractButton::clicked, this, [this, setting, list] {
            const auto preview = editor_.CustomColorButton(setting);
            if (!preview) return;
            list->setCurrentIndex(kColorCustom);
            ApplyPreview(*preview);
        });
    }
    for (int e = 0; e < kFontElementCount; ++e) {
        const auto element = static_cast<FontElement>(e);
        const FontElementInfo& info = FontInfo(element);
        if (info.tab != letter) continue;
        auto* button = Named<QAbstractButton>(info.button);
        if (!button) {
            unbound_ << info.button;
            continue;
        }
        connect(button, &QAbstractButton::clicked, this, [this, element] {
            if (const auto preview = editor_.FontButton(element)) ApplyPreview(*preview);
        });
    }
}

// Every colour list is given the same entries in the same order, so a stored index means the same
// colour in any list. Settings for tabs that are not shown are skipped.
void frmReportOptions::FillOptionLists() {
    std::vector<QComboBox*> lists;
    for (int k = 0; k < kColorSettingCount; ++k) {
        const ColorSettingInfo& info = ColorInfo(static_cast<ColorSetting>(k));
        if (frameOf_.count(info.tab) == 0) continue;
        if (auto* list = frameOf_[info.tab]->findChild<QComboBox*>(info.list)) lists.push_back(list);
    }
    for (const QString& entry : ColorList())
        for (QComboBox* list : lists) list->addItem(entry);
}

// Colour lists are set first, then the tab's values. The previous pushing_ is restored rather than
// cleared, so a push started during another push does not end the outer push's guard.
void frmReportOptions::PushControls(char letter) {
    OptionTab* tab = editor_.Tab(letter);
    QWidget* frame = frameOf_.count(letter) ? frameOf_[letter] : nullptr;
    if (!tab || !frame) return;
    for (int k = 0; k < kColorSettingCount; ++k) {
        const ColorSettingInfo& info = ColorInfo(static_cast<ColorSetting>(k));
        if (info.tab != letter) continue;
        if (auto* list = Named<QComboBox>(info.list)) list->setCurrentIndex(editor_.Styles().colorLists[k]);
    }
    const bool wasPushing = pushing_;
    pushing_ = true;
    PushValues push(controls_);
    tab->Controls(push);
    if (letter == 'R') PushReportsLists();
    pushing_ = wasPushing;
    ApplyStates(letter);
}

// A state whose name has no indexed control is skipped. A caption applies only to labels and
// buttons.
void frmReportOptions::ApplyStates(char letter) {
    OptionTab* tab = editor_.Tab(letter);
    QWidget* frame = frameOf_.count(letter) ? frameOf_[letter] : nullptr;
    if (!tab || !frame) return;
    for (const ControlState& state : tab->States()) {
        auto* widget = controls_.value(state.name);
        if (!widget) continue;
        widget->setEnabled(state.enabled);
        widget->setVisible(state.visible);
        if (!state.caption) continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(*state.caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(*state.caption);
    }
}

void frmReportOptions::BindReportsTab(QWidget* frame) {
    auto* tab = editor_.TabAs<ReportsTab>('R');
    if (!tab) return;
    // The tab can ask for a full repush of its controls, for example after choosing a report.
    tab->showChosenReport = [this] { PushControls('R'); };
    if (auto* list = frame->findChild<QComboBox*>("ReportList")) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, tab](int index) {
            if (pushing_ || editor_.Loading()) return;
            tab->ReportChosen(index);
            ApplyStates('R');
        });
    }
    // Options 1 and 2 are bound to PrintWhereInfo4 and PrintWhereInfo5, and clicking either one
    // passes its option number to the tab.
    for (int option : {1, 2}) {
        if (auto* button = frame->findChild<QRadioButton*>(QString("PrintWhereInfo%1").arg(option + 3)))
            connect(button, &QRadioButton::clicked, this, [tab, option] { tab->FilterChosen(option); });
    }
    if (auto* package = frame->findChild<QListWidget*>("PackageList")) {
        // When the tab refuses a check, the item is flipped back while pushing_ is set, so this
        // handler ignores its own revert.
        connect(package, &QListWidget::itemChanged, this, [this, tab, package](QListWidgetItem* item) {
            if (pushing_) return;
            const int k = package->row(item);
            const bool checked = item->checkState() == Qt::Checked;
            if (tab->PackageItemCheck(k, checked)) return;
            // Refused: the entry goes back.
            pushing_ = true;
            item->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
            pushing_ = false;
        });
    } else {
        unbound_ << "PackageList";
    }
    for (int k = 0; k < kFieldGridCount; ++k) {
        auto* view = frame->findChild<QTableView*>(QString("ReportFields(%1)").arg(k));
        if (!view) {
            unbound_ << QString("ReportFields(%1)").arg(k);
            continue;
        }
        // The view owns each model; gridModels_ keeps them so PushReportsLists can refresh them.
        auto* model = new FieldGridModel(*tab, k, view);
        gridModels_.push_back(model);
        view->setModel(model);
        view->setItemDelegate(new AlignmentDelegate(editor_.Context().iface, view));
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        // Column widths from the layout in twips (15 to a pixel), widened where the heading needs
        // more room in this desktop's font.
        const int widths[] = {2000, 600, 900, 500, 1000};
        for (int c = 0; c < model->columnCount(); ++c)
            view->setColumnWidth(c, std::max(widths[c] / 15, view->horizontalHeader()->sectionSizeHint(c)));
    }
}

// Rebuilds the package list from the tab, refreshes every field grid, and hides the rows the tab
// marks hidden. When called from PushControls, pushing_ is set, so setting the check states does
// not reach the itemChanged handler.
void frmReportOptions::PushReportsLists() {
    auto* tab = editor_.TabAs<ReportsTab>('R');
    QWidget* frame = frameOf_.count('R') ? frameOf_['R'] : nullptr;
    if (!tab || !frame) return;
    if (auto* package = Named<QListWidget>("PackageList")) {
        package->clear();
        for (int k = 0; k < static_cast<int>(tab->packageEntries.size()); ++k) {
            auto* item = new QListWidgetItem(tab->packageEntries[k], package);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(tab->package[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
        }
        package->setCurrentRow(0);
    }
    for (FieldGridModel* model : gridModels_) model->Refresh();
    for (int k = 0; k < kFieldGridCount; ++k) {
        auto* view = Named<QTableView>(QString("ReportFields(%1)").arg(k));
        if (!view) continue;
        const auto& rows = tab->grids[k].rows;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) view->setRowHidden(r, rows[static_cast<std::size_t>(r)].hidden);
    }
}

void frmReportOptions::BindPaperTab(QWidget* frame) {
    if (auto* button = frame->findChild<QPushButton*>("BUT_Orientation"))
        connect(button, &QPushButton::clicked, this, &frmReportOptions::PressOrientation);
    else
        unbound_ << "BUT_Orientation";
}

void frmReportOptions::PressOrientation() {
    AppContext& ctx = editor_.Context();
    const ReportOptionsOpening& opening = editor_.Opening();
    // If the opening supplies its own page setup, that runs instead of the Page Orientation
    // dialog.
    if (opening.showPageSetup) {
        opening.showPageSetup();
    } else {
        ctx.iface.SetMousePointer(PointerHourglass);
        OpenPageOrientation(ctx, {}, this);
        ctx.iface.SetMousePointer(PointerDefault);
    }
    // Its Ok wrote into the pool already; Ok here must not put the old orientations back.
    editor_.PageOrientationsSaved();
}

// Each update changes only the parts it carries: font, fore colour, back colour and alignment. For
// example, a font size of 0 becomes 1 and 200 becomes 127.
void frmReportOptions::ApplyPreview(PreviewId preview) {
    for (const SampleUpdate& u : editor_.Preview(preview)) {
        auto* label = Named<QLabel>(u.label);
        if (!label) continue;
        if (u.font) {
            QFont font(u.font->name);
            font.setPointSize(std::clamp(u.font->size, 1, 127));
            font.setBold(u.font->bold);
            font.setItalic(u.font->italic);
            label->setFont(font);
        }
        QPalette palette = label->palette();
        if (u.fore) palette.setColor(QPalette::WindowText, ColorFromValue(*u.fore));
        if (u.back) palette.setColor(QPalette::Window, ColorFromValue(*u.back));
        label->setPalette(palette);
        if (u.alignment) label->setAlignment(SampleAlignment(*u.alignment));
    }
}

// For example, if tab 0 is shown and tab 2 is clicked, the strip is set back to 0. On a refusal it
// stays there with focus on the refused control; otherwise it moves to 2 and frame 2 is shown.
void frmReportOptions::StripChanged(int index) {
    if (revertingStrip_ || index < 0 || index == shownIndex_) return;
    // The strip has moved already; the tab being left is checked first, so the strip goes back to
    // it until the check lets the change through (a refusal's message shows over the tab it is about).
    SetStripIndex(shownIndex_);
    const TabEntry& target = editor_.ShownTabs()[static_cast<std::size_t>(index)];
    const char leaving = editor_.CurrentTabEntry().letter;
    const auto refusal = editor_.TabChangeRefusal(target.letter);
    PushControls(leaving);  // the check may have tidied a value it accepted
    if (refusal) {
        FocusRefused(*refusal);
        return;
    }
    SetStripIndex(index);
    ShowFrame(index);
}

// revertingStrip_ makes StripChanged ignore the currentChanged signal this setCurrentIndex emits.
void frmReportOptions::SetStripIndex(int index) {
    revertingStrip_ = true;
    strip_->setCurrentIndex(index);
    revertingStrip_ = false;
}

// shownIndex_ and the editor's current tab are updated together, so the Ok button chosen as
// default belongs to the frame now shown.
void frmReportOptions::ShowFrame(int index) {
    const TabEntry& tabEntry = editor_.ShownTabs()[static_cast<std::size_t>(index)];
    frames_->setCurrentIndex(index);
    shownIndex_ = index;
    editor_.TabChanged(tabEntry.letter);
    MakeDefaultButtons();
}

void frmReportOptions::MakeDefaultButtons() {
    // Enter presses the shown frame's Ok; Escape is the dialog's own Cancel.
    const int frame = editor_.CurrentTabEntry().frame;
    // Only the Ok button whose name carries the current frame number becomes the default; every
    // other frame's Ok is cleared.
    for (auto* button : findChildren<QPushButton*>()) {
        if (!button->objectName().startsWith("BUT_Ok(")) continue;
        button->setDefault(button->objectName() == QString("BUT_Ok(%1)").arg(frame));
    }
}

// A refusal with no control name moves no focus. A table view's refused cell has a 1-based row,
// and 0 means no cell: for example, row 3 selects model row 2 in the given column.
void frmReportOptions::FocusRefused(const Refusal& refusal) {
    if (refusal.control.isEmpty()) return;
    if (auto* view = findChild<QTableView*>(refusal.control)) {
        const auto* tab = editor_.TabAs<ReportsTab>('R');
        if (tab && tab->refusedCell.row > 0 && view->model()) {
            const QModelIndex cell = view->model()->index(tab->refusedCell.row - 1, tab->refusedCell.column);
            view->setCurrentIndex(cell);
            view->setFocus();
        }
        return;
    }
    if (auto* box = findChild<QLineEdit*>(refusal.control)) SelectAllText(box);
}

void frmReportOptions::PressOk() {
    const char letter = editor_.CurrentTabEntry().letter;
    // The push runs whether or not Ok closes the dialog, because Ok may have tidied the values it
    // accepted.
    const bool closed = editor_.Ok();
    PushControls(letter);
    if (closed) accept();
    else if (editor_.LastRefusal()) FocusRefused(*editor_.LastRefusal());
}

void frmReportOptions::PressDefaults() {
    // Defaults returns the previews it changed. They are applied after the push, so the samples
    // match the reset lists.
    const std::vector<PreviewId> previews = editor_.Defaults();
    PushControls(editor_.CurrentTabEntry().letter);
    for (PreviewId p : previews) ApplyPreview(p);
}

void frmReportOptions::PressHelp() {
    AppContext& ctx = editor_.Context();
    // The help topic is taken from the tab shown when Help or F1 is pressed.
    ctx.iface.HelpContextID = editor_.CurrentTabEntry().helpTopic;
    ctx.iface.ShowHelp("Sensative");
}

void frmReportOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        PressHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept, reject and closing the window all pass through done, so every close other than Ok
// cancels the editor.
void frmReportOptions::done(int result) {
    if (!editor_.OkPressed) editor_.Cancel();
    QDialog::done(result);
}

bool OpenReportOptions(AppContext& ctx, ReportOptionsOpening& opening, const std::function<int(QDialog*)>& showModal,
                       QWidget* parent, const std::map<char, TabFactory>& factories) {
    bool ok = false;
    GuardReportOptionsOpen(ctx.iface, [&] {
        frmReportOptions window(ctx, opening, parent, factories);
        if (showModal) showModal(&window);
        else window.exec();
        // OkPressed is read while the window still exists; the window is destroyed when the
        // guarded call returns.
        ok = window.Editor().OkPressed;
    });
    return ok;
}

}  // namespace kv
