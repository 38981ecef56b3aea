// The clock of the tests' print system (PrivatePrintSystem), loaded into its scheduler with
// LD_PRELOAD: the scheduler stamps its jobs and events, and times its saving of its state, by time().
// Where the file KV_HELD_CLOCK names holds a time ("1700000000"), time() says it, whatever time passes;
// where it holds an advance ("+31"), time() runs that far ahead of the machine's clock; without the
// file, time() is the machine's. The variables go with the scheduler's start, so that the programs it
// runs (its filters and backends) keep the machine's clock and load nothing of the tests'.
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace {

char clockFile[4096];

__attribute__((constructor)) void TakeClockFile() {
    if (const char* file = getenv("KV_HELD_CLOCK")) std::strncpy(clockFile, file, sizeof clockFile - 1);
    unsetenv("KV_HELD_CLOCK");
    unsetenv("LD_PRELOAD");
}

}  // namespace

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
