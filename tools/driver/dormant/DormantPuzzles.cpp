// The picture-puzzle collection as a game that ran it would: the switch on for the run, the puzzle
// pictures added to the table backgrounds (locked until their puzzle is done), the manager's load
// and save with the game manager's own, so that the pieces earned outlive a restart or a kill, and
// its first update. The `puzzles` command reports the collection and plays its steps; `show` opens
// its one-time prompts and the prompt for notifications the device turned off.
#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoStorageManager.h"
#include "dormant/Dormant.h"
#include "engine/scene/DataAsset.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "puzzles"], "_settle": 2})";

Ref<KivoPuzzleManager> Puzzles() { return KivoPuzzleManager::instance(); }

// The backgrounds the collection's pictures are, one file a puzzle. Added before the game loads the
// table's look, so that an unlocked picture the user chose is found again; adding them again later
// puts the same definitions back in their places.
void AddPuzzleBackgrounds() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Ref<KivoPuzzleManager> puzzles = Puzzles();
    if (!logic || !logic->playCustomizationOptions || !puzzles) return;
    std::vector<Shared<KivoBackgroundDefinition>> backgrounds;
    for (size_t i = 0; i < puzzles->puzzleDescriptors.size(); ++i)
        if (auto background =
                DataAsset::Load<KivoBackgroundDefinition>("data/weekly/puzzles/Background" + std::to_string(i + 1)))
            backgrounds.push_back(background);
    logic->playCustomizationOptions->AddDynamicBackgrounds(backgrounds);
}

/// Loads and saves the manager with the game manager's own chains; the dormant hook runs its first update.
class PuzzlesSubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override {
        loaded = true;
        if (Ref<KivoPuzzleManager> puzzles = Puzzles()) puzzles->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (Ref<KivoPuzzleManager> puzzles = Puzzles()) puzzles->SaveMyData(writer);
    }
    // Laid after the game manager had loaded: the manager reads the store it loaded, once.
    void LoadIfNotLoaded() {
        if (loaded) return;
        loaded = true;
        Ref<KivoPuzzleManager> puzzles = Puzzles();
        Ref<KivoStorageManager> storage = KivoStorageManager::instance();
        KivoPlayerPrefs* prefs = storage ? storage->thePlayerPrefs() : nullptr;
        if (puzzles && prefs) puzzles->LoadMyData(*prefs);
    }

  private:
    bool loaded = false;
};

WeakShared<PuzzlesSubManager>& SubManager() {
    static WeakShared<PuzzlesSubManager> held;
    return held;
}

nlohmann::ordered_json Report(KivoPuzzleManager& puzzles) {
    nlohmann::ordered_json out;
    out["puzzles"] = puzzles.GetNumPuzzles();
    out["completed"] = puzzles.GetNumPuzzlesCompleted();
    out["earned"] = puzzles.GetNumPiecesEarned();
    Shared<KivoPuzzleProgress> progress = puzzles.currPuzzleProgress;
    out["puzzle"] = progress && progress->puzzleDescriptor ? progress->puzzleDescriptor->uniqueId : -1;
    Shared<KivoPuzzleShape> shape = progress ? progress->puzzleShape() : nullptr;
    out["pieces"] = shape ? shape->numPieces() : 0;
    out["placed"] = progress
                        ? std::vector<int32_t>(progress->completedPieceList.begin(), progress->completedPieceList.end())
                        : std::vector<int32_t>{};
    out["canAward"] = puzzles.CanAwardNewPieceNow();
    out["lastAward"] = puzzles.lastPieceAwardedDateTime ? puzzles.lastPieceAwardedDateTime->ToString("yyyy-MM-dd HH:mm")
                                                        : std::string();
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    for (const Shared<KivoPuzzleDescriptor>& d : puzzles.puzzleDescriptors)
        if (Shared<KivoBackgroundDefinition> background =
                d ? KivoPuzzleManager::GetBackgroundForDescriptor(*d) : nullptr)
            if (background->IsActive()) unlocked.push_back(background->UniqueId());
    out["unlocked"] = unlocked;
    nlohmann::ordered_json reminders = nlohmann::ordered_json::array();
    for (const KivoNotification& n : puzzles.GetLocalNotificationsToSchedule())
        reminders.push_back({{"code", n.requestCode}, {"fire", n.fireDate.ToString("yyyy-MM-dd HH:mm")}});
    out["reminders"] = reminders;
    return out;
}

// `puzzles` reports the collection; `puzzles win` is a won game's award, `puzzles reminders on|off`
// switches the reminders, `puzzles restore COUNT HASH` follows a restore link.
bool PuzzlesCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoPuzzleManager> puzzles = Puzzles();
    if (!puzzles) return (error = "there is no puzzle manager (--dormant puzzles)", false);
    if (!args.empty()) {
        const std::string& verb = args[0];
        if (verb == "win" && args.size() == 1) {
            Shared<KivoPuzzleUpdateResult> result = puzzles->AwardNewPieceIfPossible();
            out["pieceAdded"] = result->pieceAdded;
            out["piece"] = result->pieceAdded ? result->pieceAddedIndex : -1;
        } else if (verb == "reminders" && args.size() == 2 && (args[1] == "on" || args[1] == "off")) {
            puzzles->DoSetPuzzlePieceNotificationsEnabled(args[1] == "on");
        } else if (verb == "restore" && args.size() == 3) {
            puzzles->AttemptPuzzleRestoreFromUrl(args[1], args[2]);
        } else {
            return (error = "usage: puzzles [win|reminders on|off|restore COUNT HASH]", false);
        }
    }
    out.update(Report(*puzzles));
    return true;
}

bool OpenPrompt(DriveShowContext& c) {
    Ref<KivoPuzzleManager> puzzles = Puzzles();
    if (!puzzles) return c.Fail("the puzzle collection is not laid (--dormant puzzles)");
    // After a game, over the table alone, not over the first start's help.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    const std::string& v = c.variant;
    if (v == "end") {
        const int32_t restored = puzzles->GetNumPuzzles();
        const std::optional<DateTime> last = puzzles->lastPieceAwardedDateTime;
        // Every puzzle placed, as a user who finished the collection.
        while (puzzles->currPuzzleProgress) puzzles->AwardNewPiece();
        puzzles->lastPieceAwardedDateTime = last;
        c.out["completed"] = restored;
        if (!puzzles->AttemptToShowEndOfContentPrompt()) return c.Fail("the end-of-collection prompt was refused");
    } else if (v == "notifications") {
        puzzles->ShowOpenOSNotificationPagePrompt();
    } else {
        puzzles->hasSeenFirstPieceEarnedExplanation = false;
        if (!puzzles->AttemptToShowFirstPieceEarnedExplanationPopup())
            return c.Fail("the first-piece prompt was refused");
    }
    c.frames(30);
    return true;
}

}  // namespace

CORVANE_DORMANT(puzzles, {
                             .setUp =
                                 [](Node&) {
                                     if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
                                         game->puzzleFeaturesSwitchedOn = true;
                                     SubManager() = {};
                                     if (TavoGameManager* game = TavoGameManager::tavoInstance()) {
                                         auto sub = MakeShared<PuzzlesSubManager>();
                                         SubManager() = sub;
                                         game->AddSubManager(sub);
                                     }
                                     AddPuzzleBackgrounds();
                                 },
                             .firstUpdate =
                                 [] {
                                     if (Shared<PuzzlesSubManager> sub = SubManager().lock()) sub->LoadIfNotLoaded();
                                     AddPuzzleBackgrounds();
                                     if (Ref<KivoPuzzleManager> puzzles = Puzzles()) puzzles->DoFirstUpdate();
                                 },
                             .commands = {{"puzzles", &PuzzlesCommand}},
                             .present = [] { return static_cast<bool>(Puzzles()); },
                         });

CORVANE_DRIVE_SHOW_VARIANTS(puzzlePrompt, "weekly", kGates, "", ({"end", "notifications"}), OpenPrompt);
