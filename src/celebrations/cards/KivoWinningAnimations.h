#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/deals/KivoStatistics.h"
#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/OrderedSet.h"
#include "engine/scene/DataAsset.h"
#include "util/containers/KivoWeightedList.h"

class KivoWinningAnimationObject;

/// Celebrations grouped for the collection, unlocked in pack order.
struct KivoWinningAnimationPack {
    CORVANE_STRUCT(KivoWinningAnimationPack)
  public:
    std::string packName;
    /// A slot may be empty.
    std::vector<Shared<KivoWinningAnimationObject>> winningAnimations;
};

/// Every celebration of the app and the packs of the collection.
class KivoWinningAnimationsList : public DataAsset {
    CORVANE_OBJECT(KivoWinningAnimationsList, DataAsset)
  public:
    std::vector<Shared<KivoWinningAnimationObject>> winningAnimationObjects;
    std::vector<KivoWinningAnimationPack> winningAnimationPacks;

    std::vector<Shared<KivoWinningAnimationObject>> GetWinningAnimationSupportedByGame(bool hasFoundations) const;
};

/// The catalogue: picks and builds the celebration of a won game, keeps one ready in advance,
/// and keeps the collection of celebrations played (saved only while collecting is on).
class KivoWinningAnimations : public KivoISaveable, public KivoICloudSaveable {
  public:
    virtual ~KivoWinningAnimations() = default;
    using Foundations = KivoWinningAnimationBase::Foundations;
    using Entry = Shared<KivoWinningAnimationObject>;

    static constexpr std::string_view UNLOCKED_WINNING_ANIMATIONS_KEY = "UNLOCKED_WINNING_ANIMATIONS";
    static constexpr std::string_view NUM_WINS_SINCE_LAST_UNLOCK_KEY = "NUM_WINS_SINCE_LAST_WINNING_ANIMATION_UNLOCK";
    static constexpr std::string_view HAS_SHOWN_NEW_FEATURE_PROMPT_KEY =
        "HAS_SHOWN_WINNING_ANIMATION_COLLECTION_NEW_FEATURE_PROMPT";
    static constexpr std::string_view HAS_SHOWN_COLLECTION_POPUP_KEY = "HAS_SHOWN_WINNING_ANIMATION_COLLECTION_POPUP";
    static constexpr char UNLOCKED_DELIMITER = ',';

    std::unique_ptr<KivoWeightedList<Entry>> weightedWinningAnimations;
    Shared<KivoWinningAnimationsList> winningAnimationsList;
    OrderedSet<std::string> unlockedWinningAnimations;
    int numWinsSinceLastWinningAnimationUnlock = 0;
    bool hasShownWinningAnimationCollectionNewFeaturePrompt = false;
    bool hasShownWinningAnimationCollectionPopup = false;
    Shared<KivoWinningAnimationBase> cachedAnimation;
    std::string cachedAnimationName;
    bool hasAdjustedWeightsForGame = false;
    bool sortCardsAceToKing = false;
    /// The celebration built last, for support data.
    static std::string& lastAnimationPlayedDescription();

    virtual int numWinsToGuaranteeNewWinningAnimationUnlock() const { return 10; }

    void Initialize(Shared<KivoWinningAnimationsList> list);
    void SetWinningAnimationObjects(const std::vector<Entry>& objects);
    void CacheWinningAnimation(const Foundations& foundations, Ref<KivoDeck> deck, Rect playfieldRect, Rect screenRect,
                               Rect cardRect);
    Shared<KivoWinningAnimationBase> CreateRandomAnimation(const Foundations& foundations, Ref<KivoDeck> deck,
                                                           Rect playfieldRect, Rect screenRect, Rect cardRect);
    void ClearCachedAnimation();

    int GetCurrentWinningAnimationPackIndex() const;
    std::vector<Entry> GetUncollectedWinningAnimationsForPackIndex(int packIndex) const;
    /// True when the celebration was newly unlocked.
    bool HandleWinningAnimationPlayed(const std::string& name);
    bool HasWinningAnimationBeenCollected(const std::string& name) const;
    int GetWinningAnimationPackIndexWithAnimation(const std::string& name) const;
    int GetPackIndexForPackName(const std::string& packName) const;
    std::string GetAnimationPacksCollectedDescription() const;
    std::string GetWinningAnimationsCollectedDescription() const;
    void RestoreAllAnimsUpToPack(int packCount);
    int PackCount() const;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// The packs of the collection in unlock order; none without a list.
    const std::vector<KivoWinningAnimationPack>& Packs() const;

  protected:
    /// The current game logic's switch; off without a game logic.
    virtual bool IsCollecting() const;
};
