#include "reports/ReportFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <utility>

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/PoolDefaults.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"
#include "reports/HtmlText.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");

// The base names of every report whose pages a package or site folder is cleared of.
const char* const kPackageBases[] = {
    "playerlisting",         "playersummary",     "playerscenarios", "currentstandings",  "projectedstandings",
    "configurablestandings", "tournamentsummary", "reportpackage",   "championssummary",  "tournamentscenarios",
    "tournamentpicksheet",   "tournamentresults", "playerpicks",     "tournamenthistory", "tournamentrules",
    "tournamentprizes",      "tournamentnews",
};

// After a paged report's base name: its Jump To list as a script, and the same list as a plain
// page (with the page extension).
const QLatin1String kNavigationScript("jump.js");
const QLatin1String kNavigationIndex("pages");
// The list as a page of its own, as an earlier version wrote it: an old file of the report.
const QLatin1String kOldNavigationScript("jump");

// A line of the selector's files: markup and text of its own, no block of script or style
// spanning lines.
QByteArray Line(const QString& text) {
    return AsciiPageText().Line(text) + CRLF;
}

QString RightAligned(qint64 value, int width) {
    return QString::number(value).rightJustified(width, ' ');
}

// A page file name must stay inside the report folder.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0));
}

}  // namespace

// The open page: written through the safe writer, in blocks. A failed write stays with the
// writer, and the page's commit then fails.
class PageFile : public PageSink {
public:
    PageFile(const QString& path, const std::optional<QFileDevice::Permissions>& permissions)
        : path_(path), writer_(path) {
        if (permissions) writer_.SetPermissions(*permissions);
    }
    bool Open() { return writer_.Open(); }
    void Write(QByteArrayView bytes) override {
        buffer_ += bytes;
        if (buffer_.size() >= kBlock) Flush();
    }
    void WriteLine(const QString& line) { Write(text_.Line(line) + QByteArrayLiteral("\r\n")); }
    bool Commit() {
        Flush();
        return writer_.Commit();
    }
    const QString& Path() const { return path_; }
    QString ErrorTail() const { return FileErrorTail(writer_); }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    void Flush() {
        if (!buffer_.isEmpty()) writer_.Write(buffer_);
        buffer_.clear();
    }

    QString path_;
    SafeFileWriter writer_;
    QByteArray buffer_;
    AsciiPageText text_;
};

// The selector of one report, built once: the lines before and after the entries, and the
// entries themselves, which go once into a script file of their own that every page loads (with
// the number of its own page, which the script shows as the current entry). A page thus carries
// a few lines of selector whatever the number of pages. The script file has a script's name, so
// that a server names its type as a browser runs it, and a browser without scripts follows each
// page's link to one plain page listing every page.
struct ReportFiles::Navigation {
    QString signature;
    QByteArray head;
    QByteArray tail;
    QByteArray script;     // the entries and the function that writes them into a page
    QString scriptName;    // the script file's name in the report folder
    QByteArray index;      // the plain page of every entry as a link
    QString indexName;     // its name in the report folder
    bool written = false;  // both files are in the report folder
};

namespace {

// A text as a JavaScript string literal in plain ASCII, so that the script reads alike in any
// code page the browser picks for it.
QByteArray JsString(const QString& text) {
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20 || u >= 0x7f || u == '<') {
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
        } else {
            out += static_cast<char>(u);
        }
    }
    return out + '"';
}

}  // namespace

ReportFiles::ReportFiles(AppContext& ctx, ReportRun& run, const ScoringContext& scoring)
    : ctx_(ctx), run_(run), scoring_(scoring) {}

ReportFiles::~ReportFiles() = default;

QString ReportFiles::Extension() const {
    const QString extension = ctx_.pool.Report.HtmlExtension.Trimmed();
    // The players' program opens its pages on the desktop: only a web page's extension will do.
    if (run_.RemoteProgram() && extension.compare(QLatin1String(".htm"), Qt::CaseInsensitive) != 0 &&
        extension.compare(QLatin1String(".html"), Qt::CaseInsensitive) != 0)
        return QStringLiteral(".html");
    return extension;
}

bool ReportFiles::IsSafeExtension(const QString& extension) {
    static const QRegularExpression pattern(QStringLiteral("^\\.[A-Za-z0-9]{1,4}$"));
    return pattern.match(extension).hasMatch();
}

QString ReportFiles::BaseFolder(const QString& configured) const {
    // Folders written on another system may use backslashes; a relative folder (or none) lies
    // under the program folder, never under whatever folder the program runs in.
    return ReportFolderPath(configured);
}

QString ReportFiles::ReportFolder() const {
    if (run_.RemoteProgram()) return remoteFolder.current ? remoteFolder.current() : QString();
    const QString base = BaseFolder(ctx_.pool.Setup.ReportFolder.Text());
    if (run_.PackageRun == "Y") return base + (run_.SiteRun == -1 ? "/website" : "/reportpackage");
    if (run_.ReportCode == "TE") return BaseFolder(run_.WebComponentsFolder);
    return base;
}

std::optional<QFileDevice::Permissions> ReportFiles::FilePermissions() const {
    if (!run_.RemoteProgram()) return std::nullopt;
    return remoteFolder.filePermissions;
}

void ReportFiles::FailDirectory(const QString& folder, const QString& tail) {
    ctx_.iface.ShowMessage("An error occurred initializing the directory at " + folder + "." + tail + LF + LF +
                           "Check the Destination Folder specified in the Reports section of the Tournament Options.");
    run_.ReportStatus = "Y";
}

bool ReportFiles::InitReportFile(const QString& base) {
    navigation_.reset();
    // A report starts its own list of old pages; the reports of a package add to the package's.
    if (run_.PackageRun != "Y" || base.isEmpty()) olderPages_.clear();
    const bool remote = run_.RemoteProgram();
    const QString extension = Extension();
    QString folder;
    if (remote) {
        folder = remoteFolder.prepare ? remoteFolder.prepare() : QString();
        // No folder chosen: nothing is written, and the runner says the report was not printed.
        if (folder.isEmpty()) {
            run_.ReportStatus = "Y";
            return false;
        }
    } else {
        folder = ReportFolder();
    }
    const QString destination = remote ? folder : BaseFolder(ctx_.pool.Setup.ReportFolder.Text());
    // The extension comes from the pool file: it must not turn a page name into a path.
    if (!IsSafeExtension(extension)) {
        FailDirectory(folder, FileErrorTail(FileFailure::BadName));
        return false;
    }
    // Each level is created on its own: a folder whose parent is missing is refused (but for the
    // user's documents folder, which holds the default report folders).
    auto makeFolder = [&](const QString& path) {
        switch (MakeReportFolder(path)) {
            case FolderMade::Ok:
                return true;
            case FolderMade::ParentMissing:
                FailDirectory(folder, FileErrorTail(FileFailure::PathNotFound));
                return false;
            case FolderMade::NotAFolder:
            case FolderMade::Failed:
                break;
        }
        FailDirectory(folder, FileErrorTail(FileFailure::AccessDenied));
        return false;
    };
    if (run_.PackageRun == "Y" && !makeFolder(destination)) return false;
    run_.ReportFilePath = folder + '/' + base + extension;
    // The pages and the Jump To script they load.
    run_.UploadFileSpec = run_.PackageRun == "Y"
                              ? folder + "/*" + extension + ";*" + kNavigationScript
                              : folder + '/' + base + '*' + extension + ';' + base + kNavigationScript;
    if (!makeFolder(folder)) return false;
    if (remote) {
        // The players' pages stay in the folder made for them: a link in its place is refused.
        if (QFileInfo(folder).isSymLink()) {
            FailDirectory(folder, FileErrorTail(FileFailure::AccessDenied));
            return false;
        }
        // Every saved entry keeps its pick sheet.
        if (run_.ReportCode == "PP") return true;
    }

    // Old pages: only the report's own names (base, page number, extension), never anything else.
    QStringList prefixes;
    if (run_.PackageRun == "Y") {
        for (const char* name : kPackageBases) prefixes << base + QLatin1String(name);
    } else {
        prefixes << base;
    }
    ListOlderPages(folder, prefixes, extension);
    return true;
}

void ReportFiles::ListOlderPages(const QString& folder, const QStringList& prefixes, const QString& extension) {
    // The players' program removes plain files only: a link keeps its name and its target.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    if (run_.RemoteProgram()) filters |= QDir::NoSymLinks;
    const QFileInfoList files = QDir(folder).entryInfoList(filters);
    for (const QString& prefix : prefixes) {
        // The pages, the Jump To page and script, and the list page an earlier version wrote.
        const QRegularExpression page("^" + QRegularExpression::escape(prefix) + "(?:(?:[0-9]*|" + kNavigationIndex +
                                          "|" + kOldNavigationScript + ")" + QRegularExpression::escape(extension) +
                                          "|" + QRegularExpression::escape(kNavigationScript) + ")$",
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QFileInfo& f : files) {
            // Listed by decoding: a name that is not UTF-8 text reads as its lookalike would.
            if (!PathTextOf(f.fileName()).Ok()) continue;
            if (!page.match(f.fileName()).hasMatch() || olderPages_.contains(f.absoluteFilePath())) continue;
            olderPages_.append(f.absoluteFilePath());
        }
    }
}

bool ReportFiles::EndReportFiles(bool written) {
    DropHtmlFile();
    const QStringList older = std::exchange(olderPages_, {});
    if (!written) return true;
    for (const QString& path : older) {
        QString error;
        if (!QFileInfo(path).exists() || RemoveFile(path, &error)) continue;
        FailDirectory(QFileInfo(path).absolutePath(), FileErrorTail(QFileDevice::RemoveError, error));
        return false;
    }
    return true;
}

QString ReportFiles::FreePickSheetPage() {
    const QString folder = ReportFolder();
    const QString extension = Extension();
    QSet<QString> taken;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        taken.insert(name.toLower());
    QString name = QStringLiteral("playerpicks") + extension;
    for (int n = 1; taken.contains(name.toLower()); ++n)
        name = QStringLiteral("playerpicks") + QString::number(n) + extension;
    run_.ReportFilePath = folder + '/' + name;
    return name;
}

bool ReportFiles::OpenHtmlFile(const QString& fileName) {
    DropHtmlFile();
    const QString name = fileName.trimmed();
    const QString path = ReportFolder() + '/' + name;
    if (!IsPlainFileName(name)) {
        ctx_.iface.ShowMessage("An error occurred opening the HTML file at " + path + "." +
                               FileErrorTail(FileFailure::BadName));
        run_.ReportStatus = "Y";
        return false;
    }
    // The players' program never writes through a link left in its report folder.
    if (run_.RemoteProgram() && QFileInfo(path).isSymLink()) {
        ctx_.iface.ShowMessage("An error occurred opening the HTML file at " + path + "." +
                               FileErrorTail(FileFailure::AccessDenied));
        run_.ReportStatus = "Y";
        return false;
    }
    auto file = std::make_unique<PageFile>(path, FilePermissions());
    if (!file->Open()) {
        ctx_.iface.ShowMessage("An error occurred opening the HTML file at " + path + "." + file->ErrorTail());
        run_.ReportStatus = "Y";
        return false;
    }
    page_ = std::move(file);
    return true;
}

bool ReportFiles::IsPageOpen() const {
    return page_ != nullptr;
}

void ReportFiles::WriteBytes(QByteArrayView bytes) {
    if (page_) page_->Write(bytes);
}

void ReportFiles::WriteLine(const QString& line) {
    if (page_) page_->WriteLine(line);
}

void ReportFiles::DropHtmlFile() {
    page_.reset();  // the page's temporary goes with it
}

bool ReportFiles::CloseHtmlFile() {
    if (!page_) return true;
    const bool written = page_->Commit();
    const QString path = page_->Path();
    const QString error = page_->ErrorTail();
    DropHtmlFile();
    if (written) {
        // The page of that name is new now: it is no old page to remove.
        olderPages_.removeAll(QFileInfo(path).absoluteFilePath());
        return true;
    }
    ctx_.iface.ShowMessage("An error occurred writing the HTML file at " + path + "." + error);
    run_.ReportStatus = "Y";
    return false;
}

QString ReportFiles::PageFileName(int n) const {
    const QString& code = run_.ReportCode;
    QString base;
    if (code == "PL")
        base = "playerlisting";
    else if (code == "PX")
        base = "playersummary";
    else if (code == "BF")
        base = "playerscenarios";
    else if (code == "F4")
        base = "tournamentscenarios";
    else if (code == "PP")
        base = "playerpicks";
    else if (code == "ST")
        base = run_.StandingsType == "C" ? "currentstandings"
                                         : (run_.StandingsType == "P" ? "projectedstandings" : "configurablestandings");
    else
        return {};
    if (n != 1) base += QString::number(n);
    return base + Extension();
}

QString ReportFiles::PageRangeLabel(const QString& which, int n) const {
    const QString& code = run_.ReportCode;
    const bool from = which == "FROM";
    if (code == "F4") {
        const auto& labels = scoring_.Scenarios.ScenarioLabels;
        if (!from || n < 1 || n > static_cast<int>(labels.size())) return {};
        return labels[static_cast<std::size_t>(n - 1)].Trimmed();
    }
    const int every = run_.PageBreakEvery;
    const int row = from ? (n - 1) * every + 1 : std::min(n * every, run_.ReportPlayerCount);
    if (code == "PL" || code == "PX" || code == "BF") {
        if (row < 1 || row > static_cast<int>(run_.ReportPlayerRows.size())) return {};
        return run_.ReportPlayerRows[static_cast<std::size_t>(row - 1)].PlayerID.Text();
    }
    if (code != "ST") return {};
    const auto& rows = scoring_.Standings.StandingsRows;
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    const StandingsRow& s = rows[static_cast<std::size_t>(row - 1)];
    if (run_.StandingsType == "C" || run_.StandingsType == "P") return QString::fromLatin1(s.Place);
    const int key = ctx_.pool.Report.SortFields[0].Trimmed().toInt();
    switch (key) {
        case 0:
            return QString::fromLatin1(s.Place);
        case 1:
            return s.PlayerID.Text();
        case 2:
            return RightAligned(s.TotalPoints, 6);
        case 3:
            return RightAligned(s.PossiblePoints, 6);
        case 4:
            return s.PickedChampion.Text();
        case 5:
            return QString::number(std::lround(double(s.PickPercentage) * 100.0)) + '%';
        case 6:
            return RightAligned(s.Prediction, 4);
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return QString::number(s.RoundPicks[static_cast<std::size_t>(key - 6)]);
        case 12:
            return s.RoundPicks[6] == 2 ? "??" : (s.RoundPicks[6] == 1 ? "YES!" : "NO");
        case 13:
            return RightAligned(s.StandardPoints, 6);
        case 14:
            return RightAligned(s.SeedPoints, 6);
        case 15:
            return RightAligned(s.UnderdogPoints, 6);
        case 16:
            return RightAligned(s.PossibleStandardPoints, 6);
        case 17:
            return RightAligned(s.PossibleSeedPoints, 6);
        case 18:
            return RightAligned(s.PossibleUnderdogPoints, 6);
        case 19:
            return s.PlayerInfo1.Text();
        case 20:
            return s.PlayerInfo2.Text();
        case 21:
            return s.PlayerInfo3.Text();
        case 22:
            return s.PlayerInfo4.Text();
        case 23:
            return s.PlayerInfo5.Text();
        default:
            return {};
    }
}

bool ReportFiles::NavigationWanted(bool atTop) const {
    const ReportRecord& r = ctx_.pool.Report;
    if (run_.PageNumber >= ReportRun::kSingleFilePage || r.HyperlinkStyle == 4) return false;
    return atTop ? r.HyperlinkLocation >= 0 && r.HyperlinkLocation <= 2
                 : r.HyperlinkLocation >= 3 && r.HyperlinkLocation <= 5;
}

int ReportFiles::NavigationPages() const {
    const QString& code = run_.ReportCode;
    if (code == "F4") return scoring_.Scenarios.FinalFourScenarioCount;
    if (run_.PlayersShown == "P") return 1;
    if (code == "PL" || code == "ST" || code == "PX" || code == "BF") {
        if (run_.PageBreakEvery <= 0) return 1;
        return (run_.ReportPlayerCount + run_.PageBreakEvery - 1) / run_.PageBreakEvery;
    }
    return 0;
}

void ReportFiles::BuildNavigation(Navigation& nav, int style, int location) const {
    const QString& code = run_.ReportCode;
    const bool dropDown = style == 1 || style == 3;
    const QString alignment = location == 0 || location == 3   ? "Left"
                              : location == 1 || location == 4 ? "Center"
                              : location == 2 || location == 5 ? "Right"
                                                               : QString();
    if (dropDown) {
        for (const char* line :
             {"<script language=JavaScript>", "<!--", "", "function gotodropdownURL(){",
              "    var URL = document.dropdown.PageID.options[document.dropdown.PageID.selectedIndex].value;",
              "  if (URL != '') {", "    window.location.href = URL;", "     }", "   return;", "}", "", "// -->",
              "</script>", "", "<style type=text/css>", "<!--", "SELECT {FONT-SIZE: xx-small}", "-->", "</style>"})
            nav.head += Line(QLatin1String(line));
    }
    nav.head += Line("<p align=\"" + alignment + "\"><span class=\"links\">");
    nav.tail += Line("</span></p>");

    // The entries name players and places from the pool: page text, never markup. Each is a
    // page, its address and its text.
    struct Entry {
        int page;
        QString url;
        QString text;
    };
    std::vector<Entry> list;
    if (code == "PP") {
        for (int j = 0; j < run_.ReportPlayerCount && j < static_cast<int>(run_.ReportPlayerOrder.size()); ++j) {
            const int player = run_.ReportPlayerOrder[static_cast<std::size_t>(j)];
            const auto flagged = [&](const std::vector<char>& v) {
                return player >= 0 && player < static_cast<int>(v.size()) && v[static_cast<std::size_t>(player)] == 'Y';
            };
            if (!flagged(run_.PrintPlayerFlags)) continue;
            const int page = player < static_cast<int>(run_.PlayerPickPage.size())
                                 ? run_.PlayerPickPage[static_cast<std::size_t>(player)]
                                 : 0;
            const QString name = run_.ReportPlayerRows[static_cast<std::size_t>(j)].PlayerID.Text();
            list.push_back({page, PageFileName(page).trimmed(), RightTrimmed(name)});
        }
    } else {
        const int pages = NavigationPages();
        for (int i = 1; i <= pages; ++i) {
            const QString from = PageRangeLabel("FROM", i).trimmed();
            const QString text = code == "F4" ? from : from + " - " + PageRangeLabel("TO", i).trimmed();
            list.push_back({i, PageFileName(i).trimmed(), text});
        }
    }

    // The script writes the lines a page carried before, with the page's own entry marked
    // (drop-down) or unlinked (links). The drop-down's form is the script's too, so that a browser
    // without scripts shows no empty list.
    QByteArray entries;
    for (const Entry& e : list)
        entries +=
            "[" + QByteArray::number(e.page) + "," + JsString(e.url) + "," + JsString(HtmlText(e.text)) + "],\r\n";
    const QByteArray entry =
        dropDown ? QByteArrayLiteral(
                       "    html += \"<option \" + (e[0] == page ? \"selected \" : \"\") + \"Value=\\\"\" + e[1] + "
                       "\"\\\">\" + e[2] + \"</option>\\r\\n\";\r\n")
                 : QByteArrayLiteral(
                       "    if (i > 0) html += \"&nbsp;|&nbsp;\\r\\n\";\r\n"
                       "    html += (e[0] == page ? e[2] : \"<a href=\" + e[1] + \">\" + e[2] + \"</a>\") + "
                       "\"\\r\\n\";\r\n");
    const QByteArray formStart =
        dropDown ? QByteArrayLiteral(
                       "  html += \"<form name=\\\"dropdown\\\">\\r\\nJump To:\\r\\n<select NAME=\\\"PageID\\\" "
                       "ONCHANGE=\\\"gotodropdownURL();\\\">\\r\\n\";\r\n")
                 : QByteArray();
    const QByteArray formEnd = dropDown ? QByteArrayLiteral("  html += \"</select></form>\\r\\n\";\r\n") : QByteArray();
    nav.script =
        "// The Jump To list of every page of this report: [page, address, text].\r\n"
        "var jumpToEntries = [\r\n" +
        entries +
        "];\r\n"
        "function writeJumpTo(page) {\r\n"
        "  var html = \"\";\r\n" +
        formStart +
        "  for (var i = 0; i < jumpToEntries.length; i++) {\r\n"
        "    var e = jumpToEntries[i];\r\n" +
        entry + "  }\r\n" + formEnd +
        "  document.write(html);\r\n"
        "}\r\n";

    // Every entry once more as a plain link, for browsers that run no script.
    QString title = run_.ReportTitle.trimmed();
    if (title.isEmpty()) title = QStringLiteral("Jump To");
    nav.index = Line("<html>") + Line("<head>") +
                Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") +
                Line("<title>" + HtmlText(title) + "</title>") + Line("</head>") + Line("<body>") +
                Line("<p><span class=\"links\">Jump To:</span></p>") + Line("<p>");
    for (const Entry& e : list)
        nav.index += Line("<a href=\"" + HtmlAttribute(e.url) + "\">" + HtmlText(e.text) + "</a><br>");
    nav.index += Line("</p>") + Line("</body>") + Line("</html>");

    // Both files are named after the report's first page: they go wherever its pages go (upload,
    // mail, package), and their old copies go with the report's old pages.
    const QString first = PageFileName(1);
    const QString base = first.left(first.size() - Extension().size());
    nav.scriptName = base + kNavigationScript;
    nav.indexName = base + kNavigationIndex + Extension();
}

void ReportFiles::WritePageNavigation() {
    if (page_) WritePageNavigation(*page_);
}

bool ReportFiles::WriteNavigationScript(Navigation& nav) {
    for (const auto& [name, bytes] : {std::pair{nav.scriptName, nav.script}, std::pair{nav.indexName, nav.index}}) {
        const QString path = ReportFolder() + '/' + name;
        QString error = FileErrorTail(FileFailure::AccessDenied);
        const bool written = (!run_.RemoteProgram() || !QFileInfo(path).isSymLink()) &&
                             WriteFileTelling(path, bytes, &error, FilePermissions());
        if (!written) {
            ctx_.iface.ShowMessage("An error occurred writing the HTML file at " + path + "." + error);
            run_.ReportStatus = "Y";
            return false;
        }
        // Like a page, a file written now is no old file to remove at the run's end.
        olderPages_.removeAll(QFileInfo(path).absoluteFilePath());
    }
    nav.written = true;
    return true;
}

void ReportFiles::WritePageNavigation(PageSink& sink) {
    const ReportRecord& r = ctx_.pool.Report;
    const int style = r.HyperlinkStyle;
    const int location = r.HyperlinkLocation;
    const QString& code = run_.ReportCode;
    if (code == "PP" && style != 0 && style != 1) return;
    const QString signature = QStringList{code,
                                          run_.StandingsType,
                                          QString::number(style),
                                          QString::number(location),
                                          QString::number(run_.PageBreakEvery),
                                          QString::number(run_.ReportPlayerCount),
                                          run_.PlayersShown,
                                          QString::number(scoring_.Scenarios.FinalFourScenarioCount),
                                          Extension(),
                                          ReportFolder()}
                                  .join('|');
    if (!navigation_ || navigation_->signature != signature) {
        navigation_ = std::make_unique<Navigation>();
        navigation_->signature = signature;
        BuildNavigation(*navigation_, style, location);
    }
    Navigation& nav = *navigation_;
    if (!nav.written && !WriteNavigationScript(nav)) return;
    const int currentPage = code == "PP" ? run_.CurrentPickPage : run_.PageNumber;
    sink.Write(nav.head);
    sink.Write(Line("<script src=\"" + nav.scriptName + "\"></script>"));
    sink.Write(Line("<script>writeJumpTo(" + QString::number(currentPage) + ");</script>"));
    sink.Write(Line("<noscript><a href=\"" + HtmlAttribute(nav.indexName) + "\">Jump To: all pages</a></noscript>"));
    sink.Write(nav.tail);
}

}  // namespace kv
