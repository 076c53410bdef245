/*
 * Passes a fixed pool of row batches between a producer and a consumer. One mutex guards both
 * lists, and a single condition variable wakes every waiter on any change. stop releases producers
 * that are blocked waiting for an empty batch.
 */
#include "import/batch_queue.h"

namespace velmora {

BatchQueue::BatchQueue(std::size_t batches) {
    for (std::size_t i = 0; i < batches; ++i) {
        m_batches.push_back(std::make_unique<RowBatch>());
        m_empty.push_back(m_batches.back().get());
    }
    m_full.reserve(batches);
}

RowBatch* BatchQueue::takeEmpty() {
    RowBatch* batch = nullptr;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopped || !m_empty.empty(); });
        // Stop wins over a free batch: once stopped, an empty batch waiting in the pool is still
        // not handed out.
        if (m_stopped) return nullptr;
        batch = m_empty.back();
        m_empty.pop_back();
    }
    batch->clear();
    return batch;
}

void BatchQueue::pushFull(RowBatch* batch) {
    {
        const std::lock_guard lock(m_mutex);
        m_full.push_back(batch);
    }
    m_changed.notify_all();
}

RowBatch* BatchQueue::takeFull() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_full.empty(); });
    RowBatch* batch = m_full.front();
    m_full.erase(m_full.begin());
    return batch;
}

void BatchQueue::giveBack(RowBatch* batch) {
    {
        const std::lock_guard lock(m_mutex);
        m_empty.push_back(batch);
    }
    m_changed.notify_all();
}

void BatchQueue::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

}  // namespace velmora
