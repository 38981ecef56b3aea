// The clock of the tests' print system (PrivatePrintSystem), loaded into its scheduler with
// LD_PRELOAD: the scheduler stamps its jobs and events, and times its saving of its state, by time().
// Where the file KV_HELD_CLOCK names holds a time ("1700000000"), time() says it, whatever time passes;
// where it holds an advance ("+31"), time() runs that far ahead of the machine's clock; without the
// file, time() is the machine's. The variables go with the scheduler's start, so that the programs it
// runs (its filters and backends) keep the machine's clock and load nothing of the tests'.
//
// It also makes the scheduler miss as many of its stops (SIGTERM) as KV_MISSED_STOPS says, as a stop
// is missed that lands after the scheduler last looked whether it should stop and before it sleeps:
// its handler is not called for them.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace {

char clockFile[4096];
long missedStops = 0;
// The scheduler's own handler of SIGTERM, called for every stop after the missed ones.
struct sigaction stopHandler;
volatile sig_atomic_t stopsMissed = 0;

__attribute__((constructor)) void TakeClockFile() {
    if (const char* file = getenv("KV_HELD_CLOCK")) std::strncpy(clockFile, file, sizeof clockFile - 1);
    if (const char* missed = getenv("KV_MISSED_STOPS")) missedStops = strtol(missed, nullptr, 10);
    unsetenv("KV_HELD_CLOCK");
    unsetenv("KV_MISSED_STOPS");
    unsetenv("LD_PRELOAD");
}

void HearStop(int signal, siginfo_t* info, void* context) {
    if (stopsMissed < missedStops) {
        stopsMissed = stopsMissed + 1;
        return;
    }
    if (stopHandler.sa_flags & SA_SIGINFO)
        stopHandler.sa_sigaction(signal, info, context);
    else if (stopHandler.sa_handler == SIG_DFL)
        _exit(128 + signal);
    else if (stopHandler.sa_handler != SIG_IGN)
        stopHandler.sa_handler(signal);
}

}  // namespace

// The scheduler's handler of SIGTERM is kept, and one that misses the stops asked for stands in
// its place.
extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
    using Real = int (*)(int, const struct sigaction*, struct sigaction*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "sigaction"));
    if (signal != SIGTERM || missedStops <= 0 || !action) return real(signal, action, old);
    struct sigaction standIn = *action;
    standIn.sa_flags |= SA_SIGINFO;
    standIn.sa_sigaction = HearStop;
    const int result = real(signal, &standIn, nullptr);
    if (result == 0) {
        if (old) *old = stopHandler;
        stopHandler = *action;
    }
    return result;
}

extern "C" time_t time(time_t* result) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    time_t told = now.tv_sec;
    const int fd = clockFile[0] ? open(clockFile, O_RDONLY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        char text[32] = {};
        const ssize_t length = read(fd, text, sizeof text - 1);
        close(fd);
        if (length > 0) {
            const long long value = strtoll(text[0] == '+' ? text + 1 : text, nullptr, 10);
            told = text[0] == '+' ? told + static_cast<time_t>(value) : static_cast<time_t>(value);
        }
    }
    if (result) *result = told;
    return told;
}
