#include "core/ui/Cp1252Validator.h"

#include <QLineEdit>

#include "core/Cp1252.h"

namespace kv {

Cp1252Validator::Cp1252Validator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    if (maxBytes_ >= 0 && input.size() > maxBytes_) return Invalid;
    return FitsCp1252(input) ? Acceptable : Invalid;
}

void RestrictToField(QLineEdit* box, int maxBytes) {
    box->setMaxLength(maxBytes);
    box->setValidator(new Cp1252Validator(maxBytes, box));
}

}  // namespace kv
