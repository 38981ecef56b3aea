#pragma once

#include <QString>

namespace kv {

// The page background image (Report Options > Web) goes as it stands into the body tag of every
// report page and into the entry page, whose form posts it to the entry scripts' receipts. A text
// that is not a plain web address or path still goes there (the organiser may keep it), but
// players' browsers may not show it. What to tell the organiser about the trimmed text; empty for
// a plain address or path, or for none.
QString BackgroundImageNote(const QString& image);

}  // namespace kv
