#pragma once
#include "engine/base/Ref.h"
#include "util/audio/KivoAudioManager.h"

class CorvaneAudioHooks;

/// The game's audio manager: its hooks asset answers both the game's and the framework's sounds.
class CorvaneAudioManager : public KivoAudioManager {
    CORVANE_OBJECT(CorvaneAudioManager, KivoAudioManager)
  public:
    Shared<CorvaneAudioHooks> audioHooks;

    /// The scene's game audio manager, set at creation.
    static Ref<CorvaneAudioManager> gameInstance();

    const Shared<KivoCoreAudioHooks>& coreAudioHooks() const override;
    /// One of the fling sounds, at random.
    void PlayCardFlingSound();
    /// The sound of a dragged group of cards let go on its stack.
    void PlayCardDropSound();

  protected:
    void OnCreated() override;

  private:
    mutable Shared<KivoCoreAudioHooks> coreHooks_;
};
