#pragma once

#include <QString>

#include "core/EntryPage.h"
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

// Writes every preference ("First Time" always as "N") and the set-up marker, in both stores. A
// per-user store that cannot be written shows "An error occurred trying to write to the
// registry." and returns false; the machine-wide marker fails silently.
bool WriteSettings(ProgramSettings& settings, SettingsStore& user, SettingsStore& machine, Interface& iface);
// The same preferences written while the program runs, so that a run that does not end normally
// keeps them: only the per-user store (the store writes nothing when no value changed), without
// the main window's placement (the close stores it), settings itself untouched, and no message
// (the close's WriteSettings shows a failure). False when the store could not be written.
bool WriteChangedSettings(const ProgramSettings& settings, SettingsStore& user);

// The version before this one: its preferences under this key of the per-user store, its own
// set-up marker under the product key of the machine-wide one.
QString OlderSettingsKey();
QString OlderProductKey();

// Reads a still older version's settings file, KV50.INI or else KV.INI (either name in any case)
// in folder, section "Korvalt Pro", into settings with the preferences' widths and checks; the
// start-up file is not taken over. A file that is there but cannot be read is told with
// ShowError; what was set before stays.
enum class IniImport { NoFile, Read, ReadFailed };
IniImport ImportIniSettings(ProgramSettings& settings, const QString& folder, Interface& iface);

// Run at start-up before ReadSettings. When this version's marker is in neither store, carries
// the older version's preferences over (from its key when its marker is there, else from a
// settings file in iniFolder) and writes them with the marker, once; with nothing to carry over
// nothing is written. False when a failure was shown.
bool SetupRegistry(ProgramSettings& settings, SettingsStore& user, SettingsStore& machine, const QString& iniFolder,
                   Interface& iface);

// The hosted entry service's preferences ("Entry Service Address", "Entry Check Number", "Entry
// Service Switch Word", "Entry Service FTP Host", "Entry Service FTP User") in the per-user store;
// missing values read as empty, but for the FTP user's first-installed name. Writing flushes the
// store; a failure shows "An error occurred trying to write to the registry." and returns false.
void ReadEntryServiceSettings(EntryServiceSettings& settings, const SettingsStore& user);
bool WriteEntryServiceSettings(const EntryServiceSettings& settings, SettingsStore& user, Interface& iface);

// What the Preferences say of a stored program or image path too long for its box to show
// (setting: the preference's name, "Custom Browser"): which setting holds it, that it is kept as
// stored, and how to put another in its place.
QString StoredPathTooLongMessage(const QString& setting, const QString& path, int maxChars);

}  // namespace kv
