/*
 * Runs what the layouts of the community popups have in common: a tap on Done is reported to the
 * analytics, sounded, and then raises onWillClosePopup, on which the controller dismisses the
 * view. Derived layouts override single steps.
 */
#include "liveops/community/screens/KivoCommunityEventControllerBase.h"

#include "engine/scene/Reflect.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"

REFLECT(KivoCommunityEventElementsBase) { r.Field("_buttonDone", &KivoCommunityEventElementsBase::_buttonDone); }

void KivoCommunityEventElementsBase::Init() {
    if (!_buttonDone) return;
    // Clearing first leaves one listener after a repeated Init, so a tap is not reported twice.
    _buttonDone->onClick.RemoveAllListeners();
    _buttonDone->onClick.AddListener({this, &KivoCommunityEventElementsBase::HandleDoneButtonClicked});
}

void KivoCommunityEventElementsBase::HandleDoneButtonClicked() {
    if (KivoCommunityEventManager* manager = KivoCommunityEventManager::Find())
        manager->GetAnalytics().DidClickPopupButton(popupType, false);
    PlayDoneButtonAudio();
    WillClosePopup();
}

void KivoCommunityEventElementsBase::PlayDoneButtonAudio() {
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks && audio) audio->PlayAudioHook(&hooks->defaultButtonTapSound);
}

void KivoCommunityEventElementsBase::WillClosePopup() { onWillClosePopup.Trigger(); }
