/*
 * Plays the animations for a finished piece and for a finished board. A tap that completes a piece
 * leads to OnPieceFullyRevealed, which animates that piece and, if the whole board is open, raises
 * onBoardWonImmediate at once and onBoardWon after the animation. OnBoardWon then builds one long
 * sequence in five stages. The stages run on one clock: each takes the end time of the one before
 * and adds its own delays to it, so changing a stage moves all that follow.
 */
#include <algorithm>
#include <deque>
#include <map>

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/board/KivoRoyalGardenDecorationCellView.h"
#include "events/garden/board/KivoRoyalGardenDirtCellView.h"
#include "events/garden/board/KivoRoyalGardenFlowerCellView.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "events/garden/screen/KivoRoyalGardenUIController.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
// A missing board counts as not complete, so no win is raised for it.
bool ActiveBoardComplete(const Shared<KivoRoyalGardenMiniGameData>& board) {
    return board && board->AreAllPiecesRevealed();
}

// Moves nothing and lasts no time of its own; it marks a point on the sequence's clock, so that a
// stage without tweens still takes up its share.
Shared<KivoTweenerBase> Wait(float delay) {
    auto wait = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, 0.0f, delay);
    return wait;
}
}  // namespace

// The piece's cells must be marked as revealed before this call, because the test for a won board
// reads them.
void KivoRoyalGardenBoardView::OnPieceFullyRevealed(const Shared<KivoRoyalGardenMiniGamePiece>& piece) {
    auto board = gameData();
    if (ActiveBoardComplete(board) && !isCelebratingGameWonSequence())
        DelegateExtensions::InvokeNullCheck(onBoardWonImmediate);
    PerformPieceEntirelyRevealedAnimation(
        piece, {this, [this] {
                    // Tested again when the animation ends, because the board may have changed in
                    // the meantime. If two pieces finish shortly after one another, the later
                    // animation finds the celebration already playing and does not raise
                    // onBoardWon a second time.
                    if (!ActiveBoardComplete(gameData()) || isCelebratingGameWonSequence()) return;
                    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenGardenTierComplete);
                    DelegateExtensions::InvokeNullCheck(onBoardWon);
                }});
    if (auto screen = KivoRoyalGardenScreen::instance())
        if (piece) screen->OnPieceFullyRevealed(*piece);
}

void KivoRoyalGardenBoardView::PerformPieceEntirelyRevealedAnimation(const Shared<KivoRoyalGardenMiniGamePiece>& piece,
                                                                     Delegate<void()> onComplete) {
    auto sequence = MakeShared<KivoTweenSequenceController>();
    // Views that are not flowers, or that have no tween to give, are left out.
    for (auto& view : GetCellViewsForPiece(piece))
        if (auto flower = view.As<KivoRoyalGardenFlowerCellView>())
            if (auto tween = flower->GetPieceCompletedTween(0)) sequence->AddTweener(tween);
    sequence->onSequenceStarted.Add(
        {this, [] { KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenFlowerShapeComplete); }});
    // The view holds the sequences it starts, and lets go of those that have ended when it starts the next one or
    // goes itself; a sequence that held itself would outlive a board that went first.
    std::erase_if(pieceRevealSequences, [](const Shared<KivoTweenSequenceController>& s) { return !s->isPlaying(); });
    pieceRevealSequences.push_back(sequence);
    sequence->onSequenceCompleted = {this,
                                     [onComplete](bool, bool) { DelegateExtensions::InvokeNullCheck(onComplete); }};
    sequence->StartSequence();
}

void KivoRoyalGardenBoardView::OnBoardWon(Delegate<void()> onComplete) {
    PerformAllPiecesEntirelyRevealedAnimation(std::move(onComplete));
}

void KivoRoyalGardenBoardView::PerformAllPiecesEntirelyRevealedAnimation(Delegate<void()> onComplete) {
    auto board = gameData();
    if (!board) {
        // The caller may be waiting for the celebration to end, so it is told even though there is
        // nothing to play.
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    const auto* params = animationParameters();
    const float I = params->gameWonClearWeedsInterval();
    const float E = params->gameWonClearWeedsPhaseEndDelay();
    const float G = params->gameWonGrassRevealInterval();
    const float D = params->gameWonDecorationRevealInterval();
    const float P = params->gameWonPathRevealInterval();
    auto definition = KivoRoyalGardenDefinition::instance();

    auto sequence = MakeShared<KivoTweenSequenceController>();
    // Stored before the start, since isCelebratingGameWonSequence looks at this member to hold
    // back hints and further wins.
    gameWonCelebrationSequence = sequence;
    // The view arrays hold MAX_BOARD_SIDE cells each way, so a larger saved size must not reach
    // the loops below.
    const int32_t w = std::clamp(board->gridWidth, 0, MAX_BOARD_SIDE);
    const int32_t h = std::clamp(board->gridHeight, 0, MAX_BOARD_SIDE);
    auto add = [&sequence](const Shared<KivoTweenerBase>& tween) {
        if (tween) sequence->AddTweener(tween);
    };

    // 1. The weeds of cells still covered clear ring by ring from the top-left corner.
    float t1 = 0;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            // The ring is the larger of the two coordinates: cells (2,0), (2,1) and (1,2) all lie
            // in ring 2 and start at 2 * I.
            const float f = I * float(std::max(x, y));
            t1 = std::max(t1, f);
            auto& view = cellViews[x][y];
            auto& dirt = dirtCellViews[x][y];
            if ((!view || view.As<KivoRoyalGardenDecorationCellView>()) && dirt && !board->IsRevealed(x, y))
                add(dirt->GetClearWeedsTween(f));
            // Set after the test above, which needs to know whether the cell was still covered.
            // From here on the board's data shows the whole garden as open.
            if (board->revealedSpots.Inside(x, y)) board->revealedSpots.Set(x, y, 1);
        }
    // t1 is the start of the last ring, not its end; E is the time allowed for that ring before
    // the next stage begins.
    const float t1End = t1 + E;
    add(Wait(t1End));

    // 2. Grass and flowers follow in the same rings; decorations are sorted out for later.
    float t2 = t1End;
    std::vector<Ref<KivoRoyalGardenDecorationCellView>> pathList;
    // Marks the path cells by position, so that the spread in stage 4 can tell them from other
    // decorations.
    std::vector<std::vector<bool>> pathGrid(size_t(w), std::vector<bool>(size_t(h), false));
    std::map<int32_t, std::vector<Ref<KivoRoyalGardenDecorationCellView>>> groups;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            const float d = t1End + G * float(std::max(x, y));
            t2 = std::max(t2, d);
            bool isPath = false;
            if (auto& view = cellViews[x][y]) {
                if (auto decorationView = view.As<KivoRoyalGardenDecorationCellView>()) {
                    auto decoration = board->GetDecorationAtPosition(x, y);
                    // A decoration without data or configuration is grouped under its index, -1 if
                    // there is none, and so still gets its tween in stage 3.
                    const int32_t index = decoration ? decoration->decorationIndex : -1;
                    const auto* config = definition ? definition->GetConfigDataForDecorationIndex(index) : nullptr;
                    if (config && config->groupID == KivoRoyalGardenDecorationConfig::PATH_DECORATION_GROUP_ID) {
                        pathList.push_back(decorationView);
                        pathGrid[size_t(x)][size_t(y)] = true;
                        isPath = true;
                    } else {
                        groups[index].push_back(decorationView);
                    }
                } else {
                    add(view->GetBoardCompletedTween(d));
                }
            }
            // The ground under a path cell gets no completion tween.
            if (auto& dirt = dirtCellViews[x][y])
                if (!isPath) add(dirt->GetBoardCompletedTween(d));
        }
    add(Wait(t2));

    // 3. Decoration groups one after another, by ascending index.
    int32_t k = 0;
    // k counts groups, not indices: decorations 1, 4 and 7 start at t2, t2 + D and t2 + 2 * D,
    // with no gap for the unused numbers.
    for (auto& [index, views] : groups) {
        for (auto& view : views)
            if (view) add(view->GetBoardCompletedTween(t2 + D * float(k)));
        ++k;
    }
    // size() is unsigned, so subtracting 1 from an empty map's size would wrap to a huge number.
    const float t3 = groups.empty() ? t2 : t2 + D * float(groups.size() - 1);
    add(Wait(t3));

    // 4. Paths grow outwards from their lowest cell, one connected run at a time.
    float t4 = t3;
    auto stillListed = [&pathList](const Ref<KivoRoyalGardenDecorationCellView>& view) {
        return std::find(pathList.begin(), pathList.end(), view) != pathList.end();
    };
    while (!pathList.empty()) {
        // Rows are numbered downwards, so the lowest cell has the largest y, and the smaller x
        // settles a tie. Of (0,3), (2,5) and (1,5) the run starts at (1,5).
        auto start = *std::min_element(pathList.begin(), pathList.end(), [](const auto& a, const auto& b) {
            if (a->gridPos.y != b->gridPos.y) return a->gridPos.y > b->gridPos.y;
            return a->gridPos.x < b->gridPos.x;
        });
        std::deque<Vector2Int> queue{start->gridPos};
        // Each run begins at t3 + P again, so separate paths grow side by side although they are
        // worked out one after the other.
        float wave = t3 + P;
        float lastWave = wave;
        size_t take = 1;
        while (!queue.empty()) {
            size_t added = 0;
            // wave is moved on before the run is known to be over, so the start of the last real
            // wave is kept here. A straight path of three cells has waves at t3 + P, t3 + 2 * P
            // and t3 + 3 * P, and the last of these goes into t4.
            lastWave = wave;
            for (size_t i = 0; i < take && !queue.empty(); ++i) {
                const Vector2Int p = queue.front();
                queue.pop_front();
                auto view = cellViews[p.x][p.y].As<KivoRoyalGardenDecorationCellView>();
                if (view) {
                    auto listed = std::find(pathList.begin(), pathList.end(), view);
                    // Taking the cell off the list keeps the spread from turning back into it.
                    if (listed != pathList.end()) pathList.erase(listed);
                    add(view->GetBoardCompletedTween(wave));
                }
                for (Vector2Int n : GetOrthogonalNeighborsOf(p)) {
                    // The neighbours may lie off the board, so the range is tested before pathGrid
                    // is read. Diagonal cells are not neighbours and belong to another run unless
                    // a side connects them.
                    if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || !pathGrid[size_t(n.x)][size_t(n.y)]) continue;
                    auto neighbour = cellViews[n.x][n.y].As<KivoRoyalGardenDecorationCellView>();
                    if (neighbour && stillListed(neighbour)) {
                        queue.push_back(n);
                        ++added;
                    }
                }
            }
            // The queue holds exactly what the wave added; an empty wave ends the run.
            take = added;
            if (take == 0) queue.clear();
            wave += P;
        }
        t4 = std::max(t4, lastWave);
        // A start that was not in the grid's reach still leaves the list.
        auto listed = std::find(pathList.begin(), pathList.end(), start);
        if (listed != pathList.end()) pathList.erase(listed);
    }

    // 5. The reward flower grows, then the celebration effect plays.
    const float growAt = t4 + params->flowerPotGrowthDelay();
    auto grow = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{},
                                               params->flowerPotGrowthDuration(), growAt);
    grow->onTweenBegan +=
        {this, [] {
             auto screen = KivoRoyalGardenScreen::instance();
             auto manager = KivoRoyalGardenEventsManager::instance();
             if (!screen || !screen->uiController || !manager || !manager->activeEvent()) return;
             // The tier is read when the tween begins, not when the sequence is built. Tier 3
             // grows flower 2, and tier 0 stays at 0.
             screen->uiController->GrowFlowerForGardenIndex(std::max(manager->currentTierIndex() - 1, 0));
         }};
    add(grow);

    const float effectAt =
        growAt + params->flowerPotGrowthDuration() + params->gameWonFinalCelebrationEffectStartDelay();
    // The closing message is shown from the effect's start, so without a player there is neither
    // effect nor message.
    if (celebrationAnimationController) {
        auto effect = MakeShared<KivoEngineAnimationTweener>(celebrationAnimationController,
                                                             gardenCompleteCelebrationAnimClip, effectAt);
        Ref<ClipPlayer> player = celebrationAnimationController;
        effect->onTweenBegan +=
            {this, [player] {
                 if (player) player->node().SetActive(true);
                 auto screen = KivoRoyalGardenScreen::instance();
                 auto manager = KivoRoyalGardenEventsManager::instance();
                 if (!screen || !screen->uiController) return;
                 screen->uiController->HideProgressViews(true);
                 // After the last tier the message carries no note; otherwise it says that a
                 // finished garden is on view.
                 if (manager && manager->activeEvent() && manager->completedAllTiers()) {
                     screen->uiController->SetEventCompleteMessageVisible(true, true, nullptr, true);
                 } else {
                     const std::string note = KivoLocalization::Get(kivo_royal_garden_texts::VIEWING_FINISHED_GARDEN);
                     screen->uiController->SetEventCompleteMessageVisible(true, true, &note, false);
                 }
             }};
        effect->onTweenCleanup += {this, [player](KivoTweenerBase&) {
                                       if (player) player->node().SetActive(false);
                                   }};
        add(effect);
    }

    // The callback is stored in the sequence itself, so a strong reference in it would keep the
    // sequence alive for good.
    WeakShared<KivoTweenSequenceController> weak = sequence;
    sequence->onSequenceCleanup = {this, [this, onComplete, weak](bool, bool) {
                                       DelegateExtensions::InvokeNullCheck(onComplete);
                                       // onComplete has run by now and may have started another
                                       // celebration, which must not be cleared here.
                                       if (gameWonCelebrationSequence == weak.lock())
                                           gameWonCelebrationSequence = nullptr;
                                   }};
    sequence->StartSequence();
}
