#pragma once

#include <QDialog>

#include "output/ExportChoices.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

// The "Export Properties" window of an export run: the export type, the delimiter and qualifier of
// delimited text, and the fields of the report in the order the user adds them. Its behaviour is
// ExportChoices'; the window shows it and passes the user's actions on. Cancel, Esc and the close
// box cancel the export.
class Export : public QDialog {
    Q_OBJECT
public:
    Export(AppContext& ctx, ExportChoices& choices, QWidget* parent = nullptr);

    ExportChoices& Choices() { return choices_; }

public slots:
    void reject() override;

private:
    void Build();
    void Show();
    void ShowButtons();
    void Ok();

    AppContext& ctx_;
    ExportChoices& choices_;
    bool showing_ = false;

    QLabel* LAB_ExportObject;
    QRadioButton* CB_Delimited;
    QRadioButton* CB_Fixed;
    QRadioButton* CB_XML;
    QRadioButton* CB_Excel;
    QComboBox* TXT_DelimChar;
    QComboBox* TXT_TextSep;
    QListWidget* SelectFrom;
    QListWidget* Include;
    QPushButton* BUT_Add;
    QPushButton* BUT_Remove;
    QPushButton* BUT_All;
    QPushButton* BUT_None;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;
    QPushButton* BUT_Help;
};

}  // namespace kv
