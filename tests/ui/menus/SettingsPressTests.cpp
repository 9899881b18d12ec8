// The header's settings button is bound in its template: a press reaches the UI manager's own
// settings operation by name.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
class SettingsCountingUIManager : public KivoUIManagerBase {
    CORVANE_OBJECT(SettingsCountingUIManager, KivoUIManagerBase)
  public:
    int opened = 0;
    void OnSettingButtonPressed() { ++opened; }
};
}  // namespace
REFLECT(SettingsCountingUIManager) {
    r.Op("OnSettingButtonPressed", &SettingsCountingUIManager::OnSettingButtonPressed);
}

TEST(HeaderSettingsPressTest, TheShownSettingsButtonOpensTheSettings) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<SettingsCountingUIManager>();
    auto* header = Instantiate(Template::Load("ui/menus/Header"), root)->GetComponent<KivoHeaderController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    header->Init(&portrait, &phone);
    ASSERT_EQ(header->instancedLayouts.size(), 2u);
    for (const Ref<KivoHeaderElements>& layout : header->instancedLayouts) layout->buttonSettings->Press();
    EXPECT_EQ(ui->opened, 1);  // the hidden layout's button takes no press
    // A callback set by code replaces the listeners, not the binding of the template.
    int byCode = 0;
    header->SetSettingsButtonCallback(Delegate<void()>::Unowned([&] { ++byCode; }));
    header->GetSettingsButton()->Press();
    EXPECT_EQ(byCode, 1);
    EXPECT_EQ(ui->opened, 2);
    SceneManager::instance().Reset();
}
