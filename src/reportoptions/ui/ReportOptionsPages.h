#pragma once

class QWidget;

namespace kv {

// The controls of one tab of the report options, named as the tab classes name them, without
// the four buttons of its frame; nullptr for a tab that has no page yet.
QWidget* BuildOptionPage(char letter);

}  // namespace kv
