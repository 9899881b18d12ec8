/*
 * Checks that user settings survive a save and a load, and that absent or damaged values become
 * defaults. Two stores are involved: most settings go through the KivoDictionaryStorage passed to
 * SaveMyData and LoadMyData, while orientation and full screen are kept in the shared
 * PreferenceStore and read by their own load calls. Handedness is an observable value, so loading
 * it also notifies its subscribers.
 */
#include "../CoreTestSupport.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoDictionaryStorage.h"

namespace {

using UserSettingsTest = CoreTest;

TEST_F(UserSettingsTest, AnEmptySaveLoadsTheDefaults) {
    KivoDictionaryStorage empty;
    KivoUserSettings settings;
    // Two settings are moved off their defaults first, so the test shows that a load resets fields
    // whose keys are absent instead of leaving them alone.
    settings.handedness = KivoHandedness::Left;
    settings.isDarkModeEnabled = true;
    settings.LoadMyData(empty);
    EXPECT_EQ(settings.handedness.value(), KivoHandedness::Right);
    EXPECT_EQ(settings.tapToMoveOption, KivoTapToMoveOption::Auto);
    // The list holds copies of the fields taken after the load, which is enough for reading them.
    for (bool on : {settings.showResultsScreen, settings.isAudioEnabled, settings.cardDraggingEnabled,
                    settings.eventsEnabled, settings.isAutoHintsEnabled, settings.outOfMovesDetectionEnabled})
        EXPECT_TRUE(on);
    for (bool off :
         {settings.backButtonUndo, settings.isReducedAnimationsEnabled, settings.isReducedAudioEnabled,
          settings.swipeToToggleToolbar, settings.isDarkModeEnabled, settings.emphasizedHints,
          settings.skipWinningCardAnimations, settings.gameModeHeaderCollapsed, settings.preferencesHeaderCollapsed,
          settings.visualStylesHeaderCollapsed, settings.informationHeaderCollapsed, settings.dataHeaderCollapsed})
        EXPECT_FALSE(off);
}

TEST_F(UserSettingsTest, SavedValuesComeBackUnderTheirKeysInOrder) {
    KivoUserSettings saved;
    saved.handedness = KivoHandedness::Left;
    saved.tapToMoveOption = KivoTapToMoveOption::On;
    // This one is written but not read back by LoadMyData, as the last check of the test shows.
    saved.isStatusBarEnabled = true;
    saved.isAudioEnabled = false;
    saved.isDarkModeEnabled = true;
    saved.dataHeaderCollapsed = true;
    KivoDictionaryStorage store;
    saved.SaveMyData(store);

    std::vector<std::string> keys;
    for (const auto& [key, value] : store.GetDictionary()) keys.push_back(key);
    // The comparison covers order as well as spelling. A renamed key would make existing saves
    // lose that setting, so a change here is a change of the save format.
    const std::vector<std::string> expected = {"Handedness",
                                               "ShowResultsScreen",
                                               "BackButtonUndo",
                                               "fewerAnimations",
                                               "reducedAudioEnabled",
                                               "statusBar",
                                               "OutOfMovesDetectionEnabled",
                                               "audioEnabled",
                                               "tapToMoveOption",
                                               "cardDraggingEnabled",
                                               "swipeToToggleToolbar",
                                               "SpecialEventsEnabled",
                                               "autoHintsEnabled",
                                               "darkModeEnabled",
                                               "emphasizedHintsKey",
                                               "skipWinningCardAnimations",
                                               "gameModeHeaderCollapsed",
                                               "preferencesHeaderCollapsed",
                                               "visualStylesHeaderCollapsed",
                                               "informationHeaderCollapsed",
                                               "dataHeaderCollapsed"};
    EXPECT_EQ(keys, expected);
    // Left is stored as -1, which can't be mistaken for the fallback 0 given here.
    EXPECT_EQ(store.GetInt("Handedness", 0), -1);

    KivoUserSettings loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.handedness.value(), KivoHandedness::Left);
    EXPECT_EQ(loaded.tapToMoveOption, KivoTapToMoveOption::On);
    EXPECT_FALSE(loaded.isAudioEnabled);
    EXPECT_TRUE(loaded.isDarkModeEnabled);
    EXPECT_TRUE(loaded.dataHeaderCollapsed);
    EXPECT_FALSE(loaded.isStatusBarEnabled) << "the game manager reads the status bar back itself";
}

TEST_F(UserSettingsTest, DamagedNumbersReadAsTheDefaults) {
    KivoDictionaryStorage store;
    store.SetInt("Handedness", 7);
    store.SetInt("tapToMoveOption", 9);
    // Orientation is not part of the save file, so its damaged number goes into the preference
    // store and is read by LoadSupportedOrientation, not by LoadMyData.
    PreferenceStore::instance().SetInt("SupportedUserOrientations", -4);
    KivoUserSettings settings;
    settings.LoadMyData(store);
    settings.LoadSupportedOrientation();
    // Numbers outside the known values, here 7, 9 and -4, are replaced by the default and not cast
    // into the enum.
    EXPECT_EQ(settings.handedness.value(), KivoHandedness::Right);
    EXPECT_EQ(settings.tapToMoveOption, KivoTapToMoveOption::Auto);
    EXPECT_EQ(settings.supportedOrientation, KivoScreenOrientation::Auto);
}

TEST_F(UserSettingsTest, OrientationAndFullScreenOutliveTheSaveFile) {
    KivoUserSettings first;
    first.supportedOrientation = KivoScreenOrientation::Landscape;
    first.androidFullscreenSetting = false;
    KivoDictionaryStorage store;
    // The storage is not used again: this save matters because it also writes orientation and full
    // screen to the preference store.
    first.SaveMyData(store);

    KivoUserSettings next;  // no save file: only the preference store
    next.LoadEnginePrefValues();
    EXPECT_EQ(next.supportedOrientation, KivoScreenOrientation::Landscape);
    EXPECT_FALSE(next.androidFullscreenSetting);

    // Clearing the preferences shows that the values above came from there, since a new object now
    // gets Auto and full screen on.
    PreferenceStore::instance().DeleteAll();
    KivoUserSettings fresh;
    fresh.LoadEnginePrefValues();
    EXPECT_EQ(fresh.supportedOrientation, KivoScreenOrientation::Auto);
    EXPECT_TRUE(fresh.androidFullscreenSetting);
}

TEST_F(UserSettingsTest, LoadingAnnouncesTheHandednessEvenWhenUnchanged) {
    KivoUserSettings settings;
    std::vector<KivoHandedness> heard;
    // Declared after the vector, so it is destroyed before the vector that the callback writes to.
    Lifetime owner;
    settings.handedness.onValueChanged().Subscribe({&owner, [&](KivoHandedness h) { heard.push_back(h); }});
    KivoDictionaryStorage empty;
    settings.LoadMyData(empty);
    // A new object already holds Right and the empty save yields Right again, yet one notification
    // arrives. Listeners can therefore rely on the load to set themselves up.
    EXPECT_EQ(heard, std::vector<KivoHandedness>{KivoHandedness::Right});
}

}  // namespace
