#pragma once

#include <QString>

#include "core/ProgramSettings.h"

namespace kv {

class Interface;
class SettingsStore;

// Where the preferences live in the stores: the per-user settings key of this version and the
// machine-wide product key that holds the set-up marker.
QString SettingsKey();
QString ProductKey();
inline constexpr const char* kSetupMarkerName = "VersionLetter";
inline constexpr const char* kSetupMarkerValue = "a";

// Reads every preference from the per-user store into settings, applying each value's check
// (a bad value falls back as documented in Preferences.cpp). full = false is the migration
// mode: the recent files and the startup file are emptied instead of read. A store that cannot
// be read shows "An error occurred trying to read the registry." and returns false; the members
// not read keep what they held.
bool ReadSettings(ProgramSettings& settings, const SettingsStore& user, bool full, Interface& iface);

// Writes every preference ("First Time" always as "N") and the set-up marker. A per-user store
// that cannot be written shows "An error occurred trying to write to the registry." and
// returns false; the machine-wide marker fails silently.
bool WriteSettings(ProgramSettings& settings, SettingsStore& user, SettingsStore& machine, Interface& iface);

}  // namespace kv
