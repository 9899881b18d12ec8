/*
 * Declares the card component that a table moves, flips and tints, and the enums that give it a
 * value. Rank and suit identify the card, while sideShown_ records which face is up, and the
 * setters for that side store it without turning anything. Mesh components for the card and its
 * shadow are held apart, so the two can be shown or coloured separately. Flips and the colour wipe
 * run over time and keep their progress in the private fields, so code that interrupts them has to
 * go through the cancel and stop methods. Static helpers turn a suit or rank into text without
 * needing a card.
 */
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cardtable/cards/KivoMeshComponents.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

// The names alone are enough here, because the class holds these types through Ref and Shared.
// Code that uses their members must include their own headers.
class KivoCardStack;
class KivoScaleTweener;

/// One playing card on the table: its value, the side it shows, the stack that holds it, and the
/// visual operations every table uses (flip, shake, tints, colour wipe, visibility, hit rectangle).
/// It holds no rules.
class KivoCard : public Behaviour, public KivoIUpdatable {
    CORVANE_OBJECT(KivoCard, Behaviour)
  public:
    // None is 0, so a card without a value has no suit. Total is one past the last suit, not the
    // number of suits: a loop from Spades while below Total visits 1 to 4.
    enum class Suit : int32_t { None = 0, Spades = 1, Diamonds = 2, Clubs = 3, Hearts = 4, Total = 5 };
    // The number is the pip value, with the ace low at 1 and the king at 13. As with Suit, Total
    // is an end marker, so 14 stands for thirteen real ranks plus None.
    enum class Rank : int32_t {
        None = 0,
        Ace = 1,
        Two = 2,
        Three = 3,
        Four = 4,
        Five = 5,
        Six = 6,
        Seven = 7,
        Eight = 8,
        Nine = 9,
        Ten = 10,
        Jack = 11,
        Queen = 12,
        King = 13,
        Total = 14
    };
    enum class Side : int32_t { Front = 0, Back = 1 };
    enum class SuitColor : int32_t { None = 0, Black = 1, Red = 2, Total = 3 };
    using TweenEasing = KivoITweener::TweenEasing;

    static constexpr const char* TAG = "Card";
    static constexpr float FLIP_DURATION = 0.23f;
    static constexpr int NUMBER_OF_TIMES_TO_SHAKE = 2;
    // Also the default length of the colour wipe, so a change here alters both effects.
    static constexpr float SHAKE_DURATION = 0.175f;
    static constexpr float SHAKE_DISTANCE_PHONE = 0.075f;
    static constexpr float SHAKE_DISTANCE_TABLET = 0.065f;
    static constexpr float SELECTED_COLOR_VALUE = 0.41f;
    static constexpr int DEFAULT_CARD_ORDER_IN_LAYER = 0;

    // Thirteen places match Ace to King, which leaves no room for None or Total beside them.
    static const std::array<Rank, 13> allRanks;
    static const std::array<Suit, 2> blackSuits;
    static const std::array<Suit, 2> redSuits;

    /// Set and cleared only by the stack's add and remove operations.
    Ref<KivoCardStack> myStack;
    Suit suit = Suit::None;
    Rank rank = Rank::None;
    KivoMeshComponents cardComponents;
    KivoMeshComponents shadowComponents;
    // Applies to x and y alike; GetNormalScale keeps z at 1, so 0.5 gives (0.5, 0.5, 1).
    float normalScale = 1;
    // Holds one callback at a time: assigning a second replaces the first. Calling an empty
    // std::function throws, so test it before use.
    std::function<void(bool)> onVisibilityChanged;
    std::function<void()> onAnimationsCancelled;

    // Value and identity
    void Init(Rank cardRank, Suit cardSuit);
    void SetRankAndSuit(Rank cardRank, Suit cardSuit);
    // Compares value only. Two cards from different decks with the same rank and suit are equal,
    // whatever their side or stack.
    bool Equals(Rank cardRank, Suit cardSuit) const { return rank == cardRank && suit == cardSuit; }
    /// Orders by suit (Spades, Diamonds, Clubs, Hearts), then by rank.
    virtual int CompareTo(const KivoCard& other) const;
    SuitColor suitColor() const { return GetSuitColor(); }
    SuitColor GetSuitColor() const;
    std::string ToString() const;
    std::string ToSimpleString() const;

    // Static helpers
    static std::string GetCardRankCardText(Rank r);
    static std::string GetCardSuitTMPSpriteName(Suit s);
    static std::string GetCardSuitSymbol(Suit s);
    static SuitColor GetStandardColorForSuit(Suit s);
    static std::string GetCardSuitColorTMPColor(SuitColor c);
    static uint32_t GetLocKeyForCardSuit(Suit s);
    static uint32_t GetLocKeyForCardRank(Rank r);
    static std::string GetCardSuitName(Suit s);
    static std::string GetCardRankName(Rank r);
    static std::string FormatCardToTMPLabel(Suit s, Rank r, bool colorize = true);
    std::string FormatToTMPLabel(bool colorize = true) const { return FormatCardToTMPLabel(suit, rank, colorize); }
    static std::string FormatSuitToTMPLabel(Suit s);
    static std::string FormatSuitToOutlinedTMPLabel(Suit s);
    static std::string FormatSuitToGoldTMPLabel(Suit s);

    // Side and rotation
    Vector3 GetRotationForSide(Side side) const;
    // Follows sideShown_ and not the current transform, so the answer changes as soon as a new
    // side is stored, even if the card has not been turned yet.
    Vector3 GetNormalRotation() const { return GetRotationForSide(sideShown_); }
    void ResetRotation();
    void SetRotation(Quaternion rotation);
    Side sideShown() const { return sideShown_; }
    // This setter and SetSideShownDataOnly do the same single write. Neither rotates the card nor
    // raises the flip event, so the caller must bring the transform into line.
    void setSideShown(Side side) { sideShown_ = side; }
    void SetSideShownDataOnly(Side side) { sideShown_ = side; }
    void FlipToSideRotationOnly(Side side);
    float normalRotationZ() const { return normalRotationZ_; }
    void SetNormalRotationZ(float degrees);
    /// Turns the card over; answers the tween of the second half, null when no animation ran.
    Shared<KivoScaleTweener> FlipToSide(Side side, bool animate = false, float delay = 0,
                                        float flipDuration = FLIP_DURATION, float midYScale = 1,
                                        TweenEasing tweenFirst = TweenEasing::Linear,
                                        TweenEasing tweenSecond = TweenEasing::Linear, bool forceFlip = false);
    // Reads a flag kept apart from the two tweens, so code that ends a flip early must clear it
    // too.
    bool IsAnimatingFlip() const { return animatingFlip_; }

    // Scale and geometry
    void UpdateNormalScale(float scale);
    void ResetScaleToNormal();
    Vector3 GetNormalScale() const { return {normalScale, normalScale, 1}; }
    void SetCardGeometry(KivoMeshComponents components);
    void SetShadowGeometry(KivoMeshComponents components);
    void SetShadowVertColor(Color color);
    Rect GetHitRect();
    Vector3 GetLocalPositionAfterAnimationCompletes() const;
    bool IsMoving() const;

    // Visibility and layering
    bool GetVisibility() const;
    // By default a card can be touched exactly when it is visible. A derived card can override
    // this to add its own conditions.
    virtual bool IsTouchable() const { return GetVisibility(); }
    void SetVisibility(bool visible, bool alsoSetShadowVisibility = true);
    void SetShadowVisibility(bool visible);
    void OverrideOrderInLayer(int order);

    // Colour
    void SetVertexColorPerSide(Color left, Color right);
    // Passing one colour for both edges gives a flat tint, where two different colours would give
    // a left-to-right blend.
    void SetVertexColor(Color color) { SetVertexColorPerSide(color, color); }
    Color GetLeftVertexColor();
    Color GetRightVertexColor();
    bool selected() const { return selected_; }
    void SetSelected(bool value);
    void StartHorizColorWipeAnimation(Color start, Color end, float duration = SHAKE_DURATION, float delay = 0);
    void StopHorizColorWipeAnimation(bool applyEndColor);
    bool IsColorWipeActive() const { return wipeActive_; }

    // Animations and copies
    void CancelAllAnimations(bool tweenValueToEnd = false, bool callOnComplete = false);
    void DoInvalidMoveShake(bool bringToFront = true);
    static void CopyCard(KivoCard& source, KivoCard& target, bool makeMaterialCopies = false);

    // KivoIUpdatable
    void DoUpdate(KivoTimeVals timeVals) override;
    // The interface's first-update hook is left empty because the card has no work for it.
    void DoFirstUpdate() override {}
    /// The colour wipe's step, on game time.
    void AdvanceColorWipe(float gameDelta);

  private:
    // Returned as a const reference, so callers read the vertices without copying them;
    // CachedColors gives a mutable one, so edits there change the cached colours in place.
    const std::vector<Vector3>& CachedVertices();
    std::vector<Color>& CachedColors();
    void RaiseCardFlipped();

    std::vector<Vector3> cachedVertices_;
    std::vector<Color> cachedColors_;
    Side sideShown_ = Side::Front;
    bool wipeActive_ = false;
    float wipeElapsed_ = 0, wipeDuration_ = 0;
    Color wipeStart_, wipeEnd_;
    float normalRotationZ_ = 0;
    bool animatingFlip_ = false;
    // A flip has two halves with a tween for each. Both are kept so that an unfinished flip can
    // still be reached.
    Shared<KivoScaleTweener> flipFirst_, flipSecond_;
    bool selected_ = false;
    bool orderOverridden_ = false;
};

// These lists are written by hand in the order of the enums, None and Total included. A new
// enumerator has to be added here as well as in its enum.
ENUM_NAMES(KivoCard::Suit, None, Spades, Diamonds, Clubs, Hearts, Total)
ENUM_NAMES(KivoCard::Rank, None, Ace, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Total)
ENUM_NAMES(KivoCard::Side, Front, Back)
ENUM_NAMES(KivoCard::SuitColor, None, Black, Red, Total)
