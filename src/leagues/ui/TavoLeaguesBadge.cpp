/*
 * Draws a league tier's badge by switching layers on and off and filling in their sprites. There
 * are two ways in, one for a live tier and one for an archived season month; both find the tier in
 * the leagues configuration and let the champions badge take over first. Failing that, they split
 * the tier index into a gem group and a step within it, which pick the slots to show. Because a
 * badge can be drawn again for another tier, each path also hides the layers it does not use.
 */
#include "leagues/ui/TavoLeaguesBadge.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/ui/TavoChampionsBadge.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"

REFLECT(TavoLeaguesBadgeLaurel) {
    r.Field("decorationPrize", &TavoLeaguesBadgeLaurel::decorationPrize);
    r.Field("decorationDefault", &TavoLeaguesBadgeLaurel::decorationDefault);
}

REFLECT(TavoLeaguesBadge) {
    using B = TavoLeaguesBadge;
    r.Field("leagueTierBadgeBases", &B::leagueTierBadgeBases);
    r.Field("leagueTierBadgeLaurels", &B::leagueTierBadgeLaurels);
    r.Field("leagueTierBadgePrize", &B::leagueTierBadgePrize);
    r.Field("finalGemBadgePrize", &B::finalGemBadgePrize);
    r.Field("finalGemPointsContainers", &B::finalGemPointsContainers);
    r.Field("finalGemCrownContainers", &B::finalGemCrownContainers);
    r.Field("pointsTextLabels", &B::pointsTextLabels);
    r.Field("sparkles", &B::sparkles);
    r.Field("championsBadge", &B::championsBadge);
}

namespace {
// The plain overload wins for Ref<Node>; the template serves components, which must be asked for
// their node. An empty reference gives null in both, so ShowOnly can treat all slot types alike.
Node* NodeOf(const Ref<Node>& n) { return n.get(); }
template <class T>
Node* NodeOf(const Ref<T>& c) {
    return c ? &c->node() : nullptr;
}

// Shows the one slot at `index`; -1 or an index outside the array hides them all.
template <class T>
void ShowOnly(const std::vector<Ref<T>>& slots, int index) {
    // Walks every slot, not just the chosen one, so a slot left on by an earlier draw goes off.
    // With three slots and index 1 the result is off, on, off.
    for (size_t i = 0; i < slots.size(); ++i)
        if (Node* n = NodeOf(slots[i])) n->SetActive(static_cast<int>(i) == index);
}
}  // namespace

// The sprite alone decides: with one, the prize decoration shows and the plain one hides; with
// null it is the other way round.
void TavoLeaguesBadgeLaurel::SetUpDecoration(const Shared<Sprite>& prizeSprite) {
    if (decorationPrize) {
        decorationPrize->node().SetActive(static_cast<bool>(prizeSprite));
        if (prizeSprite) decorationPrize->setSprite(prizeSprite);
    }
    if (decorationDefault) decorationDefault->node().SetActive(!prizeSprite);
}

// This and the two setters below take -1 to mean that the layer is not shown at all.
void TavoLeaguesBadge::SetBase(int index) { ShowOnly(leagueTierBadgeBases, index); }
void TavoLeaguesBadge::SetCrown(int index) { ShowOnly(finalGemCrownContainers, index); }
void TavoLeaguesBadge::SetPointsContainer(int index) { ShowOnly(finalGemPointsContainers, index); }

void TavoLeaguesBadge::SetLaurel(int index, const Shared<Sprite>& prizeSprite) {
    ShowOnly(leagueTierBadgeLaurels, index);
    // ShowOnly accepts -1 and indexes past the end, but the subscript below does not, hence a
    // range check of its own.
    if (index >= 0 && index < static_cast<int>(leagueTierBadgeLaurels.size()))
        if (TavoLeaguesBadgeLaurel* laurel = leagueTierBadgeLaurels[static_cast<size_t>(index)].get())
            laurel->SetUpDecoration(prizeSprite);
}

// Writes the text only and leaves visibility to SetPointsContainer; an index out of range or an
// empty slot is ignored.
void TavoLeaguesBadge::SetPointsLabel(int index, std::string_view text) {
    if (index < 0 || index >= static_cast<int>(pointsTextLabels.size())) return;
    if (Label* label = pointsTextLabels[static_cast<size_t>(index)].get()) label->setText(text);
}

// Not a plain getter: it also shows the image for this kind of tier and hides the other. The
// result is null when the wanted image is not set.
Image* TavoLeaguesBadge::GetPrizeImage(bool isFinalGemTier) {
    if (finalGemBadgePrize) finalGemBadgePrize->node().SetActive(isFinalGemTier);
    if (leagueTierBadgePrize) leagueTierBadgePrize->node().SetActive(!isFinalGemTier);
    return isFinalGemTier ? finalGemBadgePrize.get() : leagueTierBadgePrize.get();
}

bool TavoLeaguesBadge::HandleChampionIcon(const TavoLeaguesTierDefinition* tier, int series, bool shouldShowRibbon,
                                          bool iconIsForArchive) {
    if (!championsBadge) return false;
    const auto* champions = dynamic_cast<const TavoChampionsTierDefinition*>(tier);
    const TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // With the capability off, a champions tier of tierNumber 2 still shows for an archived month,
    // but a live icon falls back to the ordinary layers.
    const bool show = champions && ((leagues && leagues->isChampionsCapabilityEnabled()) ||
                                    (iconIsForArchive && champions->tierNumber > 0));
    // Runs before the early return so that a badge last drawn for a champions tier drops that
    // picture when it gets an ordinary one.
    championsBadge->node().SetActive(show);
    if (!show) return false;
    championsBadge->SetChampionTier(champions->GetChampionsTierNumeral(), series, shouldShowRibbon);
    championsBadge->PlayShowAnimation();
    // Callers stop as soon as this method returns true, so every ordinary layer has to be cleared
    // here.
    SetBase(-1);
    SetCrown(-1);
    if (sparkles) sparkles->SetActive(false);
    SetLaurel(-1, nullptr);
    SetPointsContainer(-1);
    // Hidden directly, since GetPrizeImage would switch one of the two on.
    if (finalGemBadgePrize) finalGemBadgePrize->node().SetActive(false);
    if (leagueTierBadgePrize) leagueTierBadgePrize->node().SetActive(false);
    return true;
}

void TavoLeaguesBadge::SetUpLeagueBadgeIconForMonth(const TavoLeaguesSeasonsMonthArchive* month) {
    const TavoLeaguesManager* manager = TavoLeaguesManager::Instance();
    if (!month || !manager || !manager->leaguesConfiguration) return;
    const TavoLeaguesConfiguration& config = *manager->leaguesConfiguration;
    const auto tiers = config.tierDefinitions();
    const int count = static_cast<int>(tiers.size());
    int index = month->tierReached;
    const TavoLeaguesTierDefinition* tier = nullptr;
    if (index < count || month->championsSeries < 1) {
        // A tier past the ladder (the configuration shrank) draws as its last tier.
        if (count == 0) return;
        // With 25 tiers, a stored tier of 30 and no champions series becomes 24; a negative one
        // becomes 0.
        index = std::clamp(index, 0, count - 1);
        tier = tiers[static_cast<size_t>(index)].get();
    } else {
        const auto& champions = config.championsTierDefinitions();
        // Rebases the stored tier onto the champions list: if champions start at 25, a tier
        // reached of 27 is entry 2.
        index = month->tierReached - config.GetStartOfChampionsTiers();
        if (index < 0 || index >= static_cast<int>(champions.size())) return;
        tier = champions[static_cast<size_t>(index)].get();
    }
    if (!tier || HandleChampionIcon(tier, month->championsSeries, true, true)) return;

    const int gem = config.FindGemCategoryIndexOfGivenTier(index);
    const bool final = config.IsGemTierTheFinal(gem);
    // Distance from the first tier of the gem group: in a group starting at tier 6, tier 8 is step
    // 2.
    const int step = index - config.FindStartingTierOfGemTierOfGivenTier(index);
    SetBase(gem);
    if (final) {
        // The group's first step has no crown, so 0 is turned into -1; step 2 shows crown slot 2.
        SetCrown(step >= 1 ? step : -1);
        if (sparkles) sparkles->SetActive(step > 0);
        // Unlike the crown, the points container shows from step 0 on, and the label is written
        // with the same index.
        SetPointsContainer(step);
        SetPointsLabel(step, std::to_string(month->points));
        SetLaurel(-1, nullptr);
    } else {
        if (sparkles) sparkles->SetActive(false);
        SetPointsContainer(-1);
        SetCrown(-1);
        SetLaurel(gem, tier->prizeSprite);
    }
    Image* prize = GetPrizeImage(final);
    if (!prize) return;
    // The month's value counts from 1 while the sprites count from 0, so 1 takes slot 0 and 12
    // takes slot 11.
    const int slot = static_cast<int>(month->month) - 1;
    if (slot >= 0 && slot < static_cast<int>(config.seasonBadgeSprites.size()) && config.seasonBadgeSprites[slot]) {
        prize->node().SetActive(true);
        prize->setSprite(config.seasonBadgeSprites[slot]);
    }
    // The final group shares one material whatever the step; the other groups take theirs by step,
    // and a step without an entry changes nothing.
    if (final)
        prize->setMaterial(config.seasonBadgeGrandmasterMaterial);
    else if (!final && step >= 0 && step < static_cast<int>(config.seasonBadgeMaterials.size()))
        prize->setMaterial(config.seasonBadgeMaterials[step]);
}

void TavoLeaguesBadge::SetUpLeagueBadgeIcon(const TavoLeaguesManager* manager, int suppliedTierIndex,
                                            int suppliedChampionsSeries, bool shouldShowChampionsRibbon) {
    // Bad input returns before any layer is touched, so the badge keeps what it showed before.
    if (!manager || !manager->leaguesConfiguration || suppliedTierIndex < 0) return;
    const TavoLeaguesConfiguration& config = *manager->leaguesConfiguration;
    const auto tiers = config.tierDefinitions();
    if (suppliedTierIndex >= static_cast<int>(tiers.size())) return;
    const TavoLeaguesTierDefinition* tier = tiers[static_cast<size_t>(suppliedTierIndex)].get();
    if (!tier) return;
    if (HandleChampionIcon(tier, suppliedChampionsSeries, shouldShowChampionsRibbon, false)) return;

    const int gem = config.FindGemCategoryIndexOfGivenTier(suppliedTierIndex);
    const bool final = config.IsGemTierTheFinal(gem);
    const int step = suppliedTierIndex - config.FindStartingTierOfGemTierOfGivenTier(suppliedTierIndex);
    SetBase(gem);
    const bool crowned = step > 0 && final;
    SetCrown(crowned ? step : -1);
    if (sparkles) sparkles->SetActive(crowned);
    // laurelSprite only decides whether there is a laurel; decorationSprite then chooses between
    // its prize and plain decoration.
    if (tier->laurelSprite)
        SetLaurel(gem, tier->decorationSprite);
    else
        SetLaurel(-1, nullptr);
    // A live badge carries no points, so this clears a container left by a month badge.
    SetPointsContainer(-1);
    if (Image* prize = GetPrizeImage(final)) {
        // GetPrizeImage has just switched the image on; a tier without a prize sprite switches it
        // off again.
        prize->node().SetActive(static_cast<bool>(tier->prizeSprite));
        if (tier->prizeSprite) prize->setSprite(tier->prizeSprite);
    }
}
