/*
 * Sizes, tints and wires one layout of a map screen, and takes the steps around it that both map
 * screens share. ConfigureCommon records the laid-out background heights, and UpdateSafeAreas
 * later adds the screen's insets to them, so configuring comes first. ApplySafeArea works out
 * those insets for the displayed layout, and FitScrollAreaMask then copies the resulting scroll
 * area onto the mask. The camera lists may hold null entries, which SetCamerasActive skips.
 */
#include "events/framework/maps/screens/KivoSagaMapScreenElementsBase.h"

#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/framework/maps/progression/KivoSagaMapProgressionElement.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoSagaMapScreenElementsBase) {
    using E = KivoSagaMapScreenElementsBase;
    // The scroll area alone is marked required. The other references may be empty in a given
    // layout, so the methods below test them before use.
    r.Field("scrollArea", &E::scrollArea).Required();
    r.Field("progressionElement", &E::progressionElement);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("headerBackgroundRect", &E::headerBackgroundRect);
    r.Field("footerBackgroundRect", &E::footerBackgroundRect);
    r.Field("headerContentRects", &E::headerContentRects);
    r.Field("footerContentRect", &E::footerContentRect);
    r.Field("headerImage", &E::headerImage);
    r.Field("subheaderImage", &E::subheaderImage);
    r.Field("footerImage", &E::footerImage);
    r.Field("homeButtonImage", &E::homeButtonImage);
    r.Field("progressionBarImage", &E::progressionBarImage);
    r.Field("dividerImages", &E::dividerImages);
    r.Field("settingsButton", &E::settingsButton);
    r.Field("goalsButton", &E::goalsButton);
    r.Field("buttonHome", &E::buttonHome);
    r.Field("buttonPlay", &E::buttonPlay);
    r.Field("buttonPlayAD", &E::buttonPlayAD);
}

namespace {
void Tint(const Ref<Image>& image, const Color& color) {
    if (image) image->setColor(color);
}

// A missing rect counts as height 0.
float RectHeight(const Ref<RectTransform>& rect) { return rect ? rect->rect().height : 0; }

void SetHeight(const Ref<RectTransform>& rect, float height) {
    if (rect) rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
}

// Offsets are measured from the anchors, so the right inset is negated: left 40 and right 20 give
// x offsets of 40 and -20. The y offsets are passed back unchanged to keep the row's vertical
// place.
void InsetSides(RectTransform& rect, float left, float right) {
    rect.setOffsetMin({left, rect.offsetMin().y});
    rect.setOffsetMax({-right, rect.offsetMax().y});
}
}  // namespace

// The heights must be read before any safe area is applied. Read after a top inset of 50, a header
// of 200 would be recorded as 250, and the next UpdateSafeAreas would add the inset again.
void KivoSagaMapScreenElementsBase::ConfigureCommon(KivoIProgressionElementsDataSource* progressionDataSource) {
    if (progressionElement) progressionElement->Init(progressionDataSource);
    headerBackgroundHeight = RectHeight(headerBackgroundRect);
    footerBackgroundHeight = RectHeight(footerBackgroundRect);
}

void KivoSagaMapScreenElementsBase::TintCommon(Color header, Color footer, Color subheader, Color homeButton,
                                               Color progressionBar, Color divider) {
    Tint(headerImage, header);
    Tint(footerImage, footer);
    Tint(subheaderImage, subheader);
    Tint(homeButtonImage, homeButton);
    Tint(progressionBarImage, progressionBar);
    for (const Ref<Image>& line : dividerImages) Tint(line, divider);
}

// Listeners are added to those already there, so a second call on the same layout would make one
// click run its action twice.
void KivoSagaMapScreenElementsBase::ConfigureCommonButtons(Delegate<void()> play, Delegate<void()> home,
                                                           Delegate<void()> settings, Delegate<void()> goals) {
    if (buttonPlay) buttonPlay->onClick.AddListener(std::move(play));
    if (buttonHome) buttonHome->onClick.AddListener(std::move(home));
    if (settingsButton) settingsButton->onClick.AddListener(std::move(settings));
    if (goalsButton) goalsButton->onClick.AddListener(std::move(goals));
}

// Runs before the first GleamPlayButton, which writes into whatever material the image holds at
// that moment. A target graphic that is not an Image, or has no material, is left as it is.
void KivoSagaMapScreenElementsBase::UsePlayButtonMaterialOfItsOwn() {
    if (!buttonPlay) return;
    if (auto* image = dynamic_cast<Image*>(buttonPlay->targetGraphic.get()); image && image->material())
        image->setMaterial(Material::Copy(*image->material()));
}

// A disabled button never gleams: enabled false with gleaming true still sets the speed to 0.
void KivoSagaMapScreenElementsBase::EnablePlayButton(bool enabled, bool gleaming) {
    if (buttonPlay) buttonPlay->setInteractable(enabled);
    GleamPlayButton(enabled && gleaming);
}

void KivoSagaMapScreenElementsBase::GleamPlayButton(bool pulse) {
    if (!buttonPlay) return;
    auto* image = dynamic_cast<Image*>(buttonPlay->targetGraphic.get());
    if (!image || !image->material()) return;
    // The speed stays in the material until the next call, so stopping the gleam takes an explicit
    // 0.
    image->material()->SetFloat("_GleamSpeed", pulse ? GLEAM_SPEED : 0.0f);
}

void KivoSagaMapScreenElementsBase::SetPlayButtonText(const std::string& text, bool showAdIcon) {
    if (buttonPlay && buttonPlay->label) {
        buttonPlay->label->setText(text);
        // The video icon takes its room off the words' right, so words and icon stand centred
        // together instead of the icon butting the words' last letter.
        if (RectTransform* words = buttonPlay->label->rectTransform()) {
            // Recorded on the first call only. Reading it again later would include the room
            // already taken for the icon, and the words would shrink with every update.
            if (!playLabelRightInset_) playLabelRightInset_ = words->offsetMax().x;
            float iconRoom = 0;
            if (showAdIcon && buttonPlayAD)
                if (auto* icon = buttonPlayAD->GetComponent<RectTransform>())
                    iconRoom = icon->rect().width + kPlayIconGap;
            // With a laid-out offset of -20 and an icon 60 wide, the right edge moves to -20 - (60
            // + 24) = -104. Without the icon it returns to -20.
            words->setOffsetMax({*playLabelRightInset_ - iconRoom, words->offsetMax().y});
        }
    }
    // Stands outside the label test, so the icon is switched even on a layout whose button has no
    // label.
    if (buttonPlayAD) buttonPlayAD->SetActive(showAdIcon);
}

void KivoSagaMapScreenElementsBase::SetTimeLeftString(const std::string& text) {
    if (textCountdownTimer) textCountdownTimer->setText(text);
}

// The backgrounds grow by the insets to reach the screen's edges, while the content rows and the
// scroll area keep inside them. Sizes start from the recorded heights, so repeated calls do not
// add up.
void KivoSagaMapScreenElementsBase::UpdateSafeAreas(float top, float bottom, float left, float right) {
    SetHeight(headerBackgroundRect, headerBackgroundHeight + top);
    // The scroll area starts below the rows, not below the header background: a top inset of 50
    // and rows of 100 and 40 give 190. Missing rows take no room.
    float topOffset = top;
    for (const Ref<RectTransform>& row : headerContentRects) {
        if (!row) continue;
        InsetSides(*row, left, right);
        topOffset += row->rect().height;
    }
    SetHeight(footerBackgroundRect, footerBackgroundHeight + bottom);
    if (footerContentRect) InsetSides(*footerContentRect, left, right);
    if (scrollArea) {
        // The lower edge is measured up from the bottom and the upper edge down from the top,
        // hence the minus signs. A footer of 120 with a bottom inset of 30 lifts the lower edge to
        // 150.
        scrollArea->setOffsetMin({left, footerBackgroundHeight + bottom});
        scrollArea->setOffsetMax({-right, -topOffset});
    }
}

void KivoSagaMapScreenElementsBase::HandleViewWillBeDismissed() {
    // The fade's callback holds this request and its source itself and does not touch the element,
    // so it can go on after the view is dismissed.
    Shared<KivoAudioRequest> request = confettiFlutterAudioRequest;
    if (!request) return;
    Ref<AudioSource> source = request->usedAudioSource();
    if (!source || !source->isPlaying()) return;
    // The volume is taken once and each step scales from it: starting at 0.8, a factor of 0.25
    // gives 0.6. Scaling the current volume instead would compound the steps.
    const float from = source->volume();
    // The flutter may end within the fade, its pooled source going back to sound for another
    // request: the fade follows the flutter's request, not the source.
    auto fade = MakeShared<KivoGenericTweener>(
        [request, source, from](float factor, bool) {
            if (source && source->isPlaying() && request->usedAudioSource() == source)
                source->setVolume(from * (1 - factor));
        },
        CONFETTI_FADE_SECONDS);
    fade->Start();
}

// ---------------------------------------------------------------- the screens' shared steps

void KivoSagaMapScreenSupport::ApplySafeArea(KivoSagaMapScreenElementsBase* element) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!element || !ui) return;
    const Rect safe = KivoUtil::GetSafeAreaInUISpace();
    const Vector2 canvas = ui->GetCanvasSize();
    // The safe rect is measured from the bottom left, so top and right are what remains of the
    // canvas. With a canvas 2000 high and a safe rect at y 60 with height 1840, the top inset is
    // 100 and the bottom 60.
    element->UpdateSafeAreas(canvas.y - (safe.y + safe.height), safe.y, safe.x, canvas.x - (safe.x + safe.width));
}

void KivoSagaMapScreenSupport::FitScrollAreaMask(RectTransform* mask, KivoSagaMapScreenElementsBase* element) {
    if (!element) return;
    std::vector<LayoutGroup*> groups = element->node().GetComponentsInChildren<LayoutGroup>();
    // Going backwards through the list lets nested groups settle before the groups that contain
    // them. This happens even without a mask.
    for (size_t i = groups.size(); i-- > 0;)
        if (auto* rect = groups[i]->node().transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (!mask || !element->scrollArea) return;
    const auto corners = element->scrollArea->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the scroll
    // area's pivot. The mask lands on it when its own pivot is centred.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    mask->setPosition(centre);
    // This size is in the scroll area's local units while the position is in world space, so the
    // mask fits only if both have the same scale.
    const Vector2 size = element->scrollArea->rect().size();
    mask->SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    mask->SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

// The list has one entry even without a game manager, and that entry is then null.
std::vector<Camera*> KivoSagaMapScreenSupport::GetGameCameras() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return {game ? game->gameCamera.get() : nullptr};
}

// The game camera is in this list as well as in GetGameCameras, so switching one list off affects
// the other.
std::vector<Camera*> KivoSagaMapScreenSupport::GetPersistentCameras() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return {ui ? ui->uiCamera.get() : nullptr, game ? game->gameCamera.get() : nullptr};
}

void KivoSagaMapScreenSupport::SetCamerasActive(const std::vector<Camera*>& cameras, bool active) {
    // Switches the camera's whole node, so whatever else sits on or under it goes with it.
    for (Camera* camera : cameras)
        if (camera) camera->node().SetActive(active);
}

void KivoSagaMapScreenSupport::HideTableUnderMap() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        if (ui->inGameHeader) ui->inGameHeader->node().SetActive(false);
        ui->ShowHUD(false);
    }
    // Looked up apart from the UI manager, so hints are cleared even when there is no UI to hide.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (KivoHintManager* hints = logic ? logic->hintManagerBase() : nullptr) hints->ClearHints();
}
