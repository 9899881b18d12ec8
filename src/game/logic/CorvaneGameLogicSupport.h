#pragma once
#include <initializer_list>
#include <vector>

#include "cardtable/ui/TavoUIManager.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"

/// Small lookups that the controller's sources share: the game's settings and its sounds, each
/// of which may be absent (a headless table has no audio manager).
namespace corvane_logic {

inline CorvaneUserSettings* Settings() {
    auto* gm = CorvaneGameManager::AsGM();
    return gm ? &gm->gameSettings() : nullptr;
}

inline CorvaneAudioHooks* Hooks() {
    auto audio = CorvaneAudioManager::gameInstance();
    return audio && audio->audioHooks ? audio->audioHooks.get() : nullptr;
}

/// Plays one of the game's sounds, when there is sound at all.
inline void Play(KivoAudioHook CorvaneAudioHooks::*hook) {
    if (auto* hooks = Hooks()) KivoAudioHookExtensions::PlayNullCheck(&(hooks->*hook));
}

/// Plays the next of a list of variants.
inline void PlayRandom(std::vector<KivoAudioHook> CorvaneAudioHooks::*list) {
    auto audio = CorvaneAudioManager::gameInstance();
    auto* hooks = Hooks();
    if (!audio || !hooks || (hooks->*list).empty()) return;
    audio->PlayNextRandomAudioHook(hooks->*list, true);
}

/// Plays the entry of a list at an index, when the list has it.
inline void PlayAt(std::vector<KivoAudioHook> CorvaneAudioHooks::*list, int index) {
    auto* hooks = Hooks();
    if (!hooks || index < 0 || index >= static_cast<int>((hooks->*list).size())) return;
    KivoAudioHookExtensions::PlayNullCheck(&(hooks->*list)[static_cast<size_t>(index)]);
}

inline bool EmotesEnabled() {
    auto* s = Settings();
    return s && s->emotesEnabled;
}

inline KivoToolbarController* Toolbar() {
    auto ui = KivoUIManager::instance();
    return ui && ui->toolBar ? ui->toolBar.get() : nullptr;
}

inline KivoHeaderController* Header() {
    auto ui = KivoUIManager::instance();
    return ui && ui->inGameHeader ? ui->inGameHeader.get() : nullptr;
}

inline void SetToolbarButtonsInteractable(std::initializer_list<KivoToolbarButtons> buttons, bool interactable) {
    if (auto* toolbar = Toolbar())
        for (auto b : buttons) toolbar->SetInteractionWithToolbarButton(b, interactable);
}

inline void SetHeaderButtonsInteractable(bool interactable) {
    if (auto* header = Header()) header->SetButtonsInteraction(interactable);
}

/// The toolbar's undo button follows what undo can do now.
inline void RefreshUndoButton() {
    if (auto* ui = dynamic_cast<TavoUIManager*>(KivoUIManager::instance().get()))
        ui->UpdateToolbarUndoButtonInteractionForCurrentGameState();
}

}  // namespace corvane_logic
