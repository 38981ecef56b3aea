#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/SafeFile.h"
#include "upgrade/WizardState.h"

namespace kv {
}

namespace kv::upgrade {

class WizardBoxes;

// Where the sections of an input file of a data version begin (file bytes, counted from 1).
struct InputLayout {
    int pairingsAt = 0;
    int reportAt = 0;
    int firstPlayerAt = 0;
};
std::optional<InputLayout> InputLayoutOf(int version);

// A DataVersion text, trimmed: "2" to "7", also written "2.0" to "7.0", is a version the wizard
// converts; a larger number is newer than the wizard; anything else cannot be converted.
struct VersionCheck {
    enum Kind { Convertible, Newer, NotANumber, Unsupported } kind = NotANumber;
    int version = 0;
};
VersionCheck ParseDataVersion(QByteArrayView trimmedVersion);

// The bytes of an input file that the checks read: through the tournament size of a version 7 file.
inline constexpr int kSizeCheckBytes = 2478;

// The pool and tournament sizes of an input file as its conversion takes them (a file of version
// 2 to 5 was always of 64 teams): the message that refuses them, or "" when they make a pool. A
// file that ends before them is cut short.
QString PoolSizeProblem(QByteArrayView input, int version);

struct UpgradeResult {
    bool UpgradeFailed = false;
    int PlayersConverted = 0;
    // What the conversion changed so that the pool names folders and files of this machine, one
    // sentence each (BringWindowsPathsHome).
    QStringList FolderChanges;
};

// What a test can change of a conversion: the writes of the output, and a call before each
// converter runs (given its name), from which a test may throw to make the converter fail.
struct ConvertFileHooks {
    SafeFileWriter::Fault fault;
    std::function<void(const QString& converter)> beforeConverter;
};

// Converts the input file of the state into a new pool file of the current version at the
// output path. The input is only read. The output is written beside its target and replaces it
// only once the whole conversion has succeeded: on any failure the message is shown, an existing
// output is left as it was and no temporary file stays behind.
UpgradeResult ConvertFile(const WizardState& state, WizardBoxes& boxes, const ConvertFileHooks& hooks = {});

// The whole conversion of an input image in memory, without writing a file: the new pool file's
// image, or nothing when the conversion failed (its message shown). Players are converted when
// the state says so; their count goes to playersConverted. The folders and files of the settings
// become ones of this machine (only a custom HTML header or footer is looked up); what changed
// goes to folderChanges.
std::optional<QByteArray> ConvertImage(QByteArrayView input, const WizardState& state, WizardBoxes& boxes,
                                       int* playersConverted = nullptr, QStringList* folderChanges = nullptr,
                                       const ConvertFileHooks& hooks = {});

// The tournament and contact information that the conversion of an input of the version takes
// from it ("Use Converted Information"), as the boxes of the wizard show it.
ConvertedInformation ConvertedInformationOf(QByteArrayView input, int version, const QString& programFolder);

// The results window's text.
QString ResultsText(const WizardState& state, const UpgradeResult& result);

}  // namespace kv::upgrade
