#pragma once
#include <utility>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoLayout.h"

class KivoCrossPromoPlayMenuButtonPromo;
class KivoCrossPromoPlayMenuButtonUI;
class Node;
class Template;

/// Puts one promotion of the maker's other apps on top of the play menu, in every play-menu
/// layout, and sends the promotion's tracking links. Which promotion is current and when it may
/// show is the game's subclass's choice.
class KivoCrossPromoPlayMenuManager : public KivoSingletonManagerBehaviour<KivoCrossPromoPlayMenuManager> {
    CORVANE_OBJECT(KivoCrossPromoPlayMenuManager, KivoSingletonManagerBehaviour<KivoCrossPromoPlayMenuManager>)
  public:
    /// One template per play-menu layout; each root holds a KivoCrossPromoPlayMenuButtonUI.
    std::vector<Shared<Template>> layoutPrefabs;
    bool featureSupported = false;
    /// The button made in each layout, in the order the layouts were first met.
    std::vector<std::pair<KivoLayout, Ref<KivoCrossPromoPlayMenuButtonUI>>> activeInstances;
    Shared<KivoCrossPromoPlayMenuButtonPromo> currentPromo;

    ~KivoCrossPromoPlayMenuManager() override;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    static bool FeatureIsSupported();
    Shared<Template> GetPrefabForLayoutType(const KivoLayout& layout) const;
    void AttachCrossPromoButtonIfNeeded(const KivoLayout& layout, Node& layoutGroup);
    void DetachCrossPromoButton();
    bool IsCrossPromoButtonActive(const KivoLayout& layout) const;

    virtual bool ReadyToShowPromotion() { return true; }
    virtual void UpdatePromotionUI(KivoCrossPromoPlayMenuButtonUI& view);
    virtual void SetCrossPromoSecondaryIcon(KivoCrossPromoPlayMenuButtonUI& view);

    void TrySendQNXClickEvent();
    void TrySendQNXImpressionEvent();

  private:
    KivoCrossPromoPlayMenuButtonUI* FindInstance(const KivoLayout& layout) const;
};
