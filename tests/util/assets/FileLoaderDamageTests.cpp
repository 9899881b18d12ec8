#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "support/Testing.h"
#include "util/assets/KivoAsset.h"

namespace {

class FileLoaderDamageTest : public TempFolderTest {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
    void TearDown() override { StaticReset::RunAll(); }
};

// A download cut short, or a server's error page saved under the picture's name, is no picture:
// the caller gets a handle without a texture and nothing is counted.
TEST_F(FileLoaderDamageTest, AFileThatIsNoPictureGivesAnEmptyHandle) {
    for (std::string_view bytes :
         {std::string_view("<html>503</html>"), std::string_view("\x89PNG\r\n\x1a\n", 8), std::string_view()}) {
        auto file = (temp / "art.png").string();
        std::ofstream(file, std::ios::binary) << bytes;
        ExpectErrors logged({""});
        auto handle = KivoFileAssetLoader::LoadTexture<Texture>(file);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->asset(), nullptr);
        EXPECT_EQ(handle->filePathCacheKey, "");
        EXPECT_EQ(KivoFileAssetLoader::fileAssetRefCounter().Count(), 0);
        handle->Unload();
    }
}

}  // namespace
