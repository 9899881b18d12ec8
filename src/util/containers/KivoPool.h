#pragma once
#include <climits>
#include <functional>
#include <optional>
#include <vector>

/// Keeps objects that are dear to make for reuse. Its owner says how to create, destroy, prepare
/// and reset them; a fetch takes the object returned last, or makes one. Pools of pointer-like
/// elements treat an empty one as absent.
template <class T>
class KivoPool {
  public:
    using CreatePooledItem = std::function<T()>;
    using DestroyPooledItem = std::function<void(T& argPooledItem)>;
    using FetchPooledItem = std::function<void(T& argPooledItem)>;
    using ReleasePooledItem = std::function<void(T& argPooledItem)>;

    KivoPool() = default;
    KivoPool(CreatePooledItem argCreate, DestroyPooledItem argDestroy, FetchPooledItem argFetch,
             ReleasePooledItem argRelease) {
        Init(std::move(argCreate), std::move(argDestroy), std::move(argFetch), std::move(argRelease));
    }

    /// Objects still waiting from before are dropped without the destroy callback.
    void Init(CreatePooledItem argCreate, DestroyPooledItem argDestroy, FetchPooledItem argFetch,
              ReleasePooledItem argRelease) {
        delCreateItem = std::move(argCreate);
        delDestroyItem = std::move(argDestroy);
        delFetchItem = std::move(argFetch);
        delReleaseItem = std::move(argRelease);
        stack.emplace();
    }

    T Fetch() {
        std::optional<T> item;
        if (!stack->empty()) {
            item.emplace(std::move(stack->back()));
            stack->pop_back();
            if (IsAbsent(*item)) item.reset();
        }
        if (!item) item.emplace(delCreateItem());
        if (delFetchItem) delFetchItem(*item);
        return std::move(*item);
    }

    void Return(T argPoolObject) {
        if (IsAbsent(argPoolObject)) return;
        if (Count() < maxPoolSize) {
            if (delReleaseItem) delReleaseItem(argPoolObject);
            stack->push_back(std::move(argPoolObject));
        } else if (delDestroyItem) {
            delDestroyItem(argPoolObject);
        }
    }

    void Prepopulate(int numItems) {
        for (int i = 0; i < numItems; ++i) stack->push_back(delCreateItem());
    }

    /// Destroys every waiting object, newest first.
    void Clear() {
        while (!stack->empty()) {
            T item = std::move(stack->back());
            stack->pop_back();
            if (delDestroyItem) delDestroyItem(item);
        }
    }

    /// Newest first; the action must not fetch from or return to this pool.
    void PerformOnEach(const std::function<void(T&)>& actionToPerform) {
        for (size_t i = stack->size(); i-- > 0;) actionToPerform((*stack)[i]);
    }

    int Count() const { return stack ? static_cast<int>(stack->size()) : 0; }
    int maxPoolSize = INT_MAX;

  private:
    static bool IsAbsent(const T& item) {
        if constexpr (requires { static_cast<bool>(item); } && !std::is_arithmetic_v<T>)
            return !static_cast<bool>(item);
        else
            return false;
    }

    std::optional<std::vector<T>> stack;
    CreatePooledItem delCreateItem;
    DestroyPooledItem delDestroyItem;
    FetchPooledItem delFetchItem;
    ReleasePooledItem delReleaseItem;
};
