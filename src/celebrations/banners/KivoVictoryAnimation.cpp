/*
 * Fills, sizes and places the victory banner. Texts are set first; KeepOffTable then measures the
 * ribbon at full size, lifts the content and, where boxes still stand beside the middle, narrows
 * by the share from ShareBetween and lifts again. The order matters because Narrow measures the
 * rendered labels. The first layout seen is kept in narrowed_, so each showing starts from the
 * same measures. The quick banner also corrects its top edge for the safe area, the device and the
 * orientation, each time from a stored original offset.
 */
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "ui/views/KivoToastManager.h"

#include <algorithm>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"

// Only the clip and its player are required. The labels, nodes and transforms may be missing, and
// the methods below test each of them for null before using it.
REFLECT(KivoVictoryAnimation) {
    using V = KivoVictoryAnimation;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_victoryAnimationClip", &V::_victoryAnimationClip).Required();
    r.Field("_victoryAnimation", &V::_victoryAnimation).Required();
    r.Field("_iconAnimation", &V::_iconAnimation);
    r.Field("goldenMaterial", &V::goldenMaterial);
    r.Field("goldenBackMaterial", &V::goldenBackMaterial);
    r.Field("blueMaterial", &V::blueMaterial);
    r.Field("blueBackMaterial", &V::blueBackMaterial);
    r.Field("headerLabel", &V::headerLabel);
    r.Field("headerShadowLabel", &V::headerShadowLabel);
    r.Field("headerBackLabel", &V::headerBackLabel);
    r.Field("subheaderLabel", &V::subheaderLabel);
    r.Field("subheaderShadowLabel", &V::subheaderShadowLabel);
    r.Field("subheaderBackLabel", &V::subheaderBackLabel);
    r.Field("canvasSquare", &V::canvasSquare);
    r.Field("particleParent", &V::particleParent);
    r.Field("shineCircle", &V::shineCircle);
    r.Field("vignette", &V::vignette);
    r.Field("quadStars", &V::quadStars);
}

// The four position markers may be missing: HandleScreenSizeChanged then falls back on the
// square's own stored top edge.
REFLECT(KivoQuickVictoryAnimation) {
    using V = KivoQuickVictoryAnimation;
    r.Field("particleSpawnPos", &V::particleSpawnPos).Required();
    r.Field("phonePortraitPosition", &V::phonePortraitPosition);
    r.Field("phoneLandscapePosition", &V::phoneLandscapePosition);
    r.Field("tabletPortraitPosition", &V::tabletPortraitPosition);
    r.Field("tabletLandscapePosition", &V::tabletLandscapePosition);
    r.Field("headerRootRectTransform", &V::headerRootRectTransform);
    r.Field("outroTimerDuration", &V::outroTimerDuration);
}

// One lambda gives all three copies the same text and sizes, since they are drawn over each other
// and would come apart if one differed. Any of the three may be null.
void KivoVictoryAnimation::SetLabels(Label* main, Label* shadow, Label* back, const std::string& text,
                                     VictoryColor color, int maxSize, int minSize) {
    auto apply = [&](Label* label) {
        if (!label) return;
        label->setMaxSize(static_cast<float>(maxSize));
        label->setMinSize(static_cast<float>(minSize));
        // The font starts again from the largest size on each call, so nothing set for an earlier
        // text carries over.
        label->setFontSize(static_cast<float>(maxSize));
        label->setText(text);
    };
    const bool blue = color == VictoryColor::Blue;
    apply(main);
    if (main) main->setMaterial(blue ? blueMaterial : goldenMaterial);
    apply(back);
    if (back) back->setMaterial(blue ? blueBackMaterial : goldenBackMaterial);
    // The shadow takes text and sizes only: its material is the same for blue and golden.
    apply(shadow);
}

void KivoVictoryAnimation::SetHeaderText(const std::string& text, VictoryColor color, int maxSize, int minSize) {
    SetLabels(headerLabel.get(), headerShadowLabel.get(), headerBackLabel.get(), text, color, maxSize, minSize);
}

void KivoVictoryAnimation::SetSubheaderText(const std::string& text, VictoryColor color, int maxSize, int minSize) {
    SetLabels(subheaderLabel.get(), subheaderShadowLabel.get(), subheaderBackLabel.get(), text, color, maxSize,
              minSize);
}

namespace {
// Taking the least and greatest of the corners keeps width and height from going negative when the
// rect is turned or mirrored. The first corner replaces the extreme starting values.
Rect WorldBox(const RectTransform& rect) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// The clip draws the ribbon a little larger as it holds its text than it stands before the clip.
constexpr float kHeldGrowth = 1.04f;
// Narrower than this, the header would be too small to read at a glance: the ribbon keeps this much.
constexpr float kLeastShare = 0.45f;
// The words shrink no further than this on a narrowed ribbon, fitting its width by a smaller font instead, and
// the ribbon keeps the height that holds them: scaled down whole they would be too small to read on a phone.
constexpr float kReadableShare = 0.7f;
}  // namespace

// Finds the room on the tighter side of the middle and returns it as a fraction of the half width.
// For a ribbon from 0 to 200 the middle is 100 and the half is 104 with the growth; a box from 170
// to 210 has a margin of 8, which leaves 170 - 8 - 100 = 62 and a share of about 0.6.
float KivoVictoryAnimation::ShareBetween(const Rect& ribbon, const std::vector<Rect>& boxes, float least) {
    const float middle = ribbon.x + ribbon.width / 2;
    const float half = ribbon.width / 2 * kHeldGrowth;
    // A ribbon without width has nothing to narrow, and the division at the end needs a half above
    // zero.
    if (half <= 0) return 1;
    // A row of cards comes card by card: boxes that touch are one piece, so that a row across the
    // middle is taken as lying across it rather than as seats close on both sides.
    std::vector<Rect> level;
    // Only boxes with an area that overlap the ribbon's height count; one that merely touches its
    // upper or lower edge is left out.
    for (const Rect& box : boxes)
        if (box.width > 0 && box.height > 0 && box.yMax() > ribbon.yMin() && box.yMin() < ribbon.yMax())
            level.push_back(box);
    // Sorted by left edge, a box can only touch the last piece, so the merge below needs no second
    // pass.
    std::sort(level.begin(), level.end(), [](const Rect& a, const Rect& b) { return a.xMin() < b.xMin(); });
    std::vector<Rect> pieces;
    for (const Rect& box : level) {
        // With the middle at 100, cards at 60 to 90, 85 to 115 and 110 to 140 become one piece
        // from 60 to 140, which lies across the middle and takes no width. Left apart, the first
        // alone would leave a room of 100 - 90 - 8 = 2.
        if (!pieces.empty() && box.xMin() <= pieces.back().xMax()) {
            Rect& piece = pieces.back();
            const float lo = std::min(piece.yMin(), box.yMin()), hi = std::max(piece.yMax(), box.yMax());
            // The right edge is the greater of the two, so a box lying wholly inside the piece
            // does not shorten it.
            piece = Rect(piece.x, lo, std::max(piece.xMax(), box.xMax()) - piece.x, hi - lo);
        } else {
            pieces.push_back(box);
        }
    }
    // Starting from the full half means that boxes beyond the ribbon's ends change nothing and
    // that an empty list gives 1.
    float room = half;
    for (const Rect& box : pieces) {
        // A seat's trick dots stand beside its plate, about a fifth of its width out.
        const float margin = std::max(8.f, box.width / 5);
        // What lies across the middle is for the lift to clear, not the width.
        if (box.xMax() < middle)
            room = std::min(room, middle - box.xMax() - margin);
        else if (box.xMin() > middle)
            room = std::min(room, box.xMin() - margin - middle);
    }
    // The room turns negative when a box and its margin reach past the middle, for example a box
    // ending at 98 with a margin of 8 and the middle at 100; the clamp then gives the least share.
    // The clamp needs `least` to be no greater than 1.
    return std::clamp(room / half, least, 1.f);
}

void KivoVictoryAnimation::Narrow(float share) {
    // The parts are recorded on the first call and every later share is taken from these records.
    // Two showings at 0.5 therefore both give half size, not a quarter, and Narrow(1) puts the
    // original layout back. The first call has to come while the parts still stand untouched.
    if (narrowed_.empty() && canvasSquare) {
        for (const char* name : {"ribbon", "headerRoot", "subheaderRoot", "stars"}) {
            Node* found = canvasSquare->node().FindDeep(name);
            auto* rect = found ? found->transformAs<RectTransform>() : nullptr;
            // A banner lacking one of the named parts goes on with the others.
            if (!rect) continue;
            narrowed_.push_back({Ref<RectTransform>(rect), rect->localScale(), rect->anchoredPosition(),
                                 rect->sizeDelta(), std::string_view(name) == "ribbon"});
        }
    }
    // Height and lettering follow the share only down to the readable limit: a share of 0.85 gives
    // 0.85 for both, a share of 0.5 gives 0.5 across and 0.7 upwards.
    const float tall = std::max(share, kReadableShare);
    for (const NarrowedPart& part : narrowed_) {
        RectTransform* rect = part.rect.get();
        if (!rect) continue;
        if (part.sized) {
            // The vertical position goes with `tall`, as the height does, so that the ribbon and
            // the texts on it move together.
            rect->setAnchoredPosition({part.position.x * share, part.position.y * tall});
            rect->setSizeDelta({part.size.x * share, part.size.y * tall});
        } else if (rect->node().name() != "stars") {
            rect->setAnchoredPosition({part.position.x * share, part.position.y * tall});
            rect->setLocalScale({part.scale.x * tall, part.scale.y * tall, part.scale.z});
            // The root is scaled by `tall`, so its width is divided by it to come out at the
            // share. With a width of 400 and a share of 0.5 the size is about 286, drawn at 0.7 as
            // 200.
            rect->setSizeDelta({part.size.x * share / tall, part.size.y});
            // At their least font the words may still be wider than that: they shrink with their root
            // until they fit, rather than running out over the ribbon's folded ends.
            const bool header = rect->node().name() == "headerRoot";
            // All three copies are measured, since the widest of them decides whether the words
            // run over. Their texts must be set by now.
            float widest = 0;
            for (Label* label : header ? std::initializer_list<Label*>{headerLabel.get(), headerShadowLabel.get(),
                                                                       headerBackLabel.get()}
                                       : std::initializer_list<Label*>{subheaderLabel.get(), subheaderShadowLabel.get(),
                                                                       subheaderBackLabel.get()})
                if (label && label->rectTransform()) widest = std::max(widest, label->renderedSize().x);
            const float room = part.size.x * share;
            // Continuing with a room of 200 and a limit of about 286: words 320 wide give a fit of
            // 200 / 320 = 0.625. The root then takes that scale and a width of 320, which is again
            // drawn as 200. The fit comes out below `tall`, so this step only shrinks.
            if (widest > room / tall) {
                const float fit = room / widest;
                rect->setLocalScale({part.scale.x * fit, part.scale.y * fit, part.scale.z});
                rect->setSizeDelta({room / fit, part.size.y});
            }
        } else {
            // The stars hold no words to keep readable, so they follow the plain share in place
            // and size.
            rect->setAnchoredPosition(part.position * share);
            rect->setLocalScale({part.scale.x * share, part.scale.y * share, part.scale.z});
        }
    }
}

void KivoVictoryAnimation::KeepOffTable() {
    RectTransform* moved = LiftedPart();
    if (!moved || !canvasSquare) return;
    Node* found = canvasSquare->node().FindDeep("ribbon");
    auto* ribbon = found ? found->transformAs<RectTransform>() : nullptr;
    // Without a ribbon the whole square is what gets lifted clear, and the narrowing further down
    // is left out.
    RectTransform* face = ribbon ? ribbon : canvasSquare.get();
    // Measured at the size the clip holds it, not where the last showing left it.
    canvasSquare->setLocalScale({1, 1, 1});
    Narrow(1);
    // Lifting comes before the share is measured, because a ribbon raised clear of the seats may
    // not need narrowing at all.
    KivoToastManager::LiftOffTable(*moved, *face, liftedHome_);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    if (!ribbon || !toasts) return;
    const float share = ShareBetween(WorldBox(*ribbon), toasts->ToastKeepOffBoxes(2), kLeastShare);
    if (share >= 1) return;
    Narrow(share);
    // The height found above was worked out for the full width, so it is looked for again with the
    // narrowed ribbon.
    KivoToastManager::LiftOffTable(*moved, *face, liftedHome_);
}

void KivoVictoryAnimation::ShowForFullAnimations() {
    // Brings back what a reduced showing of the same banner switched off.
    for (const Ref<Node>& n : {shineCircle, particleParent, vignette})
        if (n) n->SetActive(true);
    for (const Ref<RectTransform>& star : quadStars)
        if (star) star->node().SetActive(true);
}

void KivoVictoryAnimation::ShowForReducedAnimations() {
    if (_victoryAnimation) _victoryAnimation->playAutomatically = false;
    for (const Ref<Node>& n : {shineCircle, particleParent, vignette})
        if (n) n->SetActive(false);
    for (const Ref<RectTransform>& star : quadStars)
        if (star) star->node().SetActive(false);
    // No clip plays in the reduced showing to set the scale of the labels' parents, so it is put
    // at 1 here.
    for (const Ref<Label>& label : {headerLabel, subheaderLabel})
        if (label)
            if (Transform* parent = label->node().transform().parent()) parent->setLocalScale({1, 1, 1});
}

// ---------------------------------------------------------------- quick banner

void KivoQuickVictoryAnimation::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoVictoryAnimation::Init(currentLayout, supportedLayouts);
    UpdateSizesForSafeArea();
}

void KivoQuickVictoryAnimation::UpdateSizesForSafeArea() {
    // Runs once per layout: HandleScreenSizeChanged clears the flag. If the transform is of
    // another kind the flag stays false, and the next call tries again.
    if (updatedOffsetYMaxForSafeArea) return;
    auto* rect = node().transformAs<RectTransform>();
    if (!rect) return;
    // The offset is overwritten below, so its first value is kept; starting from the current one
    // would subtract the inset again at each change of screen.
    if (!storedOriginalOffset) {
        originalElementsOffsetYMax = rect->offsetMax().y;
        storedOriginalOffset = true;
    }
    const Rect safe = KivoUtil::GetSafeAreaInUISpace();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{safe.width, safe.height};
    Vector2 max = rect->offsetMax();
    // What remains of the canvas above the safe area is taken off the top edge. On a canvas 800
    // high with a safe area 730 high starting at 30, that is 800 - 730 - 30 = 40.
    max.y = originalElementsOffsetYMax - (canvas.y - safe.height - safe.y);
    rect->setOffsetMax(max);
    updatedOffsetYMaxForSafeArea = true;
}

void KivoQuickVictoryAnimation::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoVictoryAnimation::HandleScreenSizeChanged(currentLayout);
    // Without this reset the call below would return at once and keep the inset of the former
    // screen.
    updatedOffsetYMaxForSafeArea = false;
    UpdateSizesForSafeArea();
    if (!canvasSquare) return;
    // Taken before the first write, so a layout without a marker gets back the square's own edge
    // rather than that of the marker used before it.
    if (!storedOriginalSquareYMax) {
        originalSquareYMax = canvasSquare->offsetMax().y;
        storedOriginalSquareYMax = true;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the phone markers are used.
    const bool tablet = ui && ui->isTablet();
    const bool portrait = KivoUIManagerBase::isPortrait();
    const Ref<RectTransform>& marker = tablet ? (portrait ? tabletPortraitPosition : tabletLandscapePosition)
                                              : (portrait ? phonePortraitPosition : phoneLandscapePosition);
    Vector2 max = canvasSquare->offsetMax();
    max.y = marker ? marker->offsetMax().y : originalSquareYMax;
    canvasSquare->setOffsetMax(max);
}

void KivoQuickVictoryAnimation::SetHeaderActive(bool active) {
    if (headerRootRectTransform) headerRootRectTransform->node().SetActive(active);
}
