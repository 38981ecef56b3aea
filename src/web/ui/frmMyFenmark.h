#pragma once

#include <QDialog>

#include "web/HostedService.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// "Load Web Picks" of the hosted entry service: asks for the service password by mail, checks
// how many entries arrived, downloads them into an entry file, has them mailed, or resets them.
// Result() tells the caller what to do once the window is closed; a typed password is kept in the
// pool when the window closes.
class frmMyFenmark : public QDialog {
    Q_OBJECT
public:
    frmMyFenmark(AppContext& ctx, Internet& net, const QString& serviceAddress, QWidget* parent = nullptr);

    QLabel* LAB_TourneyType;
    QLabel* LAB_SendTo;
    QLabel* LAB_PoolID;
    QLineEdit* TXT_Password;
    QPushButton* cmdRequestPassword;
    QLabel* LAB_Used;
    QLabel* LAB_Remaining;
    QLabel* LAB_Count;
    QLabel* LAB_LastEntryDate;
    QPushButton* cmdDownload;
    QPushButton* cmdMail;
    QPushButton* cmdReset;
    QPushButton* cmdCheckStatus;
    QPushButton* cmdClose;
    QPushButton* cmdHelp;

    // "" nothing, "L" load the downloaded file (EntriesPath) now, "M" mailed, "R" reset.
    const QString& Result() const { return result_; }
    const QString& EntriesPath() const { return entriesPath_; }

    void done(int r) override;

private:
    bool CheckPasswordEntered();
    void CheckStatus();
    void Download();
    void ShowStatus(const std::optional<HostedStatus>& status);

    AppContext& ctx_;
    HostedEntries service_;
    QString result_;
    QString entriesPath_;
};

}  // namespace kv
