#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace kv {

struct AppContext;

// How one kind of import asks for its files and loads them. Pool files ("I") are built in; the
// remote-picks ("R"), web-picks ("W") and text-file ("T") loaders plug in here.
struct ImportLoader {
    // Asks for the file or files; an empty list means cancelled. When not set, the open-file
    // chooser of the mode asks for one file.
    std::function<QStringList(QWidget* owner)> choose;
    // Loads what was chosen.
    std::function<void(const QStringList& paths)> load;
};

// The chooser of a mode: its title and filter ("description|patterns|...").
struct ImportChooser {
    QString title;
    QString filter;
    bool severalFiles = false;
};
ImportChooser ImportChooserFor(const QString& importMode);

// ImportFile: the one entry of the four player imports. Asks for the file(s) of ImportMode and
// hands them to the mode's loader; for "I", checks the pool file and shows the Import window.
class ImportFileCommand {
public:
    ImportFileCommand(AppContext& ctx, QWidget* owner);

    QHash<QString, ImportLoader> loaders;
    // Shows a modal window; tests replace it so that nothing blocks.
    std::function<int(QDialog*)> showModal;
    // Lays the player tree out again after players were imported.
    std::function<void()> playersImported;

    // What is being loaded ("I", "T", "W", "R") and from where.
    QString ImportMode;
    QString ImportFilePath;

    // True when the mode can run (built in, or its loader is installed).
    bool Handles(const QString& importMode) const;
    void Run(const QString& importMode);

private:
    void ImportPool();
    int RunModal(QDialog* dialog);

    AppContext& ctx_;
    QWidget* owner_;
};

}  // namespace kv
