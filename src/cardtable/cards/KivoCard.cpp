/*
 * Gives a playing card its value, its text forms and its look and motion on the table. A flip is
 * two scale tweens that squeeze the card, turn it and widen it again, while DoUpdate advances the
 * colour wipe; CancelAllAnimations stops both and restores scale, rotation and sorting order.
 * Vertices and colours are cached from the card mesh for the hit rectangle and the tints. The
 * static text helpers index tables by the numeric suit and rank, so the order of those tables must
 * follow the enums.
 */
#include "cardtable/cards/KivoCard.h"

#include <cmath>

#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/input/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;
using Side = KivoCard::Side;

const std::array<Rank, 13> KivoCard::allRanks = {Rank::Ace,  Rank::Two,   Rank::Three, Rank::Four, Rank::Five,
                                                 Rank::Six,  Rank::Seven, Rank::Eight, Rank::Nine, Rank::Ten,
                                                 Rank::Jack, Rank::Queen, Rank::King};
const std::array<Suit, 2> KivoCard::blackSuits = {Suit::Spades, Suit::Clubs};
const std::array<Suit, 2> KivoCard::redSuits = {Suit::Diamonds, Suit::Hearts};

namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float, so it is
    // brought to 0 to keep the result below 360.
    if (d >= 360.0f) d = 0;
    return d;
}

Color Lerp(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Ordered by suit value from 1 to 4, as the lookup subtracts 1; a reordered table would name the
// wrong suit.
constexpr LocKey::Kivo SuitKeys[] = {LocKey::KivoKey("CARD_SUIT_SPADES"), LocKey::KivoKey("CARD_SUIT_DIAMONDS"),
                                     LocKey::KivoKey("CARD_SUIT_CLUBS"), LocKey::KivoKey("CARD_SUIT_HEARTS")};
constexpr LocKey::Kivo RankKeys[] = {
    LocKey::KivoKey("CARD_RANK_ACE"),   LocKey::KivoKey("CARD_RANK_TWO"),   LocKey::KivoKey("CARD_RANK_THREE"),
    LocKey::KivoKey("CARD_RANK_FOUR"),  LocKey::KivoKey("CARD_RANK_FIVE"),  LocKey::KivoKey("CARD_RANK_SIX"),
    LocKey::KivoKey("CARD_RANK_SEVEN"), LocKey::KivoKey("CARD_RANK_EIGHT"), LocKey::KivoKey("CARD_RANK_NINE"),
    LocKey::KivoKey("CARD_RANK_TEN"),   LocKey::KivoKey("CARD_RANK_JACK"),  LocKey::KivoKey("CARD_RANK_QUEEN"),
    LocKey::KivoKey("CARD_RANK_KING")};

// Guards the table lookups that use the value minus 1: a suit of 0 would otherwise read at index
// -1.
bool IsPlainSuit(Suit s) { return int(s) >= 1 && int(s) <= 4; }
bool IsPlainRank(Rank r) { return int(r) >= 1 && int(r) <= 13; }

}  // namespace

// Value and identity

void KivoCard::Init(Rank cardRank, Suit cardSuit) {
    node().setTag(TAG);
    rank = cardRank;
    suit = cardSuit;
    // Records the front as shown without turning the transform.
    sideShown_ = Side::Front;
}

void KivoCard::SetRankAndSuit(Rank cardRank, Suit cardSuit) {
    rank = cardRank;
    suit = cardSuit;
}

int KivoCard::CompareTo(const KivoCard& other) const {
    // Suit decides before rank, because ranks 1 to 13 differ by at most 12, less than the weight
    // of 14. A king of one suit against an ace of the next gives -14 + 12 = -2, so the king still
    // sorts first. Cards of equal rank and suit give 0.
    return (int(suit) - int(other.suit)) * 14 + (int(rank) - int(other.rank));
}

KivoCard::SuitColor KivoCard::GetSuitColor() const {
    switch (suit) {
        case Suit::Spades:
        case Suit::Clubs:
            return SuitColor::Black;
        case Suit::Diamonds:
        case Suit::Hearts:
            return SuitColor::Red;
        default:
            return SuitColor::None;
    }
}

std::string KivoCard::ToString() const { return Format("[KivoCard: rank={0}, suit={1}]", rank, suit); }

std::string KivoCard::ToSimpleString() const {
    static constexpr const char* letters[] = {"S", "D", "C", "H"};
    // The ten of hearts gives "10H". A suit outside the four adds nothing, and an unknown rank
    // gives an empty rank text.
    return GetCardRankCardText(rank) + (IsPlainSuit(suit) ? letters[int(suit) - 1] : "");
}

// Static helpers

std::string KivoCard::GetCardRankCardText(Rank r) {
    static constexpr const char* texts[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return IsPlainRank(r) ? texts[int(r) - 1] : "";
}

std::string KivoCard::GetCardSuitTMPSpriteName(Suit s) {
    static constexpr const char* names[] = {"Spades", "Diamonds", "Clubs", "Hearts"};
    return IsPlainSuit(s) ? names[int(s) - 1] : "";
}

std::string KivoCard::GetCardSuitSymbol(Suit s) {
    static constexpr const char* symbols[] = {"\u2660", "\u2666", "\u2663", "\u2665"};
    return IsPlainSuit(s) ? symbols[int(s) - 1] : "";
}

KivoCard::SuitColor KivoCard::GetStandardColorForSuit(Suit s) {
    // A suit that is not red counts as black here, even one outside the four, whereas GetSuitColor
    // answers None for it.
    return s == Suit::Diamonds || s == Suit::Hearts ? SuitColor::Red : SuitColor::Black;
}

std::string KivoCard::GetCardSuitColorTMPColor(SuitColor c) { return c == SuitColor::Red ? "#FF0016" : "#050606"; }

uint32_t KivoCard::GetLocKeyForCardSuit(Suit s) { return IsPlainSuit(s) ? uint32_t(SuitKeys[int(s) - 1]) : 0; }

// Returns 0 for a rank without a key, which GetCardRankName tests for before it asks for a
// translation.
uint32_t KivoCard::GetLocKeyForCardRank(Rank r) { return IsPlainRank(r) ? uint32_t(RankKeys[int(r) - 1]) : 0; }

std::string KivoCard::GetCardSuitName(Suit s) {
    return KivoLocalization::GetTranslatedValueById(int32_t(GetLocKeyForCardSuit(s)));
}

std::string KivoCard::GetCardRankName(Rank r) {
    uint32_t key = GetLocKeyForCardRank(r);
    if (key == 0) {
        Log::Warning(Format("Unable to convert card rank to localized key: {0}", r));
        return std::to_string(int(r));
    }
    return KivoLocalization::GetTranslatedValueById(int32_t(key));
}

std::string KivoCard::FormatCardToTMPLabel(Suit s, Rank r, bool colorize) {
    // The colour is set on the text and again on the sprite: for the ace of hearts, #FF0016 goes
    // to both the letter A and the Hearts sprite.
    if (colorize)
        return Format("<color={0}>{1}<sprite name=\"{2}\" color={0}></color>",
                      GetCardSuitColorTMPColor(GetStandardColorForSuit(s)), GetCardRankCardText(r),
                      GetCardSuitTMPSpriteName(s));
    return Format("{0}<sprite name=\"{1}\">", GetCardRankCardText(r), GetCardSuitTMPSpriteName(s));
}

std::string KivoCard::FormatSuitToTMPLabel(Suit s) {
    return Format("<sprite name=\"{0}\" color={1}>", GetCardSuitTMPSpriteName(s),
                  GetCardSuitColorTMPColor(GetStandardColorForSuit(s)));
}

std::string KivoCard::FormatSuitToOutlinedTMPLabel(Suit s) {
    return Format("<sprite=\"FontSuits2Color\" name=\"{0}\">", GetCardSuitTMPSpriteName(s));
}

std::string KivoCard::FormatSuitToGoldTMPLabel(Suit s) {
    return Format("<sprite=\"FontSuitsGold\" name=\"{0}\">", GetCardSuitTMPSpriteName(s));
}

// Side and rotation

Vector3 KivoCard::GetRotationForSide(Side side) const {
    // A half turn about y reverses the sense of a turn about z, so the tilt is negated for the
    // back: a normal tilt of 10 gives (0, 180, -10).
    return side == Side::Front ? Vector3(0, 0, normalRotationZ_) : Vector3(0, 180, -normalRotationZ_);
}

void KivoCard::ResetRotation() { transform().setLocalEulerAngles(GetNormalRotation()); }

void KivoCard::SetRotation(Quaternion rotation) { transform().setLocalRotation(rotation); }

void KivoCard::FlipToSideRotationOnly(Side side) { transform().setLocalEulerAngles(GetRotationForSide(side)); }

void KivoCard::SetNormalRotationZ(float degrees) { normalRotationZ_ = Wrap360(degrees); }

// Does nothing when there is no game manager or no game logic, so cards can be flipped outside a
// game.
void KivoCard::RaiseCardFlipped() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr)
        DelegateExtensions::InvokeNullCheck(logic->onCardFlipped, *this);
}

Shared<KivoScaleTweener> KivoCard::FlipToSide(Side side, bool animate, float delay, float flipDuration, float midYScale,
                                              TweenEasing tweenFirst, TweenEasing tweenSecond, bool forceFlip) {
    // Returns early when the card already shows this side or is on its way to it, handing back the
    // running second tween, or null if there is none. An unanimated call still goes on during a
    // flip to the same side, so that it can cut the animation short.
    if (!(forceFlip || side != sideShown_ || (!animate && animatingFlip_))) return flipSecond_;
    // Set at the start of the flip, so during the animation it names the side the card is turning
    // to.
    sideShown_ = side;
    if (animatingFlip_) {
        // End the running flip where it was going, without its callbacks.
        if (auto first = flipFirst_) first->EndTween(true, false);
        // The local reference keeps the tween alive while EndTween runs, even if the member is
        // reset meanwhile.
        if (auto second = flipSecond_) second->EndTween(true, false);
        // The tweens were ended without callbacks, so the completion handler that normally clears
        // this flag does not run.
        animatingFlip_ = false;
    }
    Vector3 target = GetRotationForSide(side);
    // Brings the angles into 0 to 360: the back of a card tilted by 10 goes from -10 to 350 about
    // z.
    target = Vector3(Wrap360(target.x), Wrap360(target.y), Wrap360(target.z));
    if (!animate) {
        transform().setLocalEulerAngles(target);
        // Without animation the flip is announced at once; an animated one is announced when its
        // second tween completes.
        RaiseCardFlipped();
        return nullptr;
    }
    auto tweens = KivoTweenManager::instance();
    const Vector3 narrow(0.1f * normalScale, midYScale * normalScale, 1);
    // The two tweens meet in the middle. With a delay of 0.1 and a duration of 0.3, the first runs
    // from 0.1 to 0.25 and the second from 0.25 to 0.4.
    const float half = flipDuration / 2;
    Ref<KivoCard> self(this);
    flipFirst_ = KivoScaleTweener::GetPooledTween(transform().localScale(), narrow, Ref<Transform>(&transform()), false,
                                                  half, delay, tweenFirst);
    // The turn happens while the card is squeezed to a tenth of its width, which hides the jump
    // from one side to the other. The check on `self` covers a card that is gone by then.
    flipFirst_->SetOnTweenCompleted({this, [self, target] {
                                         if (self) self->transform().setLocalEulerAngles(target);
                                     }});
    // A tween ended by a newer flip is swept up a frame later, when the slot holds the newer one.
    flipFirst_->onTweenCleanup += {this, [this](KivoTweenerBase& t) {
                                       if (flipFirst_.get() == &t) flipFirst_ = nullptr;
                                   }};
    flipSecond_ = KivoScaleTweener::GetPooledTween(narrow, GetNormalScale(), Ref<Transform>(&transform()), false, half,
                                                   delay + half, tweenSecond);
    flipSecond_->SetOnTweenCompleted({this, [this] {
                                          animatingFlip_ = false;
                                          RaiseCardFlipped();
                                      }});
    flipSecond_->onTweenCleanup += {this, [this](KivoTweenerBase& t) {
                                        if (flipSecond_.get() == &t) flipSecond_ = nullptr;
                                    }};
    // Without a tween manager the tweens are started directly.
    if (tweens) {
        tweens->StartTween(flipFirst_);
        tweens->StartTween(flipSecond_);
    } else {
        flipFirst_->Start();
        flipSecond_->Start();
    }
    animatingFlip_ = true;
    return flipSecond_;
}

// Scale and geometry

void KivoCard::UpdateNormalScale(float scale) {
    // An unchanged scale leaves the transform alone, so a repeated call does not undo the squeeze
    // of a running flip.
    if (scale == normalScale) return;
    normalScale = scale;
    ResetScaleToNormal();
}

void KivoCard::ResetScaleToNormal() { transform().setLocalScale(GetNormalScale()); }

void KivoCard::SetCardGeometry(KivoMeshComponents components) {
    cardComponents = std::move(components);
    // Forces CachedVertices to read the new mesh; with old vertices GetHitRect would keep the
    // former card's size.
    cachedVertices_.clear();
}

void KivoCard::SetShadowGeometry(KivoMeshComponents components) { shadowComponents = std::move(components); }

void KivoCard::SetShadowVertColor(Color color) {
    auto& mesh = shadowComponents.filter;
    if (!mesh) return;
    // The mesh takes its colours per vertex, so one tint is repeated vertexCount times.
    std::vector<Color> colors(size_t(mesh->vertexCount()), color);
    mesh->setColors(std::span<const Color>(colors));
}

const std::vector<Vector3>& KivoCard::CachedVertices() {
    if (cachedVertices_.empty() && cardComponents.filter) cachedVertices_ = cardComponents.filter->vertices();
    return cachedVertices_;
}

std::vector<Color>& KivoCard::CachedColors() {
    // The colours start out white, and start again when the mesh's vertex count differs; otherwise
    // the last tint is kept.
    if (cardComponents.filter && cachedColors_.size() != size_t(cardComponents.filter->vertexCount()))
        cachedColors_.assign(size_t(cardComponents.filter->vertexCount()), Color(1, 1, 1, 1));
    return cachedColors_;
}

Rect KivoCard::GetHitRect() {
    Vector3 p = transform().position();
    const auto& v = CachedVertices();
    // Without a mesh the rectangle has no size but still lies at the card's position.
    if (v.empty()) return Rect(p.x, p.y, 0, 0);
    // Vertex 0 is a corner of a mesh centred on its origin, so twice its distance is the full
    // size: a corner at (-0.5, 0.7) with a normalScale of 2 gives 2 by 2.8. Using normalScale
    // instead of the transform's present scale keeps the rectangle from narrowing during a flip.
    float w = std::fabs(2 * v[0].x) * normalScale, h = std::fabs(2 * v[0].y) * normalScale;
    return Rect(p.x - w / 2, p.y - h / 2, w, h);
}

Vector3 KivoCard::GetLocalPositionAfterAnimationCompletes() const {
    if (auto tweens = KivoTweenManager::instance()) {
        for (auto& t : tweens->GetTweenersForTarget<Transform>(&transform())) {
            auto position = t.As<KivoPositionTweener>();
            if (!position || position->tweenCompleted()) continue;
            // A one-way tween rests at its end and a single ping-pong comes back to its start.
            // Tweens of other styles are passed over, and with no match the present local position
            // is the answer.
            if (position->style() == KivoITweener::PlayStyle::Once) return position->to();
            if (position->style() == KivoITweener::PlayStyle::PingPongOnce) return position->from();
        }
    }
    return transform().localPosition();
}

bool KivoCard::IsMoving() const {
    auto tweens = KivoTweenManager::instance();
    if (!tweens) return false;
    for (auto& t : tweens->GetTweenersForTarget<Transform>(&transform())) {
        auto position = t.As<KivoPositionTweener>();
        // Looks for an unfinished position tween, so the scale tweens of a flip do not count as
        // moving.
        if (position && !position->tweenCompleted()) return true;
    }
    return false;
}

// Visibility and layering

bool KivoCard::GetVisibility() const { return cardComponents.renderer && cardComponents.renderer->enabled(); }

void KivoCard::SetVisibility(bool visible, bool alsoSetShadowVisibility) {
    if (cardComponents.renderer) cardComponents.renderer->setEnabled(visible);
    if (alsoSetShadowVisibility) SetShadowVisibility(visible);
    // Calls a copy, so a handler may replace onVisibilityChanged while it is running. It is told
    // of the value even when nothing changed.
    if (auto callback = onVisibilityChanged) callback(visible);
}

void KivoCard::SetShadowVisibility(bool visible) {
    if (shadowComponents.renderer) shadowComponents.renderer->setEnabled(visible);
}

void KivoCard::OverrideOrderInLayer(int order) {
    if (cardComponents.renderer) cardComponents.renderer->sortingOrder = order;
    // Tells CancelAllAnimations to put the default sorting order back.
    orderOverridden_ = true;
}

// Colour

void KivoCard::SetVertexColorPerSide(Color left, Color right) {
    auto& mesh = cardComponents.filter;
    if (!mesh) return;
    auto& colors = CachedColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Vertices 0, 1, 4 and 5 lie on the left edge of either face.
        bool isLeft = (i % 4) < 2;
        colors[i] = isLeft ? left : right;
    }
    mesh->setColors(std::span<const Color>(colors));
}

Color KivoCard::GetLeftVertexColor() {
    auto& c = CachedColors();
    return c.empty() ? Color(1, 1, 1, 1) : c[0];
}

Color KivoCard::GetRightVertexColor() {
    auto& c = CachedColors();
    // Index 2 is the first vertex on the right edge, as 2 % 4 is not below 2, so at least three
    // colours are needed.
    return c.size() < 3 ? Color(1, 1, 1, 1) : c[2];
}

void KivoCard::SetSelected(bool value) {
    if (value == selected_) return;
    selected_ = value;
    // Scales red, green and blue alike and keeps alpha at 1. Deselecting sets plain white, which
    // replaces a tint set before.
    const float g = value ? SELECTED_COLOR_VALUE : 1.0f;
    SetVertexColor(Color(g, g, g, 1));
}

void KivoCard::StartHorizColorWipeAnimation(Color start, Color end, float duration, float delay) {
    wipeStart_ = start;
    wipeEnd_ = end;
    wipeDuration_ = duration;
    // A negative start serves as the delay: with 0.5 the count begins at -0.5, and the wipe moves
    // once it has passed 0.
    wipeElapsed_ = -delay;
    wipeActive_ = true;
}

void KivoCard::StopHorizColorWipeAnimation(bool applyEndColor) {
    if (!wipeActive_) return;
    wipeActive_ = false;
    if (applyEndColor) SetVertexColor(wipeEnd_);
}

void KivoCard::AdvanceColorWipe(float gameDelta) {
    if (!wipeActive_) return;
    wipeElapsed_ += gameDelta;
    // Ends through the stop method so that both edges land exactly on the end colour, however far
    // the last frame overshot.
    if (wipeElapsed_ >= wipeDuration_) {
        StopHorizColorWipeAnimation(true);
        return;
    }
    const float h = wipeDuration_ / 2;
    // The left edge changes in the first half and the right edge in the second. For a duration of
    // 1, at 0.25 the left is halfway and the right untouched; at 0.75 the left is done and the
    // right halfway. The test on h avoids dividing by zero.
    const float left = h > 0 ? Clamp01(wipeElapsed_ / h) : 1, right = h > 0 ? Clamp01((wipeElapsed_ - h) / h) : 1;
    SetVertexColorPerSide(Lerp(wipeStart_, wipeEnd_, left), Lerp(wipeStart_, wipeEnd_, right));
}

void KivoCard::DoUpdate(KivoTimeVals timeVals) { AdvanceColorWipe(timeVals._deltaGameTime); }

// Animations and copies

void KivoCard::CancelAllAnimations(bool tweenValueToEnd, bool callOnComplete) {
    if (auto tweens = KivoTweenManager::instance())
        tweens->RemoveTweenersForTarget<Transform>(&transform(), tweenValueToEnd, callOnComplete);
    // Follows the removal of the tweens, since a flip stopped midway could leave the card at a
    // tenth of its width and a live tween would overwrite the reset.
    ResetScaleToNormal();
    // Cleared by hand because the flip's completion handler does not run when callOnComplete is
    // false.
    animatingFlip_ = false;
    ResetRotation();
    // The same flag decides whether the wipe jumps to its end colour or keeps the colours it had
    // reached.
    StopHorizColorWipeAnimation(tweenValueToEnd);
    if (orderOverridden_) {
        if (cardComponents.renderer) cardComponents.renderer->sortingOrder = DEFAULT_CARD_ORDER_IN_LAYER;
        orderOverridden_ = false;
    }
    if (auto callback = onAnimationsCancelled) callback();
}

void KivoCard::DoInvalidMoveShake(bool bringToFront) {
    KivoCardStack* stack = myStack.get();
    if (!stack || stack->IsEmpty()) {
        Log::Error(Format("DoInvalidMoveShake: {0} is in no stack", ToSimpleString()));
        return;
    }
    // Aims at the card beneath. For the bottom card, index 0 minus 1 is clamped to 0, so it
    // measures against itself. The empty stack was refused above, which keeps the upper bound from
    // falling below the lower one.
    int index = std::clamp(stack->GetCardIndex(this) - 1, 0, stack->count() - 1);
    float beneathZ = stack->Item(index) ? stack->Item(index)->transform().localPosition().z : 0;
    auto tweens = KivoTweenManager::instance();
    // Ends a running move at its target, with its callbacks, so the shake starts from the card's
    // resting place.
    if (tweens) tweens->RemoveTweenersForTarget<Transform>(&transform(), true, true);
    if (bringToFront) {
        Vector3 p = transform().localPosition();
        // A smaller z lies in front: with the card beneath at 3 this gives 2.9, and at 8 the cap
        // of 5 gives 4.9.
        p.z = std::min(beneathZ, 5.0f) - 0.1f;
        transform().setLocalPosition(p);
    }
    auto ui = KivoUIManagerBase::instance();
    // Scales with the card, so the shake keeps its proportion to the card's size. Without a UI
    // manager the phone distance is used.
    const float distance =
        (ui && ui->isTablet() ? SHAKE_DISTANCE_TABLET : SHAKE_DISTANCE_PHONE) * transform().localScale().x;
    Ref<KivoCard> self(this);
    KivoTweenerBase::OnTweenCompletedCallback done = nullptr;
    if (bringToFront)
        done = {this, [self] {
                    // The card may have been destroyed or have left its stack during the shake;
                    // there is then no stack to ask for its depth.
                    if (!self || !self->myStack) return;
                    Vector3 p = self->transform().localPosition();
                    // Restores z alone, asking the stack anew because the card's place in it may
                    // have changed since the shake began.
                    p.z = self->myStack->GetPositionForCard(self.get()).z;
                    self->transform().setLocalPosition(p);
                }};
    auto shake =
        KivoShakeTween::GetPooledTween(NUMBER_OF_TIMES_TO_SHAKE, Vector3(distance, 0, 0), Ref<Transform>(&transform()),
                                       SHAKE_DURATION, 0, TweenEasing::Linear, std::move(done));
    if (tweens)
        tweens->StartTween(shake);
    else
        shake->Start();
}

void KivoCard::CopyCard(KivoCard& source, KivoCard& target, bool makeMaterialCopies) {
    target.rank = source.rank;
    target.suit = source.suit;
    // Set directly rather than through UpdateNormalScale, because the next line copies the
    // source's actual scale, which may differ from its normal one.
    target.normalScale = source.normalScale;
    target.transform().setLocalScale(source.transform().localScale());
    KivoMeshComponents::CopyMeshComponents(&source.cardComponents, &target.cardComponents, makeMaterialCopies);
    // The mesh was just replaced, so the vertices must be read again.
    target.cachedVertices_.clear();
    // Forced, because the target may already record this side while its transform is turned
    // otherwise. The unanimated flip sets the rotation at once, ends a flip running on the target
    // and announces the flip to the game logic.
    target.FlipToSide(source.sideShown_, false, 0, FLIP_DURATION, 1, TweenEasing::Linear, TweenEasing::Linear, true);
}

REFLECT(KivoCard) {
    r.Field("suit", &KivoCard::suit);
    r.Field("rank", &KivoCard::rank);
    r.Field("normalScale", &KivoCard::normalScale);
}
