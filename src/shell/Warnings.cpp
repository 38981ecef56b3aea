/*
 * Builds the text and captions of the program's keyed warnings, maps each key to the setting that
 * lets it appear, and reads and writes a network folder's administrator message file.
 * WarningNotice picks a notice by its trimmed key and fills it from the WarningFacts the caller
 * supplies. For report attachments it gets the file pattern from ReportBaseName. WarningPreference
 * returns a pointer into the caller's ProgramSettings, so a change made through it lands in the
 * settings themselves. Read and write both resolve the file through AdminMessagePath and check the
 * folder before touching it, then exchange a fixed-length CP1252 record padded with blanks.
 */
#include "shell/Warnings.h"

#include <QDir>
#include <QFile>

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// The opening sentence shared by every attach notice.
QString MailNote() {
    return QStringLiteral(
        "Your internet mail program will now be started and will be pre-loaded with the e-mail id's of your players.");
}

// Trims the folder and adds '/' only when it is non-empty and ends in neither separator. For
// example, " C:\pool " with "NETWORK.MSG" gives "C:\pool/NETWORK.MSG", and an empty folder gives
// the bare name.
QString InFolder(const QString& folder, const QString& name) {
    QString f = folder.trimmed();
    if (!f.isEmpty() && !f.endsWith('/') && !f.endsWith('\\')) f += '/';
    return f + name;
}

}  // namespace

// Only IMPORTSTATS is captioned as a message; every other key, known or not, gets " Warning" after
// the program name.
QString WarningCaption(const QString& key, const QString& programName) {
    return programName + (key.trimmed() == "IMPORTSTATS" ? " Message" : " Warning");
}

// Only the code is trimmed; the standings type is compared as given, so " C" falls through to the
// configurable name. For example, "ST" with "P" gives "projectedstandings". An unknown code gives
// "", which leaves a REPORTATTACH pattern of just folder + "*" + extension.
QString ReportBaseName(const QString& code, const QString& standingsType) {
    const QString c = code.trimmed();
    if (c == "PS") return "tournamentpicksheet";
    if (c == "PP") return "playerpicks";
    if (c == "TR") return "tournamentresults";
    if (c == "ST") {
        if (standingsType == "C") return "currentstandings";
        if (standingsType == "P") return "projectedstandings";
        return "configurablestandings";
    }
    if (c == "PL") return "playerlisting";
    if (c == "SU") return "championssummary";
    if (c == "F4") return "tournamentscenarios";
    if (c == "TH") return "tournamenthistory";
    if (c == "TS") return "tournamentsummary";
    if (c == "RP") return "reportpackage";
    if (c == "PX") return "playersummary";
    if (c == "BF") return "playerscenarios";
    if (c == "RU") return "tournamentrules";
    if (c == "PZ") return "tournamentprizes";
    if (c == "NW") return "tournamentnews";
    return {};
}

// Each branch returns at once. An unknown key, or WIZARDATTACH with a method other than A, L or W,
// gives an empty notice. Line breaks are LF everywhere except VERIFYTEMPLATE, which uses CRLF.
QString WarningNotice(const QString& rawKey, const WarningFacts& f) {
    const QString key = rawKey.trimmed();
    const QString setUpHint = "To do so, select Preferences from the View the menu and provide the location of your "
                              "browser on the Tools tab.";
    if (key == "NOBROWSER")
        return "You have not assigned a browser for the report to be displayed in." + LF + LF + setUpHint + LF + LF +
               "The report files will be created but they will not be displayed until a browser is assigned.";
    if (key == "NOTEXTEDIT")
        return "You have not assigned a text editor for the export file to be displayed in." + LF + LF + setUpHint +
               LF + LF + "The export file will be created but it will not be displayed until a text editor is assigned.";
    if (key == "NOMAIL")
        return "You have not assigned a Mail Type to be used for E-Mail." + LF + LF +
               "To do so, select Preferences from the View the menu and selecte the Mail Type you would like to use "
               "on the Tools tab.";
    // The files as they lie ready to attach, one a line, or the default names.
    const auto files = [&f](const QString& defaults) {
        // A non-empty attachmentPaths list always replaces the default names, whatever the key.
        return f.attachmentPaths.isEmpty() ? defaults : f.attachmentPaths.join(LF);
    };
    if (key == "NORMALATTACH")
        return MailNote() + LF + LF +
               "In order to send your pool file you will need to attach the following files to your e-mail before "
               "sending: " +
               LF + LF + files(f.programFolder + "mypool.kv");
    if (key == "REPORTATTACH") {
        // An empty name leaves just the folder with its separator, so the pattern joins cleanly.
        // For example, folder "out", code "PL" and extension ".htm" give "out/playerlisting*.htm".
        const QString folder = InFolder(f.reportFolder, QString());
        const QString pattern = f.buildingReportPackage
                                    ? folder + "reportpackage/*" + f.htmlExtension.trimmed()
                                    : folder + ReportBaseName(f.reportCode, f.standingsType) + "*" +
                                          f.htmlExtension.trimmed();
        return MailNote() + LF + LF +
               "In order to mail the report(s) you will need to attach the following report file(s) to your e-mail "
               "before sending: " +
               LF + LF + files(pattern);
    }
    if (key == "WIZARDATTACH") {
        const QString method = f.emailDeployMethod.trimmed();
        // The two default files sit on separate lines, both directly under programFolder.
        if (method == "A")
            return MailNote() + LF + LF + "In order to deploy " + f.programName +
                   " Remote you will need to attach the following files to your e-mail before sending: " + LF + LF +
                   files(f.programFolder + "remote/kvrsetup.exe" + LF + f.programFolder + "mypool.kvr");
        if (method == "L") {
            // The download address follows the files even when attachmentPaths replaced the
            // default name.
            return MailNote() + LF + LF + "In order to deploy " + f.programName +
                   " Remote you will need to attach the following file and add a download link to the following "
                   "location to your e-mail before sending: " +
                   LF + LF + files(f.programFolder + "mypool.kvr") + LF + f.downloadAddress.trimmed();
        }
        // Any web deploy method other than a trimmed "S" has the entry page attached from the web
        // folder; "S" falls to the next branch, which asks for a link instead.
        if (method == "W" && f.webDeployMethod.trimmed() != "S")
            return MailNote() + LF + LF + "You will need to attach the following file to your e-mail before sending: " +
                   LF + LF + files(InFolder(f.webFolder, "tournamententry" + f.htmlExtension.trimmed()));
        if (method == "W")
            return MailNote() + LF + LF + "You will need to add a link to the entry page to your e-mail before sending it." +
                   LF + LF +
                   "If you are not sure what the link should be, run the Deploy via Web wizard again and you will be "
                   "able to copy the link which can then be pasted into your email message.";
        return {};
    }
    // The import statistics are shown as the caller gave them, with only the trailing white space
    // removed.
    if (key == "IMPORTSTATS") return RightTrimmed(f.warningText);
    if (key == "VERIFYTEMPLATE")
        return "You are trying to utilize the web integration feature (downloading results from the web, simple web "
               "deploy, etc.), however, you did not setup your pairings from the web." +
               CRLF + CRLF +
               "You should proceed with caution because if your pairings setup does not match ours the results will "
               "be inaccurate." +
               CRLF + CRLF +
               "It is a good idea that if you want to use the web integration features that you should setup your "
               "pairings from the web as well.";
    return {};
}

// The pointer aims into s, so the caller can read or flip the setting in place while s lives. All
// three attach keys share AttachWarning, so turning it off for one hides all three.
QString* WarningPreference(ProgramSettings& s, const QString& rawKey) {
    const QString key = rawKey.trimmed();
    if (key == "NOBROWSER") return &s.NoBrowserWarning;
    if (key == "NOTEXTEDIT") return &s.NoTextEditorWarning;
    if (key == "NOMAIL") return &s.MailWarning;
    if (key == "NORMALATTACH" || key == "REPORTATTACH" || key == "WIZARDATTACH") return &s.AttachWarning;
    if (key == "IMPORTSTATS") return &s.ImportStatsWarning;
    if (key == "VERIFYTEMPLATE") return &s.PairingsNotFromTemplate;
    return nullptr;
}

QString AdminMessagePath(const QString& networkFolder) { return InFolder(networkFolder, "NETWORK.MSG"); }

// The checks run in a fixed order: folder state first, then a missing file, then a hard link, then
// a foreign owner, then a read error. A missing file yields status Read with empty text, the same
// as an empty message.
StoredAdminMessage ReadAdminMessage(const QString& networkFolder) {
    const QString path = AdminMessagePath(networkFolder);
    StoredAdminMessage stored;
    // Nothing is read from a folder whose path no longer passes (a folder not found has no message).
    if (const NetworkFolderAccess access = CheckNetworkFolderAt(networkFolder);
        access.state == NetworkFolderAccess::State::Changed) {
        stored.status = StoredAdminMessage::Status::Failed;
        stored.error = access.Refusal();
        return stored;
    }
    // Players may add files to the folder: a link there is refused, not followed to whatever file
    // of the organiser's it names, and so is a FIFO or a device; and a message a player wrote is
    // not the organiser's to publish.
    const FileRead read = ReadFolderOwnersFile(path, kAdminMessageLength, Excess::Cut);
    if (read.status == FileRead::Status::Missing) return stored;  // no message yet
    // This test comes before the owner test, so a file with two names is reported as such even
    // when the organiser owns it.
    if (read.hardLinked) {
        // Another name of the same file may have been given by anyone: it may be a file of the
        // organiser's that is no message at all.
        stored.status = StoredAdminMessage::Status::NotTheirs;
        stored.error = path +
                       " has more than one name (a hard link), so it may be another file given the message's "
                       "name: it is not taken as your message." +
                       LF + LF + "Do you want to replace it with a message of your own?";
    } else if (read.foreign) {
        stored.status = StoredAdminMessage::Status::NotTheirs;
        stored.error = path + " was not written by you: it belongs to " + UserNameOf(read.ownerId) + "." + LF + LF +
                       "Do you want to replace it with a message of your own?";
    } else if (!read.Ok()) {
        stored.status = StoredAdminMessage::Status::Failed;
        // FileErrorTail appends the details of the failed read to the path.
        stored.error = "Error trying to read " + path + "." + FileErrorTail(read);
    } else {
        // Trimming both ends removes the blank padding the writer adds, along with any leading
        // white space.
        stored.text = FromCp1252(read.bytes).trimmed();
    }
    return stored;
}

// A null error is allowed; the failure is then reported only by the false result.
bool WriteAdminMessage(const QString& networkFolder, const QString& message, QString* error) {
    const QString path = AdminMessagePath(networkFolder);
    // The folder may have changed while the message was being written (a folder not found fails
    // to be written to, with its own error).
    if (const NetworkFolderAccess access = CheckNetworkFolderAt(networkFolder);
        access.state == NetworkFolderAccess::State::Changed) {
        if (error) *error = access.Refusal();
        return false;
    }
    QString text = RightTrimmed(message);
    // The box holds plain line feeds; the file keeps CR LF.
    text.replace("\r\n", "\n");
    text.replace('\n', "\r\n");
    const std::optional<QByteArray> encoded = ToCp1252(text);
    if (!encoded) {
        // A character the file has no byte for refuses the message rather than become a '?'.
        if (error) *error = "Error trying to save " + path + ".\n\n" + OutsideCp1252Text(text);
        return false;
    }
    // The record is always exactly kAdminMessageLength bytes. A 120-byte message gets 4880 blanks;
    // a 6000-byte one loses its last 1000 bytes and gets none.
    QByteArray bytes = encoded->left(kAdminMessageLength);
    bytes.append(QByteArray(kAdminMessageLength - bytes.size(), ' '));
    SafeFileWriter file(path);
    // Every player reads it; none may change it, whatever the umask.
    file.SetPermissions(kSharedFilePermissions);
    // Open, Write and Commit run in order and stop at the first failure, whose details
    // FileErrorTail then describes.
    if (file.Open() && file.Write(bytes) && file.Commit()) return true;
    if (error) *error = "Error trying to save " + path + "." + FileErrorTail(file);
    return false;
}

}  // namespace kv
