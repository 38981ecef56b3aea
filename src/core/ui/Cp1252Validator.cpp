#include "core/ui/Cp1252Validator.h"

#include <QLineEdit>
#include <utility>

#include "core/Cp1252.h"
#include "core/Interface.h"

namespace kv {

Cp1252Validator::Cp1252Validator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    // Kept until the box asks: the box may look at its restored text before it says that it
    // refused the change.
    const QString outside = OutsideCp1252(input);
    if (!outside.isEmpty()) {
        refused_ = outside;
        return Invalid;
    }
    return maxBytes_ >= 0 && input.size() > maxBytes_ ? Invalid : Acceptable;
}

QString Cp1252Validator::TakeRefused() const {
    return std::exchange(refused_, QString());
}

void RestrictToField(QLineEdit* box, int maxBytes, std::function<void(const QString&)> showMessage, bool limitLength) {
    if (limitLength) box->setMaxLength(maxBytes);
    auto* validator = new Cp1252Validator(maxBytes, box);
    box->setValidator(validator);
    // A text set by the program is no typing the box refused.
    QObject::connect(box, &QLineEdit::textChanged, validator, [validator] { validator->TakeRefused(); });
    // A box that refused a full field's extra letter says nothing; one that refused a character it
    // cannot store says so.
    QObject::connect(box, &QLineEdit::inputRejected, box, [validator, showMessage = std::move(showMessage)] {
        const QString refused = validator->TakeRefused();
        if (!refused.isEmpty() && showMessage) showMessage(Cp1252RefusalMessage(refused));
    });
}

void RestrictToField(QLineEdit* box, int maxBytes, Interface& iface, bool limitLength) {
    RestrictToField(
        box, maxBytes, [&iface](const QString& text) { iface.ShowMessage(text); }, limitLength);
}

}  // namespace kv
