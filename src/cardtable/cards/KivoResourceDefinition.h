#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "ui/views/KivoLayout.h"

class Texture;

/// An item the user can choose for the table: where its pictures live and how the pickers show it.
/// Bundles are folders under the card art root; a layout's sub-folder comes first.
class KivoResourceDefinition : public DataAsset {
    CORVANE_OBJECT(KivoResourceDefinition, DataAsset)
  public:
    /// Where the table's picture bundles live in the content.
    static constexpr std::string_view BUNDLE_ROOT = "art/cards";

    std::string name;
    bool _isDefault = false;
    bool _isActive = true;
    bool _isUnlockableReward = false;
    bool _isPuzzleUnlockOption = false;
    bool _isTemporaryUnlockOption = false;
    bool _isPremiumOption = false;
    bool isNew = false;
    bool IsInProgress = false;
    int currProgressAmount = 0;
    int fullProgressAmount = 0;
    bool IsLocked = false;
    bool IsPuzzleGalleryPuzzle = false;
    std::string assetBundleName;
    std::string resourceName;
    int _uniqueId = 0;
    int _displayOrder = 0;

    KivoResourceDefinition() = default;
    explicit KivoResourceDefinition(std::string resource) : resourceName(std::move(resource)) {}

    virtual bool IsDefault() const { return _isDefault; }
    virtual bool IsActive() const { return _isActive; }
    virtual void setIsActive(bool v) { _isActive = v; }
    virtual bool isUnlockableReward() const { return _isUnlockableReward; }
    virtual bool IsPuzzleUnlockOption() const { return _isPuzzleUnlockOption; }
    bool IsTemporaryUnlockOption() const { return _isTemporaryUnlockOption; }
    virtual bool IsPremiumOption() const { return _isPremiumOption; }
    virtual int UniqueId() const { return _uniqueId; }
    virtual int DisplayOrder() const { return _displayOrder; }
    virtual bool IsOptionAvailableForDeviceType() const { return true; }
    virtual std::string GetRelativeAssetBundlePath() const { return assetBundleName; }
    virtual std::vector<std::string> GetResourceFileNames() const { return {resourceName}; }
    /// The first file name; empty when there is none.
    virtual std::string GetDefaultAssetName() const;
    virtual Shared<Texture> LoadDefaultAsset() { return LoadAsset(GetDefaultAssetName()); }
    /// A picture of the bundle; null for an empty name or a missing picture.
    virtual Shared<Texture> LoadAsset(const std::string& assetName);
    std::vector<Shared<Texture>> LoadAssets(const std::vector<std::string>& assetNames);
    virtual std::vector<std::string> GetCustomizationUIAssetNames(int orientation) const {
        (void)orientation;
        return GetResourceFileNames();
    }
    /// A shallow copy of the same class.
    template <class T>
    Shared<T> Clone() const {
        return CloneAs<T>();
    }

    /// The content folder of a bundle path.
    static std::string BundleFolder(std::string_view relativePath);
};

/// Which picture folder serves a layout.
class KivoLayoutDefinition {
    CORVANE_STRUCT(KivoLayoutDefinition)
  public:
    std::string layoutSubFolder;
    KivoLayout targetLayout;
    virtual ~KivoLayoutDefinition() = default;
    virtual int GetValueOfMatch() const { return 1; }
};

class KivoCardLayoutDefinition : public KivoLayoutDefinition {
    CORVANE_STRUCT(KivoCardLayoutDefinition)
  public:
    /// Pixels; zero when the folder's reference size holds.
    Vector2 customCardWidthHeight;
    /// The card size the layouts are matched against; the card atlas sets it.
    static Vector2 matchWidthHeight;
    int GetValueOfMatch() const override;
};

class KivoShadowLayoutDefinition : public KivoLayoutDefinition {
    CORVANE_STRUCT(KivoShadowLayoutDefinition)
  public:
    /// x and y offset the shadow from the card centre, in card units.
    Vector3 posOffset;
    /// The hole in the middle of the frame, as fractions of the card, y measured down from the top.
    Rect emptyMiddlePercent;
};

class KivoResourceDimensionDefinition : public KivoLayoutDefinition {
    CORVANE_STRUCT(KivoResourceDimensionDefinition)
  public:
    Vector2 resourceDimensions;
};

/// A resource definition whose pictures come in several layouts.
template <class T>
class KivoLayoutResourceDefinition : public KivoResourceDefinition {
  public:
    std::vector<T> definitions;

    /// The best match for the layout (the first of equal values); the last one when none matches.
    const T* GetLayoutForType(const KivoLayout& layout) const;
    std::string GetRelativeAssetBundlePath() const override;
    bool IsOptionAvailableForDeviceType() const override;
};

/// The card names of a face design: a suit letter and rank digits each ("s1", "h13").
class KivoCardAssetNameList : public DataAsset {
    CORVANE_OBJECT(KivoCardAssetNameList, DataAsset)
  public:
    std::vector<std::string> cardAssetNames;

    /// The format filled with {0} the suit letter and {1} the rank of every name, in order.
    std::vector<std::string> GetCardAssetNames(const std::string& formatString);
    void OnLoaded() override { ClearCaches(); }
    void ClearCaches();

  private:
    std::vector<char> suits_;
    std::vector<int> ranks_;
};

class KivoCardDefinition : public KivoLayoutResourceDefinition<KivoCardLayoutDefinition> {
    CORVANE_OBJECT(KivoCardDefinition, KivoResourceDefinition)
  public:
    /// ".png" is added to a name without it.
    Shared<Texture> LoadAsset(const std::string& assetName) override;
    virtual void PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive,
                              bool isPuzzleUnlock, std::string bundleName, std::string resource,
                              std::vector<KivoCardLayoutDefinition> layouts);
};

class KivoCardFaceDefinition : public KivoCardDefinition {
    CORVANE_OBJECT(KivoCardFaceDefinition, KivoCardDefinition)
  public:
    Shared<KivoCardAssetNameList> cardList;
    Shared<KivoCardAssetNameList> previewCards;
    bool is4ColorCardFace = false;

    std::vector<std::string> GetResourceFileNames() const override;
    std::vector<std::string> GetCustomizationUIAssetNames(int orientation) const override;
    void PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive,
                      bool isPuzzleUnlock, std::string bundleName, std::string resource,
                      std::vector<KivoCardLayoutDefinition> layouts, Shared<KivoCardAssetNameList> cardAssetNameList,
                      Shared<KivoCardAssetNameList> cardPreviewPriority);
    using KivoCardDefinition::PopulateInfo;
    /// Every picture of the bundle; empty when the bundle is missing or holds none.
    std::vector<Shared<Texture>> LoadAllCardFaces();
};

class KivoCardBackDefinition : public KivoCardDefinition {
    CORVANE_OBJECT(KivoCardBackDefinition, KivoCardDefinition)
};

class KivoCustomCardImageDefinition : public KivoCardDefinition {
    CORVANE_OBJECT(KivoCustomCardImageDefinition, KivoCardDefinition)
};

class KivoCardShadowDefinition : public KivoLayoutResourceDefinition<KivoShadowLayoutDefinition> {
    CORVANE_OBJECT(KivoCardShadowDefinition, KivoResourceDefinition)
};

/// The card spot.
class KivoCardStackBackgroundDefinition : public KivoLayoutResourceDefinition<KivoResourceDimensionDefinition> {
    CORVANE_OBJECT(KivoCardStackBackgroundDefinition, KivoResourceDefinition)
  public:
    std::vector<std::string> backgroundAssetNames;
    std::vector<std::string> GetResourceFileNames() const override { return backgroundAssetNames; }
    std::vector<std::string> GetCustomizationUIAssetNames(int) const override { return backgroundAssetNames; }
};

class KivoAvatarDefinition : public KivoResourceDefinition {
    CORVANE_OBJECT(KivoAvatarDefinition, KivoResourceDefinition)
  public:
    virtual Shared<Texture> GetAvatarAsset() { return LoadAsset(resourceName); }
};

// Layout choice: the UI manager's current layout, or any layout when it has none.
namespace KivoResourceLayouts {
const KivoLayout* Current();
}

template <class T>
const T* KivoLayoutResourceDefinition<T>::GetLayoutForType(const KivoLayout& layout) const {
    const T* best = nullptr;
    int bestValue = std::numeric_limits<int>::min();
    for (const auto& d : definitions) {
        if (!KivoLayout::IsMatch(d.targetLayout, layout)) continue;
        int v = d.GetValueOfMatch();
        if (!best || v > bestValue) best = &d, bestValue = v;
    }
    if (!best && !definitions.empty()) best = &definitions.back();
    return best;
}

template <class T>
std::string KivoLayoutResourceDefinition<T>::GetRelativeAssetBundlePath() const {
    const KivoLayout* current = KivoResourceLayouts::Current();
    const T* layout = GetLayoutForType(current ? *current : KivoLayout());
    if (!layout || layout->layoutSubFolder.empty()) return assetBundleName;
    return layout->layoutSubFolder + "/" + assetBundleName;
}

template <class T>
bool KivoLayoutResourceDefinition<T>::IsOptionAvailableForDeviceType() const {
    const KivoLayout* current = KivoResourceLayouts::Current();
    if (!current) return true;
    for (const auto& d : definitions)
        if (KivoLayout::IsMatch(d.targetLayout, *current)) return true;
    return false;
}
