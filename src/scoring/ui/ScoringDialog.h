#pragma once

#include <QDialog>

namespace kv {

struct AppContext;

// The frame the scoring windows share: a fixed dialog border without minimise and maximise
// boxes, and the F1 key (which the Help button sends through ShowHelp "Context") opening the
// window's help topic.
class ScoringDialog : public QDialog {
    Q_OBJECT
public:
    ScoringDialog(AppContext& ctx, const QString& objectName, QWidget* parent);

    // The help topic of the window; 0 for the help contents.
    int HelpTopic() const { return helpTopic_; }

protected:
    void SetHelpTopic(int topic) { helpTopic_ = topic; }
    void keyPressEvent(QKeyEvent* event) override;
    // Pixels of a length in twips at 96 dots per inch.
    static int Twips(int twips) { return twips / 15; }

    AppContext& ctx_;

private:
    int helpTopic_ = 0;
};

}  // namespace kv
