/*
 * Picks the celebration for a won game, builds it, and records which ones have been played.
 * CacheWinningAnimation builds one ahead through CreateRandomAnimation and holds it until
 * ClearCachedAnimation. While collecting is on, the choice comes from the packs, steered by the
 * unlocked set and the count of wins since the last unlock; failing that, it is a weighted draw
 * from the list. HandleWinningAnimationPlayed updates that set and count, which the next choice
 * reads and which SaveMyData and LoadMyData carry over.
 */
#include "celebrations/cards/KivoWinningAnimations.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/cards/KivoWinningAnimationPath.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Reflect.h"
#include "util/extensions/ListExtensions.h"

REFLECT_STRUCT(KivoWinningAnimationPack) {
    r.Field("packName", &KivoWinningAnimationPack::packName);
    r.Field("winningAnimations", &KivoWinningAnimationPack::winningAnimations);
}

REFLECT(KivoWinningAnimationsList) {
    r.Field("winningAnimationObjects", &KivoWinningAnimationsList::winningAnimationObjects);
    r.Field("winningAnimationPacks", &KivoWinningAnimationsList::winningAnimationPacks);
}

// With foundations the result holds each non-empty entry; without them, entries that need a
// foundation stack drop out. List order is kept.
std::vector<Shared<KivoWinningAnimationObject>> KivoWinningAnimationsList::GetWinningAnimationSupportedByGame(
    bool hasFoundations) const {
    std::vector<Shared<KivoWinningAnimationObject>> out;
    for (const auto& o : winningAnimationObjects)
        if (o && (hasFoundations || !o->requiresFoundationStack)) out.push_back(o);
    return out;
}

// ---- catalogue

std::string& KivoWinningAnimations::lastAnimationPlayedDescription() {
    static std::string description;
    // The registration is static as well, so the clearing function is registered once, however
    // often the description is asked for.
    static StaticReset::Registration reset{[] { description.clear(); }};
    return description;
}

bool KivoWinningAnimations::IsCollecting() const {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    return logic && logic->IsCollectingWinningAnimations();
}

const std::vector<KivoWinningAnimationPack>& KivoWinningAnimations::Packs() const {
    // Packs() returns a reference, so the case without a list needs a vector that outlives the
    // call; a temporary would leave the caller with a dangling reference.
    static const std::vector<KivoWinningAnimationPack> none;
    return winningAnimationsList ? winningAnimationsList->winningAnimationPacks : none;
}

int KivoWinningAnimations::PackCount() const { return static_cast<int>(Packs().size()); }

void KivoWinningAnimations::Initialize(Shared<KivoWinningAnimationsList> list) {
    winningAnimationsList = std::move(list);
    // A null list leaves the weighted entries of an earlier call in place, while Packs() turns
    // empty.
    if (winningAnimationsList) SetWinningAnimationObjects(winningAnimationsList->winningAnimationObjects);
}

void KivoWinningAnimations::SetWinningAnimationObjects(const std::vector<Entry>& objects) {
    weightedWinningAnimations = std::make_unique<KivoWeightedList<Entry>>(objects);
}

void KivoWinningAnimations::CacheWinningAnimation(const Foundations& foundations, Ref<KivoDeck> deck,
                                                  Rect playfieldRect, Rect screenRect, Rect cardRect) {
    // The first celebration cached stays: later calls ignore their arguments, so another deck or
    // new rectangles take effect only after ClearCachedAnimation.
    if (cachedAnimation) return;
    cachedAnimation = CreateRandomAnimation(foundations, std::move(deck), playfieldRect, screenRect, cardRect);
}

// Chooses in steps, each reached when the one before gave nothing: a pack entry while collecting,
// a weighted draw, then a plain path shape. An empty catalogue therefore still yields a
// celebration.
Shared<KivoWinningAnimationBase> KivoWinningAnimations::CreateRandomAnimation(const Foundations& foundations,
                                                                              Ref<KivoDeck> deck, Rect playfieldRect,
                                                                              Rect screenRect, Rect cardRect) {
    if (!weightedWinningAnimations || weightedWinningAnimations->Count() == 0)
        return MakeShared<KivoWinningAnimationPathShape>(deck, playfieldRect, screenRect, cardRect, 3, 1);

    // Done at most once, guarded by the flag. The weight is written to the shared entry itself, so
    // it also holds for later draws.
    if (!hasAdjustedWeightsForGame && foundations.empty())
        for (const Entry& e : weightedWinningAnimations->list)
            if (e && e->requiresFoundationStack) e->setWeight(0);
    hasAdjustedWeightsForGame = true;

    Entry chosen;
    if (IsCollecting()) {
        // With no packs the index is -1 and the uncollected list comes back empty, which leaves
        // the choice to the weighted draw. The same happens once every pack is complete.
        int pack = GetCurrentWinningAnimationPackIndex();
        std::vector<Entry> uncollected = GetUncollectedWinningAnimationsForPackIndex(pack);
        if (!uncollected.empty()) {
            // Repeats raise the counter and an unlock sets it to 0. With the default guarantee of
            // 10, ten repeats bring it to 10 and the next pick comes from the current pack's
            // uncollected entries alone. A negative guarantee switches this rule off; a counter of
            // -1 forces a new entry at once.
            int guarantee = numWinsToGuaranteeNewWinningAnimationUnlock();
            std::vector<Entry> candidates;
            if ((guarantee >= 0 && numWinsSinceLastWinningAnimationUnlock >= guarantee) ||
                numWinsSinceLastWinningAnimationUnlock == -1) {
                candidates = uncollected;
            } else {
                // Collected entries take part here, so repeats are possible: with pack 2 current,
                // the slots of packs 0, 1 and 2 are all candidates.
                const auto& packs = Packs();
                for (int p = 0; p <= pack && p < static_cast<int>(packs.size()); ++p)
                    for (const Entry& e : packs[static_cast<size_t>(p)].winningAnimations) candidates.push_back(e);
            }
            if (!candidates.empty()) chosen = ListExtensions::SelectRandom(candidates);
        }
    }
    // Drawing an empty pack slot also leaves chosen null and ends up here.
    if (!chosen) chosen = weightedWinningAnimations->GetRandomItem(static_cast<const Entry*>(nullptr), false);
    if (!chosen) return MakeShared<KivoWinningAnimationPathShape>(deck, playfieldRect, screenRect, cardRect, 3, 1);

    cachedAnimationName = chosen->name();
    Shared<KivoWinningAnimationBase> animation =
        chosen->GetWinningAnimation(foundations, deck, playfieldRect, screenRect, cardRect);
    animation->sortCardsAceToKing = sortCardsAceToKing;
    lastAnimationPlayedDescription() =
        chosen->name() + "(" + std::string(EnumName(chosen->animType)) + ")" + animation->GetAdditionalDescription();
    return animation;
}

void KivoWinningAnimations::ClearCachedAnimation() {
    cachedAnimation = nullptr;
    cachedAnimationName.clear();
}

// The current pack is the first with an entry still locked, so one gap in an early pack holds the
// index there whatever is unlocked later on. With nothing missing it is the last pack; with no
// packs it is -1.
int KivoWinningAnimations::GetCurrentWinningAnimationPackIndex() const {
    const auto& packs = Packs();
    for (size_t p = 0; p < packs.size(); ++p)
        for (const Entry& e : packs[p].winningAnimations)
            if (e && !unlockedWinningAnimations.Contains(e->name())) return static_cast<int>(p);
    return static_cast<int>(packs.size()) - 1;
}

std::vector<KivoWinningAnimations::Entry> KivoWinningAnimations::GetUncollectedWinningAnimationsForPackIndex(
    int packIndex) const {
    std::vector<Entry> out;
    const auto& packs = Packs();
    if (packIndex < 0 || packIndex >= static_cast<int>(packs.size())) return out;
    for (const Entry& e : packs[static_cast<size_t>(packIndex)].winningAnimations)
        if (e && !unlockedWinningAnimations.Contains(e->name())) out.push_back(e);
    return out;
}

bool KivoWinningAnimations::HandleWinningAnimationPlayed(const std::string& name) {
    if (unlockedWinningAnimations.Contains(name)) {
        ++numWinsSinceLastWinningAnimationUnlock;
        return false;
    }
    // The name is not checked against the packs: whatever is not in the set yet counts as an
    // unlock and restarts the guarantee count.
    unlockedWinningAnimations.Add(name);
    numWinsSinceLastWinningAnimationUnlock = 0;
    int total = static_cast<int>(unlockedWinningAnimations.size());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "RewardReceived", "reward", name, "total",
                                   Format("{0}", total));
    const auto& packs = Packs();
    int firstPackSize = packs.empty() ? 0 : static_cast<int>(packs.front().winningAnimations.size());
    // The milestone follows from the total alone, in steps of the first pack's size: with 6
    // entries there, totals of 6 and 12 log animationpack_1 and animationpack_2. Testing the size
    // first keeps the modulo from dividing by zero.
    if (firstPackSize > 0 && total % firstPackSize == 0)
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "StepCompleted", "stepcompleted",
                                       Format("animationpack_{0}", total / firstPackSize));
    return true;
}

bool KivoWinningAnimations::HasWinningAnimationBeenCollected(const std::string& name) const {
    return unlockedWinningAnimations.Contains(name);
}

// The first pack holding the name wins; -1 means that no pack has it.
int KivoWinningAnimations::GetWinningAnimationPackIndexWithAnimation(const std::string& name) const {
    const auto& packs = Packs();
    for (size_t p = 0; p < packs.size(); ++p)
        for (const Entry& e : packs[p].winningAnimations)
            if (e && e->name() == name) return static_cast<int>(p);
    return -1;
}

int KivoWinningAnimations::GetPackIndexForPackName(const std::string& packName) const {
    const auto& packs = Packs();
    for (size_t p = 0; p < packs.size(); ++p)
        if (packs[p].packName == packName) return static_cast<int>(p);
    return -1;
}

std::string KivoWinningAnimations::GetAnimationPacksCollectedDescription() const {
    // The index starts at zero, hence the one added: with five packs and the third the first
    // incomplete one, this reads 3/5. Without packs, -1 becomes 0 and it reads 0/0.
    return Format("{0}/{1}", GetCurrentWinningAnimationPackIndex() + 1, PackCount());
}

std::string KivoWinningAnimations::GetWinningAnimationsCollectedDescription() const {
    // The total counts the slots of the full list, empty ones included, and not the contents of
    // the packs.
    size_t all = winningAnimationsList ? winningAnimationsList->winningAnimationObjects.size() : 0;
    return Format("{0}/{1}", static_cast<int>(unlockedWinningAnimations.size()), static_cast<int>(all));
}

// Takes a count, not an index: 2 unlocks packs 0 and 1, and a count past the end stops at the last
// pack. The win counter is left alone and no analytics event is sent.
void KivoWinningAnimations::RestoreAllAnimsUpToPack(int packCount) {
    const auto& packs = Packs();
    for (int p = 0; p < packCount && p < static_cast<int>(packs.size()); ++p)
        for (const Entry& e : packs[static_cast<size_t>(p)].winningAnimations)
            if (e && !unlockedWinningAnimations.Contains(e->name())) unlockedWinningAnimations.Add(e->name());
}

void KivoWinningAnimations::SaveMyData(KivoIStorageWriter& writer) {
    if (!IsCollecting()) return;
    std::string text;
    // The delimiter follows each name, the last one too. A name must not contain a comma, or it
    // would load as two names.
    for (const std::string& name : unlockedWinningAnimations) text += name + UNLOCKED_DELIMITER;
    writer.SetString(UNLOCKED_WINNING_ANIMATIONS_KEY, text);
    writer.SetInt(NUM_WINS_SINCE_LAST_UNLOCK_KEY, numWinsSinceLastWinningAnimationUnlock);
    writer.SetBool(HAS_SHOWN_NEW_FEATURE_PROMPT_KEY, hasShownWinningAnimationCollectionNewFeaturePrompt);
    writer.SetBool(HAS_SHOWN_COLLECTION_POPUP_KEY, hasShownWinningAnimationCollectionPopup);
}

void KivoWinningAnimations::LoadMyData(KivoIStorageReader& reader) {
    // Cleared before the switch is tested, so loading with collecting off leaves an empty set,
    // while the counter and the prompt flags keep their values.
    unlockedWinningAnimations = OrderedSet<std::string>();
    if (!IsCollecting()) return;
    std::string text = reader.GetString(UNLOCKED_WINNING_ANIMATIONS_KEY, "");
    size_t start = 0;
    // For "A,B," the pieces are A, B and an empty one after the last comma, which is skipped;
    // start then becomes 5, past the size of 4, and the loop ends. An empty text takes one pass
    // and adds nothing.
    while (start <= text.size()) {
        size_t end = text.find(UNLOCKED_DELIMITER, start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty() && !unlockedWinningAnimations.Contains(piece)) unlockedWinningAnimations.Add(piece);
        start = end + 1;
    }
    numWinsSinceLastWinningAnimationUnlock = reader.GetInt(NUM_WINS_SINCE_LAST_UNLOCK_KEY, 0);
    hasShownWinningAnimationCollectionNewFeaturePrompt = reader.GetBool(HAS_SHOWN_NEW_FEATURE_PROMPT_KEY, false);
    hasShownWinningAnimationCollectionPopup = reader.GetBool(HAS_SHOWN_COLLECTION_POPUP_KEY, false);
}
