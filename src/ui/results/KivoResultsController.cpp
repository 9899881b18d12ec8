/*
 * Runs the results screen from set-up to removal, over several layouts of the same content. Init
 * may swap in prefabs that leave room for the cross-promo tray, then prepares the layouts; the
 * setters copy text, buttons and icons to all of them through ForEachLayout. The View callbacks
 * follow in order: will be shown, was shown, will be dismissed, was dismissed, the last destroying
 * the node. They drive the backdrop fade, the tray, the frame-rate blocker and the inserted
 * contents in _modularContents, while DoUpdate advances the countdown to midnight.
 */
#include "ui/results/KivoResultsController.h"

#include <cmath>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

namespace {
/// "Next piece in " before the countdown.
constexpr auto TIME_LEFT_PREFIX = LocKey::Kivo(static_cast<int32_t>(0xD2CCC834u));
constexpr const char* COUNTDOWN_COLOR_TAG = "<color=#34D82B>";
// Between clock reads the countdown runs on frame deltas; each read removes the drift they have
// gathered.
constexpr float SECONDS_BETWEEN_CLOCK_READS = 10;

// Null when there is no game manager, so callers must test the result before asking for a deal.
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}
}  // namespace

REFLECT(KivoResultsController) {
    using C = KivoResultsController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("background", &C::background);
    r.Field("alternatePrefabsForCrossPromoTraySupport", &C::alternatePrefabsForCrossPromoTraySupport);
    r.Op("OnButtonOnePressed", &C::OnButtonOnePressed);
    r.Op("OnButtonTwoPressed", &C::OnButtonTwoPressed);
}

// ---------------------------------------------------------------- life

void KivoResultsController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The swap comes before the base Init so that layoutPrefabs is final by the time the base
    // class starts. Each alternate replaces the prefabs with exactly its device and orientation;
    // if two alternates share that pair, the later one wins. The flag turns true only on a real
    // replacement, and CurrentLayoutSupportsTray relies on that.
    usingAlternatePrefabs = false;
    if (UseAlternatePrefabs())
        for (const Shared<Template>& alternate : alternatePrefabsForCrossPromoTraySupport) {
            const KivoResultsElements* swap = TemplateElement(alternate);
            if (!swap) continue;
            for (Shared<Template>& prefab : layoutPrefabs) {
                const KivoResultsElements* element = TemplateElement(prefab);
                if (!element || element->layoutType().device != swap->layoutType().device ||
                    element->layoutType().orientation != swap->layoutType().orientation)
                    continue;
                prefab = alternate;
                usingAlternatePrefabs = true;
            }
        }
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoResultsElements& e) {
        e.InitElements();
        // The listeners go to the controller's own methods, which look up the stored action at
        // press time. SetupButtonOne and SetupButtonTwo can therefore change an action later
        // without touching the buttons.
        if (e.buttonOne) e.buttonOne->onClick.AddListener({this, &KivoResultsController::OnButtonOnePressed});
        if (e.buttonTwo) e.buttonTwo->onClick.AddListener({this, &KivoResultsController::OnButtonTwoPressed});
    });
    // Taken before any fade alters the image, since ViewWillBeShown uses it as the colour to fade
    // to.
    if (background) backgroundColor = background->color();
    // Asked once, before the loop switches any container on or off, so the layouts all follow the
    // same answer.
    const bool promotionReady = AnyPromotionButtonReady();
    ForEachLayout([promotionReady](KivoResultsElements& e) {
        if (promotionReady && e.crossPromoButtonContainer && e.crossPromoButton) {
            e.crossPromoButtonContainer->SetActive(true);
            e.crossPromoButton->node().SetActive(true);
            e.crossPromoButton->Init();
        } else if (e.crossPromoButtonContainer) {
            e.crossPromoButtonContainer->SetActive(false);
        }
    });
    if (KivoResultsElements* current = currentlyDisplayedElement()) current->PlaceLeaderboardButton();
    timeLeftLabelString = KivoLocalization::Get(TIME_LEFT_PREFIX);
    // An empty builder makes the first UpdateCountdown write its text even if the second equals
    // prevTimeLeftSeconds.
    timeLeftSB.clear();
    // Room for the longest text, so the builder never grows while the countdown runs.
    timeLeftSB.reserve(timeLeftLabelString.size() + std::string_view("<color=#34D82B>000:00:00").size());
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The streak shows for a current deal of any type but Multi, and not at all without a deal.
    const bool streak = deal && KivoDailyStreakManager::IsFeatureAvailable() && deal->type != KivoDealBase::Type::Multi;
    ForEachLayout([streak](KivoResultsElements& e) {
        if (!e.dailyStreakContainer) return;
        e.dailyStreakContainer->node().SetActive(streak);
        if (streak) e.dailyStreakContainer->ConfigureUITracker(false);
    });
}

void KivoResultsController::DoUpdate(KivoTimeVals timeVals) {
    UpdateCountdown(timeVals.deltaRealTime());
    // A content object may end the screen from its update: walk a copy.
    const std::vector<Ref<Component>> contents = _modularContents;
    // The cast of a null pointer gives null, so an entry without a component is skipped.
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->DoUpdate(timeVals);
}

// Subtracts the frame's real time, and once more than ten seconds have gathered reads the clock
// again. Midnight is the start of the next date, so at 23:59:30 a read gives 30 seconds. At zero
// the value is held there, so the text cannot show a negative time.
void KivoResultsController::UpdateCountdown(float realDelta) {
    secondsSinceLastTimeSync += realDelta;
    approxSecondsToRefreshTime -= realDelta;
    if (approxSecondsToRefreshTime <= 0) {
        approxSecondsToRefreshTime = 0;
    } else if (secondsSinceLastTimeSync > SECONDS_BETWEEN_CLOCK_READS) {
        const DateTime now = KivoDateTime::Now();
        const DateTime midnight = now.date().AddDays(1);
        approxSecondsToRefreshTime = static_cast<float>(KivoDateTime::RealTimeUntil(midnight).totalSeconds());
        secondsSinceLastTimeSync = 0;
    }
    // Truncation drops the fraction: 59.9 and 59.2 both give 59, so the text is built and sent to
    // the layouts about once a second rather than on each frame.
    const int32_t whole = static_cast<int32_t>(approxSecondsToRefreshTime);
    if (whole == prevTimeLeftSeconds && !timeLeftSB.empty()) return;
    prevTimeLeftSeconds = whole;
    timeLeftSB.clear();
    timeLeftSB += timeLeftLabelString;
    timeLeftSB += COUNTDOWN_COLOR_TAG;
    KivoLocalization::AppendTimeStringHours(whole, timeLeftSB);
    const std::string text = timeLeftSB;
    ForEachLayout([&](KivoResultsElements& e) { e.SetTimeLeftSB(text); });
}

void KivoResultsController::ViewWillBeShown() {
    StartBackgroundFade(Color(0, 0, 0, 0), backgroundColor);
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    const bool daily = deal && deal->type == KivoDealBase::Type::Daily;
    Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
    // Compares calendar dates, not elapsed hours: with an install at 23:50, 00:10 the next day
    // already counts as past the install day.
    const bool pastInstallDay = gm && gm->freshInstallDateTime.date() != KivoDateTime::Now().date();
    // A countdown only to a piece that a later day can bring.
    const bool puzzleManagerAllows = puzzles && (puzzles->ShouldAwardPuzzleDayOne() || pastInstallDay) &&
                                     puzzles->HasIncompletePuzzles() && !puzzles->CanAwardNewPieceNow() &&
                                     puzzles->ShouldShowPuzzlePieceVisuals();
    // The timer is hidden for the daily deal, and also when a piece can be awarded now, as there
    // is then nothing to wait for. A missing manager turns it off too.
    SetPuzzlePieceTimerEnabled(!daily && gm && gm->PuzzleFeaturesEnabled() && ui &&
                               ui->shouldShowPuzzlePieceTimerOnResultsScreen && puzzleManagerAllows);
    // The flag keeps a second showing from registering the blocker twice and tells RemoveBlocker
    // whether there is anything to undo.
    if (gm && !blockerRegistered_) {
        gm->AddFrameRateLimiterBlocker({this, &KivoResultsController::ResultsFrameRateBlocker});
        blockerRegistered_ = true;
    }
    // The tray is attached even if the current layout has no room for it. HandleScreenSizeChanged
    // acts only on an attached tray, so a later rotation to a supporting layout can still show it.
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray(); tray && tray->IsResultScreenTrayReady()) {
        tray->AttachCrossPromoTray();
        if (CurrentLayoutSupportsTray()) {
            LiftContentsForTray(*tray);
            tray->SetTrayOpenAnimTypeSelector(SelectResultsCrossPromoTrayOpenAnimType);
        }
    }
    const bool tablet = ui && ui->isTablet();
    ForEachLayout([tablet](KivoResultsElements& e) {
        e.SetNextDealButtonImage(tablet ? ButtonImages::GreenTab : ButtonImages::GreenPhone);
    });
}

void KivoResultsController::ViewWasShown() {
    // The screen may slide in faster than the backdrop fades: the backdrop ends at its colour.
    StopBackgroundFade(true);
    // Must follow the layouts' set-up, as it asks the displayed one whether its jigsaw button
    // already flashes.
    SetNextDealButtonFlashing(true);
    ForEachLayout([](KivoResultsElements& e) { e.StartRecordStars(); });
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray();
        tray && tray->IsResultScreenTrayReady() && CurrentLayoutSupportsTray()) {
        tray->UpdateTrayOpenedPosition(false);
        tray->OpenCrossPromoTray(false);
    }
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWasShown(*this);
}

void KivoResultsController::ViewWillBeDismissed() {
    // Starts from the colour on screen, not from backgroundColor, so a dismissal in the middle of
    // the opening fade causes no jump.
    if (background) StartBackgroundFade(background->color(), Color(0, 0, 0, 0));
    SetNextDealButtonFlashing(false);
    if (AnyPromotionButtonReady()) {
        // Buttons of the active layouts are gathered first, and their actions run after the walk
        // over the layouts has ended. The impressions go out before the reload, so they belong to
        // the ads that were on screen.
        std::vector<Ref<KivoCrossPromoButton>> shown;
        ForEachLayout([&shown](KivoResultsElements& e) {
            if (e.node().activeInHierarchy() && e.crossPromoButton) shown.push_back(e.crossPromoButton);
        });
        for (const Ref<KivoCrossPromoButton>& button : shown)
            if (button) button->ImpressionAction();
        KivoAnalyticsManager::LogEvent(1, "CongratsCrossPromotionShown");
        if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
            for (const Ref<KivoCrossPromoButton>& button : shown)
                if (button) manager->ReloadCrossPromoAd(button->crossPromoTag);
    }
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray()) tray->DetachCrossPromoTray();
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWillBeDismissed(*this);
}

void KivoResultsController::ViewWasDismissed() {
    // The blocker and the fade both refer to this controller, so they go before the node does.
    // Destroy comes last, after the contents have had their final callback.
    RemoveBlocker();
    StopBackgroundFade();
    ForEachLayout([](KivoResultsElements& e) { e.StopRecordStars(); });
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWasDismissed(*this);
    Destroy(&node());
}

// Covers a controller destroyed without a dismissal. After a normal one both calls find nothing
// left and return.
void KivoResultsController::OnDestroyed() {
    RemoveBlocker();
    StopBackgroundFade();
}

void KivoResultsController::RemoveBlocker() {
    if (!blockerRegistered_) return;
    // Cleared even if the game manager is already gone, so a second call does nothing.
    blockerRegistered_ = false;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoResultsController::ResultsFrameRateBlocker});
}

void KivoResultsController::StartBackgroundFade(const Color& from, const Color& to) {
    StopBackgroundFade();
    if (!background) return;
    Ref<KivoTweenManager> tweens = KivoTweenManager::instance();
    // The end callback drops the pointer to a pooled tween, so a later StopBackgroundFade does not
    // remove a tween that the pool may have handed to someone else.
    backgroundTweener = KivoUIGraphicColorTweener::GetPooledTween(
        from, to, Ref<Graphic>(background.get()), CONGRATULATIONS_ANIMATION_DURATION, 0,
        KivoTweenerBase::TweenEasing::IOSEaseOut, {this, [this] { backgroundTweener = nullptr; }});
    // Without a tween the backdrop takes its final colour at once.
    if (tweens && backgroundTweener)
        tweens->StartTween(backgroundTweener);
    else
        background->setColor(to);
}

void KivoResultsController::StopBackgroundFade(bool toEnd) {
    if (!backgroundTweener) return;
    // The member is cleared before the removal, so an end callback run by RemoveTweener finds it
    // already null; the local reference keeps the tween alive until the call returns.
    Shared<KivoUIGraphicColorTweener> tween = backgroundTweener;
    backgroundTweener = nullptr;
    if (Ref<KivoTweenManager> tweens = KivoTweenManager::instance()) tweens->RemoveTweener(tween, toEnd, false);
}

void KivoResultsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base class handles the change first, and the displayed element is asked for afterwards.
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (KivoResultsElements* current = currentlyDisplayedElement()) current->PlaceLeaderboardButton();
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray();
        tray && tray->IsResultScreenTrayReady() && tray->trayIsAttached()) {
        const bool supported = CurrentLayoutSupportsTray();
        if (supported) {
            tray->UpdateTrayOpenedPosition(false);
            LiftContentsForTray(*tray);
        }
        // Called in both cases: a layout without room hides the attached tray, and a return to one
        // with room shows it again.
        tray->UpdateCrossPromoTrayVisibility(supported);
    }
}

// Back does the same as button one. It reports the press as handled even when no action is set.
bool KivoResultsController::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(delOnButtonOnePressed);
    return true;
}

KivoPresentationParams* KivoResultsController::GetPresentationParams() {
    KivoResultsElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoResultsController::GetPresentationTarget() {
    KivoResultsElements* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

// ---------------------------------------------------------------- filling

void KivoResultsController::SetPerformNewRecordAnimations(bool perform) {
    // This and the setters below write to all layouts, not just the displayed one, so a rotation
    // finds the other layout already filled. They need the layouts to exist, so Init comes first.
    ForEachLayout([perform](KivoResultsElements& e) { e.performNewRecordAnimations = perform; });
}

void KivoResultsController::SetHeaderText(const std::string& text) {
    ForEachLayout([&](KivoResultsElements& e) { e.SetHeaderText(text); });
}

void KivoResultsController::SetSubHeadersEnabled(bool enabled) {
    ForEachLayout([enabled](KivoResultsElements& e) { e.SetSubHeadersEnabled(enabled); });
}

void KivoResultsController::SetSubHeaderText(const std::string& text, bool newHighScore) {
    ForEachLayout([&](KivoResultsElements& e) { e.SetSubHeaderText(text, newHighScore); });
}

void KivoResultsController::SetInfoText(const std::string& text) {
    ForEachLayout([&](KivoResultsElements& e) { e.SetInfoText(text); });
}

void KivoResultsController::SetInfoDescriptionText(const std::string& text) {
    ForEachLayout([&](KivoResultsElements& e) { e.SetInfoDescriptionText(text); });
}

void KivoResultsController::InsertTableEntries(const KivoResultsData& data) {
    ForEachLayout([&](KivoResultsElements& e) { e.InsertTableEntries(data); });
}

// Replaces the earlier action, whereas SetupPuzzlePieceButton adds a listener with each call.
void KivoResultsController::SetupButtonOne(const std::string& text, Action action) {
    delOnButtonOnePressed = std::move(action);
    ForEachLayout([&](KivoResultsElements& e) { e.SetButtonText(e.buttonOne.get(), text); });
}

void KivoResultsController::SetupButtonTwo(const std::string& text, Action action) {
    delOnButtonTwoPressed = std::move(action);
    ForEachLayout([&](KivoResultsElements& e) { e.SetButtonText(e.buttonTwo.get(), text); });
}

void KivoResultsController::OnButtonOnePressed() { DelegateExtensions::InvokeNullCheck(delOnButtonOnePressed); }

void KivoResultsController::OnButtonTwoPressed() { DelegateExtensions::InvokeNullCheck(delOnButtonTwoPressed); }

void KivoResultsController::SetResultIcon(KivoResultIcons icon) {
    ForEachLayout([icon](KivoResultsElements& e) { e.SetResultIcon(icon); });
}

void KivoResultsController::SetupLeaderboardButton(int completedCount, Action action, LeaderboardImages picture) {
    // The action is captured by value because the press comes long after this call. The badge goes
    // from all layouts before the action runs, so it does not reappear after a rotation.
    Delegate<void()> wrapped{this, [this, action] {
                                 ForEachLayout([](KivoResultsElements& e) { e.RemoveLeaderboardBadge(); });
                                 DelegateExtensions::InvokeNullCheck(action);
                             }};
    ForEachLayout([&](KivoResultsElements& e) { e.SetupLeaderboardButton(completedCount, wrapped, picture); });
}

void KivoResultsController::SetupPuzzlePieceButton(Action action) {
    ForEachLayout([&](KivoResultsElements& e) {
        if (e.puzzlePieceButton) e.puzzlePieceButton->onClick.AddListener(action);
    });
}

void KivoResultsController::SetPuzzlePieceTimerEnabled(bool enabled) {
    ForEachLayout([enabled](KivoResultsElements& e) {
        if (e.puzzlePieceTimerContainer) e.puzzlePieceTimerContainer->SetActive(enabled);
    });
}

void KivoResultsController::SetupForBrainTraining(Action action) {
    ForEachLayout([&](KivoResultsElements& e) { e.SetupForBrainTraining(action); });
}

void KivoResultsController::ConfigureJigsawEventResults(const Shared<Texture>& pieceImage, Action buttonAction,
                                                        int pieceCount, bool isDailyChallenge) {
    ForEachLayout([&](KivoResultsElements& e) {
        e.ConfigureJigsawEventResults(pieceImage, buttonAction, pieceCount, isDailyChallenge);
    });
}

void KivoResultsController::SetNextDealButtonFlashing(bool flashing) {
    KivoResultsElements* current = currentlyDisplayedElement();
    // A flashing jigsaw button takes precedence, so two buttons do not compete for attention. The
    // displayed layout decides for all of them; a request to stop flashing passes through
    // unchanged.
    const bool effective = flashing && !(current && current->IsJigsawResultsButtonFlashing());
    ForEachLayout([effective](KivoResultsElements& e) { e.SetNextDealButtonFlashing(effective); });
}

// Takes the largest width and the largest height separately, so the result may match no single
// prefab: 300x100 and 200x150 give 300x150. It reads the prefabs rather than their copies, and
// gives 0x0 if none fits the device.
Vector2 KivoResultsController::GetResultsPromoImageSize(int32_t device) const {
    Vector2 size{0, 0};
    for (const Shared<Template>& prefab : layoutPrefabs) {
        const KivoResultsElements* element = TemplateElement(prefab);
        if (!element || !KivoLayout::IsMatch(element->layoutType().device, device)) continue;
        const Vector2 s = element->GetCrossPromoResultsImageSize();
        size.x = std::max(size.x, s.x);
        size.y = std::max(size.y, s.y);
    }
    return size;
}

void KivoResultsController::SetCrossPromoTrayAutoScrolling(bool on) {
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray()) tray->SetAutoScrolling(on);
}

void KivoResultsController::SetTrayOpenAnimTypeSelector(ResultsTrayOpenAnimTypeSelector selector) {
    if (KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray())
        tray->SetTrayOpenAnimTypeSelector(std::move(selector));
}

ResultsTrayOpenAnimType KivoResultsController::SelectResultsCrossPromoTrayOpenAnimType(
    KivoCrossPromoTrayScrollingResultsElement&) {
    // The frame number is the seed, so repeated calls within one frame pick the same animation.
    Random random(static_cast<uint64_t>(Time::frameCount()));
    return random.Range(0, 2) == 0 ? ResultsTrayOpenAnimType::Bounce : ResultsTrayOpenAnimType::Scroll;
}

KivoCrossPromoResultScreenTray* KivoResultsController::resultsScreenCrossPromoTray() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->resultsScreenCrossPromoTray.get() : nullptr;
}

// Needs the manager's switch, at least one alternate and a tray that is ready. The aspect ratio
// matters on phones alone; other devices pass without that test.
bool KivoResultsController::UseAlternatePrefabs() const {
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    if (!manager || !manager->useAlternateResultScreenUIForCrossPromoTray ||
        alternatePrefabsForCrossPromoTraySupport.empty())
        return false;
    KivoCrossPromoResultScreenTray* tray = resultsScreenCrossPromoTray();
    if (!tray || !tray->IsResultScreenTrayReady()) return false;
    return KivoUIManagerBase::currentLayout().device != static_cast<int32_t>(LayoutDevices::Phone) ||
           KivoUtil::GetScreenAspectRatio() >= GAME_RESULTS_TRAY_SMALL_PHONE_CUTOFF;
}

// Tablets have room in either orientation. Elsewhere, a layout that is not portrait needs the
// alternate prefabs, while portrait depends on the screen being tall enough: 1080x2400 gives about
// 2.22 to compare with the cutoff. The width test prevents a division by zero.
bool KivoResultsController::CurrentLayoutSupportsTray() const {
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    if (KivoLayout::IsMatch(layout.device, static_cast<int32_t>(LayoutDevices::Tablet))) return true;
    if (layout.orientation != static_cast<int32_t>(LayoutOrientations::Portrait)) return usingAlternatePrefabs;
    const float width = static_cast<float>(Camera::screenWidth());
    return width > 0 && static_cast<float>(Camera::screenHeight()) / width >= GAME_RESULTS_TRAY_SMALL_PHONE_CUTOFF;
}

bool KivoResultsController::AnyPromotionButtonReady() {
    bool ready = false;
    ForEachLayout([&ready](KivoResultsElements& e) {
        // Buttons in inactive layouts do not count, so a layout that is not on screen cannot make
        // the result true.
        if (e.node().activeInHierarchy() && e.crossPromoButton && e.crossPromoButton->IsCrossPromoButtonReady())
            ready = true;
    });
    return ready;
}

void KivoResultsController::LiftContentsForTray(KivoCrossPromoResultScreenTray& tray) {
    KivoResultsElements* current = currentlyDisplayedElement();
    if (!current || !current->contentsContainer) return;
    const Vector2 at = current->contentsContainer->anchoredPosition();
    // Sets the height outright rather than adding to it, so repeated calls do not push the
    // contents further up: a tray 200 high gives y = 100 each time. The x position is kept.
    current->contentsContainer->setAnchoredPosition({at.x, tray.GetResultsTrayHeight(true) / 2});
}

// ---------------------------------------------------------------- inserted content

Shared<Template> KivoResultsController::GetEligiblePrefabForLayout(const std::vector<Shared<Template>>& prefabs,
                                                                   const KivoResultsElements& element) {
    const KivoLayout& layout = element.layoutType();
    // The first prefab that matches in all four respects wins, so the order of the list is its
    // priority. Empty prefabs and those without a layout element are passed over; the result is
    // empty if nothing matches.
    for (const Shared<Template>& prefab : prefabs) {
        if (!prefab || prefab->empty()) continue;
        const KivoIMultiLayoutElement* found = nullptr;
        prefab->root().ForEachComponent([&](Component& c) {
            // The first layout element found speaks for the whole prefab; later ones are ignored.
            if (!found) found = dynamic_cast<const KivoIMultiLayoutElement*>(&c);
        });
        if (!found) continue;
        const KivoLayout& t = found->layoutType();
        if (t.IsDeviceMatch(layout.device) && t.IsOrientationMatch(layout.orientation) &&
            t.IsPlatformMatch(layout.platform) && t.IsAspectRatioMatch(layout.aspectRatio))
            return prefab;
    }
    return {};
}

// Each layout gets its own copy, made from the prefab that fits it. A layout without a fitting
// prefab logs an error and is skipped, and the others still get theirs.
void KivoResultsController::AttachCustomContentOf(const TypeInfo& type, Section section, Placement placement,
                                                  const std::vector<Shared<Template>>& prefabs,
                                                  std::function<void(Node&)> onCreated) {
    ForEachLayout([&](KivoResultsElements& e) {
        Shared<Template> prefab = GetEligiblePrefabForLayout(prefabs, e);
        if (!prefab) {
            KivoLogger::LogError("Could not find eligible prefab for header insertion of results screen.");
            return;
        }
        Node* copy = e.AttachCustomContent(section, placement, prefab);
        if (!copy) return;
        // The component of the requested type must implement IModularContent. Otherwise the copy
        // stays out of _modularContents and gets no updates or container callbacks.
        Component* component = copy->GetComponent(type);
        auto* modular = dynamic_cast<IModularContent*>(component);
        if (!modular) return;
        // The content knows its container before onCreated fills it, and joins the list last, so
        // the updates and callbacks reach it only once it is set up.
        modular->Init(*this);
        if (onCreated) onCreated(*copy);
        _modularContents.emplace_back(component);
    });
}
