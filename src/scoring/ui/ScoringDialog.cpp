#include "scoring/ui/ScoringDialog.h"

#include <QKeyEvent>

#include "core/AppContext.h"

namespace kv {

ScoringDialog::ScoringDialog(AppContext& ctx, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
    setObjectName(objectName);
    setModal(true);
}

void ScoringDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (helpTopic_ == 0) {
        ctx_.iface.ShowHelp("Index");
        return;
    }
    ctx_.iface.HelpContextID = helpTopic_;
    ctx_.iface.ShowHelp("Sensative");
}

}  // namespace kv
