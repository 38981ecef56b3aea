#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace kv::remote {

class RemoteCommands;

// The players' program's main window: the pool's title, ten quick-launch items, the
// administrator's button and the Tools and Help menus.
class KVNET : public QMainWindow {
    Q_OBJECT
public:
    explicit KVNET(RemoteCommands& commands, QWidget* parent = nullptr);

    void SetPoolTitle(const QString& title);
    // The administrator's button and its icon show only for a network installation.
    void SetAdminVisible(bool visible);
    // Items and menu entries follow the commands that are offered.
    void RefreshCommands();

    // Run when the window closes (by Exit or its close box).
    std::function<void()> unload;
    // The About window.
    std::function<void()> showAbout;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RemoteCommands& commands_;
    QLabel* LAB_PoolTitle;
    std::array<QFrame*, 10> goFrames_{};
    std::array<QAction*, 12> tools_{};
    QLabel* adminPicture_;
    QPushButton* BUT_Admin;
};

}  // namespace kv::remote
