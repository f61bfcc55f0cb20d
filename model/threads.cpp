#include "model/threads.h"

#include <system_error>
#include <vector>

namespace ovrin::model {

void runShared(int threads, const std::function<void()> &work, const ThreadFactory &factory)
{
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.push_back(factory ? factory(work) : std::thread(work));
        } catch (const std::system_error &) {
            break; // no more threads to be had: those running do the rest
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace ovrin::model
