#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

namespace kv {

class Interface;

// One folder line of the template file: a root of the Tournament Setup window's tree.
struct TemplateFolder {
    QString Name;
    int Image = 0;
};

// One template line as the Tournament Setup window lists it.
struct TemplateListEntry {
    qint16 TemplateID = 0;
    QString Name;
    qint16 TemplateTourneySize = 0;
    qint16 TemplatePoolSize = 0;
    QString TemplateDescription;
    QString TemplateEntryStyle;
    // Index into TemplateList::Folders of the folder it sits under; -1 when the file gave it no
    // folder (it then stands at the root).
    int Folder = -1;
};

// The templates of the Tournament Setup window, in file order. An entry's node key is "I"
// followed by its 1-based index.
struct TemplateList {
    QString Version;  // the version line, "" for the fallback list
    std::vector<TemplateFolder> Folders;
    std::vector<TemplateListEntry> Entries;
    bool FallBack = false;  // only the built-in "Custom" folder and its "Custom Tournament"
};

// The fallback list: the folder "Custom" (image 1) with "Custom Tournament" (template 1000, 64
// teams).
TemplateList CustomOnlyTemplateList();

// Lists the templates of a template file's text; the messages go to showMessage. No file is
// touched.
TemplateList ListTemplates(QByteArrayView fileText, const std::function<void(const QString&)>& showMessage);

// Lists the templates of the template file at path. A missing file, another version or a
// file that cannot be read shows its message and gives the fallback list; a folder line whose
// picture number does not convert shows its own message, and the templates after it stand at
// the root until the next folder.
TemplateList LoadTemplateList(Interface& iface, const QString& path);

// The template file the Tournament Setup window lists (the same one ReadTemplate reads).
QString SetupTemplateFilePath(const QString& configuredPath);

}  // namespace kv
