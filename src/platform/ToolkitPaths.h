#pragma once

namespace kv {

// Called first in every program's main, before the application object exists. Qt then takes its
// plugins from the system's plugin folder (and the folders of the user's own QT_PLUGIN_PATH)
// only, never from the program's own folder, and its paths from the qt.conf built into the
// programs, which holds the system's own paths, never from a qt.conf or qt6.conf beside the
// program. A copy of a program in a folder other users may write (the players' program in the
// shared network folder) so loads no code and reads no settings that one of them put beside it.
// scripts/check-seams holds every main to calling it before its application object.
void UseSystemToolkitOnly();

}  // namespace kv
