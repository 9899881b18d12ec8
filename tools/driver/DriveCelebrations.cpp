/*
 * Looks up a celebration by name in the table's own list, builds its animation for the current
 * layout and starts it through the end-of-game queue. All checks come first, so a false return
 * leaves the JSON untouched and nothing enqueued.
 */
#include "DriveCelebrations.h"

#include "cardtable/deals/KivoDeck.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/models/KivoWinningAnimationModel3D.h"
#include "core/app/KivoGameManagerBase.h"

bool DriveCelebrations::Celebrate(const std::string& name, nlohmann::ordered_json& out, std::string& error) {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    // Each pointer above is null when the one before it is, so testing the playfield first also
    // proves that logic can be dereferenced in the rest of the condition.
    if (!playfield || !logic->winningAnimationsList || !logic->_winningSequencesQueue) {
        error = "no table";
        return false;
    }
    if (logic->_winningSequencesQueue->IsSequencePlaying()) {
        error = "an end-of-game step is playing";
        return false;
    }
    Shared<KivoWinningAnimationObject> entry;
    // The loop runs to the end, so with duplicate names the last match wins; null entries are
    // passed over.
    for (const auto& o : logic->winningAnimationsList->winningAnimationObjects)
        if (o && o->name() == name) entry = o;
    if (!entry) {
        error = "no celebration named " + name;
        return false;
    }
    // The stacks, deck and three rectangles are gathered once and given unchanged to both
    // GetWinningAnimation and Initialize, so both work from the same layout.
    auto foundations = playfield->GetWinningAnimationFoundationCardStacks();
    Rect playfieldRect = playfield->GetWinningRect(), screenRect = playfield->GetCameraRect(),
         cardRect = playfield->GetCurrentCardRect();
    Shared<KivoWinningAnimationBase> animation =
        entry->GetWinningAnimation(foundations, logic->deck(), playfieldRect, screenRect, cardRect);
    animation->Initialize(foundations, logic->deck(), playfieldRect, screenRect, cardRect);
    std::string kind = std::string(EnumName(entry->animType)) + "/" + std::string(EnumName(entry->hardCodedAnimType)) +
                       animation->GetAdditionalDescription();
    // A 3D figure describes nothing of itself; say what it drew.
    if (auto* model = dynamic_cast<KivoWinningAnimationModel3D*>(animation.get()))
        kind += " " + std::string(EnumName(model->beginType)) + "/" + std::string(EnumName(model->performanceType)) +
                "/" + std::string(EnumName(model->endType));
    out["kind"] = kind;
    out["duration"] = animation->GetDuration();
    // Enqueue has to come before BeginSequences, which starts what the queue holds.
    logic->_winningSequencesQueue->Enqueue({Shared<KivoIWinningSequence>(animation)});
    logic->_winningSequencesQueue->BeginSequences({});
    return true;
}
