/*
 * Splits a paged popup into a page, a layout and a controller. The layout owns the page index, the
 * dots and the fades, and reports input only through the actions it was given. The controller
 * passes each change on to all its layouts, but answers questions about the current page from the
 * displayed one. Derived classes adapt the behaviour by overriding UpdateNavigation in the layout
 * or the button handlers in the controller.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
struct KivoAudioHook;
class KivoBackgroundDimmer;
class KivoCanvasGroupAlphaTweener;
class KivoRawImageResourceLoader;
class KivoTMPButton;

/// One authored page of a paged popup.
class KivoPaginatedPopupPage : public Behaviour {
    CORVANE_OBJECT(KivoPaginatedPopupPage, Behaviour)
  public:
    Ref<CanvasGroup> _group;
    Ref<Label> _pageText;
    Ref<Image> pageImage;
    Ref<KivoTMPButton> _pageButton;
    Ref<KivoRawImageResourceLoader> pageRawImageLoader;

    // Null for a page authored without a group; such a page is switched on and off without a fade.
    CanvasGroup* group() const { return _group.get(); }
    std::string pageText() const;
    void setPageText(std::string_view text);
    KivoTMPButton* pageButton() const { return _pageButton.get(); }
    std::string pageButtonLabelText() const;
    void setPageButtonLabelText(std::string_view text);
};

/// One layout of a paged popup: turns the authored pages with fades, arrows, dots and swipes.
class KivoPaginatedPopupElements : public KivoMultiLayoutElementBase, public DragHandler, public EndDragHandler {
    CORVANE_OBJECT(KivoPaginatedPopupElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;
    // Shared by the fade-out and the fade-in, which start together, so the two pages cross over.
    static constexpr float PAGE_ANIMATION_DURATION = 0.35f;

    Ref<CanvasGroup> rootGroup;
    Ref<Label> header;
    Ref<Button> closeButton;
    Ref<Button> prevButton;
    Ref<Button> nextButton;
    Ref<Label> pageCount;
    // Copied once per page under pageDotGroup; a layout that lacks either of the two has no dots.
    Shared<Template> pageDotPrefab;
    Color pageDotActiveColor{1, 1, 1, 1};
    Color pageDotInactiveColor{1, 1, 1, 1};
    Ref<RectTransform> pageDotGroup;
    // Least sideways movement within a single drag event that turns the page at once.
    float pageTurnDragThreshold = 10;
    // Sideways travel since the press that a slower drag must exceed to turn the page.
    float pageTurnDragDistance = 75;
    // True from the moment a drag has turned a page until that drag ends, which limits each drag
    // to one turn.
    bool pageTurnedViaDrag = false;
    // Governs swipes only; the arrow buttons keep working when it is false.
    bool shouldAllowPageTurning = true;
    // Built by SetPages and destroyed by its next call. UpdateNavigation matches dots to pages by
    // position.
    std::vector<Ref<Image>> pageDots;
    std::vector<Ref<KivoPaginatedPopupPage>> pages;
    Shared<KivoCanvasGroupAlphaTweener> outTweener;
    // Doubles as the flag for a running turn, see IsAnimatingNextPage. Its completion must clear
    // it, or the arrows and swipes would stay blocked.
    Shared<KivoCanvasGroupAlphaTweener> inTweener;
    Action onNextAction;
    Action onPreviousAction;

    int currentPageIndex() const { return currentPageIndex_; }
    // Writes the index and nothing else: pages, dots and arrows stay as they were. ShowPage moves
    // the index and the display together.
    void setCurrentPageIndex(int index) { currentPageIndex_ = index; }

    // Engine drag events on the layout.
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;

    virtual void Init(Action argOnClose, Action argOnNext, Action argOnPrevious);
    virtual void ShowNextPage();
    virtual void ShowPreviousPage();
    virtual void ShowPage(int argPageIndex);
    // Runs at the end of SetPages and of each completed page change, which makes it the place for
    // a derived layout to react to the page reached.
    virtual void UpdateNavigation();

    void SetHeaderText(std::string_view text);
    void SetPages(std::vector<Ref<KivoPaginatedPopupPage>> argPages);
    // The reference is to the live list, whose contents SetPages replaces.
    const std::vector<Ref<KivoPaginatedPopupPage>>& GetPages() const { return pages; }
    KivoPaginatedPopupPage* GetDisplayedPage() const;
    void SetPrevButtonActive(bool active);
    void SetNextButtonActive(bool active);
    void SetPageDotsActive(bool active);
    void SetCloseButtonInteractable(bool interactable);
    Button* GetCloseButton() const { return closeButton.get(); }
    CanvasGroup* GetRootGroup() const { return rootGroup.get(); }
    int GetCurrentPageIndex() const { return currentPageIndex_; }
    // Looks at the fade-in alone. An incoming page without a CanvasGroup has none, so the next
    // turn may follow immediately.
    bool IsAnimatingNextPage() const { return static_cast<bool>(inTweener); }
    // Stops swipes for this layout; no method here allows them again.
    void DisablePageTurning() { shouldAllowPageTurning = false; }
    void SetPageRangesToShow(int argFirstPageIndex, int argLastPageIndex);
    // Replaces the action that Init installed. For a layout run by a controller, that cuts the
    // next arrow and the swipe off from the controller's handler.
    void SetOnNextButtonPressed(Action action) { onNextAction = std::move(action); }
    void SetOnPreviousButtonPressed(Action action) { onPreviousAction = std::move(action); }
    /// Adds the action to the close button's click.
    void SetOnCloseButtonPressed(Action action);

    /// The drag turn rule, in points at 160 dpi scaled to the screen.
    static bool IsDragTurn(Vector2 delta, Vector2 fromPress, float dpi, float threshold, float distance);

  protected:
    void OnDestroyed() override;
    // Both pages may be null. Call it after the index has changed, with the page shown before as
    // the first argument.
    void SwapPages(KivoPaginatedPopupPage* argOutPage, KivoPaginatedPopupPage* argInPage);
    void EndFades();

  private:
    int currentPageIndex_ = 0;
    // Run by this layout's own close button. The controller puts its handler in here and keeps its
    // callers' actions in a separate list, onCloseButtonPressed.
    std::vector<Action> closeActions_;
    // Keeps the arrow listeners single when Init runs more than once.
    bool buttonsHooked_ = false;
    void OnCloseClicked();
    void OnNextClicked();
    void OnPreviousClicked();
};

/// The base of every popup of fixed authored pages. It never closes itself: closing runs the
/// caller's close action, which dismisses it through the view stack.
class KivoPaginatedPopupController : public KivoMultiLayoutUI<KivoPaginatedPopupElements>,
                                     public KivoIPresentableUIView,
                                     public KivoIDimmableView {
    CORVANE_OBJECT(KivoPaginatedPopupController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = std::function<void()>;

    /// Every close action added, run in order.
    std::vector<Action> onCloseButtonPressed;
    // Called after the layouts have handled the turn, so GetCurrentPageIndex already gives the new
    // page.
    Action onPrevButtonPressed;
    Action onNextButtonPressed;
    Ref<KivoBackgroundDimmer> _dimmer;
    Ref<CanvasGroup> rootGroup;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    // Applies the same test as the close button, so a disabled button also keeps a tap on the
    // dimmer from closing the popup.
    bool clickingDimmerDismissesView() override { return CanBeDismissed(); }
    // Takes the normal close path, so the callers' close actions run here too.
    void ViewDismissedByClickingDimmer() override { OnCloseButtonPressed(); }

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    void SetHeader(std::string_view argHeaderText);
    // Adds to the earlier close actions, whereas the setters for the previous and next buttons
    // replace theirs. An empty action is ignored.
    virtual void SetOnCloseButtonPressed(Action argOnClose);
    void SetOnPreviousButtonPressed(Action argOnPrev) { onPrevButtonPressed = std::move(argOnPrev); }
    void SetOnNextButtonPressed(Action argOnNext) { onNextButtonPressed = std::move(argOnNext); }
    virtual void OnCloseButtonPressed();
    virtual void OnNextButtonPressed();
    virtual void OnPreviousButtonPressed();
    virtual KivoAudioHook* GetArrowButtonPressedAudio();
    // Also decides whether the back button and the dimmer may close the popup, through
    // CanBeDismissed.
    virtual void SetCloseButtonInteractable(bool interactable);

    void ShowPage(int argPageIndex);
    int GetCurrentPageIndex() const;
    int GetPageCount() const;
    void SetPageRangesToShow(int argFirstPageIndex, int argLastPageIndex);
    bool CanBeDismissed() const;
    // The controller's own group, distinct from the rootGroup that each layout holds.
    CanvasGroup* GetCanvasGroupRoot() const { return rootGroup.get(); }

  private:
    void PlayArrowSound();
};
