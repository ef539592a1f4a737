#pragma once

// Runs a piece of a test in a child process, so that a crash there (a stack
// overflowing, say) is a result the test compares rather than the end of the
// test program.

#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

/// What `run` returns in a child process, or how that process ended:
/// "crashed (signal N)" or "failed (status N)".
inline std::string inChildProcess(const std::function<std::string()>& run)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        const std::string text = run();
        const ssize_t written = write(out[1], text.data(), text.size());
        _exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; pid > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return "no child";
    if (WIFSIGNALED(status))
        return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
    return text;
}
