/*
 * Builds a progression bar without loading content, so that tests can drive its award frame by
 * frame. BuildBar wires one layout, its coin icon and its particles, then initialises the layout
 * with a data source, usually the FakeModel, which answers for level, experience and thresholds.
 * The layout comes back inactive, so a test switches it on or has the bar show it before starting
 * an award.
 */
#pragma once
// A progression bar built in code: one layout with its particles, coin icon and a model in
// miniature, shared by the bar's tests and the banner sequences' tests.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/progression/KivoIProgressionElementsDataSource.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoProgressionParticles.h"

namespace progression_testing {
/// A progression model in miniature: thresholds per level, a level and experience within it.
class FakeModel : public KivoIProgressionElementsDataSource {
  public:
    // Keyed by the level being reached, not the one being left: with {4, 100} a player on level 3
    // needs 100 to reach level 4.
    std::map<uint32_t, uint32_t> thresholds;
    uint32_t level = 3;
    uint32_t xp = 80;
    bool titlePopup = false;

    std::string GetCurrentTitle() override { return "Dealer"; }
    uint32_t GetXpSinceLevel() override { return xp; }
    uint32_t GetXpToNextLevel() override { return GetXpForLevel(level + 1); }
    uint32_t GetCurrentLevel() override { return level; }
    uint32_t GetXpForLevel(uint32_t l) override {
        auto it = thresholds.find(l);
        // Levels without an entry need 1000, so a test lists just the levels its award should
        // pass.
        return it == thresholds.end() ? 1000 : it->second;
    }
    bool IsTitlePopupVisible() override { return titlePopup; }
    bool CanTitleBeChanged() override { return false; }
    void SetTitlePopupVisible(bool v) override { titlePopup = v; }
    void SetTitlesScrollPercent(float) override {}
    // Stays at -1 whatever is set, since the setter above drops its value.
    float GetTitlesScrollPercent() override { return -1; }
};

inline Node* UINode(const char* name, Node* parent) { return Node::Create(name, parent, &RectTransform::StaticType()); }

struct BuiltBar {
    KivoProgressionController* bar = nullptr;
    KivoProgressionElements* element = nullptr;
    KivoProgressionParticles* particles = nullptr;
};

/// The bar under `parent`, its one layout current and initialised with `model`.
inline BuiltBar BuildBar(Node* parent, KivoIProgressionElementsDataSource& model) {
    BuiltBar built;
    Node* barNode = UINode("Bar", parent);
    built.bar = barNode->AddComponent<KivoProgressionController>();
    built.bar->showHideDuration = 0.2f;
    Node* layout = UINode("Layout", barNode);
    KivoProgressionElements* element = built.element = layout->AddComponent<KivoProgressionElements>();
    element->showHideCanvasGroup = Ref<CanvasGroup>(layout->AddComponent<CanvasGroup>());
    element->presentationTarget = Ref<RectTransform>(UINode("target", layout)->transformAs<RectTransform>());
    element->barContainer = element->presentationTarget;
    Node* coin = UINode("coin", layout);
    element->xpProgressCoinIcon = Ref<RectTransform>(coin->transformAs<RectTransform>());
    coin->transformAs<RectTransform>()->setAnchoredPosition({300, 400});
    element->progressBarFadeDurationSeconds = 0.2f;

    KivoProgressionParticles* particles = built.particles =
        UINode("particles", layout)->AddComponent<KivoProgressionParticles>();
    particles->particlePrefab =
        MakeShared<Template>(Node::CreateDetached("coinParticle", &RectTransform::StaticType()));
    particles->destinationTransform = element->xpProgressCoinIcon;
    particles->particleLifetime = 0.5f;
    particles->animationSpawnDuration = 1.0f;
    // One particle per 10 points within the limits below: an award of 100 gives 10, one of 20 is
    // raised to 5, one of 250 is capped at 20.
    particles->experiencePointsPerParticle = 10;
    particles->maxParticlesCount = 20;
    particles->setMinParticlesCount(5);
    element->experienceParticles = Ref<KivoProgressionParticles>(particles);

    // Comes after the parts are assigned, so Init finds them in place. The model is passed by
    // address and must stay alive while the bar is in use.
    element->Init(&model);
    layout->SetActive(false);
    // Registers the layout by hand, in place of layouts made from content, and then makes it the
    // current one.
    built.bar->instancedLayouts.emplace_back(element);
    built.bar->setCurrentlyDisplayedElement(element);
    return built;
}
}  // namespace progression_testing
