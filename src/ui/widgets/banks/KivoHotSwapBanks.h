/*
 * Defines banks of sprites, textures or picture-and-text pairs, read by a checked integer index or
 * by an enumerator. KivoHotSwapBank holds the vector and the check, the three DataAsset banks fix
 * the entry type, and KivoTypedHotSwapBank adds an enumerator index that goes through the same
 * check. Each concrete bank then ties one enumeration to an image or texture bank. An enumerator's
 * value is its position in `items`, so the enumerations count from 0 without gaps, and a bank must
 * be sized before it is read.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Shared.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/localization/LocString.h"

/// A picture and a text shown together (a sprite, else a texture by path).
struct KivoTextGraphicDefinition {
    CORVANE_STRUCT(KivoTextGraphicDefinition)
  public:
    // Nothing here picks between the sprite and the texture; the accessors return both as stored,
    // and the reader chooses.
    Shared<Sprite> _sprite;
    KivoStringBackedTextureAsset _resourceTexture;
    LocString _text;

    const Shared<Sprite>& sprite() const { return _sprite; }
    const KivoStringBackedTextureAsset& resourceTexture() const { return _resourceTexture; }
    std::string text() const { return _text.Get(); }
};

/// The entries of a bank; the indexer checks its index.
template <class T>
class KivoHotSwapBank {
  public:
    // Resizing or replacing this vector invalidates references that the indexer has handed out.
    std::vector<T> items;

    // Replaces the whole vector, so earlier entries are dropped even when the size stays the same.
    // A negative size gives an empty bank; cast unclamped, it would become a huge size_t.
    void Initialize(int size) { items = std::vector<T>(static_cast<size_t>(size < 0 ? 0 : size)); }
    const T& operator[](int i) const {
        // With 5 entries, 0 to 4 pass while -1 and 5 throw; an empty bank throws for every index.
        if (i < 0 || i >= static_cast<int>(items.size()))
            throw ArgumentOutOfRangeException(Format("Bank index {0} is outside 0..{1}", i, items.size()));
        return items[static_cast<size_t>(i)];
    }
    int count() const { return static_cast<int>(items.size()); }
};

class KivoHotSwapImageBank : public DataAsset, public KivoHotSwapBank<Shared<Sprite>> {
    CORVANE_OBJECT(KivoHotSwapImageBank, DataAsset)
};
class KivoHotSwapTextureBank : public DataAsset, public KivoHotSwapBank<Shared<Texture>> {
    CORVANE_OBJECT(KivoHotSwapTextureBank, DataAsset)
};
class KivoHotSwapTextGraphicDefinitionBank : public DataAsset, public KivoHotSwapBank<KivoTextGraphicDefinition> {
    CORVANE_OBJECT(KivoHotSwapTextGraphicDefinitionBank, DataAsset)
};

/// A bank indexed by an enumeration: entry i belongs to the value i.
template <class E, class Bank>
class KivoTypedHotSwapBank : public Bank {
  public:
    /// Sizes the bank to the enumeration (for authoring).
    void Initialize() { Bank::Initialize(static_cast<int>(EnumValues<E>().size())); }
    using Bank::Initialize;
    using Bank::operator[];
    // decltype(auto) passes on the reference from the base indexer, where plain auto would copy
    // the entry. TrophyImages::Gold reads entry 4, and throws if the bank has fewer than 5
    // entries.
    decltype(auto) operator[](E value) const { return Bank::operator[](static_cast<int>(value)); }
};
template <class E>
using KivoTypedHotSwapImageBank = KivoTypedHotSwapBank<E, KivoHotSwapImageBank>;
template <class E>
using KivoTypedHotSwapTextureBank = KivoTypedHotSwapBank<E, KivoHotSwapTextureBank>;
template <class E>
using KivoTypedHotSwapTextGraphicDefinitionBank = KivoTypedHotSwapBank<E, KivoHotSwapTextGraphicDefinitionBank>;

// The values are positions in KivoButtonImagesBank, so inserting or reordering one shifts the
// pictures after it. Phones and tabs share a colour order, which puts a tab 3 above its phone:
// YellowPhone is 2, YellowTab is 5.
enum class ButtonImages : int {
    None = 0,
    GreenPhone = 1,
    YellowPhone = 2,
    BluePhone = 3,
    GreenTab = 4,
    YellowTab = 5,
    BlueTab = 6
};
ENUM_NAMES(ButtonImages, None, GreenPhone, YellowPhone, BluePhone, GreenTab, YellowTab, BlueTab)
enum class KivoDailyChallengeStatus : int {
    // The values are not a scale of progress: Viewed (4) lies between the completed ones, so a
    // test for at least CompletedLate would also accept it.
    NeverAttempted = 0,
    Attempted = 1,
    CompletedLate = 2,
    CompletedOnTime = 3,
    Viewed = 4,
    CompletedLatePerfect = 5,
    CompletedOnTimePerfect = 6
};
ENUM_NAMES(KivoDailyChallengeStatus, NeverAttempted, Attempted, CompletedLate, CompletedOnTime, Viewed,
           CompletedLatePerfect, CompletedOnTimePerfect)
enum class CrownImages : int { Crown = 0, JeweledCrown = 1, PerfectCrown = 2, PerfectCrownOnTime = 3 };
ENUM_NAMES(CrownImages, Crown, JeweledCrown, PerfectCrown, PerfectCrownOnTime)
enum class LeaderboardImages : int { Winning = 0, Daily = 1, Local = 2 };
ENUM_NAMES(LeaderboardImages, Winning, Daily, Local)
enum class SelectedImages : int { Selected = 0, NotSelected = 1 };
// Selected is 0, so a bool cast straight to this type comes out reversed: true gives NotSelected.
ENUM_NAMES(SelectedImages, Selected, NotSelected)
enum class SettingsIconType : int {
    Premium = 0,
    CardFace = 1,
    Background = 2,
    CardBack = 3,
    GameCenter = 4,
    PuzzleGallery = 5,
    WinningAnimationCollection = 6,
    DarkMode = 7,
    BadgeCollection = 8
};
ENUM_NAMES(SettingsIconType, Premium, CardFace, Background, CardBack, GameCenter, PuzzleGallery,
           WinningAnimationCollection, DarkMode, BadgeCollection)
enum class ToastImages : int { DailyChallenge = 0, RemoveAds = 1, None = 2 };
// None comes last here, so a zero-initialised value means DailyChallenge, not the absence of a
// toast.
ENUM_NAMES(ToastImages, DailyChallenge, RemoveAds, None)
enum class TrophyImages : int { None = 0, SelectedNone = 1, Bronze = 2, Silver = 3, Gold = 4 };
ENUM_NAMES(TrophyImages, None, SelectedNone, Bronze, Silver, Gold)
enum class WinningDealImages : int { Default = 0, Winning = 1, Daily = 2, Numbered = 3, Local = 4 };
ENUM_NAMES(WinningDealImages, Default, Winning, Daily, Numbered, Local)
enum class KivoDailyChallengeTrophyType : int { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
ENUM_NAMES(KivoDailyChallengeTrophyType, None, Bronze, Silver, Gold)

class KivoButtonImagesBank : public KivoTypedHotSwapImageBank<ButtonImages> {
    // The macro names the untyped bank as the base, although the direct C++ base is the
    // KivoTypedHotSwapBank template in between.
    CORVANE_OBJECT(KivoButtonImagesBank, KivoHotSwapImageBank)
};
// Indexed by the status itself, so each status has its own entry, even where two show the same
// picture.
class KivoChallengeSolvedImageBank : public KivoTypedHotSwapImageBank<KivoDailyChallengeStatus> {
    CORVANE_OBJECT(KivoChallengeSolvedImageBank, KivoHotSwapImageBank)
};
class KivoCrownImageBank : public KivoTypedHotSwapImageBank<CrownImages> {
    CORVANE_OBJECT(KivoCrownImageBank, KivoHotSwapImageBank)
};
class KivoLeaderboardImageBank : public KivoTypedHotSwapImageBank<LeaderboardImages> {
    CORVANE_OBJECT(KivoLeaderboardImageBank, KivoHotSwapImageBank)
};
class KivoSelectedImageBank : public KivoTypedHotSwapImageBank<SelectedImages> {
    CORVANE_OBJECT(KivoSelectedImageBank, KivoHotSwapImageBank)
};
class KivoSettingsIconBank : public KivoTypedHotSwapImageBank<SettingsIconType> {
    CORVANE_OBJECT(KivoSettingsIconBank, KivoHotSwapImageBank)
};
class KivoToastImageBank : public KivoTypedHotSwapImageBank<ToastImages> {
    CORVANE_OBJECT(KivoToastImageBank, KivoHotSwapImageBank)
};
// Index it with TrophyImages, not a trophy type cast to int: Silver as a trophy is 2, which is the
// Bronze entry here.
class KivoTrophyImageBank : public KivoTypedHotSwapImageBank<TrophyImages> {
    CORVANE_OBJECT(KivoTrophyImageBank, KivoHotSwapImageBank)
};
class KivoTrophyTextureBank : public KivoTypedHotSwapTextureBank<TrophyImages> {
    CORVANE_OBJECT(KivoTrophyTextureBank, KivoHotSwapTextureBank)
};
class KivoWinningDealImageBank : public KivoTypedHotSwapImageBank<WinningDealImages> {
    CORVANE_OBJECT(KivoWinningDealImageBank, KivoHotSwapImageBank)
};

/// Between daily-challenge trophies and the trophy pictures.
namespace TrophyImagesMethods {
TrophyImages GetTrophyImageType(KivoDailyChallengeTrophyType trophyType, bool selected);
// The selected state is lost: SelectedNone becomes None, and converting back gives SelectedNone
// only if `selected` is passed as true again.
KivoDailyChallengeTrophyType ToDailyChallengeTrophyType(TrophyImages trophyImage);
}  // namespace TrophyImagesMethods
