/*
 * Holds the wizard's logic apart from its window: the five upgrade types, the text and buttons of
 * each of the seven steps, the default texts the form fills in, and the checks run when Next is
 * pressed. Each check clears state.StepValid first and sets it only when every test passes; on the
 * first failure it shows one box through WizardBoxes and returns, so the caller reads StepValid
 * alone to decide whether to move on. ValidateInput reads the head of the input file to test its
 * signature, version and size, then stores the converted tournament and contact information the
 * later steps offer. ValidateOutput refuses a target that is the input or cannot be written, and
 * asks before replacing a file that exists.
 */
#include "upgrade/UpgradeWizard.h"

#include <QDir>
#include <QFileInfo>

#include "core/FieldTable.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/PathRefusals.h"
#include "core/SetupRecord.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/WizardBoxes.h"

namespace kv::upgrade {

namespace {

// The 2-byte int16_t signature is decoded from this offset of the padded header, so even a very
// short file can be tested without reading past its bytes.
constexpr int kSignatureOffset = 71;  // byte 72, 0-based
// The version is decoded from kHeaderBytes - 3, so its three characters end exactly at this
// length, and the header is padded to it.
constexpr int kHeaderBytes = 78;      // through the version at bytes 76-78

// Files whose name starts with a dot are hidden and not offered as input.
bool IsHidden(const QFileInfo& info) { return info.fileName().startsWith('.'); }

// Read-only: no write permission for its owner, or none for this user.
bool IsReadOnly(const QFileInfo& info) {
    // Either test is enough: a file whose owner lacks write permission counts as read-only even
    // when this user could write it, and a file this user cannot write counts even when its owner
    // could.
    return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

}  // namespace

// One static table, built on the first call and shared by SetUpgradeType, TypeSelected and the
// form's list, so list row i and type i always agree. Fields run list text, convertPlayers,
// convertPicks, newTournament, description: only the first two start a new tournament, the first
// of them without players, and only the last carries picks over.
const std::array<UpgradeType, 5>& UpgradeTypes() {
    static const std::array<UpgradeType, 5> kTypes = {{
        {"New Tournament", false, false, true,
         "Use to create a new tournament file.  The tournament releated information (pairings, results, players, "
         "etc.) will be cleared out but your custom settings (scoring, tie breakers, report options, etc.) will "
         "remain."},
        {"New Tournament (Convert Players)", true, false, true,
         "Use to create a new tournament file and include the players from the input file.  The tournament "
         "releated information (pairings, results, etc.) will be cleared out but your custom settings (scoring, tie "
         "breakers, report options, etc.) will remain."},
        {"Same Tournament", false, false, false,
         "Use to create a duplicate tournament file.  The tournament releated information (pairings, results, etc.) "
         "and your custom settings (scoring, tie breakers, report options, etc.) will remain."},
        {"Same Tournament (Convert Players)", true, false, false,
         "Use to create a duplicate tournament file and include the players from the input file.  The tournament "
         "releated information (pairings, results, etc.) and your custom settings (scoring, tie breakers, report "
         "options, etc.) will remain."},
        {"Same Tournament (Convert Players & Picks)", true, true, false,
         "Use to create a duplicate tournament file and include the players and player picks from the input file.  "
         "The tournament releated information (pairings, results, etc.) and your custom settings (scoring, tie "
         "breakers, report options, etc.) will remain."},
    }};
    return kTypes;
}

// Steps 0 to 5 have their own entries; any other number, the last step 6 included, falls to the
// Ready entry, the only one with Next off and Finish on. The three booleans are back, next and
// finish, so step 0 alone has Back disabled.
WizardStepInfo StepInfo(int step) {
    switch (step) {
        case 0:
            return {" - Welcome",
                    "Welcome to the " + QString(kWizardTitle) + "!" + CRLF + CRLF +
                        "Use this wizard to upgrade your existing pool files.",
                    false, true, false};
        case 1:
            return {" - Input File", "Please select the file that you would like to upgrade.", true, true, false};
        case 2:
            return {" - Upgrade Options", "Choose the type of upgrade file you want to create.", true, true, false};
        case 3:
            return {" - Tournament Information", "Enter the tournament information for the upgrade file.", true, true,
                    false};
        case 4:
            return {" - Contact Information", "Enter the contact information for the upgrade file.", true, true, false};
        case 5:
            return {" - Output File", "Please specify an output file where you want the upgraded file saved to.", true,
                    true, false};
        default:
            return {" - Ready For Upgrade",
                    "Ready to upgrade your file." + CRLF + CRLF + "Select Finish below to complete the upgrade process.",
                    true, false, true};
    }
}

// For step 1 this gives the wizard title followed by " - Input File".
QString WizardCaption(int step) { return QString(kWizardTitle) + StepInfo(step).captionSuffix; }

// Only a single pair of quotes around the whole text is removed, and the inner text is trimmed
// again, so '  "a b.kv" ' becomes 'a b.kv'. An empty result or an absolute path comes back as it
// is; only a relative one is resolved against startFolder.
QString CommandLineInput(const QString& commandLine, const QString& startFolder) {
    QString text = commandLine.trimmed();
    // A lone quote character has size 1 and is kept, since stripping needs at least an opening and
    // a closing quote.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty() || QFileInfo(text).isAbsolute()) return text;
    return ResolvePath(text, startFolder);
}

// rightJustified pads a short year with leading zeros, so year 987 gives "0987"; a year longer
// than four digits is not cut.
QString DefaultTourneyYear(const QDate& today) { return QString::number(today.year()).rightJustified(4, '0'); }

QString DefaultTourneyName(const QDate& today) { return DefaultTourneyYear(today) + " Tournament"; }

void SetUpgradeType(WizardState& state, int index) {
    // An index outside 0 to 4, such as -1 when the list has no current row, leaves all three flags
    // as they were.
    if (index < 0 || index >= static_cast<int>(UpgradeTypes().size())) return;
    const UpgradeType& type = UpgradeTypes()[static_cast<std::size_t>(index)];
    state.ConvertPlayers = type.convertPlayers;
    state.ConvertPicks = type.convertPicks;
    state.NewTournament = type.newTournament;
}

// StepValid is cleared and the trimmed text stored before any test, so a failed check keeps the
// step closed while InputPath still holds what was typed. Checks run in order: empty name,
// unusable name, missing or hidden file, other kinds of file, the read itself, signature, version,
// size.
void ValidateInput(WizardState& state, const QString& inputText, WizardBoxes& boxes) {
    state.StepValid = false;
    state.InputPath = inputText.trimmed();
    if (state.InputPath.isEmpty()) {
        boxes.ShowWizardMessage("You must enter the name of the file you want to upgrade.");
        return;
    }
    // A name that stands for no bytes of its own could be another file's.
    if (const PathText input = PathTextOf(state.InputFile()); !input.Ok()) {
        boxes.ShowWizardMessage(UnnamedPathText(input));
        return;
    }
    const QFileInfo info(state.InputFile());
    const FileKind kind = KindOfFile(info.absoluteFilePath());
    // A hidden file gets the same message as a missing one.
    if (kind == FileKind::Missing || IsHidden(info)) {
        boxes.ShowWizardMessage("The input file does not exist.");
        return;
    }
    // A folder, FIFO or device under the name is said to be what it is.
    if (kind != FileKind::Regular) {
        boxes.ShowWizardMessage(NotAFileText(state.InputFile(), kind));
        return;
    }
    // Only the first kSizeCheckBytes bytes are read, the rest cut off. The read reports Missing
    // and NotRegular again because the file can be removed or replaced between KindOfFile and this
    // call.
    const FileRead read = ReadRegularFile(info.absoluteFilePath(), kSizeCheckBytes, Excess::Cut);
    if (read.status == FileRead::Status::Missing) {
        boxes.ShowWizardMessage("The input file does not exist.");
        return;
    }
    if (read.status == FileRead::Status::NotRegular) {
        boxes.ShowWizardMessage(NotAFileText(state.InputFile(), read.kind));
        return;
    }
    // Any other failed read is unexpected and goes to the critical box, naming this routine.
    if (!read.Ok()) {
        boxes.ShowWizardError(CheckFailure("ValidateInput", FileErrorTail(read)));
        return;
    }
    // A short file reads as zeros past its end, as the old readers did.
    QByteArray header = read.bytes.left(kHeaderBytes);
    // A file of kHeaderBytes or more appends nothing; a 50-byte file gets 28 zero bytes.
    header.append(QByteArray(kHeaderBytes - header.size(), '\0'));
    int16_t signature = 0;
    field::Decode(header.constData() + kSignatureOffset, signature);
    if (signature != kPoolSignature) {
        boxes.ShowWizardMessage("Data file is not in Korvalt format.");
        return;
    }
    FixedText<3> version;
    // The version text is trimmed before parsing; the same trimmed text is what the "newer"
    // message quotes.
    field::Decode(header.constData() + kHeaderBytes - 3, version);
    const VersionCheck check = ParseDataVersion(version.TrimmedBytes());
    // A newer version gets its own message naming it; every other result that is not Convertible
    // gets the generic bad-version message.
    if (check.kind == VersionCheck::Newer) {
        boxes.ShowWizardMessage("The input file version (" + version.Trimmed() +
                                ") is newer than this utility can support.");
        return;
    }
    if (check.kind != VersionCheck::Convertible) {
        boxes.ShowWizardMessage("Bad version number found.  The input file version cannot be converted.");
        return;
    }
    // Sizes no pool can have are refused here rather than at Finish.
    if (const QString problem = PoolSizeProblem(read.bytes, check.version); !problem.isEmpty()) {
        boxes.ShowWizardMessage(problem);
        return;
    }
    // Set only after every test has passed, so a refused file leaves Converted holding the last
    // accepted file's values.
    state.Converted = ConvertedInformationOf(read.bytes, check.version, state.ProgramFolder);
    state.StepValid = true;
}

// The typed texts are checked only when "Use New Information" was chosen; with converted
// information this step always passes. Tests run on trimmed copies, while the state keeps the
// texts untrimmed.
void ValidateTourneyInfo(WizardState& state, WizardBoxes& boxes) {
    state.StepValid = false;
    if (state.TourneyInfoNew) {
        const QString name = state.TourneyName.trimmed();
        const QString year = state.TourneyYear.trimmed();
        if (name.isEmpty()) {
            boxes.ShowWizardMessage("You must specify a tournament name.");
            return;
        }
        if (year.isEmpty()) {
            boxes.ShowWizardMessage("You must specify a tournament year.");
            return;
        }
        // Exactly four ASCII digits are required: "123" and "12a4" both fail.
        const bool fourDigits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](QChar c) {
                                    return c >= '0' && c <= '9';
                                });
        if (!fourDigits) {
            boxes.ShowWizardMessage("You must specify a 4 digit numeric year.");
            return;
        }
    }
    state.StepValid = true;
}

// The contact step has nothing to check; any entries, empty ones too, are accepted.
void ValidateContactInfo(WizardState& state) { state.StepValid = true; }

// Like ValidateInput, it clears StepValid and stores the trimmed text before testing, and stops at
// the first failure.
void ValidateOutput(WizardState& state, const QString& outputText, WizardBoxes& boxes) {
    state.StepValid = false;
    state.OutputPath = outputText.trimmed();
    if (state.OutputPath.isEmpty()) {
        boxes.ShowWizardMessage("You must specify a file to use as the upgrade file.");
        return;
    }
    // OutputFile resolves a relative entry against StartFolder, which is the input file's folder
    // when that folder exists, so "out.kv" lands next to the input.
    const QString output = state.OutputFile();
    if (const PathText text = PathTextOf(output); !text.Ok()) {
        boxes.ShowWizardMessage(UnnamedPathText(text));
        return;
    }
    // The typed texts are compared ignoring case first; then the two resolved paths go to
    // SameFileOrFolder, so different spellings of one path can still be refused.
    if (state.OutputPath.toUpper() == state.InputPath.toUpper() || SameFileOrFolder(state.InputFile(), output)) {
        boxes.ShowWizardMessage("The input file and output file are the same.");
        return;
    }
    const QFileInfo info(output);
    // isSymLink is tested too because exists() follows a link, so a link pointing at nothing would
    // otherwise be taken as a new file.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile()) {
            // A folder, a device or a broken link cannot be replaced by a pool file.
            boxes.ShowWizardError(CheckFailure("ValidateOutput", FileErrorTail(KindOfFile(output))));
            return;
        }
        if (IsReadOnly(info) || IsHidden(info)) {
            boxes.ShowWizardMessage(state.OutputPath + " is marked as read-only, hidden, or system and cannot be saved.");
            return;
        }
        // Yes is the default button here; answering No returns with StepValid still false, so the
        // wizard stays on this step.
        if (!boxes.AskYesNo(state.OutputPath + " already exists.  Do you want to replace it?", false)) return;
        state.StepValid = true;
        return;
    }
    // A file of our own, never the output itself, shows that the folder takes new files.
    if (!info.dir().exists()) {
        // A parent folder that is not there is reported as a path-not-found failure.
        boxes.ShowWizardError(CheckFailure("ValidateOutput", FileErrorTail(FileFailure::PathNotFound)));
        return;
    }
    QString why;
    // CanCreateFileIn writes its reason into why, which then becomes part of the error tail.
    if (!CanCreateFileIn(info.dir().path(), &why)) {
        boxes.ShowWizardError(CheckFailure("ValidateOutput", FileErrorTail(QFileDevice::OpenError, why)));
        return;
    }
    state.StepValid = true;
}

}  // namespace kv::upgrade
