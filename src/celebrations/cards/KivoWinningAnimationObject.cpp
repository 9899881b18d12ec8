/*
 * Turns a celebration asset into a running celebration object by looking up a builder for its
 * kind. Two tables hold the builders, one for the general kinds and one for the hard-coded
 * figures, and other source files fill them during static initialisation. GetWinningAnimation
 * picks the table by animType, calls the builder with the asset and the build arguments, and falls
 * back to the Z path when no celebration results. Lookups therefore depend on the registrations
 * having run.
 */
#include "celebrations/cards/KivoWinningAnimationObject.h"

#include <map>

#include "celebrations/cards/KivoWinningAnimationPath.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoWinningAnimationObject) {
    using O = KivoWinningAnimationObject;
    r.Field("animType", &O::animType);
    r.Field("hardCodedAnimType", &O::hardCodedAnimType);
    r.Field("weight", &O::_weight);
    r.Field("requiresFoundationStack", &O::requiresFoundationStack);
    r.Field("sideCount", &O::sideCount);
    r.Field("skipCount", &O::skipCount);
    r.Field("winningAnimationIconPath", &O::winningAnimationIconPath);
    r.Field("textAsset", &O::textAsset);
    r.Field("stepSpeedFactor", &O::stepSpeedFactor);
    r.Field("cardsAlignWithPath", &O::cardsAlignWithPath);
    r.Field("prefabToInstantiate", &O::prefabToInstantiate);
    r.Field("cardLayerName", &O::cardLayerName);
    r.Field("particleDuration", &O::particleDuration);
    r.Field("particleCancelDuration", &O::particleCancelDuration);
    r.Field("ignoreAnimationDelay", &O::ignoreAnimationDelay);
    r.Field("shrinkAtEnd", &O::shrinkAtEnd);
    r.Field("animationToPlay", &O::animationToPlay);
    r.Field("loopAnimationForTime", &O::loopAnimationForTime);
    r.Field("modelYRotation", &O::modelYRotation);
    r.Field("leftWinningAnimationObject", &O::leftWinningAnimationObject);
    r.Field("rightWinningAnimationObject", &O::rightWinningAnimationObject);
    r.Field("cameraSensorSize", &O::cameraSensorSize);
}

namespace {

using Builder = KivoWinningAnimationObject::Builder;
using AnimType = KivoWinningAnimationObject::AnimType;
using HardCoded = KivoWinningAnimationObject::HardCodedAnimType;

// Filled once at start-up by the families' registrations; never reset, as the kinds do not change.
std::map<AnimType, Builder>& AnimBuilders() {
    // A function-local static is constructed on first use, so a registration in another source
    // file can fill the map whatever order the files' statics are initialised in.
    static std::map<AnimType, Builder> builders;
    return builders;
}
std::map<HardCoded, Builder>& HardCodedBuilders() {
    static std::map<HardCoded, Builder> builders;
    return builders;
}

bool IsListed(AnimType type) {
    // The value is a plain number read from an asset and may match no enumerator: 8 is listed, 9
    // and -1 are not. SVG has to remain the highest number, or this bound must move with it.
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(AnimType::SVG);
}
bool IsListed(HardCoded type) {
    return static_cast<int>(type) >= 0 &&
           static_cast<int>(type) <= static_cast<int>(HardCoded::SIMPLE_PARTICLE_EXPLOSION);
}

}  // namespace

void KivoWinningAnimationObject::RegisterAnimType(AnimType type, Builder builder) {
    // Registering the same kind again replaces the earlier builder.
    AnimBuilders()[type] = std::move(builder);
}

void KivoWinningAnimationObject::RegisterHardCodedAnimType(HardCodedAnimType type, Builder builder) {
    HardCodedBuilders()[type] = std::move(builder);
}

bool KivoWinningAnimationObject::IsBuilt(AnimType type, HardCodedAnimType hardCoded) {
    // The hard-coded kind matters only when type is HARD_CODED; for other types the second
    // argument is ignored.
    if (type == AnimType::HARD_CODED) return HardCodedBuilders().contains(hardCoded);
    return AnimBuilders().contains(type);
}

Shared<Texture> KivoWinningAnimationObject::winningAnimationIcon() const {
    return winningAnimationIconPath.LoadFromResources<Texture>();
}

Shared<KivoWinningAnimationBase> KivoWinningAnimationObject::GetWinningAnimation(Ref<KivoDeck> argDeck,
                                                                                 Rect argPlayfieldRect,
                                                                                 Rect argScreenRect,
                                                                                 Rect argCardRect) const {
    return GetWinningAnimation({}, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
}

Shared<KivoWinningAnimationBase> KivoWinningAnimationObject::GetWinningAnimation(
    const KivoWinningAnimationBase::Foundations& foundationStacks, Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
    Rect argScreenRect, Rect argCardRect) const {
    // The arguments refer to the caller's foundation stacks instead of copying them, so a builder
    // must not keep that reference beyond its call. argDeck is copied, not moved, because the
    // fallback below still needs it.
    BuildArgs args{foundationStacks, argDeck, argPlayfieldRect, argScreenRect, argCardRect};
    const Builder* builder = nullptr;
    if (animType == AnimType::HARD_CODED) {
        auto it = HardCodedBuilders().find(hardCodedAnimType);
        // A missing builder is reported in two ways: a number outside the enum, such as 27, is an
        // error, while a listed kind that nobody registered is only a warning. Both go on to the
        // fallback.
        if (it != HardCodedBuilders().end())
            builder = &it->second;
        else if (!IsListed(hardCodedAnimType))
            KivoLogger::LogError(Format("Invalid HardCodedAnimType ({0})", static_cast<int>(hardCodedAnimType)));
        else
            KivoLogger::LogWarning(
                Format("{0}: the {1} celebration is not available here", name(), EnumName(hardCodedAnimType)));
    } else {
        auto it = AnimBuilders().find(animType);
        if (it != AnimBuilders().end())
            builder = &it->second;
        else if (!IsListed(animType))
            KivoLogger::LogError(Format("Invalid AnimType ({0})", static_cast<int>(animType)));
        else
            KivoLogger::LogWarning(
                Format("{0}: the {1} celebration is not available here", name(), EnumName(animType)));
    }
    if (builder)
        if (Shared<KivoWinningAnimationBase> built = (*builder)(*this, args)) return built;
    return MakeShared<KivoWinningAnimationPathZ>(argDeck, argPlayfieldRect, argScreenRect, argCardRect);
}
