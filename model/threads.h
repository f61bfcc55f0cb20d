#pragma once
// Helper threads for work that one thread can also do alone. A helper that cannot be had (the
// system or the process out of threads) leaves its share to the threads that run: the work is
// slower, never lost, and the program never ends for it.
#include <functional>
#include <thread>

namespace ovrin::model {

// Starts a thread for `work`. Empty: std::thread. Tests give one that fails as a system out of
// threads does (std::system_error).
using ThreadFactory = std::function<std::thread(std::function<void()> work)>;

// Runs `work` on this thread and on up to `threads - 1` helpers, and returns when all are done.
// `work` takes its pieces from a shared counter, so it does not matter how many run it.
void runShared(int threads, const std::function<void()> &work, const ThreadFactory &factory = {});

} // namespace ovrin::model
