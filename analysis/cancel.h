#pragma once
// The cancel token of long work (a fit, a calibration, a note, the sensitivity): the one who
// starts the work keeps a copy and cancels it; the work reads the flag it shares. Copies share
// one flag, so that a worker keeps it alive after its starter has gone.
#include <atomic>
#include <memory>

namespace ovrin::analysis {

class CancelToken
{
public:
    CancelToken()
        : m_flag(std::make_shared<std::atomic<bool>>(false))
    {
    }
    void cancel() const { m_flag->store(true); }
    bool cancelled() const { return m_flag->load(); }
    // The flag as the model's long functions take it.
    const std::atomic<bool> *flag() const { return m_flag.get(); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace ovrin::analysis
