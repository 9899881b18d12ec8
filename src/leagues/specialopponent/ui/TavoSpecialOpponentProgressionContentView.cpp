/*
 * Fills a progress card from an opponent's definition and, where there is one, its progress
 * archive. Populate stores the definition and leave date, picks the sprites and passes the archive
 * to the bar; DoUpdate then counts down to the stored date. The redraw, animation and screen size
 * calls are handed to the bar, which works from what the last Populate gave it. The scene
 * references are checked before use, so a layout may leave elements out.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarView.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoSpecialOpponentProgressionContentView) {
    using C = TavoSpecialOpponentProgressionContentView;
    r.OwnNode(false);
    r.Field("progressionBar", &C::progressionBar);
    r.Field("timerExplanationText", &C::timerExplanationText);
    r.Field("timerText", &C::timerText);
    r.Field("timerIcon", &C::timerIcon);
    r.Field("specialOpponentAvatarIcon", &C::specialOpponentAvatarIcon);
    r.Field("specialOpponentEmoteRewardIcon", &C::specialOpponentEmoteRewardIcon);
    r.Field("specialOpponentHatRewardIcon", &C::specialOpponentHatRewardIcon);
    r.Field("specialOpponentNoHatRewardIcon", &C::specialOpponentNoHatRewardIcon);
    r.Field("nextRewardIcon", &C::nextRewardIcon);
    r.Field("specialOpponentNoHatRewardSceneObject", &C::specialOpponentNoHatRewardSceneObject);
    r.Field("nextRewardGroup", &C::nextRewardGroup);
    r.Field("godraysImage", &C::godraysImage);
    r.Field("emoteBubbleObject", &C::emoteBubbleObject);
    r.Field("emoteBubbleMode", &C::emoteBubbleMode);
    // Bubble mode depends on the avatar: Populate enters that branch only when the avatar icon
    // exists and is activated, so the mode without the icon could never show.
    r.Check([](const C& c, std::vector<std::string>& problems) {
        if (c.emoteBubbleMode && !c.specialOpponentAvatarIcon)
            problems.push_back("the emote bubble needs specialOpponentAvatarIcon");
    });
}

namespace {
// Hides the image when there is no sprite, so no empty or outdated picture remains; a missing
// image is ignored.
void Show(Image* image, const Shared<Sprite>& sprite) {
    if (!image) return;
    image->node().SetActive(sprite != nullptr);
    if (sprite) image->setSprite(sprite);
}
}  // namespace

// Walks up the parents and stops before the card's own node. It reads each node's own flag, so the
// answer does not depend on whether the card itself is visible and Populate can run while the card
// is hidden.
bool TavoSpecialOpponentProgressionContentView::IsElementActivated(const Node* element) const {
    for (const Node* n = element; n && n != &node(); n = n->parent())
        if (!n->activeSelf()) return false;
    return true;
}

// The bubble stands in for the hat, so it applies just to opponents without a default hat. The
// answer comes from the stored definition, not from a parameter.
bool TavoSpecialOpponentProgressionContentView::ShouldShowBubbleEmoteMode() const {
    return emoteBubbleMode && currentSpecialOpponentConfig && !currentSpecialOpponentConfig->GetDefaultHat();
}

void TavoSpecialOpponentProgressionContentView::Populate(const Shared<TavoSpecialOpponentDefinition>& definition,
                                                         const Shared<TavoSpecialOpponentProgressArchive>& archive) {
    // Stored first because ShouldShowBubbleEmoteMode reads it further down. With an empty
    // definition the card keeps its earlier pictures and date, but bubble mode is off.
    currentSpecialOpponentConfig = definition;
    if (!definition) return;
    TavoSpecialOpponentProgressArchive* record = archive.get();

    // Elements that the layout has switched off are skipped, since Show would otherwise activate
    // them again.
    if (specialOpponentEmoteRewardIcon && IsElementActivated(&specialOpponentEmoteRewardIcon->node())) {
        auto emote =
            record ? definition->GetFirstLockedCustomizationOptionRewardOfType<TavoEmoteReward>(record) : nullptr;
        Shared<Sprite> sprite = emote ? emote->GetRewardSprite() : nullptr;
        Show(specialOpponentEmoteRewardIcon.get(), sprite);
        // Without a locked emote to show, or without an archive, the bubble around the icon goes
        // too.
        if (!sprite && emoteBubbleObject) emoteBubbleObject->SetActive(false);
    }
    // Taken before Show runs, which may hide the icon for lack of a sprite; the bubble branch
    // below relies on this earlier answer.
    const bool avatarShown = specialOpponentAvatarIcon && IsElementActivated(&specialOpponentAvatarIcon->node());
    if (avatarShown) Show(specialOpponentAvatarIcon.get(), definition->GetSpecialOpponentAvatarSprite());
    if (specialOpponentHatRewardIcon && IsElementActivated(&specialOpponentHatRewardIcon->node())) {
        auto hat =
            record ? definition->GetFirstLockedCustomizationOptionRewardOfType<TavoOnlineHatsReward>(record) : nullptr;
        Show(specialOpponentHatRewardIcon.get(), hat ? hat->GetRewardSprite() : nullptr);
    }

    if (ShouldShowBubbleEmoteMode() && avatarShown) {
        Shared<Sprite> emoteSprite = definition->GetEmoteSprite();
        // The swap is made only when all its parts are there. If one is missing, nothing is
        // hidden, so the card does not lose its reward icons without a replacement.
        if (emoteSprite && specialOpponentNoHatRewardSceneObject && specialOpponentNoHatRewardIcon &&
            specialOpponentEmoteRewardIcon && specialOpponentHatRewardIcon) {
            specialOpponentNoHatRewardSceneObject->SetActive(true);
            specialOpponentNoHatRewardIcon->setSprite(emoteSprite);
            // Hiding the parent takes along whatever else sits beside the icon under it.
            if (Node* parent = specialOpponentEmoteRewardIcon->node().parent()) parent->SetActive(false);
            if (Node* parent = specialOpponentHatRewardIcon->node().parent()) parent->SetActive(false);
        }
    } else if (specialOpponentNoHatRewardSceneObject) {
        specialOpponentNoHatRewardSceneObject->SetActive(false);
    }

    // With no archive the leave date is worked out from the definition and the current time. The
    // bar and the next reward are left untouched.
    if (!record) {
        currentSpecialOpponentResetDate =
            definition->CalculateLeaveDate(TavoSpecialOpponentSystemConfiguration::CurrentTime());
        return;
    }
    currentSpecialOpponentResetDate = record->CalculateLeaveDate();
    if (progressionBar) progressionBar->Populate(archive);
    // The same query the bar makes for its next reward, so card and bar agree. When it finds none,
    // the group and the icon are hidden.
    Shared<TavoSpecialOpponentRewardDefinition> next = record->GetNextLockedReward(false);
    if (nextRewardGroup) nextRewardGroup->SetActive(next != nullptr);
    if (nextRewardIcon) Show(nextRewardIcon.get(), next ? next->GetRewardSprite() : nullptr);
}

// Redraws from the totals of the last Populate; new wins in the archive show up only after another
// Populate.
void TavoSpecialOpponentProgressionContentView::Refresh() {
    if (progressionBar) progressionBar->RedrawProgressBarState(false);
}

// Puts the bar in its state before the last win, so the result is not given away ahead of
// AnimateLastWinProgress. Populate must have run, as it supplies the win total and the granted
// index.
void TavoSpecialOpponentProgressionContentView::PopulateBeforeAnimatingProgress() {
    if (progressionBar) progressionBar->RedrawProgressBarState(true);
}

void TavoSpecialOpponentProgressionContentView::AnimateLastWinProgress(Action onComplete) {
    // The caller goes on from this callback alone, so a card without a bar must not keep it waiting.
    if (!progressionBar) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    progressionBar->AnimateLastWinProgress(std::move(onComplete));
}

// Cancelling a running animation still runs its end step, so the callback given to
// AnimateLastWinProgress is not lost.
void TavoSpecialOpponentProgressionContentView::CancelAnimations() {
    if (progressionBar) progressionBar->CancelAnimations();
}

void TavoSpecialOpponentProgressionContentView::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (progressionBar) progressionBar->HandleScreenSizeChanged(layout);
}

void TavoSpecialOpponentProgressionContentView::SetGodraysEnabled(bool enabled) {
    if (godraysImage) godraysImage->SetActive(enabled);
}

void TavoSpecialOpponentProgressionContentView::DoUpdate(KivoTimeVals) {
    // MaxValue is the starting value of the date and means that none has been set, so there is
    // nothing to count down to.
    if (!timerText || !timerText->node().activeInHierarchy() || currentSpecialOpponentResetDate == DateTime::MaxValue)
        return;
    const bool over =
        specialOpponentTimer.TryUpdateTimer(*timerText, currentSpecialOpponentResetDate,
                                            TavoSpecialOpponentSystemConfiguration::CurrentTimeUtc(), {}, false);
    if (!over) return;
    // Once the time is up the whole timer disappears. Hiding timerText also makes later updates
    // return at the first check, so this is not repeated each frame.
    if (timerExplanationText) timerExplanationText->node().SetActive(false);
    timerText->node().SetActive(false);
    if (timerIcon) timerIcon->node().SetActive(false);
}
