#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// The tips of TIPS.DAT: one tip per line; blank lines and lines starting with "'" are skipped.
// Only the first kTipsFileReadLimit bytes are read, and a tip keeps its first kTipLength
// characters.
inline constexpr qint64 kTipsFileReadLimit = 256 * 1024;
inline constexpr int kTipLength = 1000;

class TipList {
public:
    // Reads the file; false (with the message to show in LoadError) when it cannot be read.
    bool Load(const QString& path);
    void SetTips(QStringList tips) { tips_ = std::move(tips); }

    int TipCount() const { return static_cast<int>(tips_.size()); }
    int TipIndex() const { return index_; }  // 1-based
    QString LoadError() const { return error_; }

    // random returns r with 0 <= r < 1.
    void PickRandomTip(const std::function<double()>& random);
    void NextTip();
    void PreviousTip();
    bool IndexValid() const { return index_ >= 1 && index_ <= TipCount(); }
    QString Current() const { return IndexValid() ? tips_[index_ - 1] : QString(); }

private:
    QStringList tips_;
    int index_ = 0;
    QString error_;
};

}  // namespace kv
