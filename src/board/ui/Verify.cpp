/*
 * Lists pick-verification errors in a non-modal dialog and sends the user to a chosen player's
 * picks. RunVerify checks the whole pool with VerifyAllPlayers and passes the rows to
 * VerifyErrorModel, which shows each error's text, or one placeholder row when there are none.
 * Fix() copies the chosen error's player row, error code, the "Picks" grid and mode "VP" into the
 * shared context, disables the window and calls selectPlayerNode. The window stays disabled until
 * FlashFinished is called. VerifyWindowOpen in the context is "Y" while the window exists, and the
 * window's position is kept in the settings in twips between openings.
 */
#include "board/ui/Verify.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "board/BoardLayout.h"
#include "core/ui/HelpKey.h"

namespace kv {

QVariant VerifyErrorModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    // With no rows, row 0 shows emptyText_. rowCount reports that row only when emptyText_ is
    // non-empty. Row(0) still returns nullptr for it, so Fix() ignores the placeholder.
    if (rows_.isEmpty()) return index.row() == 0 ? QVariant(emptyText_) : QVariant();
    const VerifyError* e = Row(index.row());
    return e ? QVariant(e->Text) : QVariant();
}

void VerifyErrorModel::SetRows(QVector<VerifyError> rows, const QString& emptyText) {
    // The reset brackets the swap so the view drops its old indexes before rows_ changes under it.
    beginResetModel();
    rows_ = std::move(rows);
    emptyText_ = emptyText;
    endResetModel();
}

std::optional<QPoint> StoredVerifyPosition(const ProgramSettings& settings) {
    bool okLeft = false, okTop = false;
    const int left = settings.VerifyLeft.trimmed().toInt(&okLeft);
    const int top = settings.VerifyTop.trimmed().toInt(&okTop);
    // If either coordinate fails to parse, for example because it is blank, there is no position.
    // The pair 99999,99999 is also read as never placed. Otherwise each value is divided by
    // kTwipsPerPixel with integer division.
    if (!okLeft || !okTop || (left == 99999 && top == 99999)) return std::nullopt;
    return QPoint(left / kTwipsPerPixel, top / kTwipsPerPixel);
}

Verify::Verify(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("Verify");
    SetWindowHelpTopic(this, ctx.iface, help::PickVerification);
    setWindowTitle("Pick Verification");
    setModal(false);
    auto* frame = new QGroupBox("Validation Errors:", this);
    errors_ = new QListView(frame);
    errors_->setObjectName("Errors");
    errors_->setModel(&model_);
    errors_->setUniformItemSizes(true);
    errors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    errors_->setMinimumSize(380, 260);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(errors_);

    verify_ = new QPushButton("Verify...", this);
    verify_->setObjectName("BUT_Verify");
    fix_ = new QPushButton("Fix Errors...", this);
    fix_->setObjectName("BUT_Fix");
    fix_->setEnabled(false);
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {verify_, fix_, close, help}) buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    connect(verify_, &QPushButton::clicked, this, &Verify::RunVerify);
    connect(fix_, &QPushButton::clicked, this, &Verify::Fix);
    // A double-click acts only while the Fix button is enabled, that is, after a run that found
    // errors.
    connect(errors_, &QListView::doubleClicked, this, [this] {
        if (fix_->isEnabled()) Fix();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // When no position is stored, Qt's default placement is left alone.
    if (const auto pos = StoredVerifyPosition(ctx_.settings)) move(*pos);
    // Both closeEvent and the destructor clear this flag, so every way of closing resets it.
    ctx_.VerifyWindowOpen = "Y";
}

Verify::~Verify() { ctx_.VerifyWindowOpen.clear(); }

void Verify::RunVerify() {
    // The caller's pointer is saved and put back at the end, whatever it was.
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerHourglass);
    VerifyRun run = VerifyAllPlayers(ctx_.pool);
    // When the run stopped early, the user is told how many errors were collected, and those rows
    // are still listed.
    if (run.Stopped) ctx_.iface.ShowMessage(VerifyListFullMessage(static_cast<int>(run.Errors.size())));
    const bool any = !run.Errors.isEmpty();
    model_.SetRows(std::move(run.Errors), "No errors were found");
    // If nothing was found, the list (including its placeholder row) and the Fix button are
    // disabled.
    errors_->setEnabled(any);
    fix_->setEnabled(any);
    // The first error is preselected, so Fix() works without a click.
    if (any) errors_->setCurrentIndex(model_.index(0));
    verify_->setText("&Refresh");
    ctx_.iface.SetMousePointer(pointer);
}

void Verify::Fix() {
    const VerifyError* e = model_.Row(errors_->currentIndex().row());
    // Fix() returns before changing any state, and leaves the window enabled, when there is no
    // current row, when the current row is the placeholder, or when the player row is outside
    // 1..PlayerCount.
    if (!e || e->PlayerRow < 1 || e->PlayerRow > ctx_.pool.Players.PlayerCount) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The hourglass set above is not restored here. The window takes input again only in
    // FlashFinished.
    setEnabled(false);
    ctx_.SelectedPlayer = e->PlayerRow;
    ctx_.VerifyErrorCode = e->VerifyErrorCode.trimmed();
    ctx_.CurrentGrid = "Picks";
    ctx_.VerifyMode = "VP";
    // Without a hook nothing would ever call FlashFinished, so the window is enabled again at
    // once.
    if (selectPlayerNode) selectPlayerNode(e->PlayerRow);
    else FlashFinished();
}

void Verify::FlashFinished() { setEnabled(true); }

void Verify::closeEvent(QCloseEvent* event) {
    // The position is saved in twips as text, which StoredVerifyPosition reads back on the next
    // construction.
    ctx_.settings.VerifyLeft = QString::number(x() * kTwipsPerPixel);
    ctx_.settings.VerifyTop = QString::number(y() * kTwipsPerPixel);
    ctx_.VerifyWindowOpen.clear();
    QDialog::closeEvent(event);
}

}  // namespace kv
