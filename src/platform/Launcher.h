#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// What a target given to the launcher turned out to be.
enum class LaunchResult {
    Ok,
    FileNotFound,   // a local file that is not there
    PathNotFound,   // its folder is not there either
    NoAssociation,  // nothing on the desktop opens it
    NotAllowed,     // a scheme we never hand to the desktop
    Failed,
};


// Opens documents, folders and addresses with the user's own programs. Only file, http, https
// and mailto targets are handed on; a program is started with an argument list, never a shell.
class Launcher {
public:
    // Decides what a target is before anything runs. A plain path must exist (FileNotFound when
    // the file is missing, PathNotFound when its folder is missing too); a URL must use an
    // allowed scheme. On Ok, url receives what to hand to the desktop.
    static LaunchResult Check(const QString& target, QString* url);

    // Check, then the desktop's opener (xdg-open; QDesktopServices where there is none). Ok once
    // the opener has started: it may still fail to start a program for the target, and then
    // whenFailed gets what went wrong, from the event loop. A program the opener keeps running
    // (a plain desktop runs the browser in its place) is left running when this program ends.
    static LaunchResult Open(const QString& target, std::function<void(LaunchResult)> whenFailed = {});

    static bool StartDetached(const QString& program, const QStringList& arguments);
};

}  // namespace kv
