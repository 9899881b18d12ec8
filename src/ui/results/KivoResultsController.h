#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "engine/base/Delegate.h"
#include "ui/results/KivoResultsElements.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Image;
class KivoUIGraphicColorTweener;

/// The framework's end-of-deal screen. Every operation runs on every layout, so a rotation shows
/// the same state; the screen destroys itself once dismissed.
class KivoResultsController : public KivoMultiLayoutUI<KivoResultsElements>, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoResultsController, Behaviour)
  public:
    using Action = Delegate<void()>;
    using Section = KivoResultsElements::ModularContentSection;
    using Placement = KivoResultsElements::ModularContentPlacement;

    /// Content another feature put into the screen; it follows the screen's life.
    class IModularContent {
      public:
        virtual ~IModularContent() = default;
        virtual void Init(KivoResultsController& controller) = 0;
        virtual void ContainerWasShown(KivoResultsController& controller) = 0;
        virtual void ContainerWillBeDismissed(KivoResultsController& controller) = 0;
        virtual void ContainerWasDismissed(KivoResultsController& controller) = 0;
        virtual void DoUpdate(KivoTimeVals timeVals) = 0;
    };

    static constexpr float CONGRATULATIONS_ANIMATION_DURATION = 0.55f;
    static constexpr float GAME_RESULTS_TRAY_SMALL_PHONE_CUTOFF = 1.75f;

    Ref<Image> background;
    Color backgroundColor;
    Shared<KivoUIGraphicColorTweener> backgroundTweener;
    Action delOnButtonOnePressed;
    Action delOnButtonTwoPressed;
    int32_t prevTimeLeftSeconds = 0;
    std::string timeLeftSB;
    std::string timeLeftLabelString;
    float secondsSinceLastTimeSync = std::numeric_limits<float>::max();
    float approxSecondsToRefreshTime = std::numeric_limits<float>::max();
    std::vector<Shared<Template>> alternatePrefabsForCrossPromoTraySupport;
    bool usingAlternatePrefabs = false;
    KivoCrossPromoResultScreenTray* resultsScreenCrossPromoTray() const;
    /// The inserted content components, each also an IModularContent.
    std::vector<Ref<Component>> _modularContents;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void SetPerformNewRecordAnimations(bool perform);
    void SetHeaderText(const std::string& text);
    void SetSubHeadersEnabled(bool enabled);
    virtual void SetSubHeaderText(const std::string& text, bool newHighScore);
    void SetInfoText(const std::string& text);
    void SetInfoDescriptionText(const std::string& text);
    void InsertTableEntries(const KivoResultsData& data);
    void SetupButtonOne(const std::string& text, Action action);
    void SetupButtonTwo(const std::string& text, Action action);
    void OnButtonOnePressed();
    void OnButtonTwoPressed();
    void SetResultIcon(KivoResultIcons icon);
    void SetupLeaderboardButton(int completedCount, Action action, LeaderboardImages picture);
    void SetupPuzzlePieceButton(Action action);
    void SetPuzzlePieceTimerEnabled(bool enabled);
    void SetupForBrainTraining(Action action);
    void ConfigureJigsawEventResults(const Shared<Texture>& pieceImage, Action buttonAction, int pieceCount,
                                     bool isDailyChallenge);
    virtual void SetNextDealButtonFlashing(bool flashing);
    /// The largest promotion image over the templates of that device.
    Vector2 GetResultsPromoImageSize(int32_t device) const;
    void SetCrossPromoTrayAutoScrolling(bool on);
    void SetTrayOpenAnimTypeSelector(ResultsTrayOpenAnimTypeSelector selector);
    /// Bounce or glide, evenly, drawn from the frame count.
    static ResultsTrayOpenAnimType SelectResultsCrossPromoTrayOpenAnimType(
        KivoCrossPromoTrayScrollingResultsElement& tray);
    bool ResultsFrameRateBlocker() { return true; }

    /// Inserts a feature's content into one section of every layout; a copy carrying a `T` that is
    /// modular content then follows the screen's life.
    template <class T>
    void AttachCustomContent(Section section, Placement placement, const std::vector<Shared<Template>>& prefabs,
                             std::function<void(Node&)> onCreated = {}) {
        AttachCustomContentOf(T::StaticType(), section, placement, prefabs, std::move(onCreated));
    }
    void AttachCustomContentOf(const TypeInfo& type, Section section, Placement placement,
                               const std::vector<Shared<Template>>& prefabs, std::function<void(Node&)> onCreated);
    /// The first template made for this element's device, orientation, platform and aspect ratio.
    static Shared<Template> GetEligiblePrefabForLayout(const std::vector<Shared<Template>>& prefabs,
                                                       const KivoResultsElements& element);

    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

  protected:
    void OnDestroyed() override;

  private:
    void UpdateCountdown(float realDelta);
    void StartBackgroundFade(const Color& from, const Color& to);
    void StopBackgroundFade(bool toEnd = false);
    void RemoveBlocker();
    /// Whether the shown layout has room for the results tray.
    bool CurrentLayoutSupportsTray() const;
    bool UseAlternatePrefabs() const;
    bool AnyPromotionButtonReady();
    void LiftContentsForTray(KivoCrossPromoResultScreenTray& tray);
    bool blockerRegistered_ = false;
};
