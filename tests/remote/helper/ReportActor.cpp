// A player's program making its reports, for the test that runs players under user ids of their
// own: report_actor <action> <program folder> [<answer>...]. The program starts as in the folder
// that holds network.dat (the shared folder), with the user's own settings file and documents
// folder (from HOME), in the working folder the test gives it. What the program shows goes to
// the output, a line each: "box: " and the text (line feeds as \n), "chooser: " and the folder a
// chooser starts in, "opened: " and what the browser was given; "done" last.
//
//   report <folder> <code>   a report: "ST" the current standings, "PP" every player's pick sheet
//   view <folder>            View Your Pick Sheet
//
// Each chooser takes the next answer ("-" cancels; with none left it cancels too); so does each
// question ("yes" is Yes, anything else No).
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <deque>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "platform/DataFolders.h"
#include "remote/RemotePool.h"
#include "remote/RemoteReports.h"
#include "remote/RemoteStartup.h"
#include "remote/RemoteState.h"

namespace {

class ScriptedUserInterface : public kv::bench::SilentUserInterface {
public:
    explicit ScriptedUserInterface(const QStringList& answers) : answers_(answers.begin(), answers.end()) {}
    int MessageBox(kv::BoxIcon, const QString&, const QString& text, kv::BoxButtons buttons, int) override {
        std::printf("box: %s\n", qPrintable(QString(text).replace('\n', "\\n")));
        if (buttons == kv::BoxButtons::Ok) return kv::MsgOk;
        const bool yes = !answers_.empty() && answers_.front() == "yes";
        if (!answers_.empty()) answers_.pop_front();
        return yes ? kv::MsgYes : kv::MsgNo;
    }
    QString FolderDialog(QObject*, const QString&, const QString& startFolder) override { return Answer(startFolder); }
    QString OpenFileDialog(QObject*, const QList<kv::FileFilter>&, const QString&, const QString& folder) override {
        return Answer(folder);
    }
    kv::LaunchResult OpenTarget(const QString& target, const std::function<void(kv::LaunchResult)>&) override {
        std::printf("opened: %s\n", qPrintable(target));
        return kv::LaunchResult::Ok;
    }

private:
    QString Answer(const QString& startFolder) {
        std::printf("chooser: %s\n", qPrintable(startFolder));
        if (answers_.empty()) return {};
        const QString answer = answers_.front();
        answers_.pop_front();
        return answer == "-" ? QString() : answer;
    }
    std::deque<QString> answers_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    const QString action = args[1];
    const bool report = action == "report";
    if (!report && action != "view") return 2;
    if (report && args.size() < 4) return 2;
    ScriptedUserInterface ui(args.mid(report ? 4 : 3));
    kv::AppContext ctx(ui, kv::kProgramNameRemote);
    // As the program's start-up sets them: every report a web page, without a working window.
    ctx.settings.DisplayReportSelection = "N";
    ctx.settings.ReportDefault = "0";
    ctx.iface.WorkingWindowOpen = 0;
    kv::remote::RemoteState state;
    state.IniPath = kv::remote::RemoteIniPath();
    state.DocumentsFolder = kv::remote::ProgramFolderPath(kv::UserDocumentsDir());
    const kv::remote::StartupPlan plan = kv::remote::PlanStartup(args[2], {});
    state.ProgramFolder = plan.programFolder;
    state.PoolPath = plan.poolPath;
    if (state.PoolPath.isEmpty() || !kv::remote::LoadRemotePool(ctx, state)) {
        std::printf("failed: the pool copy did not load\n");
        return 0;
    }
    kv::remote::RemoteReports reports(ctx, state);
    if (report)
        reports.Run(args[3], QStringLiteral("C"));
    else
        reports.ViewPickSheet();
    std::printf("done\n");
    return 0;
}
