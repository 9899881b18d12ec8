#pragma once
#include <vector>

#include "engine/scene/DataAsset.h"
#include "util/audio/KivoAudioHook.h"

/// The emote runtime's sounds: the menu's and picker's, and each emote's default sound.
class TavoEmoteAudioHooks : public DataAsset {
    CORVANE_OBJECT(TavoEmoteAudioHooks, DataAsset)
  public:
    KivoAudioHook changeEmoteMenuPage;
    KivoAudioHook emoteSelectionSelectEmote;
    KivoAudioHook emoteSelectionDeselectEmote;
    KivoAudioHook emoteSelectionSelectSecondEmote;
    KivoAudioHook emoteSelectionSaveButton;
    KivoAudioHook extremeHappyEmote;
    KivoAudioHook happyEmote;
    KivoAudioHook extremeSadEmote;
    KivoAudioHook frustratedEmote;
    KivoAudioHook madEmote;
    KivoAudioHook confusedEmote;
    KivoAudioHook angryEmote;
    KivoAudioHook worriedEmote;
    KivoAudioHook reliefEmote;
    KivoAudioHook slyEmote;
    KivoAudioHook sorryEmote;
    KivoAudioHook thinkingEmote;
    KivoAudioHook clapEmote;
    KivoAudioHook waveEmote;
    std::vector<KivoAudioHook> sadEmotes;
    KivoAudioHook shockedEmote;
    std::vector<KivoAudioHook> partyPopperEmote;
    std::vector<KivoAudioHook> faceSmilingWithSunglassesEmote;
    KivoAudioHook faceSmilingWithStarEyesEmote;
    KivoAudioHook thumbsUpEmote;
    std::vector<KivoAudioHook> confettiBurstEmote;
    KivoAudioHook faceWithMushroomCloudForeheadEmote;
    KivoAudioHook neutralFaceLookingUpEmote;
    KivoAudioHook thumbsDownEmote;
    std::vector<KivoAudioHook> handPeaceSignEmote;
    KivoAudioHook twoOpenPalmRaisedHandsEmote;
    KivoAudioHook sleepingEmote;
    KivoAudioHook textReactionPlayer;
    KivoAudioHook textReactionBot;

    /// The emote's definition's single sound when it has a clip, else the table's; may be none.
    virtual KivoAudioHook* GetHook(int emoteId);
    /// The definition's sounds when it names any, else the table's list; may be none.
    virtual std::vector<KivoAudioHook>* GetHookArray(int emoteId);

    /// The emote sub-table of the audio manager's core sounds, or none.
    static Shared<TavoEmoteAudioHooks> Find();
};
