/*
 * Reads, checks, carries over and writes the program's preferences in a per-user and a
 * machine-wide settings store. One table drives both directions: each entry names the stored
 * value, the ProgramSettings member it fills, a width and a check that swaps bad stored text for a
 * fallback. At start-up SetupRegistry comes first; when no set-up marker is found, it carries the
 * older version's values over from its key or from an older INI file, and WriteSettings stores
 * them with the marker. ReadSettings then reads everything, WriteChangedSettings saves during the
 * run and WriteSettings saves at the close.
 */
#include "shell/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "platform/PrivateProfile.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"

namespace kv {

namespace {

// Key segments joined by '/' into the four key functions below.
const QString kMakerKey = QStringLiteral("Software/Korvalt");
const QString kProductName = QStringLiteral("Korvalt Pro 2002");

// How Checked treats a stored text after it has been cut to the entry's width.
enum class Check {
    None,
    YesNo,        // not "Y"/"N" becomes the fallback
    Choice,       // not one of choices becomes the fallback
    NumericMax,   // not numeric, or above hi, becomes the fallback
    NumericRange, // not numeric, below lo or above hi, becomes the fallback
    Numeric,      // not numeric becomes the fallback
    StartupIndex, // not numeric becomes "0" and empties the startup file
    Delimiter,    // "{space}" is a blank, "{tab}" a tab
    Separator,    // "{none}" is empty
};

// One preference: its stored value name, the ProgramSettings member reached through a pointer to
// member, and the inputs of Checked; fallback, lo, hi and choices matter only to the checks that
// read them.
struct Pref {
    const char* name;
    QString ProgramSettings::*member;
    int width;  // 0 = text of any length
    const char* defaultText;
    Check check;
    const char* fallback = "";
    // Only NumericRange reads lo; NumericMax compares with hi alone, so a negative number passes
    // it.
    double lo = 0;
    double hi = 0;
    // Each character is one allowed value: "BP" allows "B" or "P".
    const char* choices = "";
};

// In the order the values are read and written.
const std::vector<Pref>& Table() {
    using S = ProgramSettings;
    // Built once, on the first call. "Startup File" comes before "Startup File Index", so a bad
    // index can empty the start-up file that was already read. An empty default such as Timeout's
    // is not numeric, so a missing Timeout reads as "" and becomes its fallback "60".
    static const std::vector<Pref> table = {
        {"First Time", &S::FirstTime, 1, "Y", Check::YesNo, "Y"},
        {"Graph 3D", &S::Graph3D, 1, "Y", Check::YesNo, "Y"},
        {"Graph Type", &S::GraphType, 1, "B", Check::Choice, "B", 0, 0, "BP"},
        {"Import IDs Only", &S::ImportIDsOnly, 1, "N", Check::YesNo, "N"},
        {"Recent File1", &S::RecentFile1, 0, "", Check::None},
        {"Recent File2", &S::RecentFile2, 0, "", Check::None},
        {"Recent File3", &S::RecentFile3, 0, "", Check::None},
        {"Recent File4", &S::RecentFile4, 0, "", Check::None},
        {"Startup File", &S::StartupFile, 0, "", Check::None},
        {"Startup File Index", &S::StartupFileIndex, 3, "", Check::StartupIndex},
        {"Tip Of The Day", &S::TipOfTheDay, 1, "Y", Check::YesNo, "Y"},
        {"Status Bar", &S::StatusBar, 1, "Y", Check::YesNo, "Y"},
        {"Tool Bar", &S::ToolBar, 1, "Y", Check::YesNo, "Y"},
        {"Favorite Team", &S::FavoriteTeam, 20, "My Team", Check::None},
        {"Favorite Team Messages", &S::FavoriteTeamMessages, 1, "Y", Check::YesNo, "Y"},
        {"Autosave", &S::Autosave, 1, "N", Check::YesNo, "N"},
        {"Autosave Players", &S::AutosavePlayers, 2, "10", Check::NumericMax, "10", 0, 99},
        {"Verify Left", &S::VerifyLeft, 5, "99999", Check::NumericMax, "99999", 0, 32767},
        {"Verify Top", &S::VerifyTop, 5, "99999", Check::NumericMax, "99999", 0, 32767},
        {"MDI Width", &S::MDIWidth, 5, "9780", Check::NumericMax, "9780", 0, 32767},
        {"MDI Left", &S::MDILeft, 5, "990", Check::NumericMax, "990", 0, 32767},
        {"MDI Top", &S::MDITop, 5, "1110", Check::NumericMax, "1110", 0, 32767},
        {"MDI Height", &S::MDIHeight, 5, "7050", Check::NumericMax, "7050", 0, 32767},
        {"MDI State", &S::MDIState, 1, "2", Check::NumericRange, "2", 0, 2},
        {"Player Tree Expanded", &S::PlayerTreeExpanded, 1, "Y", Check::YesNo, "Y"},
        {"Splitter Left", &S::SplitterLeft, 5, "500", Check::NumericMax, "500", 0, 32767},
        {"Background Color", &S::BackgroundColor, 50, "8421504", Check::Numeric, "8421504"},
        {"Background Image", &S::BackgroundImage, 0, "", Check::None},
        {"Background Style", &S::BackgroundStyle, 1, "D", Check::Choice, "D", 0, 0, "DIC"},
        {"Access Type", &S::AccessType, 1, "0", Check::Choice, "0", 0, 0, "012"},
        {"Proxy", &S::Proxy, 0, "", Check::None},
        {"ProxyUserName", &S::ProxyUserName, 50, "", Check::None},
        {"ProxyPassword", &S::ProxyPassword, 50, "", Check::None},
        {"Timeout", &S::Timeout, 3, "", Check::NumericRange, "60", 1, 999},
        {"Rotate", &S::Rotate, 3, "", Check::NumericRange, "5", 1, 999},
        {"Tool Bar Style", &S::ToolBarStyle, 1, "1", Check::NumericRange, "1", 0, 1},
        {"Pick Style", &S::PickStyle, 1, "0", Check::NumericRange, "0", 0, 1},
        {"Report Default", &S::ReportDefault, 1, "0", Check::NumericRange, "0", 0, 5},
        {"Web Display", &S::WebDisplay, 1, "0", Check::NumericRange, "0", 0, 1},
        {"Attach Type", &S::AttachType, 1, "0", Check::NumericRange, "0", 0, 1},
        {"Mail Type", &S::MailType, 1, "0", Check::NumericRange, "0", 0, 2},
        {"Export Type", &S::ExportType, 1, "D", Check::Choice, "D", 0, 0, "DFXE"},
        {"Export Field Delimiter", &S::ExportDelimiter, 10, ",", Check::Delimiter},
        {"Export Text Separator", &S::ExportTextSeparator, 10, "\"", Check::Separator},
        {"Launch MiniPool", &S::LaunchMiniPool, 1, "Y", Check::YesNo, "Y"},
        {"Carry Over Players", &S::CarryOverPlayers, 1, "N", Check::YesNo, "N"},
        {"Display Pairings", &S::DisplayPairings, 1, "Y", Check::YesNo, "Y"},
        {"Pointer", &S::Pointer, 2, "1", Check::Numeric, "1"},
        {"Mouse Icon", &S::MouseIcon, 0, "", Check::None},
        {"Custom Browser", &S::CustomBrowser, 0, "", Check::None},
        {"Browser Type", &S::BrowserType, 1, "D", Check::Choice, "D", 0, 0, "DC"},
        {"Text Editor Type", &S::TextEditorType, 1, "D", Check::Choice, "D", 0, 0, "DC"},
        {"Custom Text Editor", &S::CustomTextEditor, 0, "", Check::None},
        {"Delete Player Confirmation", &S::DeletePlayerConfirmation, 1, "Y", Check::YesNo, "Y"},
        {"Delete Site Confirmation", &S::DeleteSiteConfirmation, 1, "Y", Check::YesNo, "Y"},
        {"Delete Network Entry Confirmation", &S::DeleteNetworkEntryConfirmation, 1, "Y", Check::YesNo, "Y"},
        {"Delete Organizer Folder Confirmation", &S::DeleteOrganizerFolderConfirmation, 1, "Y", Check::YesNo, "Y"},
        {"Delete Organizer Entry Confirmation", &S::DeleteOrganizerEntryConfirmation, 1, "Y", Check::YesNo, "Y"},
        {"AutoSave Warn", &S::AutoSaveWarn, 1, "Y", Check::YesNo, "Y"},
        {"Networker Pick Already Processed Warn", &S::NetworkerPickAlreadyProcessedWarn, 1, "Y", Check::YesNo, "Y"},
        {"Pairings Not From Template", &S::PairingsNotFromTemplate, 1, "Y", Check::YesNo, "Y"},
        {"Bracket Does Not Fit", &S::BracketDoesNotFit, 1, "Y", Check::YesNo, "Y"},
        {"Remote Pick Already Processed Warn", &S::RemotePickAlreadyProcessedWarn, 1, "Y", Check::YesNo, "Y"},
        {"Web Pick Already Processed Warn", &S::WebPickAlreadyProcessedWarn, 1, "Y", Check::YesNo, "Y"},
        {"Import Stats Warning", &S::ImportStatsWarning, 1, "Y", Check::YesNo, "Y"},
        {"Mail Warning", &S::MailWarning, 1, "Y", Check::YesNo, "Y"},
        {"Attach Warning", &S::AttachWarning, 1, "Y", Check::YesNo, "Y"},
        {"No Browser Warning", &S::NoBrowserWarning, 1, "Y", Check::YesNo, "Y"},
        {"No Text Editor Warning", &S::NoTextEditorWarning, 1, "Y", Check::YesNo, "Y"},
        {"Display Report Selection", &S::DisplayReportSelection, 1, "Y", Check::YesNo, "Y"},
        {"Display Printer Setup", &S::DisplayPrinterSetup, 1, "Y", Check::YesNo, "Y"},
        {"Standings Calculation Status", &S::StandingsCalculationStatus, 1, "Y", Check::YesNo, "Y"},
        {"Carry Forward Wrong Picks", &S::CarryForwardWrongPicks, 1, "Y", Check::YesNo, "Y"},
        {"Page Setup Paper", &S::PageSetupPaper, 40, "", Check::None},
        {"Page Setup Orientation", &S::PageSetupOrientation, 1, "P", Check::Choice, "P", 0, 0, "PL"},
        {"Page Setup Left Margin", &S::PageSetupLeftMargin, 5, "1440", Check::NumericRange, "1440", 0, 14400},
        {"Page Setup Top Margin", &S::PageSetupTopMargin, 5, "1440", Check::NumericRange, "1440", 0, 14400},
        {"Page Setup Right Margin", &S::PageSetupRightMargin, 5, "1440", Check::NumericRange, "1440", 0, 14400},
        {"Page Setup Bottom Margin", &S::PageSetupBottomMargin, 5, "1440", Check::NumericRange, "1440", 0, 14400},
        // Addresses that are ours to choose; kept as settings so that none is built in.
        {"Product Site Address", &S::ProductSiteAddress, 0, "", Check::None},
        {"Download Server Address", &S::DownloadServerAddress, 0, "", Check::None},
        {"PDF Reader Address", &S::PdfReaderAddress, 0, "", Check::None},
    };
    return table;
}

// Blanks only: a tab is a delimiter of its own and must survive.
QString TrimBlanks(const QString& text) {
    // Only ' ' is stripped from either end: "  {tab} " gives "{tab}", and a text of blanks only
    // gives "".
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.mid(b, e - b);
}

// Matches "Recent File1" to "Recent File4" by prefix, and "Startup File" exactly, so "Startup File
// Index" is not included.
bool IsRecentOrStartup(const Pref& p) {
    const QString name = p.name;
    return name.startsWith("Recent File") || name == "Startup File";
}

// Linear search used by the INI import, so every name in kIniKeys must be in the table; an unknown
// name trips the debug assertion and otherwise yields the first entry.
const Pref& PrefNamed(const QString& name) {
    for (const Pref& p : Table())
        if (name == p.name) return p;
    Q_ASSERT(false);
    return Table().front();
}

// A stored text after its width and its check; a bad start-up index also empties the start-up file.
QString Checked(const Pref& p, QString value, ProgramSettings& settings) {
    // Cutting comes before the check: "Yes" in a width-1 entry becomes "Y" and passes YesNo, and
    // "150" for Autosave Players becomes "15", which is under 99.
    if (p.width > 0) value.truncate(p.width);
    double number = 0;
    // Parsed for every entry, but only the numeric checks and StartupIndex use the result.
    const bool numeric = ParseNumericText(value, &number);
    switch (p.check) {
        case Check::None:
            break;
        case Check::YesNo:
            // Exact match, so a lower-case "y" also becomes the fallback.
            if (value != "Y" && value != "N") value = p.fallback;
            break;
        case Check::Choice:
            // The length test keeps a text such as "BP", which contains only allowed letters, from
            // passing.
            if (value.size() != 1 || !QString(p.choices).contains(value)) value = p.fallback;
            break;
        case Check::NumericMax:
            // For example, "40000" for MDI Width is above 32767 and becomes "9780".
            if (!numeric || number > p.hi) value = p.fallback;
            break;
        case Check::NumericRange:
            // For example, MDI State "3" becomes "2", and Timeout "0" is below 1 and becomes "60".
            if (!numeric || number < p.lo || number > p.hi) value = p.fallback;
            break;
        case Check::Numeric:
            if (!numeric) value = p.fallback;
            break;
        case Check::StartupIndex:
            // No range applies here; any number is kept as it stands.
            if (!numeric) {
                value = "0";
                settings.StartupFile.clear();
            }
            break;
        case Check::Delimiter:
            // A text that is neither placeholder keeps its own blanks, because only the comparison
            // uses the trimmed form.
            if (TrimBlanks(value) == "{space}") value = " ";
            else if (TrimBlanks(value) == "{tab}") value = "\t";
            break;
        case Check::Separator:
            // Anything other than "{none}" is kept unchanged, even text longer than one character.
            if (TrimBlanks(value) == "{none}") value.clear();
            break;
    }
    return value;
}

// PlayerMax is no table entry, so it is read apart from the loop and lands in the int
// PlayerCapacity.
void TakePlayerMax(const QString& playerMax, ProgramSettings& settings, Interface& iface) {
    double capacity = 0;
    // The capacity sizes the player table, so only a whole number a 16-bit count can hold is
    // taken; anything else is reported like text that is not a number.
    if (ParseNumericText(playerMax, &capacity) && capacity >= 1 && capacity <= 32767 &&
        capacity == static_cast<int>(capacity)) {
        // A stored 250 is taken as 1000; every other whole number from 1 to 32767 is kept as it
        // is.
        settings.PlayerCapacity = static_cast<int>(capacity) == 250 ? 1000 : static_cast<int>(capacity);
    } else {
        // The message shows first; only then is the capacity set to 1000.
        iface.ShowMessage("The PLAYERMAX value is not a valid number.\n\n" + iface.ProgramName() +
                          " is defaulting to 1000 players as the maximum.");
        settings.PlayerCapacity = 1000;
    }
}

// keyPath lets the same loop read either this version's key or the older one. A failed store
// returns before any member changes.
bool ReadSettingsUnder(const QString& keyPath, ProgramSettings& settings, const SettingsStore& user, bool full,
                       Interface& iface) {
    if (!user.ReadOk()) {
        iface.ShowError("An error occurred trying to read the registry." + FileErrorTail(user));
        return false;
    }
    for (const Pref& p : Table()) {
        QString& member = settings.*p.member;
        // In the carry-over mode these four values and the start-up file are emptied and never
        // read.
        if (!full && IsRecentOrStartup(p)) {
            member.clear();
            continue;
        }
        // The index gets "0" without a read and without a check, so the start-up file already
        // emptied stays empty.
        if (!full && p.check == Check::StartupIndex) {
            member = "0";
            continue;
        }
        // A missing value yields the entry's default, which then goes through Checked like stored
        // text.
        member = Checked(p, user.Read(keyPath, p.name, p.defaultText), settings);
    }
    // Read last, so its message, if any, follows the read of every table value.
    TakePlayerMax(user.Read(keyPath, "PlayerMax", "1000"), settings, iface);
    return true;
}

// The older version's product segment and the section its settings file uses.
const QString kOlderProductName = QStringLiteral("Korvalt 6.0");
const char* const kIniSection = "Korvalt Pro";
// An older settings file holds some sixty short values; anything this large is not one.
constexpr qint64 kLargestIniFile = 1 << 20;

// The values an older settings file carries, in the order they are read.
const char* const kIniKeys[] = {
    "First Time", "Graph 3D", "Graph Type", "Import IDs Only", "Recent File1", "Recent File2", "Recent File3",
    "Recent File4", "Tip Of The Day", "Status Bar", "Tool Bar", "Favorite Team", "Favorite Team Messages",
    "Autosave", "Autosave Players", "Verify Left", "Verify Top", "MDI Width", "MDI Left", "MDI Top", "MDI Height",
    "MDI State", "Player Tree Expanded", "Splitter Left", "Background Color", "Background Image",
    "Background Style", "Access Type", "Proxy", "Timeout", "Tool Bar Style", "Report Default", "Mail Type",
    "Export Type", "Export Field Delimiter", "Export Text Separator", "Display Pairings", "Pointer", "Mouse Icon",
    "Custom Browser", "Browser Type", "Text Editor Type", "Custom Text Editor", "Delete Player Confirmation",
    "Delete Site Confirmation", "Delete Network Entry Confirmation", "Delete Organizer Folder Confirmation",
    "Delete Organizer Entry Confirmation", "AutoSave Warn", "Networker Pick Already Processed Warn",
    "Remote Pick Already Processed Warn", "Web Pick Already Processed Warn", "Mail Warning", "Attach Warning",
    "No Browser Warning", "No Text Editor Warning", "Display Report Selection", "Display Printer Setup",
    "Standings Calculation Status", "Carry Forward Wrong Picks",
};
// The longest text a variable-length value or "PlayerMax" takes from the file.
constexpr int kIniTextWidth = 254;
// PlayerMax from the file is cut to 9 characters before TakePlayerMax parses it.
constexpr int kIniPlayerMaxWidth = 9;

// The file of that name in the folder, its name in any case; "" when there is none.
QString FileNamedInAnyCase(const QString& folder, const QString& name) {
    // An empty folder finds nothing, so the import reports NoFile.
    if (folder.isEmpty()) return {};
    // Folders are no settings files; anything else of that name is chosen, and the safe reader
    // refuses what is not a regular file.
    const QDir dir(folder);
    // The exact name is tried first; only when it is missing is the folder listed.
    const QFileInfo exact(dir.filePath(name));
    if (exact.exists() && !exact.isDir()) return exact.filePath();
    // System and hidden files are listed too, sorted by name; when several names differ only in
    // case, the first in that order wins.
    const QStringList found = dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& file : found)
        if (file.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(file);
    return {};
}

// "NONE" is the default of a missing marker, so a stored "NONE" also counts as absent, while any
// other value, even empty, counts as present.
bool MarkerPresent(const SettingsStore& store, const QString& productKey) {
    return store.Read(productKey, kSetupMarkerName, "NONE") != "NONE";
}

}  // namespace

// The settings keys append "/Settings" to the matching product key.
QString SettingsKey() { return kMakerKey + '/' + kProductName + "/Settings"; }
QString ProductKey() { return kMakerKey + '/' + kProductName; }
QString OlderSettingsKey() { return kMakerKey + '/' + kOlderProductName + "/Settings"; }
QString OlderProductKey() { return kMakerKey + '/' + kOlderProductName; }

// The full read under this version's key, as done after SetupRegistry.
bool ReadSettings(ProgramSettings& settings, const SettingsStore& user, bool full, Interface& iface) {
    return ReadSettingsUnder(SettingsKey(), settings, user, full, iface);
}

IniImport ImportIniSettings(ProgramSettings& settings, const QString& folder, Interface& iface) {
    // KV50.INI is preferred; KV.INI is looked for only when it is absent.
    QString path = FileNamedInAnyCase(folder, "KV50.INI");
    if (path.isEmpty()) path = FileNamedInAnyCase(folder, "KV.INI");
    // Without a file, settings are left exactly as they were.
    if (path.isEmpty()) return IniImport::NoFile;
    // The start-up entry of an older organizer is not taken over.
    settings.StartupFile.clear();
    // Emptied before the read, so a file that fails to read still leaves the start-up entry
    // cleared.
    settings.StartupFileIndex = "0";
    // Files above 1 MiB are refused by the read rather than parsed.
    const FileRead read = ReadRegularFile(path, kLargestIniFile);
    if (!read.Ok()) {
        iface.ShowError("An error occurred trying to read the INI file." + FileErrorTail(read));
        return IniImport::ReadFailed;
    }
    const PrivateProfile profile = PrivateProfile::Parse(read.bytes);
    // The older versions wrote the file in the Windows code page, one byte a character.
    const auto stored = [&](const char* key, const char* defaultText, int width) {
        const std::optional<QByteArray> value = profile.Value(kIniSection, key);
        return (value ? FromCp1252(*value) : QString(defaultText)).left(width);
    };
    // Values not in kIniKeys, such as Rotate or Pick Style, keep what settings held before the
    // import.
    for (const char* key : kIniKeys) {
        const Pref& p = PrefNamed(key);
        // A width-0 entry is cut to 254 characters here, because Checked cuts only entries with a
        // width.
        QString value = Checked(p, stored(key, p.defaultText, p.width > 0 ? p.width : kIniTextWidth), settings);
        // A stored "3" for Report Default is taken as "0"; any other value in its range stays.
        if (p.member == &ProgramSettings::ReportDefault && value == "3") value = "0";
        // Only "D" and "F" are kept for Export Type, although the table's check allows "DFXE";
        // anything else becomes "D".
        if (p.member == &ProgramSettings::ExportType && value != "D" && value != "F") value = "D";
        settings.*p.member = value;
    }
    // Missing from the file, PlayerMax reads as "1000".
    TakePlayerMax(stored("PlayerMax", "1000", kIniPlayerMaxWidth), settings, iface);
    return IniImport::Read;
}

// The migration writes at most once: after WriteSettings the marker sits in the per-user store, so
// the next start returns early.
bool SetupRegistry(ProgramSettings& settings, SettingsStore& user, SettingsStore& machine, const QString& iniFolder,
                   Interface& iface) {
    // A per-user store that cannot be read is told by the full read that follows; nothing is
    // carried over into it.
    if (!user.ReadOk()) return true;
    // The marker counts in either store: the machine-wide one is not every user's to write.
    if (MarkerPresent(machine, ProductKey()) || MarkerPresent(user, ProductKey())) return true;
    bool ok = true;
    // The older marker is looked for only in the machine-wide store, while the older values are
    // read from the per-user store without the recent and start-up files.
    if (MarkerPresent(machine, OlderProductKey())) {
        ok = ReadSettingsUnder(OlderSettingsKey(), settings, user, false, iface);
    } else {
        const IniImport import = ImportIniSettings(settings, iniFolder, iface);
        // Nothing is written in this case, so the same search runs again at the next start.
        if (import == IniImport::NoFile) return true;
        ok = import == IniImport::Read;
    }
    // WriteSettings is called before ok is tested, so values carried over are stored and the
    // marker set even after a failed read.
    return WriteSettings(settings, user, machine, iface) && ok;
}

namespace {

// The main window's placement: stored by the close, from the window as it is then.
bool IsPlacement(QString ProgramSettings::*member) {
    // These six members are written only by WriteSettings, never by WriteChangedSettings.
    return member == &ProgramSettings::MDIWidth || member == &ProgramSettings::MDILeft ||
           member == &ProgramSettings::MDITop || member == &ProgramSettings::MDIHeight ||
           member == &ProgramSettings::MDIState || member == &ProgramSettings::SplitterLeft;
}

// Every preference into the per-user store (not yet flushed), the window's placement only when
// asked; the delimiter members take their stored forms.
void StoreSettings(ProgramSettings& settings, SettingsStore& user, bool placement) {
    // The loop rewrites the delimiter members in place, so after WriteSettings those members hold
    // the stored forms.
    for (const Pref& p : Table()) {
        if (!placement && IsPlacement(p.member)) continue;
        QString& member = settings.*p.member;
        // A lone tab becomes "{tab}", a blank or all-blank text becomes "{space}", and any other
        // text loses its outer blanks: " ; " is stored as ";".
        if (p.check == Check::Delimiter) {
            const QString t = TrimBlanks(member);
            if (t == "\t") member = "{tab}";
            else if (t.isEmpty()) member = "{space}";
            else member = t;
        } else if (p.check == Check::Separator) {
            // An empty or all-blank separator is stored as "{none}", so that reading it back
            // yields an empty text.
            const QString t = TrimBlanks(member);
            member = t.isEmpty() ? QStringLiteral("{none}") : t;
        }
        // "First Time" is always written as "N", whatever the member holds.
        user.Write(SettingsKey(), p.name, QString(p.name) == "First Time" ? QStringLiteral("N") : member);
    }
    // Stored with a leading blank: a capacity of 1000 is written as " 1000".
    user.Write(SettingsKey(), "PlayerMax", " " + QString::number(settings.PlayerCapacity));
    // Kept per user too: where the machine-wide marker cannot be written, the older settings
    // would otherwise be carried over again, over the user's own, at every start.
    user.Write(ProductKey(), kSetupMarkerName, kSetupMarkerValue);
}

}  // namespace

bool WriteChangedSettings(const ProgramSettings& settings, SettingsStore& user) {
    // A copy takes the placeholder rewrites, so the caller's members keep their in-memory forms,
    // such as " " for the delimiter.
    ProgramSettings stored = settings;
    StoreSettings(stored, user, false);
    // Only the flush reports failure; the writes before it return nothing.
    return user.Flush();
}

bool WriteSettings(ProgramSettings& settings, SettingsStore& user, SettingsStore& machine, Interface& iface) {
    // Placement included, and the caller's settings are rewritten in place.
    StoreSettings(settings, user, true);
    const bool ok = user.Flush();
    // A failed flush is shown, yet the machine-wide marker is still attempted.
    if (!ok) iface.ShowError("An error occurred trying to write to the registry." + FileErrorTail(user));
    // The machine-wide file is written only when the marker is not there yet (it needs the
    // superuser, and nothing else in it changes).
    machine.Write(ProductKey(), kSetupMarkerName, kSetupMarkerValue);
    // The result is ignored, so the return value reflects the per-user store only.
    machine.Flush();
    return ok;
}

namespace {
// Value names under the settings key; these values are not in the preference table.
const char* const kEntryServiceAddress = "Entry Service Address";
const char* const kEntryCheckNumber = "Entry Check Number";
const char* const kEntrySwitchWord = "Entry Service Switch Word";
const char* const kEntryFtpHost = "Entry Service FTP Host";
const char* const kEntryFtpUser = "Entry Service FTP User";
}  // namespace

// Every value is trimmed; the check number is trimmed first and then cut to 5 characters.
void ReadEntryServiceSettings(EntryServiceSettings& settings, const SettingsStore& user) {
    settings.Address = user.Read(SettingsKey(), kEntryServiceAddress).trimmed();
    settings.CheckNumber = user.Read(SettingsKey(), kEntryCheckNumber).trimmed().left(5);
    settings.SwitchWord = user.Read(SettingsKey(), kEntrySwitchWord, kServiceSwitchWordDefault).trimmed();
    settings.FtpHost = user.Read(SettingsKey(), kEntryFtpHost).trimmed();
    settings.FtpUser = user.Read(SettingsKey(), kEntryFtpUser, kServiceFtpDefaultUser).trimmed();
}

// Values are written exactly as given; the trimming and cutting happen only on read.
bool WriteEntryServiceSettings(const EntryServiceSettings& settings, SettingsStore& user, Interface& iface) {
    user.Write(SettingsKey(), kEntryServiceAddress, settings.Address);
    user.Write(SettingsKey(), kEntryCheckNumber, settings.CheckNumber);
    user.Write(SettingsKey(), kEntrySwitchWord, settings.SwitchWord);
    user.Write(SettingsKey(), kEntryFtpHost, settings.FtpHost);
    user.Write(SettingsKey(), kEntryFtpUser, settings.FtpUser);
    const bool ok = user.Flush();
    if (!ok) iface.ShowError("An error occurred trying to write to the registry." + FileErrorTail(user));
    return ok;
}

// The message holds the path's length and the box's limit as numbers, then the full path.
QString StoredPathTooLongMessage(const QString& setting, const QString& path, int maxChars) {
    return "The path stored for the setting \"" + setting + "\" is " + QString::number(path.size()) +
           " characters long, and this box shows at most " + QString::number(maxChars) + ":\n\n" + path +
           "\n\nThe stored path is kept as it is: OK stores it again unless you choose or type another path here.";
}

}  // namespace kv
