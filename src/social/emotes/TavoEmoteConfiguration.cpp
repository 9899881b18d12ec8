/*
 * Describes the emote menu's data to reflection, copies menu pages and translates between emote
 * ids and the names shared with other games. Both name lookups read one pair of maps, built on
 * first use and unchanged afterwards. Labels of user text buttons come from the banter
 * configuration instead, when one is set.
 */
#include "social/emotes/TavoEmoteConfiguration.h"

#include "engine/scene/Template.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"

REFLECT(TavoEmoteButtonConfig) {
    r.Field("id", &TavoEmoteButtonConfig::id);
    r.Field("isNextPageButton", &TavoEmoteButtonConfig::isNextPageButton);
    r.Field("goToNextPageIndex", &TavoEmoteButtonConfig::goToNextPageIndex);
}

REFLECT(TavoEmoteButtonPage) {
    r.Field("spacingType", &TavoEmoteButtonPage::spacingType);
    r.Field("buttonConfigs", &TavoEmoteButtonPage::buttonConfigs);
    r.Field("textButtonConfigs", &TavoEmoteButtonPage::textButtonConfigs);
}

REFLECT(TavoEmoteConfiguration) {
    using C = TavoEmoteConfiguration;
    r.Field("defaultEmoteShowDuration", &C::defaultEmoteShowDuration);
    r.Field("appUserPlayerIndex", &C::appUserPlayerIndex);
    r.Field("endInterpolatePosition", &C::endInterpolatePosition);
    r.Field("emoteButtonHideTweenDuration", &C::emoteButtonHideTweenDuration);
    r.Field("hideTweenTotalDuration", &C::hideTweenTotalDuration);
    r.Field("hideTweenEasing", &C::hideTweenEasing);
    r.Field("startInterpolatePosition", &C::startInterpolatePosition);
    r.Field("emoteButtonRevealTweenDuration", &C::emoteButtonRevealTweenDuration);
    r.Field("revealTweenTotalDuration", &C::revealTweenTotalDuration);
    r.Field("revealTweenEasing", &C::revealTweenEasing);
    r.Field("startRevealTweenDelayAfterHideTween", &C::startRevealTweenDelayAfterHideTween);
    r.Field("banterConfiguration", &C::banterConfiguration);
    r.Field("pages", &C::pages);
    // With the defaults, -0.25 and 1.25, both checks pass; a start of 0 or an end of 1 is
    // reported, since one of the distances would then be zero. The negated comparisons also report
    // NaN, which a plain >= or <= test would let through.
    r.Check([](const C& c, auto& problems) {
        // The menu's page-turn timing divides by the distance from the start position to the page
        // and from the page to the end position.
        if (!(c.startInterpolatePosition < 0)) problems.push_back("startInterpolatePosition must lie below 0");
        if (!(c.endInterpolatePosition > 1)) problems.push_back("endInterpolatePosition must lie above 1");
    });
}

REFLECT(TavoEmoteLazyLoadingDefinitions) {
    using D = TavoEmoteLazyLoadingDefinitions;
    r.Field("playerBubblesController", &D::playerBubblesController);
    r.Field("replyBubbleController", &D::replyBubbleController);
    r.Field("emoteMenuController", &D::emoteMenuController);
    r.Field("customizeEmoteMenu", &D::customizeEmoteMenu);
    r.Field("particleSystemsController", &D::particleSystemsController);
}

// The vectors are copied but the configs in them are shared. Putting another config into a slot of
// the copy leaves the source page alone, while changing a field of a config shows in both pages.
Shared<TavoEmoteButtonPage> TavoEmoteButtonPage::Copy() const {
    auto page = MakeShared<TavoEmoteButtonPage>();
    page->spacingType = spacingType;
    page->buttonConfigs = buttonConfigs;
    page->textButtonConfigs = textButtonConfigs;
    return page;
}

namespace {
// Two maps are needed because several ids share one name, so neither can be got by simply turning
// the other round.
struct CrossCompatNames {
    std::map<int, std::string> idToName;
    std::map<std::string, int> nameToId;
};

// The function-local static is built once, on the first call, and lives until the program ends, so
// the references handed out by the accessors below stay valid. Initialisation is thread-safe by
// the language rules.
const CrossCompatNames& Names() {
    static const CrossCompatNames names = [] {
        using C = TavoEmoteConfiguration;
        // Several emotes may fall back on the same name, which makes the round trip lossy: 1017
        // goes out as "Wave" and comes back as 1013. Each name used here needs an entry in the
        // second table too, or it could be sent but not read back.
        const std::pair<int, const char*> rows[] = {
            {C::Emote_GrinningFaceWithBigEyes, "Happy"},
            {C::Emote_CryingFace, "Sad"},
            {C::Emote_LoudlyCryingFace, "ExtremeSad"},
            {C::Emote_RaisedEyebrow, "Worried"},
            {C::Emote_RelievedFace, "Relief"},
            {C::Emote_WearyFace, "Frustrated"},
            {C::Emote_FaceWithSprialEyes, "Mad"},
            {C::Emote_WorriedFace, "Worried"},
            {C::Emote_FlushedFace, "Sorry"},
            {C::Emote_SmirkingFace, "Sly"},
            {C::Emote_GrinningFaceWithSmilingEyes, "ExtremeHappy"},
            {C::Emote_ClappingHands, "Clap"},
            {C::Emote_WavingHand, "Wave"},
            {C::Emote_ThinkingFace, "Thinking"},
            {C::Emote_FaceWithOpenMouth, "Shocked"},
            {C::Emote_EnragedFace, "Angry"},
            {C::Emote_HandPeaceSign, "Wave"},
            {C::Emote_TwoOpenPalmRaisedHands, "Clap"},
            {C::Emote_Sleeping, "Frustrated"},
            {C::Emote_Skull, "ExtremeSad"},
            {C::Emote_BeamingFaceWithSmilingEyes, "ExtremeHappy"},
            {C::Emote_PartyingFace, "ExtremeHappy"},
            {C::Emote_PartyPopper, "ExtremeHappy"},
            {C::Emote_FaceSmilingWithSunglasses, "Sly"},
            {C::Emote_FaceSmilingWithStarEyes, "Happy"},
            {C::Emote_ThumbsUp, "Clap"},
            {C::Emote_ConfettiBurst, "Happy"},
            {C::Emote_FaceWithMushroomCloudForehead, "Shocked"},
            {C::Emote_NeutralFaceLookingUp, "Frustrated"},
            {C::Emote_ThumbsDown, "Mad"},
        };
        CrossCompatNames n;
        // emplace keeps the first entry for a key, so a second row for the same id would be
        // ignored without notice.
        for (const auto& [id, name] : rows) n.idToName.emplace(id, name);
        // A received name shows as the base emote of its meaning.
        const std::pair<const char*, int> firsts[] = {
            {"ExtremeHappy", C::Emote_GrinningFaceWithSmilingEyes},
            {"Happy", C::Emote_GrinningFaceWithBigEyes},
            {"ExtremeSad", C::Emote_LoudlyCryingFace},
            {"Sad", C::Emote_CryingFace},
            {"Frustrated", C::Emote_WearyFace},
            {"Mad", C::Emote_FaceWithSprialEyes},
            {"Worried", C::Emote_WorriedFace},
            {"Relief", C::Emote_RelievedFace},
            {"Sly", C::Emote_SmirkingFace},
            {"Sorry", C::Emote_FlushedFace},
            {"Wave", C::Emote_WavingHand},
            {"Clap", C::Emote_ClappingHands},
            {"Angry", C::Emote_EnragedFace},
            {"Shocked", C::Emote_FaceWithOpenMouth},
            {"Thinking", C::Emote_ThinkingFace},
        };
        // Filled from its own table because row order would give the wrong base emote: "Worried"
        // appears first with 1003, yet must lead to 1007.
        for (const auto& [name, id] : firsts) n.nameToId.emplace(name, id);
        return n;
    }();
    return names;
}
}  // namespace

const std::map<int, std::string>& TavoEmoteConfiguration::crossCompatibilityIdToName() { return Names().idToName; }
const std::map<std::string, int>& TavoEmoteConfiguration::crossCompatibilityNameToId() { return Names().nameToId; }

// An id without a row gives no value rather than an empty name. The lookup uses find, as
// operator[] would insert and cannot be used on a const map.
std::optional<std::string> TavoEmoteConfiguration::GetCrossCompatEmoteNameById(int id) {
    const auto& map = crossCompatibilityIdToName();
    auto it = map.find(id);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// The match is exact, including case: "Wave" gives 1013 and "wave" gives 0. That 0 equals
// Emote_Unset, so callers must test for it before treating the result as an emote.
int TavoEmoteConfiguration::GetCrossCompatEmoteIdByName(const std::string& name) {
    const auto& map = crossCompatibilityNameToId();
    auto it = map.find(name);
    return it == map.end() ? 0 : it->second;
}

bool TavoEmoteConfiguration::TryGetTextForUserBanterOption(int emoteId, std::string& displayText) const {
    // Cleared before the early returns, so a reused string does not keep the previous button's
    // label when there is no configuration or trigger.
    displayText.clear();
    if (!banterConfiguration) return false;
    // Without this test, a number that is only a line id could give a label to a button with no
    // trigger behind it.
    if (!banterConfiguration->HasTriggerId(emoteId)) return false;
    return banterConfiguration->TryGetStringForLineId(emoteId, displayText);
}
