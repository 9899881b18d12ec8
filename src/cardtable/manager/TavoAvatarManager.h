#pragma once
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class KivoAvatarDefinition;
class Sprite;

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

/// The base of the game's avatar manager, a sub-manager saved with the others.
class TavoAvatarManager : public Lifetime, public TavoIAvatarManager, public KivoISaveable {
  public:
    /// The user's avatar as the online services know it; -1 until one is chosen.
    int currentAppUserAvatarID = -1;

    virtual std::vector<Shared<KivoAvatarDefinition>> GetOfflineAvatarDefinitions() = 0;
    virtual Shared<KivoAvatarDefinition> GetOfflineAvatarDefinition() = 0;
    virtual void SetUsersCurrAvatarId(int id) = 0;
    // TODO(online): the layered online avatar (usersOnlineAvatarData, its definitions, its per-seat rendered
    // cache and builder) once the online avatar data exists
};
