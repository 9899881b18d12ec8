// Framing a picked photo on the shipped screens: the repositioner's limits, turns and answers, the
// preview's two frames, and the whole flow from the UI manager to the files, which never deletes a
// file outside the app's cache folder.
#include <gtest/gtest.h>

#include "support/SharedHost.h"
#include "support/Testing.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Application.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "support/ui/TestUIManager.h"
#include "ui/customise/KivoCustomImagePreview.h"
#include "ui/customise/KivoCustomImageRepositioner.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// Offers no logic, no settings and no data to migrate, so the photo screens have to work here
// without any of them.
class PhotoGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(PhotoGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at file scope; the
// class is still visible, being in the same source file.
REFLECT(PhotoGameManager) {}

namespace {
using T = KivoImagePickerCropTransformation;
using Mode = KivoCustomImageRepositionerElements::RepositionerType;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"portrait", 540, 960}, {"landscape", 960, 540}};

// Tests drive the real screens through `ui` and move time on with Run. The plain pointers lead to
// components in the current scene, so they are replaced whenever Start builds a new one.
class CustomPhotoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override { Start(kShapes[0]); }
    // Drops everything left from an earlier start before building anew, so a test can call it
    // again for another screen shape. Pointers and elements taken before the call must not be used
    // after it.
    void Start(const Shape& shape) {
        // The current pointer is cleared before the object it refers to is destroyed.
        Files::SetCurrent(nullptr);
        files.reset();
        // Comes before the setup below, which it could otherwise undo.
        StaticReset::RunAll();
        // The roots must be set before the reload, which reads from them.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        // The host's surface and the camera each keep a size, and the two must agree.
        SharedHost()->SetSize(shape.width, shape.height);
        Camera::SetScreenSize(shape.width, shape.height);
        files = std::make_unique<Files>(folder.path().string());
        Files::SetCurrent(files.get());
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        gm = Node::Create("GameManager")->AddComponent<PhotoGameManager>();
        // Switched off before the next tick of the loop, so it is there without running as a game.
        gm->setEnabled(false);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {2048, 2048};
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        ui = root->AddComponent<TestUIManager>();
        // The shared definitions name no screens by themselves, so both templates are set before
        // the manager's first update.
        ui->defs->customImagePickerPreviewPath.setAssetPath("Resources/ui/customise/CustomImagePreview.xml");
        ui->defs->customImageRepositionerPath.setAssetPath("Resources/ui/customise/CustomImageRepositioner.xml");
        ui->DoFirstUpdate();
        Run(0.05f);
    }
    void TearDown() override {
        // The picker keeps its last image in static state, which would otherwise carry over into
        // the next test.
        KivoImagePickerHandler::Reset();
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
        Files::SetCurrent(nullptr);
        files.reset();
        // Puts relative roots back, so later tests in the same process don't go on with the ones
        // set in Start.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // Updates the tweens, timers and UI by hand and then ticks the engine, all by the same step.
    // Time is rounded up to whole frames: Run(0.02f) takes two, since one frame is just under
    // 0.017 seconds.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            const KivoTimeVals dt{1.0f / 60, 1.0f / 60};
            tweens->DoUpdate(dt);
            timers->DoUpdate(dt);
            ui->DoUpdate(dt);
            EngineLoop::instance().Tick(1.0 / 60);
        }
    }
    /// A picked photo: its preview copy in the cache folder, unless `previewPath` names another file.
    KivoImagePickerResults Picked(int w, int h, std::string previewPath = {}) {
        auto photo = Texture::Create(w, h);
        // Red rises from left to right, so a turned photo can be told apart in a picture. At a
        // width of 400 it is 40 at x = 0, 140 at x = 200 and 239 at x = 399.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) photo->SetPixel(x, y, Color32{uint8_t(40 + 200 * x / w), 120, 90, 255});
        photo->Apply(false, false);
        if (previewPath.empty()) previewPath = Application::temporaryCachePath() + "/temp_raw_image_preview.png";
        photo->SavePNG(previewPath);
        KivoImagePickerResults results;
        results.pickedFiles = {"file://" + Application::temporaryCachePath() + "/temp_raw_image.png",
                               "file://" + previewPath};
        results.previewTexture = photo;
        return results;
    }
    static KivoCustomImageRepositionerElements& Shown(KivoCustomImageRepositionerController* r) {
        return *r->currentlyDisplayedElement();
    }
    static KivoCustomImagePreviewElements& Shown(KivoCustomImagePreviewController* p) {
        return *p->currentlyDisplayedElement();
    }
    // The frame is drawn even when no picture is kept, so drawing is exercised in every run; the
    // variable just names the folder to save into.
    void Shot(const std::string& name) {
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (name + ".png")).string());
    }

    // Declared before `files`, so it is destroyed after it and the folder outlasts the object
    // working in it.
    TempFolder folder;
    std::unique_ptr<Files> files;
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    PhotoGameManager* gm = nullptr;
    TestUIManager* ui = nullptr;
};

TEST_F(CustomPhotoTest, TheRepositionerKeepsItsLimitsAndTurnsBack) {
    auto* repositioner = ui->ShowCustomImageRepositioner(false);
    ASSERT_TRUE(repositioner);
    const Shared<Texture> photo = Texture::Create(1000, 1000);
    const T fit = KivoImagePickerHandler::GetBestFitCropTransformation({1080, 1920}, photo->size());
    std::vector<T> done;
    repositioner->Configure(
        Mode::Background, {1080, 1920}, photo, true, fit, fit, [&](const T& t) { done.push_back(t); },
        [] { FAIL() << "cancelled"; });
    KivoCustomImageRepositionerElements& e = Shown(repositioner);
    // x and y are the lower limits of the two scales, z and w the upper ones. Both pairs keep the
    // proportion 1920 / 1080 = 1.7778 that a square photo needs here: 0.017778 / 0.01 and 4.4444 /
    // 2.5.
    EXPECT_FLOAT_EQ(e.minMaxScaling.x, 0.017777778f);
    EXPECT_FLOAT_EQ(e.minMaxScaling.y, 0.01f);
    EXPECT_FLOAT_EQ(e.minMaxScaling.z, 4.4444447f);
    EXPECT_FLOAT_EQ(e.minMaxScaling.w, 2.5f);
    EXPECT_FALSE(e.customCardBackFrame->node().activeSelf());
    EXPECT_TRUE(e.ftueView->node().activeSelf());

    e.workingTransformation.scale = {2, 1};
    // The scale was written straight into the element, so the limits have to be worked out again
    // by hand. Upright they come to (scale + 1) / 2: 1.5 for a scale of 2, and 1 for a scale of 1.
    e.CalculateMinMaxPanningValues();
    EXPECT_EQ(e.minMaxPan, Vector2(1.5f, 1));
    e.OnPan({-5, 5});
    // The offset runs against the drag: -5 across pushes it up to the limit of 1.5, and 5 the
    // other way pushes it down to -1.
    EXPECT_EQ(e.workingTransformation.offset, Vector2(1.5f, -1))
        << "a drag moves the photo with the finger, to the limits";

    const Vector2 before = e.workingTransformation.scale;
    e.OnRotateButtonPressed();
    EXPECT_EQ(e.workingTransformation.rotation, 90);
    EXPECT_EQ(e.minMaxPan, e.workingTransformation.scale) << "on its side the limits are the scale";
    EXPECT_TRUE(e.hasDismissedFTUEView) << "turning dismisses the hint";
    // Three more turns complete the circle from 90 back to 0. The scale is changed at each turn,
    // so it returns within rounding and not bit for bit.
    for (int i = 0; i < 3; ++i) e.OnRotateButtonPressed();
    EXPECT_EQ(e.workingTransformation.rotation, 0);
    EXPECT_NEAR(e.workingTransformation.scale.x, before.x, 1e-5);
    EXPECT_NEAR(e.workingTransformation.scale.y, before.y, 1e-5);

    // Zooming stops at each axis's own limit.
    for (int i = 0; i < 40; ++i) e.OnScale(1);
    // Forty steps are more than the range needs, and the surplus ones must leave the scale on the
    // limit.
    EXPECT_FLOAT_EQ(e.workingTransformation.scale.x, 4.4444447f);
    EXPECT_FLOAT_EQ(e.workingTransformation.scale.y, 2.5f);
    for (int i = 0; i < 40; ++i) e.OnScale(-1);
    EXPECT_FLOAT_EQ(e.workingTransformation.scale.x, 0.017777778f);
    EXPECT_FLOAT_EQ(e.workingTransformation.scale.y, 0.01f);

    // The material shows what the element holds.
    Material* material = e.customImage->material().get();
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->GetFloat(KivoImagePickerHandler::CROP_MAT_HORIZONTAL_SCALE_NAME),
                    e.workingTransformation.scale.x);
    // Still the 1.5 reached by the drag: neither the turns nor the zooming changed the horizontal
    // offset.
    EXPECT_FLOAT_EQ(material->GetFloat(KivoImagePickerHandler::CROP_MAT_HORIZONTAL_OFFSET_NAME), 1.5f);

    // Copied before Done is pressed, to compare with what the callback receives.
    const T working = e.workingTransformation;
    e.doneButton->Press();
    e.doneButton->Press();
    ASSERT_EQ(done.size(), 1u) << "a second tap on done does nothing";
    EXPECT_EQ(done[0], working) << "a background crop comes back unchanged";
    EXPECT_TRUE(repositioner->HandleBackButtonPressed()) << "the back key after done cancels nothing";
}

TEST_F(CustomPhotoTest, ACardBackCropIsGivenInTheFramesTerms) {
    auto* repositioner = ui->ShowCustomImageRepositioner(false);
    ASSERT_TRUE(repositioner);
    // The canvas size is used in place of a fixed one, because the expected crop depends on how
    // the card frame compares with the canvas.
    const Vector2 size = ui->GetCanvasSize();
    const Shared<Texture> photo = Texture::Create(800, 600);
    const T fit = KivoImagePickerHandler::GetBestFitCropTransformation(size, photo->size());
    std::vector<T> done;
    repositioner->Configure(Mode::CardBack, size, photo, false, fit, fit, [&](const T& t) { done.push_back(t); }, {});
    // Lets the layout run, so that the frame's rect below has its final size.
    Run(0.05f);
    KivoCustomImageRepositionerElements& e = Shown(repositioner);
    EXPECT_TRUE(e.customCardBackFrame->node().activeSelf());
    EXPECT_TRUE(e.hasDismissedFTUEView);
    e.OnPan({0.1f, 0.05f});
    e.OnRotateButtonPressed();
    // Taken before Done, as the expected result is worked out from the crop on the screen.
    const T working = e.workingTransformation;
    const Rect frame = e.customCardBackFrame->rectTransform()->rect();
    // How many times larger the canvas is than the frame. A canvas 2000 wide over a frame 1000
    // wide gives 2.
    const Vector2 r(size.x / frame.width, size.y / frame.height);
    e.OnDoneButtonPressed();
    ASSERT_EQ(done.size(), 1u);
    // Takes the turn's own factor back out of the scale, leaving the scale that the photo would
    // have upright.
    const Vector2 base(working.scale.x / e.rotationScaleFactor.x, working.scale.y / e.rotationScaleFactor.y);
    // On its side the photo's scale is corrected by the frame's proportions. For a 300 by 400
    // frame with r = 2 and base = 1, x becomes 2 * 300 / 400 = 1.5 and y becomes 2 * 400 / 300 =
    // 2.667.
    EXPECT_NEAR(done[0].scale.x, r.x * base.x * frame.width / frame.height, 1e-4);
    EXPECT_NEAR(done[0].scale.y, r.y * base.y * frame.height / frame.width, 1e-4);
    // Offsets need the size ratio alone, without the correction for proportions.
    EXPECT_NEAR(done[0].offset.x, working.offset.x * r.x, 1e-5);
    EXPECT_NEAR(done[0].offset.y, working.offset.y * r.y, 1e-5);
    EXPECT_EQ(done[0].rotation, 90);
}

TEST_F(CustomPhotoTest, DragAndWheelReachThePhotoAsPanAndZoom) {
    // Each finger is given as a position and its movement. One finger rests at 0 while the other
    // has moved by 100 to 300, so the gap grew from 200 to 300: an inch at 100 dots per inch.
    // Below, the gap shrinks from 200 to 100 and the amount turns negative.
    EXPECT_NEAR(KivoCustomImageView::PinchAmount({300, 0}, {100, 0}, {0, 0}, {0, 0}, 100), 0.25f, 1e-6)
        << "spreading the fingers by an inch grows by a quarter";
    EXPECT_LT(KivoCustomImageView::PinchAmount({100, 0}, {-100, 0}, {0, 0}, {0, 0}, 100), 0);

    auto* repositioner = ui->ShowCustomImageRepositioner(false);
    ASSERT_TRUE(repositioner);
    const Shared<Texture> photo = Texture::Create(1000, 1000);
    const T fit = KivoImagePickerHandler::GetBestFitCropTransformation(ui->GetCanvasSize(), photo->size());
    repositioner->Configure(Mode::Background, ui->GetCanvasSize(), photo, true, fit, fit, {}, {});
    Run(0.05f);
    KivoCustomImageRepositionerElements& e = Shown(repositioner);
    Input::FeedMouseButton(0, true, {100, 300});
    Run(0.02f);
    EXPECT_TRUE(e.hasDismissedFTUEView) << "touching the photo dismisses the hint";
    // Six moves of 18 go from 100 to 208, where the button is released. Running frames between
    // them delivers the drag in pieces, as a hand would.
    for (int i = 1; i <= 6; ++i) {
        Input::FeedMouseMove({100.0f + 18 * i, 300});
        Run(0.02f);
    }
    Input::FeedMouseButton(0, false, {208, 300});
    // Long enough for the hint to fade, which the check on its node relies on.
    Run(0.3f);
    EXPECT_LT(e.workingTransformation.offset.x, 0) << "dragging right moves the photo right";
    // Exactly zero, because the pointer kept to y = 300 throughout.
    EXPECT_EQ(e.workingTransformation.offset.y, 0);
    EXPECT_FALSE(e.ftueView->node().activeSelf()) << "the hint has faded out";

    const Vector2 before = e.workingTransformation.scale;
    // The button is up by now, so this places the pointer over the photo without dragging it.
    Input::FeedMouseMove({270, 500});
    Input::FeedWheel({0, 2});
    Run(0.05f);
    // A wheel step adds a share of the fitted scale, not of the current one, so two steps add
    // exactly twice that share.
    EXPECT_NEAR(e.workingTransformation.scale.y, before.y + fit.scale.y * 2 * KivoCustomImageView::WHEEL_SCALE_STEP,
                1e-5);
}

TEST_F(CustomPhotoTest, TheCardBackFlowSavesClosesAndDeletesOnlyTheCachedCopy) {
    // A second folder, apart from the app's own, standing for a place where users keep their
    // pictures.
    TempFolder user;
    const std::string own = (user / "holiday.png").string();
    // Both passes share one scene and one set of files, and the cached copy must come first: it is
    // accepted and writes CustomBack.png, which the cancelled second pass then expects to find
    // still there.
    for (bool fromCache : {true, false}) {
        SCOPED_TRACE(fromCache ? "a copy in the cache" : "a file of the user's");
        KivoImagePickerResults picked = Picked(400, 300, fromCache ? std::string() : own);
        const std::string preview = picked.pickedFiles.previewFileName.substr(7);
        int set = 0;
        auto* repositioner = ui->ShowCustomCardBackImagePreview(picked, [&] { ++set; });
        ASSERT_TRUE(repositioner);
        Run(0.1f);
        KivoCustomImageRepositionerElements& e = Shown(repositioner);
        EXPECT_EQ(e.repositionerMode, Mode::CardBack);
        EXPECT_FALSE(e.hasDismissedFTUEView) << "the card-back framing starts with its hint";
        if (fromCache) {
            Shot(std::string("custom_card_back_") + (KivoUIManager::isPortrait() ? "portrait" : "landscape"));
            e.doneButton->Press();
        } else {
            e.cancelButton->Press();
        }
        // Leaves time for saving and for the screen to close before the files and views are
        // checked.
        Run(0.6f);
        EXPECT_EQ(set, fromCache ? 1 : 0);
        EXPECT_EQ(files->Exists("CustomBack.png"), true);
        // The accepted copy in the cache is gone, while the user's own file survives.
        EXPECT_EQ(std::filesystem::exists(preview), !fromCache) << preview;
        EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoCustomImageRepositionerController::StaticType()));
        // The picker lets go of the loaded image after accepting and after cancelling alike.
        EXPECT_FALSE(KivoImagePickerHandler::lastLoadedImage());
    }
}

TEST_F(CustomPhotoTest, TheBackgroundPreviewFramesBothOrientationsWithTheirOwnCrops) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        // Rebuilds the scene in this shape, so nothing saved in the static state or shown by the
        // previous pass is left.
        Start(shape);
        KivoImagePickerResults picked = Picked(600, 400);
        int set = 0;
        auto* preview = ui->ShowCustomBackgroundImagePreview(picked, [&] { ++set; });
        ASSERT_TRUE(preview);
        Run(0.5f);
        KivoCustomImagePreviewElements& p = Shown(preview);
        ASSERT_TRUE(p.portraitImage->material());
        EXPECT_NE(p.portraitImage->material(), p.landscapeImage->material()) << "each frame has its own material";
        // The two frames keep the proportions of both orientations, 0.5625 and 1.7778, whichever
        // way the window itself stands.
        EXPECT_FLOAT_EQ(p.portraitFitter->aspectRatio(), 540.0f / 960);
        EXPECT_FLOAT_EQ(p.landscapeFitter->aspectRatio(), 960.0f / 540);
        EXPECT_FLOAT_EQ(p.landscapeImage->material()->GetFloat(KivoImagePickerHandler::CROP_MAT_VERTICAL_SCALE_NAME),
                        preview->landscapeTransformation.scale.y);
        Shot(std::string("custom_photo_preview_") + shape.name);

        // The sideways frame opens the repositioner in its proportions, with the hint the first time only.
        p.landscapeImageButton->Press();
        Run(0.1f);
        // The cast also checks that the repositioner opened on top of the preview.
        auto* first = dynamic_cast<KivoCustomImageRepositionerController*>(ui->GetTopDisplayedView());
        ASSERT_TRUE(first);
        EXPECT_EQ(Shown(first).cachedScreenDimension, preview->cachedLandscapeSize);
        EXPECT_FALSE(Shown(first).hasDismissedFTUEView);
        Shot(std::string("custom_photo_repositioner_") + shape.name);
        Shown(first).OnPan({0.2f, 0});
        Shown(first).doneButton->Press();
        Run(0.1f);
        EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoCustomImageRepositionerController::StaticType()));
        // Panning by 0.2 gives an offset of -0.2, since the offset runs against the drag.
        EXPECT_NEAR(preview->landscapeWorkingTransformation.offset.x, -0.2f, 1e-6);
        // Cropping the sideways frame must leave the upright crop at its starting value.
        EXPECT_EQ(preview->portraitWorkingTransformation, preview->portraitTransformation);
        // The sideways crop turned the window, so the preview may now stand in its other layout.
        KivoCustomImagePreviewElements& q = Shown(preview);
        EXPECT_FLOAT_EQ(q.landscapeImage->material()->GetFloat(KivoImagePickerHandler::CROP_MAT_HORIZONTAL_OFFSET_NAME),
                        -0.2f);
        q.landscapeImageButton->Press();
        Run(0.1f);
        auto* second = dynamic_cast<KivoCustomImageRepositionerController*>(ui->GetTopDisplayedView());
        ASSERT_TRUE(second);
        EXPECT_TRUE(Shown(second).hasDismissedFTUEView);
        EXPECT_NEAR(Shown(second).workingTransformation.offset.x, -0.2f, 1e-6) << "it goes on from the last crop";
        // Leaves the second repositioner through the back key, so the preview is on top again for
        // accepting.
        EXPECT_TRUE(second->HandleBackButtonPressed());
        Run(0.1f);

        // The elements are looked up afresh, because closing the repositioner may have changed the
        // preview's layout again.
        Shown(preview).acceptButton->Press();
        Run(0.6f);
        EXPECT_EQ(set, 1);
        // A single accept writes a picture for each orientation, including the upright one that
        // was never reframed.
        EXPECT_TRUE(files->Exists("CustomBackground_ls.jpg"));
        EXPECT_TRUE(files->Exists("CustomBackground_por.jpg"));
        EXPECT_FALSE(ui->IsViewTypeDisplayed(KivoCustomImagePreviewController::StaticType()));
        EXPECT_FALSE(std::filesystem::exists(picked.pickedFiles.previewFileName.substr(7)));
    }
}
}  // namespace
