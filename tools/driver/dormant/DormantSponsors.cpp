// The sponsor features as a game that shipped them would run them: the sponsorship prompt's manager
// (which the game manager already loads, saves and asks at start-up) and the sponsored ads, whose
// manager a game hands to its card-game manager as a sub-manager; without one (the tests' overlay)
// the dormant hooks drive it. Each lays its sample ad parameters under the settings' own, so that a
// user's settings still win.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/logging/KivoLogger.h"
#include "dormant/Dormant.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"
#include "engine/host/Files.h"
#include "engine/scene/Resources.h"
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"
#include "liveops/sponsorship/KivoSponsorshipManager.h"
#include "liveops/sponsorship/KivoSponsorshipPromptConfig.h"
#include "platform/PlatformSettings.h"

namespace {

/// The ad parameters of a content JSON file beneath those the settings already name.
void LayAdParamDefaults(std::string_view path) {
    std::optional<std::string> file = Resources::FindFileWithExtension(path, ".json");
    std::optional<std::string> text = file ? Files::ReadAbsolute(*file) : std::nullopt;
    std::optional<JsonValue> defaults = text ? JsonValue::TryParse(*text) : std::nullopt;
    if (!defaults || !defaults->isObject()) {
        KivoLogger::LogError(Format("The sample ad parameters \"{0}\" are not readable", path));
        return;
    }
    const PlatformSettings& now = PlatformSettings::current();
    // Before the app has read its settings (a bare overlay in a test) there is nothing to lay them under.
    if (now.saveCipherKey().empty()) return;
    JsonValue params = *defaults;
    if (now.adParams().isObject())
        for (const auto& [key, value] : now.adParams().object()) params.Set(key, value);
    JsonValue overlay = JsonValue::MakeObject();
    overlay.Set("adParams", params);
    try {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(now.root().Dump(), overlay.Dump()));
    } catch (const std::exception& e) {
        KivoLogger::LogError(Format("The sample ad parameters \"{0}\" could not be laid: {1}", path, e.what()));
    }
}

// `sponsorship` tells whether any prompt may show now and, per prompt, its id and whether it was shown;
// `sponsorship won N` first counts N games won ever, as a user who played that long would have.
bool SponsorshipCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoSponsorshipManager> manager = KivoSponsorshipManager::instance();
    if (!manager) return (error = "there is no sponsorship manager", false);
    if (!args.empty()) {
        std::optional<int32_t> won = args.size() == 2 && args[0] == "won" ? ParseInt(args[1]) : std::nullopt;
        if (!won || *won < 0) return (error = "usage: sponsorship [won N]", false);
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
        if (!statistics) return (error = "there are no statistics", false);
        statistics->numGamesEverWon = std::max(statistics->numGamesEverWon, *won);
    }
    out["canShowAny"] = manager->CanShowAnySponsorshipPrompt();
    // Each prompt's window and chance, as the start-up chain would judge them now (a draw each).
    out["prompts"] = nlohmann::ordered_json::array();
    for (const auto& so : manager->sponsorshipPromptConfigs) {
        if (!so) continue;
        const std::string& id = so->promptConfig.ID;
        auto it = manager->sponsorshipPromptsShownStatus.find(id);
        out["prompts"].push_back({{"id", id},
                                  {"shown", it != manager->sponsorshipPromptsShownStatus.end() && it->second},
                                  {"open", manager->CanSponsorshipPromptBeShown(so->promptConfig)}});
    }
    return true;
}

CORVANE_DORMANT(sponsorship, {
                                 .setUp = [](Node&) { LayAdParamDefaults("dormant/sponsorship/AdParams"); },
                                 .firstUpdate =
                                     [] {
                                         if (auto m = KivoSponsorshipManager::instance()) m->DoFirstUpdate();
                                     },
                                 .update =
                                     [](KivoTimeVals t) {
                                         if (auto* m = KivoSponsorshipManager::current()) m->DoUpdate(t);
                                     },
                                 .commands = {{"sponsorship", &SponsorshipCommand}},
                                 .present = [] { return KivoSponsorshipManager::IsFeatureAvailable(); },
                             });

// The first configured prompt, opened as the start-up chain opens it once its gates hold.
CORVANE_DRIVE_SHOW(sponsorshipPrompt, "sponsorship", R"({"_args": ["--dormant", "sponsorship"]})", "wait 5\npages",
                   [](DriveShowContext& c) {
                       Ref<KivoSponsorshipManager> manager = KivoSponsorshipManager::instance();
                       if (!manager) return c.Fail("run the driver with --dormant sponsorship");
                       if (manager->sponsorshipPromptConfigs.empty() || !manager->sponsorshipPromptConfigs[0])
                           return c.Fail("the sponsorship manager has no prompt");
                       if (!manager->ShowSponsorshipPrompt(manager->sponsorshipPromptConfigs[0]->promptConfig))
                           return c.Fail("the sponsorship prompt did not open");
                       return true;
                   });

// ---------------------------------------------------------------- sponsored ads

/// Hands the game manager's hooks to the sponsored-ad manager while it lives.
class SponsoredAdsSubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    explicit SponsoredAdsSubManager(Ref<KivoSponsoredAdManager> target) : manager(std::move(target)) {}
    void DoFirstUpdate() override {
        if (manager) manager->DoFirstUpdate();
    }
    // The sponsored-ad manager does nothing a frame: the game manager's pass, which asks this at every
    // frame, is not sent on through the handle.
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override {
        if (manager) manager->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (manager) manager->SaveMyData(writer);
    }
    Ref<KivoSponsoredAdManager> manager;
};

bool& SponsoredAdsDrivenByGameManager() {
    static bool driven = false;
    return driven;
}

// The sample campaign lends a table of the sponsor's own, a temporary option outside the game's
// catalogue: lending one of the everyday tables would lock it for everyone when the campaign ends and
// leave a user who had taken it on it, with the sponsor's ads and the banners off for good. Added
// before the game loads the table's look, so that a lent table in use is found again.
void AddLentTable() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (!logic || !logic->playCustomizationOptions) return;
    if (auto table = DataAsset::Load<KivoBackgroundDefinition>("dormant/sponsoredads/LentTable"))
        logic->playCustomizationOptions->AddDynamicBackgrounds({table});
}

void SetUpSponsoredAds(Node&) {
    LayAdParamDefaults("dormant/sponsoredads/AdParams");
    AddLentTable();
    SponsoredAdsDrivenByGameManager() = false;
    Ref<KivoSponsoredAdManager> manager = KivoSponsoredAdManager::instance();
    if (TavoGameManager* game = TavoGameManager::tavoInstance(); game && manager) {
        game->AddSubManager(MakeShared<SponsoredAdsSubManager>(manager));
        SponsoredAdsDrivenByGameManager() = true;
    }
}

// `sponsoredads` tells the switches, the rotation and the campaigns with their state.
bool SponsoredAdsCommand(const std::vector<std::string>&, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoSponsoredAdManager> manager = KivoSponsoredAdManager::instance();
    if (!manager) return (error = "there is no sponsored-ad manager", false);
    out["sponsoredAdsEnabled"] = manager->sponsoredAdsEnabled();
    out["houseAdsEnabled"] = manager->sponsoredHouseAdsEnabled();
    out["rotationCount"] = manager->houseAdMaxRotationCount;
    out["houseAdIndex"] = manager->currentHouseAdIndex;
    out["nextIsSponsored"] = manager->shouldShowSponsoredAd;
    out["usingCampaignReward"] = manager->IsUsingCampaignReward();
    out["campaigns"] = nlohmann::ordered_json::array();
    for (const auto& instance : manager->sponsoredAdCampaignInstances) {
        if (!instance || !instance->sponsoredAdCampaignDefinition) continue;
        out["campaigns"].push_back({{"id", instance->sponsoredAdCampaignDefinition->definitionId},
                                    {"initialized", instance->isInitialized},
                                    {"active", instance->isActive},
                                    {"seen", instance->hasSeenDynamicReward}});
    }
    return true;
}

CORVANE_DORMANT(sponsoredads, {
                                  .setUp = &SetUpSponsoredAds,
                                  .firstUpdate =
                                      [] {
                                          AddLentTable();
                                          if (SponsoredAdsDrivenByGameManager()) return;
                                          if (auto m = KivoSponsoredAdManager::instance()) m->DoFirstUpdate();
                                      },
                                  .commands = {{"sponsoredads", &SponsoredAdsCommand}},
                                  .present = [] { return static_cast<bool>(KivoSponsoredAdManager::instance()); },
                              });

// The slot an empty interstitial leaves, filled as the ad manager fills it: the campaign's ad, or
// with `house` the next house ad. The sample campaign runs in the United States, so the tour opens it there.
CORVANE_DRIVE_SHOW_VARIANTS(sponsoredAd, "sponsoredads",
                            R"({"_args": ["--dormant", "sponsoredads"], "_env": {"LC_ALL": "en_US.UTF-8"}})",
                            "wait 5\npages", {"house"}, [](DriveShowContext& c) {
                                Ref<KivoSponsoredAdManager> manager = KivoSponsoredAdManager::instance();
                                if (!manager) return c.Fail("run the driver with --dormant sponsoredads");
                                if (c.variant.empty() && !manager->GetActiveCampaign())
                                    return c.Fail("the sample campaign is not active");
                                if (!manager->sponsoredHouseAdsEnabled() && c.variant == "house")
                                    return c.Fail("house ads are off");
                                manager->shouldShowSponsoredAd = c.variant.empty();
                                manager->ShowSponsoredAd([] {});
                                if (!manager->currentDisplayedAd) return c.Fail("no ad filled the slot");
                                return true;
                            });

}  // namespace
