#pragma once

#include <QDialog>
#include <functional>

#include "reportoptions/PageOrientations.h"

class QRadioButton;

namespace kv {

struct AppContext;

// Page Orientation: the current page setup for every report, or an orientation per report kind.
// Its Ok writes into the pool at once, whatever window it was opened from.
class frmPage : public QDialog {
    Q_OBJECT
public:
    explicit frmPage(AppContext& ctx, QWidget* parent = nullptr);

    PageOrientationEditor& Editor() { return editor_; }

private:
    void ShowChoices();
    void EnableRows();
    void PressOk();
    void PressCancel();
    void PressDefaults();

    AppContext& ctx_;
    PageOrientationEditor editor_;
    QRadioButton* useCurrent_ = nullptr;
    QRadioButton* useReport_ = nullptr;
    QRadioButton* portrait_[kOrientationRows] = {};
    QRadioButton* landscape_[kOrientationRows] = {};
};

// Opens the page orientation window modally over parent (through showModal when given).
void OpenPageOrientation(AppContext& ctx, const std::function<int(QDialog*)>& showModal, QWidget* parent);

}  // namespace kv
