#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/Collider.h"
#include "events/braintraining/memory/KivoMiniGameMemoryData.h"
#include "events/braintraining/memory/KivoMiniGameMemoryUI.h"
#include "events/framework/minigames/KivoMiniGameBase.h"

class Image;
class KivoCardAtlasLoaderLogic;
class KivoCardFaceDefinition;
class KivoTimerBase;
class KivoTweenSequenceController;
class Node;
class Sprite;

/// Pairs over the card table: 24 cards, twelve pairs of one rank and suit, face down in a five by
/// five grid with the middle left empty. Two cards turn at a time; a pair stays up, two others
/// turn back after a delay. Every pair found is offered to the owner, which awards the points;
/// the last one shrinks the cards away and completes the game. The deal and the pairs found are
/// saved, so a closed or reloaded game continues where it stopped.
///
/// A subclass supplies the memory point's picture and the grid's share of the safe area.
class KivoMiniGameMemory : public KivoMiniGameBase {
  public:
    /// One card of the deal, in grid order; `isFacingFront` once its pair is found.
    struct CardData {
        KivoCard::Rank rank = KivoCard::Rank::None;
        KivoCard::Suit suit = KivoCard::Suit::None;
        bool isFacingFront = false;
    };

    static constexpr int GRID_SIZE = 5;
    static constexpr int NUM_CARDS = 24;
    static constexpr float DEAL_ANIMATION_MOVE_DURATION = 0.25f;
    static constexpr float DEAL_ANIMATION_MOVE_DELAY_OFFSET = 0.065f;
    static constexpr float TIME_TO_WAIT_AFTER_GAME_WON = 2.25f;
    static constexpr float WINNING_ANIMATION_DURATION = 0.5f;
    static constexpr float WINNING_ANIMATION_DELAY = 1.75f;
    static constexpr const char* CARD_LIST_DATA_STRING_KEY = "CardListDataStringKey";
    static constexpr const char* IS_FACING_FRONT_DATA_STRING_KEY = "IsFacingFrontDataStringKey";
    static constexpr int MAX_POINTS_PER_MINI_GAME = 12;
    static constexpr const char* MINI_GAMES_LAYER_NAME = "MiniGames";
    static constexpr float CARD_FLIP_DURATION = 0.23f;

    explicit KivoMiniGameMemory(Shared<KivoMiniGameMemoryData> gameData);
    ~KivoMiniGameMemory() override;

    // Owner callbacks
    void SetOnShownCallback(Delegate<void()> action) { onShownCallback = std::move(action); }
    void SetCloseButtonCallback(Delegate<void()> action) { closeButtonCallback = std::move(action); }
    void SetCloseButtonLongPressCallback(Delegate<void()> action) { closeButtonLongPressCallback = std::move(action); }
    void SetOnMatchMadeCallback(Delegate<void(KivoCard&, KivoCard&)> action) {
        onMatchMadeCallback = std::move(action);
    }

    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void Activate(Delegate<void()> onComplete) override;
    void Deactivate() override;
    /// The sound that ends the next point animation of this game; advances to the one after.
    KivoAudioHook* GetBrainPointAnimationEndedSound() override;
    void HandleScreenSizeChanged() override;
    void OnTouchStarted(Vector3 worldPoint) override;
    Camera* GetMainCamera() override;
    Canvas* GetUICanvas() override;
    bool HasCollectedAllMiniGamePoints() override;
    int GetMaxPointsPerMiniGame() override { return MAX_POINTS_PER_MINI_GAME; }
    std::string GetMiniGameTypeName() override { return "Memory"; }
    bool HasGameInProgress() override { return !cardDataList.empty(); }

    virtual Shared<Sprite> GetMemoryPointBrainImageSprite() = 0;
    /// The share of the safe area the grid may take.
    virtual float GetMaxGameRectSizeRatio() = 0;

    void StartShowAnimation(Delegate<void()> onComplete);
    void StartDismissAnimation(Delegate<void()> onComplete);
    void IncrementMemoryPointsPending(int amount) { numMemoryPointsPending += amount; }
    void UpdateMemoryPointsPendingText();
    Image* GetMemoryPointBrainImage() const;
    RectTransform* GetUIBodyContainerTransform() const;
    Vector3 GetCurrCardScale() const { return currCardScale; }
    bool AreAllMatchesMade() const;
    void ClearGameInProgress() { cardDataList.clear(); }
    int GetNumberOfCardsMatched() const;
    void UpdateCanvasScalers();
    /// A card of the grid as the user touched it.
    void OnCardTouched(KivoCard& card);

    const std::vector<CardData>& cardData() const { return cardDataList; }
    const std::vector<Ref<KivoCard>>& gameCards() const { return cards; }
    KivoMiniGameMemoryReferences* gameReferences() const { return references.get(); }
    KivoCard* waitingCard() const { return firstCardChosen.get(); }
    bool IsPerformingShowAnimation() const { return isPerformingShowAnimation; }
    bool IsPerformingDismissAnimation() const { return isPerformingDismissAnimation; }
    bool IsDealing() const { return static_cast<bool>(dealCardsSequence); }
    int memoryPointsPending() const { return numMemoryPointsPending; }
    int miniGamesLayerIndex() const { return miniGamesLayer; }
    /// The grid's rectangle in the camera's local units (its centre at the camera).
    Rect GetGameRect() const;
    /// How much the grid and its board shrink to stay between the header and the bars over the
    /// toolbar (1 where they fit as they are).
    float GetRoomScale() const;

  protected:
    void HandleMiniGameWon(const AnalyticsParams* parameters) override;
    AnalyticsParams GetMiniGameBaseRelatedAnalytics(AnalyticsParams parameters) override;
    AnalyticsParams GetMiniGameEndGameRelatedAnalytics(AnalyticsParams parameters) override;

    Shared<KivoMiniGameMemoryData> gameData;
    Ref<KivoMiniGameMemoryReferences> references;
    Ref<Node> mainObject;
    std::vector<Ref<KivoCard>> cards;
    Vector3 currCardScale{1, 1, 0};
    int miniGamesLayer = -1;
    Ref<KivoCard> firstCardChosen;
    std::unique_ptr<KivoCardAtlasLoaderLogic> atlasLoaderLogic;
    Shared<KivoCardFaceDefinition> cardFaceDefinition;
    std::array<RaycastHit, 4> nonAllocRaycastHits{};
    std::vector<CardData> cardDataList;
    Delegate<void(KivoCard&, KivoCard&)> onMatchMadeCallback;
    Delegate<void()> onShownCallback;
    Delegate<void()> closeButtonCallback;
    Delegate<void()> closeButtonLongPressCallback;
    bool shouldPerformDealAnimation = false;
    Shared<KivoTweenSequenceController> dealCardsSequence;
    bool isPerformingShowAnimation = false;
    bool isPerformingDismissAnimation = false;
    int nextAudioClipIndexForMatchedCards = 0;
    int numMemoryPointsPending = 0;
    /// From the last pair found to the game's completion.
    Shared<KivoTimerBase> winCountdown;

  private:
    void OnCloseButtonPressed();
    void CreateCards();
    KivoCard* CreateCard(KivoCard::Suit suit, KivoCard::Rank rank, float aspectRatio, bool faceUp);
    /// Renders the card atlas for the current orientation, from disk when it is there.
    void LoadCardAtlas();
    void FreeCardAtlas();
    void ApplyCardImages();
    float CardAspectRatio() const;
    void CalcScaleForCards();
    void LayoutCards();
    Vector3 GridPosition(int index) const;
    void DealCards();
    void CancelDeal(bool callOnComplete);
    void HandleCardFlippedUpSounds(KivoCard::Rank rank, bool match);
    void OnMatchMade(KivoCard& card1, KivoCard& card2);
    void CheckForGameWon();
    void ResetBackgroundSize();
    void FitCamera();
    float CameraWidth() const;
    void PlayShowOrDismiss(bool show, Delegate<void()> onComplete);
    void StopDealSound();
    /// The points after a game over an event that counts them.
    bool HasActiveBrainEvent() const;
};
