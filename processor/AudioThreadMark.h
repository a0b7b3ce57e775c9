#pragma once

// Marks the threads that have run the host's audio blocks. A call that may come on the audio
// thread as well as on others asks this before it waits, allocates or reads files.
namespace AudioThreadMark
{
inline thread_local bool currentThreadRunsAudio = false;

// Audio thread: a plain thread-local store, no allocation, no lock.
inline void markCurrentThread() noexcept
{
    currentThreadRunsAudio = true;
}

inline bool isCurrentThreadMarked() noexcept
{
    return currentThreadRunsAudio;
}
} // namespace AudioThreadMark
