#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cardtable/manager/TavoAvatarManager.h"
#include "engine/base/Ref.h"

class CorvaneGameLogic;
class CorvanePlayer;
class CorvaneBotDefinition;
class CorvaneTeamAvatarPickerController;
class KivoMessageBoxController;
class TavoOnlineAvatarData;
class TavoOnlineAvatarSelectorController;

/// Which picture every seat shows, and the user's choices: the user's own avatar and the
/// partner's for relaxed games, the user's nickname, and the user's built avatar.
class CorvaneAvatarManager : public TavoAvatarManager, public TavoIAvatarManagerOnline {
  public:
    static constexpr const char* USERS_CURR_AVATAR_ID_KEY = "UsersCurrAvatarID";
    static constexpr const char* USERS_CURRENT_NAME_KEY = "UsersCurrentName";
    static constexpr const char* PARTNERS_CURR_AVATAR_ID_KEY = "PartnersCurrAvatarID";
    static constexpr const char* NEEDS_TO_SEE_AVATAR_POPUP_KEY = "NeedsToSeeAvatarPopup";
    static constexpr const char* NEEDS_TO_SELECT_AVATAR_KEY = "NeedsToSelectAvatar";
    static constexpr const char* USERS_ONLINE_AVATAR_KEY = "UsersOnlineAvatar";
    static constexpr const char* DEFAULT_NAME = "YOU";
    static constexpr const char* AVATAR_RELAXED_ASSET_TYPE = "AVATAR_RELAXED";
    static constexpr int usersDefaultAvatarId = 0;
    static constexpr int partnersDefaultAvatarId = 14;
    static constexpr int relaxedAvatarSpriteIDOffset = 1000;
    static constexpr int NUM_EMPTY_PLAYER_AVATARS = 100;

    /// The game manager's avatar manager; none before start-up.
    static CorvaneAvatarManager* GameInstance();

    int usersCurrAvatarId = usersDefaultAvatarId;
    int partnersCurrAvatarId = partnersDefaultAvatarId;
    std::string usersCurrentName = DEFAULT_NAME;
    /// Until shown once, or until either avatar changes, the picker opens before a new game.
    bool needsToSeeAvatarPopup = true;
    bool needsToSelectOnlineAvatar = true;
    bool isCurrAvatarSelectionForPartner = false;
    /// The team avatar picker while it is open.
    Ref<CorvaneTeamAvatarPickerController> teamAvatarPicker;

    // ---- the framework's operations

    void ShowAvatarSelectorView() override;
    std::string GetUsersCurrentName() const override { return usersCurrentName; }
    void SetUsersCurrentName(const std::string& name) override;
    int GetUsersCurrAvatarId() const override { return usersCurrAvatarId; }
    /// Not supported: reports the misuse and answers empty entries.
    std::vector<Shared<Sprite>> GetAllPlayerAvatars() override;
    Shared<Sprite> GetAvatarForUniqueBotId(int uniqueId) override;
    void UpdateAllAvatars() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() override;
    Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() override;
    void SetUsersCurrAvatarId(int id) override;
    TavoOnlineAvatarDefinitions* GetOnlineAvatarDefinitions() override;
    /// The builder on the user's built avatar; Done stores the new avatar. A given builder (one
    /// embedded in another screen) is loaded and bound in place; a new one is shown as a popup.
    void ShowOnlineAvatarSelectorView(std::function<void()> onNewAvatarSelected,
                                      std::function<void()> onSelectorDismissed,
                                      TavoOnlineAvatarSelectorController* existingSelector,
                                      bool showCloseButton) override;
    /// The same parts as now change nothing; others replace the user's built avatar.
    void SetUsersOnlineAvatarData(const Shared<TavoOnlineAvatarData>& data) override;

    // ---- the game's

    /// Opens the picker of both avatars; the sub-text shows only when it opens on its own.
    CorvaneTeamAvatarPickerController* ShowTeamAvatarPickerView(bool fromSettings,
                                                                std::function<void()> onDismissAction);
    /// The avatar selector for the user or the partner.
    void ShowAvatarSelectorView(bool forPartner, std::function<void()> onNewAvatarSelected,
                                std::function<void()> onSelectorDismissed);
    /// A nickname handed in from the box: blanks alone are ignored, the rest is trimmed and kept.
    void OnNicknameSubmitted(const std::string& text);
    int GetPartnersCurrAvatarId() const { return partnersCurrAvatarId; }
    void SetPartnersCurrAvatarId(int id);
    /// Works out the seat's picture for the game being played and gives it to the player when found.
    void RefreshAvatarForPlayer(CorvanePlayer& player);
    Shared<Sprite> FindAvatarForPlayerInCurrentGameContext(const CorvanePlayer& player);
    Shared<Sprite> FindAvatarForPlayerUsedInRelaxedGames(const CorvanePlayer& player);
    Shared<Sprite> FindAvatarForPlayerUsedInLeaguesGames(int seat);
    Shared<Sprite> GetRelaxedAvatarForUniqueId(int id);
    /// The league participant's name at the seat; empty outside league games.
    std::string GetAvatarNameWithPlayerIndex(int seat) const;

    Shared<TavoOnlineAvatarData> GetAppUsersAvatarDataForOnline() const override { return usersOnlineAvatarData; }
    /// Until the user has built an avatar, opens the builder without a way out; otherwise runs
    /// `onCompleted` at once. Answers whether the builder was needed.
    bool NeedsToCreateOnlineAvatarAfterFTUE(std::function<void()> onCompleted);
    void StartOnlineGame(const std::string& location);
    /// Every part the first of its list, no hat.
    static Shared<TavoOnlineAvatarData> GenerateOnlineBlankAvatarData();
    void SendAvatarSelectorPopupShownEvent();
    void SendAvatarSelectorPopupClosedEvent();
    void SendAvatarPopupClickedEvent(const std::string& option);

    CorvanePlayer* GetHumanPlayer() const;
    CorvanePlayer* GetHumansPartner() const;
    std::vector<CorvanePlayer*> GetAllPlayers() const;
    std::vector<Shared<CorvaneBotDefinition>> GetAllBotDefinitions() const;

  private:
    CorvaneGameLogic* gameLogic() const;
    void RefreshRoundResultsAvatars();
};
