/*
 * Links rewards to the card backs, backgrounds and card faces of the running game, and switches
 * those options on or off. A card-back reward holds a fixed id and can show a message box with a
 * preview. A dynamic reward is a type and a resource id, both kept as text, that can be written to
 * a key and parsed back; creating and parsing share one cache, so equal pairs yield the same
 * object. The options are looked up at each use, so without a running game a lookup returns null.
 */
#include "goals/rewards/KivoVisualCustomizationReward.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Reflect.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoVisualCustomizationReward) { r.Field("_rewardKey", &KivoVisualCustomizationReward::_rewardKey); }

REFLECT(KivoCardBackReward) {
    r.Field("_cardBackId", &KivoCardBackReward::_cardBackId);
    r.Field("messageBoxImageName", &KivoCardBackReward::messageBoxImageName);
    r.Field("titleString", &KivoCardBackReward::titleString);
    r.Field("mainTextString", &KivoCardBackReward::mainTextString);
}

REFLECT(KivoDynamicReward) {
    r.Field("_rewardType", &KivoDynamicReward::_rewardType);
    r.Field("_resourceId", &KivoDynamicReward::_resourceId);
}

REFLECT_STRUCT(RewardDefinition) {
    r.Field("type", &RewardDefinition::type);
    r.Field("resourceId", &RewardDefinition::resourceId);
}

namespace {
// Null while no game manager exists, so callers check the result before using it.
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->GetGameLogic<KivoGameLogic>() : nullptr;
}

// The pointer does not own the options. Fetch it again for each use instead of storing it, since
// it is valid only as long as the game logic holds them.
KivoCustomizationOptions* PlayOptions() {
    KivoGameLogic* logic = GameLogic();
    return logic ? logic->playCustomizationOptions.get() : nullptr;
}

// The card-back preview of the reward's message box.
constexpr int32_t CARD_BACK_PREVIEW_MODE = 1;
}  // namespace

// ---- card backs

Shared<KivoResourceDefinition> KivoCardBackReward::GetCorrespondingCustomizationOption() {
    KivoCustomizationOptions* options = PlayOptions();
    return options ? Shared<KivoResourceDefinition>(options->GetCardBackForId(_cardBackId))
                   : Shared<KivoResourceDefinition>();
}

void KivoCardBackReward::SetCardBackVisibility(bool visible) {
    // Does nothing, and logs nothing, when the card back cannot be found.
    if (Shared<KivoResourceDefinition> back = GetCorrespondingCustomizationOption()) back->setIsActive(visible);
}

void KivoCardBackReward::ShowCardBackRewardMessagebox() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(titleString.Get());
    box->SetImage(Format("Message Box Images/{0}", messageBoxImageName));
    box->SetMainText(mainTextString.Get());
    box->SetButton1(KivoLocalization::Get(LocKey::Kivo(int32_t(0x3c298672u))), nullptr);
    // Copied so that the click handler captures a plain number and not `this`; the handler may run
    // after the reward is gone.
    const int id = _cardBackId;
    // The second button opens a preview, so clicking it must not close the reward message.
    box->SetDismissOnButton2Click(false);
    // The key literal is above the int32_t maximum, so the cast turns it into a negative number
    // with the same bits. The card back is looked up at click time, not when the box is built.
    box->SetButton2(KivoLocalization::Get(LocKey::Kivo(int32_t(0xe86d1416u))), [id] {
        KivoCustomizationOptions* options = PlayOptions();
        Shared<KivoCardBackDefinition> back = options ? options->GetCardBackForId(id) : nullptr;
        if (!back) {
            KivoLogger::LogErrorFormat(
                "Unable to find Card Back with ID: {0}.  Did you forget to update the "
                "VisualCustomizationOptions asset?",
                id);
            return;
        }
        // `back` keeps the definition alive during the call below, which receives plain pointers.
        // Without a UI manager or game logic the click does nothing.
        KivoGameLogic* logic = GameLogic();
        if (Ref<KivoUIManager> manager = KivoUIManager::instance(); manager && logic)
            manager->ShowCustomizePreviewer(CARD_BACK_PREVIEW_MODE, logic->CurrentBackground().get(),
                                            logic->CurrentCardFace().get(), back.get(), "", {}, {});
    });
    // Comes last, once the title, image, text and both buttons are set.
    ui->ShowMessageBox(box);
}

// ---- dynamic rewards

namespace {
std::vector<Shared<KivoDynamicReward>>& Cache() {
    static std::vector<Shared<KivoDynamicReward>> cache;
    // Registered once, on first use. A reset empties the list, but rewards still held elsewhere
    // live on; asking for the same pair afterwards creates a second, separate object.
    static StaticReset::Registration reset{[] { cache.clear(); }};
    return cache;
}

// Compares type and id as text, so the ids "7" and "07" get two rewards even though both parse to
// 7.
Shared<KivoDynamicReward> FindOrCreate(const std::string& type, const std::string& id) {
    if (Shared<KivoDynamicReward> found = KivoDynamicReward::FindReward(type, id)) return found;
    auto reward = DataAsset::Create<KivoDynamicReward>();
    // Must run before the reward is used: it fills the two fields FindReward compares and the key
    // built from them.
    reward->Init(type, id);
    Cache().push_back(reward);
    return reward;
}
}  // namespace

// Refers to the live cache, so creating or parsing a reward while iterating over it can invalidate
// the iteration.
const std::vector<Shared<KivoDynamicReward>>& KivoDynamicReward::cachedRewards() { return Cache(); }

// Writes the number and not the name, because GetCorrespondingCustomizationOption parses it back
// as an integer. Renumbering the enum would change the meaning of saved keys.
std::string KivoDynamicReward::EnumToString(KivoVisualCustomizationRewardType type) {
    return std::to_string(int32_t(type));
}

Shared<KivoDynamicReward> KivoDynamicReward::CreateReward(KivoVisualCustomizationRewardType type,
                                                          const std::string& resourceId) {
    return FindOrCreate(EnumToString(type), resourceId);
}

Shared<KivoDynamicReward> KivoDynamicReward::FindReward(const std::string& rewardType, const std::string& resourceId) {
    for (const auto& reward : Cache())
        if (reward->_rewardType == rewardType && reward->_resourceId == resourceId) return reward;
    return {};
}

// Looks at the prefix only. A key accepted here can still be refused by ParseRewardKey for its
// number of pieces.
bool KivoDynamicReward::SupportsRewardKey(const std::string& key) { return key.starts_with(SAVE_PREFIX); }

Shared<KivoDynamicReward> KivoDynamicReward::ParseRewardKey(const std::string& key) {
    if (!SupportsRewardKey(key)) {
        KivoLogger::LogError("KivoDynamicReward, save prefix is not present.");
        return {};
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = key.find(SPLITTER, start);
        pieces.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        // Steps over one character, which fits a SPLITTER of length one; a longer one would leave
        // its tail at the start of the next piece. Two splitters in a row give an empty piece,
        // which still counts.
        start = at + 1;
    }
    // Prefix, type and id make three. An id that itself contains the splitter yields four pieces
    // and is refused, so such an id does not survive being saved.
    if (pieces.size() != 3) {
        KivoLogger::LogError("KivoDynamicReward does not have the correct number of params.");
        return {};
    }
    // Neither piece has been checked as a number yet; a bad one comes to light when the reward's
    // option is looked up.
    return FindOrCreate(pieces[1], pieces[2]);
}

void KivoDynamicReward::Init(const std::string& rewardType, const std::string& resourceId) {
    _rewardType = rewardType;
    _resourceId = resourceId;
    // Built last, since it reads the two fields set above.
    _rewardKey = BuildRewardKey();
}

// The order of the pieces has to match ParseRewardKey, which reads the type from the second and
// the id from the third.
std::string KivoDynamicReward::BuildRewardKey() const {
    return std::string(SAVE_PREFIX) + SPLITTER + _rewardType + SPLITTER + _resourceId;
}

Shared<KivoResourceDefinition> KivoDynamicReward::GetCorrespondingCustomizationOption() {
    const auto type = ParseInt(_rewardType);
    if (!type) {
        KivoLogger::LogError("KivoDynamicReward, Reward type is not an int.");
        return {};
    }
    // Checked before the cast below, so the bounds have to follow the enum when a type is added. A
    // value within them that has no case ends in the default branch.
    if (*type < -1 || *type > 2) {
        KivoLogger::LogError("KivoDynamicReward, Reward type is not defined.");
        return {};
    }
    const auto id = ParseInt(_resourceId);
    if (!id) {
        KivoLogger::LogError("KivoDynamicReward, only supports int resource ids at this time.");
        return {};
    }
    // Missing options give null without a log entry here, unlike a malformed type or id.
    KivoCustomizationOptions* options = PlayOptions();
    switch (KivoVisualCustomizationRewardType(*type)) {
        case KivoVisualCustomizationRewardType::CardBack:
            return options ? Shared<KivoResourceDefinition>(options->GetCardBackForId(*id)) : nullptr;
        case KivoVisualCustomizationRewardType::Background:
            return options ? Shared<KivoResourceDefinition>(options->GetBackgroundForId(*id)) : nullptr;
        case KivoVisualCustomizationRewardType::CardFace:
            return options ? Shared<KivoResourceDefinition>(options->GetCardFaceForId(*id)) : nullptr;
        default:
            KivoLogger::LogError("KivoDynamicReward, unsupported reward type.");
            return {};
    }
}

// Passing false switches the option off again. A malformed type or id logs twice, first its
// specific error in the lookup and then the general one here; an option that is simply not found
// logs only the latter.
void KivoDynamicReward::SetRewardStatus(bool unlocked) {
    if (Shared<KivoResourceDefinition> option = GetCorrespondingCustomizationOption())
        option->setIsActive(unlocked);
    else
        KivoLogger::LogError(
            "KivoDynamicReward, unable to set reward status (failed to retrieve resource definition).");
}
