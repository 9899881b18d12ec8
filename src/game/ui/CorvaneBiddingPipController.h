/*
 * Marks each seat's tricks with rows of pips, split over three levels. The controller faces the
 * rest of the game and takes a seat index, an element stands for one screen layout and holds four
 * rows, and a row owns the nodes, images and tweeners of one seat. Calls such as
 * AnimateInPipsForPlayer and SetFilledPipsForPlayer have the same signature on the controller and
 * the element, while the row's methods take no seat, since the row is already chosen by then.
 */
#pragma once
#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "ui/views/KivoMultiLayoutUI.h"

class CanvasGroup;
class Image;
class KivoTweenerBase;

/// One seat's row of trick markers.
class CorvaneBiddingPips : public Behaviour {
    CORVANE_OBJECT(CorvaneBiddingPips, Behaviour)
  public:
    Ref<CanvasGroup> rootAlphaLayer;
    bool isVerticalLayout = false;
    // This colour and extraTrickColor start with zero alpha, so pips tinted with them stay
    // invisible until real values are assigned.
    Color bidColor = Color(0, 0, 0, 0);
    Color extraTrickColor = Color(0, 0, 0, 0);
    Color fadingInColor = Color(1, 1, 1, 1);
    float bidFadeInTime = 1;
    float fadeToBidColorTime = 1;
    float bidPipDelay = 0.25f;
    std::vector<Ref<Node>> pipArray;
    std::vector<Ref<Node>> innerPipArray;
    std::vector<Ref<Image>> imageComponentArray;
    int startingPipCount = 0;
    Vector3 normalPipLocalScale = Vector3(1, 1, 1);
    // An extra trick's pip is seven eighths of the normal width and height, and an animating one
    // is half as large again: a 16-unit pip measures 14 and 24. Depth stays at 1 in all three
    // scales.
    Vector3 extraTrickPipLocalSize = Vector3(0.875f, 0.875f, 1);
    Vector3 animatingPipsLocalSize = Vector3(1.5f, 1.5f, 1);
    // Held so that ClearPipAnimations can reach the tweens in progress; OnDestroyed calls it so
    // that none is left working on a row that is gone.
    std::vector<Shared<KivoTweenerBase>> pipTweeners;

    void SetupPlayerPips();
    void ResetPips(int argVisiblePips);
    void SetPosition(Vector2 argPosition);
    void AnimatePipsForBid(int argVisiblePips);
    void SetFilledPips(int argFilledPips);
    void UpdatePipContainerVisibility(bool argShowPips);
    void ClearPipAnimations();
    int GetStartingPipCount() const { return startingPipCount; }

  protected:
    void OnDestroyed() override { ClearPipAnimations(); }

  private:
    void SetPipColor(size_t i, const Color& color);
    void SetPipScale(size_t i, const Vector3& scale);
    void SetPipActive(size_t i, bool active);
};

/// One layout of the bid pips: the four rows, indexed by seat.
class CorvaneBiddingPipElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(CorvaneBiddingPipElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Shared<Template> verticalPipPrefab;
    Shared<Template> horizontalPipPrefab;
    // The seat index is the array index, so only 0 to 3 are valid; a slot is an empty reference
    // until a row is assigned.
    std::array<Ref<CorvaneBiddingPips>, 4> playerBiddingPips;

    // Hands out a reference to the member, so it is valid only while this element lives.
    const KivoLayout& layoutType() const override { return _layoutType; }

    void LoadBiddingPips();
    void ResetPipsForNewRound();
    void SetAllBidPipPositions(Vector2 argBottom, Vector2 argLeft, Vector2 argTop, Vector2 argRight);
    void AnimateInPipsForPlayer(int argPlayerIndex, int argVisiblePips);
    void SetVisiblePipsForPlayer(int argPlayerIndex, int argVisiblePips);
    void SetFilledPipsForPlayer(int argPlayerIndex, int argTricksTaken);
    void UpdateAllPipContainersVisibility(bool argShowPips);
    void UpdatePipContainerVisibilityForPlayer(int argPlayerIndex, bool argShowPips);

  private:
    CorvaneBiddingPips* Row(int argPlayerIndex) const;
};

/// The trick markers beside every seat, shown when the user's settings ask for them.
class CorvaneBiddingPipController : public KivoMultiLayoutUI<CorvaneBiddingPipElement> {
    CORVANE_OBJECT(CorvaneBiddingPipController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetAllBidPipPositions(Vector2 argBottom, Vector2 argLeft, Vector2 argTop, Vector2 argRight);
    void SetFilledPipsForPlayer(int argPlayerIndex, int argTricksTaken);
    void ResetPipsForNewRound();
    void UpdateAllPipContainersVisibility(bool argShowPips);
    void UpdatePipContainerVisibilityForPlayer(int argPlayerIndex, bool argShowPips);
    void AnimateInPipsForPlayer(int argPlayerIndex, int argVisiblePips);
    void SetVisiblePipsForPlayer(int argPlayerIndex, int argVisiblePips);

    /// The user's setting; read from the game's settings.
    static bool PipsEnabled();
};
