#include "upgrade/ui/frmResults.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/TextBoxes.h"

namespace kv::upgrade {

frmResults::frmResults(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmResults");
    setWindowTitle("Results");
    txtResults = new QPlainTextEdit(this);
    txtResults->setObjectName("txtResults");
    // Typed characters are dropped; the text can still be selected and scrolled.
    txtResults->setReadOnly(true);
    txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines that name folders run long: they wrap rather than hide behind a scroll bar.
    txtResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // Close, the close box and Esc all finish the dialog.
    connect(this, &QDialog::finished, this, [this] { Closed(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtResults);
    layout->addLayout(buttons);
    setFixedSize(600, 360);
}

void frmResults::SetText(const QString& text) { txtResults->setPlainText(text); }

QString frmResults::Text() const {
    return BoxText(txtResults);
}

void frmResults::Closed() {
    if (closed_) return;
    closed_ = true;
    if (onClosed) onClosed();
}

}  // namespace kv::upgrade
