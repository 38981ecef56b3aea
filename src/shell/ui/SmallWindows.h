#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "shell/Tips.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kv {

struct AppContext;

// The product picture of the splash and About windows (a shipped picture, drawn if missing).
QPixmap ProductPicture(const QSize& size);

// Shown while the program starts; its one-shot timer, started once the window is shown, runs the
// rest of the start-up.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(std::function<void()> initializeProgram, int delayMs = 4000);
    QTimer STart_Timer;

private:
    std::function<void()> initialize_;
};

// The first run's greeting, which offers the setup wizard.
class Welcome : public QDialog {
    Q_OBJECT
public:
    Welcome(AppContext& ctx, QWidget* parent = nullptr);
    bool SetupWizardChosen() const { return wizard_; }
    QTimer TaDa;

private:
    AppContext& ctx_;
    bool wizard_ = false;
};

// Tip of the Day, from TIPS.DAT.
class Tips : public QDialog {
    Q_OBJECT
public:
    // random returns r with 0 <= r < 1; tests pass their own.
    Tips(AppContext& ctx, const QString& tipsPath, std::function<double()> random = {}, QWidget* parent = nullptr);
    const TipList& List() const { return tips_; }

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTip();
    // Centred on the main window, also when that window is placed or sized after the tip opened
    // (the desktop maximises the main window only once it is shown).
    void CentreOnOwner();

    AppContext& ctx_;
    TipList tips_;
    bool tipsError_ = false;
    QLabel* LAB_Tips;
    QCheckBox* TipsShow;
    QPushButton* BUT_Next;
    QPushButton* BUT_Prev;
};

class About : public QDialog {
    Q_OBJECT
public:
    About(AppContext& ctx, QWidget* parent = nullptr);
    void StartSysInfo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    QLabel* Image1;
};

// The working window: runs one long job behind a Cancel button, and closes when the job returns.
class frmWorking : public QDialog {
    Q_OBJECT
public:
    frmWorking(AppContext& ctx, const QString& caption, std::function<void()> job, std::function<void()> cancel,
               QWidget* parent = nullptr);
    // Runs the job now (the timer does this once the window is up) and closes the window.
    void RunJob();
    bool SetStatus(const QString& text);
    QTimer TimerGo;

private:
    void CancelClicked();
    void FitStatus();

    AppContext& ctx_;
    std::function<void()> job_;
    std::function<void()> cancel_;
    bool ran_ = false;
    QLabel* WorkingStatus;
    QProgressBar* Anim;
    QPushButton* butCancel;
};

}  // namespace kv
