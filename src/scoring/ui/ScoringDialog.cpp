/*
 * Gives the scoring windows their shared frame: a modal dialog with only a title and close box, a
 * help topic bound through the interface, and helpers for buttons and plain-text labels.
 */
#include "scoring/ui/ScoringDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"

namespace kv {

ScoringDialog::ScoringDialog(AppContext& ctx, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctx_(ctx) {
    setObjectName(objectName);
    setModal(true);
    // A window that never calls SetHelpTopic itself keeps help::None.
    SetHelpTopic(help::None);
}

void ScoringDialog::SetHelpTopic(help::Topic topic) { SetWindowHelpTopic(this, ctx_.iface, topic); }

QPushButton* ScoringDialog::AddButton(const QString& name, const QString& caption, bool isDefault) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Auto-default follows the default flag, so a focused non-default button does not take Enter.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    return button;
}

QPushButton* ScoringDialog::AddHelpButton() {
    QPushButton* help = AddButton("BUT_Help", "&Help");
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    return help;
}

QLabel* ScoringDialog::PlainLabel(const QString& name, const QString& text, QWidget* parent, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps "<" and "&" in names from being read as markup.
    label->setTextFormat(Qt::PlainText);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace kv
