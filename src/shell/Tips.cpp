#include "shell/Tips.h"

#include <QFile>

#include "core/Cp1252.h"
#include "core/Interface.h"

namespace kv {

bool TipList::Load(const QString& path) {
    tips_.clear();
    index_ = 0;
    error_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = "The tips file (TIPS.DAT) could not be read." + ErrorTail(53, file.errorString());
        return false;
    }
    // The file is plain text in the Windows code page, like the other shipped data.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('\'')) continue;
        tips_ << FromCp1252(line);
    }
    return true;
}

void TipList::PickRandomTip(const std::function<double()>& random) {
    if (TipCount() < 2) {
        index_ = 1;
        return;
    }
    index_ = static_cast<int>(TipCount() * random()) + 1;
    if (index_ > TipCount()) index_ = TipCount();
}

void TipList::NextTip() {
    if (TipCount() == 0) return;
    index_ = index_ >= TipCount() ? 1 : index_ + 1;
}

void TipList::PreviousTip() {
    if (TipCount() == 0) return;
    index_ = index_ <= 1 ? TipCount() : index_ - 1;
}

}  // namespace kv
