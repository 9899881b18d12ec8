#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoAvatarDefinition;
class KivoMessageBoxController;
class Sprite;
class Texture;
class TavoOnlineAvatarData;
class TavoOnlineAvatarDefinitions;
class TavoOnlineAvatarRenderer;
class TavoOnlineAvatarSelectorController;

/// What the card-game layer asks of the game's avatars: the user's choice and name, and the
/// picture of every seat.
class TavoIAvatarManager {
  public:
    virtual ~TavoIAvatarManager() = default;
    virtual void ShowAvatarSelectorView() = 0;
    virtual std::string GetUsersCurrentName() const = 0;
    virtual void SetUsersCurrentName(const std::string& name) = 0;
    virtual int GetUsersCurrAvatarId() const = 0;
    virtual std::vector<Shared<Sprite>> GetAllPlayerAvatars() = 0;
    virtual Shared<Sprite> GetAvatarForUniqueBotId(int uniqueId) = 0;
    virtual void UpdateAllAvatars() = 0;
};

/// Where the user's built avatar goes when it changes, so that the table and peers see it.
class TavoIAvatarManagerOnline {
  public:
    virtual ~TavoIAvatarManagerOnline() = default;
    virtual void SetUsersOnlineAvatarData(const Shared<TavoOnlineAvatarData>& data) = 0;
    /// None until the user has built one.
    virtual Shared<TavoOnlineAvatarData> GetAppUsersAvatarDataForOnline() const { return nullptr; }
};

/// The base of the game's avatar manager, a sub-manager saved with the others: the user's built
/// avatar, built avatars rendered per seat through a cache, hats and the badges of new rewards.
class TavoAvatarManager : public Lifetime, public TavoIAvatarManager, public KivoISaveable {
  public:
    static constexpr const char* DEFAULT_NAME = "YOU";
    static constexpr const char* NO_HAT_EQUIPPED_NAME = "None";
    static constexpr int APP_USER_DEFAULT_AVATAR_ID = 1000;

    struct CachedOnlineAvatar {
        CachedOnlineAvatar();
        ~CachedOnlineAvatar();
        std::string lastRenderedHash;
        std::unique_ptr<TavoOnlineAvatarRenderer> renderer;
        Shared<Sprite> sprite;
    };

    /// The user's avatar as the online services know it; -1 until one is chosen.
    int currentAppUserAvatarID = -1;
    /// The user's built avatar; refreshed from GetUsersOnlineAvatarData by the hat operations.
    Shared<TavoOnlineAvatarData> usersOnlineAvatarData;
    /// Keyed by seat (0 to 3), 0 for the user, the negated participant id for podium bots.
    std::map<int, CachedOnlineAvatar> onlineAvatars;
    /// The builder the profile's customisations embed; written by that page.
    Ref<TavoOnlineAvatarSelectorController> selector;

    TavoAvatarManager();
    ~TavoAvatarManager() override;

    virtual std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() = 0;
    virtual Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() = 0;
    virtual void SetUsersCurrAvatarId(int id) = 0;
    virtual Shared<TavoOnlineAvatarData> GetUsersOnlineAvatarData() { return usersOnlineAvatarData; }
    /// None when the game has no built avatars.
    virtual TavoOnlineAvatarDefinitions* GetOnlineAvatarDefinitions() { return nullptr; }
    /// Opens the avatar builder on the user's built avatar.
    virtual void ShowOnlineAvatarSelectorView(std::function<void()> onNewAvatarSelected,
                                              std::function<void()> onSelectorDismissed,
                                              TavoOnlineAvatarSelectorController* existingSelector,
                                              bool showCloseButton) = 0;
    static constexpr int NICKNAME_MAX_CHARACTERS = 16;
    /// The box that edits the nickname: letters, digits and spaces, up to 16, never only blanks; a
    /// submitted text goes to `onSubmit`. None without a UI manager.
    virtual KivoMessageBoxController* ShowNicknameInputMessageBox(const std::string& title, const std::string& mainText,
                                                                  const std::string& initialText,
                                                                  std::function<void(const std::string&)> onSubmit);
    /// The given builder, else a new one made from the online screens' templates (not shown).
    TavoOnlineAvatarSelectorController* GetOrCreateAvatarSelectorController(
        TavoOnlineAvatarSelectorController* existingSelector);

    /// The record's picture for that player index, drawn only when its parts changed. Without a
    /// base picture: null, or a transparent 1x1 sprite when `returnEmptyOnError`.
    Shared<Sprite> RenderOnlineAvatarForData(TavoOnlineAvatarData& data, int playerIndex, bool returnEmptyOnError);
    /// Draws the records of several player indices together ahead of RenderOnlineAvatarForData, their
    /// parts' pictures read once for all of them: what it draws, that call then gives as drawn already.
    /// A record it cannot draw so (no base picture, or parts the GPU must draw) is left to that call.
    void RenderOnlineAvatarsForData(std::span<const std::pair<TavoOnlineAvatarData*, int>> avatars);
    Shared<Sprite> GetAppUserOnlineAvatarSpriteOrDefaultAvatar();
    std::string GetAvatarHatNameFromHatID(int hatId);
    std::string GetCurrentlyEquippedAvatarHat();
    /// The analytics player data; nothing for none.
    void PopulatePlayerData(AnalyticsEvent* playerData);
    /// Puts the hat on a copy of the user's avatar and hands the copy on.
    void EquippedAvatarWithRewardedHat(int hatId);
    bool CheckForEquippedRewardHat();
    void ReplaceRewardHatWithNonRewardHat();
    bool HasOfflineAvatarDefinitionsNeededToBeBadged();
    bool HasOnlineAvatarHatsNeededToBeBadged();
    /// Drops every cached built avatar (the art style changed).
    void UnloadCachedOnlineAvatars();

  private:
    /// Fills in the record's part definitions missing from its ids, from the catalogue.
    void FindOnlineAvatarDefinitions(TavoOnlineAvatarData& data);
    static void KeepRenderedOnlineAvatar(CachedOnlineAvatar& entry, Shared<Texture> texture, std::string hash);
    void RefreshUsersOnlineAvatarData() { usersOnlineAvatarData = GetUsersOnlineAvatarData(); }
    static bool IsPlayerProfileScreenViewable();
};
