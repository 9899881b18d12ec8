#pragma once
// The managers a screen test stands on: the timers, the tweens after their first update, and a test
// UI manager on a canvas of its own with the game's lazy definitions (null when they fail to load).
class KivoTimerManager;
class KivoTweenManager;
class RectTransform;
class TestUIManager;

struct ScreenManagers {
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    RectTransform* root = nullptr;
};

ScreenManagers MakeScreenManagers();
