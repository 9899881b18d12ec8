#pragma once
#include <vector>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"

class TavoEmoteDefinition;
class TavoOnlineAvatarDefinitions;

/// The card-game layer's catalogue: the table's choices plus the emotes, the fixed avatar
/// pictures and the parts of built avatars.
class TavoCustomizationOptions : public KivoCustomizationOptions {
    CORVANE_OBJECT(TavoCustomizationOptions, KivoCustomizationOptions)
  public:
    std::vector<Shared<TavoEmoteDefinition>> emotes;
    std::vector<Shared<KivoAvatarDefinition>> avatarDefinitions;
    Shared<TavoOnlineAvatarDefinitions> onlineAvatarDefinitions;

    const std::vector<Shared<TavoEmoteDefinition>>& GetCustomizationEmotes() const { return emotes; }
    const std::vector<Shared<TavoEmoteDefinition>>& GetAllEmoteDefinitions() const { return emotes; }
    void SetEmoteDefinitions(std::vector<Shared<TavoEmoteDefinition>> definitions) { emotes = std::move(definitions); }
    /// The first emote with that unique id; none when there is no such emote.
    Shared<TavoEmoteDefinition> FindEmoteDefinitionById(int id) const;
    /// The first fixed avatar with that unique id; none when there is no such avatar.
    Shared<KivoAvatarDefinition> FindAvatarDefinitionById(int id) const;
    const std::vector<Shared<KivoAvatarDefinition>>& GetAllLocalAvatarDefinitions() const { return avatarDefinitions; }
    void SetLocalAvatarDefinitions(std::vector<Shared<KivoAvatarDefinition>> definitions);
    const Shared<TavoOnlineAvatarDefinitions>& GetOnlineAvatarDefinitions() const { return onlineAvatarDefinitions; }
    void SetOnlineAvatarDefinitions(Shared<TavoOnlineAvatarDefinitions> definitions) {
        onlineAvatarDefinitions = std::move(definitions);
    }
    /// Drops whatever a subclass derived from the avatar list.
    virtual void ClearAvatarList() {}
};
