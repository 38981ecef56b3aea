#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kv::upgrade {

// The report of a finished upgrade. Its text can be scrolled but not changed; closing the
// window ends the program.
class frmResults : public QDialog {
    Q_OBJECT
public:
    explicit frmResults(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;

    // Runs once when the window is closed, by its button or its close box.
    std::function<void()> onClosed;

private:
    void Closed();

    QPlainTextEdit* txtResults;
    QPushButton* cmdClose;
    bool closed_ = false;
};

}  // namespace kv::upgrade
