#pragma once

#include <QDialog>
#include <array>

#include "output/ReportSelection.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv {

// The "Report Selection" window shown before a report is produced: the title and purpose of the
// report, what it will cover, the comments of the bracket reports, the sort keys of the
// configurable standings, Options, and the output buttons. Its behaviour is ReportSelection's;
// the window shows it and passes the user's actions on. The close box and Esc are Cancel.
class PrintIt : public QDialog {
    Q_OBJECT
public:
    PrintIt(AppContext& ctx, ReportRun& run, ReportSelectionInput input, QWidget* parent = nullptr);

    ReportSelection& Selection() { return selection_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Show();
    void ShowSortKeys();
    void Output(const QString& button);
    void CommentsEdited();
    void Options();

    AppContext& ctx_;
    ReportSelection selection_;
    bool showing_ = false;

    QCheckBox* C_DontShow;
    QGroupBox* TitleFrame;
    QLineEdit* TXT_ReportTitle;
    QLabel* Print_Purpose;
    QLabel* LAB_Scenarios;
    QListWidget* PlayerList;
    QGroupBox* Comments_Frame;
    QPlainTextEdit* TXT_Comments;
    QGroupBox* Sort_Frame;
    std::array<QComboBox*, 3> Sort{};
    std::array<QRadioButton*, 3> SortAsc{};
    std::array<QRadioButton*, 3> SortDsc{};
    QPushButton* ReportOptions;
    QPushButton* Can_But;
    QPushButton* Help_But;
};

}  // namespace kv
