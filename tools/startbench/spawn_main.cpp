// bench-spawn [--exposed] COMMAND [ARGS...]
//
// Times one run of a command as the user waits for it, and prints the
// milliseconds on standard output. Without --exposed: from just before the
// process is started until it has ended. With --exposed: from just before it
// is started until its window is on screen, which the command tells by a
// line "exposed-ns N" on its standard output (N: the CLOCK_MONOTONIC time
// then, in nanoseconds); what the process does after that (its shut-down,
// the kernel's clean-up of its exit) is not counted, though it is waited for.
// The command's own standard output is thrown away without --exposed, so
// that only the time is printed. A command that fails, or never tells of its
// window, fails the run.
#include "monotonic_clock.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern "C" char** environ;

int main(int argc, char** argv)
{
    int first = 1;
    const bool exposed = argc > 1 && std::strcmp(argv[1], "--exposed") == 0;
    if (exposed)
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: bench-spawn [--exposed] COMMAND [ARGS...]\n");
        return 2;
    }
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (exposed) {
        if (::pipe(pipeEnds) != 0)
            return 1;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        // What the command prints (grep's counts) is not the time.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    const long long start = MonotonicNs();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::perror(argv[first]);
        return 1;
    }
    long long end = 0;
    if (exposed) {
        ::close(pipeEnds[1]);
        std::string out;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        const std::size_t at = out.find("exposed-ns ");
        if (at != std::string::npos)
            end = std::atoll(out.c_str() + at + 11);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!exposed)
        end = MonotonicNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || end == 0) {
        std::fprintf(stderr, "bench-spawn: %s failed\n", argv[first]);
        return 1;
    }
    std::printf("%.3f\n", (end - start) / 1e6);
    return 0;
}
