// The profile's customisations, for `show` and the tour.
#include "DriveShow.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoProgressionBarController.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "ui/manager/KivoUIManager.h"

namespace {
constexpr const char* kProfileGates = R"({"player_profile_screen_viewable": true})";
}  // namespace

// The tab the badges choose, the emotes tab, and the page reached from the profile page's avatar.
CORVANE_DRIVE_SHOW_VARIANTS(profileCustomizations, "social", kProfileGates, "wait 5\npages",
                            ({"emotes", "fromProfile"}), [](DriveShowContext& c) {
                                Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
                                if (!profile) return c.Fail("the app has no player profiles");
                                using Tab = TavoPlayerProfileManager::CustomizationsTab;
                                if (c.variant == "fromProfile") {
                                    profile->ShowPlayerProfilePage("XP_Bar_Main_Menu", {}, false, false);
                                    c.frames(30);
                                    if (!profile->ShowCustomizationOptionsPage(Tab::None, true))
                                        return c.Fail("the customisations did not open");
                                } else if (!profile->ShowCustomizationOptionsPage(
                                               c.variant == "emotes" ? Tab::Emotes : Tab::None, false)) {
                                    return c.Fail("the customisations did not open");
                                }
                                c.frames(40);
                                return true;
                            });

// The experience bar with the user's avatar, which the app uses while the profile can be opened.
CORVANE_DRIVE_SHOW(progressionWithProfile, "social", kProfileGates, "wait 5\npages", [](DriveShowContext& c) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    // The bar cached at start-up is the plain one; once hidden it is made again as the profile's.
    ui->HideProgressionUI();
    c.frames(30);
    ui->ShowProgressionUI(true);
    c.frames(30);
    auto* bar = dynamic_cast<TavoProgressionBarController*>(ui->progressionBarController.get());
    return (bar && bar->GetAvatarImage()) || c.Fail("the bar with the avatar is not the one shown");
});

// The profile page with the report card on: one card a statistic under the experience bar.
CORVANE_DRIVE_SHOW(profileWithReportCard, "social",
                   R"({"player_profile_screen_viewable": true, "_settings": {"playerProfile": {"reportCard": true}}})",
                   "wait 5\npages", [](DriveShowContext& c) {
                       Ref<TavoPlayerProfileManager> profile = TavoPlayerProfileManager::instance();
                       if (!profile || !profile->reportCardManager) return c.Fail("the report card is off");
                       profile->ShowPlayerProfilePage("XP_Bar_Main_Menu", {}, false, false);
                       c.frames(40);
                       return static_cast<bool>(profile->profilePageController) || c.Fail("the profile did not open");
                   });
