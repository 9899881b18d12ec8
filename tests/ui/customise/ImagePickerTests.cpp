// The image picker: the fit of a photo into a frame, a pick through the device bridge with its
// answers delivered once, the crop that the cropping material draws, and the files written for a
// custom card back and background, also when a write fails.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/threading/KivoThreadManager.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/JavaBridge.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/customise/KivoImagePickerLogic.h"
#include "util/ui/KivoScreen.h"

namespace {
using T = KivoImagePickerCropTransformation;
using Handler = KivoImagePickerHandler;

// The least that makes a concrete game manager. It returns null for the logic and the settings, so
// only the image download and the device's answers may be used through it.
class PickerGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(PickerGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
}  // namespace

REFLECT(PickerGameManager) {}

namespace {
// Any two of these differ by at least 140 in some channel, far beyond the tolerance of Near, so
// one quarter cannot pass for another.
const Color32 RED{220, 30, 30, 255}, BLUE{30, 60, 220, 255}, GREEN{30, 200, 60, 255}, WHITE{250, 250, 250, 255};

/// A photo in four quarters: red bottom-left, blue bottom-right, green top-left, white top-right.
Shared<Texture> Quarters(int w = 8, int h = 8) {
    auto t = Texture::Create(w, h);
    // Row 0 is the bottom row. At 8 by 8, columns 0 to 3 of rows 0 to 3 are red, and columns 4 to
    // 7 of the same rows are blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, y < h / 2 ? (x < w / 2 ? RED : BLUE) : (x < w / 2 ? GREEN : WHITE));
    // Without smoothing the colours stay pure right up to the borders between the quarters.
    t->setFilterMode(FilterMode::Point);
    t->Apply(false, false);
    return t;
}

// Compares all four channels, alpha included, so a clear pixel never matches a solid one. A
// difference of 23 passes and one of 24 does not.
bool Near(Color32 a, Color32 b) {
    auto d = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    return d(a.r, b.r) < 24 && d(a.g, b.g) < 24 && d(a.b, b.b) < 24 && d(a.a, b.a) < 24;
}

// Plays both sides of a pick: a fake Java class records what the device is asked, and Answer sends
// back what the device would say. Files go to a temporary folder, where Read and Image find them.
class ImagePickerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        files = std::make_unique<Files>(folder.path().string());
        // The handler writes through the current Files, so this call decides that its output lands
        // in the temporary folder.
        Files::SetCurrent(files.get());
        gm = Node::Create("GameManager")->AddComponent<PickerGameManager>();
        gm->setEnabled(false);  // only its image download is used here
        // Registered under the class name that the Android logic looks up. Show opens nothing; it
        // notes title, size and output name in one string, and the test answers later by itself.
        auto picker = MakeShared<JavaClass>(KivoAndroidImagePickerLogic::ANDROID_PICKER_CLASS_NAME);
        picker->DefineStatic("Show", [this](const JavaArgs& a) {
            shown.push_back(a[0].AsString() + "|" + std::to_string(a[1].AsInt()) + "|" + a[2].AsString());
            return JavaValue();
        });
        JavaBridge::RegisterClass(picker);
    }
    void TearDown() override {
        // The handler is reset first, and then the bridge, whose registered function holds a
        // pointer to this fixture.
        Handler::Reset();
        JavaBridge::Reset();
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // The global pointer is cleared before the object it points to is deleted.
        Files::SetCurrent(nullptr);
        files.reset();
    }
    /// What the device answers reaches the main thread, and the preview is read.
    void Answer(const std::string& source, const std::string& preview) {
        // Three steps in a fixed order: the answer is queued, draining the queue handles it on
        // this thread, and running the pending work delivers the preview's outcome. Leaving out a
        // step would leave the callbacks waiting.
        Handler::imagePickerLogic().OnImagePicked(source, preview);
        KivoThreadManager::DrainKivoUpdateQueue();
        MainThread::RunPending();
    }
    std::string WritePhoto(const std::string& name, const Texture& photo) {
        const std::vector<uint8_t> png = photo.EncodeToPNG();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its address is returned.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return "file://" + (folder / name).string();
    }
    // Records the preview's address and the width of the texture, so a test can see which picture
    // was read. The list is held by reference and must outlive the pick.
    Handler::OnImageLoadedCB Loaded(std::vector<std::string>& into) {
        return [&into](const KivoImagePickerResults& r) {
            into.push_back(r.pickedFiles.previewFileName + "|" + std::to_string(r.previewTexture->width()));
        };
    }
    Handler::OnImagePickFailedCB Failed(std::vector<std::string>& into) {
        return [&into](const std::string& message) { into.push_back(message); };
    }
    std::optional<std::string> Read(const std::string& name) { return files->Read(name); }
    Shared<Texture> Image(const std::string& name) { return Texture::Load(files->PathOf(name)); }

    TempFolder folder;
    std::unique_ptr<Files> files;
    PickerGameManager* gm = nullptr;
    // One entry for each call of Show, its three arguments joined by a bar.
    std::vector<std::string> shown;
};

TEST(ImagePickerFit, TheFrameShapeChoosesTheRule) {
    // A portrait frame keeps y at 1 and fits by height: a 3000 by 2000 photo in 1000 by 2000
    // becomes 3000 wide, hence x 3. Other frames keep x at 1 and fit by width: a 1000 by 3000
    // photo in 2000 by 1000 becomes 6000 high, hence y 6.
    struct Case {
        Vector2 display, image, scale;
    } cases[] = {
        {{1000, 2000}, {3000, 2000}, {3, 1}},
        {{2000, 1000}, {1000, 3000}, {1, 6}},
        {{1000, 1000}, {2000, 1000}, {1, 0.5f}},  // square: by the width
        {{1080, 1920}, {1000, 1000}, {1.7777778f, 1}},
    };
    for (const Case& c : cases) {
        const T t = Handler::GetBestFitCropTransformation(c.display, c.image);
        EXPECT_FLOAT_EQ(t.scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(t.scale.y, c.scale.y);
        EXPECT_EQ(t.rotation, 0);
        EXPECT_EQ(t.offset, Vector2(0, 0));
    }
    // An angle of 90.5 still counts as a quarter turn, so the angle is not compared exactly. Half
    // a turn does not count, as it leaves width and height where they are.
    EXPECT_TRUE((T{{1, 1}, 90.5f, {}}).IsQuarterTurned());
    EXPECT_TRUE((T{{1, 1}, 270, {}}).IsQuarterTurned());
    EXPECT_FALSE((T{{1, 1}, 180, {}}).IsQuarterTurned());
}

TEST_F(ImagePickerTest, APickAsksTheDeviceAndDeliversThePhotoOnce) {
    std::vector<std::string> loaded, failed;
    // The last callback is for a refused permission and must not be called here, so it fails the
    // test if it is.
    Handler::PickImage("Choose a photo", 2048, Loaded(loaded), Failed(failed), [] { FAIL() << "permission"; });
    EXPECT_EQ(shown, std::vector<std::string>{"Choose a photo|2048|temp_raw_image.png"});
    const std::string preview = WritePhoto("picked_preview.png", *Quarters(16, 8));
    // The source file does not exist, which does no harm: only the preview is read here. Its width
    // of 16 identifies it in the record.
    Answer("file:///elsewhere/picked.png", preview);
    EXPECT_EQ(loaded, std::vector<std::string>{preview + "|16"});
    ASSERT_TRUE(Handler::lastLoadedImage());
    EXPECT_EQ(Handler::lastLoadedImage()->wrapMode(), WrapMode::Clamp);
    // The first answer used up the callbacks, so the same answer again changes nothing.
    Answer("file:///elsewhere/picked.png", preview);
    EXPECT_EQ(loaded.size(), 1u) << "a late answer finds no callback";
    EXPECT_TRUE(failed.empty());
    Handler::CleanupLastLoadedImage();
    EXPECT_FALSE(Handler::lastLoadedImage());
}

TEST_F(ImagePickerTest, ASecondPickTakesOverAndFailuresCarryTheirMessage) {
    std::vector<std::string> first, second, failed;
    Handler::PickImage("a", 64, Loaded(first), Failed(failed), {});
    // Both picks are open at this point. The second replaces the callbacks of the first, and the
    // single answer below reaches only the second.
    Handler::PickImage("b", 64, Loaded(second), Failed(failed), {});
    const std::string preview = WritePhoto("p.png", *Quarters());
    Answer("file://x", preview);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);

    Handler::PickImage("c", 64, Loaded(first), Failed(failed), {});
    // An empty preview address means that nothing was selected, which is reported as a failure
    // with its own message.
    Answer("file://x", "");
    Handler::PickImage("d", 64, Loaded(first), Failed(failed), {});
    // The file exists but holds no image, so the pick fails at decoding and not at reading.
    std::ofstream(folder / "notes.png") << "not a picture";
    {
        // The block limits the expected error to this one answer.
        ExpectErrors guard{"Cannot decode image"};
        Answer("file://x", "file://" + (folder / "notes.png").string());
    }
    Handler::PickImage("e", 64, Loaded(first), Failed(failed), {});
    Handler::imagePickerLogic().OnImagePickerFailed("cancelled");
    // A failure sent by the device involves no file, so draining the queue is enough to deliver
    // it.
    KivoThreadManager::DrainKivoUpdateQueue();
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0], "No image selected!");
    EXPECT_EQ(failed[1], "The downloaded data is not an image");
    EXPECT_EQ(failed[2], "cancelled");
    EXPECT_TRUE(first.empty());
}

TEST_F(ImagePickerTest, AMalformedAnswerOfTheDeviceEndsThePick) {
    std::vector<std::string> loaded, failed;
    Handler::PickImage("a", 64, Loaded(loaded), Failed(failed), {});
    {
        ExpectErrors guard{"Malformed data paths"};
        // The answer enters through the game manager as one string with its parts separated by
        // commas. A single part cannot be split, and the pick must end with a failure instead of
        // staying open.
        gm->OnImagePickerSucceeded("only-one-path");
    }
    KivoThreadManager::DrainKivoUpdateQueue();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Malformed"), std::string::npos);

    const std::string preview = WritePhoto("p.png", *Quarters());
    Handler::PickImage("b", 64, Loaded(loaded), Failed(failed), {});
    gm->OnImagePickerSucceeded("/x/source.png,-," + preview.substr(7));
    KivoThreadManager::DrainKivoUpdateQueue();
    MainThread::RunPending();
    EXPECT_EQ(loaded, std::vector<std::string>{preview + "|8"});
}

TEST(ImagePickerUnsupported, FailsAtOnceAndCreatesNothing) {
    KivoUnsupportedImagePickerLogic logic;
    EXPECT_TRUE(logic.HasPermissions());
    std::string message;
    // The failure arrives before Show returns, as no queue is drained before the message is
    // checked.
    logic.Show("t", 64, "o", {}, [&](const std::string& m) { message = m; });
    EXPECT_EQ(message, "Unsupported platform!");
    int answers = 0;
    const KivoImagePickerCropParams params(Texture::White(), "", T{});
    // A refusal adds 1 and a success 10, so a total of 2 means that both calls answered exactly
    // once, and both with a refusal.
    logic.CreateCustomCardBack(params, [&](bool created) { answers += created ? 10 : 1; });
    logic.CreateCustomBackground(params, [&](bool created) { answers += created ? 10 : 1; });
    EXPECT_EQ(answers, 2);
}

TEST_F(ImagePickerTest, TheCroppingMaterialMovesTurnsAndScalesThePhoto) {
    auto material = Resources::Load<Material>(Handler::BACKGROUND_CROPPER_MATERIAL_NAME);
    ASSERT_TRUE(material);
    const Shared<Texture> photo = Quarters();
    // The crop moves the photo and the frame stays. With an offset of 0.5, frame point 0.25 shows
    // photo point 0.75, in the blue quarter. At scale 2, point 0.4 shows 0.45, still red; at scale
    // 0.5, point 0.1 would need -0.3, which lies outside and stays clear.
    struct Case {
        const char* name;
        T crop;
        Vector2 at;  // a point of the frame, 0..1
        Color32 expected;
    } cases[] = {
        {"identity, bottom left", T{}, {0.25f, 0.25f}, RED},
        {"identity, top right", T{}, {0.75f, 0.75f}, WHITE},
        {"a quarter clockwise puts the top left at the top right", T{{1, 1}, 90, {}}, {0.75f, 0.75f}, GREEN},
        {"half a turn", T{{1, 1}, 180, {}}, {0.25f, 0.25f}, WHITE},
        {"moved by half a frame to the left", T{{1, 1}, 0, {0.5f, 0}}, {0.25f, 0.25f}, BLUE},
        {"twice the size shows the middle", T{{2, 2}, 0, {}}, {0.4f, 0.4f}, RED},
        {"outside the photo the frame stays clear", T{{0.5f, 0.5f}, 0, {}}, {0.1f, 0.1f}, Color32{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shared<Texture> out = Handler::CreateCustomImage(photo, *material, c.crop, TextureFormat::RGBA32, 40, 40);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->name, Handler::GENERATED_IMAGE_NAME);
        // The fraction becomes a pixel of the 40 by 40 image: 0.25 is pixel 10 and 0.75 is pixel
        // 30, both in the middle of a quarter.
        const Color32 got = out->GetPixel32(static_cast<int>(c.at.x * 40), static_cast<int>(c.at.y * 40));
        EXPECT_TRUE(Near(got, c.expected)) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST_F(ImagePickerTest, ACardBackIsCutToTheCardAndWrittenInPlace) {
    std::vector<int> answers;
    Handler::CropAndSaveCustomCardBack(KivoImagePickerCropParams(Quarters(), "", T{}),
                                       [&](bool created) { answers.push_back(created); });
    // Nothing is drained before this check, so the answer has to come before the call returns.
    ASSERT_EQ(answers, std::vector<int>{1});
    Shared<Texture> back = Image("CustomBack.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 102);
    EXPECT_EQ(back->height(), 152);
    EXPECT_EQ(back->GetPixel32(0, 0).a, 0) << "rounded corners stay clear";
    // The card's middle is at 51, 76, so this pixel lies in the bottom-left quarter and the next
    // one in the top-right.
    EXPECT_TRUE(Near(back->GetPixel32(30, 40), RED));
    EXPECT_TRUE(Near(back->GetPixel32(72, 110), WHITE));
    // The picture is written under this temporary name first and then takes its final name, so no
    // temporary may remain after a success.
    EXPECT_FALSE(files->Exists("CustomBack_temp.png"));

    // A write that fails is reported, and the earlier back is left whole.
    const std::string before = *Read("CustomBack.png");
    // A directory under the temporary name makes the write fail at that step.
    std::filesystem::create_directory(folder / "CustomBack_temp.png");
    {
        ExpectErrors guard{"CustomBack_temp.png"};
        // The photo has another size and is turned, so if it did replace the old back, the
        // comparison of the bytes below would show it.
        Handler::CropAndSaveCustomCardBack(KivoImagePickerCropParams(Quarters(4, 4), "", T{{1, 1}, 90, {}}),
                                           [&](bool created) { answers.push_back(created); });
    }
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_EQ(Read("CustomBack.png"), before);
}

TEST_F(ImagePickerTest, ABackgroundIsWrittenForBothOrientationsOrNotAtAll) {
    const T crop{{1, 1}, 0, {}};
    std::vector<int> answers;
    // The crop is passed twice because the two orientations each have their own.
    Handler::CropAndSaveCustomBackground(KivoImagePickerCropParams(Quarters(), "", crop, crop),
                                         [&](bool created) { answers.push_back(created); });
    ASSERT_EQ(answers, std::vector<int>{1});
    // The expected sizes come from the longer and shorter side, so they hold however the screen is
    // turned during the test.
    const int longSide = std::max(KivoScreen::width(), KivoScreen::height());
    const int shortSide = std::min(KivoScreen::width(), KivoScreen::height());
    struct Expected {
        const char* file;
        int w, h;
    } expected[] = {{"CustomBackground_ls.jpg", longSide, shortSide},
                    {"CustomBackground_ls_thumb.jpg", 256, 256},
                    {"CustomBackground_por.jpg", shortSide, longSide},
                    {"CustomBackground_por_thumb.jpg", 256, 256}};
    std::vector<std::string> before;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        Shared<Texture> image = Image(e.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), e.w);
        EXPECT_EQ(image->height(), e.h);
        // Kept in the order of the expected list, since the comparison after the failed write
        // pairs the two by index.
        before.push_back(*Read(e.file));
    }
    // A newly made definition is already active, so it goes by the files just written and not by
    // any state handed to it.
    EXPECT_TRUE(KivoCustomBackgroundDefinition().IsActive());

    // One of the four new pictures cannot be written: the four old ones all stay, no temporary is left.
    std::filesystem::create_directory(folder / "CustomBackground_por_temp_thumb.jpg");
    {
        ExpectErrors guard{"CustomBackground_por_temp_thumb.jpg"};
        Handler::CropAndSaveCustomBackground(KivoImagePickerCropParams(Quarters(4, 4), "", crop, crop),
                                             [&](bool created) { answers.push_back(created); });
    }
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Read(expected[i].file), before[i]) << expected[i].file;
    // The fourth temporary name is left out, because the directory that the test made is still
    // there under it.
    for (const char* temp :
         {"CustomBackground_ls_temp.jpg", "CustomBackground_ls_temp_thumb.jpg", "CustomBackground_por_temp.jpg"})
        EXPECT_FALSE(files->Exists(temp)) << temp;
}

TEST_F(ImagePickerTest, DeletingTheCustomImagesRemovesEveryPhotoFile) {
    Handler::DeleteCustomImages();  // none there: nothing to say
    // The content does not matter, since the files are removed by name. Other.png stands for a
    // file that is not a custom picture and has to survive.
    for (const char* name : {"CustomBackground_ls.jpg", "CustomBackground_ls_thumb.jpg", "CustomBackground_por.jpg",
                             "CustomBackground_por_thumb.jpg", "CustomBack.png", "Other.png"})
        files->Write(name, "x");
    Handler::DeleteCustomImages();
    for (const char* name : {"CustomBackground_ls.jpg", "CustomBackground_ls_thumb.jpg", "CustomBackground_por.jpg",
                             "CustomBackground_por_thumb.jpg", "CustomBack.png"})
        EXPECT_FALSE(files->Exists(name)) << name;
    EXPECT_TRUE(files->Exists("Other.png"));
}
}  // namespace
