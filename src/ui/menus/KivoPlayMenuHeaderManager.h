/*
 * Describes the play menu's header in three layers: plain records for the tabs and colours, scene
 * behaviours for one tab and for a row of tabs, and a singleton manager that keeps the attached
 * rows. Configuration flows downwards, from the manager's config into a row's Init and from there
 * into the Init of a tab. Each layer holds its own copy of the data it works with. Calls on the
 * manager name a tab by its button name and a row by its attach location, and the row offers the
 * same operations for its own tabs by name alone.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoLayout.h"

class Button;
class Image;
class Label;
class Node;
class RectTransform;
class Sprite;
class Template;
class Transform;
class KivoPlayMenuHeaderButton;

/// A tab's place in the header row, which picks its shape.
enum class KivoPlayMenuHeaderButtonEndType : int32_t { Left = 0, Middle = 1, Right = 2 };
// Repeats the enumerators by name, so a new end type has to be added here as well as to the enum.
ENUM_NAMES(KivoPlayMenuHeaderButtonEndType, Left, Middle, Right)

/// One tab of the play-menu header.
struct KivoPlayMenuButtonHeaderData {
    CORVANE_STRUCT(KivoPlayMenuButtonHeaderData)
  public:
    std::string buttonName;
    std::string mainText;
    std::string subText;
    // A record that leaves this unset describes a middle tab; an end of the row has to be marked
    // as such.
    KivoPlayMenuHeaderButtonEndType buttonEndType = KivoPlayMenuHeaderButtonEndType::Middle;
    // Nothing in the record keeps two tabs of one config from both being marked.
    bool initiallySelected = false;
};

/// The tabs of a header in display order, and its two colours.
struct KivoPlayMenuHeaderConfigData {
    CORVANE_STRUCT(KivoPlayMenuHeaderConfigData)
  public:
    std::vector<KivoPlayMenuButtonHeaderData> headerButtonsData;
    /// The background, and the text of a selected tab.
    Color backgroundColor{0.09f, 0.137f, 0.231f, 1};
    /// The tabs' fill, the arrows, and the text of an unselected tab.
    Color uiMatchingColor{0.984f, 0.965f, 0.918f, 1};
};

/// One tab: its texts, its selected or unselected shape, its arrow and its badge.
class KivoPlayMenuHeaderButton : public Behaviour {
    CORVANE_OBJECT(KivoPlayMenuHeaderButton, Behaviour)
  public:
    Ref<Button> button;
    Shared<Sprite> selectedMiddleButtonImage;
    // One side sprite per state serves a row that has two ends, Left and Right; there is no
    // separate picture for each end.
    Shared<Sprite> selectedSideButtonImage;
    Shared<Sprite> unselectedMiddleButtonImage;
    Shared<Sprite> unselectedSideButtonImage;
    Ref<Label> mainText;
    Ref<Label> subText;
    Ref<Image> backgroundFill;
    Ref<Node> buttonBadge;
    Quaternion leftButtonRotation;
    // Held by value: a later change to the record this was copied from does not reach the tab.
    KivoPlayMenuButtonHeaderData buttonConfigData;
    Ref<Node> arrowObj;
    // The tab keeps its two colours apart from the header's config, so changing the config alone
    // leaves a tab's colours as they are.
    Color backgroundColor;
    Color uiMatchingColor;

    // The selected and badge flags are private, so code outside reads them here and changes them
    // through the tab's methods.
    bool isSelected() const { return isSelected_; }
    bool isShowingBadge() const { return isShowingBadge_; }
    void setIsShowingBadge(bool show);

    void Init(const KivoPlayMenuButtonHeaderData& record, Node* arrow, Color background, Color uiMatching);
    void SetButtonSelected(bool selected);
    void UpdateArrowPosition(bool hideArrowUntilPosition);
    void ConfigureButtonBackgroundImage(bool selected);
    void PlaceArrow();

  private:
    bool isSelected_ = false;
    bool isShowingBadge_ = false;
};

/// One header instance: a row of tabs with the arrow under the selected one.
class KivoPlayMenuHeaderElements : public Behaviour {
    CORVANE_OBJECT(KivoPlayMenuHeaderElements, Behaviour)
  public:
    KivoLayout _layoutType;
    Shared<Template> buttonPrefab;
    Ref<Transform> buttonParent;
    Ref<RectTransform> buttonAreaConstraint;
    Ref<Transform> arrowParent;
    Shared<Template> arrow;
    Ref<Image> backgroundImage;
    KivoPlayMenuHeaderConfigData configData;
    // A second list of tab records beside the one inside configData; the two are separate copies,
    // and a change to one does not show in the other.
    std::vector<KivoPlayMenuButtonHeaderData> playMenuHeaderButtonsData;
    // Owns its text, while Init receives a view, so the header does not depend on the caller's
    // string staying alive.
    std::string attachLocation;
    std::vector<Ref<KivoPlayMenuHeaderButton>> playMenuHeaderButtons;

    virtual const KivoLayout& layoutType() const { return _layoutType; }
    void Init(const KivoPlayMenuHeaderConfigData& config, std::string_view location);
    void SetColorOfAllArrows(const Color& color);
    void UpdateAllButtonArrowPositions(bool hideArrowUntilPosition);
    KivoPlayMenuHeaderButton* GetSpecificButton(std::string_view name) const;
    void SetButtonSelected(std::string_view name, bool selected);
    void SetButtonBadgeShowing(std::string_view name, bool show);
    void SetAllButtonSelected(bool selected);

  protected:
    void OnEnabled() override;
};

/// Holds the header templates and tabs, and the headers attached at the moment. Any view attaches a
/// header under a parent of its own, named by an attach location.
class KivoPlayMenuHeaderManager : public KivoSingletonManagerBehaviour<KivoPlayMenuHeaderManager> {
    CORVANE_OBJECT(KivoPlayMenuHeaderManager, Behaviour)
  public:
    // Shared name for an attach location; as a view of a literal it stays valid for the whole run.
    static constexpr std::string_view PLAY_MENU_HEADER = "PlayMenuHeader";

    bool featureSupported = false;
    std::vector<Shared<Template>> layoutPrefabs;
    KivoPlayMenuHeaderConfigData defaultConfig;
    std::vector<Ref<KivoPlayMenuHeaderElements>> activeInstances;

    // The empty overrides mean that the manager does no work of its own per frame or on the first
    // update.
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
    // Nothing is written or read here, so the manager does not carry attached headers from one
    // session to the next.
    void SaveMyData(KivoIStorageWriter&) override {}
    void LoadMyData(KivoIStorageReader&) override {}

    // The creation step, the click and the set-up of a single tab are virtual, so a derived
    // manager can change them and keep the rest.
    virtual KivoPlayMenuHeaderElements* CreateAndInitializePlayMenuHeaderInstance(Transform& parent,
                                                                                  const Shared<Template>& prefab,
                                                                                  std::string_view attachLocation);
    virtual void OnButtonClick(const KivoPlayMenuButtonHeaderData& record, KivoPlayMenuHeaderButton& tab,
                               std::string_view attachLocation);
    virtual void ConfigureSpecificButton(const KivoPlayMenuButtonHeaderData& record, KivoPlayMenuHeaderButton& tab,
                                         std::string_view attachLocation);

    static bool FeatureIsSupported();
    Shared<Template> GetPrefabForLayoutType(const KivoLayout& layout) const;
    KivoPlayMenuHeaderElements* AttachPlayMenuHeaderButtonIfNeeded(const KivoLayout& layout, Transform& parent,
                                                                   std::string_view attachLocation);
    void ConfigureAllHeaderSpecificButtons(std::string_view attachLocation);
    void SetAllButtonSelected(bool selected, std::string_view attachLocation);
    void SetButtonSelected(std::string_view name, bool selected, std::string_view attachLocation);
    // The list is the caller's own, so detaching headers while walking it does not disturb the
    // walk. The raw pointers in it do not keep a header alive.
    std::vector<KivoPlayMenuHeaderElements*> GetExistingHeaders(std::string_view attachLocation) const;
    KivoPlayMenuHeaderElements* GetFirstExistingHeader(std::string_view attachLocation) const;
    std::vector<KivoPlayMenuHeaderButton*> GetButtonsByName(std::string_view name,
                                                            std::string_view attachLocation) const;
    void ConfigureButtonsSelectedByName(std::string_view name, std::string_view attachLocation, bool selected);
    void SetButtonBadgeShowing(std::string_view name, bool show, std::string_view attachLocation);
    void SetAllButtonArrowPos(bool hideArrowUntilPosition);
    bool IsPlayMenuHeaderActive(const KivoLayout& layout) const;
    void DetachPlayMenuHeader(KivoPlayMenuHeaderElements* header);
    void DetachPlayMenuHeader(std::string_view attachLocation);
    void DetachAllPlayMenuHeaders();

  protected:
    void OnCreated() override;
};
