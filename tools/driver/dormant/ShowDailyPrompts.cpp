// The daily challenge's message boxes, each opened through its own object as its rule would open
// it: the campaign's three messages, the reminder, the opt-in, the introduction, the stuck prompt,
// the two crown explanations and the month's expiration notice.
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

constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";

Ref<KivoDailyChallengesManager> Daily(DriveShowContext& c) {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    if (!daily) c.Fail("there is no daily-challenges manager");
    return daily;
}

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(dailyCampaign, "daily", kGates, kClosePages, ({"active", "ending"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = Daily(c);
                                if (!daily) return false;
                                if (!daily->dailyChallengeCampaign) return c.Fail("the campaign was not loaded");
                                const int prompt = c.variant == "active" ? 1 : c.variant == "ending" ? 2 : 0;
                                daily->dailyChallengeCampaign->DebugForceShowCampaignMessage(prompt);
                                return true;
                            });

CORVANE_DRIVE_SHOW_VARIANTS(dailyPrompt, "daily", kGates, kClosePages,
                            ({"optIn", "intro", "stuck", "lateCrown", "perfectCrown", "expiration"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = Daily(c);
                                if (!daily) return false;
                                const std::string& v = c.variant;
                                if (v == "optIn" && daily->notificationPrompt) {
                                    daily->notificationPrompt->Show();
                                } else if (v == "intro") {
                                    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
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
                                    KivoDailyChallengeMonthExpirationNotification notice;
                                    notice.Show();
                                } else if (v.empty() && daily->inGameReminder) {
                                    daily->inGameReminder->Show();
                                } else {
                                    return c.Fail("the prompt's object was not loaded");
                                }
                                return true;
                            });
