#pragma once

#include <QValidator>
#include <functional>

class QLineEdit;

namespace kv {

class Interface;

// Typed text must have a byte in code page 1252 for every character and fit the record field it
// is stored in. The width is counted in bytes of that code page, which is one per character.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    explicit Cp1252Validator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    int MaxBytes() const { return maxBytes_; }
    // The characters outside the code page of the last text refused, once.
    QString TakeRefused() const;

private:
    int maxBytes_;
    mutable QString refused_;
};

// Puts the validator on a text box, and the maximum length unless limitLength is false (a longer
// value already stored is then shown whole). A character outside the code page, typed or pasted,
// is refused with a message that says so (through showMessage, or the program's message box),
// and the box keeps what it held.
void RestrictToField(QLineEdit* box, int maxBytes, std::function<void(const QString&)> showMessage,
                     bool limitLength = true);
void RestrictToField(QLineEdit* box, int maxBytes, Interface& iface, bool limitLength = true);

}  // namespace kv
