#pragma once

#include <QColor>
#include <QDialog>

#include "core/HelpTopics.h"

class QLabel;
class QPushButton;

namespace kv {

struct AppContext;

// The frame the scoring windows share: a fixed dialog border without minimise and maximise
// boxes, and the F1 key (which the Help button sends through ShowHelp "Context") opening the
// window's help topic, or the help contents in a window without one.
class ScoringDialog : public QDialog {
    Q_OBJECT
public:
    ScoringDialog(AppContext& ctx, const QString& objectName, QWidget* parent);

protected:
    void SetHelpTopic(help::Topic topic);
    // A button of the window; only the default one is pressed by Enter.
    QPushButton* AddButton(const QString& name, const QString& caption, bool isDefault = false);
    // "&Help": ShowHelp "Context", which reaches this window's F1.
    QPushButton* AddHelpButton();
    // A label that shows its text as it stands (names and IDs may hold "&" or "<").
    static QLabel* PlainLabel(const QString& name, const QString& text, QWidget* parent, const QColor& colour = {});
    // Pixels of a length in twips at 96 dots per inch.
    static int Twips(int twips) { return twips / 15; }

    AppContext& ctx_;
};

}  // namespace kv
