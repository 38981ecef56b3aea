#pragma once

#include <QString>
#include <QStringList>

namespace kv {

struct ReportRecord;
struct SetupRecord;

// True for a path as Windows writes it, which names no place on this machine: one with a drive
// letter ("C:\Pools", "C:/Pools", "C:"), a network share ("\\server\share") or another
// backslash, unless it starts at this machine's root.
bool IsWindowsPath(const QString& path);

// What becomes of a custom HTML header or footer file that is no Windows path but is not here
// either: kept (the organiser may put it back), or dropped as well (a pool from another computer).
enum class AbsentHtmlFiles { Keep, Drop };

// A pool made on Windows names folders and files of that computer. Each stored folder or file of
// the settings that is of Windows form, and so names no place on this machine, gets what a new
// pool has instead: the report folder and Deploy via Web's folder their defaults, network deployment is
// switched off (its folder cleared), the custom HTML header and footer, the background image and
// the tournament text files are dropped (a text then comes from what was typed). The background
// image keeps a relative path, which browsers read with either separator; folders on a server
// (the FTP and entry-script folders) stay. Returns one sentence per change, naming the old value
// and the new one; none when nothing changed.
QStringList BringWindowsPathsHome(SetupRecord& setup, ReportRecord& report,
                                  AbsentHtmlFiles absent = AbsentHtmlFiles::Keep);

// The message that tells the organiser, at the opening of a pool, what changed and how to keep it.
QString WindowsPathsMessage(const QStringList& changes);

}  // namespace kv
