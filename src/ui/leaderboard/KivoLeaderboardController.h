#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Button;
class KivoBannerAd;
class Image;
class KivoBackgroundDimmer;
class KivoBadge;
class KivoButtonVisualDisable;
class KivoDealBase;
class KivoIStorageReader;
class KivoIStorageWriter;
class KivoNativeTextAtlas;
class KivoRESTRequest;
class KivoStateColors;
class KivoTMPButton;
class KivoToggleGroup;
class KivoWinDealLeaderboard;
class Label;
class RawImage;
class RectTransform;
class ScrollView;
class Texture;

/// One player's name cut out of the natively drawn names atlas.
class KivoWinningDealLeaderboardAliasRenderer : public Behaviour {
    CORVANE_OBJECT(KivoWinningDealLeaderboardAliasRenderer, Behaviour)
  public:
    Ref<RawImage> image;
    /// The height a name is shown at, in canvas units, so that names read like the row's text whatever
    /// size they were drawn at; 0 shows them at their size in pixels.
    float nameHeight = 0;
    /// `rect` in normalised texture coordinates; the image takes that part's size in pixels.
    void SetImageData(const Shared<Texture>& texture, const Rect& rect);
};

/// One row of a leaderboard: rank, name or date, value.
class KivoLeaderboardEntryElements : public Behaviour {
    CORVANE_OBJECT(KivoLeaderboardEntryElements, Behaviour)
  public:
    Ref<Image> highlightedBackground;
    Ref<Label> leftLabel;
    Ref<Label> middleLabel;
    Ref<Label> rightLabel;
    Ref<KivoWinningDealLeaderboardAliasRenderer> aliasRenderer;
    Shared<KivoStateColors> textColors;

    void SetHiglighted(bool highlighted);
    void SetLeftLabelText(const std::string& text);
    void SetRightLabelText(const std::string& text);
    /// Without an atlas the name is plain text; with one it is the atlas's picture of the name.
    void SetEntryName(const std::string& name, const KivoNativeTextAtlas* atlas);
};

/// One layout of the leaderboard screen: tabs, the list of rows, the player's best and the footer.
class KivoLeaderboardElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoLeaderboardElements, KivoMultiLayoutElementBase)
  public:
    Ref<KivoLeaderboardEntryElements> entryPrefab;
    /// The banner strip of the board; without it the board keeps no banner space.
    Ref<KivoBannerAd> bannerAdView;
    Ref<Label> headerLabel;
    Ref<Label> subHeaderLabel;
    Ref<KivoButtonVisualDisable> previousLeaderboardButton;
    Ref<KivoButtonVisualDisable> nextLeaderboardButton;
    Ref<Node> smhtwButtonContainer;
    Ref<KivoTMPButton> smhtwButton;
    Ref<KivoToggleGroup> leaderboardToggle;
    Ref<Node> personalBestParent;
    Ref<Label> personalBestHeader;
    Ref<Label> personalBestValueLabel;
    Ref<Node> smallerHeaderDivider;
    Ref<ScrollView> entryScrollView;
    Ref<RectTransform> entryContainer;
    Ref<Label> emptyMessageLabel;
    Ref<Node> footerTextContainer;
    std::vector<Ref<Label>> footerText;
    Ref<Button> closeButton;
    Ref<KivoTMPButton> nicknameButton;

    int32_t localLeaderboardType = 0;
    Shared<KivoDealBase> displayedDeal;
    std::vector<Ref<KivoLeaderboardEntryElements>> entries;
    std::vector<std::string> yourBestHeaders;
    std::vector<std::string> userAliases;
    std::string anonymousAlias;
    std::vector<Ref<KivoBadge>> toggleBadges;

    void SetUpForWinningDeals(const std::vector<std::string>& tabNames, const std::vector<std::string>& headers,
                              const std::vector<std::string>& aliases, const std::string& anonymous);
    void PrepareWinningDeal(const Shared<KivoDealBase>& deal);
    void PrepareLocal(int32_t kind, const std::vector<std::string>& tabNames);
    void BadgeTab(int index);
    void ClearTabBadges();
    void FillFromWinningDeal(int tabIndex, const KivoNativeTextAtlas* atlas);
    void FillFromLocal(int tabIndex);
    void HideEntryViews(bool showEmptyMessage);
    void SelectTab(int index);

  protected:
    void OnCreated() override;

  private:
    KivoLeaderboardEntryElements* EntryAt(size_t position);
    void HideRowsFrom(size_t position);
    void FitListToSlots(bool slotsShown);
    void ScrollToTopNextFrame();
    Task ScrollToTop();

    // The list's edges as the layout placed them, taken before the first fit.
    bool listOffsetsKept_ = false;
    Vector2 listOffsetMin_;
    Vector2 listOffsetMax_;
};

/// The standings of a deal: its three server leaderboards, or the player's own best results by
/// time scope. The last tab shown in each mode is remembered across runs.
class KivoLeaderboardController : public KivoMultiLayoutUI<KivoLeaderboardElements>,
                                  public KivoIPresentableUIView,
                                  public KivoIDimmableView,
                                  public KivoIBannerAdDisplayer,
                                  public KivoIPopup {
    CORVANE_OBJECT(KivoLeaderboardController, Behaviour)
  public:
    using Action = Delegate<void()>;
    enum class LeaderboardType : int32_t { Local = 0, WinningDeal = 1 };

    static constexpr int INVALID_LEADERBOARD_INDEX = -1;
    static constexpr int WINNING_DEAL_FIRST_PLAY_TOGGLE_INDEX = 0;
    static constexpr int WINNING_DEAL_SCORE_TOGGLE_INDEX = 1;
    static constexpr int WINNING_DEAL_MOVES_TOGGLE_INDEX = 2;
    static constexpr int LOCAL_LEADERBOARD_ALL_TIME_TOGGLE_INDEX = 0;
    static constexpr int LOCAL_LEADERBOARD_MONTH_TOGGLE_INDEX = 1;
    static constexpr int LOCAL_LEADERBOARD_WEEK_TOGGLE_INDEX = 2;
    static constexpr const char* LAST_WINNING_DEAL_TAB_KEY = "LastWinningDealLeaderboardTabShown";
    static constexpr const char* LAST_LOCAL_TAB_KEY = "LastLocalLeaderboardTabShown";

    static int32_t lastSelectedWinningDealLeaderboardIndex;
    static int32_t lastSelectedLocalLeaderboardIndex;

    Action closeCB;
    bool _onlyDimTablet = true;
    Ref<KivoBackgroundDimmer> _dimmer;
    LeaderboardType leaderboardType = LeaderboardType::WinningDeal;
    int32_t numTabs = 0;
    int32_t selectedLeaderboardIndex = INVALID_LEADERBOARD_INDEX;
    std::vector<std::string> playerAliases;
    Shared<KivoRESTRequest> pendingRESTRequest;
    uint32_t loadingOperationId = 0;
    int32_t leaderboardsChangeCount = 0;
    std::shared_ptr<KivoNativeTextAtlas> aliasAtlas;

    const Shared<KivoDealBase>& currentDeal() const { return currentDeal_; }
    void setCurrentDeal(Shared<KivoDealBase> deal) { currentDeal_ = std::move(deal); }

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetHeaderText(const std::string& text);
    void SetSubHeaderText(const std::string& text);
    void SetEmptyLeaderboardMessage(const std::string& text);
    void SetCloseButtonText(const std::string& text);
    void SetOnCloseButtonPressed(Action action);
    void SetOnSMHTWButtonPressed(Action action);
    void ShowSMHTWButton(bool show);
    void SetNicknameButtonPressed();
    void SetUpForWinningDeals(const std::vector<std::string>& tabNames, const std::vector<std::string>& yourBestHeaders,
                              const std::vector<std::string>& aliases, const std::string& anonymousAlias);
    void PopulateWithWinningDeal(const Shared<KivoDealBase>& deal);
    void PopulateWithLocalLeaderboard(int32_t localLeaderboardType, const std::vector<std::string>& tabNames);
    void ShowLeaderboardWithIndex(int index);
    void OnLeaderboardSelectionChanged(int index);
    void ShowPreviousLeaderboard();
    void ShowNextLeaderboard();
    void RefreshWithDailyChallengeForDate(const DateTime& date);
    void HideEntryViews(bool showEmptyMessage);
    std::vector<std::string> GetAllNamesForLeaderboard(const KivoWinDealLeaderboard& leaderboard) const;

    static void LoadMyData(KivoIStorageReader& reader);
    static void SaveMyData(KivoIStorageWriter& writer);

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return true; }
    // The close action, once, as the back key runs it.
    void ViewDismissedByClickingDimmer() override { HandleBackButtonPressed(); }

    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) override;
    void HideBannerAd() override;
    std::string GetBannerTrackingName() override;
    bool IsCovering();

  protected:
    void OnDestroyed() override;

  private:
    void OnAliasAtlasCreated(std::shared_ptr<KivoNativeTextAtlas> atlas);
    void ShowDayWithOffset(int days);
    void CancelPendingRequest();
    Shared<KivoWinDealLeaderboard> LeaderboardForTab(int index) const;
    Shared<KivoDealBase> currentDeal_;
    int atlasRequestTab_ = INVALID_LEADERBOARD_INDEX;
};
ENUM_NAMES(KivoLeaderboardController::LeaderboardType, Local, WinningDeal)
