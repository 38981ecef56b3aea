#pragma once

#include <QLabel>

namespace kv {

// A status bar panel whose text never widens the window: a text longer than the panel is shown
// whole at both ends with its middle elided (a path keeps its start and its file name), and the
// whole text is the panel's tool tip. text() is always the whole text.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(const QString& text, QWidget* parent = nullptr);

    // What the panel shows at its present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace kv
