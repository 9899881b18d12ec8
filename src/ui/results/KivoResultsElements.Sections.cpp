// The four sections that other features fill: which container takes a copy, and where among its
// children it goes.
#include <algorithm>
#include <climits>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "ui/results/KivoResultsElements.h"

namespace {
// Gives the lowest position among the nodes, for example 2 for indices 4, 2 and 3. INT_MAX marks
// "nothing seen", so an empty list gives 0, the front of the parent. Entries are dereferenced
// unchecked, so callers must pass a list without nulls.
int SmallestSiblingIndex(const std::vector<Node*>& objects) {
    int smallest = INT_MAX;
    for (Node* object : objects) smallest = std::min(smallest, object->siblingIndex());
    return smallest == INT_MAX ? 0 : smallest;
}
}  // namespace

RectTransform* KivoResultsElements::GetContainerForSection(ModularContentSection section) const {
    switch (section) {
        case ModularContentSection::Top:
            return contentTopContainer.get();
        case ModularContentSection::Header:
            return contentHeadersContainer.get();
        case ModularContentSection::Stats:
            return contentStatsContainer.get();
        case ModularContentSection::Bottom:
            return contentBottomContainer.get();
    }
    return nullptr;
}

// Only Stats with Before or After leaves the section's own container. If that block has no parent,
// or the parent has no RectTransform, the block itself is returned, and null comes back only when
// the container is unset.
RectTransform* KivoResultsElements::GetContainerForSectionPlacement(ModularContentSection section,
                                                                    ModularContentPlacement placement) const {
    if (section != ModularContentSection::Stats || placement == ModularContentPlacement::Replacement)
        return GetContainerForSection(section);
    // Before or after the statistics block means beside it, in its parent.
    RectTransform* stats = contentStatsContainer.get();
    Node* parent = stats ? stats->node().parent() : nullptr;
    auto* parentRect = parent ? parent->transformAs<RectTransform>() : nullptr;
    return parentRect ? parentRect : stats;
}

// Only Header and Stats have embedded objects. Top and Bottom log an error and give an empty list.
// Unset references are dropped, which SmallestSiblingIndex relies on.
std::vector<Node*> KivoResultsElements::GetEmbeddedObjectsForSection(ModularContentSection section) const {
    const std::vector<Ref<Node>>* own = section == ModularContentSection::Header  ? &embeddedContentHeaders
                                        : section == ModularContentSection::Stats ? &embeddedContentStats
                                                                                  : nullptr;
    if (!own) {
        KivoLogger::LogError("Attempting to find embedded objects for unsupported section.");
        return {};
    }
    std::vector<Node*> objects;
    for (const Ref<Node>& object : *own)
        if (object) objects.push_back(object.get());
    return objects;
}

// Expects the object to be parented already, since positions count among its current siblings. Top
// and Bottom ignore the placement.
void KivoResultsElements::SetSiblingIndexForSection(Node& object, ModularContentSection section,
                                                    ModularContentPlacement placement) const {
    if (section == ModularContentSection::Bottom) {
        object.SetAsLastSibling();
        return;
    }
    if (section == ModularContentSection::Top) {
        object.SetAsFirstSibling();
        return;
    }
    if (placement == ModularContentPlacement::Replacement) {
        // The replaced objects are inactive by now but still hold their positions, so with
        // embedded objects at 2 and 3 the copy takes 2.
        object.SetSiblingIndex(SmallestSiblingIndex(GetEmbeddedObjectsForSection(section)));
        return;
    }
    // For Stats the reference is the block's own index, because the copy sits beside the block and
    // not in it.
    int reference = 0;
    if (section == ModularContentSection::Header)
        reference = SmallestSiblingIndex(GetEmbeddedObjectsForSection(section));
    else if (contentStatsContainer)
        reference = contentStatsContainer->node().siblingIndex();
    if (placement == ModularContentPlacement::Before) {
        object.SetSiblingIndex(reference);
        return;
    }
    // The count includes the copy itself. A stats block at 2 among 5 children puts the copy at 3;
    // an index past the end becomes 0.
    Node* parent = object.parent();
    const int count = parent ? static_cast<int>(parent->childCount()) : 0;
    object.SetSiblingIndex(reference + 1 < count ? reference + 1 : 0);
}

Node* KivoResultsElements::AttachCustomContent(ModularContentSection section, ModularContentPlacement placement,
                                               const Shared<Template>& prefab) {
    RectTransform* container = GetContainerForSectionPlacement(section, placement);
    if (!container) {
        KivoLogger::LogError("Results Screen modular system is not setup properly. Missing specified container.");
        return nullptr;
    }
    if (!prefab) return nullptr;
    Node* copy = Instantiate(prefab, &container->node());
    if (!copy) return nullptr;
    // The built-in objects are hidden only once the copy exists, so a missing prefab or failed
    // instantiation leaves the section as it was.
    if (placement == ModularContentPlacement::Replacement)
        for (Node* own : GetEmbeddedObjectsForSection(section)) own->SetActive(false);
    SetSiblingIndexForSection(*copy, section, placement);
    copy->SetActive(true);
    return copy;
}
