/*
 * Declares a ruleset card and the menu that feeds such cards to a carousel. The menu owns the list
 * of definitions and the current card index, while a card holds just the ruleset bound to it at
 * the moment and is rebound as cells are recycled. Callers run Init once the references are set,
 * then OnViewWasShown on showing; closing is reported through onButtonCloseClicked.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/widgets/layout/KivoCarouselScroller.h"

class AnimationClip;
class Button;
class ClipPlayer;
class Image;
class KivoEngineAnimationTweener;
class KivoGenericTweener;
class Label;
class RectTransform;
class TavoLeaguesRulesetDefinition;

/// One card of the ruleset selection: the ruleset's picture, its rules and whether it is the one
/// played now; a padding cell at either end shows nothing.
class TavoLeaguesRulesetCardView : public KivoCarouselScrollerCellView {
    CORVANE_OBJECT(TavoLeaguesRulesetCardView, KivoCarouselScrollerCellView)
  public:
    // Null on a padding cell; RefreshCellView hides the card if either this is null or
    // isPaddingCell is set.
    Shared<TavoLeaguesRulesetDefinition> rulesetDefinition;
    bool isPaddingCell = false;
    Ref<Button> cardButton;
    Ref<Button> saveButton;
    Ref<Transform> parent;
    Ref<Transform> lockIcon;
    Ref<Image> icon;
    Ref<Image> background;
    Ref<Label> textHeader;
    Ref<Label> textRuleset;
    Ref<Label> textSelected;

    void RefreshCellView() override;
    void OnSavePressed();
    void OnCardPressed();

  protected:
    void OnCreated() override;
};

/// The ruleset selection inside the hub: a carousel of cards with an empty cell before the first
/// and after the last, so that either end can stand in the centre. Closing it never selects.
class TavoLeaguesRulesetEditMenu : public Behaviour, public KivoICarouselScrollerDelegate {
    CORVANE_OBJECT(TavoLeaguesRulesetEditMenu, Behaviour)
  public:
    using Definition = Shared<TavoLeaguesRulesetDefinition>;
    using CloseAction = std::function<void(bool closedByCloseButton, const Definition& centred)>;
    // Cells added at each end. The index conversions and GetNumberOfCells both use it, so card 0
    // is cell 1 and three cards make five cells.
    static constexpr int NUM_PADDING_CELLS = 1;

    Ref<Button> closeButton;
    Ref<KivoCarouselScroller> cardCarousel;
    Ref<TavoLeaguesRulesetCardView> cardPrefab;
    CloseAction onButtonCloseClicked;
    Ref<RectTransform> cardCarouselTransform;
    float carouselSlideTweenTime = 0.25f;
    float unlockedCardDisplayTime = 0.75f;
    ListTweenType carouselSlideTweenType = ListTweenType::EaseOutQuad;
    Ref<Image> arrowLeft;
    Ref<Image> arrowRight;
    Ref<Button> buttonLeft;
    Ref<Button> buttonRight;
    Shared<AnimationClip> cardUnlockAnimation;
    Ref<ClipPlayer> cardUnlockAnimationComponent;
    Shared<KivoEngineAnimationTweener> cardUnlockAnimationTweener;
    // Set on disable and cleared by the next enable, which then realigns the carousel.
    bool currentlyDisabled = false;
    // Width shared by cards and padding cells, taken from the prefab in Init.
    float savedCellViewSize = 0;
    std::vector<Definition> rulesetDefinitions;
    // Card index, not cell index; -1 means none is known, which makes OnViewWasShown populate the
    // list.
    int lastKnownCardIndex = -1;

    void Init();
    void Populate();
    void OnViewWasShown();
    void HandleCloseButtonClicked(bool byCloseButton);
    void JumpToIndex(int cardIndex, float tweenTime, ListTweenType tweenType, bool playSound);
    void SlideCarouselToNextCard(int direction);
    void SetLastKnownCardIndex(int cardIndex, bool playSound);
    void UpdateLastKnownIndex();
    int GetCurrCardIndexFromCarousel() const;
    float GetScrollPositionForCardIndex(int cardIndex) const;
    void ResyncCarouselWithLastKnownIndex();
    void RefreshCells();
    void StartCardUnlockAnimation(int cardIndex, const Definition& ruleset, float delay, std::function<void()> done);
    static int DataIndexToCard(int dataIndex) { return dataIndex - NUM_PADDING_CELLS; }
    static int CardToDataIndex(int cardIndex) { return cardIndex + NUM_PADDING_CELLS; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    RecyclingListCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;
    void DecorateCellView(KivoCarouselScroller& scroller, RecyclingListCell& cellView, float distance, int dataIndex,
                          int activeIndex) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override { currentlyDisabled = true; }
    void OnDestroyed() override;

  private:
    void OnDragEnded();
    void OnScrolled(float position);
    void OnSlideTick(float position);
    void ClearTimers();
    // Card that the last slide tick was compared with; kept apart from lastKnownCardIndex, which
    // already names the target while the slide is under way.
    int tickCard_ = -1;
    // Holds the wait for the slide, and later the fallback timer if no clip can be played.
    Shared<KivoGenericTweener> unlockStep_;
    // Pause on the unlocked card before the carousel returns to the selected one.
    Shared<KivoGenericTweener> returnStep_;
};
