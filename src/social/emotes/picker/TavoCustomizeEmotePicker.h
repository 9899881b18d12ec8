/*
 * Declares the two halves of a screen for arranging emotes in slots. The elements class stands for
 * one layout and holds its tiles, gesture flags, floating copies and running tweens; the
 * controller holds the tuning values, the pending arrangement and the touch state. Init ties the
 * elements to their controller, and displayedEmoteElements leads back the other way. The
 * arrangement travels as EquippedEmotes: CreateHeader takes it in, ExportPendingEquippedEmotes
 * gives it out, and the controller has an optional one pending. Taps, long presses and drags have
 * separate entry points, while AnimateSwap serves tap and drag alike through its byTap flag.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "util/localization/LocString.h"

// Forward declarations are enough for the pointers, Ref and Shared handles below; a source file
// that looks inside one of these types has to include its header itself.
class Image;
class Transform;
class Button;
class KivoTMPButton;
class KivoGenericTweener;
class TavoCustomizeItem;
class TavoEmoteAudioHooks;
class TavoEmoteButtonConfig;
class TavoEmoteDefinition;

/// Receives the picker's drags of the pointer, in screen points.
class ITavoDraggable {
  public:
    // Virtual, so that deleting an implementer through this interface runs the implementer's own
    // destructor.
    virtual ~ITavoDraggable() = default;
    virtual void OnDragStarted(Vector2 position) = 0;
    virtual void OnDragMoved(Vector2 position) = 0;
    virtual void OnDragEnded(Vector2 position) = 0;
};

/// The timings of one kind of swap: flight of the copy, shrinking, regrowth.
struct SharedAnimationCaseParameters {
    CORVANE_STRUCT(SharedAnimationCaseParameters)
  public:
    using TweenEasing = KivoITweener::TweenEasing;
    // Each phase has its own delay and duration, so phases can overlap. Counted from one shared
    // start, the defaults put the flight at 0 to 0.4, the shrinking at 0.1 to 0.5 and the regrowth
    // at 0.5 to 0.7. Regrowth thus begins just as shrinking ends; lengthening scaleDownDuration
    // alone would make those two overlap, so move scaleUpDelay along with it.
    TweenEasing moveTileEasing = TweenEasing::Linear;
    float moveTileDelay = 0;
    float moveTileDuration = 0.4f;
    TweenEasing scaleDownEasing = TweenEasing::Linear;
    float scaleDownDelay = 0.1f;
    float scaleDownDuration = 0.4f;
    TweenEasing scaleUpEasing = TweenEasing::Linear;
    float scaleUpDelay = 0.5f;
    float scaleUpDuration = 0.2f;
};

// The two classes need each other: the elements hold a Ref to the controller, for which this
// declaration is enough, while the controller uses types nested in the elements and needs their
// full definition. That fixes the order of the classes here.
class TavoCustomizeEmotePickerController;

/// One layout of the emote picker: the numbered header of equipped slots over the inventory grid,
/// with tap-tap and long-press-drag swaps between them.
class TavoCustomizeEmotePickerElements : public KivoCustomizePickerElements, public ITavoDraggable {
    CORVANE_OBJECT(TavoCustomizeEmotePickerElements, KivoCustomizePickerElements)
  public:
    using EquippedEmotes = std::vector<std::vector<Shared<TavoEmoteButtonConfig>>>;
    using Tween = Shared<KivoGenericTweener>;
    // The cases have a direction: inventory to header and header to inventory are different
    // values, so the order of the two tiles matters wherever a case is derived from a pair. Values
    // start at 1, so a zeroed variable matches no case.
    enum class AnimationCase : int32_t {
        MoveInventoryItemToHeaderItem = 1,
        SwapHeaderItems = 2,
        MoveHeaderItemToInventoryItem = 3,
        Unrecognized = 4
    };

    Ref<Node> headerOptionsLayout;
    Shared<Template> emoteOptionPrefab;
    Ref<Image> inventoryOverlay;
    Ref<Button> inventoryOverlayButton;
    Ref<Image> inventoryUnderlay;
    Ref<Image> headerUnderlay;
    Ref<Transform> aboveOverlayParent;
    Ref<KivoTMPButton> saveButton;

    std::vector<Ref<TavoCustomizeItem>> headerElements;
    std::vector<Ref<TavoCustomizeItem>> inventoryElements;

    Ref<TavoCustomizeItem> lastSelectedItem;
    // The copies have separate references, so DestroyCopy can be given one of them without
    // touching the other.
    Ref<TavoCustomizeItem> selectedItemAnimationCopy;
    Ref<TavoCustomizeItem> selectedItemAnimationCopyForLongPress;
    // Empty means that no colour is being kept. A plain Color could not say so, since every value
    // it can hold is also a possible outline colour.
    std::optional<Color> cachedTapSelectedHeaderElementOutlineColor;
    // Shared handles keep a tween alive for as long as it stands in a list. The lists are split by
    // whether the completion is required, the same choice that callers make with the
    // completionRequired argument.
    std::vector<Tween> callbackRequiredTweens;
    std::vector<Tween> callbackNotRequiredTweens;
    bool isLongPressDragging = false;
    Tween scrollToRevealItemTween;
    bool isPlayingSwapAnimation = false;
    bool isDragging = false;

    Ref<TavoCustomizeEmotePickerController> controller;
    Multicast<void()> onSelectFirstItem;
    Multicast<void()> onDeselectFirstItem;
    Multicast<void()> onStartSwapAnimation;
    bool hasBadgedEmotes = false;
    int lastBadgedItem = -1;

    void Init(TavoCustomizeEmotePickerController* owner);
    void SetupAudioHooks(TavoEmoteAudioHooks& hooks);
    void SetSaveButtonCB(std::function<void()> callback);
    void CreateHeader(const EquippedEmotes& equipped);
    // Returned by value, so the caller owns the nested lists. The button configs inside are still
    // shared, and a change made to one through the result is seen by its other holders.
    EquippedEmotes ExportPendingEquippedEmotes();
    void ResetScreenForRefresh();
    void MarkEmoteRewardsAsSeen();
    void ClearAllEmoteBadges();
    void ClearEmoteBadgeForItem(TavoCustomizeItem& tile);
    void DoUpdate();

    // Framework hooks.
    bool ShouldShowSpecificOption(const KivoResourceDefinition& option) override;
    void LoadContentForType(CustomizationType type, const KivoCustomizationOptions& options,
                            const KivoResourceDefinition* selectedItem) override;
    void OnItemCreated(KivoCustomizeItem& tile) override;
    void OnItemDataLoaded(KivoCustomizeItem& tile) override;
    std::vector<Shared<KivoResourceDefinition>> GetCustomizationOptionsForExtension(
        const KivoCustomizationOptions& options) override;
    Shared<Template> GetOptionPrefab() override { return emoteOptionPrefab; }
    using KivoCustomizePickerElements::HandleItemSelected;
    // The using-declaration above keeps the base class's other overloads callable; without it,
    // declaring this override would hide them all by name.
    void HandleItemSelected(KivoCustomizeItem* tile) override;
    void MoveSelectorToItem(KivoCustomizeItem* tile) override;
    void OnDragStarted(Vector2 position) override;
    void OnDragMoved(Vector2 position) override;
    void OnDragEnded(Vector2 position) override;

    // Selection, drag and swap.
    virtual void ResetSelectionItems();
    virtual void TapSelectItem(TavoCustomizeItem* tile);
    virtual void OnCustomizationTileLongPressed(TavoCustomizeItem* tile);
    void HandleItemLongPressed(TavoCustomizeItem* tile);
    void OnCustomizationTileTapped(TavoCustomizeItem* tile, bool tappedByUser);
    void OnTappedInventoryOverlay();
    void AttemptSwapAtCurrentPosition(std::function<void()> completion);
    // There are separate callbacks for a finished swap and for an unrecognised pair. Work that has
    // to follow in either situation belongs in both.
    void AnimateSwap(TavoCustomizeItem* firstCopy, TavoCustomizeItem* first, TavoCustomizeItem* second, bool byTap,
                     std::function<void()> completion, std::function<void()> unrecognised);
    // Expects the case to be chosen already and, unlike AnimateSwap, has no callback for an
    // unrecognised pair.
    void AnimateSpecificSwapCase(TavoCustomizeItem* copyOne, TavoCustomizeItem* tileOne, TavoCustomizeItem* tileTwo,
                                 bool byTap, AnimationCase animationCase, std::function<void()> completion);
    bool HandlePartiallyObscuredUI(TavoCustomizeItem* tile, std::function<void()> started, std::function<void()> ended);
    Tween AnimateMovingTransform(Transform* transform, Vector3 worldTarget, float duration, float delay,
                                 KivoITweener::TweenEasing easing, bool completionRequired,
                                 std::function<void()> completion);
    Tween AnimateScale(Transform* transform, float startScale, float endScale, float duration, float delay,
                       KivoITweener::TweenEasing easing, bool completionRequired, std::function<void()> completion);
    void CancelAllAnimations();
    TavoCustomizeItem* CreateAnimationCopyOfItem(TavoCustomizeItem* tile, bool workingCopy);
    // The result is a pointer, which leaves room for a point over no tile, so test it before use.
    TavoCustomizeItem* GetFirstCustomizeItemOverlappingScreenPoint(Vector2 screenPoint);
    void ReportEmoteSwapEvent(TavoCustomizeItem* first, TavoCustomizeItem* second, AnimationCase animationCase);

    // Static, so the answer comes from the two tiles and cannot depend on the selection or drag
    // state of a picker.
    static AnimationCase CaseFor(const TavoCustomizeItem& first, const TavoCustomizeItem& second);
    static void SetCustomizeItemEmoteVisibility(TavoCustomizeItem& tile, bool visible);
    static void SetCustomizeItemBackgroundVisibility(TavoCustomizeItem& tile, bool visible);
    static void ResetAnimationControlledVariables(TavoCustomizeItem& tile);

  protected:
    void OnCreated() override;

  private:
    void UpdateUIToReflectInitialSelection(TavoCustomizeItem& tile);
    void FitHeaderSlotsToWidth();
    void CleanUpAfterDrag();
    void CancelDrag(std::function<void()> completion);
    void MoveTapCopyOntoItsTile();
    // Takes the reference itself and not a tile pointer, so that the caller's own field can be
    // changed along with the copy.
    void DestroyCopy(Ref<TavoCustomizeItem>& copy);
    void SetSaveInteractable(bool interactable);
    void StartTween(const Tween& tween, bool completionRequired);
    void ForgetTween(const KivoGenericTweener* tween);
    static Shared<TavoEmoteDefinition> DefinitionOf(const TavoCustomizeItem* tile);

    // Holds nothing until a callback is set. Calling an empty std::function throws, so test it
    // first.
    std::function<void()> saveCallback_;
    // The header grid's cells and gaps as its layout drew them, before any fitting to a narrow column.
    std::optional<std::pair<Vector2, Vector2>> headerSlotsDrawn_;
};

/// The screen on which the player arranges the emotes of the emote menu's slots.
class TavoCustomizeEmotePickerController : public KivoCustomizePickerController {
    CORVANE_OBJECT(TavoCustomizeEmotePickerController, KivoCustomizePickerController)
  public:
    using EquippedEmotes = TavoCustomizeEmotePickerElements::EquippedEmotes;
    static constexpr float DRAG_TAP_DIST_THRESHOLD = 0.09202454f;

    Color tapSelectedHeaderElementOutlineColor{1, 0, 0, 1};
    // The alpha of 0.72 lets about 28 percent of what lies beneath show through.
    Color overUnderlayColor{0.09f, 0.14f, 0.23f, 0.72f};
    float tapTimeMultiplier = 2;
    LocString headerText;
    KivoITweener::TweenEasing dragCancelledTweenEasing = KivoITweener::TweenEasing::Linear;
    float dragCancelledDuration = 0.25f;
    KivoITweener::TweenEasing scrollToRevealTweenEasing = KivoITweener::TweenEasing::Linear;
    float scrollToRevealDuration = 0.25f;
    // Three sets for the three real kinds of swap, tuned independently;
    // AnimationCase::Unrecognized has no set of its own.
    SharedAnimationCaseParameters swapFromInventoryToHeader;
    SharedAnimationCaseParameters swapFromHeaderToHeader;
    SharedAnimationCaseParameters swapFromHeaderToInventory;
    // An empty optional means there is no pending arrangement, which differs from a pending one
    // whose lists are empty.
    std::optional<EquippedEmotes> pendingEquippedEmotes;
    // Carried over from one frame to the next: a press or a release can be told from a held touch
    // only by comparing with the frame before.
    bool wasTouchDownLastFrame = false;
    bool isCurrTouchADrag = false;
    Vector2 currTouchStartPos{};
    /// The profile page that embeds this picker as its emotes tab, or none.
    Ref<Behaviour> parentElement;
    std::function<void()> onSave;

    // The using-declaration below keeps the base's Init overloads visible beside this one, which
    // would otherwise hide them.
    void Init(Behaviour* parent);
    using KivoCustomizePickerController::Init;
    // Keeps a single callback; a second call replaces the first.
    void SetOnSaveCallback(std::function<void()> callback) { onSave = std::move(callback); }
    void ReloadContentForType();
    void MarkEmoteRewardsAsSeen();
    void ClearAllEmoteRewardBadges();
    const SharedAnimationCaseParameters& ParametersFor(TavoCustomizeEmotePickerElements::AnimationCase c) const;
    /// The elements of the shown layout when they are the emote picker's.
    TavoCustomizeEmotePickerElements* displayedEmoteElements() const;

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void ViewWasDismissed() override;
    void ConfigureLayout(KivoCustomizePickerElements& layout, CustomizationPage page,
                         const KivoCustomizationOptions& options, CustomizationType selectedType) override;
    std::string GetTextTitleForPage(CustomizationPage page) override;
    virtual void OnSaveClicked();
    virtual void OnCancelButtonClicked();
    void SaveCurrentSelection();

  private:
    void UpdateTouchInput();
    TavoEmoteAudioHooks* AudioHooks();
    static constexpr int kPointerUp = 0;
};
