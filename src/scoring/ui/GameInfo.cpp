/*
 * Builds the game-summary dialog for one game: a summary frame with region, round and winner, a
 * column per team with name, seed, pick count and an editable score, and a list per team of the
 * players who picked it. The game is described once in the initializer and kept in game_, while
 * pickers and scores are loaded from the pool during construction. Typing in either score box sets
 * scoresChanged_. Ok passes that flag to SaveGameScores with both texts, and a non-numeric score
 * keeps the dialog open with that box selected.
 */
#include "scoring/ui/GameInfo.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

namespace {

// Value colours: dark blue for the summary values, red for seeds, purple for pick counts.
const QColor kDarkBlue(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kPurple(128, 0, 128);

}  // namespace

GameInfo::GameInfo(AppContext& ctx, int round, int index, QWidget* parent)
    : ScoringDialog(ctx, "GameInfo", parent), game_(DescribeGame(ctx.pool, round, index)) {
    const Pool& pool = ctx.pool;
    const GamePickers pickers = ListGamePickers(pool, game_.Game);
    setWindowTitle(game_.Team1 + " vs. " + game_.Team2);
    SetHelpTopic(help::GameInformation);

    auto* frame = new QGroupBox("Game Summary", this);
    frame->setObjectName("Frame2");
    auto* info = new QGridLayout;
    // The caption word for the region depends on the pool's template, via RegionWord.
    info->addWidget(PlainLabel("LAB_Assignment", RegionWord(pool.Setup.TemplateID) + ":", frame), 0, 0);
    info->addWidget(PlainLabel("LAB_Region", game_.RegionText, frame, kDarkBlue), 0, 1);
    info->addWidget(PlainLabel("Label2", "Round:", frame), 1, 0);
    info->addWidget(PlainLabel("LAB_Round", game_.RoundName, frame, kDarkBlue), 1, 1);
    info->addWidget(PlainLabel("Label4", "Winner:", frame), 2, 0);
    // An empty winner means the game has no result yet, so the label says "Not yet played" rather
    // than staying blank.
    info->addWidget(PlainLabel("Winner", game_.Winner.isEmpty() ? "Not yet played" : game_.Winner, frame, kDarkBlue), 2,
                    1);

    // One column per side: name over a rule, seed, pick count, score and the pickers' list.
    auto* sides = new QGridLayout;
    const QString names[2] = {game_.Team1, game_.Team2};
    const QString seeds[2] = {game_.Team1Seed, game_.Team2Seed};
    const QStringList* lists[2] = {&pickers.Team1, &pickers.Team2};
    const auto [score1, score2] = LoadGameScores(pool, game_.Game);
    const QString scores[2] = {score1, score2};
    // The score caption sits in column 0 of row 4, the row of the score boxes, so it lines up with
    // both; the two sides use columns 1 and 2.
    auto* scoreLabel = PlainLabel("LAB_ScoreLabel", pool.Template.ScoreWord + ":", frame);
    scoreLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sides->addWidget(scoreLabel, 4, 0);
    QHBoxLayout* listsRow = new QHBoxLayout;
    QListWidget* pickerLists[2] = {};
    for (int s = 0; s < 2; ++s) {
        // n is the side's number as text, used in object names such as Team1_Seed and
        // TXT_Team2Score.
        const QString n = QString::number(s + 1);
        auto* name = PlainLabel("Team" + n + "_Name", names[s], frame);
        name->setAlignment(Qt::AlignCenter);
        auto* rule = new QFrame(frame);
        rule->setFrameShape(QFrame::HLine);
        auto* seed = PlainLabel("Team" + n + "_Seed", "#" + seeds[s] + " seed", frame, kRed);
        seed->setAlignment(Qt::AlignCenter);
        auto* count =
            PlainLabel("Team" + n + "_Picked", PickedByText(static_cast<int>(lists[s]->size())), frame, kPurple);
        count->setAlignment(Qt::AlignCenter);
        auto* box = new QLineEdit(scores[s], frame);
        box->setObjectName("TXT_Team" + n + "Score");
        RestrictToField(box, 3, ctx.iface);
        SelectTextOnFocus(box);
        (s == 0 ? team1Score_ : team2Score_) = box;
        sides->addWidget(name, 0, s + 1);
        sides->addWidget(rule, 1, s + 1);
        sides->addWidget(seed, 2, s + 1);
        sides->addWidget(count, 3, s + 1);
        sides->addWidget(box, 4, s + 1);

        // The team name is passed through EscapeAmpersands because Qt takes an ampersand in a
        // group box title as a shortcut marker.
        auto* listFrame = new QGroupBox("Players who picked " + EscapeAmpersands(names[s]), this);
        listFrame->setObjectName("Frame_Team" + n);
        auto* list = new QListWidget(listFrame);
        list->setObjectName("Team" + n + "_List");
        pickerLists[s] = list;
        // A team nobody picked shows the single entry None rather than an empty list.
        list->addItems(lists[s]->isEmpty() ? QStringList{"None"} : *lists[s]);
        auto* listLayout = new QVBoxLayout(listFrame);
        listLayout->addWidget(list);
        listsRow->addWidget(listFrame);
    }
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(info);
    frameLayout->addLayout(sides);

    // The boxes already hold their loaded text when this connection is made, so only later edits
    // mark the scores as changed.
    for (QLineEdit* box : {team1Score_, team2Score_}) {
        connect(box, &QLineEdit::textChanged, this, [this] { scoresChanged_ = true; });
    }

    QPushButton* ok = AddButton("BUT_OK", "&Ok", true);
    QPushButton* cancel = AddButton("BUT_Cancel", "&Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* help = AddHelpButton();
    for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
    // Tab goes from score to score, then to the two lists and the buttons.
    QWidget* tabOrder[] = {team1Score_, team2Score_, pickerLists[0], pickerLists[1], ok, cancel, help};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto* layout = new QVBoxLayout(this);
    // A fixed size constraint sizes the dialog to its layout and stops the user resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame);
    layout->addLayout(listsRow);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &GameInfo::Ok);
    // Cancel saves nothing: it only resets the pointer and rejects.
    connect(cancel, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerDefault);
        reject();
    });

    scoresChanged_ = false;  // filling the boxes is no edit
    ctx_.iface.SetMousePointer(PointerDefault);
}

void GameInfo::Ok() {
    const GameScoreResult result =
        SaveGameScores(ctx_.pool, game_.Game, team1Score_->text(), team2Score_->text(), scoresChanged_);
    // Either not-numeric result keeps the dialog open, shows the message and selects the offending
    // box's text for retyping. Any other result accepts the dialog.
    if (result == GameScoreResult::Team1NotNumeric || result == GameScoreResult::Team2NotNumeric) {
        ctx_.iface.ShowMessage("Team score must be numeric.");
        QLineEdit* box = result == GameScoreResult::Team1NotNumeric ? team1Score_ : team2Score_;
        SelectAllText(box);
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    ctx_.iface.SetMousePointer(PointerDefault);
    accept();
}

}  // namespace kv
