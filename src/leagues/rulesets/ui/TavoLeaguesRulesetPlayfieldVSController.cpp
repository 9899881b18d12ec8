/*
 * Fills and places the banner that shows the active ruleset over the table. Init lets the base set
 * up the layouts, then Populate writes the same logo and rule text into every one of them, so a
 * later change of layout needs no new text. The presentation getters answer for whichever layout
 * is displayed at that moment and give null when there is none. The two REFLECT blocks register
 * the fields under fixed names, some of which differ from the member names.
 */
#include "leagues/rulesets/ui/TavoLeaguesRulesetPlayfieldVSController.h"

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "ui/views/KivoBackgroundDimmer.h"

REFLECT(TavoLeaguesRulesetPlayfieldVSElement) {
    using E = TavoLeaguesRulesetPlayfieldVSElement;
    r.OwnNode(false);
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("rulesetLogo", &E::rulesetLogo);
    r.Field("rulesetText", &E::rulesetText);
}

REFLECT(TavoLeaguesRulesetPlayfieldVSController) {
    using C = TavoLeaguesRulesetPlayfieldVSController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("startingAnchorPosition", &C::startingAnchorPosition);
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::onlyDimTabletValue);
    r.Field("clickingDimmerDismissesView", &C::clickingDimmerDismissesViewValue);
}

void TavoLeaguesRulesetPlayfieldVSController::Init(const KivoLayout* currentLayout,
                                                   const KivoLayout* supportedLayouts) {
    // The base goes first because Populate works on the layouts that KivoMultiLayoutUI manages.
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    Populate();
    node().SetActive(true);
}

void TavoLeaguesRulesetPlayfieldVSController::Populate() {
    // Only a RectTransform has an anchored position; for a missing target or a plain Transform the
    // cast gives null and the position stays as it is.
    if (auto* target = dynamic_cast<RectTransform*>(GetPresentationTarget()))
        target->setAnchoredPosition(startingAnchorPosition);
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesRulesetManager* rulesets = leagues ? leagues->rulesetManager.get() : nullptr;
    Shared<TavoLeaguesRulesetDefinition> ruleset = rulesets ? rulesets->GetActiveRuleset() : nullptr;
    // Without a manager or an active ruleset the logo and text keep their present content, but
    // Init still activates the node.
    if (!ruleset) return;
    std::string lines;
    for (const std::string& line : ruleset->GetRulesLocalized()) {
        // The test is on the text gathered so far, so no break leads or trails: "A" and "B" give
        // "A", a line break, "B". Empty lines at the start of the rules vanish for the same
        // reason.
        if (!lines.empty()) lines += "\n";
        lines += line;
    }
    ForEachLayout([&](TavoLeaguesRulesetPlayfieldVSElement& element) {
        if (element.rulesetLogo) element.rulesetLogo->setSprite(ruleset->logoTextOnlyVersion);
        if (element.rulesetText) element.rulesetText->setText(lines);
    });
}

KivoPresentationParams* TavoLeaguesRulesetPlayfieldVSController::GetPresentationParams() {
    TavoLeaguesRulesetPlayfieldVSElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesRulesetPlayfieldVSController::GetPresentationTarget() {
    TavoLeaguesRulesetPlayfieldVSElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
