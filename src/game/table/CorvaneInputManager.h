#pragma once
#include "cardtable/input/KivoTouchInputManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class CorvaneGameLogic;
class CorvaneModelInput;

/// The table's touches as moves: a tap, a drag onto a trick spot or an upward flick of one of the
/// user's cards plays it; during the dealer's discard the same gestures pick the card to throw
/// away. A refused choice shakes the card or slides it back.
class CorvaneInputManager : public KivoTouchInputManager {
    CORVANE_OBJECT(CorvaneInputManager, KivoTouchInputManager)
  public:
    /// World units (screen pixels) per millisecond.
    static constexpr float FLICK_SPEED_THRESHOLD = 0.3f;
    /// Share of the dragged card's height.
    static constexpr float FLICK_DISTANCE_THRESHOLD_PERCENT = 0.5f;

    DateTime touchStartedTime;
    Vector3 dragStartedPosition;
    Vector3 dragEndedPosition;

    /// The touch-input singleton as the game's, or null.
    static CorvaneInputManager* gameInstance();
    static CorvaneGameLogic* gameLogic();

    // ---- framework hooks, in slot order
    bool CanCardsBeMoved(const KivoTouchCardGroup&) override { return true; }
    void CancelAnimationsOnTouchStart(const KivoTouchCardGroup& group) override;
    KivoCard* GetCardHitByTouch(Vector2 screenPos, Vector3 touchWorldPos) override;
    void OnTouchStarted(Vector3 touchWorldPos) override;
    void OnCardsDragStarted(Vector3 touchWorldPos, KivoTouchCardGroup& group) override;
    void OnCardsDragEnded(Vector3 touchWorldPos, KivoTouchCardGroup& group) override;
    void OnCardsTapped(Vector3 touchWorldPos, KivoTouchCardGroup& group) override;
    Rect GetUntouchableHeaderRect() override;
    Rect GetUntouchableFooterRect() override;
    KivoCard* GetCardHit(Vector3 touchWorldPos, const std::vector<Ref<KivoCard>>& cards) override;
    void AddValidCardsToCardGroup(Vector3 touchWorldPos, KivoTouchCardGroup& group, KivoCard* touchedCard) override;

    // ---- the game's own
    /// Shows the alternative discard view; with a card, it discards that card by `input`.
    void ShowAltDiscardViewForCard(KivoCard* card, const Shared<CorvaneModelInput>& input);
    /// An upward drag fast and far enough (corners in world units, z ignored).
    static bool isTouchAFlick(Vector3 finalPosition, Vector3 initialPosition, DateTime startTime, KivoCard& card,
                              DateTime now);
    static void ReturnCardToSourceStack(KivoCard& card, KivoCardStack& stack);
    /// Lets go of a dragged card: back to its stack, and the hint manager is told.
    void ForceTouchEnded();
    /// Nearest the viewer (smallest z) first.
    static bool SortCardHits(const Ref<KivoCard>& a, const Ref<KivoCard>& b);

  private:
    static Vector3 HitRectCorner(KivoCard& card);
    void TellHintsOfInvalidCard(KivoCard& card);
    void ClearHints();
};
