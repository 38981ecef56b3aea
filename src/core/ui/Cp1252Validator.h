#pragma once

#include <QValidator>

class QLineEdit;

namespace kv {

// Typed text must have a byte in code page 1252 for every character and fit the record field it
// is stored in. Characters outside the code page are refused as they are typed; the width is
// counted in bytes of that code page, which is one per character.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    explicit Cp1252Validator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    int MaxBytes() const { return maxBytes_; }

private:
    int maxBytes_;
};

// Puts the validator and the maximum length on a text box.
void RestrictToField(QLineEdit* box, int maxBytes);

}  // namespace kv
