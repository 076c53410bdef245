#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "import/row_batch.h"

namespace velmora {

/// Hands batches of parsed rows from the parsing thread to the appending one, a few batches
/// at most in flight, so that a log of any size takes the same memory. Batches go back and
/// forth and keep their memory.
class BatchQueue {
public:
    explicit BatchQueue(std::size_t batches);

    /// An empty batch to fill; null once the appending side has stopped.
    RowBatch* takeEmpty();
    /// Hands a filled batch over.
    void pushFull(RowBatch* batch);
    /// The next filled batch, in the order they were pushed.
    RowBatch* takeFull();
    /// Gives a batch that was appended back to be filled again.
    void giveBack(RowBatch* batch);
    /// The appending side stops: the parsing side gets no more empty batches.
    void stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<RowBatch>> m_batches;
    std::vector<RowBatch*> m_empty;
    /// Reserved for every batch, so that handing one over never allocates.
    std::vector<RowBatch*> m_full;
    bool m_stopped = false;
};

}  // namespace velmora
