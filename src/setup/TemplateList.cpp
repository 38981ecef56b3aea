/*
 * Builds the Tournament Setup window's template tree from the template definition file, or the
 * built-in Custom list when the file is missing, another version or unreadable. LoadTemplateList
 * reads the bytes and chooses between the missing and unreadable messages. ListTemplates checks
 * the version line and then walks the remaining lines in order. Folder lines open a folder, and
 * template lines are attached to the folder opened last. Messages are passed through a callback,
 * so ListTemplates can run without an Interface.
 */
#include "setup/TemplateList.h"

#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/Templates.h"

namespace kv {

namespace {

bool ListedField(int k) {
    // The field filter handed to ReadTemplateLine: true for field numbers 1 to 5 and 91 only.
    return k == 1 || k == 2 || k == 3 || k == 4 || k == 5 || k == 91;
}

// "#", the folder name, ";", the picture number. False with the error when the picture number
// is not a whole number.
bool ReadFolderLine(const QString& line, TemplateFolder& folder, TemplateLineError& error) {
    const qsizetype semi = line.indexOf(';');
    if (semi < 0) {
        error = {5, "Invalid procedure call or argument"};
        return false;
    }
    // The name lies between the first character and the first ";". For example, "#College;3" gives
    // the name "College" and image 3.
    folder.Name = line.mid(1, semi - 1);
    const QString number = RightTrimmed(line.mid(semi + 1)).trimmed();
    bool ok = false;
    const int image = number.toInt(&ok);
    // The number may have blanks around it, and it must fit 16 bits, so "40000" and "x" are both
    // refused.
    if (!ok || image < -32768 || image > 32767) {
        error = {13, "Type mismatch"};
        return false;
    }
    folder.Image = image;
    return true;
}

QString ReadErrorMessage(const TemplateLineError& e) {
    return "The template definition file (" + QString::fromLatin1(kTemplateFileName) +
           ") could not be read or you do not have appropriate permissions to access this file." +
           ErrorTail(e.number, e.description);
}

}  // namespace

// Folder 0 attaches "Custom Tournament" to the list's only folder.
TemplateList CustomOnlyTemplateList() {
    TemplateList list;
    list.FallBack = true;
    list.Folders.push_back({QStringLiteral("Custom"), 1});
    TemplateListEntry custom;
    custom.TemplateID = kCustomTemplateID;
    custom.Name = QStringLiteral("Custom Tournament");
    custom.TemplateTourneySize = 64;
    custom.TemplatePoolSize = 64;
    custom.TemplateDescription =
        QStringLiteral("Used to run your own custom pool based on whatever size tournament you are running.");
    custom.TemplateEntryStyle = QStringLiteral("N");
    custom.Folder = 0;
    list.Entries.push_back(custom);
    return list;
}

TemplateList ListTemplates(QByteArrayView fileText, const std::function<void(const QString&)>& showMessage) {
    // A read error shows its message and returns the fallback list, dropping anything already
    // listed.
    const auto readError = [&](const TemplateLineError& e) {
        showMessage(ReadErrorMessage(e));
        return CustomOnlyTemplateList();
    };

    const QStringList lines = TemplateFileLines(fileText);
    if (lines.isEmpty()) return readError({62, "Input past end of file"});
    TemplateLineError error;
    switch (CheckTemplateVersion(lines[0], &error)) {
        case TemplateVersionCheck::Matches:
            break;
        // A version mismatch shows its own message rather than the read error message.
        case TemplateVersionCheck::Other:
            showMessage(
                "The template definition file version information does not match the version number of the program so "
                "the Custom Template will be used instead.  Either the file has become corrupted or it is not "
                "intended for use by this version of the program." +
                CRLF + CRLF + "Please re-install the program and try again.");
            return CustomOnlyTemplateList();
        case TemplateVersionCheck::Unreadable:
            return readError(error);
    }

    TemplateList list;
    list.Version = lines[0];
    // Templates that come before the first folder line stand at the root.
    int currentFolder = -1;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        switch (ClassifyTemplateLine(line)) {
            case TemplateLineKind::Comment:
            case TemplateLineKind::Blank:
                break;
            case TemplateLineKind::Folder: {
                TemplateFolder folder;
                if (ReadFolderLine(line, folder, error)) {
                    list.Folders.push_back(folder);
                    currentFolder = static_cast<int>(list.Folders.size()) - 1;
                } else {
                    showMessage("An error occurred trying to setup the tourney headers." +
                                ErrorTail(error.number, error.description));
                    // A bad folder line is reported but does not stop the listing. The templates
                    // after it go to the root until the next valid folder line.
                    currentFolder = -1;
                }
                break;
            }
            case TemplateLineKind::Template: {
                TemplateRecord record;
                // A bad template line, unlike a bad folder line, abandons the whole list for the
                // fallback.
                if (!ReadTemplateLine(line, record, error, ListedField)) return readError(error);
                TemplateListEntry entry;
                entry.TemplateID = record.TemplateID;
                entry.Name = record.TemplateName;
                entry.TemplateTourneySize = record.TemplateTourneySize;
                entry.TemplatePoolSize = record.TemplatePoolSize;
                entry.TemplateDescription = record.TemplateDescription;
                entry.TemplateEntryStyle = record.TemplateEntryStyle;
                entry.Folder = currentFolder;
                list.Entries.push_back(entry);
                break;
            }
        }
    }
    return list;
}

TemplateList LoadTemplateList(Interface& iface, const QString& path) {
    const auto show = [&iface](const QString& text) { iface.ShowMessage(text); };
    const TemplateFileBytes bytes = ReadTemplateFileBytes(path);
    // A missing file gets a reinstall message; every other failed lookup gets the read error
    // message.
    if (bytes.status == TemplateLookup::FileMissing) {
        show("The templates definition file (" + QString::fromLatin1(kTemplateFileName) +
             ") was not found so only the Custom template will be available." + CRLF + CRLF + "Please re-install " +
             iface.ProgramName() + " to make use of this feature.");
        return CustomOnlyTemplateList();
    }
    if (bytes.status != TemplateLookup::Found) {
        show(ReadErrorMessage(bytes.error));
        return CustomOnlyTemplateList();
    }
    return ListTemplates(bytes.bytes, show);
}

QString SetupTemplateFilePath(const QString& configuredPath) {
    // An empty configured path falls back to TemplateFilePath.
    return configuredPath.isEmpty() ? TemplateFilePath() : configuredPath;
}

}  // namespace kv
