// The daily challenge's message boxes, each opened through its own object as its rule would open
// it: the campaign's three messages, the reminder, the opt-in, the introduction, the stuck prompt,
// the two crown explanations and the month's expiration notice.
#include <map>
#include <optional>
#include <string>

#include "DriveShow.h"
#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "core/app/KivoGameManagerBase.h"
#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/prompts/KivoDailyChallengeInGameReminder.h"
#include "daily/challenges/prompts/KivoDailyChallengeMonthExpirationNotification.h"
#include "daily/challenges/prompts/KivoDailyChallengeNotificationPrompt.h"
#include "daily/challenges/prompts/KivoDailyChallengeStuckPrompt.h"

namespace {

// Both shows below pass this same text; the newline separates its two steps, so "wait 5" comes
// before "pages".
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";

// Records the failure itself and hands back an empty Ref, so a caller only has to test the result
// and return false; a second Fail there would repeat the report.
Ref<KivoDailyChallengesManager> Daily(DriveShowContext& c) {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (!daily) c.Fail("there is no daily-challenges manager");
    return daily;
}

}  // namespace

// The plain show, with an empty variant, is the upcoming message; "active" and "ending" pick the
// other two. All three read the same sample parameters and differ only in the status and the
// picture.
CORVANE_DRIVE_SHOW_VARIANTS(dailyCampaign, "daily", kGates, kClosePages, ({"active", "ending"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = Daily(c);
                                if (!daily) return false;
                                // A reference to the manager's own campaign: the parameters and
                                // the picture number set below stay on it after this handler
                                // returns.
                                auto& campaign = daily->dailyChallengeCampaign;
                                if (!campaign) return c.Fail("the campaign was not loaded");
                                // A sample campaign as its ad parameters would bring it: a year of
                                // months open again for a fortnight from three days on.
                                const DateTime start = KivoDailyChallengeCampaign::currentDate().AddDays(3);
                                // Each value is text, the month count and the dates included,
                                // because the lookup below hands out strings. With a current date
                                // of 10 March, the start is written as 3/13 and the end, fourteen
                                // days later, as 3/27, each followed by the year.
                                const std::map<std::string, std::string> sample = {
                                    {KivoDailyChallengeCampaign::EVENT_ID_KEY, "catchup"},
                                    {KivoDailyChallengeCampaign::NUMBER_OF_MONTHS_KEY, "12"},
                                    {KivoDailyChallengeCampaign::TITLE_PRIOR_KEY, "Crown catch-up is coming"},
                                    {KivoDailyChallengeCampaign::TITLE_DURING_KEY, "Crown catch-up is on"},
                                    {KivoDailyChallengeCampaign::TITLE_ENDING_KEY, "Crown catch-up ends today"},
                                    {KivoDailyChallengeCampaign::START_DATE_KEY, start.ToString("M/d/yyyy")},
                                    {KivoDailyChallengeCampaign::END_DATE_KEY, start.AddDays(14).ToString("M/d/yyyy")},
                                };
                                // Answers one key at a time from the sample; a key that is not in
                                // the map gives nullopt rather than an empty string. The lambda
                                // holds the map by reference, so it is valid only while this
                                // handler runs.
                                campaign->ReadAdParameters([&](const std::string& key) -> std::optional<std::string> {
                                    auto it = sample.find(key);
                                    if (it == sample.end()) return std::nullopt;
                                    return it->second;
                                });
                                using Status = KivoDailyChallengeCampaign::Status;
                                // The status comes from the variant and not from the sample dates,
                                // which always start three days ahead. That way "active" and
                                // "ending" can be shown on any day.
                                const Status status = c.variant == "active"   ? Status::Active
                                                      : c.variant == "ending" ? Status::Ending
                                                                              : Status::Upcoming;
                                // Each message with another of the three pictures.
                                campaign->imageID = c.variant == "active" ? 1 : c.variant == "ending" ? 2 : 0;
                                // The title is fetched for the same status that is passed to the
                                // message, so the two must change together.
                                campaign->ShowCampaignMessage(status, campaign->GetCampaignMessageTitle(status));
                                return true;
                            });

CORVANE_DRIVE_SHOW_VARIANTS(dailyPrompt, "daily", kGates, kClosePages,
                            ({"optIn", "intro", "stuck", "lateCrown", "perfectCrown", "expiration"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = Daily(c);
                                if (!daily) return false;
                                const std::string& v = c.variant;
                                // The variant and its object are tested together. If "optIn" is
                                // asked for and the object is null, no later branch matches either
                                // and the chain ends in the failure at the bottom.
                                if (v == "optIn" && daily->notificationPrompt) {
                                    daily->notificationPrompt->Show();
                                } else if (v == "intro") {
                                    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
                                    // This prompter belongs to the game manager, not the daily
                                    // manager, so it has its own check and its own message.
                                    if (!game || !game->dailyChallengesIntroPrompter)
                                        return c.Fail("the game manager has no intro prompter");
                                    game->dailyChallengesIntroPrompter->ShowDailyChallengeIntroPrompt();
                                } else if (v == "stuck" && daily->stuckPrompt) {
                                    daily->stuckPrompt->Show(KivoDailyChallengeStuckPrompt::Trigger::HintOverride,
                                                             nullptr);
                                } else if (v == "lateCrown") {
                                    daily->ShowNonJeweledCrownPrompt();
                                } else if (v == "perfectCrown") {
                                    daily->ShowNonPerfectCrownPrompt();
                                } else if (v == "expiration") {
                                    // The notice is built here for this one call, so unlike the
                                    // reminder there is no loaded object to test first.
                                    KivoDailyChallengeMonthExpirationNotification notice;
                                    notice.Show();
                                } else if (v.empty() && daily->inGameReminder) {
                                    daily->inGameReminder->Show();
                                } else {
                                    // Reached when the object for the chosen variant is null, and
                                    // also for a variant name that no branch knows.
                                    return c.Fail("the prompt's object was not loaded");
                                }
                                return true;
                            });
