#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kv {

struct AppContext;
class Internet;

// What the download server is asked for: the pool template's bracket file for the tournament
// year, or the version file of the update check.
enum class DownloadKind { Template, Update };

// The program's version and update letter, as the version file speaks of them.
inline constexpr const char* kProgramVersion = "2002";
inline constexpr const char* kUpdateLetter = "a";

// A tournament year a template file can be asked for: exactly four ASCII digits.
bool IsTournamentYear(const QString& year);
// The refusal of a template download without such a year.
QString TournamentYearMessage();

// tempftp.dat in the per-user data folder: the body of the last download.
QString DownloadFilePath();

// The server path of a template's bracket file: "/" name "_" year ".kvb", both percent-encoded;
// "" when the name holds anything but letters, digits, "_" and "-" or the year is not four
// digits.
QString TemplateDownloadPath(const QString& downloadName, const QString& year);

// Fetches the file into tempftp.dat through the status window. Every failure (no server address,
// a refused name, the transfer, a web page instead of the file, a file that could not be
// written) is reported here and returns false: the Part's DownloadFailed. A web page is kept as
// tempftp.dat.html and its path shown; nothing downloaded is opened.
bool DownloadFile(AppContext& ctx, Internet& net, DownloadKind kind);

// Help > Check for Product Updates: reads the version file's first line and says what to do.
void CheckForUpdates(AppContext& ctx, Internet& net);

// tempftp.dat whole; on failure the open error is shown, the pool's FileError set and nothing
// returned.
std::optional<QByteArray> OpenDownloadFile(AppContext& ctx);

}  // namespace kv
