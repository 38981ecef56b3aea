/*
 * Dialog that edits the tournament history table held in ctx_.history. Three mode buttons decide
 * where the year comes from: a free text box in Add mode, or a list of existing years in Update
 * and Delete. Choosing a year loads its entry into the boxes through ShowHistoryEntry. Ok gathers
 * the boxes into a HistoryForm, validates it except when deleting, and hands it to
 * SaveHistoryEntry or DeleteHistoryEntry. The loading_ flag keeps the year list's change signal
 * from loading entries while the constructor fills it.
 */
#include "shell/ui/History.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/NamedButton.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

namespace {

// Each box gets an object name, a width limit through RestrictToField, and select-all when it
// takes focus.
QLineEdit* HistoryField(QWidget* parent, const char* name, int width, Interface& iface) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    RestrictToField(box, width, iface);
    SelectTextOnFocus(box);
    return box;
}

}  // namespace

// With addOnly the mode buttons are hidden, so the dialog stays in Add mode. BUT_Ok's initial
// "Add" label matches the default mode_.
History::History(AppContext& ctx, bool addOnly, QWidget* parent, std::function<void(const QString&)> runReport)
    : QDialog(parent), ctx_(ctx), runReport_(std::move(runReport)) {
    setObjectName("History");
    SetWindowHelpTopic(this, ctx.iface, help::TournamentHistory);
    setWindowTitle("Tournament History");

    IO_Add = new QRadioButton("&Add", this);
    IO_Add->setObjectName("IO_Add");
    IO_Update = new QRadioButton("&Update", this);
    IO_Update->setObjectName("IO_Update");
    IO_Delete = new QRadioButton("&Delete", this);
    IO_Delete->setObjectName("IO_Delete");
    // Add starts checked and Year_List starts hidden, matching mode_'s default of Add.
    IO_Add->setChecked(true);
    auto* modes = new QHBoxLayout;
    for (QRadioButton* b : {IO_Add, IO_Update, IO_Delete}) {
        modes->addWidget(b);
        b->setVisible(!addOnly);
    }
    modes->addStretch();

    TXT_Year = HistoryField(this, "TXT_Year", 4, ctx_.iface);
    Year_List = new QComboBox(this);
    Year_List->setObjectName("Year_List");
    Year_List->hide();
    auto* yearLabel = new QLabel("Tournament &Year:", this);
    yearLabel->setBuddy(TXT_Year);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(TXT_Year);
    yearRow->addWidget(Year_List);
    yearRow->addStretch();

    auto* champion = new QGroupBox("&Champion", this);
    TXT_Winner = HistoryField(champion, "TXT_Winner", 20, ctx_.iface);
    TXT_Winner_Score = HistoryField(champion, "TXT_Winner_Score", 3, ctx_.iface);
    TXT_Coach = HistoryField(champion, "TXT_Coach", 30, ctx_.iface);
    auto* championForm = new QFormLayout(champion);
    championForm->addRow("Team:", TXT_Winner);
    championForm->addRow("Score:", TXT_Winner_Score);
    championForm->addRow("Coach:", TXT_Coach);

    auto* runnerUp = new QGroupBox("&Runner-up", this);
    TXT_Loser = HistoryField(runnerUp, "TXT_Loser", 20, ctx_.iface);
    TXT_Loser_Score = HistoryField(runnerUp, "TXT_Loser_Score", 3, ctx_.iface);
    auto* runnerUpForm = new QFormLayout(runnerUp);
    runnerUpForm->addRow("Team:", TXT_Loser);
    runnerUpForm->addRow("Score:", TXT_Loser_Score);

    auto* mvp = new QGroupBox("&MVP", this);
    TXT_MVP = HistoryField(mvp, "TXT_MVP", 25, ctx_.iface);
    TXT_MVP_Team = HistoryField(mvp, "TXT_MVP_Team", 20, ctx_.iface);
    NOMVP = new QCheckBox("No MVP selected this year", mvp);
    NOMVP->setObjectName("NOMVP");
    auto* mvpForm = new QFormLayout(mvp);
    mvpForm->addRow("Player:", TXT_MVP);
    mvpForm->addRow("From:", TXT_MVP_Team);
    mvpForm->addRow(QString(), NOMVP);

    BUT_Ok = NamedPushButton(this, "BUT_Ok", "Add");
    BUT_Ok->setDefault(true);
    auto* cancel = NamedPushButton(this, "BUT_Cancel", "&Cancel");
    BUT_Print = NamedPushButton(this, "BUT_Print", "&Print...");
    // The history report runs through the report runner; without one there is nothing to print.
    BUT_Print->setEnabled(static_cast<bool>(runReport_));
    auto* help = NamedPushButton(this, "BUT_Help", "&Help");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BUT_Ok, cancel, BUT_Print, help}) buttons->addWidget(b);
    buttons->addStretch();

    auto* fields = new QVBoxLayout;
    fields->addLayout(modes);
    fields->addLayout(yearRow);
    fields->addWidget(champion);
    fields->addWidget(runnerUp);
    fields->addWidget(mvp);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // clicked is emitted on the user's action but not by setChecked, so only the user switches
    // modes.
    connect(IO_Add, &QRadioButton::clicked, this, [this] { SetMode(HistoryMode::Add); });
    connect(IO_Update, &QRadioButton::clicked, this, [this] { SetMode(HistoryMode::Update); });
    connect(IO_Delete, &QRadioButton::clicked, this, [this] { SetMode(HistoryMode::Delete); });
    // Clearing and filling the list also emit this signal; YearClicked ignores it while loading_
    // is set.
    connect(Year_List, &QComboBox::currentIndexChanged, this, [this] { YearClicked(); });
    connect(NOMVP, &QCheckBox::clicked, this, [this](bool checked) { checked ? NoMvpOn() : NoMvpOff(); });
    connect(BUT_Ok, &QPushButton::clicked, this, &History::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Print, &QPushButton::clicked, this, &History::Print);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // loading_ is raised around the initial fill so the index changes it causes do not load an
    // entry or raise "No matches found!".
    loading_ = true;
    ClearHistoryFields();
    FillYearList();
    loading_ = false;
    ctx_.iface.SetMousePointer(PointerDefault);
}

void History::SetFinalists(const QString& champion, const QString& runnerUp) {
    TXT_Winner->setText(RightTrimmed(champion));
    TXT_Loser->setText(RightTrimmed(runnerUp));
}

void History::ClearHistoryFields() {
    // The year box resets to the pool's tournament year, right-trimmed. NoMvpOff clears and
    // re-enables both MVP boxes.
    TXT_Year->setText(RightTrimmed(ctx_.pool.Setup.TournamentYear.Text()));
    for (QLineEdit* box : {TXT_Winner, TXT_Winner_Score, TXT_Coach, TXT_Loser, TXT_Loser_Score}) box->clear();
    NOMVP->setChecked(false);
    NoMvpOff();
}

// The newest year is selected first. Update and Delete are disabled when there are no years, so
// the list is never shown empty through them.
void History::FillYearList() {
    Year_List->clear();
    Year_List->addItems(HistoryYearsNewestFirst(ctx_.history));
    if (Year_List->count() > 0) Year_List->setCurrentIndex(0);
    const bool any = Year_List->count() > 0;
    IO_Update->setEnabled(any);
    IO_Delete->setEnabled(any);
}

// Add restores the free year box and clears every field. Update and Delete show the list and load
// the selected year's entry at once, under an hourglass pointer.
void History::SetMode(HistoryMode mode) {
    mode_ = mode;
    if (mode == HistoryMode::Add) {
        BUT_Ok->setText("Add");
        TXT_Year->show();
        Year_List->hide();
        ClearHistoryFields();
        return;
    }
    BUT_Ok->setText(mode == HistoryMode::Update ? "Update" : "Delete");
    TXT_Year->hide();
    Year_List->show();
    ctx_.iface.SetMousePointer(PointerHourglass);
    ShowHistoryEntry();
    ctx_.iface.SetMousePointer(PointerDefault);
}

// The entry is reloaded only when the selected year differs from the last one seen; previousYear_
// is updated either way.
void History::YearClicked() {
    if (loading_) return;
    shownYear_ = Year_List->currentText();
    if (shownYear_ != previousYear_) {
        ctx_.iface.SetMousePointer(PointerHourglass);
        ShowHistoryEntry();
        ctx_.iface.SetMousePointer(PointerDefault);
    }
    previousYear_ = shownYear_;
}

// The year comes from the widget the mode shows. A year not in the table is silent in Add mode and
// an error in the other modes.
void History::ShowHistoryEntry() {
    const QString year = mode_ == HistoryMode::Add ? TXT_Year->text() : Year_List->currentText();
    const int row = FindHistoryYear(ctx_.history, year);
    if (row < 0) {
        if (mode_ != HistoryMode::Add) ctx_.iface.ShowError("No matches found!");
        return;
    }
    const HistoryForm f = HistoryFormOf(ctx_.history.entries[row]);
    TXT_Winner->setText(f.champion);
    TXT_Winner_Score->setText(f.championScore);
    TXT_Coach->setText(f.coach);
    TXT_Loser->setText(f.runnerUp);
    TXT_Loser_Score->setText(f.runnerUpScore);
    if (f.mvp == kNoMvpSelected) {
        NOMVP->setChecked(true);
        NoMvpOn();
    } else {
        NOMVP->setChecked(false);
        NoMvpOff();
        // These assignments must follow NoMvpOff, which clears both MVP boxes.
        TXT_MVP->setText(f.mvp);
        TXT_MVP_Team->setText(f.mvpTeam);
    }
}

// The MVP box holds the no-MVP marker, so Form reads it back as the mvp value and ShowHistoryEntry
// recognises it on reload.
void History::NoMvpOn() {
    TXT_MVP->setEnabled(false);
    TXT_MVP_Team->setEnabled(false);
    TXT_MVP->setText(kNoMvpSelected);
    TXT_MVP_Team->clear();
}

void History::NoMvpOff() {
    TXT_MVP->setEnabled(true);
    TXT_MVP_Team->setEnabled(true);
    TXT_MVP->clear();
    TXT_MVP_Team->clear();
}

HistoryForm History::Form() const {
    HistoryForm f;
    f.year = mode_ == HistoryMode::Add ? TXT_Year->text() : Year_List->currentText();
    f.champion = TXT_Winner->text();
    f.championScore = TXT_Winner_Score->text();
    f.coach = TXT_Coach->text();
    f.runnerUp = TXT_Loser->text();
    f.runnerUpScore = TXT_Loser_Score->text();
    f.mvp = TXT_MVP->text();
    f.mvpTeam = TXT_MVP_Team->text();
    return f;
}

// HistoryBox::None, and any value not listed, yields nullptr.
QLineEdit* History::BoxOf(HistoryBox box) const {
    switch (box) {
        case HistoryBox::Year:
            return TXT_Year;
        case HistoryBox::Winner:
            return TXT_Winner;
        case HistoryBox::WinnerScore:
            return TXT_Winner_Score;
        case HistoryBox::Coach:
            return TXT_Coach;
        case HistoryBox::Loser:
            return TXT_Loser;
        case HistoryBox::LoserScore:
            return TXT_Loser_Score;
        case HistoryBox::MVP:
            return TXT_MVP;
        case HistoryBox::MVPTeam:
            return TXT_MVP_Team;
        case HistoryBox::None:
            break;
    }
    return nullptr;
}

// Delete skips validation. A failed check restores the pointer before showing its message, then
// selects the box it names. A save result of KeepOpen leaves the dialog open; any other result
// closes it with accept.
void History::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    const HistoryForm form = Form();
    if (mode_ != HistoryMode::Delete) {
        const HistoryCheck check = ValidateHistoryEntry(mode_, form);
        if (!check.Ok()) {
            ctx_.iface.SetMousePointer(PointerDefault);
            ctx_.iface.ShowMessage(check.message);
            SelectAllText(BoxOf(check.box));
            return;
        }
    }
    if (mode_ == HistoryMode::Delete) {
        DeleteHistoryEntry(ctx_.iface, ctx_.history, form.year);
        accept();
    } else if (SaveHistoryEntry(ctx_.iface, ctx_.history, mode_, form) != HistorySaveResult::KeepOpen) {
        accept();
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

// The callback is copied to a local before reject(), so the report runs from that copy after the
// dialog has closed. The report runs with code "TH".
void History::Print() {
    if (!runReport_) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The report prints the table as it stands, with the changes made so far.
    const auto runReport = runReport_;
    reject();
    runReport("TH");
}

}  // namespace kv
