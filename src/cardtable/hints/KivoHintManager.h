/*
 * Gives a game the frame for its hints and leaves it the parts that depend on its rules: which
 * moves are useful, how one move is shown and cleared, how large cards and glows are, and how long
 * to wait before an automatic hint. Two flags mark requested and automatic hints, and
 * ShowingHints() joins them. A hint that finishes passes through CancelHints(), which by default
 * schedules the next automatic one, so the cycle starts again. Highlights live in a list of their
 * own and hold automatic hints back while it has entries.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/events/KivoEvent.h"

class KivoCard;
class KivoCardBackDefinition;
class KivoCardFaceDefinition;
class KivoCardLoader;
class KivoCountdownTimer;
class KivoGameLogic;
class KivoGenericTweener;
class KivoHintCard;
class KivoHintCardGlow;
class Material;
class Node;
class Transform;

/// The table's hint service, owned by the game logic: counts and announces hint requests, shows
/// hints one after another from a list of useful moves, offers automatic hints after an idle
/// delay, cancels two frames after a touch, and keeps a pool of glowing hint cards and pulsing
/// highlights. What a hint shows is the game's decision.
class KivoHintManager : public Lifetime, public KivoIUpdatable {
  public:
    using PlayStyle = KivoTweenerBase::PlayStyle;

    static constexpr float HINT_CARD_Z = 5.0f;
    static constexpr float HINT_CARDS_Z_ORDER_OFFSET = 0.1f;
    static constexpr float HINT_GLOW_X_SCALE = 1.063f;
    static constexpr float HINT_GLOW_Y_SCALE = 1.185f;
    static constexpr float HIGHLIGHT_GLOW_X_SCALE = 1.2596549f;

    Shared<Material> hintGlowMaterial;
    bool hintsActive = false;
    bool autoHintsActive = false;
    Shared<KivoCountdownTimer> autoHintTimer;
    // ScheduleCancelHints() sets this to 2; calling it again before the count runs out starts the
    // wait over.
    int cancelHintCountdown = 0;
    std::vector<Ref<KivoHintCard>> pooledHintCards;
    std::vector<Ref<KivoHintCard>> activeHintCards;
    std::vector<std::pair<Ref<KivoCard>, Ref<Transform>>> hintCardCounterparts;
    std::vector<Shared<KivoTweenerBase>> hintTweeners;
    /// Highlighted objects and their glows, in the order they were highlighted.
    std::vector<std::pair<Ref<Node>, Ref<KivoHintCardGlow>>> highlightedCards;
    // A single tweener for the whole highlight list, in line with UpdateHighlightedCardGlow(),
    // which takes one factor and no object.
    Shared<KivoGenericTweener> highlightedCardTweener;
    KivoEvent<> onHintRequested;
    KivoEvent<> onAutoHintTriggered;

    /// Keeps a copy of the material for every glow.
    explicit KivoHintManager(const Shared<Material>& glowMaterial);
    ~KivoHintManager() override;

    int numTimesHintsRequested() const { return numTimesHintsRequested_; }

    // ---- virtual operations, in slot order
    void DoUpdate(KivoTimeVals timeVals) override;
    // Made pure again here, so a concrete game must supply its own first update.
    void DoFirstUpdate() override = 0;
    virtual bool ShowingHints() const { return hintsActive || autoHintsActive; }
    virtual bool CanShowHints();
    virtual void PerformHints();
    // Takes the whole list and an index, not one move, so that a step can be followed by the next
    // entry. Valid indexes run from 0 to moves.size() - 1.
    virtual void DoSingleHint(const std::vector<KivoMoveData>& moves, int moveIndex);
    virtual void PerformSingleHint(const std::vector<KivoMoveData>& moves, int moveIndex) = 0;
    // A normal end takes the same path as a cancellation, so an override of CancelHints() sees
    // both.
    virtual void HintsFinished() { CancelHints(); }
    virtual void ClearHints() = 0;
    // This body only schedules. Taking the current hint off the table is the separate job of
    // ClearHints(), which is not called from here.
    virtual void CancelHints() { ScheduleAutoHints(); }
    // Sets the counter and returns, so the hint is still up after this call; use CancelHints()
    // where the end must not wait.
    virtual void ScheduleCancelHints() { cancelHintCountdown = 2; }
    virtual void ScheduleAutoHints();
    virtual void UpdateHintCardVisuals(KivoCardLoader* cardLoader, KivoCardFaceDefinition* cardFace,
                                       KivoCardBackDefinition* cardBack, float heightWidthRatio);
    virtual bool AreAutoHintsEnabled();
    virtual float GetAutoHintDelay() = 0;
    virtual void RaiseOnAutoHintTriggered();
    // One highlighted object is enough to hold automatic hints back.
    virtual bool CanShowAutoHints() { return !AreCardsHighlighted(); }
    virtual void PerformAutoHint(const std::vector<KivoMoveData>& moves) = 0;
    virtual KivoHintCard* FetchHintCard(KivoCard& sourceCard);
    virtual KivoHintCard* FetchPooledCard(KivoCard& sourceCard);
    virtual KivoHintCard* CreateNewHintCard(KivoCard& sourceCard);
    virtual void PrepareHintCard(KivoHintCard& hintCard, KivoCard& sourceCard);
    virtual Vector2 GetHintGlowScale() = 0;
    virtual Rect GetCardRect() = 0;
    virtual std::vector<KivoMoveData> GetUsefulMovesList() = 0;
    virtual std::vector<KivoMoveData> GetUsefulObjectiveMoves(KivoGameLogic* gameLogic,
                                                              const std::vector<KivoMoveData>& usefulMoves);
    virtual void CleanupHintsObjects();
    virtual void ReturnHintCard(KivoHintCard& hintCard);
    virtual void UpdateHintCardDimensions();
    virtual void FadeCardGlowInAndOut(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards,
                                      float runtime);
    virtual void HighlightCards(const std::vector<Ref<Node>>& objects, float duration, PlayStyle playStyle,
                                bool removeOthers);
    virtual void UpdateHighlightedCardGlow(float factor);
    virtual void AttachHighlight(Node& object);
    virtual void RemoveHighlight(Node& object);

    // ---- other operations
    void ScheduleAutoHintsWithDelay(float delay);
    // Builds the full list through the virtual call each time just to take its size, so keep the
    // result when it is needed repeatedly.
    int numUsefulMoves() { return int(GetUsefulMovesList().size()); }
    void StartHintTweener(const Shared<KivoTweenerBase>& tween);
    void StartHintTweeners(const std::vector<Shared<KivoTweenerBase>>& tweens);
    void FadeCardIn(float fadeInTime, const std::vector<Ref<KivoHintCard>>& hintCards);
    void FadeCardOut(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards);
    // Not virtual, unlike the overload with a runtime. A subclass that overrides that one hides
    // this one by name, unless it adds a using declaration.
    void FadeCardGlowInAndOut(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards);
    void MoveCardsToDestinations(float duration, float delay, const std::vector<Ref<KivoHintCard>>& hintCards,
                                 const std::vector<Ref<Transform>>& destinations);
    void MoveCardToDestination(float duration, float delay, KivoHintCard& hintCard, Vector3 destination, float zOffset);
    void MoveCardToDestinationWithRotationAndScale(KivoHintCard& hintCard, float duration, float delay,
                                                   Vector3 position, Vector3 rotation, Vector3 scale, float zOffset);
    void RemoveCardHighlights(const std::vector<Ref<Node>>& objects);
    void ClearCardHighlights();
    void SetCardHighlightVisibility(bool visible);
    bool AreCardsHighlighted() const { return !highlightedCards.empty(); }

  private:
    void OnAutoHintTimerFired();
    // Private, so subclasses can read the count through its accessor but cannot change it.
    int numTimesHintsRequested_ = 0;
};
