// The sponsor features as a game that shipped them would run them: the sponsorship prompt's manager
// (which the game manager already loads, saves and asks at start-up) and, later, the sponsored ads.
// Each lays its sample ad parameters under the settings' own, so that a user's settings still win.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "core/logging/KivoLogger.h"
#include "dormant/Dormant.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/host/Files.h"
#include "engine/scene/Resources.h"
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

// `sponsorship` tells whether any prompt may show now and, per prompt, its id and whether it was shown.
bool SponsorshipCommand(const std::vector<std::string>&, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoSponsorshipManager> manager = KivoSponsorshipManager::instance();
    if (!manager) return (error = "there is no sponsorship manager", false);
    out["canShowAny"] = manager->CanShowAnySponsorshipPrompt();
    out["prompts"] = nlohmann::ordered_json::array();
    for (const auto& so : manager->sponsorshipPromptConfigs) {
        if (!so) continue;
        const std::string& id = so->promptConfig.ID;
        auto it = manager->sponsorshipPromptsShownStatus.find(id);
        out["prompts"].push_back(
            {{"id", id}, {"shown", it != manager->sponsorshipPromptsShownStatus.end() && it->second}});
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
                                         if (auto m = KivoSponsorshipManager::instance()) m->DoUpdate(t);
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

}  // namespace
