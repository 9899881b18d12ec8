#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"

class KivoIntervalTimer;

/// What every loader entry carries.
struct KivoAssetReferenceBase {
    virtual ~KivoAssetReferenceBase() = default;
    int refCount = 0;
    std::string refKey;
    /// Unscaled seconds since start at which the entry may go.
    float destroyTimestamp = 0;
};

/// Counts the handles given out per key and frees an entry a short while after its count
/// returned to 0, so that a view closing and another opening share one load.
class KivoAssetReferenceCounterBase {
  public:
    static constexpr float DEFAULT_FRAME_BEFORE_DESTRUCTION = 0.1f;
    using Destroy = std::function<void(KivoAssetReferenceBase&)>;

    KivoAssetReferenceCounterBase(Destroy destroy, float delaySeconds, bool logCounts);
    ~KivoAssetReferenceCounterBase();

    /// The entry with its count raised, or null for an unknown key.
    KivoAssetReferenceBase* GetReferenceAndIncrementForKeyBase(const std::string& key);
    /// Stores a new entry with count 1; an existing key keeps its entry.
    void AddReferenceForKeyBase(const std::string& key, std::shared_ptr<KivoAssetReferenceBase> entry);
    void DecrementReferenceForKey(const std::string& key);
    int Count() const { return static_cast<int>(assetReferences.size()); }
    void ExecuteForEachReferenceBase(const std::function<void(KivoAssetReferenceBase&)>& fn);
    /// Frees what has waited long enough (the interval timer calls it).
    void DestructionCheck();
    /// Forgets every entry without destroying (between runs of the app in one process).
    void Clear();

    float timeBeforeReferenceDestruction;
    Shared<KivoIntervalTimer> destructionCheckTimer;
    std::vector<std::shared_ptr<KivoAssetReferenceBase>> oldAssetReferences;
    OrderedMap<std::string, std::shared_ptr<KivoAssetReferenceBase>> assetReferences;
    Destroy doDestroyDelegate;
    bool logReferenceCounts = false;

  private:
    void StartTimer();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class KivoAssetReferenceCounter : public KivoAssetReferenceCounterBase {
  public:
    using KivoAssetReferenceCounterBase::KivoAssetReferenceCounterBase;
    T* GetReferenceAndIncrementForKey(const std::string& key) {
        return static_cast<T*>(GetReferenceAndIncrementForKeyBase(key));
    }
    void AddReferenceForKey(const std::string& key, std::shared_ptr<T> entry) {
        AddReferenceForKeyBase(key, std::move(entry));
    }
    void ExecuteForEachReference(const std::function<void(T&)>& fn) {
        ExecuteForEachReferenceBase([&](KivoAssetReferenceBase& e) { fn(static_cast<T&>(e)); });
    }
};
