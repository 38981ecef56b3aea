#pragma once

#include <QIcon>
#include <QString>

namespace kv {

// The log category under which a picture asked for without a built-in one is reported.
inline constexpr const char* kIconsLogCategory = "kv.icons";

// The picture of a button, tree line or toolbar button, by its freedesktop icon name: the desktop
// theme's where the theme has it, as the desktop's other programs look; otherwise the one built
// into the programs, so that a machine without an icon theme shows it too.
QIcon ThemeIcon(const QString& name);

// The picture built into the programs under that name; a null icon when there is none.
QIcon BuiltInIcon(const QString& name);

// The suite's own icon, the one the desktop entries name: every window of the three programs
// carries it.
QIcon SuiteIcon();

// Makes the suite's icon every window's icon (dialogs and boxes too); called by each program
// right after its application object is made.
void UseSuiteIconForEveryWindow();

}  // namespace kv
