#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/minigames/KivoMiniGameBase.h"

class KivoRoyalGardenDefinition;
class KivoRoyalGardenScreen;

/// The garden as a mini game over the card table: each activation builds the garden screen and
/// hides the table, each deactivation tears the screen down and brings the table back.
class KivoRoyalGardenMiniGame : public KivoMiniGameBase {
  public:
    explicit KivoRoyalGardenMiniGame(Shared<KivoRoyalGardenDefinition> definition);

    Ref<KivoRoyalGardenScreen> gameScreen;
    Shared<KivoRoyalGardenDefinition> royalGardenDefinition;
    bool isGameActive = false;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void SaveMyData(KivoIStorageWriter& writer) override { KivoMiniGameBase::SaveMyData(writer); }
    void LoadMyData(KivoIStorageReader& reader) override { KivoMiniGameBase::LoadMyData(reader); }
    void Activate(Delegate<void()> onGameComplete) override;
    void Deactivate() override;
    void OnTouchStarted(Vector3 worldPoint) override;
    void OnTouchEnded(Vector3 worldPoint) override;
    Camera* GetMainCamera() override;
    bool HasGameInProgress() override { return isGameActive; }
    std::string GetMiniGameTypeName() override { return "RoyalGarden"; }

    void ShowRoyalGardenScreen();
    void OnFTUEEnded();

  private:
    /// The table's camera, or none.
    static Camera* GameCamera();
};
