#include "ui/results/KivoResultsController.h"

#include <cmath>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
/// "Next piece in " before the countdown.
constexpr auto TIME_LEFT_PREFIX = LocKey::Kivo(static_cast<int32_t>(0xD2CCC834u));
constexpr const char* COUNTDOWN_COLOR_TAG = "<color=#34D82B>";
constexpr float SECONDS_BETWEEN_CLOCK_READS = 10;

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
    usingAlternatePrefabs = false;
    // TODO(connected): swap in alternatePrefabsForCrossPromoTraySupport when the cross-promotion manager asks for
    // the alternate screen and the results tray is ready; without that manager the normal layouts stay
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoResultsElements& e) {
        e.InitElements();
        if (e.buttonOne) e.buttonOne->onClick.AddListener({this, &KivoResultsController::OnButtonOnePressed});
        if (e.buttonTwo) e.buttonTwo->onClick.AddListener({this, &KivoResultsController::OnButtonTwoPressed});
    });
    if (background) backgroundColor = background->color();
    // TODO(connected): show and initialise the promotion button where a layout's button reports ready
    ForEachLayout([](KivoResultsElements& e) {
        if (e.crossPromoButtonContainer) e.crossPromoButtonContainer->SetActive(false);
    });
    if (KivoResultsElements* current = currentlyDisplayedElement()) current->PlaceLeaderboardButton();
    timeLeftLabelString = KivoLocalization::Get(TIME_LEFT_PREFIX);
    timeLeftSB.clear();
    // Room for the longest text, so the builder never grows while the countdown runs.
    timeLeftSB.reserve(timeLeftLabelString.size() + std::string_view("<color=#34D82B>000:00:00").size());
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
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
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->DoUpdate(timeVals);
}

void KivoResultsController::UpdateCountdown(float realDelta) {
    secondsSinceLastTimeSync += realDelta;
    approxSecondsToRefreshTime -= realDelta;
    if (approxSecondsToRefreshTime <= 0) {
        approxSecondsToRefreshTime = 0;
    } else if (secondsSinceLastTimeSync > SECONDS_BETWEEN_CLOCK_READS) {
        const DateTime now = KivoDateTime::Now();
        const DateTime midnight = now.date().AddDays(1);
        approxSecondsToRefreshTime = static_cast<float>((midnight - now).totalSeconds());
        secondsSinceLastTimeSync = 0;
    }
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
    // TODO(weekly): also the puzzle manager's day-one piece or a first day past the install, its incomplete
    // puzzles, no piece to award now, and its piece visuals; without it there is no piece to count down to
    const bool puzzleManagerAllows = false;
    SetPuzzlePieceTimerEnabled(!daily && gm && gm->PuzzleFeaturesEnabled() && ui &&
                               ui->shouldShowPuzzlePieceTimerOnResultsScreen && puzzleManagerAllows);
    if (gm && !blockerRegistered_) {
        gm->AddFrameRateLimiterBlocker({this, &KivoResultsController::ResultsFrameRateBlocker});
        blockerRegistered_ = true;
    }
    // TODO(connected): attach the UI manager's results tray and lift the contents by half its height where the
    // layout supports it
    const bool tablet = ui && ui->isTablet();
    ForEachLayout([tablet](KivoResultsElements& e) {
        e.SetNextDealButtonImage(tablet ? ButtonImages::GreenTab : ButtonImages::GreenPhone);
    });
}

void KivoResultsController::ViewWasShown() {
    StopBackgroundFade();
    SetNextDealButtonFlashing(true);
    ForEachLayout([](KivoResultsElements& e) { e.StartRecordStars(); });
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWasShown(*this);
}

void KivoResultsController::ViewWillBeDismissed() {
    if (background) StartBackgroundFade(background->color(), Color(0, 0, 0, 0));
    SetNextDealButtonFlashing(false);
    // TODO(connected): record the promotion impressions, log "CongratsCrossPromotionShown" and reload the
    // promotions when a layout's button was ready; detach the results tray
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWillBeDismissed(*this);
}

void KivoResultsController::ViewWasDismissed() {
    RemoveBlocker();
    StopBackgroundFade();
    ForEachLayout([](KivoResultsElements& e) { e.StopRecordStars(); });
    const std::vector<Ref<Component>> contents = _modularContents;
    for (const Ref<Component>& content : contents)
        if (auto* modular = dynamic_cast<IModularContent*>(content.get())) modular->ContainerWasDismissed(*this);
    Destroy(&node());
}

void KivoResultsController::OnDestroyed() {
    RemoveBlocker();
    StopBackgroundFade();
}

void KivoResultsController::RemoveBlocker() {
    if (!blockerRegistered_) return;
    blockerRegistered_ = false;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoResultsController::ResultsFrameRateBlocker});
}

void KivoResultsController::StartBackgroundFade(const Color& from, const Color& to) {
    StopBackgroundFade();
    if (!background) return;
    Ref<KivoTweenManager> tweens = KivoTweenManager::instance();
    backgroundTweener = KivoUIGraphicColorTweener::GetPooledTween(
        from, to, Ref<Graphic>(background.get()), CONGRATULATIONS_ANIMATION_DURATION, 0,
        KivoTweenerBase::TweenEasing::IOSEaseOut, {this, [this] { backgroundTweener = nullptr; }});
    if (tweens && backgroundTweener)
        tweens->StartTween(backgroundTweener);
    else
        background->setColor(to);
}

void KivoResultsController::StopBackgroundFade() {
    if (!backgroundTweener) return;
    Shared<KivoUIGraphicColorTweener> tween = backgroundTweener;
    backgroundTweener = nullptr;
    if (Ref<KivoTweenManager> tweens = KivoTweenManager::instance()) tweens->RemoveTweener(tween, false, false);
}

void KivoResultsController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (KivoResultsElements* current = currentlyDisplayedElement()) current->PlaceLeaderboardButton();
    // TODO(connected): reposition the attached results tray and show it only where the layout supports it
}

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
    const bool effective = flashing && !(current && current->IsJigsawResultsButtonFlashing());
    ForEachLayout([effective](KivoResultsElements& e) { e.SetNextDealButtonFlashing(effective); });
}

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

void KivoResultsController::SetCrossPromoTrayAutoScrolling(bool) {
    // TODO(connected): forwards to the UI manager's results tray when it exists
}

// ---------------------------------------------------------------- inserted content

Shared<Template> KivoResultsController::GetEligiblePrefabForLayout(const std::vector<Shared<Template>>& prefabs,
                                                                   const KivoResultsElements& element) {
    const KivoLayout& layout = element.layoutType();
    for (const Shared<Template>& prefab : prefabs) {
        if (!prefab || prefab->empty()) continue;
        const KivoIMultiLayoutElement* found = nullptr;
        prefab->root().ForEachComponent([&](Component& c) {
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
        Component* component = copy->GetComponent(type);
        auto* modular = dynamic_cast<IModularContent*>(component);
        if (!modular) return;
        modular->Init(*this);
        if (onCreated) onCreated(*copy);
        _modularContents.emplace_back(component);
    });
}
