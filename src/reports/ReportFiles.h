#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

struct AppContext;
class PageFile;
struct ReportRun;
struct ScoringContext;

// Where HTML output goes, a line at a time.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void Write(QByteArrayView bytes) = 0;
};

// Where the players' program (ProgramMode "NET") puts its report pages: a folder of its own
// under the folder its player chose, not the pool's destination folder.
struct RemoteReportFolder {
    // Makes sure of the folder under which the reports go (asking for it when it must) and
    // answers the pool's report folder; empty when none was chosen (the run then ends unwritten,
    // without a message of its own).
    std::function<QString()> prepare;
    // The pool's report folder as it stands, without asking.
    std::function<QString()> current;
    // The rights of every file written there, whatever the umask; unset, the usual ones.
    std::optional<QFileDevice::Permissions> filePermissions;
};

// The HTML report pages of a run: the report folder, page file names, the removal of a report's
// old pages, the page file being written and the page selector of long reports.
//
// How a writer uses it: InitReportFile(base) once before the first page; per page set the run's
// CurrentPageFile (PageFileName(PageNumber)) and PageNumber, OpenHtmlFile(CurrentPageFile),
// WriteLine for every line (the page header and footer call WritePageNavigation where the
// report settings place the selector), and CloseHtmlFile at the page's end. Each step that fails
// shows its message and sets the run's ReportStatus to "Y". The engine ends the run with
// EndReportFiles.
//
// A page is written whole beside its file and takes the old page's place only once complete, so
// a failed page (a full disk included) leaves the page that was there. The report's old pages
// that the run does not write again go only when the run has written all of its pages.
class ReportFiles {
public:
    ReportFiles(AppContext& ctx, ReportRun& run, const ScoringContext& scoring);
    ~ReportFiles();

    // Set by the players' program; used while the run's ProgramMode is "NET".
    RemoteReportFolder remoteFolder;

    // The folder the running report's pages go to: the pool's report folder (relative ones
    // under the program folder), its "website" or "reportpackage" subfolder while the package or
    // the site is built, and for the entry page outside a package the web components folder.
    QString ReportFolder() const;
    // The pool's report page extension, trimmed (".html").
    QString Extension() const;
    // A folder from the pool's settings as a path here: backslashes read as separators, a
    // relative folder (or none) under the program folder.
    QString BaseFolder(const QString& configured) const;
    static bool IsSafeExtension(const QString& extension);

    bool InitReportFile(const QString& base);
    // Opens a page; a page still open (a failed writer's) is dropped unwritten.
    bool OpenHtmlFile(const QString& fileName);
    // One line of the open page, ended by CR LF, in ASCII (AsciiPageText).
    void WriteLine(const QString& line);
    void WriteBytes(QByteArrayView bytes);
    // Closes the page file; false (and a message) when it could not be written whole, and the
    // page that was there stays as it was.
    bool CloseHtmlFile();
    // Drops the open page unwritten (a writer that failed part way through a page).
    void DropHtmlFile();
    bool IsPageOpen() const;
    // Ends the run's pages: a page still open is dropped; when the run was written whole, the
    // old pages InitReportFile found that the run did not write again are removed (false, and
    // the message of InitReportFile, when one cannot be); else they stay.
    bool EndReportFiles(bool written);

    QString PageFileName(int n) const;
    // The players' program: the first name of "playerpicks", "playerpicks1", ... (with the
    // extension) that no file of the report folder has, whatever its case; ReportFilePath names it.
    QString FreePickSheetPage();
    QString PageRangeLabel(const QString& which, int n) const;
    // Whether the page header (top) or footer (bottom) writes the selector of this page.
    bool NavigationWanted(bool atTop) const;
    // Writes the selector into the open page, or into sink.
    void WritePageNavigation();
    void WritePageNavigation(PageSink& sink);

private:
    struct Navigation;
    void BuildNavigation(Navigation& nav, int style, int location) const;
    int NavigationPages() const;
    bool WriteNavigationScript(Navigation& nav);
    void FailDirectory(const QString& folder, const QString& tail);
    // The rights of the files of this run: the players' program's, else the usual ones.
    std::optional<QFileDevice::Permissions> FilePermissions() const;
    void ListOlderPages(const QString& folder, const QStringList& prefixes, const QString& extension);

    AppContext& ctx_;
    ReportRun& run_;
    const ScoringContext& scoring_;
    std::unique_ptr<PageFile> page_;
    // The old pages of the running report (absolute paths) that no page of the run replaced yet.
    QStringList olderPages_;
    // The selector of the running report, built on its first page.
    std::unique_ptr<Navigation> navigation_;
};

}  // namespace kv
