/*
 * Fills and places the experience banner. A clip type picks one of two clips for the player, and
 * the text methods write the amount to three label copies and list the priority bonuses one to a
 * line. KeepOffTable measures the plate at full size, lifts the square, narrows by the share from
 * KivoVictoryAnimation::ShareBetween and lifts again. Narrow scales all recorded children alike
 * and works from their first poses in narrowed_, so repeated showings do not add up.
 */
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "ui/views/KivoToastManager.h"

#include <algorithm>

#include "celebrations/banners/KivoVictoryAnimation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoVictoryExperienceAnimation) {
    using V = KivoVictoryExperienceAnimation;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_victoryAnimation", &V::_victoryAnimation).Required();
    r.Field("headerLabel", &V::headerLabel);
    r.Field("headerShadowLabel", &V::headerShadowLabel);
    r.Field("headerBackLabel", &V::headerBackLabel);
    r.Field("xpBonusLabelParent", &V::xpBonusLabelParent);
    r.Field("xpBonusLabels", &V::xpBonusLabels);
    r.Field("canvasSquare", &V::canvasSquare);
    r.Field("standardAnimationClip", &V::standardAnimationClip).Required();
    r.Field("bonusAnimationClip", &V::bonusAnimationClip).Required();
    r.Field("_particleSpawnPos", &V::_particleSpawnPos).Required();
}

// Any type other than BonusLong gets the standard clip.
const Shared<AnimationClip>& KivoVictoryExperienceAnimation::GetClipForType(ClipType type) const {
    return type == ClipType::BonusLong ? bonusAnimationClip : standardAnimationClip;
}

void KivoVictoryExperienceAnimation::SetClipType(ClipType type) {
    // This only puts the clip in the player and starts nothing, so the type has to be chosen
    // before playing.
    if (_victoryAnimation) _victoryAnimation->clip = GetClipForType(type);
}

void KivoVictoryExperienceAnimation::SetExperienceText(const std::string& text, int maxSize, int minSize) {
    for (const Ref<Label>& label : {headerBackLabel, headerShadowLabel, headerLabel}) {
        if (!label) continue;
        label->setMaxSize(static_cast<float>(maxSize));
        label->setFontSize(static_cast<float>(maxSize));
        label->setMinSize(static_cast<float>(minSize));
        label->setText(text);
    }
}

void KivoVictoryExperienceAnimation::SetExperienceBonusText(const KivoGameWonExpResult* result) {
    // Without a result or an extra bonus the parent is hidden and the labels keep their former
    // text, unseen.
    const bool show = result && result->HasExtraBonus();
    if (xpBonusLabelParent) xpBonusLabelParent->SetActive(show);
    if (!show) return;
    const std::string text = GetBonusXPString(*result);
    for (const Ref<Label>& label : xpBonusLabels)
        if (label) label->setText(text);
}

std::string KivoVictoryExperienceAnimation::GetBonusXPString(const KivoGameWonExpResult& result) {
    if (!result.bonusesApplied) return {};
    // A copy is sorted, so the result's own list keeps its order. Bonuses of equal type stay in
    // the order they were applied, and each gets its own line.
    std::vector<KivoGameWonExpResult::Bonus> bonuses = *result.bonusesApplied;
    std::stable_sort(bonuses.begin(), bonuses.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.type()) < static_cast<int>(b.type());
    });
    std::string text;
    for (const auto& bonus : bonuses) {
        const int32_t key = GetHeaderBonusText(bonus.type());
        // A bonus needs both priority and a text key. One that fails either test is passed over
        // without leaving an empty line.
        if (!KivoGameWonExpResult::IsPriorityBonus(bonus.type()) || key == 0) continue;
        text += KivoLocalization::Get(LocKey::Kivo(key));
        // Each line ends in a break, the last one too: two bonuses give two lines and two breaks.
        text += '\n';
    }
    return text;
}

// Returns 0 for a type without a text, which leaves it out of the list; a new bonus type needs a
// case here to be shown. Keys above 0x7FFFFFFF, such as that for TenthWinOfTheDay, turn negative
// in the cast, so callers must compare with 0 and not test for a positive key.
int32_t KivoVictoryExperienceAnimation::GetHeaderBonusText(KivoGameWonExpResult::BonusType type) {
    using B = KivoGameWonExpResult::BonusType;
    switch (type) {
        case B::XpEvent:
            return static_cast<int32_t>(0x25ED4756u);
        case B::FirstWinOfTheDay:
            return static_cast<int32_t>(0x0A186423u);
        case B::FifthWinOfTheDay:
            return static_cast<int32_t>(0x4BC8B051u);
        case B::TenthWinOfTheDay:
            return static_cast<int32_t>(0xF4BB56F9u);
        case B::XpBoost:
            return static_cast<int32_t>(0xAC8A462Bu);
        default:
            return 0;
    }
}

namespace {
Rect WorldBox(const RectTransform& rect) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}
}  // namespace

void KivoVictoryExperienceAnimation::Narrow(float share) {
    // Records the square's children once, on the first call. A child added later is not narrowed,
    // and one without a RectTransform is passed over.
    if (narrowed_.empty() && canvasSquare)
        for (size_t i = 0; i < canvasSquare->childCount(); ++i)
            if (auto* rect = dynamic_cast<RectTransform*>(canvasSquare->GetChild(i)))
                narrowed_.push_back({Ref<RectTransform>(rect), rect->localScale(), rect->anchoredPosition()});
    for (const NarrowedPart& part : narrowed_) {
        RectTransform* rect = part.rect.get();
        if (!rect) continue;
        // Position and scale shrink by the same share, so the gaps keep their proportion: at 0.5 a
        // child 120 from the middle stands at 60 and is half as large.
        rect->setAnchoredPosition(part.position * share);
        rect->setLocalScale({part.scale.x * share, part.scale.y * share, part.scale.z});
    }
}

void KivoVictoryExperienceAnimation::KeepOffTable() {
    if (!canvasSquare) return;
    Node* plate = canvasSquare->node().FindDeep("plateFace");
    auto* shown = plate ? plate->transformAs<RectTransform>() : nullptr;
    // Without a plate the whole square is lifted clear, but it is not narrowed.
    RectTransform* face = shown ? shown : canvasSquare.get();
    // Measured at the size the clip holds it, not where the last showing left it.
    canvasSquare->setLocalScale({1, 1, 1});
    // At 1 this records the children on the first showing and undoes the narrowing of the last one
    // on later showings, so it has to come before any measuring.
    Narrow(1);
    KivoToastManager::LiftOffTable(*canvasSquare, *face, liftedHome_);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoToastManager* toasts = ui ? ui->toastManager() : nullptr;
    if (!shown || !toasts) return;
    // Narrower than this the experience would be too small to read at a glance.
    constexpr float least = 0.5f;
    // For a plate 300 wide the half is 150 * 1.04 = 156. A room of 100 beside the middle gives a
    // share of about 0.64; a room of 60 would give 0.38 and is raised to 0.5.
    const float share = KivoVictoryAnimation::ShareBetween(WorldBox(*shown), toasts->ToastKeepOffBoxes(2), least);
    if (share >= 1) return;
    Narrow(share);
    // The narrowed plate covers less, so its height is looked for anew.
    KivoToastManager::LiftOffTable(*canvasSquare, *face, liftedHome_);
}
