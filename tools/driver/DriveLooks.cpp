/*
 * Reports the user's chosen table looks as JSON, taking the card and background options from the
 * game logic and the rest from the avatar and emote managers. Only the game logic is required:
 * without either manager its keys are left out and the read still succeeds, so a consumer must
 * check that they are present.
 */
#include "DriveLooks.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"

namespace {
// An option's id, -1 for none.
nlohmann::ordered_json IdOf(const KivoResourceDefinition* option) { return option ? option->UniqueId() : -1; }
}  // namespace

bool DriveLooks::Read(nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // `logic` is a plain pointer obtained through `gm`, which stays referenced until the function
    // returns.
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    if (!logic) {
        error = "the app has no game logic";
        return false;
    }
    out["background"] = IdOf(logic->CurrentBackground().get());
    out["cardFace"] = IdOf(logic->CurrentCardFace().get());
    out["cardBack"] = IdOf(logic->CurrentCardBack().get());
    if (CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance()) {
        out["name"] = avatars->GetUsersCurrentName();
        out["avatar"] = avatars->GetUsersCurrAvatarId();
        out["partnerAvatar"] = avatars->GetPartnersCurrAvatarId();
    }
    // Ids by page of the emote menu, 0 where a slot is empty.
    if (Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance()) {
        auto pages = nlohmann::ordered_json::array();
        for (const auto& page : emotes->equippedEmotes) {
            auto ids = nlohmann::ordered_json::array();
            // Empty slots are written too, so an id's position is its slot: 5, empty, 9 gives [5,
            // 0, 9].
            for (const Shared<TavoEmoteButtonConfig>& button : page) ids.push_back(button ? button->id : 0);
            pages.push_back(std::move(ids));
        }
        out["emotes"] = std::move(pages);
    }
    return true;
}
