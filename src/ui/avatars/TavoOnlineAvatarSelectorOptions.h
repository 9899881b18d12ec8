#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"

class Button;
class Image;
class RawImage;
class ScrollView;
class Template;
class Texture;
class Transform;
class KivoBadge;
class KivoTweenerBase;
class TavoAvatarHat;

/// One option button of the built-avatar selector: its face and the outline of the chosen one.
class TavoOnlineAvatarSelectorOptionsButton : public Behaviour {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorOptionsButton, Behaviour)
  public:
    Ref<Button> button;
    Ref<Image> bgImage;
    Ref<Node> selectedOutline;
};

/// A hat tile: an option button that shows the hat's preview picture.
class TavoOnlineAvatarSelectorOptionsTile : public TavoOnlineAvatarSelectorOptionsButton {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorOptionsTile, TavoOnlineAvatarSelectorOptionsButton)
  public:
    Ref<RawImage> previewImage;
    Shared<Texture> asset;

    void ShowPreview(Shared<Texture> picture);
};

/// A row of option buttons (hair styles, hair colours, skin tones): one is chosen at a time, and a
/// tap on another chooses it, with a sound and the change reported.
class TavoOnlineAvatarSelectorOptions : public Behaviour {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorOptions, Behaviour)
  public:
    using SelectionChanged = std::function<void(int)>;

    std::vector<Ref<TavoOnlineAvatarSelectorOptionsButton>> optionButtons;
    int selectedOption = -1;
    SelectionChanged onSelectionChanged;

    virtual int GetSelectedOption() const { return selectedOption; }
    /// A value past the buttons is refused (logged); a negative one chooses nothing.
    virtual void SetSelectedOption(int value);
    void SetOptionColor(int index, const Color& color);
    virtual void UpdateBadgingFromItemTapped(int index) { (void)index; }
    /// Shows only the first `count` buttons: a list shorter than the row leaves no dead buttons.
    void SetVisibleOptionCount(int count);

  protected:
    void OnCreated() override;
    /// Wires every button of the row to its index.
    virtual void SetupButtons();
    void SetupButton(TavoOnlineAvatarSelectorOptionsButton& option, int index);
    void OnOptionClicked(int index);
};

/// The hat grid: button 0 is the no-hat tile and button i + 1 hat i, so the chosen option is the
/// stored index minus one. Tiles of hats the user has not seen yet carry a badge, and the grid
/// scrolls to the last of them.
class TavoOnlineAvatarSelectorTileOptions : public TavoOnlineAvatarSelectorOptions {
    CORVANE_OBJECT(TavoOnlineAvatarSelectorTileOptions, TavoOnlineAvatarSelectorOptions)
  public:
    std::vector<Shared<Texture>> previewAssets;
    std::map<int, Ref<KivoBadge>> currentlyDisplayingHatBadges;
    std::vector<Shared<TavoAvatarHat>> cachedHatButtonOptions;
    Ref<ScrollView> scrollRect;
    Ref<TavoOnlineAvatarSelectorOptionsTile> lastBadgedTile;

    int GetSelectedOption() const override;
    void SetSelectedOption(int value) override;
    void UpdateBadgingFromItemTapped(int hatIndex) override;

    void Populate(const std::vector<Shared<TavoAvatarHat>>& hats, TavoOnlineAvatarSelectorOptionsTile* noneTile,
                  const Shared<Template>& tilePrefab, Transform* parent);
    void ClearAvatarHatBadgeForItem(int hatUniqueId);
    void ClearAllHatBadges();
    void MarkAllHatsAsSeen(const std::vector<Shared<TavoAvatarHat>>& hats);
    void CleanupResources();
    bool IsScrollingToBadge() const { return IsRoutineRunning(activeScrollCoroutine); }

  protected:
    void SetupButtons() override {}
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    void StartScrollToBadgedTile();
    Task ScrollToBadgedTile();
    TaskHandle activeScrollCoroutine;
    Shared<KivoTweenerBase> scrollTween_;
};
