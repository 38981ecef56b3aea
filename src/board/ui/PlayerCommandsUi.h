#pragma once

#include <QPointer>
#include <functional>

#include "board/ui/Verify.h"
#include "core/AppContext.h"

class QDialog;
class QWidget;

namespace kv {

class Board;
class BoardCommands;
class PlayerView;

// The player commands of the Players menu, the tree's popup and the toolbar: New Player, Update,
// Delete, Entry Style and Pick Verification, acting on the node selected in the player tree.
class PlayerCommandRunner {
public:
    PlayerCommandRunner(AppContext& ctx, PlayerView& view, Board& board, QWidget* parent);

    void NewPlayer();
    void UpdateSelectedPlayer();
    void DeleteSelectedPlayer();
    void MailSelectedPlayer();
    void ShowEntryStyle();
    void ShowVerify();

    // Binds the commands to their menu, popup and toolbar names.
    void Register(BoardCommands& commands);

    // How a modal dialog is run; tests drive the dialog and return its result instead.
    std::function<int(QDialog&)> execDialog;
    // The File menu's Save As, which the autosave of an untitled pool runs.
    std::function<void()> saveFileAs;
    // The Options button of the player dialog (the tournament settings window, when it exists).
    std::function<void()> openPlayerOptions;
    // The program's mail sender (mode, address); the player's "Send E-Mail..." uses "PLAYER".
    std::function<void(const QString& mode, const QString& address)> sendMail;

    Verify* VerifyWindow() const { return verify_; }

private:
    // The row of the selected player node ("P" + row), or 0.
    int SelectedPlayerRow() const;
    void Autosave();

    AppContext& ctx_;
    PlayerView& view_;
    Board& board_;
    QWidget* parent_;
    QPointer<Verify> verify_;
};

}  // namespace kv
