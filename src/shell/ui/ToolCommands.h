#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace kv {

struct AppContext;
class BoardPane;
class PoolCommands;
class frmMain;

// The commands of the main window that open the program's own tool windows: View > Preferences,
// Tools > Pool Organizer, Tools > History (and the board's offer to record a new champion) and
// Tools > Import. Install puts their handlers on the window's menu items and toolbar buttons.
class ToolCommands {
public:
    ToolCommands(AppContext& ctx, frmMain& window, BoardPane& pane, PoolCommands& commands);

    void Install();

    // Shows a modal window; tests replace it so that nothing blocks.
    std::function<int(QDialog*)> showModal;
    // Runs a report by its two-letter code; the History window's Print is enabled only while one
    // is installed.
    std::function<void(const QString& reportCode)> runReport;

    void EditHistory();
    void OfferHistoryUpdate(const QString& champion);

private:
    int RunModal(QDialog* dialog);

    AppContext& ctx_;
    frmMain& window_;
    BoardPane& pane_;
    PoolCommands& commands_;
};

}  // namespace kv
