// The banners over the table (a round's end in the winners' or the last-place look, a broken march, the
// experience that flies to the bar), caught as they hold their text, for `show` and the tour.
#include "DriveShow.h"
#include "ShowResults.h"
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "celebrations/banners/KivoVictoryAnimationSequence.h"
#include "celebrations/banners/KivoVictoryExperienceAnimation.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/ui/CorvaneUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The text the table gives a broken march.
constexpr auto kMarchBrokenText = static_cast<LocKey::Game>(0x1d8b3552);

// The broken march's sequence; held so that it plays on while the tour takes its picture.
Shared<KivoIWinningSequence>& Shown() {
    static Shared<KivoIWinningSequence> shown;
    static const bool registered = [] {
        StaticReset::Register([] { shown = nullptr; });
        return true;
    }();
    (void)registered;
    return shown;
}

// A round in its tricks in which the defenders have just taken their first: the makers can no longer take all five.
bool MarchJustBroken() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvaneGameLogicState* state = logic ? logic->logicState() : nullptr;
    if (!state || !state->roundInProgress || !logic->model || logic->model->IsBiddingPhase()) return false;
    CorvaneTeam* ally = logic->GetAllyTeam();
    CorvaneTeam* opponents = logic->GetOpponentTeam();
    if (!ally || !opponents) return false;
    CorvaneTeam* defenders = ally->teamType() == TeamType::Maker        ? opponents
                             : opponents->teamType() == TeamType::Maker ? ally
                                                                        : nullptr;
    return defenders && defenders->combinedTricksTaken() == 1;
}
}  // namespace

// Variants: "lastPlace", "broken", "experience" and "lastPlaceExperience"; the default is the winners' banner.
// The round-end banners are the game's own, reached by playing rounds out until a round's end brings the
// wanted one: the winners' look after a round in which the user's side took four tricks or more, the
// last-place look otherwise, each followed by the experience it earned. The broken-march banner, which the
// table's content holds but no step of the game opens, is opened over a round played on until the defenders
// have taken their first trick, the moment a march breaks.
CORVANE_DRIVE_SHOW_VARIANTS(tableBanner, "table", R"({"_settle": 1})", "wait 5\npages\nwait 8",
                            ({"lastPlace", "broken", "experience", "lastPlaceExperience"}), [](DriveShowContext& c) {
                                CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
                                if (!ui) return c.Fail("the app has no game UI manager");
                                Shown() = nullptr;
                                // The popups that a laid feature opens as the table settles (an event's
                                // start) would hold the deal.
                                ui->DismissAllViewsImmediately();
                                if (c.variant == "broken") {
                                    Ref<KivoVictoryAnimation> banner = ui->corvaneBrokenAnimation;
                                    if (!banner) return c.Fail("the UI manager has no such banner");
                                    if (!PlayUntil(c, MarchJustBroken, 600, "a trick taken by the defenders"))
                                        return false;
                                    // The trick is gathered to its takers before the banner comes in.
                                    c.frames(60);
                                    Shown() = MakeShared<KivoVictoryAnimationSequence>(
                                        banner, KivoLocalization::GetTranslatedValue(kMarchBrokenText), "", false,
                                        ui->youWinLargerFontSize, ui->youWinSmallerFontSize);
                                    // It comes in over a fifth of a second and holds its text for two more.
                                    Shown()->StartSequence({});
                                    return true;
                                }
                                Node* banner = nullptr;
                                if (c.variant == "experience" || c.variant == "lastPlaceExperience") {
                                    Ref<KivoVictoryExperienceAnimation> experience =
                                        c.variant == "experience" ? ui->experienceVictoryAnimation
                                                                  : ui->corvaneRoundLastPlaceExperienceAnimation;
                                    if (experience) banner = &experience->node();
                                } else {
                                    Ref<KivoVictoryAnimation> victory = c.variant == "lastPlace"
                                                                            ? ui->corvaneRoundLastPlaceAnimation
                                                                            : ui->youWinVictoryAnimation;
                                    if (victory) banner = &victory->node();
                                }
                                if (!banner) return c.Fail("the UI manager has no such banner");
                                if (!PlayUntil(
                                        c, [banner] { return banner->activeInHierarchy(); }, 1800,
                                        "a round's end with that banner"))
                                    return false;
                                // Caught as its text has come in.
                                c.frames(30);
                                return true;
                            });
