// runclock: runs a command to its end and prints
//   wall_ms peak_kB
// the wall time from just before it is started to its end on the monotonic
// clock (to the microsecond; /usr/bin/time reports only 10 ms steps, too
// coarse for programs that take 70 to 100 ms) and its peak resident memory.
// The command's output goes to /dev/null; it fails when the command does.
// usage: runclock cmd args...
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: runclock cmd args...\n");
        return 2;
    }
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        const int nul = open("/dev/null", O_WRONLY);
        if (nul >= 0)
            dup2(nul, 1);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0) {
        perror("runclock: fork");
        return 2;
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid) {
        perror("runclock: wait4");
        return 2;
    }
    const double wall = now_ms() - start;
    if (WIFSIGNALED(status)) {
        fprintf(stderr, "runclock: %s ended by signal %d\n", argv[1], WTERMSIG(status));
        return 1;
    }
    if (WEXITSTATUS(status) != 0) {
        fprintf(stderr, "runclock: %s exited with %d\n", argv[1], WEXITSTATUS(status));
        return 1;
    }
    printf("%.3f %ld\n", wall, usage.ru_maxrss);
    return 0;
}
