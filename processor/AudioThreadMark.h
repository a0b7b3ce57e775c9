#pragma once

// Tells the host's audio thread from its user-interface thread, for calls that may come on
// either: a thread is taken for the audio thread from its first block on, until it prepares or
// releases a processor, which hosts do on their user-interface thread while no block runs (a
// host rendering offline on that thread, or a test, runs blocks there as well). A call asks this
// before it waits, allocates or reads files.
namespace AudioThreadMark
{
inline thread_local bool currentThreadRunsAudio = false;

// Audio thread: a plain thread-local store, no allocation, no lock.
inline void markCurrentThread() noexcept
{
    currentThreadRunsAudio = true;
}

inline void unmarkCurrentThread() noexcept
{
    currentThreadRunsAudio = false;
}

inline bool isCurrentThreadMarked() noexcept
{
    return currentThreadRunsAudio;
}
} // namespace AudioThreadMark
