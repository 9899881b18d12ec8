/*
 * Hands out array indices in shuffled order, keeping for each array address a permutation and a
 * cursor in one static table. The table stores no elements and takes no lock. An entry lasts until
 * a reset clears it or NextIndex replaces it.
 */
#include "util/extensions/ArrayExtensions.h"

#include <numeric>

#include "engine/base/StaticReset.h"

namespace {

std::unordered_map<const void*, GetNextRandomElement_ArrayData>& getNextRandomElementArrayDataTable() {
    static std::unordered_map<const void*, GetNextRandomElement_ArrayData> table;
    return table;
}

StaticReset::Registration reset{[] { getNextRandomElementArrayDataTable().clear(); }};

}  // namespace

void ArrayExtensions::ResetWalks() { getNextRandomElementArrayDataTable().clear(); }

size_t ArrayExtensions::walkCount() { return getNextRandomElementArrayDataTable().size(); }

int ArrayExtensions::NextIndex(const void* array, int size, bool reshuffleOnRestart, bool resetData) {
    auto& table = getNextRandomElementArrayDataTable();
    if (resetData) table.erase(array);
    auto it = table.find(array);
    if (it == table.end() || static_cast<int>(it->second.shuffledIndices.size()) != size) {
        // A new walk, or one for an array that has since changed its length.
        GetNextRandomElement_ArrayData data;
        data.shuffledIndices.resize(static_cast<size_t>(size));
        std::iota(data.shuffledIndices.begin(), data.shuffledIndices.end(), 0);
        ListExtensions::Shuffle(data.shuffledIndices);
        it = table.insert_or_assign(array, std::move(data)).first;
    }
    GetNextRandomElement_ArrayData& data = it->second;
    // The index is copied out before the cursor moves, since a reshuffle below may rewrite the
    // order it came from.
    int result = data.shuffledIndices[static_cast<size_t>(data.currentIndex)];
    ++data.currentIndex;
    if (data.currentIndex >= size) {
        data.currentIndex = 0;
        if (reshuffleOnRestart) {
            int last = data.shuffledIndices.back();
            ListExtensions::Shuffle(data.shuffledIndices);
            // If order 2 0 1 ended on 1 and the reshuffle gives 1 2 0, swapping the ends yields 0
            // 2 1. This needs at least two indices, which GetNextRandomElement ensures by
            // answering shorter arrays itself.
            if (data.shuffledIndices.front() == last)
                std::swap(data.shuffledIndices.front(), data.shuffledIndices.back());
        }
    }
    return result;
}
