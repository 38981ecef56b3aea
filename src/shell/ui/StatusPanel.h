#pragma once

#include <QLabel>

namespace kv {

// A status bar panel whose text never widens the window: a text longer than the panel is shown
// whole at both ends with its middle elided (a path keeps its start and its file name), and the
// whole text is the panel's tool tip. text() is always the whole text. A passing text (a toolbar
// button's description while the mouse rests on it) is shown over the text without replacing it.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(const QString& text, QWidget* parent = nullptr);

    // What the panel shows at its present width.
    QString ShownText() const;
    // Shows `text` until it is set empty; then the panel's own text shows again.
    void SetPassingText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The text the panel shows: the passing text while there is one.
    QString Current() const { return passing_.isEmpty() ? text() : passing_; }
    QString passing_;
};

}  // namespace kv
