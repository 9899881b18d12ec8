#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "ui/views/KivoToastManager.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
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

const Shared<AnimationClip>& KivoVictoryExperienceAnimation::GetClipForType(ClipType type) const {
    return type == ClipType::BonusLong ? bonusAnimationClip : standardAnimationClip;
}

void KivoVictoryExperienceAnimation::SetClipType(ClipType type) {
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
    const bool show = result && result->HasExtraBonus();
    if (xpBonusLabelParent) xpBonusLabelParent->SetActive(show);
    if (!show) return;
    const std::string text = GetBonusXPString(*result);
    for (const Ref<Label>& label : xpBonusLabels)
        if (label) label->setText(text);
}

std::string KivoVictoryExperienceAnimation::GetBonusXPString(const KivoGameWonExpResult& result) {
    if (!result.bonusesApplied) return {};
    std::vector<KivoGameWonExpResult::Bonus> bonuses = *result.bonusesApplied;
    std::stable_sort(bonuses.begin(), bonuses.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.type()) < static_cast<int>(b.type());
    });
    std::string text;
    for (const auto& bonus : bonuses) {
        const int32_t key = GetHeaderBonusText(bonus.type());
        if (!KivoGameWonExpResult::IsPriorityBonus(bonus.type()) || key == 0) continue;
        text += KivoLocalization::Get(LocKey::Kivo(key));
        text += '\n';
    }
    return text;
}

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

void KivoVictoryExperienceAnimation::KeepOffTable() {
    if (!canvasSquare) return;
    Node* plate = canvasSquare->node().FindDeep("plateFace");
    auto* face = plate ? plate->transformAs<RectTransform>() : canvasSquare.get();
    if (face) KivoToastManager::LiftOffTable(*canvasSquare, *face, liftedHome_);
}
