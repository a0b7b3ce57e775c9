#pragma once

// Runs a program as a child process and waits for it at most until a deadline, for tests of code
// that could crash or hang: either then fails the test, and the test program goes on.

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

struct ProcessEnd
{
    bool finished = false; // false: still running at the deadline, and killed
    bool exited = false;   // false: ended by a signal (a crash), or never started
    int exitCode = -1;
};

// The child inherits this process's environment and output streams.
inline ProcessEnd runWithDeadline(const std::vector<std::string>& command, std::chrono::seconds deadline)
{
    std::vector<char*> arguments;
    for (const auto& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return {true, false, -1};

    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > end)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status))
        return {true, true, WEXITSTATUS(status)};
    return {true, false, -1};
}
