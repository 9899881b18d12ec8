/*
 * Holds the templates for the leagues screens in one data asset and hands them out through virtual
 * getters. Callers get a shared handle to a template, not a finished screen, and a subclass can
 * change where a template comes from by overriding its getter. The footer is chosen from a list by
 * layout, while a protected helper turns a list of asset references into typed components.
 */
#pragma once
#include <vector>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "util/assets/KivoAssetDefinitions.h"

class KivoLayout;

/// The templates of the leagues screens, made on first use or, when asked, as the leagues UI starts.
class TavoLeaguesLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoLeaguesLazyLoadingDefinitions, DataAsset)
  public:
    // Starts as true, so creating the templates up front is the default and an asset has to switch
    // it off to get creation on first use.
    bool shouldInstantiateAtStartup = true;
    Shared<Template> _leaguesHubControllerPrefab;
    std::vector<Shared<Template>> _leaguesHubFooterPrefabs;
    Shared<Template> _leaguesInfoPopupPrefab;
    Shared<Template> _leaguesPromotedPrefab;
    Shared<Template> _leaguesTallyBadgePrefab;
    Shared<Template> _badgeCollectionPrefab;
    Shared<Template> _badgeCollectionPopupPrefab;
    Shared<Template> _seasonsStartEndPrefab;
    Shared<Template> _leaguesAnimatedLeaguesBadgePrefab;
    Shared<Template> _seasonFTUEPrefab;
    Shared<Template> _seasonSummaryPrefab;
    Shared<Template> _seasonsSummaryBadgePrefab;
    Shared<Template> _seasonsSummaryTextAnimationPrefab;
    Shared<Template> leaguesRulesetPlayfieldVSControllerPrefab;
    Shared<Template> remindersAlternateMessageBoxPrefab;
    Shared<Template> _miniLeaguesHub;
    Shared<Template> championsLeaguesInfoController;
    Shared<Template> championTimeEndedPopupController;
    // A texture reference, unlike its neighbours, which are templates. It therefore has a
    // different type and cannot go through the same kind of getter.
    KivoStringBackedTextureAsset championFirstTimePointsPromotionPopupImage;

    // Use the getter rather than the field, because a subclass may override it and the field would
    // bypass that. A handle that was never set comes back empty, so check it before use. The
    // ruleset, reminders and champions entries have no getter in this class and are read as
    // fields.
    virtual Shared<Template> GetLeaguesHubControllerPrefab() const { return _leaguesHubControllerPrefab; }
    virtual Shared<Template> GetLeaguesInfoPopupPrefab() const { return _leaguesInfoPopupPrefab; }
    virtual Shared<Template> GetLeaguesPromotedPrefab() const { return _leaguesPromotedPrefab; }
    virtual Shared<Template> GetLeaguesTallyBadgePrefab() const { return _leaguesTallyBadgePrefab; }
    virtual Shared<Template> GetBadgeCollectionPrefab() const { return _badgeCollectionPrefab; }
    virtual Shared<Template> GetBadgeCollectionPopupPrefab() const { return _badgeCollectionPopupPrefab; }
    virtual Shared<Template> GetSeasonsStartEndPrefab() const { return _seasonsStartEndPrefab; }
    virtual Shared<Template> GetLeaguesAnimatedLeaguesBadgePrefab() const { return _leaguesAnimatedLeaguesBadgePrefab; }
    virtual Shared<Template> GetSeasonFTUEPrefab() const { return _seasonFTUEPrefab; }
    virtual Shared<Template> GetSeasonSummaryPrefab() const { return _seasonSummaryPrefab; }
    virtual Shared<Template> GetSeasonsSummaryBadgePrefab() const { return _seasonsSummaryBadgePrefab; }
    virtual Shared<Template> GetSeasonsSummaryTextAnimationPrefab() const { return _seasonsSummaryTextAnimationPrefab; }
    virtual Shared<Template> GetMiniLeaguesHubPrefab() const { return _miniLeaguesHub; }
    /// The first footer made for this layout; none when no footer fits.
    virtual Shared<Template> GetHubFooterForLayout(const KivoLayout& layout) const;

  protected:
    /// The templates of the list, in order, as their root's T; one that does not load is logged and skipped.
    template <class T>
    static std::vector<Ref<T>> LoadPrefabOptions(const std::vector<KivoStringBackedSceneObjectAsset>& options) {
        // Starts empty and grows only on success, so an empty list of options, or one where every
        // entry fails, returns an empty vector.
        std::vector<Ref<T>> loaded;
        for (const KivoStringBackedSceneObjectAsset& option : options) {
            Shared<Template> prefab = option.LoadFromResources<Template>();
            // Three failures end up as the same null: the asset did not load, the template is
            // empty, or its root has no T. The order of the tests matters, since root() is reached
            // only once the template is known to exist and to have content.
            T* component = prefab && !prefab->empty() ? prefab->root().GetComponent<T>() : nullptr;
            if (!component) {
                // The message names the wanted type T and not the entry that failed, so two
                // failures in one list log the same text.
                KivoLogger::LogError(
                    Format("Unable to load prefab {0} [leagues prefab list element]", T::StaticType().name()));
                // Skipping makes the result shorter than the input, so positions need not match.
                // With three options where the second fails, the result has two entries and the
                // third option sits at index 1.
                continue;
            }
            loaded.emplace_back(component);
        }
        return loaded;
    }
};
