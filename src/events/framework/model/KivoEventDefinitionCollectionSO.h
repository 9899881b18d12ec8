#pragma once
#include <type_traits>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class KivoIEventDefinition;

/// An event type's definitions as the untyped framework reads them.
class KivoEventDefinitionCollectionBase : public DataAsset {
  public:
    /// A new list, in content order.
    virtual std::vector<Shared<KivoIEventDefinition>> GetAnyEventDefinitions() const = 0;
};

/// Every definition of one event type, one per occurrence it can run; content, never written.
/// Each event type derives its own and registers `eventDefinitions` in its REFLECT block.
template <class TEventDefinition>
class KivoEventDefinitionCollectionSO : public KivoEventDefinitionCollectionBase {
  public:
    /// The stored list itself.
    virtual std::vector<Shared<TEventDefinition>>& GetEventDefinitions() { return eventDefinitions; }

    std::vector<Shared<KivoIEventDefinition>> GetAnyEventDefinitions() const final {
        std::vector<Shared<KivoIEventDefinition>> out;
        out.reserve(eventDefinitions.size());
        for (auto& d : eventDefinitions) out.push_back(Shared<KivoIEventDefinition>(d));
        return out;
    }

  protected:
    std::vector<Shared<TEventDefinition>> eventDefinitions;
};
