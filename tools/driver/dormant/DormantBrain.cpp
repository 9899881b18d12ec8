// The brain-training event as a game that ran it would: a concrete event type with the award rule
// the framework leaves open (one card point a won deal, one memory point a pair found), its first
// update and frames, and the `brain` command that reports the week and plays it.
#include <nlohmann/json.hpp>

#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dormant/Dormant.h"
#include "dormant/DormantBrain.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/braintraining/KivoBrainTrainingEventDefinition.h"
#include "events/braintraining/ui/KivoBrainTrainingEventPageController.h"
#include "events/braintraining/ui/KivoBrainTrainingPointsController.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoMusicManager.h"

REFLECT(DriveBrainTrainingEventsManager) {}

KivoMiniGameBase* DriveBrainTrainingEventsManager::GetMiniGame() { return memoryGame(); }

Shared<Sprite> DriveMiniGameMemory::GetMemoryPointBrainImageSprite() {
    Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance();
    Shared<KivoBrainTrainingEventInstance> week = brain ? brain->activeEvent() : nullptr;
    Shared<KivoBrainTrainingEventDefinition> definition = week ? week->eventDefinition() : nullptr;
    Shared<KivoBrainTrainingEventAssets> assets = definition ? definition->brainTrainingEventAssets() : nullptr;
    return assets ? assets->miniGamePointSprite() : nullptr;
}

float DriveMiniGameMemory::GetMaxGameRectSizeRatio() {
    return KivoUIManagerBase::isPortrait() ? PORTRAIT_SHARE : LANDSCAPE_SHARE;
}

DriveMiniGameMemory* DriveBrainTrainingEventsManager::memoryGame() {
    if (!memoryGame_) {
        Shared<KivoMiniGameMemoryData> data = DataAsset::Load<KivoMiniGameMemoryData>(MEMORY_GAME_DATA);
        if (!data) {
            KivoLogger::LogError(Format("The memory game's data {0} is missing", MEMORY_GAME_DATA));
            return nullptr;
        }
        memoryGame_ = MakeShared<DriveMiniGameMemory>(data);
        memoryGame_->SetOnMatchMadeCallback({this, &DriveBrainTrainingEventsManager::OnMemoryMatch});
        memoryGame_->SetCloseButtonCallback({this, [this] { CloseMemoryGame(true); }});
        memoryGame_->SetCloseButtonLongPressCallback({this, [this] { CloseMemoryGame(false); }});
    }
    return memoryGame_.get();
}

void DriveBrainTrainingEventsManager::DoFirstUpdate() {
    KivoBrainTrainingEventsManager::DoFirstUpdate();
    if (DriveMiniGameMemory* game = memoryGame()) game->DoFirstUpdate();
}

void DriveBrainTrainingEventsManager::HandleScreenSizeChanged() {
    KivoBrainTrainingEventsManager::HandleScreenSizeChanged();
    if (!memoryGame_ || !memoryGame_->IsActive()) return;
    memoryGame_->UpdateCanvasScalers();
    memoryGame_->HandleScreenSizeChanged();
}

void DriveBrainTrainingEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoBrainTrainingEventsManager::SaveMyData(writer);
    if (DriveMiniGameMemory* game = memoryGame()) writer.SaveMyDataWithPrefix(*game, MEMORY_GAME_KEY_PREFIX);
}

void DriveBrainTrainingEventsManager::LoadMyData(KivoIStorageReader& reader) {
    KivoBrainTrainingEventsManager::LoadMyData(reader);
    if (DriveMiniGameMemory* game = memoryGame()) reader.LoadMyDataWithPrefix(*game, MEMORY_GAME_KEY_PREFIX);
}

void DriveBrainTrainingEventsManager::OnPlayMiniGameButtonPressed() {
    KivoBrainTrainingEventsManager::OnPlayMiniGameButtonPressed();
    PlayMemoryGame();
}

bool DriveBrainTrainingEventsManager::PlayMemoryGame() {
    Ref<KivoMiniGameManager> games = KivoMiniGameManager::instance();
    DriveMiniGameMemory* game = memoryGame();
    if (!games || !game) return false;
    if (games->GetActiveGame().get() == game) return true;
    DismissEventPage(false);
    HandleStopMusic();
    SetTableMarkersShown(false);
    // A lesson up in the top bar belongs to the table, which the game hides.
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        if (auto* logic = dynamic_cast<CorvaneGameLogic*>(manager->gameLogicBase()); logic && logic->hintManager)
            logic->hintManager->ClearHints(true, true, false, true);
    games->ActivateGame(memoryGame_, {this, &DriveBrainTrainingEventsManager::OnMemoryGameComplete});
    return true;
}

void DriveBrainTrainingEventsManager::SetTableMarkersShown(bool shown) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    for (KivoCanvasPair& pair : ui->secondaryCanvases)
        if (pair.canvas) pair.canvas->setEnabled(shown);
}

void DriveBrainTrainingEventsManager::CloseMemoryGame(bool showPage) {
    DriveMiniGameMemory* game = memoryGame_.get();
    if (!game || !game->IsActive() || game->IsPerformingDismissAnimation()) return;
    Ref<DriveBrainTrainingEventsManager> self(this);
    game->StartDismissAnimation({this, [this, showPage] {
                                     if (Ref<KivoMiniGameManager> games = KivoMiniGameManager::instance();
                                         games && games->GetActiveGame() == memoryGame_)
                                         games->DeactivateGame(memoryGame_);
                                     SetTableMarkersShown(true);
                                     if (showPage && activeEvent())
                                         ShowEventPage(PageEntryPoint::EventHub, nullptr, true, {}, false);
                                 }});
}

void DriveBrainTrainingEventsManager::OnMemoryMatch(KivoCard& card1, KivoCard&) {
    DriveMiniGameMemory* game = memoryGame_.get();
    const bool awarded = game && AttemptToAwardMiniGamePoints(1);
    // The pair and its point are saved at once, as a won deal's card point is: a run that ends before
    // the next save keeps them.
    SaveNow();
    if (!awarded) return;
    game->IncrementMemoryPointsPending(1);
    game->UpdateMemoryPointsPendingText();
    // The point flies from the pair to the brain at the top of the frame, where it stops being pending.
    Image* brain = game->GetMemoryPointBrainImage();
    RectTransform* body = game->GetUIBodyContainerTransform();
    Camera* camera = game->GetMainCamera();
    Canvas* canvas = game->GetUICanvas();
    Action arrived{this, [game] {
                       game->IncrementMemoryPointsPending(-1);
                       game->UpdateMemoryPointsPendingText();
                   }};
    if (!pointsController || !brain || !body || !camera || !canvas) {
        arrived();
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(card1.transform().position());
    const Camera* uiCamera = canvas->worldCamera.get();
    const Vector3 onCanvas =
        uiCamera ? uiCamera->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance}) : screen;
    const Vector3 local = body->InverseTransformPoint(onCanvas);
    pointsController->HandleMiniGamePointAwarded({local.x, local.y}, body, &brain->transform(), arrived);
}

void DriveBrainTrainingEventsManager::OnMemoryGameComplete() {
    // The finished game is saved as over, so that a later start deals a new one.
    SaveNow();
    CloseMemoryGame(true);
}

void DriveBrainTrainingEventsManager::SaveNow() {
    if (KivoGameManagerBase* game = KivoGameManagerBase::current()) game->SavePreferences(true);
}

bool DriveBrainTrainingEventsManager::AwardWonDeal() {
    const bool awarded = AttemptToAwardCardPoint();
    // The point flies from the middle of the table to the events button, when the table shows one.
    Ref<KivoEventsHubManager> hub =
        KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
    if (hub && hub->eventsPlayfieldButton()) AnimateCardPointAwarded({0, 0}, awarded, {});
    return awarded;
}

void DriveBrainTrainingEventsManager::EnsurePointsController() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (pointsController || !ui || !ui->uiRoot) return;
    // The flights are drawn over every view, on the whole canvas.
    Node* layer = Node::Create("BrainTrainingPoints", &ui->uiRoot->node(), &RectTransform::StaticType());
    if (auto* rect = layer->transformAs<RectTransform>()) {
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
    }
    pointsController = Ref<KivoBrainTrainingPointsController>(layer->AddComponent<KivoBrainTrainingPointsController>());
}

namespace {

constexpr const char* PROVIDER = "dormant/brain/BrainTrainingMusicProvider";

DriveBrainTrainingEventsManager* CurrentBrain() {
    return Dormant::KeptCast<DriveBrainTrainingEventsManager>(KivoBrainTrainingEventsManager::current());
}

Ref<DriveBrainTrainingEventsManager> Brain() { return Ref<DriveBrainTrainingEventsManager>(CurrentBrain()); }

std::string Iso(const DateTime& date) { return date.ToString("yyyy-MM-dd HH:mm"); }

nlohmann::ordered_json Week(const Shared<KivoBrainTrainingEventInstance>& week) {
    nlohmann::ordered_json out;
    if (!week) return out;
    out["start"] = Iso(week->GetEventStartTime());
    out["end"] = Iso(week->GetEventEndTime());
    out["definition"] = week->eventDefinitionId();
    out["tier"] = int(week->currentTier);
    out["cardPoints"] = week->cardGamePoints;
    out["miniGamePoints"] = week->miniGamePoints;
    Shared<KivoBrainTrainingEventRewardsStatus> status = week->rewardsStatus();
    out["badge"] = status ? int(status->highestCompletedBadgeTier) : 0;
    out["completed"] = week->IsEventCompleted();
    return out;
}

// `brain` reports the weeks; `brain win` awards a won deal's card point, `brain pairs N` N memory
// points, `brain page` opens the page, `brain close` closes it, `brain restore N` restores N weeks.
bool BrainCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<DriveBrainTrainingEventsManager> brain = Brain();
    if (!brain) return (error = "there is no brain-training events manager", false);
    if (!args.empty()) {
        const std::string& verb = args[0];
        if (verb == "win" && args.size() == 1) {
            out["awarded"] = brain->AwardWonDeal();
        } else if (verb == "pairs" && args.size() == 2) {
            out["awarded"] = brain->AttemptToAwardMiniGamePoints(std::atoi(args[1].c_str()));
        } else if (verb == "page" && args.size() == 1) {
            out["opened"] = brain->ShowEventPage(KivoBrainTrainingEventsManager::PageEntryPoint::EventHub, nullptr,
                                                 false, {}, false) != nullptr;
        } else if (verb == "close" && args.size() == 1) {
            brain->DismissEventPage(false);
        } else if (verb == "restore" && args.size() == 2) {
            out["restored"] =
                brain->HandleMultiRestoreParameters({{KivoBrainTrainingEventsManager::MULTI_RESTORE_KEY, args[1]}});
        } else {
            return (error = "usage: brain [win|pairs N|page|close|restore N]", false);
        }
    }
    out["available"] = KivoBrainTrainingEventsManager::IsFeatureAvailable();
    out["active"] = Week(brain->activeEvent());
    out["upcoming"] = Week(brain->upcomingEvent());
    out["expired"] = Week(brain->expiredEvent());
    out["archives"] = brain->brainTrainingEventArchiveCollection()
                          ? brain->brainTrainingEventArchiveCollection()->GetEventArchives().size()
                          : 0;
    out["pageShown"] = brain->IsEventViewDisplayed();
    out["toastDealsLeft"] = brain->numDealsUntilNextToastShown;
    return true;
}

// A won deal of the event earns its card point once, when the statistics count it.
int gamesWonSeen = -1;

int GamesWon() {
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    return statistics ? statistics->GetNumGamesEverWon() : -1;
}

void Tick(KivoTimeVals timeVals) {
    // Every frame: the manager is taken as it stands, without a handle made for it.
    DriveBrainTrainingEventsManager* brain = CurrentBrain();
    if (!brain) return;
    brain->DoUpdate(timeVals);
    const int won = GamesWon();
    if (gamesWonSeen >= 0 && won > gamesWonSeen && brain->IsPlayingEventDeal()) {
        brain->AwardWonDeal();
        // Saved at once, as the won game was: a run that ends before the next save keeps the point.
        if (KivoGameManagerBase* game = KivoGameManagerBase::current()) game->SavePreferences(true);
    }
    gamesWonSeen = won;
}

}  // namespace

CORVANE_DORMANT(brain, {
                           .setUp =
                               [](Node& node) {
                                   // Under the hub's node, where the hub hands on a restore link.
                                   if (KivoEventsHubManager::IsFeatureAvailable())
                                       node.SetParent(&KivoEventsHubManager::instance()->node(), false);
                                   // The page's music needs a music manager; the travel event may have
                                   // brought one already.
                                   if (KivoMusicManager::instance()) return;
                                   // The music manager wants its provider before it wakes.
                                   Node* music = Node::Create("MusicManager", &node);
                                   music->SetActive(false);
                                   music->AddComponent<KivoMusicManager>()->LoadMusicProvider(
                                       Resources::Load<KivoMusicProviderBaseSO>(PROVIDER));
                                   music->SetActive(true);
                               },
                           .firstUpdate =
                               [] {
                                   gamesWonSeen = GamesWon();
                                   if (Ref<DriveBrainTrainingEventsManager> brain = Brain()) {
                                       brain->EnsurePointsController();
                                       brain->DoFirstUpdate();
                                   }
                               },
                           .update = &Tick,
                           .commands = {{"brain", &BrainCommand}},
                           .present = [] { return static_cast<bool>(Brain()); },
                       });
