#pragma once
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class KivoMiniGameBase;

/// Holds the one mini game active in the card screen and hands it the table's touches and the
/// frame's tick, so that card touches, the toolbar toggle and the playfield banner stand aside
/// while it runs. Nothing is saved here: each mini game saves with its event.
class KivoMiniGameManager : public KivoSingletonManagerBehaviour<KivoMiniGameManager> {
    CORVANE_OBJECT(KivoMiniGameManager, KivoSingletonManagerBehaviour<KivoMiniGameManager>)
  public:
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    /// Activates the game, then makes it the active one; one active before is replaced, not deactivated.
    virtual void ActivateGame(const Shared<KivoMiniGameBase>& game, Delegate<void()> onGameComplete = {});
    /// Deactivates the game and leaves none active; a game that was not the active one is logged.
    virtual void DeactivateGame(const Shared<KivoMiniGameBase>& game);
    virtual void HandleScreenSizeChanged() {}
    virtual void UpdateCanvasScalers() {}
    virtual void OnTouchStarted(Vector3 worldPosition);
    virtual void OnTouchEnded(Vector3 worldPosition);

    const Shared<KivoMiniGameBase>& GetActiveGame() const { return activeGame; }
    bool IsMiniGameActive() const { return static_cast<bool>(activeGame); }

  private:
    Shared<KivoMiniGameBase> activeGame;
};
