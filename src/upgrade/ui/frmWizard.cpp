/*
 * Builds the upgrade wizard's window, seven stacked step pages, the controls of steps 1 to 5 and a
 * navigation bar, and drives it with a WizardState. Next copies the typed texts into the state,
 * runs that step's check from UpgradeWizard, and moves on only when StepValid comes back set; Back
 * moves without any check. Finish, on the last step only, runs ConvertFile, hides the wizard and
 * shows the results dialog, whose closing, like a confirmed Cancel, calls onExit. The tournament
 * and contact boxes switch between typed and converted texts as their option buttons change, once
 * an input file has been read.
 */
#include "upgrade/ui/frmWizard.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Interface.h"
#include "core/UserInterface.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/ui/frmResults.h"

namespace kv::upgrade {

namespace {

// Widths of the typed fields, passed to RestrictToField; the year's 4 matches the four-digit test
// in ValidateTourneyInfo.
constexpr int kTourneyNameChars = 30;
constexpr int kTourneyYearChars = 4;
constexpr int kContactNameChars = 30;
constexpr int kContactEmailChars = 50;

QLineEdit* TextBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    SelectTextOnFocus(box);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With autoDefault off, focus on a button does not make it the one Enter presses; the default
    // button is set per step in ShowStep instead.
    button->setAutoDefault(false);
    return button;
}

// The first filter lists the pool files' .kv extension, which Browse also adds to a save name
// without one; the second shows every file.
QList<FileFilter> PoolFilters() {
    return {{"Pool Files (*.kv)", "*.kv"}, {"All Files (*.*)", "*"}};
}

}  // namespace

frmWizard::frmWizard(UserInterface& ui, const Options& options, QWidget* parent)
    // A title bar without a close box, minimise or maximise button: Cancel is the way out.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(ui), boxes_(ui) {
    setObjectName("frmWizard");
    setModal(false);

    auto* pages = new QWidget(this);
    auto* stack = new QStackedLayout(pages);
    // StackAll leaves every page visible to the layout, so pages are shown and hidden by hand in
    // ShowStep and HideStep rather than by the stack's current index.
    stack->setStackingMode(QStackedLayout::StackAll);
    const QPixmap stepPicture = style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48);
    const QPixmap readyPicture = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48);
    // Each page's body layout is kept here so the code below can fill steps 1 to 5; steps 0 and 6
    // keep only their picture and text.
    std::array<QVBoxLayout*, kWizardSteps> body{};
    for (int step = 0; step < kWizardSteps; ++step) {
        auto* page = new QFrame(pages);
        page->setObjectName(QString("fraStep(%1)").arg(step));
        auto* picture = new QLabel(page);
        picture->setObjectName(QString("imgStep(%1)").arg(step));
        // Only the Ready step shows the apply picture; every other step shares the details
        // picture.
        picture->setPixmap(step == kLastStep ? readyPicture : stepPicture);
        picture->setAlignment(Qt::AlignTop);
        auto* text = new QLabel(StepInfo(step).text, page);
        text->setObjectName(QString("lblStep(%1)").arg(step));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        auto* head = new QHBoxLayout;
        head->addWidget(picture);
        head->addWidget(text, 1);
        auto* column = new QVBoxLayout(page);
        column->addLayout(head);
        body[step] = new QVBoxLayout;
        // Stretch factor 1 lets the body take the page's spare height ahead of the trailing
        // stretch.
        column->addLayout(body[step], 1);
        column->addStretch();
        stack->addWidget(page);
        fraStep[step] = page;
    }

    // Step 1: the input file.
    txtInput = TextBox(fraStep[1], "txtInput");
    // A path of any length the system opens: one cut to fit would name another file.
    txtInput->setMaxLength(kPathBoxChars);
    MarkPathBox(txtInput);
    cmdInput = Button(fraStep[1], "cmdInput", "Bro&wse...");
    {
        auto* row = new QHBoxLayout;
        row->addWidget(txtInput, 1);
        row->addWidget(cmdInput);
        body[1]->addWidget(new QLabel("Select file:", fraStep[1]));
        body[1]->addLayout(row);
    }

    // Step 2: the upgrade type.
    lstTypes = new QListWidget(fraStep[2]);
    lstTypes->setObjectName("lstTypes");
    txtDescription = new QPlainTextEdit(fraStep[2]);
    txtDescription->setObjectName("txtDescription");
    txtDescription->setReadOnly(true);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body[2]->addWidget(new QLabel("Upgrade Type:", fraStep[2]));
    body[2]->addWidget(lstTypes);
    body[2]->addWidget(new QLabel("Description:", fraStep[2]));
    body[2]->addWidget(txtDescription);

    // Steps 3 and 4: the tournament and contact information.
    const auto infoFrame = [](QWidget* page, QVBoxLayout* into, const char* title, QRadioButton*& oldOption,
                              const char* oldName, QRadioButton*& newOption, const char* newName,
                              std::array<std::pair<const char*, QLineEdit*>, 2> fields) {
        // Both option buttons sit in the same group box, so checking one clears the other; each
        // field box is moved into the group and placed under its label.
        auto* frame = new QGroupBox(title, page);
        oldOption = new QRadioButton("Use Converted Information", frame);
        oldOption->setObjectName(oldName);
        newOption = new QRadioButton("Use New Information", frame);
        newOption->setObjectName(newName);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(oldOption);
        layout->addWidget(newOption);
        for (const auto& [label, box] : fields) {
            box->setParent(frame);
            layout->addWidget(new QLabel(label, frame));
            layout->addWidget(box);
        }
        into->addWidget(frame);
    };
    // One reply for every box that refuses typed or pasted text: the reason goes to an information
    // box.
    const auto say = [this](const QString& text) { boxes_.ShowWizardMessage(text); };
    // The path boxes say why they refuse a paste, as the field boxes do.
    GiveBoxVoice(txtInput, say);
    txtTourneyName = TextBox(fraStep[3], "txtTourneyName");
    RestrictToField(txtTourneyName, kTourneyNameChars, say);
    txtTourneyYear = TextBox(fraStep[3], "txtTourneyYear");
    RestrictToField(txtTourneyYear, kTourneyYearChars, say);
    infoFrame(fraStep[3], body[3], "Tournament Information", rbTourneyInfoOld, "rbTourneyInfoOld", rbTourneyInfoNew,
              "rbTourneyInfoNew", {{{"Tournament Name:", txtTourneyName}, {"Tournament Year:", txtTourneyYear}}});
    txtContactName = TextBox(fraStep[4], "txtContactName");
    RestrictToField(txtContactName, kContactNameChars, say);
    txtContactEmail = TextBox(fraStep[4], "txtContactEmail");
    RestrictToField(txtContactEmail, kContactEmailChars, say);
    infoFrame(fraStep[4], body[4], "Contact Information", rbContactInfoOld, "rbContactInfoOld", rbContactInfoNew,
              "rbContactInfoNew", {{{"Contact Name:", txtContactName}, {"Contact Email:", txtContactEmail}}});

    // Step 5: the output file.
    txtOutput = TextBox(fraStep[5], "txtOutput");
    txtOutput->setMaxLength(kPathBoxChars);
    MarkPathBox(txtOutput);
    GiveBoxVoice(txtOutput, say);
    cmdOutput = Button(fraStep[5], "cmdOutput", "Bro&wse...");
    {
        auto* row = new QHBoxLayout;
        row->addWidget(txtOutput, 1);
        row->addWidget(cmdOutput);
        body[5]->addWidget(new QLabel("Select file:", fraStep[5]));
        body[5]->addLayout(row);
    }

    // The navigation bar.
    auto* picNav = new QFrame(this);
    picNav->setObjectName("picNav");
    picNav->setFrameShape(QFrame::NoFrame);
    cmdHelp = Button(picNav, "cmdHelp", "Help");
    cmdCancel = Button(picNav, "cmdCancel", "Cancel");
    cmdBack = Button(picNav, "cmdBack", "< &Back");
    cmdNext = Button(picNav, "cmdNext", "&Next >");
    cmdFinish = Button(picNav, "cmdFinish", "&Finish");
    auto* nav = new QHBoxLayout(picNav);
    nav->addWidget(cmdHelp);
    nav->addStretch();
    nav->addWidget(cmdCancel);
    nav->addWidget(cmdBack);
    nav->addWidget(cmdNext);
    nav->addWidget(cmdFinish);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(line);
    layout->addWidget(picNav);

    connect(cmdNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { Finish(); });
    connect(cmdInput, &QPushButton::clicked, this, [this] { Browse(true); });
    connect(cmdOutput, &QPushButton::clicked, this, [this] { Browse(false); });
    connect(lstTypes, &QListWidget::currentRowChanged, this, [this] { TypeSelected(); });
    // Every option button refreshes which boxes are enabled, whichever way it toggles.
    for (QRadioButton* option : {rbTourneyInfoOld, rbTourneyInfoNew, rbContactInfoOld, rbContactInfoNew})
        connect(option, &QRadioButton::toggled, this, [this] { EnableInfoBoxes(); });
    // Each InfoTexts pairs a "new" option with its two boxes, in the same order ShowInfoTexts
    // passes the converted texts.
    tourneyTexts_.newOption = rbTourneyInfoNew;
    tourneyTexts_.boxes = {txtTourneyName, txtTourneyYear};
    contactTexts_.newOption = rbContactInfoNew;
    contactTexts_.boxes = {txtContactName, txtContactEmail};
    // Only the "new" buttons are connected: in a two-button group, switching the choice always
    // toggles the "new" one, so this still runs on every change.
    for (QRadioButton* option : {rbTourneyInfoNew, rbContactInfoNew})
        connect(option, &QRadioButton::toggled, this, [this] { ShowInfoTexts(); });

    // InitWizard runs after every connection, so its list and option settings already reach
    // TypeSelected and EnableInfoBoxes.
    InitWizard(options);
    setFixedSize(560, 400);
}

frmWizard::~frmWizard() = default;

void frmWizard::InitWizard(const Options& options) {
    // Taken whole, or refused aloud: the box is left empty then.
    if (!options.refusedCommandLine.isEmpty())
        boxes_.ShowWizardMessage(options.refusedCommandLine);
    else
        PutPathInBox(txtInput, CommandLineInput(options.commandLine, options.startFolder));
    // The output box always starts empty, whatever the command line held.
    txtOutput->clear();
    state_.DocumentsFolder = options.documentsFolder;
    state_.ProgramFolder = options.programFolder;
    state_.Colors = InitWizardColors();
    for (const UpgradeType& type : UpgradeTypes()) lstTypes->addItem(type.listText);
    // TypeSelected is also called directly, so the first description shows without relying on
    // currentRowChanged having fired.
    lstTypes->setCurrentRow(0);
    TypeSelected();
    // Both groups start on converted information; the default tournament texts are written into
    // the boxes afterwards, and the boxes show typed texts until an input file is read.
    rbTourneyInfoOld->setChecked(true);
    rbContactInfoOld->setChecked(true);
    txtTourneyName->setText(DefaultTourneyName(options.today));
    txtTourneyYear->setText(DefaultTourneyYear(options.today));
    txtContactName->clear();
    txtContactEmail->clear();
    EnableInfoBoxes();
    // Every page starts hidden and disabled; ShowStep then shows and enables step 0 only, and from
    // then on one page at a time is visible.
    for (QFrame* page : fraStep) {
        page->hide();
        page->setEnabled(false);
    }
    state_.WizardStep = 0;
    ShowStep();
}

// Buttons and caption come from StepInfo; whichever of Next and Finish is enabled becomes the
// default, so Enter either moves on or finishes.
void frmWizard::ShowStep() {
    const int step = state_.WizardStep;
    const WizardStepInfo info = StepInfo(step);
    cmdBack->setEnabled(info.back);
    cmdNext->setEnabled(info.next);
    cmdFinish->setEnabled(info.finish);
    setWindowTitle(WizardCaption(step));
    fraStep[static_cast<std::size_t>(step)]->setEnabled(true);
    fraStep[static_cast<std::size_t>(step)]->show();
    (info.next ? cmdNext : cmdFinish)->setDefault(true);
}

void frmWizard::HideStep() {
    QFrame* page = fraStep[static_cast<std::size_t>(state_.WizardStep)];
    page->hide();
    page->setEnabled(false);
}

// Copies the option choices and box texts into the state before any check or the conversion reads
// them; Next and Finish both call it first.
void frmWizard::TakeTypedTexts() {
    state_.TourneyInfoNew = rbTourneyInfoNew->isChecked();
    state_.TourneyName = txtTourneyName->text();
    state_.TourneyYear = txtTourneyYear->text();
    state_.ContactInfoNew = rbContactInfoNew->isChecked();
    state_.ContactName = txtContactName->text();
    state_.ContactEmail = txtContactEmail->text();
}

// StepValid is cleared first, and each case sets it or calls a check that does; only a valid step
// hides its page and raises the step number. On the last step the default case returns, since
// Finish handles it.
void frmWizard::Next() {
    state_.StepValid = false;
    TakeTypedTexts();
    switch (state_.WizardStep) {
        case 0:
            state_.StepValid = true;
            break;
        case 1:
            ValidateInput(state_, txtInput->text(), boxes_);
            // The converted information of this file, where the boxes show it.
            if (state_.StepValid) {
                // From here on the info boxes may show this file's converted texts.
                inputRead_ = true;
                ShowInfoTexts();
            }
            break;
        case 2:
            SetUpgradeType(state_, lstTypes->currentRow());
            state_.StepValid = true;
            break;
        case 3:
            ValidateTourneyInfo(state_, boxes_);
            break;
        case 4:
            ValidateContactInfo(state_);
            break;
        case 5:
            ValidateOutput(state_, txtOutput->text(), boxes_);
            break;
        default:
            return;
    }
    if (!state_.StepValid) return;
    HideStep();
    ++state_.WizardStep;
    ShowStep();
}

// Going back runs no check and keeps what the state holds; at step 0 nothing happens.
void frmWizard::Back() {
    if (state_.WizardStep == 0) return;
    HideStep();
    --state_.WizardStep;
    ShowStep();
}

// No is the default, so Enter keeps the wizard open. exiting_ lets a later close event through
// instead of asking again.
void frmWizard::Cancel() {
    if (!boxes_.AskYesNo("Are you sure you want to exit?", true)) return;
    exiting_ = true;
    hide();
    if (onExit) onExit();
}

// Esc reaches reject, which would close the dialog at once; here it asks first, as Cancel does.
void frmWizard::reject() {
    Cancel();
}

void frmWizard::closeEvent(QCloseEvent* event) {
    // After a confirmed exit or a finished upgrade the close is accepted as usual.
    if (exiting_) return;
    // A close box the window manager puts there all the same asks as Cancel does.
    event->ignore();
    Cancel();
}

void frmWizard::Finish() {
    // Does nothing before the last step. The hourglass stays up while ConvertFile runs, and the
    // wizard is hidden whatever the result, which ResultsText turns into the report.
    if (state_.WizardStep != kLastStep) return;
    TakeTypedTexts();
    boxes_.SetWizardPointer(PointerHourglass);
    const UpgradeResult result = ConvertFile(state_, boxes_);
    exiting_ = true;
    hide();
    // The results dialog takes the wizard's parent rather than the hidden wizard and deletes
    // itself on close; its onClosed calls onExit.
    results_ = new frmResults(parentWidget());
    results_->setAttribute(Qt::WA_DeleteOnClose);
    results_->SetText(ResultsText(state_, result));
    results_->onClosed = [this] {
        if (onExit) onExit();
    };
    results_->show();
    boxes_.SetWizardPointer(PointerDefault);
}

void frmWizard::Browse(bool input) {
    const QString folder = state_.StartFolder();
    QString refusal;
    // Both choosers open in StartFolder. UsableChoice gives no value for a refused path, with the
    // reason in refusal, and an empty string when nothing was chosen.
    const std::optional<QString> chosen =
        UsableChoice(input ? ui_.OpenFileDialog(this, PoolFilters(), "Input File", folder)
                           : ui_.SaveFileDialog(this, PoolFilters(), "Output File", folder, false),
                     false, &refusal);
    boxes_.SetWizardPointer(PointerHourglass);
    // A path whose name cannot be used is refused aloud, and the box keeps what it held.
    if (!chosen) {
        boxes_.ShowWizardMessage(refusal);
    } else if (!chosen->isEmpty()) {
        QString path = *chosen;
        // A name typed without an extension in the save chooser gets the pool files' one.
        if (!input && QFileInfo(path).suffix().isEmpty()) path += ".kv";
        PutPathInBox(input ? txtInput : txtOutput, path);
    }
    boxes_.SetWizardPointer(PointerDefault);
}

void frmWizard::TypeSelected() {
    const int row = lstTypes->currentRow();
    // A row outside the table, such as -1 with no current row, leaves the description as it was.
    if (row < 0 || row >= static_cast<int>(UpgradeTypes().size())) return;
    txtDescription->setPlainText(UpgradeTypes()[static_cast<std::size_t>(row)].description);
}

// "Use Converted Information" shows what the file will be written with (once the input file is
// read), "Use New Information" what was typed; each keeps its texts while the other is shown.
void frmWizard::ShowInfoTexts(InfoTexts& info, const std::array<QString, 2>& converted) {
    // Before an input file has been read, typed texts are shown whatever option is chosen, since
    // there is nothing converted to show yet.
    const bool typed = info.newOption->isChecked() || !inputRead_;
    // The boxes are saved as typed texts only while they hold typed texts, so converted values
    // never overwrite what the user entered.
    if (info.showsTyped) info.typed = {info.boxes[0]->text(), info.boxes[1]->text()};
    const std::array<QString, 2>& texts = typed ? info.typed : converted;
    for (std::size_t i = 0; i < info.boxes.size(); ++i) info.boxes[i]->setText(texts[i]);
    // Records which set the boxes now hold, for the next call's save.
    info.showsTyped = typed;
}

void frmWizard::ShowInfoTexts() {
    const ConvertedInformation& c = state_.Converted;
    // Tournament boxes get name and year, contact boxes name and email, in the order of each
    // InfoTexts' boxes.
    ShowInfoTexts(tourneyTexts_, {c.TourneyName, c.TourneyYear});
    ShowInfoTexts(contactTexts_, {c.ContactName, c.ContactEmail});
}

// Boxes are editable only under "Use New Information"; under converted information they stay
// disabled while showing the converted values.
void frmWizard::EnableInfoBoxes() {
    const bool tourney = rbTourneyInfoNew->isChecked();
    txtTourneyName->setEnabled(tourney);
    txtTourneyYear->setEnabled(tourney);
    const bool contact = rbContactInfoNew->isChecked();
    txtContactName->setEnabled(contact);
    txtContactEmail->setEnabled(contact);
}

}  // namespace kv::upgrade
