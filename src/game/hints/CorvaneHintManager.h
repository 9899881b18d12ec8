/*
 * Holds the state of the table's help in one object that both the card framework and the game
 * drive. The framework enters through the overrides, which ask whether a hint may show and which
 * moves are useful. The game enters through the On methods, when a turn starts or a card is played
 * or refused. Both work on the same members: the banner fades, the raised cards, the bower glows
 * and the hint timer.
 */
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/hints/KivoHintManager.h"
#include "engine/base/Ref.h"

class CorvaneGameLogic;
class CorvaneModelTrickRecord;
class CorvanePlayer;
class CorvaneGameManager;
class KivoIStorageReader;
class KivoIStorageWriter;
class KivoTimerBase;
class KivoCanvasGroupAlphaTweener;
class Node;
// A scoped enum can be declared ahead and passed by value because its underlying type is int by
// default. The full definition must keep int, or the two declarations conflict.
enum class TeamType;

/// The game's help at the table: the requested hint (the bid or card the user's own computer
/// player would choose), short tutorial texts in the hint banner, and the bowers' glow.
class CorvaneHintManager : public KivoHintManager {
  public:
    enum class CorvaneHintType { NORMAL = 0, BIDDING_PHASE = 1, INVALID = 2 };
    /// Answers the banner's height override when it is positioned.
    using PositionOverride = std::function<float()>;

    static constexpr float HINT_GLOW_X_SCALE = 1.08f;
    static constexpr float HINT_GLOW_Y_SCALE = 1.09f;
    // Fade in, hold and fade out add up to 0.25 + 4.0 + 0.25 = 4.5 seconds, which is also
    // SINGLE_HINT_DURATION. That one is a literal of its own, so changing a part here does not
    // move it.
    static constexpr float HINT_HOLD_TIME = 4.0f;
    static constexpr float HINT_HOLD_TIME_MEDIUM = 3.0f;
    static constexpr float HINT_HOLD_TIME_SHORT = 1.0f;
    static constexpr float HINT_FADE_IN_TIME = 0.25f;
    static constexpr float HINT_FADE_OUT_TIME = 0.25f;
    static constexpr float HINT_MOVE_TIME = 4.0f;
    static constexpr float HINT_RAISED_RATIO = 0.15f;
    static constexpr float HINT_TEXT_DURATION = 99.0f;
    static constexpr float AUTO_HINT_DELAY_STANDARD = 3.0f;
    static constexpr float AUTO_HINT_DELAY_FTUE = 8.0f;
    static constexpr int SITUATION_HINTS_PER_ROUND_MAX = 8;
    /// A requested card hint ends this long after it starts (real time).
    static constexpr float SINGLE_HINT_DURATION = 4.5f;
    static constexpr const char* SITUATION_HINTS_SHOWN_KEY = "SituationHintsShown";
    static constexpr const char* HIGHLIGHT_INFO_BUTTON_KEY = "HiglightInfoButtonUntilClick";
    // In euchre the right bower is the jack of trumps and the left bower the jack of the other
    // suit of the same colour. With hearts as trump the left bower is the jack of diamonds, which
    // counts as trump despite its printed suit.
    static constexpr const char* VFX_LEFT_BOWER_HINT = "VFX_TrumpGlow_LeftBower";
    static constexpr const char* VFX_RIGHT_BOWER_HINT = "VFX_TrumpGlow_RightBower";

    static constexpr const char* SITUATION_HINT_FTUE_TRUMP_STRONGEST = "SITUATION_HINT_FTUE_TRUMP_STRONGEST";
    static constexpr const char* SITUATION_HINT_FTUE_FOLLOW_SUIT_1 = "SITUATION_HINT_FTUE_FOLLOW_SUIT_1";
    static constexpr const char* SITUATION_HINT_FTUE_FOLLOW_SUIT_2 = "SITUATION_HINT_FTUE_FOLLOW_SUIT_2";
    static constexpr const char* SITUATION_HINT_FTUE_ORDER_UP = "SITUATION_HINT_FTUE_ORDER_UP";
    static constexpr const char* SITUATION_HINT_FTUE_PLAY_ANY_CARD = "SITUATION_HINT_FTUE_PLAY_ANY_CARD";
    static constexpr const char* SITUATION_HINT_FTUE_BOWERS = "SITUATION_HINT_FTUE_BOWERS";
    static constexpr const char* SITUATION_HINT_USER_IDLE_PRESS_HINT = "SITUATION_HINT_USER_IDLE_PRESS_HINT";

    // Text keys of the banner texts.
    static constexpr uint32_t TEXT_ORDER_UP = 0x927eb03c;
    static constexpr uint32_t TEXT_DEALER_GETS_CARD = 0xcc4d36bd;
    static constexpr uint32_t TEXT_DISCARD = 0xcc093842;
    static constexpr uint32_t TEXT_PLAY_ANY_CARD = 0xe17ac2df;
    static constexpr uint32_t TEXT_FOLLOW_SUIT = 0xf5700f4f;
    static constexpr uint32_t TEXT_FOLLOW_SUIT_2 = 0x7fe45c33;
    static constexpr uint32_t TEXT_TRUMP_STRONGEST = 0x29bc9bee;
    static constexpr uint32_t TEXT_BOWERS = 0x48c32eaf;
    static constexpr uint32_t TEXT_PLAYER_NIL = 0x7f8c4193;
    static constexpr uint32_t TEXT_PARTNER_NIL = 0x961de3e9;
    static constexpr uint32_t TEXT_OPPONENT_NIL = 0x26ebb5f8;
    static constexpr uint32_t TEXT_AVOIDING_SANDBAGS = 0xbce9eefd;

    std::set<std::string> situationHintsShown;
    bool situationHintShowing = false;
    int numSituationHintsShownThisRound = 0;
    bool ftueKeepCardsRaised = false;
    std::vector<KivoMoveData> usefulMoves;
    /// Each bower card with its glow.
    std::vector<std::pair<Ref<KivoCard>, Ref<KivoHintCard>>> bowerHintCards;
    Shared<KivoTimerBase> singleHintActiveTimer;
    /// The banner text's fades.
    Shared<KivoCanvasGroupAlphaTweener> bannerFadeIn;
    Shared<KivoCanvasGroupAlphaTweener> bannerFadeOut;
    /// Hand cards shown raised, each once.
    std::vector<Ref<KivoCard>> currRaisedCards;
    std::vector<Ref<KivoCard>> currRaisedCardsTemp;
    int hintDialogPopupAudioClipIndex = 0;
    bool highlightInfoButtonUntilClick = false;

    explicit CorvaneHintManager(const Shared<Material>& glowMaterial);
    ~CorvaneHintManager() override;

    static CorvaneGameManager* gm();
    static CorvaneGameLogic* gl();

    // ---- saved keys
    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);

    // ---- framework overrides
    void DoFirstUpdate() override;
    bool CanShowHints() override;
    bool CanShowAutoHints() override;
    void PerformHints() override;
    void PerformSingleHint(const std::vector<KivoMoveData>& moves, int moveIndex) override;
    // Differs from CancelHints in the first flag alone: this one forces automatic hints away, that
    // one does not, and neither forces tutorial hints. The four-flag overload must not get
    // defaults for all its parameters, or a plain ClearHints() becomes ambiguous.
    void ClearHints() override { ClearHints(true, false, false, false); }
    void CancelHints() override { ClearHints(false, false, false, false); }
    float GetAutoHintDelay() override;
    void PerformAutoHint(const std::vector<KivoMoveData>& moves) override;
    Vector2 GetHintGlowScale() override { return {HINT_GLOW_X_SCALE, HINT_GLOW_Y_SCALE}; }
    Rect GetCardRect() override;
    // Answers a copy, so a caller may change its list without touching usefulMoves, and later
    // changes here do not reach a list already handed out.
    std::vector<KivoMoveData> GetUsefulMovesList() override { return usefulMoves; }
    void UpdateHintCardDimensions() override;

    // ---- the game's operations
    /// The last two flags have no effect.
    void ClearHints(bool forceClearAutoHints, bool forceClearTutorialHints, bool triggeredByHintTimer, bool force);
    // The height comes as a function rather than a number, so it can be asked for when the banner
    // is placed instead of when the call is made. A std::function may be empty, and calling an
    // empty one throws, so it has to be tested first.
    void ShowSituationHintText(const std::string& text, const std::string& situationHintKey, float duration,
                               bool dontFade, PositionOverride overrideHintBannerYPosition, bool extendHintBanner);
    // Takes no situation key, unlike ShowSituationHintText, so a text shown directly through here
    // carries nothing by which it could be remembered as seen.
    void ShowHintText(const std::string& text, float fadeInDuration, float duration, bool dontFade,
                      PositionOverride overrideHintBannerYPosition, bool useExtendedHintBanner);
    bool IsSituationHintShowing() const { return situationHintShowing; }
    bool CanShowSituationalHintNow() const;
    void OnPlayerTurnStarted(CorvanePlayer& player, bool isLeadingTrick);
    void OnPlayerDiscardTurn(CorvanePlayer& player);
    void OnInvalidPlayerCardChosen(KivoCard& card);
    void OnTrickCardPlayed(KivoCard& card, const CorvaneModelTrickRecord& trickRecord, bool isFinalTrick);
    // The empty body means a won trick changes no hint state.
    void OnTrickWon(CorvanePlayer&, const CorvaneModelTrickRecord&, bool) {}
    void ShowCorvaneFTUEOrderUp();
    void ShowDealerGetsCardHint();
    void ShowAndRaiseCard(KivoCard& card);
    void HideAndLowerCard(KivoCard& card);
    void ShowBowerHint(KivoCard& card, Node* hintCardTemplate, bool isLeftBower);
    void ClearBowerHints();
    float GetRaisedCardYOffset() const;
    bool IsCardRaised(const KivoCard* card) const;
    void ResetForNewRound();
    void ResetHintPopupAudioClipIndex() { hintDialogPopupAudioClipIndex = 0; }
    void SetHighlightInfoButtonFlag(bool keep);
    static std::string GetTMPLabelSuitSymbol(KivoCard::Suit suit);
    static std::string GetTMPLabelTeamTypeSymbol(TeamType teamType, bool isAllyTeam);

    // ---- parts of a hint
    void ShowHintTweeners(const std::vector<KivoCard*>& cards);
    void ShowHintTweener(KivoCard& card, bool fadeWhenDone, bool lowerWhenDone, bool raise);
    void ShowCurrentPlayHintText(KivoCard* card);
    void StartCardRaiseAnimation(KivoCard& card, bool toRaised, float delay);
    /// Marks the card raised or lowered, then answers its place in its stack.
    Vector3 GetCardPositionInHand(KivoCard& card, bool raised);
    int GetAmountMatchingLeadSuit() const;
    void PlayHintPopupSound();
    void StopBannerTweens();

  private:
    // The raised list is a vector, which does not refuse duplicates, so the rule of one entry per
    // card has to be kept when adding. GetCardPositionInHand marks the card too; calling it merely
    // to measure a position changes which cards count as raised.
    void MarkRaised(KivoCard& card, bool raised);
    std::vector<KivoCard*> UserHandCards() const;
    std::string Text(uint32_t key) const;
    void SetInfoButtonHighlight(bool on);
};
