#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace kv {
struct AppContext;
}

namespace kv::remote {

struct RemoteState;

// "Tournament Information": the pool's name, year, contact, scoring and tie breakers.
class INFO : public QDialog {
    Q_OBJECT
public:
    INFO(AppContext& ctx, QWidget* parent = nullptr);
};

// About the players' program.
class About : public QDialog {
    Q_OBJECT
public:
    About(AppContext& ctx, const RemoteState& state, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& ctx_;
    QLabel* Image1;
};

// "From the Administrator...": the organiser's message as plain text.
class Message : public QDialog {
    Q_OBJECT
public:
    Message(AppContext& ctx, const RemoteState& state, QWidget* parent = nullptr);
};

// A label that shows a pool's text as it stands (no markup, no mnemonics).
QLabel* PlainLabel(const QString& name, const QString& text, QWidget* parent);

}  // namespace kv::remote
