// One user's part in the shared network folder, for the test that runs the organiser and the
// players under user ids of their own: network_actor <action> <arguments...>. What the programs'
// functions show goes to the output, one line a box ("box: " and the text, line feeds as \n), and
// the outcome of the action last, so that the test reads what each user met.
//
//   network_actor refuse-threads <action> ...: the action where no thread or process can be
//   started (the user's process limit reached; not for the superuser, whom it does not bind);
//   network_actor refuse-unshare <action> ...: where a filter refuses unshare, as a sandbox's may.
//
//   the organiser's program:
//     mkfolder <folder> [no-entries]    Deploy via Network's creation of a missing folder (Yes),
//                                       for a pool that takes entries (with no-entries, one that
//                                       does not)
//     message <folder> <text>           the Message window's Ok
//     read-message <folder>             the Message button's read ("failed: not theirs: " and the
//                                       question for another user's file)
//     sync <pool> <folder>              the pool save's copy to network.dat
//     deploy <pool> <folder>            the Install window's copies (a failed copy: No)
//     turn-on <pool> <folder> [yes]     Deploy via Network's check of the folder (it offers a new
//                                       folder: No, or Yes with "yes"), then the Install window's
//                                       copies into the folder it gives
//     process <pool> <folder> [pause]   the Network window's listing, then Process of every line
//                                       (with "pause", once a line is read from the input)
//     delete-invalid <pool> <folder>    the listing, then Delete of every Invalid line
//     delete-all <pool> <folder> [pause]
//                                       the listing, then Delete of every line
//     save <pool> <folder> <copy>       File > Save of the pool as <copy>, with its copy to
//                                       network.dat
//     open <pool> <folder> <copy>       the pool saved as <copy> with deployment on, then opened
//   each of these after "unticked" or "ticked" (anywhere after the action): with "Allow players to
//   submit entries" so in the window, the pool as saved saying otherwise
//   a player's program:
//     submit <pool> <folder> <id>       the Pick Sheet Wizard's save in network mode
//     load-pool <folder>                the start-up's load of the pool copy beside the program
//     remote-message <folder>           From the Administrator's read of NETWORK.MSG
//     remote-start [<argument>]         the start-up as kvremote runs it: its own folder from the
//                                       file running (a copy of the actor standing for kvremote),
//                                       the argument as its command line; the pool it loaded and
//                                       the pool's name
//     remote-submit <id>                that start-up without an argument, then Enter Your Picks
//                                       (the wizard only where the pool copy lets players submit)
//                                       and its submit in the mode the load gave
//   any user's desktop:
//     start <program> <markers> [<plugin folder>]
//                                       starts a program in a session that makes Qt ask for
//                                       plugins by name (see Start below); the marker plugins
//                                       write into <markers>; <plugin folder> is the user's own
//                                       QT_PLUGIN_PATH. The outcome is the program's own output.
//   a player at the shell:
//     copy <source> <target>            cp -R
//     write <path> <text>               writes a file of the player's own (made when missing)
//     link <target> <path>              ln -s
//     swap <target> <path>              rm, then ln -s (a folder without the sticky bit)
//     overwrite <path> <text>           dd conv=notrunc: writes over the start of the file in place
//     junk <folder> <first> <last>      empty PICKnnnn.KVP files
//     fifo <path>                       mkfifo
//     socket <path>                     a program's socket in the folder
//     mkdir <path> [file]               mkdir, with a file of that name in it when given
//     remove <path>                     rm
//     stale <path> <seconds>            a temporary left behind that many seconds ago
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/RemotePicksFile.h"
#include "platform/ProgramFolder.h"
#include "remote/RemoteCommands.h"
#include "remote/RemotePicksFile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"
#include "remote/RemoteState.h"
#include "shell/Warnings.h"
#include "web/Deployment.h"
#include "web/PickFiles.h"

namespace {

class PrintingUserInterface : public kv::bench::SilentUserInterface {
public:
    bool answerYes = false;
    int MessageBox(kv::BoxIcon, const QString&, const QString& text, kv::BoxButtons buttons, int) override {
        std::printf("box: %s\n", qPrintable(QString(text).replace('\n', "\\n")));
        if (buttons == kv::BoxButtons::Ok) return kv::MsgOk;
        // The question whether to create the folder is answered Yes, the others as asked.
        return answerYes || text.contains("Would you like to create it?") ? kv::MsgYes : kv::MsgNo;
    }
};

// Replaces the actor with program in a desktop session of the user's: a Wayland session whose Qt
// has no Wayland plugin (Qt goes on to the next platform), with an input method and a style of
// its own, so that Qt asks for plugins of those names; nothing else of the caller's environment.
int Start(const QString& program, const QString& markers, const QString& pluginFolder) {
    const QByteArray home = qgetenv("HOME");
    QList<QByteArray> env = {"HOME=" + home,
                             "PATH=/usr/bin:/bin",
                             "QT_QPA_PLATFORM=wayland;offscreen",
                             "QT_IM_MODULE=fcitx",
                             "QT_STYLE_OVERRIDE=breeze",
                             "CUPS_SERVER=" + home + "/no-print-system.sock",
                             "KV_EXIT_AFTER_START_MS=300",
                             "KV_MARKER_DIR=" + QFile::encodeName(markers)};
    if (!pluginFolder.isEmpty()) env << "QT_PLUGIN_PATH=" + QFile::encodeName(pluginFolder);
    std::vector<char*> envp;
    for (QByteArray& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    char* argv[] = {path.data(), nullptr};
    std::fflush(stdout);
    ::execve(path.constData(), argv, envp.data());
    std::printf("failed: %s\n", std::strerror(errno));
    return 0;
}

// A filter that refuses unshare with EPERM and lets every other call through.
bool RefuseUnshare() {
    struct sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// The user's process limit at the one process running: no thread or process more can start.
bool RefuseThreads() {
    const struct rlimit one = {1, 1};
    return ::geteuid() != 0 && ::setrlimit(RLIMIT_NPROC, &one) == 0;
}

int Outcome(bool ok, const QString& what = {}) {
    std::printf("%s%s%s\n", ok ? "ok" : "failed", what.isEmpty() ? "" : ": ", qPrintable(what));
    return 0;
}

int SystemOutcome(int rc) {
    return Outcome(rc == 0, rc == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno)));
}

QString Folder(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    if (!a.isEmpty() && a[0] == "refuse-threads") {
        if (!RefuseThreads()) return Outcome(false, "the process limit could not be set");
        a.removeFirst();
    } else if (!a.isEmpty() && a[0] == "refuse-unshare") {
        if (!RefuseUnshare()) return Outcome(false, "the filter could not be installed");
        a.removeFirst();
    }
    if (a.isEmpty()) return 2;
    const QString action = a[0];
    const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
    const QByteArray first = QFile::encodeName(arg(1));
    const QByteArray second = QFile::encodeName(arg(2));

    if (action == "link") return SystemOutcome(::symlink(first.constData(), second.constData()));
    if (action == "swap") {
        ::unlink(second.constData());
        return SystemOutcome(::symlink(first.constData(), second.constData()));
    }
    if (action == "overwrite") {
        const int fd = ::open(first.constData(), O_WRONLY | O_NOFOLLOW);
        if (fd < 0) return SystemOutcome(-1);
        const ssize_t n = ::pwrite(fd, second.constData(), static_cast<size_t>(second.size()), 0);
        ::close(fd);
        return SystemOutcome(n == second.size() ? 0 : -1);
    }
    if (action == "copy") {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execlp("cp", "cp", "-R", first.constData(), second.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return Outcome(child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    if (action == "write") {
        const int fd = ::open(first.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
        if (fd < 0) return SystemOutcome(-1);
        const ssize_t n = ::write(fd, second.constData(), static_cast<size_t>(second.size()));
        ::close(fd);
        return SystemOutcome(n == second.size() ? 0 : -1);
    }
    if (action == "start") return Start(arg(1), arg(2), arg(3));
    if (action == "junk") {
        for (int n = arg(2).toInt(); n <= arg(3).toInt(); ++n) {
            const QByteArray name = QFile::encodeName(Folder(arg(1)) + kv::PickFileName(n));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0) return SystemOutcome(-1);
            ::close(fd);
        }
        return Outcome(true);
    }
    if (action == "fifo") return SystemOutcome(::mkfifo(first.constData(), 0644));
    if (action == "remove") return SystemOutcome(::unlink(first.constData()));
    if (action == "mkdir") {
        if (::mkdir(first.constData(), 0755) != 0) return SystemOutcome(-1);
        if (arg(2).isEmpty()) return Outcome(true);
        const int fd = ::open((first + "/" + second).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return SystemOutcome(-1);
        ::close(fd);
        return Outcome(true);
    }
    if (action == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return SystemOutcome(-1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, first.constData(), sizeof address.sun_path - 1);
        const int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int code = errno;
        ::close(fd);
        errno = code;
        return SystemOutcome(rc);
    }
    if (action == "stale") {
        const int fd = ::open(first.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return SystemOutcome(-1);
        struct timespec times[2] = {};
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - arg(2).toLongLong();
        const int rc = ::futimens(fd, times);
        ::close(fd);
        return SystemOutcome(rc);
    }

    PrintingUserInterface ui;
    kv::AppContext ctx(ui);
    if (action == "mkfolder") {
        ctx.pool.Setup.AllowSubmitEntries.Set(arg(2) == "no-entries" ? "N" : "Y");
        return Outcome(kv::EnsureNetworkFolder(ctx, Folder(arg(1))).has_value());
    }
    if (action == "message") {
        QString error;
        const bool ok = kv::WriteAdminMessage(Folder(arg(1)), arg(2), &error);
        return Outcome(ok, error.replace('\n', "\\n"));
    }
    if (action == "load-pool") {
        kv::remote::RemoteState state;
        const kv::remote::StartupPlan plan = kv::remote::PlanStartup(arg(1), {});
        state.ProgramFolder = plan.programFolder;
        state.PoolPath = plan.poolPath;
        state.IniPath = QDir::homePath() + "/.config/Korvalt/kvremote.ini";
        state.DocumentsFolder = Folder(QDir::homePath());
        if (state.PoolPath.isEmpty()) return Outcome(false, "no pool copy");
        const bool ok = kv::remote::LoadRemotePool(ctx, state);
        return Outcome(ok, ok ? state.PoolPath : QString());
    }
    if (action == "remote-start" || action == "remote-submit") {
        // As kvremote's main and start-up: the folder of the file running, then the plan.
        QByteArray unnamable;
        const QString executableFolder = kv::RunningProgramFolder(&unnamable);
        const kv::remote::StartupPlan plan =
            kv::remote::PlanStartup(executableFolder, action == "remote-start" ? arg(1) : QString(), unnamable);
        if (plan.refused) ctx.iface.ShowStartupError(kv::remote::RefusedArgumentText());
        if (!plan.unusable.isEmpty()) ctx.iface.ShowMessage(plan.unusable);
        kv::remote::RemoteState state;
        state.ProgramFolder = plan.programFolder;
        state.PoolPath = plan.poolPath;
        state.IniPath = QDir::homePath() + "/.config/Korvalt/kvremote.ini";
        state.DocumentsFolder = Folder(QDir::homePath());
        if (state.PoolPath.isEmpty()) return Outcome(false, "no pool copy");
        if (!kv::remote::LoadRemotePool(ctx, state)) return Outcome(false);
        if (action == "remote-start")
            return Outcome(true, state.PoolPath + ": " + ctx.pool.Setup.TourneyName.Trimmed());
        // Enter Your Picks, as the main window runs it: the wizard opens only where the pool copy
        // lets players submit entries, and its last page submits.
        state.PoolLoaded = true;
        kv::remote::RemoteCommands commands(ctx, state);
        std::optional<QString> path;
        bool wizard = false;
        commands.showPickWizard = [&] {
            wizard = true;
            kv::PlayerRecord entry;
            entry.PlayerID.Set(arg(1));
            entry.Picks = ctx.pool.Setup.DefaultPicks;
            kv::remote::SavePicksRequest request;
            request.mode = state.RemoteMode;
            request.programFolder = state.ProgramFolder;
            request.bytes = kv::RemotePicksFileBytes(entry, ctx.pool.Setup, QDateTime::currentDateTime());
            path = kv::remote::SavePicks(ctx.iface, request);
        };
        commands.RunMainCommand(kv::remote::kEnterYourPicks);
        return Outcome(path.has_value(), path.value_or(wizard ? QString() : QStringLiteral("no wizard")));
    }
    if (action == "remote-message") {
        kv::remote::RemoteState state;
        state.ProgramFolder = Folder(arg(1));
        const kv::remote::AdminMessageRead read = kv::remote::ReadAdminMessage(ctx, state);
        return Outcome(read != kv::remote::AdminMessageRead::Failed, state.AdminMessage.trimmed());
    }
    if (action == "read-message") {
        const kv::StoredAdminMessage stored = kv::ReadAdminMessage(Folder(arg(1)));
        if (stored.status == kv::StoredAdminMessage::Status::NotTheirs)
            return Outcome(false, "not theirs: " + QString(stored.error).replace(QLatin1Char(10), "\\n"));
        const bool ok = stored.status == kv::StoredAdminMessage::Status::Read;
        return Outcome(ok, QString(ok ? stored.text : stored.error).replace(QLatin1Char(10), "\\n"));
    }

    // The rest work on the organiser's pool, as the windows do, with the entries box as the window
    // shows it where it is given.
    QString box;
    for (const char* shown : {"ticked", "unticked"})
        if (a.removeAll(QString::fromLatin1(shown)) > 0) box = QString::fromLatin1(shown);
    if (!kv::LoadPoolFile(ctx, arg(1))) return Outcome(false, "the pool did not load");
    if (!box.isEmpty()) ctx.pool.Setup.AllowSubmitEntries.SetFlag(box == "ticked");
    const QString folder = Folder(arg(2));
    ctx.pool.Setup.NetworkFolder.Set(folder);
    ctx.pool.Setup.NetworkEnabled.Set("Y");
    if (action == "sync") return Outcome(kv::CopyToNetworkFolder(ctx));
    if (action == "deploy") return Outcome(kv::CopyDeployFiles(ctx, kv::InstallMode::Network, folder));
    if (action == "turn-on") {
        ui.answerYes = arg(3) == "yes";
        const std::optional<QString> target = kv::EnsureNetworkFolder(ctx, folder);
        if (!target) return Outcome(false);
        return Outcome(kv::CopyDeployFiles(ctx, kv::InstallMode::Network, *target), *target);
    }
    if (action == "submit") {
        kv::PlayerRecord entry;
        entry.PlayerID.Set(arg(3));
        entry.Picks = ctx.pool.Setup.DefaultPicks;
        kv::remote::SavePicksRequest request;
        request.mode = kv::remote::kModeNetwork;
        request.programFolder = folder;
        request.bytes = kv::RemotePicksFileBytes(entry, ctx.pool.Setup, QDateTime::currentDateTime());
        const std::optional<QString> path = kv::remote::SavePicks(ctx.iface, request);
        return Outcome(path.has_value(), path.value_or(QString()));
    }
    if (action == "save") {
        ctx.pool.PoolPath = arg(3);
        const bool saved = kv::SavePoolFile(ctx);
        return Outcome(saved, saved && QFileInfo(arg(3)).isFile() ? "the pool was saved" : QString());
    }
    if (action == "open") {
        if (!kv::WritePoolFile(ctx, ctx.pool, arg(3), kv::SaveMode::Normal, false)) return Outcome(false, "not saved");
        return Outcome(kv::LoadPoolFile(ctx, arg(3)));
    }
    if (action == "process" || action == "delete-invalid" || action == "delete-all") {
        const std::optional<std::vector<kv::PickListEntry>> listed = kv::ListPickFiles(ctx);
        if (!listed) return Outcome(false, "the folder was refused");
        const std::vector<kv::PickListEntry>& entries = *listed;
        if (arg(3) == "pause") {
            // The listing is on the screen: the test lets a player act before Process is pressed.
            std::printf("listed\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin)) return Outcome(false, "no go-ahead");
        }
        std::vector<const kv::PickListEntry*> chosen;
        for (const kv::PickListEntry& entry : entries)
            if (action != "delete-invalid" || entry.invalid) chosen.push_back(&entry);
        int done = 0;
        if (action == "process") {
            kv::PickProcessRun run;
            run.index.LoadSortedPlayers(ctx.pool.Players);
            done = kv::ProcessPickFiles(ctx, run, chosen);
            if (run.folderRefused) return Outcome(false, "the folder was refused");
        } else {
            const kv::PickDeleteResult result = kv::DeletePickFiles(ctx, chosen);
            if (result.folderRefused) return Outcome(false, "the folder was refused");
            done = result.deleted;
        }
        QStringList players;
        for (int row = 1; row <= ctx.pool.Players.PlayerCount; ++row)
            players << ctx.pool.Players.PlayerID[static_cast<std::size_t>(row)].Trimmed();
        return Outcome(true,
                       QString("%1 of %2 listed; players %3").arg(done).arg(entries.size()).arg(players.join(',')));
    }
    return 2;
}
