/*
 * Creates the emote views and passes calls on to them. DoFirstUpdate builds them from the
 * lazy-loading prefab definitions, wires the reply bubble's buttons and leaves the menu and the
 * reply bubble hidden; a frame later it places the menu and hooks up the buttons that open it.
 * After that, calls go to whichever views exist, and a missing view turns them into a no-op or
 * false. TavoEmoteManager is looked up at the time of use and may be absent. Taps on the avatar
 * buttons and on the reply bubble meet in OnAvatarButtonPressed.
 */
#include "social/emotes/TavoEmoteUIManager.h"

#include <numbers>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteParticleSystemController.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "social/emotes/TavoReplyBubbleController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
// Gives null without a UI manager or a prefab. The GetOrCreate methods store that null as an empty
// Ref, so their next call simply tries again.
template <class T>
T* MakeView(const Shared<Template>& prefab) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui || !prefab) return nullptr;
    return ui->InstantiateMultiLayoutUI<T>(prefab);
}
}  // namespace

// Reads the menu node's own active flag, so the menu counts as active even under an inactive
// parent. IsEmoteMenuShowing also asks for active parents.
bool TavoEmoteUIManager::emoteMenuIsActive() const {
    return playerEmoteMenuController && playerEmoteMenuController->node().activeSelf();
}

// Null while the UI manager or its prefab definitions are absent; the GetOrCreate methods then
// make nothing and return null.
const TavoEmoteLazyLoadingDefinitions* TavoEmoteUIManager::GetPrefabDefinitions() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    return defs ? defs->GetSubDefinition<TavoEmoteLazyLoadingDefinitions>() : nullptr;
}

// Makes the view on first demand and returns the same one afterwards. The pointer is borrowed from
// the Ref member and may be null, so callers test it.
TavoPlayerBubblesController* TavoEmoteUIManager::GetOrCreatePlayerBubblesController() {
    if (!playerBubblesController)
        if (const TavoEmoteLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            playerBubblesController =
                Ref<TavoPlayerBubblesController>(MakeView<TavoPlayerBubblesController>(defs->playerBubblesController));
    return playerBubblesController.get();
}

TavoReplyBubbleController* TavoEmoteUIManager::GetOrCreateReplyBubbleController() {
    if (!replyBubbleController)
        if (const TavoEmoteLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            replyBubbleController =
                Ref<TavoReplyBubbleController>(MakeView<TavoReplyBubbleController>(defs->replyBubbleController));
    return replyBubbleController.get();
}

TavoEmoteMenuController* TavoEmoteUIManager::GetOrCreateEmoteMenuController() {
    if (!playerEmoteMenuController)
        if (const TavoEmoteLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            playerEmoteMenuController =
                Ref<TavoEmoteMenuController>(MakeView<TavoEmoteMenuController>(defs->emoteMenuController));
    return playerEmoteMenuController.get();
}

TavoEmoteParticleSystemController* TavoEmoteUIManager::GetOrCreateParticleSystemsController() {
    if (!optionalParticleSystemsController)
        if (const TavoEmoteLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            optionalParticleSystemsController = Ref<TavoEmoteParticleSystemController>(
                MakeView<TavoEmoteParticleSystemController>(defs->particleSystemsController));
    return optionalParticleSystemsController.get();
}

// Meant to run once: the frame timer adds click listeners that nothing here removes, so a second
// run would add them again. Missing bubbles or a missing menu are logged as errors, whereas the
// reply bubble and the particle systems may be absent without a message.
void TavoEmoteUIManager::DoFirstUpdate() {
    if (TavoPlayerBubblesController* bubbles = GetOrCreatePlayerBubblesController()) {
        bubbles->DoFirstUpdate();
        bubbles->node().SetActive(true);
    } else {
        KivoLogger::LogError("Could not create or get playerBubblesController!");
    }
    if (TavoReplyBubbleController* reply = GetOrCreateReplyBubbleController()) {
        reply->InitButtons({this, [this] { OnAvatarButtonPressed(); }});
        reply->node().SetActive(false);
    }
    if (TavoEmoteMenuController* menu = GetOrCreateEmoteMenuController()) {
        menu->node().SetActive(false);
        // Fills the menu while its node is inactive, so the pages are loaded before the user can
        // open it.
        RefreshEquippedEmoteMenu();
    } else {
        KivoLogger::LogError("Could not create or get playerEmoteMenuController!");
    }
    if (TavoEmoteParticleSystemController* particles = GetOrCreateParticleSystemsController())
        particles->DoFirstUpdate();

    // The seat displays that open the menu exist only after the table's first frame.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        timers->StartFrameTimer(
            1,
            {this, [this](KivoTimerBase&) {
                 // The manager is fetched when the timer fires, not when it is started, because it
                 // may have gone in the frame between. The menu is tested again for the same
                 // reason.
                 Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
                 if (!manager) return;
                 if (playerEmoteMenuController)
                     playerEmoteMenuController->node().transform().setPosition(manager->GetAppUserEmoteMenuPosition());
                 for (Button* button : manager->GetOpenEmoteMenuButtons())
                     if (button) button->onClick.AddListener({this, [this] { OnAvatarButtonPressed(); }});
             }});
}

void TavoEmoteUIManager::DoUpdate(KivoTimeVals timeVals) {
    if (optionalParticleSystemsController) optionalParticleSystemsController->DoUpdate(timeVals);
}

// Reloads the pages and then closes the menu, so a refresh while the menu is open also shuts it.
// Without a configuration the menu is loaded with an empty page list.
void TavoEmoteUIManager::RefreshEquippedEmoteMenu() {
    if (!playerEmoteMenuController) return;
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    if (!manager) return;
    TavoEmoteMenuController::PageList pages;
    if (manager->configuration) pages = manager->configuration->pages;
    playerEmoteMenuController->LoadPages(pages, manager->equippedEmotes);
    playerEmoteMenuController->CloseEmoteMenu();
}

bool TavoEmoteUIManager::IsEmoteMenuShowing() const {
    return playerEmoteMenuController && playerEmoteMenuController->node().activeInHierarchy();
}

bool TavoEmoteUIManager::IsReplyBubbleActive() const {
    return replyBubbleController && replyBubbleController->isShowing();
}

// Goes by shouldBeShowing and not by the node's active state, so a bubble that is merely hidden
// behind the open emote menu still counts as showing. It looks at the displayed layout and creates
// no view.
bool TavoEmoteUIManager::IsEmoteBubbleShowing(int seat) const {
    TavoPlayerBubble* bubble =
        playerBubblesController ? playerBubblesController->GetActiveLayoutBubbleOfSpecificPlayer(seat) : nullptr;
    return bubble && bubble->shouldBeShowing;
}

void TavoEmoteUIManager::TryShowCelebrationEmoteVFX(int seat, const TavoEmoteRequest& request) {
    if (optionalParticleSystemsController) optionalParticleSystemsController->TryShowCelebrationEmoteVFX(seat, request);
}

void TavoEmoteUIManager::UpdateLayout(const KivoLayout& currentLayout) {
    if (optionalParticleSystemsController) optionalParticleSystemsController->UpdateLayout(currentLayout);
}

// Views not yet created are skipped. For the seat bubbles a size change also hides them all and
// cancels their running emotes.
void TavoEmoteUIManager::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    if (playerEmoteMenuController) playerEmoteMenuController->HandleScreenSizeChanged(currentLayout);
    if (replyBubbleController) replyBubbleController->HandleScreenSizeChanged(currentLayout);
    if (playerBubblesController) playerBubblesController->HandleScreenSizeChanged(currentLayout);
    if (optionalParticleSystemsController) optionalParticleSystemsController->HandleScreenSizeChanged(currentLayout);
}

void TavoEmoteUIManager::CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay) {
    if (playerEmoteMenuController) playerEmoteMenuController->CancelAllAnimations(pageToDisplay);
}

// True means that the reply FTUE is allowed now, not that the bubble was opened: with the emote
// menu showing, the bubble stays closed and the result is still true.
bool TavoEmoteUIManager::TryOpenReplyBubbleFtue() {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    if (!replyBubbleController || !TavoEmoteManager::Static_IsBanterSupportedByApp() || !manager ||
        !manager->IsBanterViewableByApp() || !manager->CanShowReplyFtue())
        return false;
    if (!IsEmoteMenuShowing()) replyBubbleController->OpenReplyBubbleFtue();
    return true;
}

// The scheduled showing is cancelled first and even without a reply bubble, so that it cannot open
// the bubble after this call. The result tells whether banter is available, not whether anything
// was closed.
bool TavoEmoteUIManager::TryCloseReplyBubbleFtue() {
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    if (manager) manager->CancelScheduledShowBanterFtue();
    if (replyBubbleController) replyBubbleController->CloseReplyBubbleFtue();
    return replyBubbleController && TavoEmoteManager::Static_IsBanterSupportedByApp() && manager &&
           manager->IsBanterViewableByApp();
}

void TavoEmoteUIManager::OnAvatarButtonPressed() {
    // A tap while the menu is already active changes nothing and leaves the reply FTUE unmarked.
    if (emoteMenuIsActive()) return;
    if (playerEmoteMenuController) playerEmoteMenuController->ShowEmoteMenu();
    // Marked as finished even when no menu could be shown, and before the bubble is closed.
    if (Ref<TavoEmoteManager> manager = TavoEmoteManager::instance()) manager->MarkReplyFtueFinished();
    TryCloseReplyBubbleFtue();
}

// Gives a point on a circle of radius 600 around the origin; the layout plays no part. Index 0
// lies at the right and 3 at the left. Index 1, at 30 degrees, gives about (519.6, 300, 0), and
// index 2, at 150 degrees, mirrors it to (-519.6, 300, 0). Another index gets a random angle, so
// repeated calls differ.
Vector3 TavoEmoteUIManager::GetWorldPositionOffsetForTextEmoteButtonAtIndex(int index, const KivoLayout&) {
    constexpr float pi = std::numbers::pi_v<float>;
    float angle = 0;
    switch (index) {
        case 0:
            angle = 0;
            break;
        case 1:
            angle = pi / 6;
            break;
        case 2:
            angle = 5 * pi / 6;
            break;
        case 3:
            angle = pi;
            break;
        default:
            angle = Random::shared().Value01() * 360.0f * pi / 180.0f;
            break;
    }
    return Vector3{std::cos(angle), std::sin(angle), 0} * 600.0f;
}
