#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "board/ui/ImportFile.h"
#include "platform/SafeFile.h"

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

    // The player-loading launchers: "I" (Tools > Import and its button) is built in; "T" (File >
    // Import Text File), "W" (Remote > Load Web Picks > From a File) and "R" (Remote > Load Remote
    // Picks) run once SetImportLoader has installed their loader, which also enables the item.
    void ImportPlayers(const QString& importMode);
    void SetImportLoader(const QString& importMode, ImportLoader loader);
    ImportFileCommand& Importer() { return *import_; }
    // View > Preferences and its button: the dialog, then the board's background and recolouring
    // after OK, then the window laid out again.
    void ShowPreferences();
    // Tools > Pool Organizer and its button; a pool left with Run is opened in the main window.
    void SelectedPoolOrganizer();
    // Where FOLDERS.DAT lives (the per-user data folder unless a test sets it).
    QString organizerFolder;
    // For tests: handed to the organizer window to make its write of FOLDERS.DAT fail.
    SafeFileWriter::Fault failOrganizerWrite;
    void EditHistory();
    void OfferHistoryUpdate(const QString& champion);

private:
    int RunModal(QDialog* dialog);

    AppContext& ctx_;
    frmMain& window_;
    BoardPane& pane_;
    PoolCommands& commands_;
    std::unique_ptr<ImportFileCommand> import_;
};

}  // namespace kv
