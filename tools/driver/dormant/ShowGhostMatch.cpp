// A ghost match for `show` and the tour, as a Corvane with ghost matches would play it: the batch of
// the in-process ghost-match server, the score bar above the toolbar and the three-second count
// before the race (`show ghostMatch`), the bar mid-race with the user ahead (`show ghostMatch bar`), the
// follow-suit reminder in the top bar mid-race (`show ghostMatch toast`), or the message that ends a match
// whose opponent was lost (`show ghostMatch disconnected`), or the bar mid-race with a ghost whose name is
// longer than its place (`show ghostMatch longName`), or written in Chinese or Korean letters (`show ghostMatch
// hanziName`, `show ghostMatch hangulName`).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DriveShow.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/hud/KivoCountdownView.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/ghosts/KivoGhostMatchesLocalService.h"
#include "weekly/ghosts/KivoMultiplayerBarController.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"

namespace {

// With every feature laid, the crown race would open its start over the race on the user's first turn.
// The match deals a game of its own and opens with its count, so the game it replaces is not let
// settle first: its user's turn would lay a hint over the match's bar.
constexpr const char* kGates =
    R"({"_args": ["--dormant", "ghosts"], "special_events_start_screen_automatic": false, "_opening": true})";
// The first start shows the how-to-play pages, which are turned over first.
constexpr const char* kPastThePages = "wait 5\npages";

// Where the bar's strip stands on screen: x, y from the top left, width, height, as `ui` reports boxes.
nlohmann::ordered_json BarBox(KivoMultiplayerBarController& bar) {
    KivoMultiplayerBarElements* layout = bar.currentlyDisplayedElement();
    RectTransform* rect = layout ? layout->barContainer.get() : nullptr;
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || !rect->node().activeInHierarchy()) return nullptr;
    canvas = canvas->rootCanvas();
    const Camera* uiCamera = nullptr;
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        uiCamera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vector3& corner : rect->GetWorldCorners()) {
        const Vector3 p = uiCamera ? uiCamera->WorldToScreenPoint(corner) : corner;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float height = static_cast<float>(Camera::screenHeight());
    return {std::lround(minX), std::lround(height - maxY), std::lround(maxX - minX), std::lround(maxY - minY)};
}

Node* UnderTheUI(const char* templateName) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->GetUIRootCanvas().canvas) return nullptr;
    return Instantiate(Template::Load(templateName), &ui->GetUIRootCanvas().canvas->node());
}

/// The race of Corvane: cards played against the ghost's recorded plays, over three minutes.
class CorvaneDormantGhostReplayer : public KivoMultiplayerBarGhostMatchReplayer {
  public:
    static constexpr int CARDS_PER_DEAL = 24;
    static constexpr float MATCH_SECONDS = 180;
    int shownPlayerScore = -1;

    // The race runs on the round in play, which Corvane deals itself: the table is not cleared.
    void PrepareForMultiplayerMatch(KivoGameLogic& logic) override { logic.StopAutoComplete(); }
    void HandlePlayerMove(const KivoMoveData&) override {
        UpdateMultiplayerBarScores(GetPlayersScore(), GetOpponentsScore(), true);
    }
    Shared<KivoWinningAnimationBase> GetPlayerWonAnimation() override { return nullptr; }
    void ShowResultsScreen() override {}
    float GetMultiplayerMatchDuration() override { return MATCH_SECONDS; }
    int GetPlayersScore() override {
        if (shownPlayerScore >= 0) return shownPlayerScore;
        KivoGameLogicState* state = gameLogic ? gameLogic->logicStateBase() : nullptr;
        return state ? state->movesMade : 0;
    }
    int GetOpponentsScore() override { return currentOpponentMoveIndex; }
    KivoMultiplayerBarController* CreateMultiplayerBar() override {
        Node* made = UnderTheUI("weekly/ghosts/MultiplayerBar");
        auto* bar = made ? made->GetComponent<KivoMultiplayerBarController>() : nullptr;
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); bar)
            bar->Init(&KivoUIManagerBase::currentLayout(), &ui->supportedLayouts());
        return bar;
    }
    // The user's chosen avatar, and for the ghost another of the avatars offered, picked by its name
    // so that one opponent keeps one face.
    Shared<Texture> GetAvatarForPlayer() override {
        CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
        Shared<KivoAvatarDefinition> mine = avatars ? avatars->GetOfflineAvatarDefinition() : nullptr;
        return mine ? mine->GetAvatarAsset() : nullptr;
    }
    Shared<Texture> GetAvatarForOpponent(const Shared<KivoMultiplayerGhostMatch>& match) override {
        CorvaneAvatarManager* avatars = CorvaneAvatarManager::GameInstance();
        if (!avatars) return nullptr;
        std::vector<Shared<KivoAvatarDefinition>> offered;
        for (auto& definition : avatars->GetOfflineAvatarDefinitions())
            if (definition && definition->UniqueId() != avatars->GetUsersCurrAvatarId()) offered.push_back(definition);
        if (offered.empty()) return nullptr;
        const std::string name = match ? match->opponentDisplayName : std::string();
        const size_t pick = std::hash<std::string>{}(name) % offered.size();
        return offered[pick]->GetAvatarAsset();
    }
    int GetMaxScore() override { return CARDS_PER_DEAL; }
    Color GetBarColorForScore(int score, int otherScore) override {
        return score >= otherScore ? Color(0.18f, 0.66f, 0.40f, 1) : Color(0.85f, 0.28f, 0.23f, 1);
    }
    KivoCountdownView* CreateCountdownView() override {
        Node* made = UnderTheUI("ui/menus/hud/Countdown");
        return made ? made->GetComponent<KivoCountdownView>() : nullptr;
    }
};

}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(
    ghostMatch, "ghosts", kGates, kPastThePages,
    ({"bar", "toast", "disconnected", "longName", "hanziName", "hangulName"}), [](DriveShowContext& c) {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!logic || !KivoUIManager::instance()) return c.Fail("there is no table");
        // The round dealt at start finishes its deal first; the match then clears the table.
        c.frames(60);
        KivoGhostMatchesLocalService::Answer answer =
            KivoGhostMatchesLocalService::Reply("POST", "request", {{"seed", "7"}});
        Shared<KivoMultiplayerGhostMatches> batch = KivoMultiplayerGhostMatches::FromJsonText(answer.body);
        // A server may name the ghost with a word longer than the bar.
        if (c.variant == "longName" && batch)
            for (auto& match : batch->matches)
                if (match) match->opponentDisplayName = std::string(60, 'W');
        // Or in letters the game's own fonts lack.
        const char* scriptName = c.variant == "hanziName"    ? "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"
                                 : c.variant == "hangulName" ? "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80"
                                                             : nullptr;
        if (scriptName && batch)
            for (auto& match : batch->matches)
                if (match) match->opponentDisplayName = scriptName;
        auto replayer = MakeShared<CorvaneDormantGhostReplayer>();
        logic->multiplayerReplayer = replayer;
        replayer->InitializeReplayer(logic, batch, {}, [logic] { logic->OnMultiplayerEnded(); });
        if (!replayer->multiplayerBar) return c.Fail("no score bar");
        replayer->DealNextMatch();
        if (c.variant == "bar" || c.variant == "toast" || c.variant == "longName" || scriptName) {
            replayer->shownPlayerScore = 9;
            replayer->currentOpponentMoveIndex = 6;
            replayer->UpdateMultiplayerBarScores(replayer->GetPlayersScore(), replayer->GetOpponentsScore(), false);
            c.frames(90);
            // The reminder a card of the wrong suit brings while a trick is played, which stands in the top bar.
            auto* hints = dynamic_cast<CorvaneHintManager*>(logic->hintManagerBase());
            CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
            if (c.variant == "toast" && hints && ui) {
                hints->ShowHintText(
                    KivoLocalization::GetTranslatedValueById(int32_t(CorvaneHintManager::TEXT_FOLLOW_SUIT)),
                    CorvaneHintManager::HINT_FADE_IN_TIME, CorvaneHintManager::HINT_HOLD_TIME, false, nullptr, false);
                ui->SetHintBannerInTopBar(true);
                ui->PositionHintBanner();
                c.frames(20);
            }
        } else if (c.variant == "disconnected") {
            replayer->DisplayDisconnectedMessage([logic] { logic->OnMultiplayerEnded(); });
            c.frames(40);
        } else {
            c.frames(20);
        }
        c.out["state"] = int(replayer->currentMatchState);
        c.out["bar"] = BarBox(*replayer->multiplayerBar);
        c.out["opponent"] = replayer->ghostMatch ? replayer->ghostMatch->opponentDisplayName : "";
        c.out["matchesLeft"] = batch->numMatchesRemaining();
        return true;
    });
