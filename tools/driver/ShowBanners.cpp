// The banners over the table (you win, last place, a broken march, the experience that flies to the
// bar), caught as they hold their text, for `show` and the tour.
#include "DriveShow.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "celebrations/banners/KivoVictoryExperienceAnimationSequence.h"
#include "engine/base/StaticReset.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The texts the table gives these banners: the game's end, a round's end, a broken march.
constexpr auto kVictoryText = static_cast<LocKey::Kivo>(0xcc06675a);
constexpr auto kRoundCompleteText = static_cast<LocKey::Game>(0x3e1cb3f1);
constexpr auto kMarchBrokenText = static_cast<LocKey::Game>(0x1d8b3552);

// The sequence shown last; held so that it plays on while the tour takes its picture.
Shared<KivoIWinningSequence>& Shown() {
    static Shared<KivoIWinningSequence> shown;
    static const bool registered = [] {
        StaticReset::Register([] { shown = nullptr; });
        return true;
    }();
    (void)registered;
    return shown;
}
}  // namespace

// Variants: "lastPlace", "broken", "experience" and "lastPlaceExperience"; the default is the you-win banner.
// It opens over a table that has dealt and finished the match's introduction, as a game's end finds it.
CORVANE_DRIVE_SHOW_VARIANTS(tableBanner, "table", "", "wait 5\npages\nwait 8",
                            ({"lastPlace", "broken", "experience", "lastPlaceExperience"}), [](DriveShowContext& c) {
                                CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
                                if (!ui) return c.Fail("the app has no game UI manager");
                                Shown() = nullptr;
                                // A game's end finds the table clear of the popups that a laid feature opens
                                // as the table settles (an event's start).
                                ui->DismissAllViewsImmediately();
                                if (c.variant == "experience" || c.variant == "lastPlaceExperience") {
                                    Ref<KivoVictoryExperienceAnimation> banner =
                                        c.variant == "experience" ? ui->experienceVictoryAnimation
                                                                  : ui->corvaneRoundLastPlaceExperienceAnimation;
                                    if (!banner) return c.Fail("the UI manager has no such experience banner");
                                    Shown() = MakeShared<KivoVictoryExperienceAnimationSequence>(
                                        banner, ui->progressionBarController, 20,
                                        KivoVictoryExperienceAnimation::ClipType::Standard, true,
                                        ui->youWinStandardFontSize, MakeShared<KivoGameWonExpResult>(20));
                                } else {
                                    Ref<KivoVictoryAnimation> banner = ui->youWinVictoryAnimation;
                                    std::string header = KivoLocalization::GetTranslatedValue(kVictoryText);
                                    if (c.variant == "lastPlace") {
                                        banner = ui->corvaneRoundLastPlaceAnimation;
                                        header = KivoLocalization::GetTranslatedValue(kRoundCompleteText);
                                    } else if (c.variant == "broken") {
                                        banner = ui->corvaneBrokenAnimation;
                                        header = KivoLocalization::GetTranslatedValue(kMarchBrokenText);
                                    }
                                    if (!banner) return c.Fail("the UI manager has no such banner");
                                    Shown() = MakeShared<KivoVictoryAnimationSequence>(
                                        banner, header, "", false, ui->youWinLargerFontSize, ui->youWinSmallerFontSize);
                                }
                                // It comes in over a fifth of a second and holds its text for two more.
                                Shown()->StartSequence({});
                                return true;
                            });
