/*
 * Moves the player's settings between memory and two stores. SaveMyData writes the save file and
 * also the engine's preference store, but LoadMyData reads the save file alone; the orientation
 * and the full-screen switch come back through LoadEnginePrefValues, which has to be called
 * separately. Stored numbers are checked before they become enum values, so a damaged entry falls
 * back to a valid choice.
 */
#include "core/prompts/KivoUserSettings.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/host/PreferenceStore.h"

// These two are set here because the header only forward-declares their enums and cannot name the
// values.
KivoUserSettings::KivoUserSettings()
    : handedness(KivoHandedness::Right), supportedOrientation(KivoScreenOrientation::Auto) {}

// The key strings are the saved format and some differ from the member names, such as
// "fewerAnimations". Changing a key makes existing saves fall back to the default.
void KivoUserSettings::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt("Handedness", int32_t(handedness.value()));
    writer.SetBool("ShowResultsScreen", showResultsScreen);
    writer.SetBool("BackButtonUndo", backButtonUndo);
    writer.SetBool("fewerAnimations", isReducedAnimationsEnabled);
    writer.SetBool("reducedAudioEnabled", isReducedAudioEnabled);
    writer.SetBool("statusBar", isStatusBarEnabled);
    writer.SetBool("OutOfMovesDetectionEnabled", outOfMovesDetectionEnabled);
    writer.SetBool("audioEnabled", isAudioEnabled);
    writer.SetInt("tapToMoveOption", int32_t(tapToMoveOption));
    writer.SetBool("cardDraggingEnabled", cardDraggingEnabled);
    writer.SetBool("swipeToToggleToolbar", swipeToToggleToolbar);
    writer.SetBool("SpecialEventsEnabled", eventsEnabled);
    writer.SetBool("autoHintsEnabled", isAutoHintsEnabled);
    writer.SetBool("darkModeEnabled", isDarkModeEnabled);
    writer.SetBool("emphasizedHintsKey", emphasizedHints);
    writer.SetBool("skipWinningCardAnimations", skipWinningCardAnimations);
    writer.SetBool("gameModeHeaderCollapsed", gameModeHeaderCollapsed);
    writer.SetBool("preferencesHeaderCollapsed", preferencesHeaderCollapsed);
    writer.SetBool("visualStylesHeaderCollapsed", visualStylesHeaderCollapsed);
    writer.SetBool("informationHeaderCollapsed", informationHeaderCollapsed);
    writer.SetBool("dataHeaderCollapsed", dataHeaderCollapsed);
    // Every save refreshes the preference store too, which keeps the two settings held there up to
    // date.
    SaveEnginePrefValues();
}

void KivoUserSettings::LoadMyData(KivoIStorageReader& reader) {
    // Any stored number other than Left reads as Right: a damaged value must not leave an invalid hand.
    const int32_t hand = reader.GetInt("Handedness", int32_t(KivoHandedness::Right));
    handedness.setValue(hand == int32_t(KivoHandedness::Left) ? KivoHandedness::Left : KivoHandedness::Right);
    // The defaults given here, not the initialisers in the header, apply to a save without the
    // key: isAudioEnabled starts as false but loads as true.
    showResultsScreen = reader.GetBool("ShowResultsScreen", true);
    backButtonUndo = reader.GetBool("BackButtonUndo", false);
    isReducedAnimationsEnabled = reader.GetBool("fewerAnimations", false);
    isReducedAudioEnabled = reader.GetBool("reducedAudioEnabled", false);
    // The default comes from a virtual method, so a derived class can change it without touching
    // the load code.
    outOfMovesDetectionEnabled = reader.GetBool("OutOfMovesDetectionEnabled", outOfMovesDetectionDefaultValue());
    isAudioEnabled = reader.GetBool("audioEnabled", true);
    const int32_t tap = reader.GetInt("tapToMoveOption", int32_t(KivoTapToMoveOption::Auto));
    // Only 0 to 2 are valid: 2 gives On, while 3 or -1 gives Auto. A new option needs a wider
    // range here.
    tapToMoveOption = tap >= 0 && tap <= 2 ? KivoTapToMoveOption(tap) : KivoTapToMoveOption::Auto;
    cardDraggingEnabled = reader.GetBool("cardDraggingEnabled", true);
    swipeToToggleToolbar = reader.GetBool("swipeToToggleToolbar", swipeToToggleToolbarDefaultValue());
    eventsEnabled = reader.GetBool("SpecialEventsEnabled", true);
    isAutoHintsEnabled = reader.GetBool("autoHintsEnabled", true);
    isDarkModeEnabled = reader.GetBool("darkModeEnabled", false);
    emphasizedHints = reader.GetBool("emphasizedHintsKey", false);
    skipWinningCardAnimations = reader.GetBool("skipWinningCardAnimations", false);
    gameModeHeaderCollapsed = reader.GetBool("gameModeHeaderCollapsed", false);
    preferencesHeaderCollapsed = reader.GetBool("preferencesHeaderCollapsed", false);
    visualStylesHeaderCollapsed = reader.GetBool("visualStylesHeaderCollapsed", false);
    informationHeaderCollapsed = reader.GetBool("informationHeaderCollapsed", false);
    dataHeaderCollapsed = reader.GetBool("dataHeaderCollapsed", false);
}

void KivoUserSettings::SaveEnginePrefValues() {
    PreferenceStore& prefs = PreferenceStore::instance();
    prefs.SetInt(SupportedOrientationKey, int(supportedOrientation));
    // Kept as 1 or 0; loading takes any number other than 0 as true.
    prefs.SetInt(AndroidFullscreenKey, androidFullscreenSetting ? 1 : 0);
}

// The current value serves as the fallback, so without a stored entry the full-screen switch stays
// as it is.
void KivoUserSettings::LoadEnginePrefValues() {
    androidFullscreenSetting =
        PreferenceStore::instance().GetInt(AndroidFullscreenKey, androidFullscreenSetting ? 1 : 0) != 0;
    // Virtual, so a derived class can apply its own rule for the orientation at this point.
    LoadSupportedOrientation();
}

void KivoUserSettings::LoadSupportedOrientation() {
    const int stored = PreferenceStore::instance().GetInt(SupportedOrientationKey, int(KivoScreenOrientation::Auto));
    // A missing entry or a number outside 0 to 2 gives Auto, so the cast never yields an unnamed
    // orientation through a damaged entry.
    supportedOrientation = stored >= 0 && stored <= 2 ? KivoScreenOrientation(stored) : KivoScreenOrientation::Auto;
}
