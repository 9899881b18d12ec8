#pragma once
#include <array>
#include <memory>
#include <vector>

#include "cardtable/playfield/KivoPlayfield.h"
#include "game/logic/CorvanePlayer.h"
#include "game/table/CorvanePlayfieldParameters.h"

class CorvaneBackgroundBorder;
class CorvaneBackgroundDecal;
class CorvaneCollectedCardStack;
class CorvaneDiscardCardStack;
class CorvaneGameLogic;
class CorvaneHandCardStack;
class CorvaneKittyCardStack;
class CorvaneModelRound;
class CorvanePlayfieldPositionerBase;
class CorvaneTrickCardStack;
class KivoSuitParticleSystem;
class Material;
class SpriteRenderer;

/// The game's table: the deck, the seventeen stacks of a deal, the two orientation positioners,
/// the bordered cloth and the trump decal. It keeps nothing; a resumed game is rebuilt from the
/// rules model.
class CorvanePlayfield : public KivoLayoutPlayfield {
    CORVANE_OBJECT(CorvanePlayfield, KivoLayoutPlayfield)
  public:
    enum class StackBackgroundType : int32_t { Tableau = 0 };
    static constexpr int TABLEAU_MATERIAL_INDEX = 0;
    /// Card width over height.
    static constexpr float CARD_WIDTH_HEIGHT_RATIO = 0.67114097f;
    static constexpr int KITTY_STACK_INDEX = 0;
    static constexpr int DISCARD_STACK_INDEX = 1;
    static constexpr int HAND_STACK_INDEX = 5;
    static constexpr int COLLECTED_STACK_INDEX = 9;
    static constexpr int TRICK_STACK_INDEX = 13;

    Ref<KivoSuitParticleSystem> corvaneParticleSystem;
    Shared<CorvanePlayfieldParametersPortrait> phonePortraitPlayfieldParameters;
    Shared<CorvanePlayfieldParametersLandscape> phoneLandscapePlayfieldParameters;
    Shared<CorvanePlayfieldParametersPortrait> tabletPortraitPlayfieldParameters;
    Shared<CorvanePlayfieldParametersLandscape> tabletLandscapePlayfieldParameters;
    Ref<CorvaneBackgroundBorder> _backgroundBorder;
    Ref<CorvaneBackgroundBorder> _backgroundBorderDarkMode;
    Ref<CorvaneBackgroundDecal> _backgroundDecal;
    Ref<KivoCardStackBackgroundDefinition> currCardStackDefinition;
    std::vector<Shared<Material>> cardSpotMaterials;
    Ref<SpriteRenderer> regularModeBackgroundSpriteRenderer;
    Ref<SpriteRenderer> darkModeBackgroundSpriteRenderer;
    bool isResumingGame = false;
    /// The controller that drives this table; the game manager's when unset.
    Ref<CorvaneGameLogic> gameLogic;

    CorvanePlayfield();
    ~CorvanePlayfield() override;

    /// The table of the running scene, or none.
    static Ref<CorvanePlayfield> instance();
    /// The controller of the running table: the table's own, else the game manager's; null without one.
    static CorvaneGameLogic* GetGameLogic();

    // ---- stacks
    CorvaneKittyCardStack* kittyStack() const { return kittyStack_.get(); }
    const std::array<Ref<CorvaneDiscardCardStack>, 4>& discardStacks() const { return discardStacks_; }
    CorvaneDiscardCardStack* playerTempDiscardStack() const { return playerTempDiscardStack_.get(); }
    const std::array<Ref<CorvaneHandCardStack>, 4>& handStacks() const { return handStacks_; }
    const std::array<Ref<CorvaneCollectedCardStack>, 4>& collectedStacks() const { return collectedStacks_; }
    const std::array<Ref<CorvaneTrickCardStack>, 4>& trickStacks() const { return trickStacks_; }
    CorvaneBackgroundBorder* backgroundBorder() const { return _backgroundBorder.get(); }
    CorvaneBackgroundBorder* backgroundBorderDarkMode() const { return _backgroundBorderDarkMode.get(); }
    CorvaneBackgroundDecal* backgroundDecal() const { return _backgroundDecal.get(); }

    // ---- positioners
    KivoPlayfieldPositioner* positioner() const override;
    void setPositioner(std::unique_ptr<KivoPlayfieldPositioner>) override {}
    /// The portrait positioner in portrait, else the landscape one; null before the first update.
    CorvanePlayfieldPositionerBase* CorvanePositioner() const;
    KivoPlayfieldPositioner* GetPositionerForOrientation(Orientation orientation) override;
    CorvanePlayfieldPositionerBase* portraitPositioner() const { return portraitPositioner_.get(); }
    CorvanePlayfieldPositionerBase* landscapePositioner() const { return landscapePositioner_.get(); }

    // ---- framework overrides, in slot order
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    void RebuildDeckVisuals(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                            KivoCardShadowDefinition* shadow) override;
    float GetCardWidthHeightRatio() override { return CARD_WIDTH_HEIGHT_RATIO; }
    void InitializeDeck(KivoCardLoader* cardLoader, std::shared_ptr<const std::vector<KivoCard::Suit>> suits,
                        const std::vector<KivoCard::Rank>& ranks) override;
    bool UpdatePlayfield() override;
    void PrepareCardsForDeal() override;
    void DestroyAllStacks() override;
    void PositionAllCards() override;
    void AddDealCardsToStacks() override;
    using KivoLayoutPlayfield::CreateStacksBasedOnLayout;
    void CreateStacksBasedOnLayout(const KivoLayoutsReader::Layout* layout) override;
    void SaveMyData() {}
    void LoadMyData() {}

    // ---- the game's own
    /// Card-spot size in a trick spot's local space, whose scale is the card height.
    Vector2 cardSpotBackgroundDimensions() const { return {CARD_WIDTH_HEIGHT_RATIO * 0.98f, 0.98f}; }
    Vector2 GetCenterPositionOfTrickStacks() const;
    KivoSuitParticleSystem* GetParticleSystemForSuit(KivoCard::Suit suit) const;
    void SetIsResumingGame(bool resuming) { isResumingGame = resuming; }
    static float GetPlayerPositionRotationZ(PlayerPosition position);
    static Vector3 GetPlayerDirectionTowardsCenter(PlayerPosition position);
    void ToggleBackgroundSpriteRenderers();
    void UpdateBackgroundBasedOnDarkMode();
    /// Fills every stack from the round; false (logged) when the table and round disagree.
    bool LoadCardsFromModel(const CorvaneModelRound& round);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    Ref<CorvaneKittyCardStack> kittyStack_;
    std::array<Ref<CorvaneDiscardCardStack>, 4> discardStacks_;
    Ref<CorvaneDiscardCardStack> playerTempDiscardStack_;
    std::array<Ref<CorvaneHandCardStack>, 4> handStacks_;
    std::array<Ref<CorvaneCollectedCardStack>, 4> collectedStacks_;
    std::array<Ref<CorvaneTrickCardStack>, 4> trickStacks_;
    std::unique_ptr<CorvanePlayfieldPositionerBase> portraitPositioner_;
    std::unique_ptr<CorvanePlayfieldPositionerBase> landscapePositioner_;
};

ENUM_NAMES(CorvanePlayfield::StackBackgroundType, Tableau)
