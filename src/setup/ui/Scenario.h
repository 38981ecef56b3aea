#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "setup/ScoringScenarios.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;

// The Scoring Scenarios form: the standard points of the calling window's six round boxes
// (First_Round_Points ... Sixth_Round_Points, captions LAB_R1 ... LAB_R6), previewed under a
// preset scheme or as they stand. Ok writes the preview into the caller's boxes as plain digits
// (each box's own change handling takes it from there); Cancel writes nothing.
class Scenario : public QDialog {
    Q_OBJECT
public:
    // scenarioCaller: 'W' the setup wizard, 'S' the Options dialog.
    Scenario(AppContext& ctx, QDialog& caller, char scenarioCaller, QWidget* parent = nullptr);

    char ScenarioCaller() const { return caller_; }
    PointTexts Preview() const { return preview_; }

private:
    void Choose(ScoringScheme scheme);
    void ShowPreview();
    void Ok();
    PointTexts CallerTexts() const;

    AppContext& ctx_;
    char caller_;
    int roundOffset_ = 0;
    std::array<QLineEdit*, 6> boxes_{};
    PointTexts preview_;
    std::array<QLabel*, 6> previewLabels_{};
    QPushButton* ok_ = nullptr;
};

// The Scenarios button of the Options dialog's scoring tab and of the wizard's scoring page: the
// form shown modally over `caller` through showModal (exec when empty).
void ShowScoringScenarios(AppContext& ctx, QDialog& caller, const std::function<int(QDialog*)>& showModal);

}  // namespace kv
