/*
 * Holds the player's settings as plain public members, with one pair of methods for the save file
 * and another for the engine's preference store. Derived classes can adjust certain defaults and
 * the way the orientation is loaded.
 */
#pragma once
#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"
#include "util/containers/KivoWatchedValue.h"

// Declaring the scoped enums is enough to store them here, as their underlying type is int.
enum class KivoHandedness;
enum class KivoScreenOrientation;

// The numbers are written to the save file, so existing ones must keep their meaning, and
// LoadMyData accepts 0 to 2 only.
enum class KivoTapToMoveOption { Auto = 0, Off = 1, On = 2 };
ENUM_NAMES(KivoTapToMoveOption, Auto, Off, On)

/// The player's framework settings. Everything lives in the save file, except the supported
/// orientation and the full-screen switch, which the engine's preference store keeps so that
/// they apply before the save file is read.
class KivoUserSettings : public KivoISaveable {
  public:
    static constexpr const char* SupportedOrientationKey = "SupportedUserOrientations";
    static constexpr const char* AndroidFullscreenKey = "AndroidFullscreen";

    KivoUserSettings();
    ~KivoUserSettings() override = default;

    KivoWatchedValue<KivoHandedness> handedness;
    KivoScreenOrientation supportedOrientation;
    // Also the fallback for the first load, when the preference store has no entry yet.
    bool androidFullscreenSetting = true;
    bool showResultsScreen = true;
    bool backButtonUndo = false;
    bool isReducedAnimationsEnabled = false;
    bool isReducedAudioEnabled = false;
    bool isStatusBarEnabled = false;
    bool outOfMovesDetectionEnabled = false;
    // The initial value holds only until LoadMyData, which uses true when nothing is stored.
    bool isAudioEnabled = false;
    KivoTapToMoveOption tapToMoveOption = KivoTapToMoveOption::Auto;
    bool cardDraggingEnabled = false;
    bool swipeToToggleToolbar = false;
    bool eventsEnabled = false;
    bool isAutoHintsEnabled = false;
    bool isDarkModeEnabled = false;
    bool emphasizedHints = false;
    bool skipWinningCardAnimations = false;
    bool gameModeHeaderCollapsed = false;
    bool preferencesHeaderCollapsed = false;
    bool visualStylesHeaderCollapsed = false;
    bool informationHeaderCollapsed = false;
    bool dataHeaderCollapsed = false;

    // LoadMyData uses this and the next method for saves that lack the key.
    virtual bool outOfMovesDetectionDefaultValue() const { return true; }
    virtual bool swipeToToggleToolbarDefaultValue() const { return false; }
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void LoadSupportedOrientation();

    void SaveEnginePrefValues();
    void LoadEnginePrefValues();
};
