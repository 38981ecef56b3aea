/*
 * Edits the pool's entry style. The constructor builds the widgets and fills them from
 * LoadEntryStyle while loading_ is true, then clears loading_ before connecting any signal, so
 * only user clicks set changed_. StyleChosen keeps the reseed box and the rounds-at-a-time list
 * enabled only for round-by-round, and unchecks reseed when the whole bracket is chosen. Ok reads
 * the widgets into an EntryStyleForm and passes it, with changed_, to AcceptEntryStyle. The dialog
 * closes only when that returns Stored; any other result leaves it open.
 */
#include "board/ui/frmEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/HelpKey.h"

namespace kv {

frmEntry::frmEntry(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmEntry");
    SetWindowHelpTopic(this, ctx.iface, help::EntryStyle);
    setWindowTitle("Entry Style");
    standard_ = new QRadioButton("Fill Out The Entire Bracket", this);
    standard_->setObjectName("rbStandardBracket");
    roundByRound_ = new QRadioButton("Round By Round RePick Pools", this);
    roundByRound_->setObjectName("rbRoundByRound");
    reseed_ = new QCheckBox("Auto ReSeed Pairings (NFL/NHL)", this);
    reseed_->setObjectName("cbReSeed");
    roundsAtATime_ = new QComboBox(this);
    roundsAtATime_->setObjectName("lstRoundsAtATime");
    auto* roundsRow = new QHBoxLayout;
    roundsRow->addWidget(new QLabel("Pick", this));
    roundsRow->addWidget(roundsAtATime_);
    roundsRow->addWidget(new QLabel("Rounds At A Time", this));
    roundsRow->addStretch();

    auto* dupFrame = new QGroupBox("Duplicate Player Settings", this);
    duplicate_ = new QComboBox(dupFrame);
    duplicate_->setObjectName("lstDuplicatePlayer");
    duplicate_->addItems({"Always Warn", "Always Skip", "Always Update"});
    noDuplicate_ = new QComboBox(dupFrame);
    noDuplicate_->setObjectName("lstNoDuplicatePlayer");
    noDuplicate_->addItems({"Always Warn", "Always Skip", "Always Add New"});
    auto* dupForm = new QFormLayout(dupFrame);
    dupForm->addRow("If Duplicate Player Found:", duplicate_);
    dupForm->addRow("If Duplicate Player Not Found:", noDuplicate_);

    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard_);
    layout->addWidget(roundByRound_);
    layout->addWidget(reseed_);
    layout->addLayout(roundsRow);
    layout->addWidget(dupFrame);
    layout->addLayout(buttons);

    const EntryStyleForm f = LoadEntryStyle(ctx_.pool.Setup);
    // The choices depend on PoolSize and are filled before any index is set, so the bounds check
    // below compares against the real count.
    roundsAtATime_->addItems(RoundsAtATimeChoices(ctx_.pool.Setup.PoolSize));
    (f.RoundByRound ? roundByRound_ : standard_)->setChecked(true);
    reseed_->setChecked(f.AutoReseed);
    // The enabled state mirrors what StyleChosen would set for the loaded style.
    reseed_->setEnabled(f.RoundByRound);
    roundsAtATime_->setEnabled(f.RoundByRound);
    // A stored index that is out of range leaves the combo on its default item.
    if (f.RoundsAtATime >= 0 && f.RoundsAtATime < roundsAtATime_->count()) roundsAtATime_->setCurrentIndex(f.RoundsAtATime);
    if (f.DuplicatePlayerAction >= 0 && f.DuplicatePlayerAction <= 2) duplicate_->setCurrentIndex(f.DuplicatePlayerAction);
    if (f.NoDuplicatePlayerAction >= 0 && f.NoDuplicatePlayerAction <= 2)
        noDuplicate_->setCurrentIndex(f.NoDuplicatePlayerAction);
    loading_ = false;

    connect(standard_, &QRadioButton::clicked, this, &frmEntry::StyleChosen);
    connect(roundByRound_, &QRadioButton::clicked, this, &frmEntry::StyleChosen);
    connect(reseed_, &QCheckBox::clicked, this, [this] {
        // Toggling reseed counts as a change, just as choosing a style does.
        if (!loading_) changed_ = true;
    });
    connect(ok, &QPushButton::clicked, this, &frmEntry::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void frmEntry::StyleChosen() {
    // clicked fires even on the radio button that is already checked, so re-clicking it still
    // marks the form as changed.
    if (!loading_) changed_ = true;
    const bool rbr = roundByRound_->isChecked();
    // Leaving round-by-round unchecks reseed, so a whole-bracket style is never read back with
    // reseed on.
    if (!rbr) reseed_->setChecked(false);
    reseed_->setEnabled(rbr);
    roundsAtATime_->setEnabled(rbr);
}

EntryStyleForm frmEntry::ReadForm() const {
    EntryStyleForm f;
    f.RoundByRound = roundByRound_->isChecked();
    f.AutoReseed = reseed_->isChecked();
    // An empty list gives index -1, which is stored as 0.
    f.RoundsAtATime = roundsAtATime_->currentIndex() < 0 ? 0 : roundsAtATime_->currentIndex();
    f.DuplicatePlayerAction = duplicate_->currentIndex();
    f.NoDuplicatePlayerAction = noDuplicate_->currentIndex();
    return f;
}

void frmEntry::Ok() {
    // changed_ lets AcceptEntryStyle tell an untouched form from an edited one.
    if (AcceptEntryStyle(ctx_, ReadForm(), changed_) == EntryStyleResult::Stored) accept();
}

}  // namespace kv
