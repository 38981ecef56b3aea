/*
 * Runs the player commands against the player tree and the pool. Each handler finds the selected
 * player's row from its "P" + row key and checks the lock through RefuseWhenPlayersLocked. It then
 * either runs a dialog through execDialog or changes the pool directly, and afterwards brings the
 * tree, the player count and the command states back in step. Register binds each handler under
 * its menu, popup and toolbar names. The callbacks saveFileAs, openPlayerOptions and sendMail are
 * set by the owner and are skipped while empty.
 */
#include "board/ui/PlayerCommandsUi.h"

#include <QTreeWidgetItem>

#include "board/Board.h"
#include "board/BoardCommands.h"
#include "board/PlayerCommands.h"
#include "board/ui/PlayerA.h"
#include "board/ui/PlayerView.h"
#include "board/ui/Verify.h"
#include "board/ui/frmEntry.h"
#include "core/PoolFile.h"

namespace kv {

// execDialog starts out running the dialog modally with exec; replacing it changes how every
// dialog here is run, including Entry Style.
PlayerCommandRunner::PlayerCommandRunner(AppContext& ctx, PlayerView& view, Board& board, QWidget* parent)
    : execDialog([](QDialog& d) { return d.exec(); }), ctx_(ctx), view_(view), board_(board), parent_(parent) {}

int PlayerCommandRunner::SelectedPlayerRow() const {
    QTreeWidgetItem* node = view_.currentItem();
    // The row comes only from a player node, keyed "P" + row. For example, key "P3" with five
    // players gives 3, while "P9", "Results" or a key with a non-numeric tail give 0, which every
    // caller takes as "no player".
    if (!node || node->parent() != view_.PlayersNode()) return 0;
    const QString key = PlayerView::KeyOf(node);
    if (!key.startsWith('P')) return 0;
    bool ok = false;
    const int row = key.mid(1).toInt(&ok);
    return ok && row >= 1 && row <= ctx_.pool.Players.PlayerCount ? row : 0;
}

void PlayerCommandRunner::NewPlayer() {
    // The autosave advice shows only before the first player of an empty pool, when autosave is
    // off and its warning is on.
    if (ctx_.pool.Players.PlayerCount == 0 && ctx_.settings.Autosave == "N" && ctx_.settings.AutoSaveWarn == "Y")
        ctx_.iface.ShowMessage(kAutosaveAdvice);
    if (!RefuseWhenPlayersLocked(ctx_, "add")) {
        PlayerA dialog(ctx_, true, 0, parent_);
        dialog.openPlayerOptions = openPlayerOptions;
        dialog.SetPlayerInfoLabels();
        dialog.onFirstPlayerStored = [this] { view_.SetPlayerButtons("ENABLE"); };
        // The tree changes only when the dialog was accepted and reports a new row. The node gets
        // the stored ID under key "P" + row, the branch is resorted, and the new node is selected,
        // which shows its picks.
        if (execDialog(dialog) == QDialog::Accepted && dialog.Result().Added) {
            const int row = dialog.Result().Row;
            ShowPlayerCount(ctx_);
            view_.AddPlayerNode(ctx_.pool.Players.PlayerID[row].Text(), row);
            view_.PlayersNode()->sortChildren(0, Qt::AscendingOrder);
            view_.SelectPlayerNode(row);
        }
    }
    // The autosave is tried after every New Player, also a cancelled one, so that a save that was
    // put off or failed is tried again.
    Autosave();
}

void PlayerCommandRunner::Autosave() {
    // AutosaveDue decides from the settings and the count of players added since the last save.
    // The mouse pointer is saved and restored around the save.
    if (!AutosaveDue(ctx_.settings, ctx_.files.PlayersAddedSinceSave)) return;
    ctx_.iface.SetStatusText(1, "Autosaving file...");
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerHourglass);
    // An untitled pool (its path equal to kUntitledPool in any case) has nowhere to be saved in
    // place, so Save As runs instead, and only if it was set.
    if (ctx_.pool.PoolPath.compare(kUntitledPool, Qt::CaseInsensitive) == 0) {
        ctx_.iface.ShowMessage(kAutosaveUntitled);
        if (saveFileAs) saveFileAs();
    } else {
        SavePoolFile(ctx_, SaveMode::Normal);
    }
    ctx_.iface.SetMousePointer(pointer);
    ctx_.iface.SetStatusReady();
}

void PlayerCommandRunner::UpdateSelectedPlayer() {
    const int row = SelectedPlayerRow();
    if (row == 0 || RefuseWhenPlayersLocked(ctx_, "update")) return;
    PlayerA dialog(ctx_, false, row, parent_);
    dialog.openPlayerOptions = openPlayerOptions;
    dialog.SetPlayerInfoLabels();
    if (execDialog(dialog) != QDialog::Accepted) return;
    // The dialog has already written the row, so the node text is refreshed from the stored ID and
    // the branch resorted, since a new name can move the node.
    if (QTreeWidgetItem* node = view_.currentItem())
        node->setText(0, ctx_.pool.Players.PlayerID[row].Trimmed());
    view_.PlayersNode()->sortChildren(0, Qt::AscendingOrder);
}

void PlayerCommandRunner::DeleteSelectedPlayer() {
    const int row = SelectedPlayerRow();
    if (row == 0 || RefuseWhenPlayersLocked(ctx_, "delete")) return;
    // The node is the current item, which SelectedPlayerRow has just shown to be a valid player
    // node.
    QTreeWidgetItem* node = view_.currentItem();
    QString name = node->text(0);
    while (name.endsWith(' ')) name.chop(1);
    // Without the confirmation setting "Y" the player is deleted unasked; with it, any answer
    // other than MsgYes cancels.
    if (ctx_.settings.DeletePlayerConfirmation == "Y" &&
        ctx_.iface.Ask(DeletePlayerQuestion(name), BoxButtons::YesNo, BoxIcon::Question, "Delete Player") != MsgYes)
        return;
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.pool.PoolChanged = true;
    QTreeWidgetItem* players = view_.PlayersNode();
    // Deleting the item takes it out of the players branch, so the loop below renumbers only the
    // remaining nodes.
    delete node;
    // Every later key moves down by one, so that each key keeps naming its row.
    for (int i = 0; i < players->childCount(); ++i) {
        QTreeWidgetItem* child = players->child(i);
        const QString key = PlayerView::KeyOf(child);
        bool ok = false;
        const int n = key.mid(1).toInt(&ok);
        // For example, deleting row 2 of four turns "P3" into "P2" and "P4" into "P3"; keys below
        // the deleted row stay as they are.
        if (key.startsWith('P') && ok && n > row) child->setData(0, PlayerView::kKeyRole, "P" + QString::number(n - 1));
    }
    DeletePlayer(ctx_.pool.Players, row);
    // The selected player follows the same shift: the deleted row clears it, and a later row moves
    // down by one.
    if (ctx_.SelectedPlayer == row) ctx_.SelectedPlayer = 0;
    else if (ctx_.SelectedPlayer > row) ctx_.SelectedPlayer -= 1;
    ShowPlayerCount(ctx_);
    if (ctx_.pool.Players.PlayerCount == 0) view_.SetPlayerButtons("DISABLE");
    players->sortChildren(0, Qt::AscendingOrder);
    // With TreeMouseButton at 0, NodeClick opens no popup; clicking the players root disables the
    // player commands and clears the bracket.
    view_.TreeMouseButton = 0;
    view_.NodeClick(players);
    view_.setFocus();
    ctx_.iface.SetMousePointer(pointer);
}

void PlayerCommandRunner::MailSelectedPlayer() {
    // This RouteUsing value refuses e-mail before the selection is even looked at.
    if (ctx_.pool.Setup.RouteUsing == 4) {
        ctx_.iface.ShowMessage(kNoRoutingMessage);
        return;
    }
    const int row = SelectedPlayerRow();
    if (row == 0) return;
    const QString address = PlayerMailAddress(ctx_.pool, row);
    // An empty address stops with a message naming the player, right-trimmed.
    if (address.isEmpty()) {
        ctx_.iface.ShowMessage(RightTrimmed(ctx_.pool.Players.PlayerID[row].Text()) +
                               " does not have an E-mail address entered.");
        return;
    }
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The status and the pointer are restored even when no sendMail was set.
    if (sendMail) sendMail(QStringLiteral("PLAYER"), address);
    ctx_.iface.SetStatusReady();
    ctx_.iface.SetMousePointer(pointer);
}

void PlayerCommandRunner::ShowEntryStyle() {
    frmEntry dialog(ctx_, parent_);
    execDialog(dialog);
}

void PlayerCommandRunner::ShowVerify() {
    if (ctx_.pool.Players.PlayerCount == 0) {
        ctx_.iface.ShowMessage("There are no players.");
        return;
    }
    // At most one verification window exists. While it is open it is brought to the front; once
    // WA_DeleteOnClose deletes it, the QPointer turns null and the next call makes a new one.
    if (verify_) {
        verify_->raise();
        verify_->activateWindow();
        return;
    }
    verify_ = new Verify(ctx_, parent_);
    verify_->setAttribute(Qt::WA_DeleteOnClose);
    verify_->selectPlayerNode = [this](int row) { view_.SelectPlayerNode(row); };
    // The board's callback is replaced each time a window is made. It checks verify_ because the
    // window may have been closed by the time verification finishes.
    board_.verificationFinished = [this] {
        if (verify_) verify_->FlashFinished();
    };
    verify_->show();
}

void PlayerCommandRunner::Register(BoardCommands& commands) {
    // Each command shares one handler among its names; e-mail has only a menu and a popup name.
    for (const char* name : {"MNU_Players_New", "TreeMenu_Players_New", "NewPlayer"})
        commands.SetHandler(name, [this] { NewPlayer(); });
    for (const char* name : {"MNU_Players_Update", "TreeMenu_Players_Update", "UpdatePlayer"})
        commands.SetHandler(name, [this] { UpdateSelectedPlayer(); });
    for (const char* name : {"MNU_Players_Delete", "TreeMenu_Players_Delete", "DeletePlayer"})
        commands.SetHandler(name, [this] { DeleteSelectedPlayer(); });
    for (const char* name : {"MNU_Players_EMail", "TreeMenu_Players_EMail"})
        commands.SetHandler(name, [this] { MailSelectedPlayer(); });
}

}  // namespace kv
