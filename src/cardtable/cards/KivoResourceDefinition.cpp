/*
 * Finds and loads the pictures for cards, backs, shadows and spots, and registers the definitions'
 * fields for reflection. A load asks the definition for its relative bundle path, which for
 * layout-based kinds depends on the current layout and on GetValueOfMatch, then puts the content
 * root in front and the picture name behind. Card faces get their picture names by filling a
 * format string from a shared list of card names. The chosen folder isn't cached, so a change of
 * layout or match size affects the next load.
 */
#include "cardtable/cards/KivoResourceDefinition.h"

#include <cctype>
#include <cmath>

#include "cardtable/cards/KivoCardLoader.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "ui/views/KivoUIManagerBase.h"

// One value shared by all card layouts; changing it re-ranks every definition at its next lookup.
Vector2 KivoCardLayoutDefinition::matchWidthHeight{102, 152};

namespace KivoResourceLayouts {
// Null means there is no UI manager yet. Callers then match against a default KivoLayout for the
// folder, and treat every option as available.
const KivoLayout* Current() {
    if (!KivoUIManagerBase::instance()) return nullptr;
    return &KivoUIManagerBase::currentLayout();
}
}  // namespace KivoResourceLayouts

std::string KivoResourceDefinition::BundleFolder(std::string_view relativePath) {
    return std::string(BUNDLE_ROOT) + "/" + std::string(relativePath);
}

// Goes through the virtual name list, so a card face yields its first card's picture and a plain
// definition its resourceName.
std::string KivoResourceDefinition::GetDefaultAssetName() const {
    auto names = GetResourceFileNames();
    return names.empty() ? std::string() : names.front();
}

// With bundle path "2x/plain", "s1.png" is loaded from "art/cards/2x/plain/s1" and the texture is
// named "s1". The name is set on the loaded texture itself, so whoever shares that object sees it.
Shared<Texture> KivoResourceDefinition::LoadAsset(const std::string& assetName) {
    if (assetName.empty()) return nullptr;
    std::string path = BundleFolder(GetRelativeAssetBundlePath()) + "/" + assetName;
    // Content paths carry no extension; the picture keeps its own name for the atlas.
    if (path.size() > 4 && path.ends_with(".png")) path.resize(path.size() - 4);
    auto texture = Resources::TryLoad<Texture>(path);
    if (!texture) {
        Log::Error(Format("Unable to load picture {0}", path));
        return nullptr;
    }
    auto named = assetName.ends_with(".png") ? assetName.substr(0, assetName.size() - 4) : assetName;
    texture->name = named;
    return texture;
}

// The result runs parallel to the names: a picture that fails to load leaves a null at its index.
// Calls the virtual LoadAsset, so subclass name rules apply.
std::vector<Shared<Texture>> KivoResourceDefinition::LoadAssets(const std::vector<std::string>& assetNames) {
    std::vector<Shared<Texture>> out;
    out.reserve(assetNames.size());
    for (const auto& n : assetNames) out.push_back(LoadAsset(n));
    return out;
}

// Scores a layout by how close its card diagonal is to that of matchWidthHeight; higher is better
// and a perfect fit gives the largest int. Only diagonals are compared, not proportions.
int KivoCardLayoutDefinition::GetValueOfMatch() const {
    double s = std::hypot(customCardWidthHeight.x, customCardWidthHeight.y);
    // A diagonal under one pixel means no custom size was given, so the folder prefix supplies it.
    // With an unknown prefix the size stays near zero and the layout scores as far too small.
    if (s < 1) {
        auto len = [](Vector2 v) { return std::hypot(double(v.x), double(v.y)); };
        if (layoutSubFolder.starts_with("1x"))
            s = len(KivoCardLoader::CARDSIZE_1X);
        else if (layoutSubFolder.starts_with("2x"))
            s = len(KivoCardLoader::CARDSIZE_2X);
        else if (layoutSubFolder.starts_with("3x"))
            s = len(KivoCardLoader::CARDSIZE_3X);
    }
    double d = s - std::hypot(double(matchWidthHeight.x), double(matchWidthHeight.y));
    // Pictures smaller than the card count three times as far off as larger ones.
    if (d < 0) d = -3 * d;
    // Against 102 x 152 (diagonal about 183.05), a 90 x 120 card (150) is 33.05 short, which
    // counts as 99.16 and gives 2147483548. The distance is never negative here, so the result
    // can't pass the int maximum; double is needed because float can't hold that maximum exactly.
    return int(std::nearbyint(2147483647.0 - d));
}

void KivoCardAssetNameList::ClearCaches() {
    suits_.clear();
    ranks_.clear();
}

std::vector<std::string> KivoCardAssetNameList::GetCardAssetNames(const std::string& formatString) {
    // The parsed parts are rebuilt only when the number of names differs. After changing a name in
    // place, call ClearCaches, or the old suit and rank stay in use.
    if (suits_.size() != cardAssetNames.size() || ranks_.size() != cardAssetNames.size()) {
        suits_.clear();
        ranks_.clear();
        for (const auto& n : cardAssetNames) {
            char suit = 0;
            int rank = 0;
            // Digits build the rank and the first other character becomes the suit: "h13" gives
            // 'h' and 1, then 1 * 10 + 3 = 13. Further letters are ignored.
            for (char c : n) {
                if (std::isdigit(static_cast<unsigned char>(c)))
                    rank = rank * 10 + (c - '0');
                else if (!suit)
                    suit = c;
            }
            suits_.push_back(suit);
            ranks_.push_back(rank);
        }
    }
    std::vector<std::string> out;
    out.reserve(cardAssetNames.size());
    // One output per card name, in list order; "{0}{1}_T" turns "s1" into "s1_T".
    for (size_t i = 0; i < cardAssetNames.size(); ++i)
        out.push_back(Format(formatString, std::string(1, suits_[i]), ranks_[i]));
    return out;
}

Shared<Texture> KivoCardDefinition::LoadAsset(const std::string& assetName) {
    // Tested before the suffix is added; otherwise an empty name would become ".png" and pass the
    // base class's own empty check.
    if (assetName.empty()) return nullptr;
    if (assetName.ends_with(".png")) return KivoResourceDefinition::LoadAsset(assetName);
    return KivoResourceDefinition::LoadAsset(assetName + ".png");
}

// Overwrites only the values passed in; the premium, temporary-unlock and reward flags keep what
// they had.
void KivoCardDefinition::PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive,
                                      bool isPuzzleUnlock, std::string bundleName, std::string resource,
                                      std::vector<KivoCardLayoutDefinition> layouts) {
    _uniqueId = id;
    name = std::move(displayName);
    _displayOrder = displayOrder;
    _isDefault = isDefault;
    _isActive = isActive;
    _isPuzzleUnlockOption = isPuzzleUnlock;
    assetBundleName = std::move(bundleName);
    resourceName = std::move(resource);
    definitions = std::move(layouts);
}

// resourceName serves as the format string here, not as a file name. Without a card list there are
// no names, so the default asset name is empty and loads as null.
std::vector<std::string> KivoCardFaceDefinition::GetResourceFileNames() const {
    if (!cardList) return {};
    return cardList->GetCardAssetNames(resourceName);
}

std::vector<std::string> KivoCardFaceDefinition::GetCustomizationUIAssetNames(int) const {
    if (!previewCards) return {};
    return previewCards->GetCardAssetNames(resourceName);
}

void KivoCardFaceDefinition::PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault,
                                          bool isActive, bool isPuzzleUnlock, std::string bundleName,
                                          std::string resource, std::vector<KivoCardLayoutDefinition> layouts,
                                          Shared<KivoCardAssetNameList> cardAssetNameList,
                                          Shared<KivoCardAssetNameList> cardPreviewPriority) {
    KivoCardDefinition::PopulateInfo(id, std::move(displayName), displayOrder, isDefault, isActive, isPuzzleUnlock,
                                     std::move(bundleName), std::move(resource), std::move(layouts));
    // Set only by this overload; the inherited one leaves both lists as they were.
    cardList = std::move(cardAssetNameList);
    previewCards = std::move(cardPreviewPriority);
}

// Takes whatever the bundle folder of the current layout holds, without consulting cardList, so
// the result need not line up with the card names. Identify pictures by name, not by index.
std::vector<Shared<Texture>> KivoCardFaceDefinition::LoadAllCardFaces() {
    std::vector<Shared<Texture>> out;
    auto bundle = AssetBundle::LoadFromFolder(BundleFolder(GetRelativeAssetBundlePath()));
    if (!bundle) return out;
    for (auto& t : bundle->LoadAllAssets<Texture>()) {
        if (!t) continue;
        // The atlas names its sprites after the pictures: "s1", "s1_T".
        auto slash = t->name.find_last_of('/');
        if (slash != std::string::npos) t->name = t->name.substr(slash + 1);
        out.push_back(t);
    }
    return out;
}

// The new, progress and lock members are not registered here.
REFLECT(KivoResourceDefinition) {
    r.Field("name", &KivoResourceDefinition::name);
    r.Field("_isDefault", &KivoResourceDefinition::_isDefault);
    r.Field("_isActive", &KivoResourceDefinition::_isActive);
    r.Field("_isUnlockableReward", &KivoResourceDefinition::_isUnlockableReward);
    r.Field("_isPuzzleUnlockOption", &KivoResourceDefinition::_isPuzzleUnlockOption);
    r.Field("_isTemporaryUnlockOption", &KivoResourceDefinition::_isTemporaryUnlockOption);
    r.Field("_isPremiumOption", &KivoResourceDefinition::_isPremiumOption);
    r.Field("assetBundleName", &KivoResourceDefinition::assetBundleName);
    r.Field("resourceName", &KivoResourceDefinition::resourceName);
    r.Field("_uniqueId", &KivoResourceDefinition::_uniqueId);
    r.Field("_displayOrder", &KivoResourceDefinition::_displayOrder);
}

REFLECT_STRUCT(KivoLayoutDefinition) {
    r.Field("layoutSubFolder", &KivoLayoutDefinition::layoutSubFolder);
    r.Field("targetLayout", &KivoLayoutDefinition::targetLayout);
}

// Layout structs list the two base fields again beside their own, so a field added to
// KivoLayoutDefinition has to be added to each of them.
REFLECT_STRUCT(KivoCardLayoutDefinition) {
    r.Field("layoutSubFolder", &KivoCardLayoutDefinition::layoutSubFolder);
    r.Field("targetLayout", &KivoCardLayoutDefinition::targetLayout);
    r.Field("customCardWidthHeight", &KivoCardLayoutDefinition::customCardWidthHeight);
}

REFLECT_STRUCT(KivoShadowLayoutDefinition) {
    r.Field("layoutSubFolder", &KivoShadowLayoutDefinition::layoutSubFolder);
    r.Field("targetLayout", &KivoShadowLayoutDefinition::targetLayout);
    r.Field("posOffset", &KivoShadowLayoutDefinition::posOffset);
    r.Field("emptyMiddlePercent", &KivoShadowLayoutDefinition::emptyMiddlePercent);
}

REFLECT_STRUCT(KivoResourceDimensionDefinition) {
    r.Field("layoutSubFolder", &KivoResourceDimensionDefinition::layoutSubFolder);
    r.Field("targetLayout", &KivoResourceDimensionDefinition::targetLayout);
    r.Field("resourceDimensions", &KivoResourceDimensionDefinition::resourceDimensions);
}

REFLECT(KivoCardAssetNameList) { r.Field("cardAssetNames", &KivoCardAssetNameList::cardAssetNames); }

// The layout template has no registration of its own, and the class names KivoResourceDefinition
// as its parent. Each concrete kind therefore registers its own definitions.
REFLECT(KivoCardDefinition) { r.Field("definitions", &KivoCardDefinition::definitions); }

REFLECT(KivoCardFaceDefinition) {
    r.Field("cardList", &KivoCardFaceDefinition::cardList);
    r.Field("previewCards", &KivoCardFaceDefinition::previewCards);
    r.Field("is4ColorCardFace", &KivoCardFaceDefinition::is4ColorCardFace);
}

REFLECT(KivoCardBackDefinition) {}
REFLECT(KivoCustomCardImageDefinition) {}
REFLECT(KivoCardShadowDefinition) { r.Field("definitions", &KivoCardShadowDefinition::definitions); }

REFLECT(KivoCardStackBackgroundDefinition) {
    r.Field("definitions", &KivoCardStackBackgroundDefinition::definitions);
    r.Field("backgroundAssetNames", &KivoCardStackBackgroundDefinition::backgroundAssetNames);
}

REFLECT(KivoAvatarDefinition) {}
