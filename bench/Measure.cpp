// Runs a command and prints its wall time (s), peak memory (kB) and processor
// time (s, user and system, of the command and what it waited for) on one
// line; the command's standard output goes to OUTFILE, its standard error
// nowhere. The exit status is the command's.
//
//   measure OUTFILE COMMAND [ARGS...]
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure OUTFILE COMMAND [ARGS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0)
            _exit(127);
        dup2(out, 1);
        dup2(null, 2);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) {
        std::perror("measure");
        return 127;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto segundos = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    std::printf("%.3f %ld %.3f\n", seconds, usage.ru_maxrss, segundos(usage.ru_utime) + segundos(usage.ru_stime));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
