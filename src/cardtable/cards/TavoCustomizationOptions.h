#pragma once
#include <vector>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"

/// The card-game layer's catalogue: the table's choices plus the fixed avatar pictures.
class TavoCustomizationOptions : public KivoCustomizationOptions {
    CORVANE_OBJECT(TavoCustomizationOptions, KivoCustomizationOptions)
  public:
    std::vector<Shared<KivoAvatarDefinition>> avatarDefinitions;

    /// The first fixed avatar with that unique id; none when there is no such avatar.
    Shared<KivoAvatarDefinition> FindAvatarDefinitionById(int id) const;
    const std::vector<Shared<KivoAvatarDefinition>>& GetAllLocalAvatarDefinitions() const { return avatarDefinitions; }
    void SetLocalAvatarDefinitions(std::vector<Shared<KivoAvatarDefinition>> definitions);
    /// Drops whatever a subclass derived from the avatar list.
    virtual void ClearAvatarList() {}
};
