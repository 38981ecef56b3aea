/*
 * Runs a player import by mode. Run chooses the files with the mode's installed choose callback,
 * or else with the open-file dialog that ImportChooserFor describes, and hands them to the mode's
 * loader. Pool files ("I") go to ImportPool instead, which opens the pool file and shows the
 * Import window. Both modal windows go through RunModal, so one showModal replacement covers them.
 */
#include "board/ui/ImportFile.h"

#include <QWidget>

#include "board/ImportPool.h"
#include "board/ui/Import.h"
#include "board/ui/frmDuplicate.h"
#include "core/AppContext.h"

namespace kv {

// Any mode other than "R", "W" or "T", including "I", gets the pool-file chooser.
ImportChooser ImportChooserFor(const QString& mode) {
    if (mode == "R") return {"Load Remote Picks", "Remote Pick Files (*.kvp)|*.kvp|All Files (*.*)|*", true};
    if (mode == "W") {
        return {"Load Web Picks",
                "Remote Web Files (*.kvw;*.html;*.htm)|*.kvw;*.html;*.htm|Error Files (*.errors)|*.errors|All Files "
                "(*.*)|*",
                false};
    }
    if (mode == "T") return {"Import Text File", "All Files (*.*)|*", false};
    return {"Import File", "Pool Files (*.kv)|*.kv|All Files (*.*)|*", false};
}

ImportFileCommand::ImportFileCommand(AppContext& ctx, QWidget* owner) : ctx_(ctx), owner_(owner) {}

int ImportFileCommand::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

bool ImportFileCommand::Handles(const QString& mode) const {
    // Pool files need no loader. Any other mode runs only when its loader has a load callback, so
    // an entry with only choose set is refused.
    return mode == "I" || (loaders.contains(mode) && loaders.value(mode).load);
}

void ImportFileCommand::Run(const QString& mode) {
    ImportMode = mode;
    if (!Handles(mode)) return;
    const ImportLoader loader = loaders.value(mode);
    const ImportChooser chooser = ImportChooserFor(mode);
    ctx_.iface.SetMousePointer(PointerDefault);
    QStringList paths;
    if (loader.choose) {
        paths = loader.choose(owner_);
    } else {
        const QString path = ctx_.iface.ShowOpenDialog(owner_, chooser.filter, chooser.title, QString());
        if (!path.isEmpty()) paths << path;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (paths.isEmpty()) return;  // cancelled: nothing to say
    // Only the first path is kept as ImportFilePath; the loader still receives the whole list.
    ImportFilePath = paths.first();
    if (mode == "I") {
        ImportPool();
    } else {
        loader.load(paths);
    }
}

void ImportFileCommand::ImportPool() {
    const std::optional<ImportSource> source = OpenImportPool(ctx_, ImportFilePath);
    if (!source) return;
    Import window(ctx_, ImportFilePath, source->info, owner_);
    // The duplicate question is a modal window like any other.
    window.duplicateDialog = [this, &window](bool found, const QString& id, int action) {
        frmDuplicate dialog(ctx_, found, id, action, &window);
        RunModal(&dialog);
        return dialog.Answer();
    };
    window.playersImported = playersImported;
    RunModal(&window);
}

}  // namespace kv
