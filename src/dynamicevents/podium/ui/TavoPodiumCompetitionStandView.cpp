/*
 * Shows one participant on a podium stand and animates participants hopping between two stands.
 * PopulateWithParticipantData() fills the labels, colours and banner from a participant and the
 * stand's place. A hop plays on both stands' animators: their clips write hopFactor and
 * hasCurrentHopLanded, and the step callbacks move the avatar views by those values. At the
 * landing the stands exchange participants and the views exchange positions, so each view object
 * stays with its own stand. A HopState shared by the callbacks of both stands sees that landing
 * and completion each happen once.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"

#include <cmath>

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoPodiumCompetitionParticipantView) {
    using V = TavoPodiumCompetitionParticipantView;
    r.Field("avatar", &V::avatar);
}

REFLECT(TavoPodiumCompetitionPodiumAnimation) {
    using A = TavoPodiumCompetitionPodiumAnimation;
    r.OwnNode(false);
    r.Field("animator", &A::animator);
    r.Field("standCrownStateName", &A::standCrownStateName);
    r.Field("standEndStateName", &A::standEndStateName);
    r.Field("idleStateName", &A::idleStateName);
    r.Field("participantHop_IsStandaloneStartParamName", &A::participantHop_IsStandaloneStartParamName);
    r.Field("participantHopStateName_Start", &A::participantHopStateName_Start);
    r.Field("participantHopStateName_Hop", &A::participantHopStateName_Hop);
    r.Field("participantHop_IsLastHopParamName", &A::participantHop_IsLastHopParamName);
    r.Field("participantHopStateName_Rebound", &A::participantHopStateName_Rebound);
    r.Field("participantHopStateName_End", &A::participantHopStateName_End);
    r.Field("participantPodiumUpdateStateName", &A::participantPodiumUpdateStateName);
    r.Field("participantPodiumHopSpeedMultiplierParamName", &A::participantPodiumHopSpeedMultiplierParamName);
    r.Field("participantPodiumHopStartLaunchClipLengthParamName",
            &A::participantPodiumHopStartLaunchClipLengthParamName);
    r.Field("participantPodiumHopHopPlusReboundClipLengthParamName",
            &A::participantPodiumHopHopPlusReboundClipLengthParamName);
}

REFLECT(TavoPodiumCompetitionStandView) {
    using S = TavoPodiumCompetitionStandView;
    r.Field("rankLabel", &S::rankLabel);
    r.Field("avatarParent", &S::avatarParent);
    r.Field("collectionCount", &S::collectionCount);
    r.Field("nameplateDefaultLabel", &S::nameplateDefaultLabel);
    r.Field("nameplateHumanLabel", &S::nameplateHumanLabel);
    r.Field("participantView", &S::participantView);
    r.Field("imgBanner", &S::imgBanner);
    r.Field("imgNameplate", &S::imgNameplate);
    r.Field("crownBorderHuman", &S::crownBorderHuman);
    r.Field("nameplateBorderHuman", &S::nameplateBorderHuman);
    r.Field("nameplateBackgroundHuman", &S::nameplateBackgroundHuman);
    r.Field("bannerBorderHuman", &S::bannerBorderHuman);
    r.Field("sprBannerFirst", &S::sprBannerFirst);
    r.Field("sprBannerSecond", &S::sprBannerSecond);
    r.Field("sprBannerThird", &S::sprBannerThird);
    r.Field("sprBannerPlayer", &S::sprBannerPlayer);
    r.Field("sprBannerNPC", &S::sprBannerNPC);
    r.Field("sprBannerBorderFirst", &S::sprBannerBorderFirst);
    r.Field("sprBannerBorderSecond", &S::sprBannerBorderSecond);
    r.Field("sprBannerBorderThird", &S::sprBannerBorderThird);
    r.Field("colorNameplateFirst", &S::colorNameplateFirst);
    r.Field("colorNameplateSecond", &S::colorNameplateSecond);
    r.Field("colorNameplateThird", &S::colorNameplateThird);
    r.Field("colorNameplateDefault", &S::colorNameplateDefault);
    r.Field("colorNameTextFirst", &S::colorNameTextFirst);
    r.Field("colorNameTextSecond", &S::colorNameTextSecond);
    r.Field("colorNameTextThird", &S::colorNameTextThird);
    r.Field("colorNameTextDefault", &S::colorNameTextDefault);
    r.Field("animationController", &S::animationController);
    r.Field("btnAvatar", &S::btnAvatar);
    // Written by the hop clips.
    r.Field("hopFactor", &S::hopFactor);
    r.Field("hasCurrentHopLanded", &S::hasCurrentHopLanded);
    r.Op("OnAvatarPressed", &S::OnAvatarPressed);
}

namespace {
TavoPodiumCompetitionAudioHooks* Hooks() {
    TavoPodiumCompetitionManager* manager = TavoPodiumCompetitionManager::instance();
    return manager ? manager->GetAudioHooks() : nullptr;
}

void PlayNextOf(std::vector<KivoAudioHook>& hooks) {
    if (hooks.empty()) return;
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->PlayNextRandomAudioHook(hooks, true);
}

// All four components at zero mean the template gave no colour. Opaque black has an alpha of 1 and
// so counts as set, but a fully transparent black can't be asked for.
bool IsUnset(const Color& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Works on each axis alone, and an axis with a zero divisor gives 1, which leaves the scale there
// unchanged. For example {2, 1, 1} by {4, 0, 1} gives {0.5, 1, 1}.
Vector3 Divide(Vector3 a, Vector3 b) {
    auto safe = [](float n, float d) { return d != 0 ? n / d : 1.0f; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
// Does not clamp t: a factor above 1 goes past b, so a hop curve that overshoots is followed as it
// is.
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

// ---- participant view

void TavoPodiumCompetitionParticipantView::Populate(Shared<TavoPodiumCompetitionParticipant> participant) {
    data = std::move(participant);
    RefreshAvatar();
}

void TavoPodiumCompetitionParticipantView::RefreshAvatar() {
    // Without a participant the image keeps the sprite it had.
    if (!data || !avatar) return;
    avatar->setSprite(data->GetAvatar());
}

// ---- animator wrapper

void TavoPodiumCompetitionPodiumAnimation::OnCreated() {
    // An animator set by the template wins; otherwise the one on this node is taken. This comes
    // before the parameters are initialised, so that they find an animator if there is one.
    if (!animator) animator = Ref<KivoAnimatorComponent>(node().GetComponent<KivoAnimatorComponent>());
    InitializeParameters();
}

KivoAnimatorAnimation::BoolParameters TavoPodiumCompetitionPodiumAnimation::defaultBoolParameters() const {
    BoolParameters parameters;
    // State and parameter names come from the template, so a name left empty gets no entry.
    for (const std::string* name :
         {&participantHop_IsStandaloneStartParamName, &participantHop_IsLastHopParamName,
          &participantPodiumHopSpeedMultiplierParamName, &participantPodiumHopStartLaunchClipLengthParamName,
          &participantPodiumHopHopPlusReboundClipLengthParamName})
        if (!name->empty()) parameters[*name] = false;
    return parameters;
}

// Starts the launch ahead of the hop itself. The hop that follows is then played without its own
// launch, and PlayAnimationHop() writes the same flag as true again, so the two agree.
void TavoPodiumCompetitionPodiumAnimation::PlayAnimationStartLaunch_Standalone() {
    PlayAsAdditiveAnimationWithParameters(participantHopStateName_Start,
                                          {{participantHop_IsStandaloneStartParamName, true}});
}

// Plays one stand's half of a hop. The caller gets onUpdate for each step of the hop state and
// onAnimationCompletion at the end. playStartLaunch is false when the launch was already played on
// its own, and play then begins in the hop state.
void TavoPodiumCompetitionPodiumAnimation::PlayAnimationHop(std::function<void(float)> onUpdate,
                                                            std::function<void()> onAnimationCompletion,
                                                            bool playStartLaunch, bool isLastHop) {
    if (!animator) {
        // Without an animator the hop lands at once, so a sequence never waits on it.
        if (onUpdate) onUpdate(HOP_EXIT_UPDATE_NORMALIZEDTIME);
        if (onAnimationCompletion) onAnimationCompletion();
        return;
    }
    const std::string& state = playStartLaunch ? participantHopStateName_Start : participantHopStateName_Hop;
    auto configure = [this, onUpdate, isLastHop] {
        AddCallback(
            participantHopStateName_Hop, KivoAnimatorComponent::Callback::Enter,
            {this, [this, isLastHop](float) { SetBoolParameter(participantHop_IsLastHopParamName, isLastHop); }});
        // Steps are reported from the hop state alone, not from the launch, rebound or end states,
        // so a launch by itself does not move the avatar.
        AddCallback(participantHopStateName_Hop, KivoAnimatorComponent::Callback::Update,
                    {this, [onUpdate](float factor) {
                         if (onUpdate) onUpdate(factor);
                     }});
        // Leaving the state reports one more step, so the caller gets a closing update even if the
        // last frame fell short of the clip's end.
        AddCallback(participantHopStateName_Hop, KivoAnimatorComponent::Callback::Exit,
                    {this, [onUpdate](float) {
                         if (onUpdate) onUpdate(HOP_EXIT_UPDATE_NORMALIZEDTIME);
                     }});
        // A last hop runs out through the end state and any other through the rebound. The
        // callback has to hang on the state that will really be left, or the play would not be
        // ended from here.
        AddCallback(isLastHop ? participantHopStateName_End : participantHopStateName_Rebound,
                    KivoAnimatorComponent::Callback::Exit, {this, [this](float) { CancelAnimations(false); }});
    };
    // The last-hop flag is also written now: a stand whose early launch has already run on into the hop
    // state is not entered again when the hop is played, so the enter callback would not come.
    PlayWithCustomCallbacks(
        state, configure,
        {{participantHop_IsStandaloneStartParamName, !playStartLaunch}, {participantHop_IsLastHopParamName, isLastHop}},
        {this, [onAnimationCompletion] {
             if (onAnimationCompletion) onAnimationCompletion();
         }});
}

void TavoPodiumCompetitionPodiumAnimation::PlayAnimationPodiumLand() {
    PlayAsAdditiveAnimation(participantPodiumUpdateStateName, 1);
}

void TavoPodiumCompetitionPodiumAnimation::PlayAnimationIdle() { PlayAsAdditiveAnimation(idleStateName, 0); }

void TavoPodiumCompetitionPodiumAnimation::PlayAnimationCrown(std::function<void()> onAnimationCompletion) {
    PlayWithExit(standCrownStateName, {this, [onAnimationCompletion] {
                                           if (onAnimationCompletion) onAnimationCompletion();
                                       }});
}

void TavoPodiumCompetitionPodiumAnimation::PlayAnimationEnd() { Play(standEndStateName); }

// ---- stand contents

int TavoPodiumCompetitionStandView::GetShownRank() const {
    // A place given to the stand wins over the participant's own rank; a negative value means none
    // was given. A stand with place 2 showing a participant of rank 5 gives 2, and one with
    // neither place nor participant gives 0.
    if (optionalAssignedStandRank >= 0) return optionalAssignedStandRank;
    const auto& shown = participantView ? participantView->GetData() : nullptr;
    return shown ? shown->rank : 0;
}

void TavoPodiumCompetitionStandView::PopulateWithParticipantData(Shared<TavoPodiumCompetitionParticipant> participant) {
    // An empty stand shows question marks, the default colours and the banner of an ordinary
    // participant. Rank 0 picks those defaults, as it matches none of the first three places.
    if (!participant) {
        SetVisibilityOfYouItems(false, 0);
        if (rankLabel) rankLabel->setText("");
        if (collectionCount) collectionCount->setText("?");
        if (nameplateDefaultLabel) nameplateDefaultLabel->setText("?");
        if (participantView) participantView->data = nullptr;  // the image keeps its sprite
        SetColors(false, 0);
        SetBannerWithSprite(sprBannerNPC);
        return;
    }
    // While participants hop, each stand keeps its place and takes on whoever lands there, so the
    // assigned place has to come before the participant's rank.
    const int place = optionalAssignedStandRank >= 0 ? optionalAssignedStandRank : participant->rank;
    const bool human = participant->IsHuman();
    SetVisibilityOfYouItems(human, place);
    if (rankLabel) rankLabel->setText(TavoPodiumCompetitionParticipant::GetRankTextForRank(place));
    if (collectionCount)
        collectionCount->setText(LocalizationExtensions::ToDelimitedString(participant->GetCollectionAmount()));
    const std::string title = participant->GetSelectedProgressionTitle();
    // Both nameplates get the title; SetVisibilityOfYouItems() has already chosen which of them is
    // seen.
    if (nameplateDefaultLabel) nameplateDefaultLabel->setText(title);
    if (nameplateHumanLabel) nameplateHumanLabel->setText(title);
    if (participantView) participantView->Populate(participant);
    SetColors(human, place);
    SetBannerBG(human, place);
    SetBannerBorder(human, place);
}

// Exchanges what the two stands show, while the view objects stay where they are. Either side may
// be empty, and the other stand then turns into an empty one.
void TavoPodiumCompetitionStandView::SwapParticipant(TavoPodiumCompetitionStandView& other) {
    Shared<TavoPodiumCompetitionParticipant> mine = participantView ? participantView->GetData() : nullptr;
    Shared<TavoPodiumCompetitionParticipant> theirs =
        other.participantView ? other.participantView->GetData() : nullptr;
    // Both participants are held in locals by now, because this call overwrites the data that the
    // next one needs.
    PopulateWithParticipantData(theirs);
    other.PopulateWithParticipantData(mine);
}

// Changes the label alone, not the participant, so the next PopulateWithParticipantData() puts the
// real amount back.
void TavoPodiumCompetitionStandView::OverrideCollectionAmount(int amount) {
    if (collectionCount) collectionCount->setText(LocalizationExtensions::ToDelimitedString(amount));
}

void TavoPodiumCompetitionStandView::RefreshAvatar() {
    if (participantView) participantView->RefreshAvatar();
}

void TavoPodiumCompetitionStandView::SetBannerWithSprite(const Shared<Sprite>& sprite) {
    // A missing sprite leaves the banner as it was, so a stand that changes participants can keep
    // its former one.
    if (imgBanner && sprite) imgBanner->setSprite(sprite);
}

void TavoPodiumCompetitionStandView::SetVisibilityOfYouItems(bool isHuman, int rank) {
    if (crownBorderHuman) crownBorderHuman->SetActive(isHuman);
    if (nameplateBackgroundHuman) nameplateBackgroundHuman->SetActive(isHuman);
    if (nameplateBorderHuman) nameplateBorderHuman->SetActive(isHuman);
    // The banner border exists for the first three places only, so from place 4 on the user's
    // stand goes without it.
    if (bannerBorderHuman) bannerBorderHuman->node().SetActive(isHuman && rank >= 1 && rank < 4);
    if (nameplateHumanLabel) nameplateHumanLabel->node().SetActive(isHuman);
    if (nameplateDefaultLabel) nameplateDefaultLabel->node().SetActive(!isHuman);
}

// Places 1 to 3 have colours of their own; any other place, 0 included, takes the defaults. The
// first parameter has no influence.
void TavoPodiumCompetitionStandView::SetColors(bool, int rank) {
    const Color* plate = &colorNameplateDefault;
    const Color* text = &colorNameTextDefault;
    if (rank == 1) plate = &colorNameplateFirst, text = &colorNameTextFirst;
    if (rank == 2) plate = &colorNameplateSecond, text = &colorNameTextSecond;
    if (rank == 3) plate = &colorNameplateThird, text = &colorNameTextThird;
    // An unset colour is skipped, so what the image or label already had stays.
    if (imgNameplate && !IsUnset(*plate)) imgNameplate->setColor(*plate);
    if (nameplateDefaultLabel && !IsUnset(*text)) nameplateDefaultLabel->setColor(*text);
}

void TavoPodiumCompetitionStandView::SetBannerBG(bool isHuman, int rank) {
    switch (rank) {
        case 1:
            SetBannerWithSprite(sprBannerFirst);
            break;
        case 2:
            SetBannerWithSprite(sprBannerSecond);
            break;
        case 3:
            SetBannerWithSprite(sprBannerThird);
            break;
        default:
            // Outside the first three places the banner tells the user's stand from the others;
            // within them the place alone decides.
            SetBannerWithSprite(isHuman ? sprBannerPlayer : sprBannerNPC);
            break;
    }
}

void TavoPodiumCompetitionStandView::SetBannerBorder(bool isHuman, int rank) {
    if (!isHuman || !bannerBorderHuman) return;
    const Shared<Sprite>* border = rank == 1   ? &sprBannerBorderFirst
                                   : rank == 2 ? &sprBannerBorderSecond
                                   : rank == 3 ? &sprBannerBorderThird
                                               : nullptr;
    // For other places the old sprite stays on, unseen, since SetVisibilityOfYouItems() hides the
    // border there.
    if (border && *border) bannerBorderHuman->setSprite(*border);
}

Vector3 TavoPodiumCompetitionStandView::GetAvatarContainerPosition() const {
    // This is the point where a participant rests on the stand, and so each end of a hop. Without
    // a container the stand's own position serves.
    return avatarParent ? avatarParent->position() : node().transform().position();
}

// ---- interaction

void TavoPodiumCompetitionStandView::EnableAvatarInteraction(bool enable) {
    allowAvatarInteraction = enable;
    // The image stops taking touches as well, so that it doesn't catch them while avatars are not
    // to be pressed. OnAvatarPressed() still tests the flag, for a press that arrives some other
    // way.
    if (participantView && participantView->avatar) participantView->avatar->raycastTarget = enable;
}

void TavoPodiumCompetitionStandView::OnAvatarPressed() {
    if (!allowAvatarInteraction || !participantView) return;
    Shared<TavoPodiumCompetitionParticipant> shown = participantView->GetData();
    // Only the user's own avatar can be changed; presses on the other participants do nothing.
    if (!shown || !shown->IsHuman()) return;
    TavoGameManager* game = TavoGameManager::tavoInstance();
    TavoAvatarManager* avatars = game ? game->GetSubManager<TavoAvatarManager>() : nullptr;
    if (!avatars) return;
    openedAvatarSelector = true;
    // The callback holds the view and the participant themselves, not the stand, and tests the
    // view because the page may be gone when a choice is made.
    Ref<TavoPodiumCompetitionParticipantView> view = participantView;
    avatars->ShowOnlineAvatarSelectorView(
        {},
        [view, shown] {
            if (view && view->avatar) view->avatar->setSprite(shown->GetAvatar());
        },
        nullptr, true);
}

// ---- animations

void TavoPodiumCompetitionStandView::Dismiss() {
    if (!animationController) return;
    // The flag is up just for the length of the cancel, so that a hop which the cancel causes to
    // land can tell it was cut short and stays silent.
    cancelling_ = true;
    animationController->CancelAnimations(false);
    cancelling_ = false;
}

void TavoPodiumCompetitionStandView::CancelAnimations() {
    // Stopped first, so that the early launch of a following stand can't start after the hops have
    // been cancelled.
    if (animationHopTimer) animationHopTimer->Stop();
    animationHopTimer = nullptr;
    if (!animationController) return;
    cancelling_ = true;
    animationController->CancelAnimations(false);
    cancelling_ = false;
    // Played after the flag is down again, as the idle state is a fresh animation and not part of
    // the cancel.
    animationController->PlayAnimationIdle();
}

// Remembers where the avatar view sits before hops move it. Only the first call counts: by a later
// one the view may already have been moved or scaled, and that must not become its rest.
void TavoPodiumCompetitionStandView::TakeAvatarRest() {
    if (avatarRest_.taken || !participantView) return;
    const Transform& t = participantView->node().transform();
    avatarRest_ = {true, t.localPosition(), t.localScale()};
}

// Puts the avatar back where TakeAvatarRest() found it. A stand that took no part in a hop has no
// rest stored, and its view stays untouched.
void TavoPodiumCompetitionStandView::ResetForReuse() {
    hopFactor = 0;
    hasCurrentHopLanded = false;
    if (!avatarRest_.taken || !participantView) return;
    Transform& t = participantView->node().transform();
    t.setLocalPosition(avatarRest_.localPosition);
    t.setLocalScale(avatarRest_.localScale);
}

void TavoPodiumCompetitionStandView::PlayAnimationCrown(std::function<void()> onCompletion) {
    crownCompletion_ = std::move(onCompletion);
    auto done = [this] {
        // Once only, however the state ends.
        std::function<void()> completion = std::move(crownCompletion_);
        // A moved-from std::function need not be empty, so it is cleared by hand. This happens
        // before the call, so the completion may start another crown animation without having its
        // own callback wiped out.
        crownCompletion_ = nullptr;
        if (completion) completion();
    };
    // Without an animator the completion runs before this method returns, so callers must be ready
    // for it at once.
    if (animationController)
        animationController->PlayAnimationCrown(done);
    else
        done();
}

void TavoPodiumCompetitionStandView::PlayAnimationEnd() {
    const int place = GetShownRank();
    // Place 0 means nobody is shown, and place - 1 would give -1 as the index. The sounds are left
    // out then, but the animation below still plays.
    if (place >= 1) {
        if (TavoPodiumCompetitionAudioHooks* hooks = Hooks()) {
            // The list starts at 0 for place 1, so place 3 reads entry 2. A place without an entry
            // has no landing sound.
            if (KivoAudioHook* landing =
                    TavoPodiumCompetitionAudioHooks::EntryIfSet(hooks->endCrownLandingByPlacement, place - 1))
                TavoPodiumCompetitionAudioHooks::PlayIfSet(*landing);
            const auto& shown = participantView ? participantView->GetData() : nullptr;
            // The user's stand gets a second sound on top of the one for its place, not instead of
            // it.
            if (shown && shown->IsHuman())
                if (KivoAudioHook* you = TavoPodiumCompetitionAudioHooks::EntryIfSet(
                        hooks->endAdditionalYouCrownLandingByPlacement, place - 1))
                    TavoPodiumCompetitionAudioHooks::PlayIfSet(*you);
        }
    }
    if (animationController) animationController->PlayAnimationEnd();
}

namespace {
/// What one hop shares between its two stands' callbacks.
struct HopState {
    TavoPodiumCompetitionStandView* a = nullptr;
    TavoPodiumCompetitionStandView* b = nullptr;
    // The views travelling from A to B and from B to A; they change roles at the landing.
    Ref<TavoPodiumCompetitionParticipantView> fromA, fromB;
    // The start values are the views' own scales. The end values are ratios between the two sides'
    // overall scales, worked out when the hop is set up.
    Vector3 startScaleFromA, startScaleFromB, endScaleFromA, endScaleFromB;
    bool doScale = false;
    bool playsHopAudio = false;
    bool landed = false;
    // Whether the animation on each stand closes with its end state and not with the rebound. They
    // belong to the stand, not to the participant that set off from it.
    bool aLast = false, bLast = false;
    // Counts the stands whose animations have ended; at 2 the hop is over whatever the flags say.
    int completions = 0;
    bool completed = false;
    std::function<void()> onCompletion;
    std::function<void()> onUpdate;

    // Read anew at each step and not stored, because the column can scroll during a hop and move
    // both stands.
    Vector3 AnchorA() const { return a->GetAvatarContainerPosition(); }
    Vector3 AnchorB() const { return b->GetAvatarContainerPosition(); }

    void Land() {
        // The step of stand A and the completions of both stands all come here. A second pass
        // would swap the participants back.
        if (landed) return;
        landed = true;
        // A hop cut short lands without its sound.
        if (playsHopAudio && !a->cancellingAnimations() && !b->cancellingAnimations())
            if (TavoPodiumCompetitionAudioHooks* hooks = Hooks()) PlayNextOf(hooks->screenHopLand);
        // Each stand takes the arriving participant; the view objects trade places so nothing jumps.
        Vector3 positionA = fromA ? fromA->node().transform().position() : Vector3{};
        // Positions are taken before the swap, while fromA and fromB still name the views that
        // carried the participants across.
        Vector3 positionB = fromB ? fromB->node().transform().position() : Vector3{};
        Vector3 scaleA = fromA ? fromA->node().transform().localScale() : Vector3{1, 1, 1};
        Vector3 scaleB = fromB ? fromB->node().transform().localScale() : Vector3{1, 1, 1};
        a->SwapParticipant(*b);
        // From here on fromA is stand B's view, which now shows the participant who came from A.
        // Later steps can go on moving fromA towards B and fromB towards A without knowing about
        // the landing.
        std::swap(fromA, fromB);
        // The view now showing A's participant goes where that participant was seen, and B's likewise.
        if (fromA) fromA->node().transform().setPosition(positionA);
        if (fromB) fromB->node().transform().setPosition(positionB);
        if (doScale) {
            if (fromA) fromA->node().transform().setLocalScale(Multiply(scaleB, endScaleFromB));
            if (fromB) fromB->node().transform().setLocalScale(Multiply(scaleA, endScaleFromA));
            std::swap(startScaleFromA, startScaleFromB);
            std::swap(endScaleFromA, endScaleFromB);
        }
    }
    void Finish() {
        // Both stands can meet the condition for ending the hop, and the caller's sequence must go
        // on just once.
        if (completed) return;
        completed = true;
        if (onCompletion) onCompletion();
    }
};
}  // namespace

// Plays one hop in which this stand (A) and the other (B) exchange participants. Both animators
// run side by side, A's steps drive the landing, and onUpdate comes from A's steps alone, so the
// caller isn't called twice for one frame. With earlyTriggerLaunchStand set, that stand's launch
// starts before this hop is over, which lets a chain of hops flow without a pause.
void TavoPodiumCompetitionStandView::PlayAnimationHopAndUpdate(
    TavoPodiumCompetitionStandView& other, std::function<void()> onCompletion, std::function<void()> onUpdate,
    bool playsHopAudio, bool isFirstHop, bool isLastHopA, bool isLastHopB,
    TavoPodiumCompetitionStandView* earlyTriggerLaunchStand) {
    // Has to come before the views are moved below, or the rest would be taken from a hop
    // position.
    TakeAvatarRest();
    other.TakeAvatarRest();
    // The callbacks of both animators hold this state, so it lives until the last of them is gone.
    auto hop = std::make_shared<HopState>();
    hop->a = this;
    hop->b = &other;
    hop->fromA = participantView;
    hop->fromB = other.participantView;
    hop->playsHopAudio = playsHopAudio;
    hop->onCompletion = std::move(onCompletion);
    hop->onUpdate = std::move(onUpdate);
    // Crossed on purpose: after the landing stand A shows the participant who came from B, so A's
    // animation closes according to isLastHopB, and B's according to isLastHopA.
    hop->aLast = isLastHopB;
    hop->bLast = isLastHopA;
    // The clips write these values on both stands. A landed flag left over from the previous hop
    // would make the first step land at once.
    hopFactor = 0;
    hasCurrentHopLanded = false;
    other.hopFactor = 0;
    other.hasCurrentHopLanded = false;

    if (hop->fromA) hop->fromA->node().transform().setPosition(hop->AnchorA());
    if (hop->fromB) hop->fromB->node().transform().setPosition(hop->AnchorB());
    hop->startScaleFromA = hop->fromA ? hop->fromA->node().transform().localScale() : Vector3{1, 1, 1};
    hop->startScaleFromB = hop->fromB ? hop->fromB->node().transform().localScale() : Vector3{1, 1, 1};
    // The size seen is the stand's scale times the view's, since stands can differ in size.
    // Differences up to 0.0001 count as equal, and the hop then leaves the scales alone.
    const Vector3 overallA = Multiply(node().transform().localScale(), hop->startScaleFromA);
    const Vector3 overallB = Multiply(other.node().transform().localScale(), hop->startScaleFromB);
    hop->doScale = std::fabs(overallA.x - overallB.x) > 0.0001f || std::fabs(overallA.y - overallB.y) > 0.0001f ||
                   std::fabs(overallA.z - overallB.z) > 0.0001f;
    // With stands scaled 1 and 0.8 and both views at 1, A's view goes to 0.8 and B's to 1.25. On
    // their own stands these look like 0.8 and 1, the sizes seen at the other end.
    hop->endScaleFromA = Divide(overallB, overallA);
    hop->endScaleFromB = Divide(overallA, overallB);

    if (playsHopAudio)
        if (TavoPodiumCompetitionAudioHooks* hooks = Hooks()) PlayNextOf(hooks->screenHopStart);

    // The progress only tells whether the hop is over; the path follows hopFactor, which the clip
    // shapes. At progress 1 factor and flag are forced to their final values, so the hop lands
    // even if the clip did not write them.
    auto stepA = [hop](float progress) {
        if (hop->onUpdate) hop->onUpdate();
        TavoPodiumCompetitionStandView& a = *hop->a;
        if (progress >= 1.0f) {
            a.hopFactor = 1;
            a.hasCurrentHopLanded = true;
            if (a.animationController) a.animationController->PlayAnimationPodiumLand();
        }
        if (hop->fromA) {
            // For example, with anchors at heights 100 and 40 and a factor of 0.25, the view is at
            // 85.
            hop->fromA->node().transform().setPosition(Lerp(hop->AnchorA(), hop->AnchorB(), a.hopFactor));
            if (hop->doScale)
                hop->fromA->node().transform().setLocalScale(
                    Lerp(hop->startScaleFromA, hop->endScaleFromA, a.hopFactor));
        }
        // Comes after the view has been moved, because Land() reads its position to carry on from
        // there.
        if (a.hasCurrentHopLanded) hop->Land();
    };
    // The same journey from B to A. It neither lands the hop nor reports to onUpdate, as A's step
    // does both.
    auto stepB = [hop](float progress) {
        TavoPodiumCompetitionStandView& b = *hop->b;
        if (progress >= 1.0f) {
            b.hopFactor = 1;
            if (b.animationController) b.animationController->PlayAnimationPodiumLand();
        }
        if (hop->fromB) {
            hop->fromB->node().transform().setPosition(Lerp(hop->AnchorB(), hop->AnchorA(), b.hopFactor));
            if (hop->doScale)
                hop->fromB->node().transform().setLocalScale(
                    Lerp(hop->startScaleFromB, hop->endScaleFromB, b.hopFactor));
        }
    };
    auto completed = [hop](bool isA) {
        ++hop->completions;
        // A hop cut short may end before its landing was marked. The participants still have to
        // change stands, or the standings would be left as they were before the hop.
        hop->Land();
        // After the landing each stand's own view shows the participant that arrived on it.
        TavoPodiumCompetitionStandView& stand = isA ? *hop->a : *hop->b;
        if (stand.participantView) {
            stand.participantView->node().transform().setPosition(stand.GetAvatarContainerPosition());
            if (hop->doScale)
                stand.participantView->node().transform().setLocalScale(isA ? hop->endScaleFromB : hop->endScaleFromA);
        }
        // A's end is enough if A only rebounds, and B's if B plays its end state; otherwise both
        // are awaited. With A last and B not, the first completion fails the test and the second
        // passes by count. With neither last, A's completion ends the hop and B's changes nothing
        // more.
        if ((isA && !hop->aLast) || (!isA && hop->bLast) || hop->completions >= 2) hop->Finish();
    };

    if (earlyTriggerLaunchStand && animationController) {
        const TavoPodiumCompetitionPodiumAnimation& animation = *animationController;
        // The clip lengths and the speed are read from the animator's parameters, so the timing
        // follows the clips when these change.
        const float launch = animation.GetFloatParameter(animation.participantPodiumHopStartLaunchClipLengthParamName);
        const float hopAndRebound =
            animation.GetFloatParameter(animation.participantPodiumHopHopPlusReboundClipLengthParamName);
        const float speed = animation.GetFloatParameter(animation.participantPodiumHopSpeedMultiplierParamName);
        // A speed of zero would divide by zero; the hop then runs without an early launch.
        if (speed != 0) {
            // Times the next launch to end together with this hop. With a launch of 0.2, a hop and
            // rebound of 0.5 and a speed of 2, the wait is 0.25 seconds on a first hop, whose own
            // launch comes on top, and (0.5 - 0.2) / 2 = 0.15 on a later one. A launch longer than
            // the hop gives a negative time, which becomes 0.
            const float seconds = ((isFirstHop ? launch : 0) + hopAndRebound - launch) / speed;
            Ref<TavoPodiumCompetitionStandView> trigger(earlyTriggerLaunchStand);
            // Kept in a member so that CancelAnimations() can stop it.
            animationHopTimer = MakeShared<KivoCountdownTimer>(
                std::max(0.0f, seconds),
                KivoTimerBase::OnTimerCompleteCallback{
                    this, [trigger](KivoTimerBase&) {
                        if (trigger && trigger->animationController)
                            trigger->animationController->PlayAnimationStartLaunch_Standalone();
                    }});
            animationHopTimer->Start();
        }
    }

    // Only a first hop plays its launch here; later ones start in the hop state, relying on the
    // early launch set off during the hop before. Without an animator the stand goes through its
    // whole hop now: one step at progress 1, which lands it, then its completion.
    if (animationController)
        animationController->PlayAnimationHop(
            stepA, [completed] { completed(true); }, isFirstHop, hop->aLast);
    else
        stepA(1.0f), completed(true);
    // Started second, so if A has no animator the participants have already changed stands here.
    // The shared state allows for that, as its views changed roles at the landing.
    if (other.animationController)
        other.animationController->PlayAnimationHop(
            stepB, [completed] { completed(false); }, isFirstHop, hop->bLast);
    else
        stepB(1.0f), completed(false);
}
