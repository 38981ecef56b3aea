#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;
class SecretStore;

// The message that refuses a chunk size, or "" when it is taken (a whole number of at least 1024).
QString ChunkSizeProblem(const QString& text);

// "FTP Manager": the pool's FTP settings. Ok checks the chunk size, stores the settings (the
// password into the user's secret store as well, never into the pool file) and marks the pool
// changed when anything changed.
class frmFTP : public QDialog {
    Q_OBJECT
public:
    frmFTP(AppContext& ctx, SecretStore& secrets, QWidget* parent = nullptr);

    QComboBox* lbFTPAction;
    QLineEdit* txtHostName;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtRemoteDirectory;
    QLineEdit* txtRemoteScriptDirectory;
    QCheckBox* cbLaunchIt;
    QLineEdit* txtRelatedURL;
    QCheckBox* AppliesWeb;
    QCheckBox* AppliesPDF;
    QCheckBox* AppliesExport;
    QCheckBox* AppliesWebDeploy;
    QCheckBox* AppliesWebSite;
    QRadioButton* rbAllAtOnce;
    QRadioButton* rbInChunks;
    QLineEdit* txtChunkSize;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;
    QPushButton* BU_Help;

    // Stores the controls into the pool's FTP settings.
    void SaveFTP();

private:
    void LoadFTP();
    void OkClicked();
    void Changed();

    AppContext& ctx_;
    SecretStore& secrets_;
    bool loading_ = false;
    bool changed_ = false;
};

}  // namespace kv
