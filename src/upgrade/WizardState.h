#pragma once

#include <QString>

#include "core/ColorTable.h"

namespace kv::upgrade {

// The tournament and contact information as the conversion of the input file takes it over.
struct ConvertedInformation {
    QString TourneyName;
    QString TourneyYear;
    QString ContactName;
    QString ContactEmail;
};

// What the wizard's steps collect and the conversion reads, kept for the whole run.
struct WizardState {
    int WizardStep = 0;  // 0 to 6
    bool StepValid = false;
    // The input and output boxes' texts, trimmed, as their checks stored them.
    QString InputPath;
    QString OutputPath;
    bool ConvertPlayers = false;
    bool ConvertPicks = false;
    bool NewTournament = false;
    // "Use New Information" chosen on the tournament and contact steps, with the typed texts.
    bool TourneyInfoNew = false;
    QString TourneyName;
    QString TourneyYear;
    bool ContactInfoNew = false;
    QString ContactName;
    QString ContactEmail;
    // What "Use Converted Information" writes, read from the input file by its check.
    ConvertedInformation Converted;

    // Where a relative input path and the input chooser start: the user's documents folder.
    QString DocumentsFolder;
    // The per-user folder that converted pools get their report and web folders under.
    QString ProgramFolder;
    // The report colours (InitWizardColors).
    ColorTables Colors;

    // The input path made absolute: a relative one counts from DocumentsFolder.
    QString InputFile() const;
    // The output path made absolute: a relative one counts from the input's folder.
    QString OutputFile() const;
    // Where the choosers start: the folder of the input file, else DocumentsFolder, else the
    // nearest folder above it that exists (a new account may have no documents folder yet).
    QString StartFolder() const;
};

// A path typed or chosen, made absolute against base when it is relative.
QString ResolvePath(const QString& path, const QString& base);

}  // namespace kv::upgrade
