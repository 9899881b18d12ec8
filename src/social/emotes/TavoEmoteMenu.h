/*
 * Splits the emote menu into a controller, which holds the loaded pages and the current one, and
 * one menu element per layout, which owns its button lists and places buttons along a path. The
 * path is left to subclasses: each maps a position value to a world point, and the wheel and the
 * bar are two such mappings. Control comes back from the buttons, which hold a reference to the
 * controller and ask it for another page by index when a next-page button is clicked. The
 * controller speaks in page indices, while the elements work on the page objects themselves.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class Template;
class Transform;
class KivoTweenerBase;
class TavoEmoteButtonConfig;
class TavoEmoteButtonPage;
class TavoEmoteConfiguration;
class TavoEmoteManager;
class TavoEmoteMenuButton;
class TavoEmoteMenuController;

/// One layout of the emote menu: pools its buttons, works out where a page's buttons go along its
/// path, and shows a page at once or by hiding the old buttons and flying the new ones in.
class TavoEmoteMenu : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoEmoteMenu, Behaviour)
  public:
    using Callback = Delegate<void()>;

    KivoLayout _layoutType;
    Ref<Transform> emoteButtonParent;
    Ref<Transform> textEmoteButtonParent;
    Shared<Template> emoteButtonPrefab;
    Shared<Template> textEmoteButtonPrefab;
    Ref<Button> closeEmoteMenuButton;
    std::vector<float> emoteButtonLerpPositions;
    // Init has a parameter of the same name, which hides this field inside its body; setting the
    // field there takes an explicit this->.
    int maxNumberOfEmoteButtons = 0;
    // Keyed by raw pointer, so an entry neither keeps its button alive nor shows whether it still
    // exists. An entry has to go when its button is destroyed, or a later button at the same
    // address would inherit its position.
    std::map<TavoEmoteMenuButton*, float> currentInterpolatePositionMap;
    std::vector<Shared<KivoTweenerBase>> activeTweens;
    std::vector<Ref<TavoEmoteMenuButton>> emoteButtons;
    std::vector<Ref<TavoEmoteMenuButton>> textEmoteButtons;
    Ref<TavoEmoteMenuController> emoteMenuController;
    Shared<TavoEmoteConfiguration> emoteConfiguration;

    // Returns a reference to the field, so it is valid only as long as this element lives and
    // reflects later changes to _layoutType.
    const KivoLayout& layoutType() const override { return _layoutType; }
    // The one thing that differs in placement between menu shapes. In the wheel and the bar, 0 is
    // the start of the path, 1 its end and 0.5 its middle. Neither clamps t, so a value outside 0
    // to 1 lands beyond the ends.
    virtual Vector3 GetWorldPositionFromInterpolatePosition(float t) const = 0;

    const Shared<TavoEmoteButtonPage>& lastPageShown() const { return lastPageShown_; }
    // Takes the pointer by value and moves it in, so the menu shares ownership of the page;
    // passing null forgets the last page.
    void setLastPageShown(Shared<TavoEmoteButtonPage> page) { lastPageShown_ = std::move(page); }

    void Init(TavoEmoteMenuController* controller, int maxNumberOfEmoteButtons,
              const Shared<TavoEmoteConfiguration>& configuration, Callback onClose);
    void DisplayPage(const Shared<TavoEmoteButtonPage>& page, bool animate);
    void CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay);

    std::vector<Vector3> GetRepresentativeUIWorldPoints() const;
    std::vector<Vector3> GetWorldPoints(const std::vector<float>& positions) const;
    std::vector<Vector3> GetEvenlySpacedWorldPoints(int n) const;
    /// n values from min to max; none for n < 1 or max < min; one value is min.
    static std::optional<std::vector<float>> GetEvenlySpacedInterpolatePoints(int n, float min, float max);

    std::vector<TavoEmoteMenuButton*> CreatePooledButtonObjects(int k);
    std::vector<TavoEmoteMenuButton*> GetFreeNotVisibleButtons(int n);
    void HideAllEmoteButtons();
    std::vector<float> GetEmoteButtonPositions(const TavoEmoteButtonPage& page) const;
    void DisplayPageImmediate(const Shared<TavoEmoteButtonPage>& page, const std::vector<float>& positions);
    void AnimateHidingEmoteButtons(Callback onComplete);
    void AnimateShowingEmoteButtons(const Shared<TavoEmoteButtonPage>& page, int n, const std::vector<float>& positions,
                                    Callback onComplete);
    void TryAnimateChangingTextEmoteButtons(const Shared<TavoEmoteButtonPage>& page);

  protected:
    // Being const, this cannot look the button up with the map's operator[], which would insert a
    // 0 for an unknown button.
    float RecordedPosition(TavoEmoteMenuButton* button) const;

  private:
    Shared<TavoEmoteButtonPage> lastPageShown_;
    Callback onClose_;
};

/// The user's emote menu in every layout: the pages as shown, the current page, and the blockers
/// that keep it shut.
class TavoEmoteMenuController : public KivoMultiLayoutUI<TavoEmoteMenu> {
    CORVANE_OBJECT(TavoEmoteMenuController, Behaviour)
  public:
    using PageList = std::vector<Shared<TavoEmoteButtonPage>>;
    using EquippedEmotes = std::vector<std::vector<Shared<TavoEmoteButtonConfig>>>;

    PageList backupObsoleteEmotePageConfigs;
    int startingPageIndex = 0;
    // A plain list of ids: the container itself does not stop the same id from being held twice.
    std::vector<std::string> emoteMenuBlockers;
    PageList loadedEmotePages;
    Shared<TavoEmoteButtonPage> currentPage;

    TavoEmoteManager* emoteManager() const;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void LoadPages(const PageList& pages, const EquippedEmotes& equippedEmotes);
    // Takes an index, unlike the element's DisplayPage, which takes the page. Next-page buttons
    // call this with the index from their config and animate set.
    void DisplayPage(int pageIndex, bool animate);
    void ShowEmoteMenu();
    void CloseEmoteMenu();
    bool CanOpenEmoteMenu() const;
    void AddEmoteMenuBlocker(const std::string& blockerId);
    void RemoveEmoteMenuBlocker(const std::string& blockerId);
    void ClearEmoteMenuBlockers();
    void UpdateLayout(const std::function<void(RectTransform&)>& positioningFunction);
    Bounds GetCurrentlyDisplayedElementUIWorldBounds() const;
    void CancelAllAnimations(Shared<TavoEmoteButtonPage> pageToDisplay = nullptr);
};
