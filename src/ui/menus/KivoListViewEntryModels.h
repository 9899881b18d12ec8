#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "ui/menus/KivoListViewController.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"

class Sprite;

/// A section title; the rows below it up to the next header fold into its section.
class KivoListViewEntryModelHeader : public KivoListViewEntryModelBase {
  public:
    std::string header;
    LocString headerLocString;
    KivoFormatArgs headerLocStringArgs;
    bool isCollapsed = false;
    bool isCollapsible = true;
    /// Told the new folded state after every press.
    std::function<void(bool)> collapsibleStatusChanged;

    const TypeInfo& viewType() const override;
};

/// Empty room between rows.
class KivoListViewEntryModelSpacer : public KivoListViewEntryModelBase {
  public:
    const TypeInfo& viewType() const override;
};

/// A row with a name, a description and an action.
class KivoListViewEntryModelSettingBase : public KivoListViewEntryModelBase {
  public:
    using Action = std::function<void()>;

    std::string name;
    LocString nameLocString;
    KivoFormatArgs nameLocStringArgs;
    std::string description;
    LocString descriptionLocString;
    KivoFormatArgs descriptionLocStringArgs;
    Action onSelected;
    Action onLongPressed;

    virtual bool interactable() const { return false; }
    /// A member-by-member copy.
    virtual Shared<KivoListViewEntryModelSettingBase> Clone() const = 0;
};

/// A setting row that may show an icon from the list's settings icon bank.
class KivoListViewEntryModelSettingWithIcon : public KivoListViewEntryModelSettingBase {
  public:
    /// Negative: no icon.
    int iconImageIndex = -1;
    Shared<Sprite> overriddenSettingsIcon;
};

/// A row that runs its action when tapped.
class KivoListViewEntryModelLink : public KivoListViewEntryModelSettingWithIcon {
  public:
    const TypeInfo& viewType() const override;
    bool interactable() const override { return true; }
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};

/// A row that shows a figure.
class KivoListViewEntryModelStat : public KivoListViewEntryModelSettingBase {
  public:
    std::function<std::string()> stat;

    const TypeInfo& viewType() const override;
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};

/// An on/off setting, read and written through the model.
class KivoListViewEntryModelToggle : public KivoListViewEntryModelSettingWithIcon {
  public:
    std::function<bool()> getCheckBoxValue;
    std::function<void(bool)> setCheckBoxValue;
    bool displayAsRadioButton = false;

    const TypeInfo& viewType() const override;
    bool interactable() const override { return true; }
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};

/// An on/off setting drawn as a link.
class KivoListViewEntryModelToggleLink : public KivoListViewEntryModelToggle {
  public:
    const TypeInfo& viewType() const override;
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};

/// One choice of several, read and written as an index.
class KivoListViewEntryModelToggleGroup : public KivoListViewEntryModelSettingBase {
  public:
    std::vector<std::string> multiSelectionOptions;
    std::function<int()> getSelection;
    std::function<void(int)> setSelection;

    const TypeInfo& viewType() const override;
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};

/// A choice row with room for longer option texts.
class KivoListViewEntryModelToggleGroupLarge : public KivoListViewEntryModelToggleGroup {
  public:
    const TypeInfo& viewType() const override;
    Shared<KivoListViewEntryModelSettingBase> Clone() const override;
};
