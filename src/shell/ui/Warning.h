#pragma once

#include <QDialog>
#include <functional>

#include "shell/Warnings.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace kv {

struct AppContext;

// The keyed warning: one fixed notice with "Always display this message". Clearing the box and
// pressing Ok turns the notice's preference off.
class Warning : public QDialog {
    Q_OBJECT
public:
    Warning(AppContext& ctx, const WarningFacts& facts, QWidget* parent = nullptr);

private:
    void OkClicked();

    AppContext& ctx_;
    QString key_;
    QLabel* LAB_Message;
    QCheckBox* C_AlwaysDisplay;
};

// The administrator message that the remote program shows the players, kept in NETWORK.MSG in
// the pool's network folder.
class Message : public QDialog {
    Q_OBJECT
public:
    Message(AppContext& ctx, const QString& networkFolder, const QString& adminMessage, QWidget* parent = nullptr);

    // The message as last saved (the window's caller keeps it for the run).
    QString AdminMessage() const { return adminMessage_; }

private:
    void OkClicked();

    AppContext& ctx_;
    QString networkFolder_;
    QString adminMessage_;
    QPlainTextEdit* MsgText;
};

}  // namespace kv
