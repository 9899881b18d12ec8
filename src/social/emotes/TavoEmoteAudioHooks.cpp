/*
 * Finds the sound for an emote id in two steps: the emote's own definition comes first, and the
 * table of default sounds in this asset fills in when the definition has none. Emotes with one
 * sound are answered by GetHook and those with a list by GetHookArray. The two switches share no
 * id, so a caller that does not know which kind an emote is has to ask both.
 */
#include "social/emotes/TavoEmoteAudioHooks.h"

#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

// The text names are written apart from the members, so renaming a member does not change its
// reflected name. A new sound needs its line here and, if it belongs to an emote, a case in one of
// the switches below.
REFLECT(TavoEmoteAudioHooks) {
    using H = TavoEmoteAudioHooks;
    r.Field("changeEmoteMenuPage", &H::changeEmoteMenuPage);
    r.Field("emoteSelectionSelectEmote", &H::emoteSelectionSelectEmote);
    r.Field("emoteSelectionDeselectEmote", &H::emoteSelectionDeselectEmote);
    r.Field("emoteSelectionSelectSecondEmote", &H::emoteSelectionSelectSecondEmote);
    r.Field("emoteSelectionSaveButton", &H::emoteSelectionSaveButton);
    r.Field("extremeHappyEmote", &H::extremeHappyEmote);
    r.Field("happyEmote", &H::happyEmote);
    r.Field("extremeSadEmote", &H::extremeSadEmote);
    r.Field("frustratedEmote", &H::frustratedEmote);
    r.Field("madEmote", &H::madEmote);
    r.Field("confusedEmote", &H::confusedEmote);
    r.Field("angryEmote", &H::angryEmote);
    r.Field("worriedEmote", &H::worriedEmote);
    r.Field("reliefEmote", &H::reliefEmote);
    r.Field("slyEmote", &H::slyEmote);
    r.Field("sorryEmote", &H::sorryEmote);
    r.Field("thinkingEmote", &H::thinkingEmote);
    r.Field("clapEmote", &H::clapEmote);
    r.Field("waveEmote", &H::waveEmote);
    r.Field("sadEmotes", &H::sadEmotes);
    r.Field("shockedEmote", &H::shockedEmote);
    r.Field("partyPopperEmote", &H::partyPopperEmote);
    r.Field("faceSmilingWithSunglassesEmote", &H::faceSmilingWithSunglassesEmote);
    r.Field("faceSmilingWithStarEyesEmote", &H::faceSmilingWithStarEyesEmote);
    r.Field("thumbsUpEmote", &H::thumbsUpEmote);
    r.Field("confettiBurstEmote", &H::confettiBurstEmote);
    r.Field("faceWithMushroomCloudForeheadEmote", &H::faceWithMushroomCloudForeheadEmote);
    r.Field("neutralFaceLookingUpEmote", &H::neutralFaceLookingUpEmote);
    r.Field("thumbsDownEmote", &H::thumbsDownEmote);
    r.Field("handPeaceSignEmote", &H::handPeaceSignEmote);
    r.Field("twoOpenPalmRaisedHandsEmote", &H::twoOpenPalmRaisedHandsEmote);
    r.Field("sleepingEmote", &H::sleepingEmote);
    r.Field("textReactionPlayer", &H::textReactionPlayer);
    r.Field("textReactionBot", &H::textReactionBot);
}

namespace {
// Null when the manager does not exist, which sends both lookups on to the default table.
Shared<TavoEmoteDefinition> DefinitionOf(int emoteId) {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    return manager ? manager->FindEmoteDefinitionById(emoteId) : nullptr;
}
}  // namespace

// The result points into the definition or into this asset and owns neither. The local Shared lets
// go of the definition on return, so the pointer must not be kept beyond the life of the object it
// points into.
KivoAudioHook* TavoEmoteAudioHooks::GetHook(int emoteId) {
    if (Shared<TavoEmoteDefinition> definition = DefinitionOf(emoteId))
        if (definition->audioHookSingle._clip) return &definition->audioHookSingle;
    // Reached also when a definition exists but its single hook has no clip. Hooks from this table
    // are returned without that clip check, so a non-null result may still have no clip.
    switch (emoteId) {
        case 1000:
            return &happyEmote;
        case 1002:
            return &extremeSadEmote;
        case 1004:
            return &reliefEmote;
        case 1005:
            return &frustratedEmote;
        case 1006:
            return &confusedEmote;
        case 1007:
            return &worriedEmote;
        case 1008:
            return &sorryEmote;
        case 1009:
            return &slyEmote;
        case 1010:
            return &extremeHappyEmote;
        case 1012:
            return &clapEmote;
        case 1013:
            return &waveEmote;
        case 1014:
            return &thinkingEmote;
        case 1015:
            return &shockedEmote;
        case 1016:
            return &angryEmote;
        case 1018:
            return &twoOpenPalmRaisedHandsEmote;
        case 1019:
            return &sleepingEmote;
        case 1102:
            return &faceSmilingWithStarEyesEmote;
        case 1103:
            return &thumbsUpEmote;
        case 1105:
            return &faceWithMushroomCloudForeheadEmote;
        case 1106:
            return &neutralFaceLookingUpEmote;
        case 1107:
            return &thumbsDownEmote;
        // 1901 and 1902 are EmoteText_BotText and EmoteText_PlayerText, so text lines share one
        // sound per kind of speaker. A trigger or line number such as 3000 matches no case and
        // gives null unless it has a definition with a clip.
        case 1901:
            return &textReactionBot;
        case 1902:
            return &textReactionPlayer;
        default:
            return nullptr;
    }
}

// Works like GetHook, but a definition wins as soon as its list has an entry; whether the entries
// have clips is not checked. The same limit on keeping the pointer applies, and changing the
// definition's vector can move its hooks.
std::vector<KivoAudioHook>* TavoEmoteAudioHooks::GetHookArray(int emoteId) {
    if (Shared<TavoEmoteDefinition> definition = DefinitionOf(emoteId))
        if (!definition->audioHookArray.empty()) return &definition->audioHookArray;
    switch (emoteId) {
        case 1001:
            return &sadEmotes;
        case 1017:
            return &handPeaceSignEmote;
        case 1100:
            return &partyPopperEmote;
        case 1101:
            return &faceSmilingWithSunglassesEmote;
        case 1104:
            return &confettiBurstEmote;
        default:
            return nullptr;
    }
}

// Null while the core sounds do not exist, so callers need a check before asking for a hook.
Shared<TavoEmoteAudioHooks> TavoEmoteAudioHooks::Find() {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    return core ? core->GetSubHooks<TavoEmoteAudioHooks>() : nullptr;
}
