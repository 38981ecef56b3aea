#pragma once

#include <QLineEdit>

namespace kv {

// A text box for a folder's or a file's path. While it does not have the focus, a path wider than
// the box shows whole with its middle elided, so both its start and its end can be read, and the
// whole path is the box's tooltip; the box keeps its size whatever the path. With the focus the box
// edits the path as any text box does.
class PathBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PathBox(QWidget* parent = nullptr);

    // What the box shows while it does not have the focus.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text stands in the box, as the line edit itself lays it out.
    QRect TextRect() const;
};

}  // namespace kv
