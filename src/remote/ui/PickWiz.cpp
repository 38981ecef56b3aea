/*
 * Runs the pick sheet wizard as a fixed-size dialog whose six pages sit in one stacked widget,
 * while PickWizardModel decides which page is current and what it shows. Next and Back read every
 * widget into a WizardInputs and hand it to the model, then redraw from the WizardStep it returns.
 * A step with a message only reports it and moves the focus, and a step marked save writes the
 * entry. The dialog is accepted only after a successful save. The constructor must build every
 * page before FixSize and Show run, because both read the picks page's widgets.
 */
#include "remote/ui/PickWiz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "remote/RemotePicksFile.h"
#include "remote/RemoteState.h"
#include "remote/ui/InfoWindows.h"

namespace kv::remote {

namespace {

// Byte limit handed to RestrictToField for the player ID box and each of the three text info
// boxes.
constexpr int kTextFieldBytes = 50;
// Maximum length of the tie breaker box, so a guess has at most three characters (up to 999 when
// typed as digits).
constexpr int kGuessCharacters = 3;

// Page heading: the label's own font in bold at 1.4 times its point size, so a 10 point font
// becomes 14 points.
QLabel* Title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

// Plain text, so the page wording is shown as typed and never read as markup; wrapped to the
// panel's width.
QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* Panel(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// Shared by the Submit and Save pages, so both pages give the same advice.
const char* kReviewText =
    "You may want to go back and review your picks again to be sure they are correct.  If you decide to change a "
    "pick you will need to contact your pool administrator.";

}  // namespace

// The frame flags leave only a title and close button, and the model is built from the pool, the
// remote mode and the default save path before any page exists.
PickWiz::PickWiz(AppContext& ctx, const RemoteState& state, QString defaultSaveFile, std::function<QDateTime()> clock,
                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx),
      state_(state),
      model_(ctx.pool, state.RemoteMode, std::move(defaultSaveFile)),
      clock_(std::move(clock)) {
    setObjectName("PickWiz");
    setWindowTitle("Pick Sheet Wizard");
    // The order the pages are added fixes their indices 0 to 5, which Show's switch maps from
    // WizardPanel: a new page must be added in step with that switch.
    panels_ = new QStackedWidget(this);
    panels_->addWidget(BuildWelcome());
    panels_->addWidget(BuildPlayer());
    panels_->addWidget(BuildPicks());
    panels_->addWidget(BuildTieBreaker());
    panels_->addWidget(BuildSubmit());
    panels_->addWidget(BuildSave());

    BUT_Exit = new QPushButton("E&xit Wizard", this);
    BUT_Exit->setObjectName("BUT_Exit");
    BUT_Back = new QPushButton("<< &Back", this);
    BUT_Back->setObjectName("BUT_Back");
    BUT_Next = new QPushButton("&Next >>", this);
    BUT_Next->setObjectName("BUT_Next");
    // Enter always goes forward: no other button becomes the default by taking the focus.
    BUT_Exit->setAutoDefault(false);
    BUT_Back->setAutoDefault(false);
    BUT_Next->setDefault(true);
    // Exit and the title bar's close both reject, so saved_ stays false and Saved() tells the
    // caller nothing was written.
    connect(BUT_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Back, &QPushButton::clicked, this, &PickWiz::BackClicked);
    connect(BUT_Next, &QPushButton::clicked, this, &PickWiz::NextClicked);

    auto* picture = new QLabel(this);
    picture->setObjectName("Picture");
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(96, 96));
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addWidget(panels_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BUT_Exit);
    buttons->addStretch();
    buttons->addWidget(BUT_Back);
    buttons->addWidget(BUT_Next);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Must follow every Build call, because it measures teams_ and shows frames_. The captions and
    // visibility it leaves are overwritten by Show when the picks page is drawn.
    FixSize();

    WizardStep start;
    start.moved = true;
    // The first page is drawn as the result of a move that has already happened; false because
    // this is not a move onto the save page.
    Show(start, false);
    BUT_Next->setFocus();
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Sizes the dialog once, for its largest page: every team button gets the pool's widest caption,
// every frame is shown, and Next is fixed at its widest caption before the size hint is frozen.
void PickWiz::FixSize() {
    // One size for every page, so that the buttons never move under the player's pointer: the
    // panels are laid out with every game frame shown and holding the pool's widest caption.
    const QFontMetrics metrics(teams_[0][0]->font());
    // BYE is the narrowest width a team button is given, even when every caption is shorter.
    QString widest = QStringLiteral("BYE");
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const QString caption = model_.TeamCaption(slot);
        // A strictly greater width is needed to replace the current widest, so on a tie the
        // earlier slot's caption is kept.
        if (metrics.horizontalAdvance(caption) > metrics.horizontalAdvance(widest)) widest = caption;
    }
    for (std::size_t i = 0; i < kFramesPerPage; ++i) {
        for (QRadioButton* team : teams_[i]) team->setText(widest);
        frames_[i]->setVisible(true);
    }
    // Next reads "Submit Entry" or "Save Entry" on the last page: it keeps the width of the widest.
    int nextWidth = 0;
    // Each caption is set in turn and its size hint measured. The button's width is then fixed, so
    // Show changing the caption later never resizes the row.
    for (const char* caption : {"&Next >>", "&Submit Entry", "&Save Entry"}) {
        BUT_Next->setText(caption);
        nextWidth = std::max(nextWidth, BUT_Next->sizeHint().width());
    }
    BUT_Next->setFixedWidth(nextWidth);
    // A stacked widget's size hint covers its largest page, so the fixed size fits every page and
    // is not recomputed later.
    setFixedSize(sizeHint());
}

QWidget* PickWiz::BuildWelcome() {
    QWidget* w = Panel("Picture1", this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Title("Welcome!", w));
    l->addWidget(Text("The Pick Sheet Wizard will walk you through the steps necessary to submit your picks quickly "
                      "and easily.",
                      w));
    l->addWidget(Text("Press the Next button to start the Pick Sheet Wizard.  You can press the Exit Wizard button now "
                      "if you do not want to run the Pick Sheet Wizard at this time.",
                      w));
    l->addStretch();
    return w;
}

// Builds the player page from the model's captions: the ID box and three text info boxes share the
// byte limit and select-on-focus, and info 4 and 5 are check boxes.
QWidget* PickWiz::BuildPlayer() {
    QWidget* w = Panel("Picture2", this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Title("Enter Player Information", w));
    l->addWidget(Text("Please enter your player information below:", w));
    auto* grid = new QGridLayout;
    const auto box = [&](const QString& name) {
        auto* b = new QLineEdit(w);
        b->setObjectName(name);
        RestrictToField(b, kTextFieldBytes, ctx_.iface);
        SelectTextOnFocus(b);
        return b;
    };
    QLabel* idLabel = PlainLabel("LAB_PlayerID", model_.PlayerIdLabel(), w);
    PlayerID = box("PlayerID");
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(PlayerID, 0, 1);
    for (int i = 0; i < 3; ++i) {
        infoLabels_[static_cast<std::size_t>(i)] = PlainLabel(QString("Info%1").arg(i + 1), model_.InfoCaption(i + 1), w);
        infoBoxes_[static_cast<std::size_t>(i)] = box(QString("PlayerInfo%1").arg(i + 1));
        grid->addWidget(infoLabels_[static_cast<std::size_t>(i)], i + 1, 0);
        grid->addWidget(infoBoxes_[static_cast<std::size_t>(i)], i + 1, 1);
        // A label and its box are hidden together when the model reports that info field unused;
        // Inputs still reads the hidden box's text.
        infoLabels_[static_cast<std::size_t>(i)]->setVisible(model_.InfoUsed(i + 1));
        infoBoxes_[static_cast<std::size_t>(i)]->setVisible(model_.InfoUsed(i + 1));
    }
    // Info 4 and 5 carry their own caption, so they sit in the box column of rows 4 and 5 with no
    // label beside them.
    for (int i = 0; i < 2; ++i) {
        auto* check = new QCheckBox(model_.InfoCaption(i + 4), w);
        check->setObjectName(QString("PlayerInfo%1").arg(i + 4));
        check->setVisible(model_.InfoUsed(i + 4));
        infoChecks_[static_cast<std::size_t>(i)] = check;
        grid->addWidget(check, i + 4, 1);
    }
    l->addLayout(grid);
    l->addStretch();
    return w;
}

// Builds one page of game frames, each a group box holding two radio buttons in a button group;
// Show fills in the captions and state for every page of picks.
QWidget* PickWiz::BuildPicks() {
    QWidget* w = Panel("Picture3", this);
    auto* l = new QVBoxLayout(w);
    RegionRound = new QLabel(w);
    RegionRound->setObjectName("RegionRound");
    RegionRound->setTextFormat(Qt::PlainText);
    QFont f = RegionRound->font();
    f.setBold(true);
    RegionRound->setFont(f);
    l->addWidget(RegionRound);
    l->addWidget(Text("Record your picks by selecting the team you predict will win the game:", w));
    auto* grid = new QGridLayout;
    for (int n = 1; n <= kFramesPerPage; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        auto* frame = new QGroupBox(w);
        frame->setObjectName(QString("Game%1Frame").arg(n));
        // A page with fewer games keeps the others' places empty.
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        auto* fl = new QVBoxLayout(frame);
        // Button ids 1 and 2 name the two sides, and Inputs reads them back through checkedId.
        groups_[i] = new QButtonGroup(frame);
        for (int side = 0; side < 2; ++side) {
            auto* team = new QRadioButton(frame);
            team->setObjectName(QString("Game%1Team%2").arg(n).arg(side + 1));
            teams_[i][static_cast<std::size_t>(side)] = team;
            groups_[i]->addButton(team, side + 1);
            fl->addWidget(team);
        }
        frames_[i] = frame;
        // Frames 1 to 4 in the left column, 5 to 8 in the right one.
        grid->addWidget(frame, (n - 1) % 4, (n - 1) / 4);
    }
    l->addLayout(grid);
    return w;
}

QWidget* PickWiz::BuildTieBreaker() {
    QWidget* w = Panel("Picture4", this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Title("Enter Tie Breaker Points", w));
    l->addWidget(Text("The pool administrator has chosen to break ties based on who can best guess the number of total "
                      "points in the championship game.",
                      w));
    l->addWidget(Text("Please enter your guess below:", w));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Total points in the championship game:", w));
    TotalPoints = new QLineEdit(w);
    GiveBoxVoice(TotalPoints, ctx_.iface);
    TotalPoints->setObjectName("TotalPoints");
    // A fourth character cannot be typed; what the guess must hold is left to the model's Next.
    TotalPoints->setMaxLength(kGuessCharacters);
    row->addWidget(TotalPoints);
    row->addStretch();
    l->addLayout(row);
    l->addStretch();
    return w;
}

QWidget* PickWiz::BuildSubmit() {
    QWidget* w = Panel("Picture5", this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Title("Submit Your Entry!", w));
    l->addWidget(Text("Congratulations!  You have successfully entered your picks and the Pick Sheet Wizard is now "
                      "ready to submit your entry to the pool administrator.",
                      w));
    l->addWidget(Text(kReviewText, w));
    l->addWidget(Text("Press the Submit Entry button to submit your picks or the Back button to reenter them.  After "
                      "you submit your picks they will be displayed so you can view and/or print them.",
                      w));
    l->addStretch();
    return w;
}

// Builds the save page. Its title label is kept in a member so Show can reset the title whenever
// the page is entered going forward.
QWidget* PickWiz::BuildSave() {
    QWidget* w = Panel("Picture6", this);
    auto* l = new QVBoxLayout(w);
    LAB_SubmitSave = Title("Save Your Entry!", w);
    LAB_SubmitSave->setObjectName("LAB_SubmitSave");
    l->addWidget(LAB_SubmitSave);
    l->addWidget(Text("Congratulations!  You have successfully entered your picks.  Please select a file below where "
                      "you would like your picks saved:",
                      w));
    auto* row = new QHBoxLayout;
    TXT_SaveFile = new QLineEdit(w);
    GiveBoxVoice(TXT_SaveFile, ctx_.iface);
    TXT_SaveFile->setObjectName("TXT_SaveFile");
    MarkPathBox(TXT_SaveFile);
    SelectTextOnFocus(TXT_SaveFile);
    auto* browse = new QPushButton("...", w);
    browse->setObjectName("BUT_SaveFileBrowse");
    // Not auto-default, so focusing the browse button leaves Enter on Next.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &PickWiz::BrowseClicked);
    row->addWidget(TXT_SaveFile, 1);
    row->addWidget(browse);
    l->addLayout(row);
    l->addWidget(Text(kReviewText, w));
    QLabel* important = Text("**IMPORTANT**:  After you have saved your entry, you MUST send the above file to your pool "
                             "administrator so they can load your picks into the pool.",
                             w);
    important->setStyleSheet("color: red; font-weight: bold;");
    l->addWidget(important);
    l->addStretch();
    return w;
}

// Every widget is read, whatever page is showing, so the model always receives the full set of
// answers.
WizardInputs PickWiz::Inputs() const {
    WizardInputs in;
    in.playerId = PlayerID->text();
    in.info1 = infoBoxes_[0]->text();
    in.info2 = infoBoxes_[1]->text();
    in.info3 = infoBoxes_[2]->text();
    in.info4 = infoChecks_[0]->isChecked();
    in.info5 = infoChecks_[1]->isChecked();
    in.totalPoints = TotalPoints->text();
    in.saveFile = TXT_SaveFile->text();
    // checkedId is -1 when no side is checked and 1 or 2 otherwise, so each pick is 0, 1 or 2.
    for (std::size_t i = 0; i < kFramesPerPage; ++i) in.picks[i] = std::max(groups_[i]->checkedId(), 0);
    return in;
}

// Switches the stack to the model's current panel and refreshes whatever that panel takes from the
// model. The Next caption and the Back state are updated on every call, and the step's focus is
// applied last.
void PickWiz::Show(const WizardStep& step, bool enteringSavePage) {
    switch (model_.Panel()) {
        case WizardPanel::Welcome: panels_->setCurrentIndex(0); break;
        case WizardPanel::Player: panels_->setCurrentIndex(1); break;
        case WizardPanel::Picks: panels_->setCurrentIndex(2); break;
        case WizardPanel::TieBreaker: panels_->setCurrentIndex(3); break;
        case WizardPanel::Submit: panels_->setCurrentIndex(4); break;
        case WizardPanel::Save: panels_->setCurrentIndex(5); break;
    }
    if (model_.Panel() == WizardPanel::Picks) {
        RegionRound->setText(model_.PicksTitle());
        for (std::size_t i = 0; i < kFramesPerPage; ++i) {
            const GameFrame& game = model_.Frames()[i];
            frames_[i]->setVisible(game.visible);
            // A group lets both of its buttons be cleared only while it is not exclusive.
            groups_[i]->setExclusive(false);
            for (std::size_t side = 0; side < 2; ++side) {
                QRadioButton* team = teams_[i][side];
                team->setText(game.captions[side]);
                team->setEnabled(game.enabled[side]);
                team->setChecked(game.selected[side]);
            }
            // Exclusivity comes back once the model's selection is set, so a click by the player
            // still picks exactly one side.
            groups_[i]->setExclusive(true);
        }
    }
    // Only on a forward move onto the save page: the path box is reset to the model's default,
    // replacing any path typed there before.
    if (enteringSavePage && model_.Panel() == WizardPanel::Save) {
        TXT_SaveFile->setText(model_.DefaultSaveFile());
        LAB_SubmitSave->setText("Save Your Entry!");
    }
    BUT_Next->setText(model_.NextCaption());
    BUT_Back->setEnabled(model_.BackEnabled());
    // A panel that takes no typing leaves the focus on the button that goes forward.
    if (step.focus == WizardFocus::None && model_.Panel() != WizardPanel::Picks) BUT_Next->setFocus();
    Focus(step);
}

// Moves the focus to the field or game the step names; an unknown frame number moves nothing.
void PickWiz::Focus(const WizardStep& step) {
    switch (step.focus) {
        case WizardFocus::None:
            break;
        case WizardFocus::PlayerID:
            SelectAllText(PlayerID);
            break;
        case WizardFocus::TotalPoints:
            TotalPoints->setFocus();
            // The guess is selected only when the step carries a message, so after a failed check
            // the next keystroke replaces the rejected text.
            if (!step.message.isEmpty()) SelectAllText(TotalPoints);
            break;
        case WizardFocus::Game:
            if (step.frame >= 1 && step.frame <= kFramesPerPage) {
                const auto& game = teams_[static_cast<std::size_t>(step.frame - 1)];
                (game[0]->isEnabled() ? game[0] : game[1])->setFocus();
            }
            break;
    }
}

void PickWiz::NextClicked() {
    // The page is taken before the model moves, so Show can tell whether this click is what
    // reached the save page.
    const int before = model_.Page();
    const WizardStep step = model_.Next(Inputs());
    if (!step.message.isEmpty()) {
        // A failed check leaves the page as the player left it: only the focus moves.
        ctx_.iface.ShowMessage(step.message);
        Focus(step);
        return;
    }
    // A save step leaves the page as it is: Save either closes the dialog or keeps the player on
    // the save page.
    if (step.save) {
        Save();
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    Show(step, before != kSavePage && model_.Page() == kSavePage);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void PickWiz::BackClicked() {
    // The current inputs go to the model on the way back too, so it receives what was entered on
    // the page being left.
    const WizardStep step = model_.Back(Inputs());
    Show(step, false);
}

// Offers a save chooser that starts in the default file's folder. A cancelled chooser returns an
// empty path and changes nothing.
void PickWiz::BrowseClicked() {
    QString path = ctx_.iface.ShowSaveDialog(this, "Remote Pool Files (*.kvp)|*.kvp|All Files (*.*)|*",
                                             "Save Picks File", QFileInfo(model_.DefaultSaveFile()).absolutePath(), 0);
    if (path.isEmpty()) return;
    // The last three characters are compared without case: "entry" becomes "entry.kvp", while
    // "ENTRY.KVP" is kept as it is.
    if (path.right(3).compare("kvp", Qt::CaseInsensitive) != 0) path += ".kvp";
    TXT_SaveFile->setText(path);
    SelectAllText(TXT_SaveFile);
}

// Writes the entry to the path in the save box, trimmed. Outside network mode an existing file is
// first confirmed, with No as the default answer.
void PickWiz::Save() {
    SavePicksRequest request;
    request.mode = state_.RemoteMode;
    request.programFolder = state_.ProgramFolder;
    request.saveFile = TXT_SaveFile->text().trimmed();
    if (request.mode != kModeNetwork && QFileInfo(request.saveFile).isFile()) {
        const int answer = ctx_.iface.Ask("The file already exists.  Overwrite it?", BoxButtons::YesNo,
                                          BoxIcon::Warning, "File Exists", MsgNo);
        if (answer != MsgYes) return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The injected clock stamps the file when it is set; otherwise the current date and time is
    // used.
    request.bytes = RemotePicksFileBytes(model_.Entry(), ctx_.pool.Setup, clock_ ? clock_() : QDateTime::currentDateTime());
    saved_ = SavePicks(ctx_.iface, request).has_value();
    ctx_.iface.SetMousePointer(PointerDefault);
    // Only a save that returns a value closes the dialog; a failed save leaves it open on the save
    // page.
    if (saved_) accept();
}

}  // namespace kv::remote
