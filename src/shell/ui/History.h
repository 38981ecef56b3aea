#pragma once

#include <QDialog>
#include <functional>

#include "shell/HistoryEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;

// The Tournament History editor over ctx.history: adds, updates and deletes the years of the
// table. The caller reads the history file before and writes it after (RunHistoryEditor).
class History : public QDialog {
    Q_OBJECT
public:
    // addOnly: opened by the board with a new champion; the mode options are hidden.
    History(AppContext& ctx, bool addOnly = false, QWidget* parent = nullptr,
            std::function<void(const QString& reportCode)> runReport = {});

    // The board's offer fills the champion and the runner-up.
    void SetFinalists(const QString& champion, const QString& runnerUp);

    HistoryMode Mode() const { return mode_; }

private:
    void SetMode(HistoryMode mode);
    void ClearHistoryFields();
    void FillYearList();
    void ShowHistoryEntry();
    void NoMvpOn();
    void NoMvpOff();
    void YearClicked();
    void Ok();
    void Print();
    HistoryForm Form() const;
    QLineEdit* BoxOf(HistoryBox box) const;

    AppContext& ctx_;
    std::function<void(const QString&)> runReport_;
    HistoryMode mode_ = HistoryMode::Add;
    bool loading_ = true;
    QString shownYear_, previousYear_;

    QRadioButton* IO_Add;
    QRadioButton* IO_Update;
    QRadioButton* IO_Delete;
    QLineEdit* TXT_Year;
    QComboBox* Year_List;
    QLineEdit* TXT_Winner;
    QLineEdit* TXT_Winner_Score;
    QLineEdit* TXT_Coach;
    QLineEdit* TXT_Loser;
    QLineEdit* TXT_Loser_Score;
    QLineEdit* TXT_MVP;
    QLineEdit* TXT_MVP_Team;
    QCheckBox* NOMVP;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Print;
};

}  // namespace kv
