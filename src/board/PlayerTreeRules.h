#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kv {

struct Pool;

// The refusal message for renaming player `selected` to `newText` on the tree, or "" when the
// new name is accepted. IDs are compared without regard to case and surrounding blanks.
QString CheckPlayerRename(const Pool& pool, int selected, const QString& newText);

// The full box text for a refused rename: the message, a line feed and the request to change
// the field named by the pool's PlayerID caption.
QString PlayerRenameRefusal(const Pool& pool, const QString& message);

// The index 1..count of a custom web-site node's key ("W1" .. "W20"): characters 2 and 3 of the
// right-trimmed key compared with each n; the last that matches; 0 when none does.
int SiteIndexOfKey(const QString& key, int count);

// Where a form opens centred over the main window, kept inside the screen on the right and
// bottom (no lower limit at 0).
QPoint CenterFormPosition(const QRect& mainWindow, const QSize& form, const QSize& screen);

}  // namespace kv
