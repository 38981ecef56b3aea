/*
 * Wraps the player tree in the callbacks of a loading run. The lambdas capture ctx and view by
 * reference, so both must outlive the returned LoadedPlayerTree.
 */
#include "board/ui/PlayerTreeLoading.h"

#include "board/Board.h"
#include "board/ui/PlayerView.h"

namespace kv {

LoadedPlayerTree PlayerTreeLoading(AppContext& ctx, PlayerView& view) {
    LoadedPlayerTree tree;
    tree.beginLoading = [&view] {
        view.PlayersNode()->setExpanded(false);
    };
    tree.addPlayerNode = [&view](const QString& playerId, int row) {
        view.AddPlayerNode(playerId, row);
        view.SetPlayerButtons("ENABLE");
    };
    tree.selectPlayerNode = [&view](int row) {
        // ForceNodeClick makes NodeClick redraw the picks even when this player is already shown;
        // NodeClick clears it again.
        view.ForceNodeClick = true;
        view.SelectPlayerNode(row);
    };
    tree.endLoading = [&ctx, &view] {
        QTreeWidgetItem* players = view.PlayersNode();
        players->sortChildren(0, Qt::AscendingOrder);
        players->setExpanded(true);
        view.TreeMouseButton = 0;
        view.NodeClick(players);
        ShowPlayerCount(ctx);
    };
    return tree;
}

}  // namespace kv
