/*
 * Builds and runs the modal Options dialog: six tabs whose controls come from the shared control
 * groups, each wrapped in a page with its own Ok, Cancel, Defaults and Help buttons. The
 * constructor fills every tab from the pool while OptionsLoading is "Y", so the change handlers,
 * all routed to Mark, do not set OptionsChanged during that fill. Every way of leaving the shown
 * tab (a click, arrow keys, Ctrl+Tab) passes through eventFilter and AllowTabChange, which run
 * that tab's check and swallow the event when the check refuses. Ok checks only the shown tab,
 * then saves every tab and sets PoolChanged only when a change was marked.
 */
#include "setup/ui/Setup.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/NumericText.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"
#include "scoring/ScoringRules.h"
#include "setup/GeneralOptions.h"
#include "setup/PlayerFields.h"

namespace kv {

namespace {

// One tab's caption, its letter, and its help topic. CurrentTab holds the letter, and
// ValidateCurrentTab and Defaults choose their branch by it.
struct TabInfo {
    const char* caption;
    char letter;
    help::Topic helpTopic;
};

// The tabs in strip order; frame index = position - 1.
constexpr TabInfo kTabs[6] = {{" General ", 'G', help::SetupGeneral},       {" Scoring ", 'S', help::SetupScoring},
                              {" Tie Breaker ", 'T', help::SetupTieBreakers}, {" Locations ", 'L', help::SetupLocations},
                              {" Matchups ", 'M', help::SetupMatchups},       {" Players ", 'P', help::SetupPlayers}};

}  // namespace

// The tab named by setupStartTab opens first: "P" opens Players, and any other value opens
// General.
Setup::Setup(AppContext& ctx, const QString& setupStartTab, OptionsHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("Setup");
    setWindowTitle("Options");
    setModal(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SetupTabs");
    QWidget* (Setup::*builders[6])() = {&Setup::BuildGeneral,   &Setup::BuildScoring,  &Setup::BuildTieBreaker,
                                        &Setup::BuildLocations, &Setup::BuildMatchups, &Setup::BuildPlayers};
    // The builder is taken out of the array before the call: gcc's sanitizers, given the array
    // element itself, read the index before it is set.
    for (int i = 0; i < 6; ++i) {
        const auto build = builders[i];
        // Frame i is paired with kTabs[i]. The Ok and Cancel arrays and the button names rely on
        // this index.
        tabs_->addTab(BuildFrame(i, (this->*build)()), kTabs[i].caption);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    // The filters go on after all six tabs exist, so adding the tabs runs no tab check.
    connect(tabs_, &QTabWidget::currentChanged, this, &Setup::TabChanged);
    tabs_->tabBar()->installEventFilter(this);
    tabs_->installEventFilter(this);

    // Opening.
    OptionsLoading = "Y";
    // OptionsChanged starts at "N" so that only edits made after loading count as changes.
    OptionsChanged = "N";
    const TemplateRecord& tmpl = ctx_.pool.Template;
    regionWord_ = RegionWord(tmpl.TemplateID);
    matchups_.assignment->setTitle(regionWord_ + " Assignment");
    matchups_.SetRegionWord(regionWord_, tmpl.TemplateRegionNames);
    // An unknown PoolSize gives -1, which every per-round step treats as "leave as it is".
    roundOffset_ = kv::RoundOffset(ctx_.pool.Setup.PoolSize);
    LoadAllTabs();
    ctx_.iface.HelpContextID = kTabs[0].helpTopic;
    // setCurrentIndex fires TabChanged while loading is still on, and TabChanged returns early
    // then. For that reason the tab letter, help topic and default button are set here by hand.
    const int start = setupStartTab == "P" ? 5 : 0;
    tabs_->setCurrentIndex(start);
    CurrentTab = QString(QChar(kTabs[start].letter));
    ctx_.iface.HelpContextID = kTabs[start].helpTopic;
    SetWindowHelpTopic(this, ctx_.iface, kTabs[start].helpTopic);
    OptionsLoading = "N";
    MakeDefaultButtons(start);
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Wraps a tab's content in a page, with a stretch that keeps the buttons at the bottom. Each
// button gets a per-frame object name such as "BUT_Ok(3)".
QWidget* Setup::BuildFrame(int frame, QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(QString("SetupFrame(%1)").arg(frame));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(content);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto add = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(caption, page);
        button->setObjectName(QString("%1(%2)").arg(name).arg(frame));
        buttons->addWidget(button);
        return button;
    };
    const auto f = static_cast<std::size_t>(frame);
    ok_[f] = add("BUT_Ok", "&Ok");
    cancel_[f] = add("BUT_Cancel", "&Cancel");
    QPushButton* defaults = add("BUT_Defaults", "&Defaults");
    QPushButton* help = add("BUT_Help", "&Help");
    // The Locations tab has no Defaults.
    if (kTabs[frame].letter == 'L') defaults->hide();
    layout->addLayout(buttons);
    connect(ok_[f], &QPushButton::clicked, this, &Setup::Ok);
    connect(cancel_[f], &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &Setup::Defaults);
    // Help shows the same fixed topic on every tab. The per-tab topic is only set as the window's
    // help context.
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Sensative"); });
    return page;
}

template <std::size_t N>
void Setup::MarkOnChange(const std::array<QLineEdit*, N>& boxes) {
    for (QLineEdit* box : boxes) connect(box, &QLineEdit::textChanged, this, &Setup::Mark);
}

QWidget* Setup::BuildGeneral() {
    auto* w = new QWidget;
    general_.Build(w, new QFormLayout(w), ctx_.iface);
    MarkOnChange(general_.Boxes());
    return w;
}

QWidget* Setup::BuildScoring() {
    // RoundPointsEdit becomes the working copy of the six standard points, which the scoring
    // handlers keep in step with the boxes.
    scoring_ = new ScoringControls(ctx_.iface, ctx_.files.RoundPointsEdit, this);
    scoring_->loading = [this] { return Loading(); };
    scoring_->changed = [this] { Mark(); };
    scoring_->refuse = [this](QWidget* focus, const QString& message) { return Refuse(focus, message); };
    // Each check the scoring handlers start clears the refusal flag first, just as AllowTabChange
    // and Ok do.
    scoring_->startCheck = [this] { TabRejected = "N"; };
    if (hooks_.openScenarios) scoring_->openScenarios = [this] { hooks_.openScenarios(*this); };
    // Built without a parent. The page layout in BuildFrame takes ownership.
    return scoring_->Build(nullptr);
}

QWidget* Setup::BuildTieBreaker() {
    tieBreakers_ = new TieBreakerControls(ctx_.iface, this);
    tieBreakers_->changed = [this] { Mark(); };
    tieBreakers_->defaultChoice = [this] { return DefaultTieBreakerChoice(); };
    return tieBreakers_->Build(nullptr);
}

QWidget* Setup::BuildLocations() {
    QWidget* w = locations_.Build(nullptr, ctx_.iface);
    MarkOnChange(locations_.locations);
    MarkOnChange(locations_.dates);
    return w;
}

QWidget* Setup::BuildMatchups() {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->addWidget(matchups_.BuildRegions(w, ctx_.iface));
    layout->addWidget(matchups_.BuildRoundNames(w, ctx_.iface));
    for (QComboBox* region : matchups_.regions) {
        // The filter enforces the 15-character limit on region names in eventFilter.
        region->lineEdit()->installEventFilter(this);
        connect(region, &QComboBox::editTextChanged, this, &Setup::Mark);
    }
    MarkOnChange(matchups_.roundNames);
    MarkOnChange(matchups_.multipliers);
    return w;
}

QWidget* Setup::BuildPlayers() {
    QWidget* w = players_.Build(nullptr, ctx_.iface);
    MarkOnChange(players_.info);
    connect(players_.playerId, &QLineEdit::textChanged, this, &Setup::Mark);
    return w;
}

void Setup::Mark() {
    if (!Loading()) OptionsChanged = "Y";
}

// Returns false so that a call of the form check || Refuse(...) gives false when the check fails.
// A line edit gets its text selected, and any other control just gets the focus.
bool Setup::Refuse(QWidget* focus, const QString& message) {
    TabRejected = "Y";
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage(message);
    if (auto* box = qobject_cast<QLineEdit*>(focus)) SelectAllText(box);
    else if (focus) focus->setFocus();
    return false;
}

bool Setup::eventFilter(QObject* watched, QEvent* event) {
    QTabBar* bar = tabs_ ? tabs_->tabBar() : nullptr;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // tabAt gives -1 for a click outside any tab. AllowTabChange accepts -1, so that click
            // passes through.
            if (watched == bar && mouse->button() == Qt::LeftButton)
                return !AllowTabChange(bar->tabAt(mouse->position().toPoint()));
            break;
        }
        case QEvent::Wheel:
            // The wheel would switch tabs without the shown tab's check.
            if (watched == bar) return true;
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == bar || watched == tabs_) {
                // Ctrl+PageUp and Ctrl+PageDown would switch tabs in the tab widget's own
                // handling. They are swallowed rather than checked.
                if (watched == tabs_ && (key->modifiers() & Qt::ControlModifier) &&
                    (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown))
                    return true;
                const int target = TargetOfKey(watched, key->key(), key->modifiers());
                if (target >= 0) return !AllowTabChange(target);
                break;
            }
            // A region name box holding its 15 characters takes no more: the key beeps.
            for (QComboBox* region : matchups_.regions) {
                if (watched != region->lineEdit()) continue;
                const QString typed = key->text();
                // Only printable keys are refused. Backspace, Delete and arrows give empty or
                // non-printable text and still edit a full box.
                if (!typed.isEmpty() && typed.at(0).isPrint() && region->currentText().size() == 15) {
                    ctx_.ui.Beep();
                    return true;
                }
            }
            break;
        }
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

int Setup::TargetOfKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers) const {
    const int current = tabs_->currentIndex();
    const int count = tabs_->count();
    // On the tab bar, the arrows move one tab and stop at the ends without wrapping.
    if (watched == tabs_->tabBar() && modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Left && current > 0) return current - 1;
        if (key == Qt::Key_Right && current < count - 1) return current + 1;
        return -1;
    }
    if (watched == tabs_ && (modifiers & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        // Ctrl+Tab and Ctrl+Shift+Tab wrap around. With count 6, Ctrl+Shift+Tab from 0 gives
        // (0-1+6)%6 = 5, and Ctrl+Tab from 5 gives (5+1+6)%6 = 0.
        const int step = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? -1 : 1;
        return (current + step + count) % count;
    }
    return -1;
}

bool Setup::AllowTabChange(int target) {
    // No check runs while loading, for a click outside any tab, or for a click on the tab already
    // shown.
    if (Loading() || target < 0 || target == tabs_->currentIndex()) return true;
    ctx_.iface.SetMousePointer(PointerHourglass);
    TabRejected = "N";
    // On success the hourglass stays, and TabChanged sets the pointer back once the switch is
    // done.
    if (ValidateCurrentTab()) return true;
    ctx_.iface.SetMousePointer(PointerDefault);
    return false;
}

void Setup::TabChanged(int index) {
    // CurrentFrame skips a repeated signal for the same frame. It is still updated while loading,
    // so later comparisons stay right.
    if (index == CurrentFrame || index < 0) return;
    CurrentFrame = index;
    if (Loading()) return;
    CurrentTab = QString(QChar(kTabs[index].letter));
    ctx_.iface.HelpContextID = kTabs[index].helpTopic;
    SetWindowHelpTopic(this, ctx_.iface, kTabs[index].helpTopic);
    MakeDefaultButtons(index);
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Only the shown page's Ok is default, so Enter presses the Ok on the visible page.
void Setup::MakeDefaultButtons(int frame) {
    for (std::size_t f = 0; f < ok_.size(); ++f) {
        ok_[f]->setDefault(static_cast<int>(f) == frame);
        ok_[f]->setAutoDefault(static_cast<int>(f) == frame);
    }
}

bool Setup::ValidateCurrentTab() {
    const RefuseFn refuse = [this](QWidget* focus, const QString& message) { return Refuse(focus, message); };
    // The Locations tab has no check and falls through to true.
    if (CurrentTab == "G") return IsNumericText(general_.year->text()) || Refuse(general_.year, kYearInvalid);
    if (CurrentTab == "S") return scoring_->Validate();
    if (CurrentTab == "T") return tieBreakers_->Validate(refuse);
    // For Matchups, the check is ApplyMatchupChanges, and its result decides whether the tab may
    // be left.
    if (CurrentTab == "M") return ApplyMatchupChanges();
    if (CurrentTab == "P")
        return !PlayerIdMissing(players_.Form(ctx_.pool.Setup)) || Refuse(players_.playerId, kPlayerIdRequired);
    return true;
}

void Setup::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    TabRejected = "N";
    // Only the shown tab is checked here. The other tabs were checked when they were left.
    if (!ValidateCurrentTab()) return;
    SaveAllTabs();
    accept();
    // PoolChanged is set only after accept, and only when some handler marked a change outside
    // loading.
    if (OptionsChanged == "Y") ctx_.pool.PoolChanged = true;
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Locations has no branch, matching its hidden Defaults button.
void Setup::Defaults() {
    if (CurrentTab == "G") general_.Show(DefaultGeneralForm(QDate::currentDate().year()));
    else if (CurrentTab == "S") scoring_->SetDefaults(roundOffset_);
    else if (CurrentTab == "T") tieBreakers_->SetDefaults();
    else if (CurrentTab == "M") SetDefaultRoundNames();
    else if (CurrentTab == "P") players_.Show(DefaultPlayerFieldsForm());
}

void Setup::LoadAllTabs() {
    general_.Load(ctx_.pool, QDate::currentDate().year());
    scoring_->Load(ctx_.pool.Setup, roundOffset_);
    LoadTieBreakerTab();
    LoadRoundNames();
    locations_.Load(ctx_.pool.Setup);
    players_.Show(LoadPlayerFieldsForm(ctx_.pool.Setup));
}

void Setup::SaveAllTabs() {
    SaveGeneralTab();
    SaveScoringTab();
    SaveRegionAndRoundNames();
    SaveTieBreakerTab();
    locations_.Store(ctx_.pool.Setup);
    SavePlayerTab();
}

int ShowTournamentOptions(AppContext& ctx, const QString& setupStartTab, const OptionsHooks& hooks,
                          const std::function<int(QDialog*)>& showModal, QWidget* parent) {
    // The hourglass covers the dialog's construction and loading. The constructor's last step sets
    // the pointer back to default.
    ctx.iface.SetMousePointer(PointerHourglass);
    Setup dialog(ctx, setupStartTab, hooks, parent);
    // showModal replaces exec when it is given. Either way the result is returned as is.
    return showModal ? showModal(&dialog) : dialog.exec();
}

}  // namespace kv
