/*
 * Declares the table as a behaviour with replaceable parts: a derived class supplies the
 * positioner, the first update and the dealing of cards, while the base supplies camera,
 * background and deck handling on top of them. The base stores no positioner and asks the virtual
 * getter each time, so a derived class may exchange it between calls. A second class adds layouts
 * chosen by number, and leaves the building of stacks to the game.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/playfield/KivoLayoutsReader.h"
#include "core/app/KivoTimeVals.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Camera;
class Node;
class KivoBackground;
class KivoBackgroundDefinition;
class KivoCardBackDefinition;
class KivoCardFaceDefinition;
class KivoCardLoader;
class KivoCardShadowDefinition;
class KivoCardStack;
class KivoCardStackBackgroundDefinition;
class KivoDeck;
class KivoGenericTweener;
class KivoPlayfieldPositioner;

/// The card table in the world: the game camera, the background, the deck and every card stack.
/// The game derives its own playfield; the game logic drives it at start-up, every deal, after
/// undo and after a change of screen size.
class KivoPlayfield : public Behaviour {
    CORVANE_OBJECT(KivoPlayfield, Behaviour)
  public:
    // Unknown gets no treatment of its own: GetCardSizePixelsForOrientation handles it like
    // Portrait.
    enum class Orientation : int32_t { Unknown = 0, Portrait = 1, Landscape = 2 };

    Ref<Camera> _gameCamera;
    // Points to a different object after each faded TransitionBackground, so fetch it through
    // background() when needed instead of keeping the pointer.
    Ref<KivoBackground> _background;
    // The outgoing picture during a fade. The tweener's completion callback destroys its node and
    // clears this reference.
    Ref<KivoBackground> fadeBackground;
    Shared<KivoGenericTweener> fadeBackgroundTweener;
    Ref<KivoDeck> _deck;
    Ref<Node> _gameplayFolderSceneObject;
    Ref<Node> _tableausFolderSceneObject;

    Camera* gameCamera() const { return _gameCamera.get(); }
    KivoBackground* background() const { return _background.get(); }
    KivoDeck* deck() const { return _deck.get(); }
    Node* gameplayFolderSceneObject() const { return _gameplayFolderSceneObject.get(); }
    Node* tableausFolderSceneObject() const { return _tableausFolderSceneObject.get(); }
    const std::vector<Ref<KivoCardStack>>& allStacks() const { return allStacks_; }
    // Replaces the list only; nodes of the previous stacks are not destroyed. Call
    // DestroyAllStacks first when they should disappear.
    void setAllStacks(std::vector<Ref<KivoCardStack>> stacks) { allStacks_ = std::move(stacks); }

    // ---- virtual operations
    virtual KivoPlayfieldPositioner* positioner() const = 0;
    // Takes ownership, so the derived class has to keep the object alive for as long as
    // positioner() returns it.
    virtual void setPositioner(std::unique_ptr<KivoPlayfieldPositioner> value) = 0;
    virtual void DoFirstUpdate() = 0;
    virtual void DoUpdate(KivoTimeVals timeVals);
    virtual void RebuildDeckVisuals(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                    KivoCardShadowDefinition* shadow);
    virtual Vector2 GetUIButtonPlayfieldPosition();
    virtual int GetUIButtonPlayfieldPivot();
    // Two to three, the same proportion as the positioner's card rect, which is 1.3333334 wide for
    // a height of 2. An override changes the deck's visuals but not that rect.
    virtual float GetCardWidthHeightRatio() { return 0.6666667f; }
    /// None in the base.
    virtual std::vector<Ref<KivoCardStack>> GetWinningAnimationFoundationCardStacks() { return {}; }
    virtual std::vector<Ref<KivoCard>> GetUnusedCards() { return {}; }
    virtual void ChangeCardSpotBackground(KivoCardStackBackgroundDefinition*) {}
    virtual void InitializeDeck(KivoCardLoader* cardLoader, std::shared_ptr<const std::vector<KivoCard::Suit>> suits,
                                const std::vector<KivoCard::Rank>& ranks);
    virtual Rect GetPlayfieldRect();
    virtual Rect GetWinningRect();
    // Not a pure query: the positioner's camera rect is left in the requested orientation.
    virtual Vector2 GetCardSizePixelsForOrientation(Orientation orientation);
    // The base uses one positioner for both orientations and ignores the argument.
    virtual KivoPlayfieldPositioner* GetPositionerForOrientation(Orientation) { return positioner(); }
    virtual bool UpdatePlayfield();
    virtual void PrepareCardsForDeal();
    virtual void ClearAllStacks();
    virtual void DestroyAllStacks();
    virtual void SetCardVisibility(bool show);
    virtual void PositionAllCards() = 0;
    virtual void AddDealCardsToStacks() = 0;

    // ---- other operations
    void ChangeCardFace(KivoCardFaceDefinition* face, float widthHeightRatio);
    void ChangeCardBack(KivoCardBackDefinition* back, float widthHeightRatio);
    float GetWorldYToolbarTogglePosition();
    Rect GetCameraRect();
    Rect GetCurrentCardRect();
    bool IsPortrait();
    Rect CalcCameraRect(const Camera& camera);
    void UpdateCameraOrthographicSize(Camera& camera);
    void SetCameraOrthographicSize(Camera& camera, float size);
    void ChangeBackground(Shared<KivoBackgroundDefinition> definition);
    void TransitionBackground(Shared<KivoBackgroundDefinition> oldDefinition,
                              Shared<KivoBackgroundDefinition> newDefinition, float duration);
    void CancelBackgroundTransition();
    /// Null for a negative index, one past the end or no stacks.
    KivoCardStack* GetCardStackAtIndex(int index) const;
    KivoCard* GetTopCardOnStack(int index) const;

  private:
    std::vector<Ref<KivoCardStack>> allStacks_;
};

/// A playfield of numbered layouts, optionally read from an XML resource.
class KivoLayoutPlayfield : public KivoPlayfield {
    CORVANE_OBJECT(KivoLayoutPlayfield, KivoPlayfield)
  public:
    KivoLayoutPlayfield();
    ~KivoLayoutPlayfield() override;

    int currLayoutId() const { return currLayoutId_; }
    void setCurrLayoutId(int id) { currLayoutId_ = id; }
    // Null until DoFirstUpdate or LoadLayouts runs; CreateStacksBasedOnLayout treats null like a
    // reader without layouts.
    std::unique_ptr<KivoLayoutsReader> layoutReader;

    void DoFirstUpdate() override;
    virtual void LoadLayouts(const std::string& fileName);
    /// Builds the stacks for one layout; null when no layouts were read (the game decides).
    virtual void CreateStacksBasedOnLayout(const KivoLayoutsReader::Layout* layout) = 0;

    // A derived class that overrides the pointer overload hides this one by C++ name lookup.
    // Calling it on the derived type needs a using declaration or a call through the base.
    void CreateStacksBasedOnLayout(int layoutId);
    void ChangeLayout(int layoutId);
    void LayoutCardStacks();

  private:
    // -1 means that no layout has been chosen, so ChangeLayout(-1) on a new playfield does
    // nothing.
    int currLayoutId_ = -1;
};
