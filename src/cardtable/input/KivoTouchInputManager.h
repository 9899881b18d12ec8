#pragma once
#include <compare>
#include <memory>
#include <vector>

#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/input/Collider.h"

class Camera;
class KivoCard;
class KivoCardStack;

/// Turns the player's finger on the table into card actions: samples the first touch (or the
/// mouse) once a frame and runs start, happening and end. Every decision point is virtual; the
/// base moves a group to the first stack that accepts it.
class KivoTouchInputManager : public KivoSingletonManagerBehaviour<KivoTouchInputManager> {
    CORVANE_OBJECT(KivoTouchInputManager, KivoSingletonManagerBehaviour<KivoTouchInputManager>)
  public:
    /// Inches a finger must travel before a touch becomes a drag; doubled without card dragging.
    static constexpr float DRAG_TAP_DIST_THRESHOLD = 0.0920245f;
    static constexpr float DRAG_TAP_DIST_THRESHOLD_NO_DRAGGING = 0.1840491f;
    static constexpr float DOUBLE_TAP_MAX_INTERVAL = 0.5f;
    static constexpr int START_MAX_RAYCASTHITS = 10;
    static constexpr int RAYCAST_HIT_RESIZE_AMT = 5;

    /// A stack overlapped by the held group, larger area first.
    struct KivoCardStackIntersection {
        KivoCardStack* cardStack = nullptr;
        float area = 0;
        /// Nearly equal areas compare equal.
        static bool ApproximatelyEqual(float a, float b);
        std::weak_ordering operator<=>(const KivoCardStackIntersection& o) const;
        bool operator==(const KivoCardStackIntersection& o) const { return ApproximatelyEqual(area, o.area); }
    };

    bool logTouchInput = false;
    bool wasTouchDownLastFrame = false;
    bool isCurrTouchADrag = false;
    bool isCurrTouchGroupRemovable = false;
    Vector2 currTouchStartPos;
    Ref<KivoCard> currTouchStartCardHit;
    /// Shared so that a hook that lets the group go cannot pull it from under the running touch.
    std::shared_ptr<KivoTouchCardGroup> touchingCardGroup;
    Ref<KivoCardStack> touchingEmptyStack;
    std::shared_ptr<KivoTouchCardGroup> selectedCardGroup;
    Vector3 lastWorldTouchPos;
    Ref<KivoCard> lastCardTouched;
    float lastCardTouchedTime = 0;
    bool isTouchValid = false;
    std::vector<RaycastHit> nonAllocRaycastHits = std::vector<RaycastHit>(START_MAX_RAYCASTHITS);
    std::vector<Ref<KivoCard>> cardsHitByTouch;

    // ---- manager hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    // ---- template operations, in slot order
    virtual void OnTouchEndedWhenTouchIsInvalid() {}
    virtual bool CanCardsBeMoved(const KivoTouchCardGroup& group);
    virtual bool IsCardDraggingEnabled() { return true; }
    virtual bool OnDoubleTapToFoundation(KivoCard*) { return false; }
    virtual bool IsLegalTouchEnd(KivoCard* curTouchedCard, KivoCard* startTouchedCard);
    virtual void CancelAnimationsOnTouchStart(const KivoTouchCardGroup& group);
    virtual KivoCard* GetCardHitByTouch(Vector2 screenPos, Vector3 touchWorldPos);
    virtual std::vector<Ref<KivoCard>> GetAllCardsHit(const std::vector<RaycastHit>& hits);
    virtual void CancelTouchingCardGroup();
    virtual void OnTouch(Vector3 touchWorldPos);
    virtual void OnTouchStarted(Vector3 touchWorldPos);
    virtual void OnTouchEnded(Vector3 touchWorldPos);
    virtual void OnNoTouch() {}
    virtual void OnCardsDragStarted(Vector3 touchWorldPos, KivoTouchCardGroup& group);
    virtual void OnCardsDragMoved(Vector3, KivoTouchCardGroup&) {}
    virtual void OnCardsDragEnded(Vector3 touchWorldPos, KivoTouchCardGroup& group);
    virtual void OnCardsTapped(Vector3 touchWorldPos, KivoTouchCardGroup& group);
    virtual void OnSelectCardGroup(Vector3 touchWorldPos, const KivoTouchCardGroup& tapGroup);
    virtual void OnAttemptMoveSelectedCardGroup(Vector3 touchWorldPos, KivoTouchCardGroup& sourceGroup,
                                                KivoCardStack* destStack);
    virtual void ClearSelectedCardGroup();
    virtual void OnEmptyStackTapped(Vector3, KivoCardStack*) {}
    virtual bool OnDragEndedOnPlayfield(Vector2, Vector2) { return false; }
    virtual void OnTouchEndedOnPlayfield(Vector3) {}
    virtual Rect GetUntouchableHeaderRect() { return Rect{}; }
    virtual Rect GetUntouchableFooterRect() { return Rect{}; }
    virtual KivoCard* GetCardHit(Vector3 touchWorldPos, const std::vector<Ref<KivoCard>>& cards);
    virtual void AddValidCardsToCardGroup(Vector3 touchWorldPos, KivoTouchCardGroup& group, KivoCard* touchedCard);
    virtual void BringCardGroupToFront(KivoTouchCardGroup& group);
    virtual bool CanCardsBeTouchedRightNow();
    virtual KivoTapToMoveOption GetCurrTapToMoveOption() { return KivoTapToMoveOption::Auto; }
    virtual bool CanToolbarBeToggledRightNow();

    // ---- queries
    bool IsTouchingCardGroup() const { return touchingCardGroup != nullptr; }
    bool IsTouchingCard(const KivoCard* card) const;
    bool IsDraggingCardGroup() const { return IsTouchingCardGroup() && isCurrTouchADrag; }
    Vector3 GetDestPositionForCard(const KivoTouchCardGroup& cardGroup, int indexInGroup, KivoCardStack* destStack);
    void HandleScreenSizeChanged();

  protected:
    /// One frame's sample of the first finger; the per-frame update reads the device for it.
    void ProcessTouchSample(bool down, Vector2 screenPos);
    void MoveCardGroupToDestStack(KivoTouchCardGroup& cardGroup, KivoCardStack* destStack);
    std::vector<KivoCardStackIntersection> GetOverlappingCardStacksList(const KivoTouchCardGroup& group);
    void TouchStarted(Vector2 screenPos);
    void TouchHappening(Vector2 screenPos);
    void TouchEnded(Vector2 screenPos);
    void DoTapToMoveOnTouchingCardGroupEnded(Vector3 touchWorldPos);
    int DoRaycast(Vector2 screenPos);
    void FindCardsHitByRaycast(int numHits);
    /// The game camera's world point for a screen point (z 0).
    Vector3 ScreenToWorld(Vector2 screenPos);
    /// Every card stack of the table (the game manager's stack array).
    virtual std::vector<Ref<KivoCardStack>> AllStacks();
    /// The camera that shows the table; touches become world points and rays through it.
    virtual Camera* GetGameCamera();
    bool IsScreenPointBlockedByUI(Vector2 screenPos);
};
