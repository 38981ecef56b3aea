/*
 * Builds the add-or-update player dialog: player information boxes and check boxes, point
 * adjustment boxes, and Ok, Cancel, Help and Options buttons. The constructor fills the boxes from
 * LoadPlayerForm before it connects any change handler, and keeps the opening ID. Ok reads the
 * form with ReadForm and gives it to AcceptPlayerForm with the opening ID and whether anything
 * changed. A refused store keeps the dialog open at the box named in the result; a stored one
 * accepts the dialog.
 */
#include "board/ui/PlayerA.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"

namespace kv {

namespace {

// Every text box of the form selects its text on focus and is capped at maxLength characters.
QLineEdit* MakeBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    SelectTextOnFocus(box);
    return box;
}

}  // namespace

PlayerA::PlayerA(AppContext& ctx, bool addMode, int row, QWidget* parent)
    : QDialog(parent), ctx_(ctx), addMode_(addMode), row_(row) {
    setObjectName("PlayerA");
    SetWindowHelpTopic(this, ctx.iface, help::PlayerDetails);

    auto* info = new QGroupBox("Player Information", this);
    auto* form = new QFormLayout(info);
    labId_ = new QLabel(info);
    labId_->setObjectName("LAB_PlayerID");
    labInfo1_ = new QLabel(info);
    labInfo1_->setObjectName("LAB_PlayerInfo1");
    labInfo2_ = new QLabel(info);
    labInfo2_->setObjectName("LAB_PlayerInfo2");
    labInfo3_ = new QLabel(info);
    labInfo3_->setObjectName("LAB_PlayerInfo3");
    // The ID and the three info boxes hold at most 50 characters; the three point-adjustment boxes
    // below hold 5.
    playerId_ = MakeBox(info, "PlayerID", 50);
    info1_ = MakeBox(info, "PlayerInfo1", 50);
    info2_ = MakeBox(info, "PlayerInfo2", 50);
    info3_ = MakeBox(info, "PlayerInfo3", 50);
    // The pool file keeps names in its code page: a letter it has none for is refused as typed.
    for (QLineEdit* box : {playerId_, info1_, info2_, info3_}) RestrictToField(box, 50, ctx.iface);
    info4_ = new QCheckBox(info);
    info4_->setObjectName("PlayerInfo4");
    info5_ = new QCheckBox(info);
    info5_->setObjectName("PlayerInfo5");
    route_ = new QCheckBox("Route Mail?", info);
    route_->setObjectName("PlayerRoute");
    routeUsing_ = new QLabel(info);
    routeUsing_->setObjectName("RouteUsing");
    // A label with its box as buddy reads the caption's doubled "&" as one "&", as the check
    // boxes do.
    labId_->setBuddy(playerId_);
    labInfo1_->setBuddy(info1_);
    labInfo2_->setBuddy(info2_);
    labInfo3_->setBuddy(info3_);
    form->addRow(labId_, playerId_);
    form->addRow(labInfo1_, info1_);
    form->addRow(labInfo2_, info2_);
    form->addRow(labInfo3_, info3_);
    // These rows have no form label; the check boxes take their own captions in
    // SetPlayerInfoLabels.
    form->addRow(QString(), info4_);
    form->addRow(QString(), info5_);
    auto* routeRow = new QHBoxLayout;
    routeRow->addWidget(route_);
    routeRow->addWidget(routeUsing_);
    routeRow->addStretch();
    form->addRow(QString(), routeRow);

    auto* adjust = new QGroupBox("Point Adjustments", this);
    auto* adjustForm = new QFormLayout(adjust);
    standard_ = MakeBox(adjust, "txt_StandardPointAdjust", 5);
    seed_ = MakeBox(adjust, "txt_SeedPointAdjust", 5);
    underdog_ = MakeBox(adjust, "txt_UnderdogPointAdjust", 5);
    for (QLineEdit* box : {standard_, seed_, underdog_}) GiveBoxVoice(box, ctx.iface);
    adjustForm->addRow("Standard Points:", standard_);
    adjustForm->addRow("Seed Points:", seed_);
    adjustForm->addRow("Underdog Points:", underdog_);

    ok_ = new QPushButton("&Ok", this);
    ok_->setObjectName("BUT_Ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("Help");
    options_ = new QPushButton("&Options..", this);
    options_->setObjectName("BUT_Options");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok_, cancel, help, options_}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(adjust);
    layout->addLayout(buttons);

    // Fill, with change events ignored while loading.
    SetPlayerInfoLabels();
    const PlayerForm values = LoadPlayerForm(ctx_.pool, addMode_, row_);
    setWindowTitle(addMode_ ? "New Player" : "Update Player");
    playerId_->setText(values.PlayerID);
    info1_->setText(values.PlayerInfo1);
    info2_->setText(values.PlayerInfo2);
    info3_->setText(values.PlayerInfo3);
    info4_->setChecked(values.PlayerInfo4);
    info5_->setChecked(values.PlayerInfo5);
    route_->setChecked(values.RouteMail);
    standard_->setText(values.StandardAdjust);
    seed_->setText(values.SeedAdjust);
    underdog_->setText(values.UnderdogAdjust);
    // Ok hands AcceptPlayerForm both this loaded ID and the typed one.
    openingId_ = values.PlayerID;
    // Ok is enabled only while the ID box is not empty, and the textChanged handler below keeps
    // that rule after loading.
    ok_->setEnabled(!playerId_->text().isEmpty());
    loading_ = false;

    // The handlers connect only after the fill, so loaded values never set changed_. The check
    // boxes use clicked, which a user click emits and setChecked does not.
    for (QLineEdit* box : {playerId_, info1_, info2_, info3_, standard_, seed_, underdog_})
        connect(box, &QLineEdit::textChanged, this, &PlayerA::MarkChanged);
    for (QCheckBox* box : {info4_, info5_, route_}) connect(box, &QCheckBox::clicked, this, &PlayerA::MarkChanged);
    connect(playerId_, &QLineEdit::textChanged, this, [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, &PlayerA::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    // Without an openPlayerOptions callback the button does nothing. Otherwise the current pointer
    // is saved, the hourglass shows during the callback, and the captions are read again in case
    // the options changed them. Then the saved pointer is put back.
    connect(options_, &QPushButton::clicked, this, [this] {
        if (!openPlayerOptions) return;
        const int pointer = ctx_.iface.MousePointer();
        ctx_.iface.SetMousePointer(PointerHourglass);
        openPlayerOptions();
        SetPlayerInfoLabels();
        ctx_.iface.SetMousePointer(pointer);
    });
    // Options starts disabled; only a later SetPlayerInfoLabels call enables it, and only when
    // openPlayerOptions is set.
    options_->setEnabled(false);
}

// The captions come from the pool setup. The ID and the first three info texts go to the labels
// beside their boxes, the fourth and fifth go to the check boxes, and the route text goes beside
// Route Mail.
void PlayerA::SetPlayerInfoLabels() {
    const PlayerCaptions c = kv::SetPlayerInfoLabels(ctx_.pool.Setup);
    labId_->setText(c.PlayerID);
    labInfo1_->setText(c.Info1);
    labInfo2_->setText(c.Info2);
    labInfo3_->setText(c.Info3);
    info4_->setText(c.Info4);
    info5_->setText(c.Info5);
    routeUsing_->setText(c.RouteUsing);
    if (options_) options_->setEnabled(static_cast<bool>(openPlayerOptions));
}

void PlayerA::MarkChanged() {
    if (!loading_) changed_ = true;
}

// A snapshot of every box and check box, in the shape that AcceptPlayerForm takes.
PlayerForm PlayerA::ReadForm() const {
    PlayerForm f;
    f.PlayerID = playerId_->text();
    f.PlayerInfo1 = info1_->text();
    f.PlayerInfo2 = info2_->text();
    f.PlayerInfo3 = info3_->text();
    f.PlayerInfo4 = info4_->isChecked();
    f.PlayerInfo5 = info5_->isChecked();
    f.RouteMail = route_->isChecked();
    f.StandardAdjust = standard_->text();
    f.SeedAdjust = seed_->text();
    f.UnderdogAdjust = underdog_->text();
    return f;
}

// Maps the field named by a refused store to its box; None gives nullptr.
QLineEdit* PlayerA::Box(PlayerField field) const {
    switch (field) {
        case PlayerField::PlayerID: return playerId_;
        case PlayerField::StandardAdjust: return standard_;
        case PlayerField::SeedAdjust: return seed_;
        case PlayerField::UnderdogAdjust: return underdog_;
        case PlayerField::None: break;
    }
    return nullptr;
}

void PlayerA::Ok() {
    // The count is read before storing, because storing a new player makes it non-zero.
    // onFirstPlayerStored runs only when the pool was empty and the player was added.
    const bool firstPlayer = ctx_.pool.Players.PlayerCount == 0;
    result_ = AcceptPlayerForm(ctx_, addMode_, row_, ReadForm(), openingId_, changed_);
    // A refused store leaves the dialog open and selects the text of the box that result_.Focus
    // names, ready to be typed over.
    if (!result_.Stored) {
        SelectAllText(Box(result_.Focus));
        return;
    }
    if (firstPlayer && result_.Added && onFirstPlayerStored) onFirstPlayerStored();
    accept();
}

}  // namespace kv
