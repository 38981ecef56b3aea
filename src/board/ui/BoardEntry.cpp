/*
 * Builds the pick entry, the grid clipboard and the entry controller over one board and context.
 * It routes the player tree's Copy, Cut/Clear and Paste commands to the clipboard, repainting the
 * canvas only when a cut or paste reports that it changed something.
 */
#include "board/ui/BoardEntry.h"

#include "board/Board.h"
#include "board/BoardCommands.h"
#include "board/ui/BoardWidget.h"

namespace kv {

BoardEntry::BoardEntry(BoardWidget& widget, Board& board, AppContext& ctx, QObject* parent)
    : QObject(parent),
      entry(board, ctx),
      clipboard(board, ctx),
      controller(widget, board, entry, ctx),
      widget_(widget) {}

void BoardEntry::BindTreeCommands(BoardCommands& commands, std::function<QString()>& pasteGridName) {
    commands.SetHandler("TreeMenu_Copy", [this] { clipboard.CopyGrid(); });
    commands.SetHandler("TreeMenu_Clear", [this] {
        if (clipboard.CutClearGrid()) widget_.Refresh();
    });
    commands.SetHandler("TreeMenu_Paste", [this] {
        if (clipboard.PasteGrid()) widget_.Refresh();
    });
    // The name is read at each call, so Paste's caption follows whatever grid was copied last.
    pasteGridName = [this] { return clipboard.PasteSourceName; };
}

}  // namespace kv
