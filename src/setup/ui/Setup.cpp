#include "setup/ui/Setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "scoring/ScoringRules.h"
#include "setup/GeneralOptions.h"
#include "setup/PlayerFields.h"

namespace kv {

namespace {

struct TabInfo {
    const char* caption;
    char letter;
    int helpTopic;
};

// The tabs in strip order; frame index = position - 1.
constexpr TabInfo kTabs[6] = {{" General ", 'G', 13},  {" Scoring ", 'S', 14},  {" Tie Breaker ", 'T', 40},
                              {" Locations ", 'L', 45}, {" Matchups ", 'M', 46}, {" Players ", 'P', 48}};

const char* const kRoundWords[6] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};

// The lines that join the four region boxes as the semifinals pair them: 1 with 2 on the left,
// 3 with 4 on the right, and the two pairs in the middle.
class MatchupLines : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const int w = width();
        const int h = height();
        const int top = h / 4;
        const int bottom = h * 3 / 4;
        p.drawLine(0, top, w / 4, top);
        p.drawLine(0, bottom, w / 4, bottom);
        p.drawLine(w / 4, top, w / 4, bottom);
        p.drawLine(w - 1, top, w * 3 / 4, top);
        p.drawLine(w - 1, bottom, w * 3 / 4, bottom);
        p.drawLine(w * 3 / 4, top, w * 3 / 4, bottom);
        p.drawLine(w / 4, h / 2, w * 3 / 4, h / 2);
    }
};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

}  // namespace

Setup::Setup(AppContext& ctx, const QString& setupStartTab, OptionsHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("Setup");
    setWindowTitle("Options");
    setModal(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("SetupTabs");
    QWidget* (Setup::*builders[6])() = {&Setup::BuildGeneral,   &Setup::BuildScoring,  &Setup::BuildTieBreaker,
                                        &Setup::BuildLocations, &Setup::BuildMatchups, &Setup::BuildPlayers};
    for (int i = 0; i < 6; ++i) tabs_->addTab(BuildFrame(i, (this->*builders[i])()), kTabs[i].caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    connect(tabs_, &QTabWidget::currentChanged, this, &Setup::TabChanged);
    tabs_->tabBar()->installEventFilter(this);
    tabs_->installEventFilter(this);

    // Opening.
    OptionsLoading = "Y";
    OptionsChanged = "N";
    const TemplateRecord& tmpl = ctx_.pool.Template;
    regionWord_ = RegionWord(tmpl.TemplateID);
    assignment_->setTitle(regionWord_ + " Assignment");
    for (int j = 0; j < 4; ++j) quadrants_[static_cast<std::size_t>(j)]->setText(regionWord_ + QString(" %1").arg(j + 1));
    if (!tmpl.TemplateRegionNames[0].isEmpty()) {
        for (QComboBox* region : regions_)
            for (const QString& name : tmpl.TemplateRegionNames) region->addItem(name);
    }
    // An unknown PoolSize gives -1, which every per-round step treats as "leave as it is".
    roundOffset_ = kv::RoundOffset(ctx_.pool.Setup.PoolSize);
    LoadAllTabs();
    ctx_.iface.HelpContextID = kTabs[0].helpTopic;
    const int start = setupStartTab == "P" ? 5 : 0;
    tabs_->setCurrentIndex(start);
    CurrentTab = QString(QChar(kTabs[start].letter));
    ctx_.iface.HelpContextID = kTabs[start].helpTopic;
    OptionsLoading = "N";
    MakeDefaultButtons(start);
    ctx_.iface.SetMousePointer(PointerDefault);
}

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
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Sensative"); });
    return page;
}

QLineEdit* Setup::Box(QWidget* parent, const QString& name, int width, bool marks) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    RestrictToField(box, width);
    SelectTextOnFocus(box);
    if (marks) connect(box, &QLineEdit::textChanged, this, &Setup::Mark);
    return box;
}

QWidget* Setup::BuildGeneral() {
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    tourneyName_ = Box(w, "TourneyName", 30);
    year_ = Box(w, "Game_Year", 4);
    yearNote_ = MakeLabel(w, "LAB_NFLNote", kYearNote);
    contactName_ = Box(w, "Contact_Name", 30);
    contactEmail_ = Box(w, "Contact_Email", 50);
    tourneyType_ = MakeLabel(w, "LAB_TourneyType");
    tourneySize_ = MakeLabel(w, "LAB_TourneySize");
    entryStyle_ = MakeLabel(w, "LAB_EntryStyle");
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(year_);
    yearRow->addWidget(yearNote_);
    yearRow->addStretch();
    year_->setMaximumWidth(year_->fontMetrics().horizontalAdvance("00000") + 12);
    form->addRow("Tourney Name:", tourneyName_);
    form->addRow("Current Year:", yearRow);
    form->addRow("Contact Name:", contactName_);
    form->addRow("Contact Email:", contactEmail_);
    form->addRow("Tourney Type:", tourneyType_);
    form->addRow("Tourney Size:", tourneySize_);
    form->addRow("Entry Format:", entryStyle_);
    return w;
}

QWidget* Setup::BuildScoring() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);

    standard_ = new QCheckBox("Standard", w);
    standard_->setObjectName("StandardScoring");
    auto* standardFrame = new QGroupBox("Standard Options", w);
    auto* standardGrid = new QGridLayout(standardFrame);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        pointLabels_[at] = MakeLabel(standardFrame, QString("LAB_R%1").arg(i + 1));
        points_[at] = Box(standardFrame, QString("%1_Round_Points").arg(kRoundWords[i]), 2, false);
        connect(points_[at], &QLineEdit::textChanged, this, [this, at](const QString& text) {
            ctx_.files.RoundPointsEdit[at] = BoxNumber(text);
            Mark();
        });
        standardGrid->addWidget(pointLabels_[at], i, 0);
        standardGrid->addWidget(points_[at], i, 1);
    }
    scenarios_ = new QPushButton("Scenarios...", standardFrame);
    scenarios_->setObjectName("BUT_Scenarios");
    standardGrid->addWidget(scenarios_, 6, 0, 1, 2);

    seed_ = new QCheckBox("Seed", w);
    seed_->setObjectName("SeedScoring");
    auto* seedFrame = new QGroupBox("Seed Options", w);
    auto* seedForm = new QFormLayout(seedFrame);
    seedType_ = MakeList(seedFrame, "SeedScoringType", kSeedScoringTypes);
    seedForm->addRow("Points are by:", seedType_);

    underdog_ = new QCheckBox("Underdog", w);
    underdog_->setObjectName("UnderdogScoring");
    auto* underdogFrame = new QGroupBox("Underdog Options", w);
    auto* underdogGrid = new QGridLayout(underdogFrame);
    roundPoints_ = new QRadioButton("Round Points", underdogFrame);
    roundPoints_->setObjectName("UnderdogRoundScoring");
    roundPoints_->setChecked(true);
    seedDifference_ = new QRadioButton("Seed Difference", underdogFrame);
    seedDifference_->setObjectName("UnderdogSeedScoring");
    seedDifference_->installEventFilter(this);
    underdogGrid->addWidget(roundPoints_, 0, 0, 1, 2);
    underdogGrid->addWidget(seedDifference_, 1, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        underdogLabels_[at] = MakeLabel(underdogFrame, QString("LAB_R%1U").arg(i + 1));
        underdogPoints_[at] = Box(underdogFrame, QString("Underdog_%1_Round_Points").arg(kRoundWords[i]), 2);
        underdogGrid->addWidget(underdogLabels_[at], i + 2, 0);
        underdogGrid->addWidget(underdogPoints_[at], i + 2, 1);
    }

    auto* examples = new QPushButton("E&xamples...", w);
    examples->setObjectName("BUT_Examples");

    auto* columns = new QHBoxLayout;
    for (auto [check, frame] : {std::pair<QCheckBox*, QGroupBox*>{standard_, standardFrame},
                                std::pair<QCheckBox*, QGroupBox*>{seed_, seedFrame},
                                std::pair<QCheckBox*, QGroupBox*>{underdog_, underdogFrame}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(check);
        column->addWidget(frame);
        column->addStretch();
        columns->addLayout(column);
    }
    layout->addLayout(columns);
    layout->addWidget(examples, 0, Qt::AlignLeft);

    connect(standard_, &QCheckBox::toggled, this, [this] {
        Mark();
        OnStandardClicked(enables_, Checks());
        ApplyScoringEnables();
    });
    connect(seed_, &QCheckBox::toggled, this, [this] {
        Mark();
        OnSeedClicked(enables_, Checks());
        ApplyScoringEnables();
    });
    connect(seedType_, &QComboBox::currentIndexChanged, this, [this] {
        OnSeedTypeChosen(enables_, Checks());
        ApplyScoringEnables();
    });
    connect(underdog_, &QCheckBox::toggled, this, &Setup::UnderdogClicked);
    connect(roundPoints_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || undoingClick_) return;
        Mark();
        enables_.underdogBoxes = true;
        ApplyScoringEnables();
    });
    connect(seedDifference_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !undoingClick_) SeedDifferenceChosen();
    });
    connect(examples, &QPushButton::clicked, this, [this] { ShowScoringExamplesHelp(ctx_.iface); });
    connect(scenarios_, &QPushButton::clicked, this, [this] {
        if (!hooks_.openScenarios) return;
        ctx_.iface.SetMousePointer(PointerHourglass);
        hooks_.openScenarios(*this);
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    return w;
}

QWidget* Setup::BuildTieBreaker() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    breakTies_ = new QCheckBox("Use Tie Breakers", w);
    breakTies_->setObjectName("BreakTies");
    auto* frame = new QGroupBox(w);
    auto* form = new QFormLayout(frame);
    breakType_ = MakeList(frame, "BreakType", kTieBreakTimings);
    form->addRow("Break Ties:", breakType_);
    const char* const captions[3] = {"First Breaker:", "Second Breaker:", "Third Breaker:"};
    for (int n = 0; n < 3; ++n) {
        auto* list = new QComboBox(frame);
        list->setObjectName(QString("TieBreak%1").arg(n + 1));
        tieLists_[static_cast<std::size_t>(n)] = list;
        form->addRow(captions[n], list);
        connect(list, &QComboBox::currentIndexChanged, this, [this, n](int index) { TieBreakerChosen(n + 1, index); });
    }
    layout->addWidget(breakTies_);
    layout->addWidget(frame);
    connect(breakTies_, &QCheckBox::toggled, this, &Setup::BreakTiesClicked);
    return w;
}

QWidget* Setup::BuildLocations() {
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    int row = 0;
    const auto addRow = [&](QLabel* caption, int at, const QString& prefix) {
        locations_[static_cast<std::size_t>(at)] = Box(w, prefix + "_Location", 25);
        dates_[static_cast<std::size_t>(at)] = Box(w, prefix + "_Date", 20);
        grid->addWidget(caption, row, 0);
        grid->addWidget(locations_[static_cast<std::size_t>(at)], row, 1);
        grid->addWidget(dates_[static_cast<std::size_t>(at)], row, 2);
        ++row;
        grid->addWidget(MakeLabel(w, {}, "(Location)"), row, 1);
        grid->addWidget(MakeLabel(w, {}, "(Date)"), row, 2);
        ++row;
    };
    for (int region : kLocationRegionRows) {
        auto* caption = MakeLabel(w, QString("LAB_Region%1").arg(region));
        regionCaptions_[static_cast<std::size_t>(region - 1)] = caption;
        addRow(caption, region - 1, QString("Region%1").arg(region));
    }
    addRow(MakeLabel(w, {}, "Finals:"), 4, "F4");
    return w;
}

QWidget* Setup::BuildMatchups() {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);

    assignment_ = new QGroupBox(w);
    assignment_->setObjectName("Frame_Assignment");
    auto* bracket = new QGridLayout(assignment_);
    // Regions 1 and 2 on the left, 3 and 4 on the right.
    const int column[4] = {0, 0, 2, 2};
    const int row[4] = {0, 2, 0, 2};
    for (int j = 0; j < 4; ++j) {
        const auto at = static_cast<std::size_t>(j);
        auto* region = new QComboBox(assignment_);
        region->setObjectName(QString("TXT_Region%1").arg(j + 1));
        region->setEditable(true);
        region->setInsertPolicy(QComboBox::NoInsert);
        RestrictToField(region->lineEdit(), 15);
        region->lineEdit()->installEventFilter(this);
        connect(region, &QComboBox::editTextChanged, this, &Setup::Mark);
        regions_[at] = region;
        quadrants_[at] = MakeLabel(assignment_, QString("Q%1").arg(j + 1));
        bracket->addWidget(region, row[j], column[j]);
        bracket->addWidget(quadrants_[at], row[j] + 1, column[j]);
    }
    auto* lines = new MatchupLines(assignment_);
    lines->setMinimumWidth(40);
    bracket->addWidget(lines, 0, 1, 4, 1);

    auto* names = new QGroupBox("Round Names/Seed Mulitplier", w);
    auto* grid = new QGridLayout(names);
    for (int i = 0; i < 7; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString n = i < 6 ? QString::number(i + 1) : QString();
        roundLabels_[at] = MakeLabel(names, i < 6 ? "LAB_R" + n + "_Name" : "LAB_Champion_Name");
        roundNames_[at] = Box(names, i < 6 ? "TXT_Round" + n : "TXT_Champion", 15);
        grid->addWidget(roundLabels_[at], i, 0);
        grid->addWidget(roundNames_[at], i, 1);
        if (i < 6) {
            multipliers_[at] = Box(names, "Round" + n + "_SeedPlier", 2);
            multipliers_[at]->setMaximumWidth(multipliers_[at]->fontMetrics().horizontalAdvance("0000") + 12);
            grid->addWidget(multipliers_[at], i, 2);
        }
    }
    layout->addWidget(assignment_);
    layout->addWidget(names);
    return w;
}

QWidget* Setup::BuildPlayers() {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);

    auto* text = new QGroupBox("Text Fields:", w);
    auto* textForm = new QFormLayout(text);
    playerId_ = Box(text, "TXT_PlayerID", 15);
    textForm->addRow("Player ID:", playerId_);
    for (int j = 0; j < 3; ++j) {
        playerInfo_[static_cast<std::size_t>(j)] = Box(text, QString("TXT_PlayerInfo%1").arg(j + 1), 15);
        textForm->addRow(QString("Player Info%1:").arg(j + 1), playerInfo_[static_cast<std::size_t>(j)]);
    }
    routeUsing_ = MakeList(text, "RouteUsing", kRouteUsingEntries);
    textForm->addRow("Route Using:", routeUsing_);

    auto* checks = new QGroupBox("Check Boxes:", w);
    auto* grid = new QGridLayout(checks);
    auto* routeMail = new QLineEdit("Route Mail?", checks);
    routeMail->setObjectName("TXT_CheckBox");
    routeMail->setEnabled(false);
    routeDefault_ = MakeList(checks, "RouteEmailDefault", kNoYesEntries);
    playerInfo_[3] = Box(checks, "TXT_PlayerInfo4", 15);
    info4Default_ = MakeList(checks, "PlayerInfo4Default", kNoYesEntries);
    playerInfo_[4] = Box(checks, "TXT_PlayerInfo5", 15);
    info5Default_ = MakeList(checks, "PlayerInfo5Default", kNoYesEntries);
    const std::tuple<const char*, QLineEdit*, QComboBox*> rows[3] = {
        {"Standard:", routeMail, routeDefault_}, {"Player Flag1:", playerInfo_[3], info4Default_},
        {"Player Flag2:", playerInfo_[4], info5Default_}};
    int r = 0;
    for (const auto& [caption, box, list] : rows) {
        grid->addWidget(new QLabel(caption, checks), r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(new QLabel("Default:", checks), r, 2);
        grid->addWidget(list, r, 3);
        ++r;
    }
    layout->addWidget(text);
    layout->addWidget(checks);
    return w;
}

void Setup::Mark() {
    if (!Loading()) OptionsChanged = "Y";
}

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
            if (watched == bar && mouse->button() == Qt::LeftButton)
                return !AllowTabChange(bar->tabAt(mouse->position().toPoint()));
            if (watched == seedDifference_ && mouse->button() == Qt::RightButton && seedDifference_->isChecked() &&
                seedDifference_->isEnabled()) {
                AskSeedSource();
                return true;
            }
            break;
        }
        case QEvent::Wheel:
            // The wheel would switch tabs without the shown tab's check.
            if (watched == bar) return true;
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == bar || watched == tabs_) {
                if (watched == tabs_ && (key->modifiers() & Qt::ControlModifier) &&
                    (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown))
                    return true;
                const int target = TargetOfKey(watched, key->key(), key->modifiers());
                if (target >= 0) return !AllowTabChange(target);
                break;
            }
            // A region name box holding its 15 characters takes no more: the key beeps.
            for (QComboBox* region : regions_) {
                if (watched != region->lineEdit()) continue;
                const QString typed = key->text();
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
    if (watched == tabs_->tabBar() && modifiers == Qt::NoModifier) {
        if (key == Qt::Key_Left && current > 0) return current - 1;
        if (key == Qt::Key_Right && current < count - 1) return current + 1;
        return -1;
    }
    if (watched == tabs_ && (modifiers & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        const int step = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier) ? -1 : 1;
        return (current + step + count) % count;
    }
    return -1;
}

bool Setup::AllowTabChange(int target) {
    if (Loading() || target < 0 || target == tabs_->currentIndex()) return true;
    ctx_.iface.SetMousePointer(PointerHourglass);
    TabRejected = "N";
    if (ValidateCurrentTab()) return true;
    ctx_.iface.SetMousePointer(PointerDefault);
    return false;
}

void Setup::TabChanged(int index) {
    if (index == CurrentFrame || index < 0) return;
    CurrentFrame = index;
    if (Loading()) return;
    CurrentTab = QString(QChar(kTabs[index].letter));
    ctx_.iface.HelpContextID = kTabs[index].helpTopic;
    MakeDefaultButtons(index);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Setup::MakeDefaultButtons(int frame) {
    for (std::size_t f = 0; f < ok_.size(); ++f) {
        ok_[f]->setDefault(static_cast<int>(f) == frame);
        ok_[f]->setAutoDefault(static_cast<int>(f) == frame);
    }
}

bool Setup::ValidateCurrentTab() {
    if (CurrentTab == "G") return ValidateGeneralTab();
    if (CurrentTab == "S") return ValidateScoringTab();
    if (CurrentTab == "T") return ValidateTieBreakerTab();
    if (CurrentTab == "M") return ApplyMatchupChanges();
    if (CurrentTab == "P") return ValidatePlayerTab();
    return true;
}

void Setup::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    TabRejected = "N";
    if (!ValidateCurrentTab()) return;
    SaveAllTabs();
    accept();
    if (OptionsChanged == "Y") ctx_.pool.PoolChanged = true;
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Setup::Defaults() {
    if (CurrentTab == "G") SetDefaultGeneral();
    else if (CurrentTab == "S") SetDefaultPoints();
    else if (CurrentTab == "T") SetDefaultTieBreakers();
    else if (CurrentTab == "M") SetDefaultRoundNames();
    else if (CurrentTab == "P") SetDefaultPlayerFields();
}

void Setup::LoadAllTabs() {
    LoadGeneralTab();
    LoadScoringTab();
    LoadTieBreakerTab();
    LoadRoundNames();
    LoadLocationsTab();
    LoadPlayerTab();
}

void Setup::SaveAllTabs() {
    SaveGeneralTab();
    SaveScoringTab();
    SaveRegionAndRoundNames();
    SaveTieBreakerTab();
    SaveLocationsTab();
    SavePlayerTab();
}

int ShowTournamentOptions(AppContext& ctx, const QString& setupStartTab, const OptionsHooks& hooks,
                          const std::function<int(QDialog*)>& showModal, QWidget* parent) {
    ctx.iface.SetMousePointer(PointerHourglass);
    Setup dialog(ctx, setupStartTab, hooks, parent);
    return showModal ? showModal(&dialog) : dialog.exec();
}

}  // namespace kv
