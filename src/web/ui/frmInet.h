#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "web/Internet.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace kv {

// "Internet Status": shown while one request runs. The request's job runs on a worker thread
// once the window is up; the window follows its stage and bytes and closes when it ends. Cancel
// (the only way out: there is no close box) sets the flag the transfer reads.
class frmInet : public QDialog {
    Q_OBJECT
public:
    frmInet(const InternetWindowParams& params, InternetStatus& status, std::function<void()> job,
            QWidget* parent = nullptr);
    ~frmInet() override;

    QLabel* InetStatus;
    QProgressBar* InetProgress;
    QLabel* OverallStatus;
    QProgressBar* InetOverall;
    QPushButton* butCancel;

    bool Finished() const { return finished_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Escape does not close it

private:
    void Start();
    void Poll();
    void Cancel();

    InternetStatus& status_;
    std::function<void()> job_;
    QThread* worker_ = nullptr;
    QTimer poll_;
    bool started_ = false;
    bool finished_ = false;
    bool cancelling_ = false;
};

// "Extended Error Message": a server's own text after a failed transfer.
class frmInetError : public QDialog {
    Q_OBJECT
public:
    frmInetError(const QString& text, QWidget* parent = nullptr);
};

// Installs the status window and the extended error window into the internet module. showModal
// opens a modal window (the program's own hook in tests); the status window is always run to
// its end.
void InstallInternetWindows(Internet& net, AppContext& ctx, std::function<int(QDialog*)> showModal = {});

}  // namespace kv
