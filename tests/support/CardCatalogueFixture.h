/*
 * Each test starts from reset statics, reads its content from the source tree and gets its own
 * file store, then loads the catalogue and takes from it one back and one shadow to use with an
 * unlit material.
 */
#pragma once

// The shipped card catalogue over a temporary data folder, for tests that pack card atlases
// through the offscreen GL context from the baked card art.

#include <gtest/gtest.h>

#include <memory>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Resources.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

class CardCatalogueFixture : public TempFolderTest {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        files = std::make_unique<Files>(temp.path().string());
        Files::SetCurrent(files.get());
        options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
        // A failed load returns from SetUp here, so the lines below never go through a null
        // catalogue; gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(options);
        back = options->GetCardBackForIdOrDefault(0);
        shadow = options->GetShadowDefinitions().front();
        material = Material::Create(Shader::Find("Unlit/Transparent"));
    }
    void TearDown() override {
        // The current Files is set as a raw pointer, while the fixture owns the object and
        // destroys it after TearDown, so it is cleared first to leave no dangling pointer for the
        // next test.
        Files::SetCurrent(nullptr);
        StaticReset::RunAll();
    }
    std::unique_ptr<Files> files;
    Shared<KivoCustomizationOptions> options;
    Shared<KivoCardBackDefinition> back;
    Shared<KivoCardShadowDefinition> shadow;
    Shared<Material> material;
};
