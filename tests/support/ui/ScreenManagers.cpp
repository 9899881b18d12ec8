/*
 * Creates the timers, then the tweens, then the UI root, and hands back plain pointers to
 * components living on those scene nodes.
 */
#include "support/ui/ScreenManagers.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/ui/TestUIManager.h"
#include "ui/tweens/KivoTweenManager.h"

ScreenManagers MakeScreenManagers() {
    ScreenManagers m;
    m.timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    m.tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    m.tweens->DoFirstUpdate();
    // Created with a RectTransform as its transform, which is what makes the static_cast below
    // valid.
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    m.root = static_cast<RectTransform*>(&root->transform());
    m.ui = root->AddComponent<TestUIManager>();
    m.ui->defs = DataAsset::Load<KivoLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
    return m;
}
