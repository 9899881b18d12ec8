/*
 * Turns suit and celebration numbers into art paths and sprites, and keeps the translated
 * celebration texts. The path getters choose through Pick, and the sprite getters pass that path
 * to LoadSprite, so a number out of range becomes an empty path and then a null sprite. The texts
 * are separate: three lists filled together on first use and shared by reference.
 */
#include "game/rules/model/CorvaneModelConsts.h"

#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "game/rules/model/CorvaneUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
std::string Pick(int index, int first, std::initializer_list<const char*> paths) {
    // first is the number of the first path: suit 3 with first 1 gives index 2, the club. Suit 0
    // gives -1 and therefore an empty string.
    int i = index - first;
    if (i < 0 || i >= static_cast<int>(paths.size())) return {};
    return *(paths.begin() + i);
}
}  // namespace

std::string CorvaneModelConsts::GetBidSuitIconPath(int suit) {
    // The order must follow the suit numbers: spades 1, diamonds 2, clubs 3, hearts 4.
    return Pick(suit, 1, {SUIT_ICON_SPADE, SUIT_ICON_DIAMOND, SUIT_ICON_CLUB, SUIT_ICON_HEART});
}

std::string CorvaneModelConsts::GetLockInTrumpSuitIconPath(int suit) {
    return Pick(suit, 1,
                {LOCK_IN_TRUMP_SUIT_ICON_SPADE, LOCK_IN_TRUMP_SUIT_ICON_DIAMOND, LOCK_IN_TRUMP_SUIT_ICON_CLUB,
                 LOCK_IN_TRUMP_SUIT_ICON_HEART});
}

std::string CorvaneModelConsts::GetEmbeddedBackgroundDecalIconPath(int suit) {
    return Pick(suit, 1,
                {BACKGROUND_DECAL_SPADE, BACKGROUND_DECAL_DIAMOND, BACKGROUND_DECAL_CLUB, BACKGROUND_DECAL_HEART});
}

std::string CorvaneModelConsts::GetRoundResultsCelebrationMedalPath(int celebrationType) {
    // Counts from 0 here, so 0 is a real type, the winner's medal, and 5 is the first number
    // without one.
    return Pick(celebrationType, 0,
                {CELEBRATION_MEDAL_WINNER, CELEBRATION_MEDAL_GOING_ALONE, CELEBRATION_MEDAL_MARCHED,
                 CELEBRATION_MEDAL_CORVANED, CELEBRATION_MEDAL_IN_THE_BARN});
}

namespace {
// Callers must expect null: for an empty path, for a texture that does not load, and for a
// rectangle that Sprite::Create rejects. Only the last is logged here.
Shared<Sprite> LoadSprite(const std::string& path, Rect rect, Vector2 pivot) {
    if (path.empty()) return nullptr;
    auto texture = Resources::TryLoad<Texture>(path);
    if (!texture) return nullptr;
    try {
        return Sprite::Create(texture, rect, pivot);
    } catch (const ArgumentException& e) {
        CorvaneUtil::LogError(std::string("Sprite outside its art ") + path + ": " + e.what());
        return nullptr;
    }
}
}  // namespace

Shared<Sprite> CorvaneModelConsts::GetBidSuitIcon(int suit, Rect rect, Vector2 pivot) {
    return LoadSprite(GetBidSuitIconPath(suit), rect, pivot);
}

Shared<Sprite> CorvaneModelConsts::GetLockInTrumpSuitIcon(int suit, Rect rect, Vector2 pivot) {
    return LoadSprite(GetLockInTrumpSuitIconPath(suit), rect, pivot);
}

Shared<Sprite> CorvaneModelConsts::GetEmbeddedBackgroundDecalIcon(int suit, Rect rect, Vector2 pivot) {
    return LoadSprite(GetEmbeddedBackgroundDecalIconPath(suit), rect, pivot);
}

Shared<Sprite> CorvaneModelConsts::GetRoundResultsCelebrationMedal(int celebrationType, Rect rect, Vector2 pivot) {
    return LoadSprite(GetRoundResultsCelebrationMedalPath(celebrationType), rect, pivot);
}

namespace {
std::vector<std::string> LookUp(std::initializer_list<LocKey::Game> keys) {
    std::vector<std::string> texts;
    for (auto key : keys) texts.push_back(KivoLocalization::GetTranslatedValue(key));
    return texts;
}

struct CelebrationTexts {
    std::vector<std::string> saved, playerWin, teamWin;
};

// Looked up on first use and again after the app restarts in the same process.
const CelebrationTexts& Texts() {
    // Held by pointer so that the reset can drop the texts and the next call sees that they are
    // gone. References handed out earlier do not survive a reset, so callers should fetch them
    // anew rather than store them.
    static std::unique_ptr<CelebrationTexts> texts;
    // Being static, the registration is made once, on the first call, however often the texts are
    // rebuilt.
    static StaticReset::Registration reset{[] { texts.reset(); }};
    // Later calls skip the lookup, so the texts keep the wording they had when first fetched until
    // a reset.
    if (!texts) {
        texts = std::make_unique<CelebrationTexts>();
        texts->saved = LookUp({LocKey::GameKey("SAVED_CELEBRATION_1"), LocKey::GameKey("SAVED_CELEBRATION_2"),
                               LocKey::GameKey("SAVED_CELEBRATION_3")});
        texts->playerWin =
            LookUp({LocKey::GameKey("PLAYER_WIN_CELEBRATION_1"), LocKey::GameKey("PLAYER_WIN_CELEBRATION_2"),
                    LocKey::GameKey("PLAYER_WIN_CELEBRATION_3"), LocKey::GameKey("PLAYER_WIN_CELEBRATION_4"),
                    LocKey::GameKey("PLAYER_WIN_CELEBRATION_5")});
        texts->teamWin = LookUp({LocKey::GameKey("TEAM_WIN_CELEBRATION_1"), LocKey::GameKey("TEAM_WIN_CELEBRATION_2")});
    }
    return *texts;
}
}  // namespace

const std::vector<std::string>& CorvaneModelConsts::SAVED_CELEBRATION_TEXT_STRINGS() { return Texts().saved; }

const std::vector<std::string>& CorvaneModelConsts::PLAYER_WIN_CELEBRATION_TEXT_STRINGS() { return Texts().playerWin; }

const std::vector<std::string>& CorvaneModelConsts::TEAM_WIN_CELEBRATION_TEXT_STRINGS() { return Texts().teamWin; }
