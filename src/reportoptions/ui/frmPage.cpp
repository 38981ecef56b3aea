/*
 * Runs the modal Page Orientation dialog on top of a PageOrientationEditor. The constructor builds
 * two mode radio buttons and, for each orientation row, a label and a portrait/landscape pair. It
 * then loads the editor and shows its state. Button clicks pass each choice to the editor.
 * ShowChoices and EnableRows copy the editor's mode and per-row choices back into the buttons. Ok,
 * Cancel and Defaults pass through the editor before the dialog closes or is refreshed.
 * OpenPageOrientation builds the dialog on the stack and runs it modally.
 */
#include "reportoptions/ui/frmPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"

namespace kv {

frmPage::frmPage(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ctx_(ctx),
      editor_(ctx.pool) {
    setObjectName("frmPage");
    SetWindowHelpTopic(this, ctx.iface, help::PageOrientation);
    setWindowTitle("Page Orientation");
    setModal(true);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    useCurrent_ = new QRadioButton("Use Current Page Setup", this);
    useCurrent_->setObjectName("RB_UseCurrent");
    useReport_ = new QRadioButton("Use Report Specific", this);
    useReport_->setObjectName("RB_UseReport");
    left->addWidget(useCurrent_);
    left->addWidget(useReport_);
    auto* rows = new QGroupBox(this);
    auto* grid = new QGridLayout(rows);
    grid->addWidget(new QLabel("Portrait", rows), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel("Landscape", rows), 0, 2, Qt::AlignCenter);
    // Each row gets three widgets: a name label in column 0 and, spanning columns 1–2, a frame
    // holding its two radio buttons.
    for (int row = 0; row < kOrientationRows; ++row) {
        auto* label = new QLabel(rows);
        label->setObjectName(QString("ReportName(%1)").arg(row));
        grid->addWidget(label, row + 1, 0);
        // Each row's pair sits in a frame of its own, so the rows choose independently.
        auto* frame = new QWidget(rows);
        frame->setObjectName(QString("PageFrame(%1)").arg(row));
        auto* h = new QHBoxLayout(frame);
        h->setContentsMargins(0, 0, 0, 0);
        portrait_[row] = new QRadioButton(frame);
        portrait_[row]->setObjectName(QString("Portrait(%1)").arg(row));
        landscape_[row] = new QRadioButton(frame);
        landscape_[row]->setObjectName(QString("Landscape(%1)").arg(row));
        h->addWidget(portrait_[row]);
        h->addWidget(landscape_[row]);
        grid->addWidget(frame, row + 1, 1, 1, 2);
        // clicked is used, not toggled, so only a user's press reaches the editor; setChecked in
        // ShowChoices does not call back into it.
        connect(portrait_[row], &QRadioButton::clicked, this, [this, row] { editor_.ChooseRow(row, false); });
        connect(landscape_[row], &QRadioButton::clicked, this, [this, row] { editor_.ChooseRow(row, true); });
    }
    left->addWidget(rows);
    outer->addLayout(left);
    // Changing the mode also turns the row buttons on or off, because rows can only be edited in
    // report-specific mode.
    connect(useCurrent_, &QRadioButton::clicked, this, [this] {
        editor_.ChooseMode(false);
        EnableRows();
    });
    connect(useReport_, &QRadioButton::clicked, this, [this] {
        editor_.ChooseMode(true);
        EnableRows();
    });

    auto* buttons = new QVBoxLayout;
    // A null handler leaves the button unconnected so the caller can connect its own, as Help does
    // below.
    const auto add = [&](const char* name, const char* caption, void (frmPage::*press)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        if (press) connect(button, &QPushButton::clicked, this, press);
        buttons->addWidget(button);
        return button;
    };
    add("BUT_Ok", "&Ok", &frmPage::PressOk)->setDefault(true);
    add("BUT_Cancel", "&Cancel", &frmPage::PressCancel);
    add("BUT_Reset", "&Defaults", &frmPage::PressDefaults);
    connect(add("BUT_Help", "&Help", nullptr), &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    buttons->addStretch();
    outer->addLayout(buttons);

    // The window's load.
    for (int row = 0; row < kOrientationRows; ++row)
        findChild<QLabel*>(QString("ReportName(%1)").arg(row))->setText(OrientationRows()[row].label);
    // The editor is loaded before ShowChoices so the buttons show the stored choices, not the
    // defaults.
    editor_.Load();
    ShowChoices();
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Checking one button of a pair unchecks the other, because both share their own frame as parent.
// Only the chosen button of each row needs setting.
void frmPage::ShowChoices() {
    (editor_.useReport ? useReport_ : useCurrent_)->setChecked(true);
    for (int row = 0; row < kOrientationRows; ++row) (editor_.landscape[row] ? landscape_ : portrait_)[row]->setChecked(true);
    EnableRows();
}

void frmPage::EnableRows() {
    for (int row = 0; row < kOrientationRows; ++row) {
        portrait_[row]->setEnabled(editor_.useReport);
        landscape_[row]->setEnabled(editor_.useReport);
    }
}

// The editor writes the choices first; only then does the dialog close as accepted.
void frmPage::PressOk() {
    editor_.Ok();
    accept();
}

void frmPage::PressCancel() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    reject();
}

// Defaults only resets the editor's choices; ShowChoices then shows them, and the dialog stays
// open.
void frmPage::PressDefaults() {
    editor_.Defaults();
    ShowChoices();
}

// The dialog lives only for this call. When showModal is given, it runs the dialog instead of
// exec, and its result is not used.
void OpenPageOrientation(AppContext& ctx, const std::function<int(QDialog*)>& showModal, QWidget* parent) {
    frmPage window(ctx, parent);
    if (showModal) showModal(&window);
    else window.exec();
}

}  // namespace kv
