#pragma once

#include <QWidget>

class QLineEdit;

namespace kv {

// The small up and down arrows beside a number box: each press steps the box's number by one
// within min..max (a box that holds no number starts from min). The box keeps its own text, so
// whatever is typed reaches the tab's check.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    UpDownButtons(QLineEdit* buddy, int min, int max, const QString& objectName, QWidget* parent = nullptr);
    void Step(int delta);

private:
    QLineEdit* buddy_;
    int min_;
    int max_;
};

}  // namespace kv
