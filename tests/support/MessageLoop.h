#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <thread>

namespace juce
{
// The framework's own step of the Linux message loop (what its plug-in wrapper runs, too).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// The framework's message loop run by hand, on the thread that is its message thread, as a host's
// idle loop runs it.
namespace MessageLoop
{
// Runs every message pending.
inline void runPending()
{
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

// Runs work on a thread of its own (a host's user-interface or test thread that is not the message
// thread) while this thread keeps the messages going until work has returned.
inline void runOnAnotherThread(const std::function<void()>& work)
{
    std::atomic<bool> returned{false};
    std::thread other(
        [&]
        {
            work();
            returned = true;
        });
    while (!returned)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::yield();
    other.join();
}
} // namespace MessageLoop
