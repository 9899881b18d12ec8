#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "ui/tweens/KivoTweenerBase.h"

class Template;
class TavoEmoteTextBanterConfiguration;

/// One button of the emote menu: an emote (or, for a text button, a user banter trigger), or the
/// button that turns to another page. Shared, so a copied page holds the same configs.
class TavoEmoteButtonConfig : public DataAsset {
    CORVANE_OBJECT(TavoEmoteButtonConfig, DataAsset)
  public:
    int id = 0;
    bool isNextPageButton = false;
    int goToNextPageIndex = -1;
};

enum class TavoEmoteButtonPageSpacing : int32_t { EvenlySpaced = 0, LeftAligned = 1, RightAligned = 2 };
ENUM_NAMES(TavoEmoteButtonPageSpacing, EvenlySpaced, LeftAligned, RightAligned)

/// One page of the emote menu. Configs are shared objects: a copied page holds the same ones.
class TavoEmoteButtonPage : public DataAsset {
    CORVANE_OBJECT(TavoEmoteButtonPage, DataAsset)
  public:
    TavoEmoteButtonPageSpacing spacingType = TavoEmoteButtonPageSpacing::EvenlySpaced;
    std::vector<Shared<TavoEmoteButtonConfig>> buttonConfigs;
    std::vector<Shared<TavoEmoteButtonConfig>> textButtonConfigs;

    Shared<TavoEmoteButtonPage> Copy() const;
};

/// The emote menu's pages, the user's seat, show and page-turn timings and the banter set-up.
class TavoEmoteConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoEmoteConfiguration, DataAsset)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    static constexpr int Emote_Unset = 0;
    static constexpr int Emote_GrinningFaceWithBigEyes = 1000;
    static constexpr int Emote_CryingFace = 1001;
    static constexpr int Emote_LoudlyCryingFace = 1002;
    static constexpr int Emote_RaisedEyebrow = 1003;
    static constexpr int Emote_RelievedFace = 1004;
    static constexpr int Emote_WearyFace = 1005;
    static constexpr int Emote_FaceWithSprialEyes = 1006;
    static constexpr int Emote_WorriedFace = 1007;
    static constexpr int Emote_FlushedFace = 1008;
    static constexpr int Emote_SmirkingFace = 1009;
    static constexpr int Emote_GrinningFaceWithSmilingEyes = 1010;
    static constexpr int Emote_ClappingHands = 1012;
    static constexpr int Emote_WavingHand = 1013;
    static constexpr int Emote_ThinkingFace = 1014;
    static constexpr int Emote_FaceWithOpenMouth = 1015;
    static constexpr int Emote_EnragedFace = 1016;
    static constexpr int Emote_HandPeaceSign = 1017;
    static constexpr int Emote_TwoOpenPalmRaisedHands = 1018;
    static constexpr int Emote_Sleeping = 1019;
    static constexpr int Emote_Skull = 1020;
    static constexpr int Emote_BeamingFaceWithSmilingEyes = 1021;
    static constexpr int Emote_PartyingFace = 1022;
    static constexpr int Emote_NeutralFace = 1023;
    static constexpr int Emote_PartyPopper = 1100;
    static constexpr int Emote_FaceSmilingWithSunglasses = 1101;
    static constexpr int Emote_FaceSmilingWithStarEyes = 1102;
    static constexpr int Emote_ThumbsUp = 1103;
    static constexpr int Emote_ConfettiBurst = 1104;
    static constexpr int Emote_FaceWithMushroomCloudForehead = 1105;
    static constexpr int Emote_NeutralFaceLookingUp = 1106;
    static constexpr int Emote_ThumbsDown = 1107;
    static constexpr int EmoteText_BotText = 1901;
    static constexpr int EmoteText_PlayerText = 1902;
    static constexpr int EmoteText_PlayerStartId = 3000;
    static constexpr int EmoteText_BotStartId = 10000;

    float defaultEmoteShowDuration = 1;
    int appUserPlayerIndex = 0;
    float endInterpolatePosition = 1.25f;
    float emoteButtonHideTweenDuration = 0.15f;
    float hideTweenTotalDuration = 0.25f;
    TweenEasing hideTweenEasing = TweenEasing::QuadIn;
    float startInterpolatePosition = -0.25f;
    float emoteButtonRevealTweenDuration = 0.15f;
    float revealTweenTotalDuration = 0.3f;
    TweenEasing revealTweenEasing = TweenEasing::QuadOut;
    float startRevealTweenDelayAfterHideTween = 0.1f;
    Shared<TavoEmoteTextBanterConfiguration> banterConfiguration;
    std::vector<Shared<TavoEmoteButtonPage>> pages;

    /// Every id that has a name other games understand, and each name's first id.
    static const std::map<int, std::string>& crossCompatibilityIdToName();
    static const std::map<std::string, int>& crossCompatibilityNameToId();

    TavoEmoteTextBanterConfiguration* GetBanterConfiguration() const { return banterConfiguration.get(); }
    static std::optional<std::string> GetCrossCompatEmoteNameById(int id);
    /// 0 for a name nobody sends.
    static int GetCrossCompatEmoteIdByName(const std::string& name);
    /// The label of a user text button: its trigger's line of the same number.
    bool TryGetTextForUserBanterOption(int emoteId, std::string& displayText) const;
};

/// The templates the emote views are made from.
class TavoEmoteLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoEmoteLazyLoadingDefinitions, DataAsset)
  public:
    Shared<Template> playerBubblesController;
    Shared<Template> replyBubbleController;
    Shared<Template> emoteMenuController;
    Shared<Template> customizeEmoteMenu;
    Shared<Template> particleSystemsController;
};
