#pragma once
#include <vector>

#include "cardtable/cards/TavoCustomizationOptions.h"

/// The game's catalogue: the avatar lists its pickers offer, for the user and for the partner.
class CorvaneCustomizationOptions : public TavoCustomizationOptions {
    CORVANE_OBJECT(CorvaneCustomizationOptions, TavoCustomizationOptions)
  public:
    /// The active avatars in display order; the partner's list leaves out the user's default face.
    /// Each list is built once.
    const std::vector<Shared<KivoAvatarDefinition>>& GetAvatars(bool forUsersPartner);
    void ClearAvatarList() override;

    /// The game's options in play, when the table has them.
    static CorvaneCustomizationOptions* InPlay();

  private:
    std::vector<Shared<KivoAvatarDefinition>> cachedSortedUserDefinitions;
    std::vector<Shared<KivoAvatarDefinition>> cachedSortedPartnerDefinitions;
};
