#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "util/containers/KivoPool.h"

class AnimationClip;
class ClipPlayer;
class KivoEngineAnimationTweener;
class KivoRoyalGardenCellViewBase;
class KivoRoyalGardenMiniGameData;
class KivoTweenerBase;
struct ClipState;

using KivoRoyalGardenCellViewPool = KivoPool<Ref<KivoRoyalGardenCellViewBase>>;

/// What sits on one cell of a garden board. The board view places and drives it; the view only
/// decides how its cell looks, from the board record it reads.
class KivoRoyalGardenCellViewBase : public Behaviour {
    CORVANE_OBJECT(KivoRoyalGardenCellViewBase, Behaviour)
  public:
    using AnimationStateAction = std::function<void(ClipState& state)>;

    Vector2Int gridPos;
    /// Shared with the board view's table, so a view can go back after the board view is gone.
    Shared<KivoRoyalGardenCellViewPool> sourcePool;
    /// The tween that last took charge of the look.
    Shared<KivoTweenerBase> currentStateTweener;

    void SetSourcePool(Shared<KivoRoyalGardenCellViewPool> pool) { sourcePool = std::move(pool); }

    virtual void Init() {}
    virtual void UpdateCellData(Vector2Int cell) { gridPos = cell; }
    virtual void ResetVisualState() {}
    virtual void ForceCellToCompletedState() {}
    virtual std::vector<Vector2Int> GetAllOccupyingGridPositions() { return {gridPos}; }
    virtual void PerformRevealTween(float delay) = 0;
    /// Answered unstarted; none when the view has no clip for it.
    virtual Shared<KivoTweenerBase> GetBoardCompletedTween(float delay) = 0;
    /// Ends the state tween with its callbacks but not at its end, then shows the board's state.
    virtual void CancelCurrentStateTween();
    virtual void StopAllAnimations() { CancelCurrentStateTween(); }
    virtual void PerformInvalidTapTween(float delay) = 0;
    virtual void ReturnToPool();
    virtual void OnReturnedToPool() {}

    static void SampleNormalizedTime(ClipPlayer* component, const Shared<AnimationClip>& clip, float normalizedTime,
                                     bool playAfterSample);
    static void SampleAnimationClipState(ClipPlayer* component, const Shared<AnimationClip>& clip,
                                         const AnimationStateAction& action, bool playAfterSample);

    // ---- what every view reads
    /// The screen shows a finished garden rather than the active one.
    static bool IsCompletedGardenOnShow();
    /// The finished garden on show, else the active board; none without an active occurrence.
    static Shared<KivoRoyalGardenMiniGameData> GetBoardOnShow();
    /// The active occurrence's current board, or none.
    static Shared<KivoRoyalGardenMiniGameData> GetActiveBoard();
    /// The active board's flag at `gridPos`; false outside its grid.
    bool IsCellRevealed() const;

  protected:
    /// A tween of the clip over its length, linear, once, after the delay; none without a clip.
    static Shared<KivoEngineAnimationTweener> MakeClipTween(const Ref<ClipPlayer>& component,
                                                            const Shared<AnimationClip>& clip, float delay);
    /// Makes the tween the state tween when it begins, cancelling another one first.
    void TakeChargeWhenBegun(const Shared<KivoTweenerBase>& tween);
    static void SetShown(const Ref<Node>& layer, bool shown);
};
