#pragma once
#include <deque>
#include <map>

#include "engine/base/Exception.h"

/// Serves the element of the highest priority first, and elements of equal priority in the
/// order they arrived. `P` is ordered by its own `<`.
template <class T, class P>
class KivoPriorityQueue {
  public:
    int count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }

    void Enqueue(T element, P priority) {
        queues_[priority].push_back(std::move(element));
        if (count_ == 0 || maxPriority_ < priority) maxPriority_ = priority;
        ++count_;
    }

    /// InvalidOperationException when empty.
    T Dequeue() {
        if (isEmpty()) throw InvalidOperationException("PriorityQueue is empty.");
        auto it = queues_.find(maxPriority_);
        T element = std::move(it->second.front());
        it->second.pop_front();
        if (it->second.empty()) {
            queues_.erase(it);
            maxPriority_ = GetMaxPriority();
        }
        --count_;
        return element;
    }

    /// InvalidOperationException when empty.
    const T& Peek() const {
        if (isEmpty()) throw InvalidOperationException("PriorityQueue is empty.");
        return queues_.find(maxPriority_)->second.front();
    }

  private:
    P GetMaxPriority() const { return queues_.empty() ? P{} : queues_.rbegin()->first; }

    std::map<P, std::deque<T>> queues_;
    P maxPriority_{};
    int count_ = 0;
};
