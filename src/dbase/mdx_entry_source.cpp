/*
 * Merges sorted sources through a binary heap of their positions in `sources`. Each group goes to
 * onGroup before its source is moved on.
 */
#include "dbase/mdx_entry_source.h"

#include <algorithm>
#include <cstring>

namespace velmora::mdx {

void mergeEntries(const std::vector<EntrySource*>& sources, std::size_t keyLength,
                  const GroupFn& onGroup) {
    // A heap of the sources that have a group, the one whose group comes first on top.
    const auto later = [&](std::size_t a, std::size_t b) {
        const int c = std::memcmp(sources[a]->key().data(), sources[b]->key().data(), keyLength);
        // The heap's less-than puts the smallest key on top, and on equal keys the lower position.
        // So source 0's group comes before source 1's.
        return c != 0 ? c > 0 : a > b;
    };
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i]->next()) heap.push_back(i);
    }
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        EntrySource& first = *sources[heap.back()];
        onGroup(first.key(), first.records());
        if (first.next()) {
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            heap.pop_back();
        }
    }
}

}  // namespace velmora::mdx
