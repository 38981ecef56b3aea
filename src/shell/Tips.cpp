#include "shell/Tips.h"

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/SafeFile.h"

namespace kv {

bool TipList::Load(const QString& path) {
    tips_.clear();
    index_ = 0;
    error_.clear();
    // A tips file is a few kilobytes and a tip a sentence or two. Anything beyond these limits is
    // not read, so that a huge file cannot stall the start-up in the window's text layout.
    const FileRead read = ReadRegularFile(path, kTipsFileReadLimit, Excess::Cut);
    if (!read.Ok()) {
        error_ = "The tips file (TIPS.DAT) could not be read." + FileErrorTail(read);
        return false;
    }
    // The file is plain text in the Windows code page, like the other shipped data.
    const QByteArrayView bytes = read.bytes;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('\'')) continue;
        tips_ << FromCp1252(line.first(std::min<qsizetype>(line.size(), kTipLength)));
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
