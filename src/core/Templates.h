#pragma once

#include <QByteArrayView>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/TemplateRecord.h"

namespace kv {

class Interface;

// How a look-up in the template file ended.
enum class TemplateLookup {
    Found,
    FileMissing,   // no TEMPLATE.DAT
    WrongVersion,  // first line not "2002." ...
    NotFound,      // no line with that identifier
    ReadFailure,   // unreadable, or a line that does not parse
};

struct TemplateFileResult {
    TemplateLookup status = TemplateLookup::NotFound;
    TemplateRecord record;  // meaningful only when Found
    int errorNumber = 0;    // for ReadFailure
    QString errorDescription;
};

inline constexpr const char* kTemplateFileName = "TEMPLATE.DAT";

// The one reader of the template file's text, shared by the look-up below and the list of the
// tournament setup window.

// A failure while reading a line: its error number and description.
struct TemplateLineError {
    int number = 0;
    QString description;
};

// The lines of the file's text; CR LF, a lone CR and a lone LF each end a line.
QStringList TemplateFileLines(QByteArrayView fileText);

// The first line: the text before its first "." must be "2002"; a line without "." is unreadable
// (error filled).
enum class TemplateVersionCheck { Matches, Other, Unreadable };
TemplateVersionCheck CheckTemplateVersion(const QString& versionLine, TemplateLineError* error = nullptr);

// What a line after the version line is: "'" comment, blank (after trailing blanks), "#" folder,
// or a template line.
enum class TemplateLineKind { Comment, Blank, Folder, Template };
TemplateLineKind ClassifyTemplateLine(const QString& line);

// Reads the ";"-separated fields of a template line up to the field "<EOL>" into record; only
// the fields for which wanted(k) holds (every field when wanted is empty) are converted. False
// with the error when a wanted number does not convert or the line has no "<EOL>".
bool ReadTemplateLine(const QString& line, TemplateRecord& record, TemplateLineError& error,
                      const std::function<bool(int)>& wanted = {});

// The whole file at path: status Found with its bytes, FileMissing, or ReadFailure with the error.
struct TemplateFileBytes {
    TemplateLookup status = TemplateLookup::NotFound;
    QByteArray bytes;
    TemplateLineError error;
};
TemplateFileBytes ReadTemplateFileBytes(const QString& path);

// The template file the programs use: TEMPLATE.DAT in the shipped data folder.
QString TemplateFilePath();

// Looks up one identifier in the text of a template file. Pure: no file, no messages.
TemplateFileResult FindTemplate(QByteArrayView fileText, qint16 templateID);

// Reads the file at path (a missing file gives FileMissing) and looks the identifier up.
TemplateFileResult FindTemplateInFile(const QString& path, qint16 templateID);

// The built-in custom template for a pool of poolSize teams (callers turn 0 into 64 first).
TemplateRecord CustomTemplate(qint16 poolSize);

// The message shown when a look-up fell back to the custom template ("" when Found).
QString TemplateFallbackMessage(const TemplateFileResult& result);

// Finds the template, or falls back to the custom template after showing why. templateID,
// poolSize and tourneySize are the pool's own fields: the fallback sets templateID to 1000 and
// turns a poolSize of 0 into 64 (tourneySize too). The identifier 1000 never opens the file.
TemplateRecord ReadTemplateFrom(Interface& iface, const QString& path, qint16& templateID, qint16& poolSize,
                                qint16& tourneySize);

}  // namespace kv
