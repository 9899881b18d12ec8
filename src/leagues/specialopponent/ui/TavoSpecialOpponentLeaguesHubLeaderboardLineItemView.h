#pragma once
#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"

class TavoPlayerBubble;

/// The special opponent's row in the hub's leaderboard: below its name, what the user can do about
/// it now (challenge it for a video, or wait out a cooldown with a countdown). A tap challenges it
/// or, during the cooldown, makes it show that it sleeps; it greets the user once with its emote.
class TavoSpecialOpponentLeaguesHubLeaderboardLineItemView : public TavoLeaguesHubLeaderboardLineItemView {
    CORVANE_OBJECT(TavoSpecialOpponentLeaguesHubLeaderboardLineItemView, TavoLeaguesHubLeaderboardLineItemView)
  public:
    static constexpr float RV_ICON_REAPPEAR_DURATION = 0.3f;

    bool isShowingFromEndGameFlow = false;
    Ref<Label> textBelowSpecialOpponentName;
    Ref<Image> watchAdIcon;
    Ref<Node> clockObject;
    Ref<Node> textContainerBelowSpecialOpponentName;
    Ref<TavoPlayerBubble> specialOpponentEmoteBubble;
    bool hasPlayedSpecialOpponentLineItemEmoteThisSession = false;
    SpecialOpponentState currentSpecialOpponentLineItemState = SpecialOpponentState::NOT_SUPPORTED;
    TavoTimerTextUpdater specialOpponentTimer;
    Shared<KivoGenericTweener> specialOpponentRVIconAppearTweener;

    void Populate(const Shared<TavoLeaguesTierDefinition>& tier,
                  const Shared<TavoLeaguesParticipantData>& participant) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleLineItemButtonClicked() override;
    void CancelAnimations() override;

    void UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
    void OnLeaguesHubPointsAnimationFinished();
    void CancelSpecialOpponentRVIconAppearTweener() { CancelAnimations(); }
    void SetSpecialOpponentMatchStartButtonEnabled(bool enabled);
    void SetSpecialOpponentRVIconAlpha(float factor);
    void PlaySpecialOpponentEmote();
    void ToggleSpecialOpponentLeaderboardLineItemEmote(int emoteID, bool emoteCanOnlyBePlayedOncePerSession);
    void SetupSpecialOpponentRVIconAppearTweener();
    void OnSpecialOpponentRVAnimationCompleted();

  protected:
    void OnCreated() override;
    /// The manager's state of the row; NOT_SUPPORTED without a special opponent.
    virtual SpecialOpponentState ReadState() const;
};
