/*
 * Keeps a piece's identity in step with its place on the strip: the cleaned template name is
 * stored once, and later renumberings build the node's name from it and then notify the subclass.
 */
#include "events/framework/maps/scroller/KivoVerticalScrollerElement.h"

#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

REFLECT(KivoVerticalScrollerElement) {
    r.Field("_amountOfItemsInElement", &KivoVerticalScrollerElement::_amountOfItemsInElement);
    r.Field("_distanceToNextElement", &KivoVerticalScrollerElement::_distanceToNextElement);
    r.Field("_heightFromCenterToTop", &KivoVerticalScrollerElement::_heightFromCenterToTop);
    r.Field("_heightFromCenterToBot", &KivoVerticalScrollerElement::_heightFromCenterToBot);
    r.Field("_currentIndex", &KivoVerticalScrollerElement::_currentIndex);
    r.Field("_currentStartNodeIndex", &KivoVerticalScrollerElement::_currentStartNodeIndex);
    r.Field("_originalName", &KivoVerticalScrollerElement::_originalName);
}

// Has to run before the first UpdateCurrentIndex, which overwrites the node's name; afterwards it
// would store "Element 3 [...]" as the original. The loop strips repeated suffixes too, so
// "Piece(Clone)(Clone)" becomes "Piece".
void KivoVerticalScrollerElement::DoFirstUpdate() {
    std::string name = node().name();
    const std::string clone = "(Clone)";
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    _originalName = name;
}

// The fields are set before the OnCurrentIndexUpdated hook runs, so an override that reads
// currentIndex() or currentStartNodeIndex() sees the new values.
void KivoVerticalScrollerElement::UpdateCurrentIndex(int index, bool isInfinite, int startNodeIndex) {
    _currentIndex = index;
    node().setName(Format("Element {0} [{1}]", index, _originalName));
    _currentStartNodeIndex = startNodeIndex;
    OnCurrentIndexUpdated(startNodeIndex, isInfinite);
}

void KivoVerticalScrollerElement::UpdateLocalPosition(Vector3 position) { transform().setLocalPosition(position); }
