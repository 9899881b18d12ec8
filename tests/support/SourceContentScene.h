// A fresh engine on the source tree's content at a phone's size, with the timers and tweens that
// screens run on: a fixture starts it in its set-up and stops it in its tear-down.
#pragma once

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

struct SourceContentScene {
    void Start(int width = 540, int height = 960) {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Camera::SetScreenSize(width, height);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
    }
    static void Stop() {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
};
