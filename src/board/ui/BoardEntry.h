#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "board/GridClipboard.h"
#include "board/PickEntry.h"
#include "board/ui/PickEntryController.h"

namespace kv {

struct AppContext;
class Board;
class BoardCommands;
class BoardWidget;

// What the main window builds once for entering picks on the board: the entry procedures (which
// also become the board's round-by-round check), the copied grid of the player tree, and the
// mapping of the board window's mouse and tie-breaker keys.
class BoardEntry : public QObject {
    Q_OBJECT
public:
    BoardEntry(BoardWidget& widget, Board& board, AppContext& ctx, QObject* parent = nullptr);

    PickEntry entry;
    GridClipboard clipboard;
    PickEntryController controller;

    // Runs the tree popup's Cut/Clear, Copy and Paste ("TreeMenu_Clear", "TreeMenu_Copy",
    // "TreeMenu_Paste") on the clipboard, and gives Paste's caption the copied grid's name.
    void BindTreeCommands(BoardCommands& commands, std::function<QString()>& pasteGridName);

private:
    BoardWidget& widget_;
};

}  // namespace kv
