/*
 * Builds the Report Selection window over a ReportSelection object, which decides what is shown,
 * enabled, stored and whether the run goes on. Show copies the selection into the controls with
 * showing_ set, so the signals those updates raise are not taken as user edits. User edits go to
 * the matching ReportSelection or ReportSortKeys method. A sort-list pick redraws only the sort
 * keys, while Options redraws the whole window. An output button closes the dialog as accepted
 * only when the selection reports Closed. Cancel, Esc and the close box go through reject, which
 * cancels the run.
 */
#include "output/ui/PrintIt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Icons.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

namespace {

// One output button: its object name, which is also the name passed to ReportSelection, its
// caption with mnemonic, and its icon-theme name.
struct OutputFace {
    const char* name;
    const char* caption;
    const char* themeIcon;
};
// Build creates the buttons in this order, and Show finds each one again by its name.
const OutputFace kOutputs[] = {
    {"BUT_Print", "&Print", "document-print"}, {"BUT_Preview", "Pre&view", "document-print-preview"},
    {"BUT_Web", "&Web", "text-html"},          {"BUT_Export", "&Export", "document-save-as"},
    {"BUT_Mail", "&Mail", "mail-send"},        {"BUT_PDF", "P&DF", "application-pdf"},
};

// The pool keeps the comments' lines separated by CR LF; the box shows plain line breaks.
QString ToPool(QString text) {
    // Worked: "a\nb" becomes "a\r\nb", four characters.
    return text.replace('\n', QStringLiteral("\r\n"));
}
QString FromPool(QString text) {
    // The reverse of ToPool; a bare CR is left as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

PrintIt::PrintIt(AppContext& ctx, ReportRun& run, ReportSelectionInput input, QWidget* parent)
    : QDialog(parent), ctx_(ctx), selection_(ctx, run, std::move(input)) {
    setObjectName("PrintIt");
    SetWindowHelpTopic(this, ctx.iface, help::ReportSelection);
    setWindowTitle("Report Selection");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Build();
    // Load runs after Build and before Show, so the first Show already has the loaded title,
    // purpose, lists and buttons.
    selection_.Load();
    Show();
}

void PrintIt::Build() {
    auto* layout = new QVBoxLayout(this);
    C_DontShow = new QCheckBox("Don't show this window again ", this);
    C_DontShow->setObjectName("C_DontShow");
    layout->addWidget(C_DontShow);
    // The check box writes straight into the selection. Show never sets the box, so this handler
    // needs no showing_ check.
    connect(C_DontShow, &QCheckBox::toggled, this, [this](bool on) { selection_.dontShow = on; });

    TitleFrame = new QGroupBox(this);
    TitleFrame->setObjectName("TitleFrame");
    auto* title = new QGridLayout(TitleFrame);
    auto* label1 = new QLabel("Report Title:", TitleFrame);
    label1->setObjectName("Label1");
    TXT_ReportTitle = new QLineEdit(TitleFrame);
    TXT_ReportTitle->setObjectName("TXT_ReportTitle");
    RestrictToField(TXT_ReportTitle, ReportSelection::kTitleMaxLength, ctx_.iface);
    SelectTextOnFocus(TXT_ReportTitle);
    label1->setBuddy(TXT_ReportTitle);
    LAB_Scenarios = new QLabel(TitleFrame);
    LAB_Scenarios->setObjectName("LAB_Scenarios");
    LAB_Scenarios->setStyleSheet("color: #000080;");
    PlayerList = new QListWidget(TitleFrame);
    PlayerList->setObjectName("PlayerList");
    QFont listFont = PlayerList->font();
    listFont.setPointSizeF(9.75);
    PlayerList->setFont(listFont);
    // Four rows high, beside the title and the purpose: the players or the package's reports the
    // run covers can be read without scrolling one at a time.
    PlayerList->addItem(QStringLiteral("X"));
    // A placeholder row is added only to measure one row's height, and it is removed before any
    // real items go in.
    const int row = PlayerList->sizeHintForRow(0);
    PlayerList->clear();
    PlayerList->setFixedHeight(4 * row + 2 * PlayerList->frameWidth());
    // A scroll bar across would hide the fourth row: a name wider than the list is read whole in
    // its tool tip.
    PlayerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* label8 = new QLabel("Report Purpose:", TitleFrame);
    label8->setObjectName("Label8");
    Print_Purpose = new QLabel(TitleFrame);
    Print_Purpose->setObjectName("Print_Purpose");
    Print_Purpose->setWordWrap(true);
    Print_Purpose->setMinimumWidth(360);
    title->addWidget(label1, 0, 0);
    title->addWidget(TXT_ReportTitle, 0, 1);
    title->addWidget(LAB_Scenarios, 0, 2);
    // The list spans both the title row and the purpose row at the right.
    title->addWidget(PlayerList, 0, 3, 2, 1, Qt::AlignTop);
    title->addWidget(label8, 1, 0, Qt::AlignTop);
    title->addWidget(Print_Purpose, 1, 1, 1, 2);
    layout->addWidget(TitleFrame);
    // textEdited fires only for the user's typing, not for the setText in Show.
    connect(TXT_ReportTitle, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!showing_) selection_.SetTitle(t);
    });

    Comments_Frame = new QGroupBox("Comments", this);
    Comments_Frame->setObjectName("Comments_Frame");
    auto* comments = new QVBoxLayout(Comments_Frame);
    auto* commentsBox = new Cp1252TextEdit(ctx_.iface, Comments_Frame);
    // A line break counts two, as the pool keeps it (CR LF).
    commentsBox->SetMaxLength(ReportSelection::kCommentsMaxLength);
    commentsBox->SetMaxLines(ReportSelection::kCommentsMaxLines);
    TXT_Comments = commentsBox;
    TXT_Comments->setObjectName("TXT_Comments");
    // Tab moves to the next control instead of typing a tab into the comments.
    TXT_Comments->setTabChangesFocus(true);
    // The filter lets eventFilter refuse Enter before the box adds the line break.
    TXT_Comments->installEventFilter(this);
    SelectTextOnFocus(TXT_Comments);
    comments->addWidget(TXT_Comments);
    layout->addWidget(Comments_Frame);
    // textChanged also fires for the setPlainText in Show; CommentsEdited ignores it then.
    connect(TXT_Comments, &QPlainTextEdit::textChanged, this, [this] { CommentsEdited(); });

    Sort_Frame = new QGroupBox("Select additional sort criteria for report:", this);
    Sort_Frame->setObjectName("Sort_Frame");
    auto* sort = new QGridLayout(Sort_Frame);
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        auto* caption = new QLabel("Sort #" + n + ":", Sort_Frame);
        Sort[k] = new QComboBox(Sort_Frame);
        Sort[k]->setObjectName("Sort" + n);
        SortAsc[k] = new QRadioButton("Ascending", Sort_Frame);
        SortAsc[k]->setObjectName("Sort" + n + "Asc");
        SortDsc[k] = new QRadioButton("Descending", Sort_Frame);
        SortDsc[k]->setObjectName("Sort" + n + "Dsc");
        // Each key's Ascending and Descending buttons get their own exclusive group, so checking
        // one button in a pair never unchecks a button in another pair.
        auto* group = new QButtonGroup(Sort_Frame);
        group->addButton(SortAsc[k]);
        group->addButton(SortDsc[k]);
        sort->addWidget(caption, k, 0);
        sort->addWidget(Sort[k], k, 1);
        sort->addWidget(SortAsc[k], k, 2);
        sort->addWidget(SortDsc[k], k, 3);
        // activated fires only for the user's pick, not for setCurrentIndex in ShowSortKeys. The
        // keys are redrawn afterwards because Choose may have reverted the list or set it to
        // "None".
        connect(Sort[k], &QComboBox::activated, this, [this, k](int index) {
            if (!selection_.sort) return;
            selection_.sort->Choose(k, index);
            ShowSortKeys();
        });
        // Only Ascending is connected. Picking Descending unchecks Ascending through the group,
        // which arrives here as false.
        connect(SortAsc[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (selection_.sort && !showing_) selection_.sort->SetAscending(k, on);
        });
    }
    layout->addWidget(Sort_Frame);

    auto* buttons = new QHBoxLayout;
    for (const OutputFace& face : kOutputs) {
        auto* b = new QPushButton(ThemeIcon(QString::fromLatin1(face.themeIcon)), face.caption, this);
        b->setObjectName(face.name);
        // No output button is auto-default; Show makes the one named by defaultButton the default,
        // so Enter presses only that one.
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
        const QString name = face.name;
        connect(b, &QPushButton::clicked, this, [this, name] { Output(name); });
        buttons->addWidget(b);
    }
    ReportOptions = new QPushButton(ThemeIcon("document-properties"), "&Options...", this);
    ReportOptions->setObjectName("ReportOptions");
    ReportOptions->setAutoDefault(false);
    ReportOptions->setMinimumHeight(48);
    connect(ReportOptions, &QPushButton::clicked, this, [this] { Options(); });
    buttons->addWidget(ReportOptions);
    auto* side = new QVBoxLayout;
    Can_But = new QPushButton("&Cancel", this);
    Can_But->setObjectName("Can_But");
    Can_But->setAutoDefault(false);
    connect(Can_But, &QPushButton::clicked, this, &PrintIt::reject);
    Help_But = new QPushButton("&Help", this);
    Help_But->setObjectName("Help_But");
    Help_But->setAutoDefault(false);
    connect(Help_But, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    side->addWidget(Can_But);
    side->addWidget(Help_But);
    buttons->addLayout(side);
    layout->addLayout(buttons);
    // The window keeps the size of its layout, so frames hidden in Show make it smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PrintIt::Show() {
    showing_ = true;
    const ReportSelection& s = selection_;
    TXT_ReportTitle->setText(s.title);
    Print_Purpose->setText(s.purpose);
    LAB_Scenarios->setText(s.scenarioCaption);
    LAB_Scenarios->setVisible(s.scenarioShown);
    // The list is rebuilt on every Show, each entry getting its text as its tool tip.
    PlayerList->clear();
    for (const QString& text : s.listItems) {
        auto* item = new QListWidgetItem(text, PlayerList);
        item->setToolTip(text);
    }
    PlayerList->setVisible(s.listShown);
    PlayerList->setEnabled(s.listEnabled);
    Comments_Frame->setVisible(s.commentsShown);
    // Comments are loaded only when their frame is shown, with the pool's CR LF turned back into
    // plain line breaks.
    if (s.commentsShown) {
        TXT_Comments->setPlainText(FromPool(s.comments));
    }
    Sort_Frame->setVisible(s.sortShown);
    // All three lists are refilled from the same entries on each Show, and ShowSortKeys then sets
    // each one's position and order.
    if (s.sort) {
        for (int k = 0; k < 3; ++k) {
            Sort[k]->clear();
            Sort[k]->addItems(s.sort->Entries());
        }
        ShowSortKeys();
    }
    for (const OutputFace& face : kOutputs) {
        // Each name in kOutputs was given to a button in Build, so findChild finds it here.
        auto* b = findChild<QPushButton*>(face.name);
        b->setEnabled(s.ButtonEnabled(face.name));
        b->setDefault(s.defaultButton == face.name);
    }
    ReportOptions->setEnabled(s.OptionsEnabled());
    showing_ = false;
}

void PrintIt::ShowSortKeys() {
    const ReportSortKeys& keys = *selection_.sort;
    // ShowSortKeys runs both inside Show, with showing_ already set, and after a user's pick.
    // Restoring the saved flag keeps Show's guard in place for the rest of Show.
    const bool was = showing_;
    showing_ = true;
    for (int k = 0; k < 3; ++k) {
        // Position -1 shows the list with no entry chosen.
        Sort[k]->setCurrentIndex(keys.Position(k));
        (keys.Ascending(k) ? SortAsc[k] : SortDsc[k])->setChecked(true);
        SortAsc[k]->setEnabled(keys.OrderEnabled(k));
        SortDsc[k]->setEnabled(keys.OrderEnabled(k));
    }
    showing_ = was;
}

void PrintIt::CommentsEdited() {
    if (showing_) return;
    // The box's line breaks are stored as CR LF.
    selection_.SetComments(ToPool(BoxText(TXT_Comments)));
}

bool PrintIt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TXT_Comments && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so a refused line break never reaches the box.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !selection_.CommentsAcceptEnter(BoxText(TXT_Comments))) {
            ctx_.ui.Beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PrintIt::Output(const QString& button) {
    // The window closes as accepted only when the selection reports Closed; otherwise it stays
    // open.
    selection_.Output(button);
    if (selection_.Closed()) accept();
}

void PrintIt::reject() {
    // The run is cancelled through the selection before the dialog closes. Esc and the close box
    // reach here through QDialog as well.
    selection_.Cancel();
    QDialog::reject();
}

void PrintIt::Options() {
    // Everything is redrawn after Options, so the window shows whatever the selection now holds.
    selection_.Options();
    Show();
}

}  // namespace kv
