#pragma once
#include <functional>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "game/logic/CorvanePlayer.h"

class CorvaneGameLogic;
class KivoTimerBase;
class CorvaneModelStack;
struct CorvanePlayfieldLayoutValues;
class CorvanePlayfieldPositionerBase;

/// A stack of the game's table, filled from the rules model's stack of the same place.
class CorvaneCardStack : public KivoCardStack {
    CORVANE_OBJECT(CorvaneCardStack, KivoCardStack)
  public:
    /// Adds the table card of every model card in order; false (logged) at the first without one.
    virtual bool LoadStackFromModel(const CorvaneModelStack& modelStack);
    /// Hides every card with its shadow.
    void Dismiss();

    static CorvaneGameLogic* gameLogic();
    /// The current positioner of the table, or null.
    static CorvanePlayfieldPositionerBase* positioner();

  protected:
    void OnCreated() override;
    virtual StackType StackTypeForKind() const { return StackType::DEFAULT; }
};

/// The four cards left after the deal, the upcard first.
class CorvaneKittyCardStack : public CorvaneCardStack {
    CORVANE_OBJECT(CorvaneKittyCardStack, CorvaneCardStack)
  public:
    int MaxCardShadowStackCount() const override { return 4; }
    void Init() {}
    bool CanAdd(KivoCard*) override { return false; }
    bool CanAdd(const CardGroup&) override { return false; }
    bool CanRemove(KivoCard*) override { return false; }
    bool CanRemove(const CardGroup&) override { return false; }
    bool AddAlways(KivoCard* card, bool handleCardVisibility = true) override;
    bool RemoveAlways(KivoCard* card, bool handleCardVisibility = true) override;
    using KivoCardStack::AddAlways;
    using KivoCardStack::HandleCardAdded;
    using KivoCardStack::HandleCardRemoved;
    using KivoCardStack::RemoveAlways;
    void HandleCardAdded(KivoCard* card, bool didAdd) override;
    void HandleCardRemoved(KivoCard* card, bool didRemove) override;
    Vector3 GetPositionForCardIndex(int index) override;
    /// Turns the upcard face up, sliding it `upcardXOffset` to the left (negative: right) first when
    /// animated. Nothing for an empty kitty.
    void ShowUpcard(float upcardXOffset, std::function<void()> onComplete, bool animate);
    /// Ends a reveal under way before its flip starts, so that it never calls back into a later deal.
    void StopUpcardReveal();

  protected:
    StackType StackTypeForKind() const override { return StackType::EXTRA_CARDS; }

  private:
    Shared<KivoTimerBase> upcardFlipTimer;
};

/// Where a seat's discarded card lies, crosswise and hidden, off the table.
class CorvaneDiscardCardStack : public CorvaneCardStack {
    CORVANE_OBJECT(CorvaneDiscardCardStack, CorvaneCardStack)
  public:
    float zRot = 90;
    void Init(PlayerPosition position);
    float GetZRotationForStack() const { return zRot; }
    bool CanAdd(KivoCard*) override { return true; }
    using KivoCardStack::CanAdd;
    bool AddAlways(KivoCard* card, bool handleCardVisibility = true) override;
    bool RemoveAlways(KivoCard* card, bool handleCardVisibility = true) override;
    using KivoCardStack::AddAlways;
    using KivoCardStack::HandleCardAdded;
    using KivoCardStack::HandleCardRemoved;
    using KivoCardStack::RemoveAlways;
    void HandleCardAdded(KivoCard* card, bool didAdd) override;
    void HandleCardRemoved(KivoCard* card, bool didRemove) override;

  protected:
    StackType StackTypeForKind() const override { return StackType::WASTE; }
};

/// The tricks a seat has taken, just outside the camera behind the seat.
class CorvaneCollectedCardStack : public CorvaneCardStack {
    CORVANE_OBJECT(CorvaneCollectedCardStack, CorvaneCardStack)
  public:
    PlayerPosition playerPosition = PlayerPosition::Bottom;
    int MaxCardShadowStackCount() const override { return 4; }
    void Init(PlayerPosition position) { playerPosition = position; }
    bool CanAdd(KivoCard*) override { return false; }
    bool CanAdd(const CardGroup&) override { return false; }
    bool CanRemove(KivoCard*) override { return false; }
    bool CanRemove(const CardGroup&) override { return false; }
    bool AddAlways(KivoCard* card, bool handleCardVisibility = true) override;
    bool RemoveAlways(KivoCard* card, bool handleCardVisibility = true) override;
    using KivoCardStack::AddAlways;
    using KivoCardStack::HandleCardAdded;
    using KivoCardStack::HandleCardRemoved;
    using KivoCardStack::RemoveAlways;
    void HandleCardAdded(KivoCard* card, bool didAdd) override;
    void HandleCardRemoved(KivoCard* card, bool didRemove) override;
    Vector3 GetPositionForCardIndex(int index) override;

  protected:
    StackType StackTypeForKind() const override { return StackType::COLLECTED; }
};

/// The spot where a seat's card of the current trick lies; the user's has a wide drop zone.
class CorvaneTrickCardStack : public CorvaneCardStack {
    CORVANE_OBJECT(CorvaneTrickCardStack, CorvaneCardStack)
  public:
    PlayerPosition playerPosition = PlayerPosition::Bottom;
    Rect dropZoneHitRect;

    void Init(PlayerPosition position) { playerPosition = position; }
    bool LoadStackFromModel(const CorvaneModelStack& modelStack) override;
    void SynchCardSideAndOrientation(KivoCard& card);
    Quaternion GetRotationForStack() const { return Quaternion::identity(); }
    float GetZRotationForStack() const { return 0; }
    void UpdateHitRectForLayout(const CorvanePlayfieldLayoutValues& layoutValues);
    Rect GetHitRect() override { return dropZoneHitRect; }
    bool CanAdd(KivoCard* card) override;
    bool CanAdd(const CardGroup& group) override;
    bool CanRemove(KivoCard*) override { return false; }
    using KivoCardStack::CanRemove;
    using KivoCardStack::HandleCardAdded;
    using KivoCardStack::HandleCardRemoved;
    void HandleCardAdded(KivoCard* card, bool didAdd) override;
    void HandleCardRemoved(KivoCard* card, bool didRemove) override;
    Vector3 GetPositionForCardIndex(int index) override;

  protected:
    StackType StackTypeForKind() const override { return StackType::TRICK; }
};
