/*
 * Keeps the chosen look of the table (background, card face, card back, card spot and shadow),
 * passes changes on to the card loader and the playfield, and stores the choice as integer ids. A
 * second, last-saved set remembers the latest background, face and back that were not temporary
 * unlocks, so a tried-out look can be undone by restoring that set. Loading turns ids back into
 * definitions and falls back to a default when an id leads nowhere. The current choices have to be
 * loaded before the last-saved ones, which borrow from them, and the dark mode check reads the
 * result of both steps before it.
 */
#include "cardtable/logic/KivoGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "connected/dlc/KivoDynamicContentBackgroundDefinition.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "ui/manager/KivoUIManager.h"

namespace {

// Without a UI manager the device counts as a phone, which also settles the default card face and
// the analytics event name.
bool IsTablet() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->isTablet();
}

// A missing definition becomes id 0, so an unset choice is saved as 0, not as the -1 with which
// LoadBackground and LoadCardFace mark an absent key.
int IdOf(const KivoResourceDefinition* definition) { return definition ? definition->UniqueId() : 0; }

std::string NameOf(const KivoResourceDefinition* definition) { return definition ? definition->name : std::string(); }

}  // namespace

// ---- applying a choice

void KivoGameLogic::ChangeCardVisuals(Shared<KivoCardFaceDefinition> face, Shared<KivoCardBackDefinition> back,
                                      bool forceReload) {
    // Face and back are compared by pointer and both swapped before the loader is configured, so
    // changing the two together costs one ConfigureCardLoader call. forceReload runs it even when
    // neither differs.
    bool changed = false;
    if (back != currentCardBack) {
        currentCardBack = std::move(back);
        changed = true;
    }
    if (face != currentCardFace) {
        currentCardFace = std::move(face);
        changed = true;
    }
    if (changed || forceReload) ConfigureCardLoader();
}

void KivoGameLogic::ChangeCardShadow(Shared<KivoCardShadowDefinition> shadow) {
    if (shadow == currentCardShadow) return;
    currentCardShadow = std::move(shadow);
    ConfigureCardLoader();
    // Cards already on the table need their deck visuals rebuilt to show the new shadow. Without a
    // playfield the choice is still recorded and the loader still configured.
    if (KivoPlayfield* playfield = playfieldBase())
        playfield->RebuildDeckVisuals(currentCardFace.get(), GetCurrentCardBackForPlayfield().get(),
                                      currentCardShadow.get());
}

Shared<KivoCardBackDefinition> KivoGameLogic::GetCurrentCardBackForPlayfield() { return currentCardBack; }

// There is no equality check, so passing the current background again still reaches the playfield.
// RestoreCachedCustomizationOptions compares first for that reason.
void KivoGameLogic::ChangeBackground(Shared<KivoBackgroundDefinition> background) {
    currentBackground = std::move(background);
    if (KivoPlayfield* playfield = playfieldBase()) playfield->ChangeBackground(currentBackground);
}

void KivoGameLogic::TransitionBackground(Shared<KivoBackgroundDefinition> background) {
    // With no earlier background there is nothing to blend from, so the new one is set at once.
    if (!currentBackground) {
        ChangeBackground(std::move(background));
        return;
    }
    // The old background is held here because the next line overwrites the member, and the
    // playfield needs both ends of the transition.
    Shared<KivoBackgroundDefinition> previous = currentBackground;
    currentBackground = std::move(background);
    if (KivoPlayfield* playfield = playfieldBase()) playfield->TransitionBackground(previous, currentBackground, 2.0f);
}

void KivoGameLogic::ChangeToRandomBackground() {
    // The last entry is never drawn.
    int count = int(backgroundDefinitions.size());
    // With the last entry left out, a list of one has nothing to draw from, so the background
    // stays as it is.
    if (count < 2) return;
    int index = Random::shared().Range(0, count - 1);
    ChangeBackground(backgroundDefinitions[size_t(index)]);
}

// A temporary unlock or a null choice leaves its slot untouched. If back A is cached, and a
// temporary back B is current at the next call, the slot still holds A and a restore brings A
// back.
void KivoGameLogic::CacheCurrentCustomizationOptions() {
    if (currentBackground && !currentBackground->IsTemporaryUnlockOption()) _lastSavedBackground = currentBackground;
    if (currentCardBack && !currentCardBack->IsTemporaryUnlockOption()) _lastSavedCardBack = currentCardBack;
    if (currentCardFace && !currentCardFace->IsTemporaryUnlockOption()) _lastSavedCardFace = currentCardFace;
}

void KivoGameLogic::RestoreCachedCustomizationOptions() {
    Shared<KivoCardFaceDefinition> face = _lastSavedCardFace;
    Shared<KivoCardBackDefinition> back = _lastSavedCardBack;
    Shared<KivoBackgroundDefinition> background = _lastSavedBackground;
    // Face and back go through one call so that the loader is configured once for both.
    if (face != currentCardFace || back != currentCardBack) ChangeCardVisuals(face, back, false);
    if (background != currentBackground) ChangeBackground(background);
}

void KivoGameLogic::ReportAnalyticsForVisuals() {
    AnalyticsParams parameters;
    // A choice that is not set is reported with the id "0" and an empty name.
    parameters.Set("BackgroundId", Format("{0}", IdOf(currentBackground.get())));
    parameters.Set("BackgroundName", NameOf(currentBackground.get()));
    parameters.Set("CardBackId", Format("{0}", IdOf(currentCardBack.get())));
    parameters.Set("CardBackName", NameOf(currentCardBack.get()));
    parameters.Set("CardFrontId", Format("{0}", IdOf(currentCardFace.get())));
    parameters.Set("CardFrontName", NameOf(currentCardFace.get()));
    parameters.Set("CardSpotId", Format("{0}", IdOf(currentCardSpot.get())));
    parameters.Set("CardSpotName", NameOf(currentCardSpot.get()));
    KivoAnalyticsManager::LogEvent(FlurryAndTD, IsTablet() ? "CommittedSurface-Tablet" : "CommittedSurface-Phone",
                                   parameters);
}

// ---- saving and loading the choice

void KivoGameLogic::SaveCustomizationData(KivoIStorageWriter& writer) {
    // The shadow has no key here, so it is not part of the stored choice. Current and last-saved
    // values are written separately, which lets a temporary unlock be current while the choice
    // behind it survives a restart.
    writer.SetInt(CURRENT_BACKGROUND_CHOICE, IdOf(currentBackground.get()));
    writer.SetInt(CURRENT_CARD_FACE_CHOICE, IdOf(currentCardFace.get()));
    writer.SetInt(CURRENT_CARD_BACK_CHOICE, IdOf(currentCardBack.get()));
    writer.SetInt(CURRENT_CARDSPOT_CHOICE, IdOf(currentCardSpot.get()));
    writer.SetInt(LAST_BACKGROUND_CHOICE, IdOf(_lastSavedBackground.get()));
    writer.SetInt(LAST_CARD_FACE_CHOICE, IdOf(_lastSavedCardFace.get()));
    writer.SetInt(LAST_CARD_BACK_CHOICE, IdOf(_lastSavedCardBack.get()));
}

void KivoGameLogic::LoadCustomizationData(KivoIStorageReader& reader) {
    // The order matters: the last-saved loaders fall back to the current values, and the dark mode
    // check compares the current background, face and back, so all three must be in place by then.
    LoadBackground(reader);
    LoadCardFace(reader);
    LoadCardBack(reader);
    LoadCardSpot(reader);
    LoadLastSavedBackground(reader);
    LoadLastSavedCardFace(reader);
    LoadLastSavedCardBack(reader);
    UpdateDarkModeSettingState();
}

Shared<KivoBackgroundDefinition> KivoGameLogic::LoadBackground(std::string_view key, KivoIStorageReader& reader) {
    int id = reader.GetInt(key, -1);
    // -1 means that the key was not stored. The caller takes a null result as a sign to use its
    // own fallback.
    if (id == -1 || !playCustomizationOptions) return nullptr;
    if (Shared<KivoBackgroundDefinition> found = playCustomizationOptions->GetBackgroundForId(id)) {
        // A photo table that lost one of its pictures has nothing to draw: the choice is gone.
        if (found.As<KivoCustomBackgroundDefinition>() && !found->IsActive()) return nullptr;
        return found;
    }
    Ref<KivoDynamicContentManager> dlc = KivoDynamicContentManager::instance();
    // Ids unknown to the built-in options may belong to downloaded content. Id 0 is what saving
    // writes for no background, so it is not looked up there.
    if (id != 0 && dlc) return dlc->GetBackgroundForId(id);
    return nullptr;
}

void KivoGameLogic::LoadBackground(KivoIStorageReader& reader) {
    currentBackground = LoadBackground(CURRENT_BACKGROUND_CHOICE, reader);
    if (currentBackground) return;
    // The flag is raised for a key that was not stored as well as for a background that can no
    // longer be found.
    _revertedBgToDefault = true;
    if (playCustomizationOptions)
        currentBackground = playCustomizationOptions->GetBackgroundForIdOrDefault(GetDefaultBackgroundId());
}

Shared<KivoCardFaceDefinition> KivoGameLogic::LoadCardFace(std::string_view key, KivoIStorageReader& reader,
                                                           bool returnDefault) {
    // Two different fallbacks apply when returnDefault is set. With no stored key the device's
    // default face is requested; with a stored id that is unknown, say 57, the options are asked
    // for -1 and choose their own default.
    int id = reader.GetInt(key, -1);
    if (!playCustomizationOptions) return nullptr;
    if (id != -1) {
        if (Shared<KivoCardFaceDefinition> found = playCustomizationOptions->GetCardFaceForId(id)) return found;
        return returnDefault ? playCustomizationOptions->GetCardFaceForIdOrDefault(-1) : nullptr;
    }
    return returnDefault ? playCustomizationOptions->GetCardFaceForIdOrDefault(GetDefaultCardFaceId()) : nullptr;
}

void KivoGameLogic::LoadCardFace(KivoIStorageReader& reader) {
    currentCardFace = LoadCardFace(CURRENT_CARD_FACE_CHOICE, reader, true);
}

Shared<KivoCardBackDefinition> KivoGameLogic::LoadCardBack(std::string_view key, KivoIStorageReader& reader,
                                                           bool returnDefault) {
    int id = reader.GetInt(key, 0);
    if (!playCustomizationOptions) return nullptr;
    // A back that is no longer there to draw (a photo back whose picture is gone) is no choice:
    // every card would be dealt face down with nothing on it.
    if (Shared<KivoCardBackDefinition> found = playCustomizationOptions->GetCardBackForId(id);
        found && found->IsActive())
        return found;
    return returnDefault ? playCustomizationOptions->GetCardBackForIdOrDefault(-1) : nullptr;
}

void KivoGameLogic::LoadCardBack(KivoIStorageReader& reader) {
    currentCardBack = LoadCardBack(CURRENT_CARD_BACK_CHOICE, reader, false);
    if (currentCardBack) return;
    // The loader was called without a default so that a lost back can be noticed and flagged here
    // before id 0 is requested in its place.
    _revertedCardBackToDefault = true;
    if (playCustomizationOptions) currentCardBack = playCustomizationOptions->GetCardBackForIdOrDefault(0);
}

int KivoGameLogic::GetDefaultCardFaceId() { return IsTablet() ? DEFAULT_TABLET_FACE_ID : DEFAULT_PHONE_FACE_ID; }

void KivoGameLogic::LoadCardSpot(KivoIStorageReader& reader) {
    int id = reader.GetInt(CURRENT_CARDSPOT_CHOICE, 0);
    // Without options the spot already held is kept, unlike face and back, which become null.
    if (playCustomizationOptions) currentCardSpot = playCustomizationOptions->GetCardSpotBackgroundForIdOrDefault(id);
}

void KivoGameLogic::LoadLastSavedBackground(KivoIStorageReader& reader) {
    _lastSavedBackground = LoadBackground(LAST_BACKGROUND_CHOICE, reader);
    // Borrowing the current background gives a later restore something to return to when the
    // stored one is absent or gone.
    if (!_lastSavedBackground) _lastSavedBackground = currentBackground;
}

void KivoGameLogic::LoadLastSavedCardFace(KivoIStorageReader& reader) {
    _lastSavedCardFace = LoadCardFace(LAST_CARD_FACE_CHOICE, reader, false);
    if (!_lastSavedCardFace) _lastSavedCardFace = currentCardFace;
}

void KivoGameLogic::LoadLastSavedCardBack(KivoIStorageReader& reader) {
    _lastSavedCardBack = LoadCardBack(LAST_CARD_BACK_CHOICE, reader, false);
    if (!_lastSavedCardBack) _lastSavedCardBack = currentCardBack;
}

// The setting is only ever switched off here. Dark mode counts as on just while background, face
// and back all belong to it, so one choice from outside the set is enough to clear it.
void KivoGameLogic::UpdateDarkModeSettingState() {
    if (!darkModeAvailable()) return;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoUserSettings* settings = manager ? manager->baseSettings() : nullptr;
    if (!settings || !settings->isDarkModeEnabled) return;
    const KivoCustomizationOptions& options = *playCustomizationOptions;
    if (!options.IsResourceDefinitionForDarkMode(currentBackground.get()) ||
        !options.IsResourceDefinitionForDarkMode(currentCardFace.get()) ||
        !options.IsResourceDefinitionForDarkMode(currentCardBack.get()))
        settings->isDarkModeEnabled = false;
}
