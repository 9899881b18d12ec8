/*
 * Helps the user at the card table with glows that lift suggested cards, texts on the hint banner
 * and lasting glows on bowers. A hint request goes by phase to the bidding or going-alone
 * controller, or to a card the game logic picks; turn events and idle time bring the texts.
 * Lessons share situationHintShowing, which holds back the next one and keeps the banner's place
 * while it is set. Lifted cards share currRaisedCards, which tells who stands up in the hand.
 * ClearHints undoes both, and its flags decide how much stays.
 */
#include "game/hints/CorvaneHintManager.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/hints/KivoHintCard.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/rules/bots/CorvaneBotBase.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneModelTrickRecord.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/localization/KivoLocalization.h"

namespace {
using Suit = KivoCard::Suit;

// Null while the UI manager or its toolbar is missing, so callers test the result before use.
KivoToolbarController* Toolbar() {
    auto ui = KivoUIManager::instance();
    return ui ? ui->toolBar.get() : nullptr;
}

bool CrossPromoTrayOpen() {
    KivoToolbarController* toolbar = Toolbar();
    return toolbar && toolbar->IsCrossPromoTrayOpen();
}

// Null without game logic or a round; the helpers below take that as a plain "no".
CorvaneModelRound* Round() {
    CorvaneGameLogic* gl = CorvaneHintManager::gl();
    return gl ? gl->round() : nullptr;
}

// Asks only about the phase, not whose discard it is. ClearHints and the card animations use it to
// keep cards raised while a discard is being chosen.
bool WaitingForDiscard() {
    CorvaneModelRound* round = Round();
    return round && round->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>();
}

// Player index 0 is the user's seat, matching handStacks()[0] in UserHandCards.
bool IsUserTurn() {
    CorvaneGameLogic* gl = CorvaneHintManager::gl();
    return gl && gl->round() && gl->GetActivePlayerIndex() == 0;
}

// The hint banner's middle just under a table popup, whose pivot the show puts at the screen's middle;
// measured at the popup's resting size, as it may still be scaling in, within a layout that may scale it.
constexpr float UNDER_POPUP_GAP = 24;

float PopupBottom(const RectTransform& popup) {
    // rect() leaves out the parent's scale, so the height is multiplied by it here.
    const float fit = popup.parent() ? popup.parent()->localScale().y : 1.0f;
    // The layer that fits the popup beside the seats may also have lowered it into the text's room.
    const auto* layer = dynamic_cast<const RectTransform*>(popup.parent());
    // Only a lowered layer counts; one moved up is treated as 0. A popup 400 high with its pivot
    // at 0.5, a fit of 1 and a layer at 0 ends at -200; with the layer at -50 it ends at -250.
    return std::min(0.0f, layer ? layer->anchoredPosition().y : 0.0f) - popup.pivot().y * popup.rect().height * fit;
}

float UnderPopup(const RectTransform& popup, CorvaneUIManager& ui) {
    // The result is the banner's middle, so half its height comes off as well as the gap. Under a
    // popup ending at -200, a banner 60 high goes to -200 - 30 - 24 = -254.
    const float banner = ui.hintBanner ? ui.hintBanner->GetHeight() : 0;
    return PopupBottom(popup) - 0.5f * banner - UNDER_POPUP_GAP;
}

// The bidding popup, or else the going-alone offer, when one shows.
const RectTransform* ShownTablePopup(CorvaneUIManager& ui) {
    CorvaneBiddingController* bidding = ui.biddingController.get();
    CorvaneBiddingElements* e = bidding ? bidding->currentlyDisplayedElement() : nullptr;
    // An element without a popup container counts as not shown, and the search goes on to the
    // going-alone offer.
    if (e && e->popupContainer) return e->popupContainer.get();
    CorvaneGoingAloneController* alone = ui.goingAloneController.get();
    CorvaneGoingAloneElements* offer = alone ? alone->currentlyDisplayedElement() : nullptr;
    return offer && offer->popupContainer ? offer->popupContainer.get() : nullptr;
}

// Whether the text, at the place over the table that `at` gives it, would meet the popup above it or
// the user's seat below it. A tablet's popups stand just over the hand, which the text would cover; an
// upright window of a squarer shape leaves no room between the popup and the seat.
bool NoRoomOverTable(const std::function<float()>& at) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // With no banner there is nothing to place, so the question of room is answered with no.
    if (!ui || !ui->hintBanner) return false;
    if (ui->isTablet()) return true;
    const RectTransform* popup = ShownTablePopup(*ui);
    if (!popup) return false;
    float y = at ? at() : 0;
    // A height of 0 from `at` means it has no place of its own to offer, so the banner's usual
    // height is tested instead.
    if (y == 0) y = ui->GetHintBannerYPosition();
    const float half = 0.5f * ui->hintBanner->GetHeight();
    const float seatTop = ui->GetUserSeatTop();
    // Both edges of the banner are tested. With its middle at -254 and half its height 30, the
    // upper edge at -224 clears a popup ending at -200, but the lower edge at -284 meets a seat
    // whose top is at -280. A seat top of 0 is taken as unknown and skips the second test.
    return y + half > PopupBottom(*popup) || (seatTop != 0 && y - half < seatTop);
}

bool IsLeftBower(const KivoCard& c, int trump) {
    // Trump 0 means no trump is set; testing it first keeps 0 from being cast to a Suit and looked
    // up.
    return trump != 0 && c.rank == KivoCard::Rank::Jack && c.suit == CorvaneHandCardStack::LeftBowerSuit(Suit(trump));
}
}  // namespace

CorvaneHintManager::CorvaneHintManager(const Shared<Material>& glowMaterial) : KivoHintManager(glowMaterial) {}
CorvaneHintManager::~CorvaneHintManager() = default;

CorvaneGameManager* CorvaneHintManager::gm() { return CorvaneGameManager::AsGM(); }

CorvaneGameLogic* CorvaneHintManager::gl() { return CorvanePlayfield::GetGameLogic(); }

std::string CorvaneHintManager::Text(uint32_t key) const {
    return KivoLocalization::GetTranslatedValueById(int32_t(key));
}

// ---- saved keys

void CorvaneHintManager::LoadMyData(KivoIStorageReader& reader) {
    // Loading replaces the set instead of adding to it, so keys from an earlier profile state
    // don't linger.
    situationHintsShown.clear();
    std::istringstream words(reader.GetString(SITUATION_HINTS_SHOWN_KEY, ""));
    // Keys are split at whitespace, so a key must not contain any. The space SaveMyData leaves
    // after the last key yields no extra entry.
    for (std::string key; words >> key;) situationHintsShown.insert(key);
    highlightInfoButtonUntilClick = reader.GetBool(HIGHLIGHT_INFO_BUTTON_KEY, false);
}

void CorvaneHintManager::SaveMyData(KivoIStorageWriter& writer) {
    std::string keys;
    // Each key is followed by one space, the form LoadMyData splits again.
    for (const auto& key : situationHintsShown) keys += key + " ";
    writer.SetString(SITUATION_HINTS_SHOWN_KEY, keys);
    writer.SetBool(HIGHLIGHT_INFO_BUTTON_KEY, highlightInfoButtonUntilClick);
}

// ---- framework overrides

void CorvaneHintManager::SetInfoButtonHighlight(bool on) {
    // Changes only the toolbar's look. The lasting wish is highlightInfoButtonUntilClick, which
    // SetHighlightInfoButtonFlag sets and DoFirstUpdate applies again after loading.
    KivoToolbarController* toolbar = Toolbar();
    if (!toolbar) return;
    if (on) {
        toolbar->StartInfoButtonGlow();
        toolbar->AttachBadgeToHelpButton("!");
    } else {
        toolbar->StopInfoButtonGlow();
        toolbar->RemoveBadgeFromHelpButton();
    }
}

void CorvaneHintManager::DoFirstUpdate() {
    SetInfoButtonHighlight(highlightInfoButtonUntilClick);
    if (KivoToolbarController* toolbar = Toolbar())
        toolbar->onCrossPromoTrayToggled.Subscribe({this, [this](bool wasOpen) {
                                                        // CanShowAutoHints refuses while the tray is open,
                                                        // so the wait for an automatic hint is started
                                                        // afresh once a toggle reports that it had been
                                                        // open.
                                                        if (wasOpen) ScheduleAutoHints();
                                                    }});
}

bool CorvaneHintManager::CanShowHints() {
    CorvaneGameLogic* logic = gl();
    // Hints need a model that is waiting for input and no won game whose animation is still
    // pending; the base class then adds its own conditions.
    return logic && logic->model && logic->model->IsWaitingForInput() && !logic->gameWonPendingAnim &&
           KivoHintManager::CanShowHints();
}

// An open tray blocks only hints that come by themselves; CanShowHints doesn't look at the tray.
bool CorvaneHintManager::CanShowAutoHints() { return !CrossPromoTrayOpen() && CanShowHints(); }

void CorvaneHintManager::PerformHints() {
    // Using the hint button marks the idle reminder as shown, and the key is saved with the
    // others. It goes straight into the set, so it doesn't use up one of the round's lessons.
    situationHintsShown.insert(SITUATION_HINT_USER_IDLE_PRESS_HINT);
    KivoHintManager::PerformHints();
}

float CorvaneHintManager::GetAutoHintDelay() {
    CorvaneGameLogic* logic = gl();
    // Without game logic the standard delay applies.
    return logic && logic->IsTutorialDeal() ? AUTO_HINT_DELAY_FTUE : AUTO_HINT_DELAY_STANDARD;
}

Rect CorvaneHintManager::GetCardRect() {
    auto playfield = CorvanePlayfield::instance();
    return playfield ? playfield->GetCurrentCardRect() : Rect{};
}

void CorvaneHintManager::UpdateHintCardDimensions() {
    KivoHintManager::UpdateHintCardDimensions();
    if (autoHintsActive) {
        ClearHints();
        ScheduleAutoHints();
    }
    // A new layout ends the hinted card's waiting sink and lays the card low. While its glow still
    // shows it stands raised in the new layout, and sinks as the glow fades.
    const float untilSink = singleHintActiveTimer ? singleHintActiveTimer->SecondsLeft() - HINT_FADE_OUT_TIME : 0;
    // Nothing is left to restore when no hint timer runs or the glow has already begun to fade.
    // While a discard is awaited or a lesson holds its cards up, no sink is due at all.
    if (untilSink <= 0 || WaitingForDiscard() || ftueKeepCardsRaised) return;
    for (auto& hint : activeHintCards) {
        // The glow was parented to its card by ShowHintTweener, so the parent node leads back to
        // the hinted card.
        Node* under = hint ? hint->node().parent() : nullptr;
        KivoCard* card = under ? under->GetComponent<KivoCard>() : nullptr;
        if (!card || IsCardRaised(card) || !card->myStack || card->myStack->type != KivoCardStack::StackType::HAND)
            continue;
        // Asking for the raised position also marks the card raised. StartCardRaiseAnimation below
        // relies on that mark to hold the card up until the delay is over.
        card->transform().setLocalPosition(GetCardPositionInHand(*card, true));
        StartCardRaiseAnimation(*card, false, untilSink);
    }
}

void CorvaneHintManager::PerformSingleHint(const std::vector<KivoMoveData>&, int) {
    CorvaneGameLogic* logic = gl();
    // Suggestions are made for the user's seat only; a request during another player's turn does
    // nothing.
    if (!logic || !logic->round() || logic->GetActivePlayerIndex() != 0) return;  // INVALID
    const CorvaneHintType type =
        logic->model && logic->model->IsBiddingPhase() ? CorvaneHintType::BIDDING_PHASE : CorvaneHintType::NORMAL;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvaneBiddingController* bidding = ui ? ui->biddingController.get() : nullptr;
    CorvaneGoingAloneController* alone = ui ? ui->goingAloneController.get() : nullptr;
    if (type == CorvaneHintType::BIDDING_PHASE) {
        // The bidding controller comes first, and the going-alone one is asked only in its
        // absence. Either way the bidding phase ends here, as no card can be suggested yet.
        if (bidding)
            bidding->OnHintRequested();
        else if (alone)
            alone->OnHintRequested();
        return;
    }
    // A going-alone controller takes the request outside bidding too, and then no card is picked.
    if (alone) {
        alone->OnHintRequested();
        return;
    }
    CorvaneCardSlot suggestion;
    // The discard has its own picker, so it is tested before the user's bot is asked for a trick
    // card. With no user or no bot the suggestion stays empty and no hint appears.
    if (WaitingForDiscard()) {
        suggestion = logic->PickADiscardCard();
    } else if (CorvanePlayer* user = logic->GetHumanPlayer(); user && user->bot) {
        suggestion = logic->AskBotToPickATrickCard(*user->bot);
    }
    KivoCard* card = suggestion ? logic->GetDeckCard(*suggestion) : nullptr;
    if (!card) return;
    ShowHintTweeners({card});
    ShowCurrentPlayHintText(card);
}

// ---- card hints

void CorvaneHintManager::ShowHintTweeners(const std::vector<KivoCard*>& cards) {
    auto playfield = CorvanePlayfield::instance();
    KivoDeck* deck = playfield ? playfield->deck() : nullptr;
    // While a discard is awaited or a lesson holds cards up, the hinted cards stay raised after
    // their glow has faded.
    const bool lowerWhenDone = !WaitingForDiscard() && !ftueKeepCardsRaised;
    for (KivoCard* hinted : cards) {
        if (!hinted) continue;
        // The card is looked up in the deck by rank and suit, so the glow lands on the deck's own
        // card; without a deck the given one is used.
        KivoCard* card = deck ? deck->GetCard(hinted->rank, hinted->suit) : hinted;
        if (card) ShowHintTweener(*card, true, lowerWhenDone, true);
    }
    // One timer serves the whole group of cards. The old one is stopped first, or it would end the
    // new hint at the old hint's time.
    if (singleHintActiveTimer) singleHintActiveTimer->Stop();
    auto timer = MakeShared<KivoCountdownTimer>(
        SINGLE_HINT_DURATION, KivoTimerBase::OnTimerCompleteCallback(
                                  this, [this](KivoTimerBase&) { ClearHints(true, false, false, false); }));
    singleHintActiveTimer = timer;
    timer->Start();
}

void CorvaneHintManager::ShowHintTweener(KivoCard& card, bool fadeWhenDone, bool lowerWhenDone, bool raise) {
    auto playfield = CorvanePlayfield::instance();
    KivoDeck* deck = playfield ? playfield->deck() : nullptr;
    // The glow is fetched for the deck's first card, whichever card is hinted, and then moved
    // under the hinted one. An empty or missing deck falls back to the hinted card itself.
    KivoCard* first = deck && !deck->myCards.empty() ? deck->myCards.front().get() : &card;
    KivoHintCard* hint = FetchHintCard(first ? *first : card);
    // Counted from now, so the full hold begins only when the fade-in is done. The glow's fade-out
    // and the card's sink both wait this long and therefore start together.
    const float hold = HINT_HOLD_TIME + HINT_FADE_IN_TIME;
    if (hint) {
        // Hides the hint card's own face, leaving its glow around the real card.
        if (hint->cardComponents.renderer) hint->cardComponents.renderer->setEnabled(false);
        Transform& t = hint->transform();
        t.SetParent(&card.transform(), false);
        t.SetPositionAndRotation(card.transform().position(), card.transform().rotation());
        t.setLocalScale({HINT_GLOW_X_SCALE, HINT_GLOW_Y_SCALE, 1});
        if (KivoHintCardGlow* glow = hint->hintGlow.get()) {
            glow->transform().SetPositionAndRotation(card.transform().position(), card.transform().rotation());
            // The glow takes the card's layer so that it is drawn along with the card.
            glow->node().setLayer(card.node().layer());
        }
        FadeCardIn(HINT_FADE_IN_TIME, {Ref<KivoHintCard>(hint)});
        if (fadeWhenDone) FadeCardOut(HINT_FADE_OUT_TIME, hold, {Ref<KivoHintCard>(hint)});
    }
    // Only cards in a hand rise and sink; elsewhere a card just glows.
    const bool inHand = card.myStack && card.myStack->type == KivoCardStack::StackType::HAND;
    if (inHand && raise) {
        MarkRaised(card, true);
        StartCardRaiseAnimation(card, true, 0);
    }
    // Queued together with the rise, but it waits for `hold`. The card was marked raised above, so
    // StartCardRaiseAnimation keeps it up during the wait.
    if (inHand && lowerWhenDone && raise) StartCardRaiseAnimation(card, false, hold);
}

void CorvaneHintManager::ShowCurrentPlayHintText(KivoCard* card) {
    if (!card) return;
    CorvaneGameLogic* logic = gl();
    CorvanePlayer* user = logic ? logic->GetHumanPlayer() : nullptr;
    if (!user || !user->bot) return;
    uint32_t key = 0;
    // PerformSingleHint comes here after asking this same bot for a trick card, so the play type
    // is read from the bot that made the suggestion.
    switch (user->bot->currentPlayType) {
        case PlayType::PlayerNil:
            key = TEXT_PLAYER_NIL;
            break;
        case PlayType::PartnerNil:
            key = TEXT_PARTNER_NIL;
            break;
        case PlayType::OpponentNil:
            key = TEXT_OPPONENT_NIL;
            break;
        case PlayType::AvoidingSandbags:
            key = TEXT_AVOIDING_SANDBAGS;
            break;
        default:
            // Other play types have no text, and the glow alone makes the hint.
            return;
    }
    ShowHintText(Format(Text(key), card->FormatToTMPLabel()), HINT_FADE_IN_TIME, HINT_HOLD_TIME, false, nullptr, false);
}

void CorvaneHintManager::MarkRaised(KivoCard& card, bool raised) {
    // Removes the card's own entry and any whose card is gone, so a card is listed at most once
    // however often it is marked.
    std::erase_if(currRaisedCards, [&](const Ref<KivoCard>& c) { return !c || c.get() == &card; });
    if (raised) currRaisedCards.emplace_back(&card);
}

Vector3 CorvaneHintManager::GetCardPositionInHand(KivoCard& card, bool raised) {
    // The mark is set before the stack is asked, so the position is worked out with the new state
    // in place. Calling this therefore changes currRaisedCards and isn't a mere query.
    MarkRaised(card, raised);
    if (!card.myStack)
        if (auto playfield = CorvanePlayfield::instance(); playfield && playfield->kittyStack())
            card.myStack = playfield->kittyStack();
    // Without any stack the card's present position is returned, so an animation towards it
    // doesn't move the card.
    return card.myStack ? card.myStack->GetPositionForCard(&card) : card.transform().localPosition();
}

void CorvaneHintManager::StartCardRaiseAnimation(KivoCard& card, bool toRaised, float delay) {
    // A raised card with a delay stays up until its tween begins. If the sink waits 2 seconds, the
    // target for now is the raised position and the mark stays; the callback below sets the real
    // target after those 2 seconds. With no delay, `toRaised` takes effect at once.
    const bool stayUp = IsCardRaised(&card) && delay > 0;
    const Vector3 target = GetCardPositionInHand(card, stayUp ? true : toRaised);
    Ref<KivoCard> ref = &card;
    // Whether a sink has begun to move, and whether it reached its end or was ended with its completion.
    struct Sink {
        bool began = false, ended = false;
    };
    // Shared by the callbacks below, which run after this call has returned.
    auto sink = std::make_shared<Sink>();
    auto tween = KivoPositionTweener::GetPooledTween(
        card.transform().localPosition(), target, &card.transform(), false, HINT_FADE_IN_TIME, delay,
        KivoITweener::TweenEasing::IOSEaseInOut,
        KivoTweenerBase::OnTweenCompletedCallback(this, [this, ref, toRaised, sink] {
            sink->ended = true;
            if (!toRaised && ref) MarkRaised(*ref, false);
        }));
    // The callbacks are stored in the tween itself, so they hold a plain pointer; a shared one
    // would keep the tween alive through itself.
    KivoPositionTweener* raw = tween.get();
    tween->onTweenBegan.Add(KivoTweenerBase::OnTweenBeganCallback(this, [this, raw, ref, toRaised, delay, sink] {
        sink->began = true;
        // Without a delay the start and target computed above are still current.
        if (!ref || delay <= 0) return;
        // The layout may have changed during the wait, so both ends are read again as the tween
        // starts. For a sink this is also where the raised mark goes.
        raw->setFrom(ref->transform().localPosition());
        raw->setTo(GetCardPositionInHand(*ref, toRaised));
    }));
    if (!toRaised) {
        // A clear that stops the hint's tweens must not leave a sinking card hanging. One still waiting
        // has not moved, and one ended with its completion was placed by whoever ended it (a new layout).
        tween->onTweenCleanup.Add(
            KivoTweenerBase::OnTweenCleanupCallback(this, [this, raw, ref, sink](KivoTweenerBase&) {
                auto input = KivoTouchInputManager::instance();
                // A card raised again since then, or one under the user's finger, has a newer
                // claim on its place and is left there.
                if (!ref || !sink->began || sink->ended || IsCardRaised(ref.get()) ||
                    (input && input->IsTouchingCard(ref.get())))
                    return;
                // Otherwise a sink cut short halfway is finished in one step.
                ref->transform().setLocalPosition(raw->to());
            }));
    }
    StartHintTweener(tween);
}

void CorvaneHintManager::ShowAndRaiseCard(KivoCard& card) {
    card.SetVertexColor(CorvaneGameLogic::CARD_HIGHLIGHT_COLOR);
    // No sink is queued, so the card stays up until a clear lowers it; callers set
    // ftueKeepCardsRaised so that the next ordinary clear doesn't.
    StartCardRaiseAnimation(card, true, 0);
}

void CorvaneHintManager::HideAndLowerCard(KivoCard& card) {
    card.SetVertexColor(CorvaneGameLogic::CARD_SHADED_COLOR);
    // Without a delay the raised mark goes at once, before the card has finished moving.
    StartCardRaiseAnimation(card, false, 0);
}

float CorvaneHintManager::GetRaisedCardYOffset() const {
    auto playfield = CorvanePlayfield::instance();
    // A share of the current card height, so the lift follows the layout's card size; 0 without a
    // playfield.
    return playfield ? HINT_RAISED_RATIO * playfield->GetCurrentCardRect().height : 0.0f;
}

bool CorvaneHintManager::IsCardRaised(const KivoCard* card) const {
    // An entry whose card is gone holds null, so a null question must be answered here or it could
    // match such an entry.
    if (!card) return false;
    return std::any_of(currRaisedCards.begin(), currRaisedCards.end(),
                       [card](const Ref<KivoCard>& c) { return c.get() == card; });
}

// ---- clearing

void CorvaneHintManager::ClearHints(bool forceClearAutoHints, bool forceClearTutorialHints, bool, bool) {
    if (forceClearTutorialHints) {
        // Dropped before keepRaised is worked out below, so that the lesson's cards are lowered in
        // this same call.
        ftueKeepCardsRaised = false;
        if (situationHintShowing) {
            // The fades go first; a fade-out left running would later hide whatever text came
            // next.
            StopBannerTweens();
            if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->hintBanner)
                ui->hintBanner->node().SetActive(false);
            // Must be cleared before the next test, which gives up the banner's place only when no
            // lesson shows.
            situationHintShowing = false;
        }
    }
    // A lesson that stays up keeps its place: the next layout asks it again, and the table may have no room.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && !situationHintShowing) {
        ui->SetHintBannerYPositionOverride(nullptr);
        ui->SetUseExtendedHintBannerWidthOverride(false);
        ui->SetHintBannerInTopBar(false);
    }
    CorvaneModelRound* round = Round();
    // Without a round nothing is kept up, so leftover raised cards are lowered.
    const bool keepRaised = round && (WaitingForDiscard() || ftueKeepCardsRaised);
    // The reminder to discard has to come back after a clear, since the choice is still open.
    if (round && WaitingForDiscard()) ScheduleAutoHints();
    if (!keepRaised) {
        // Moved to a second list because GetCardPositionInHand calls MarkRaised, which edits
        // currRaisedCards; looping over that list directly would break the iteration.
        currRaisedCardsTemp = std::move(currRaisedCards);
        currRaisedCards.clear();
        auto input = KivoTouchInputManager::instance();
        for (auto& ref : currRaisedCardsTemp) {
            KivoCard* card = ref.get();
            // A card the user is holding isn't moved, though it has lost its raised mark like the
            // rest.
            if (!card || (input && input->IsTouchingCard(card))) continue;
            card->transform().setLocalPosition(GetCardPositionInHand(*card, false));
        }
        currRaisedCardsTemp.clear();
    }
    // Running automatic hints survive an unforced clear. The cards have been lowered and the
    // banner's place settled by then; only the teardown below is skipped.
    if (!forceClearAutoHints && autoHintsActive) return;
    CleanupHintsObjects();
    if (KivoToolbarController* toolbar = Toolbar()) toolbar->StopHintButtonGlow();
    if (singleHintActiveTimer) singleHintActiveTimer->Stop();
    singleHintActiveTimer = nullptr;
    cancelHintCountdown = 0;
    hintsActive = false;
    autoHintsActive = false;
}

// ---- situational texts

bool CorvaneHintManager::CanShowSituationalHintNow() const {
    // A lesson waits while a mini game covers the table.
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    // Lessons don't interrupt each other, and the round's count limits those that carry a key.
    // ResetForNewRound sets the count back to 0.
    return !situationHintShowing && numSituationHintsShownThisRound < SITUATION_HINTS_PER_ROUND_MAX;
}

void CorvaneHintManager::ShowSituationHintText(const std::string& text, const std::string& key, float duration,
                                               bool dontFade, PositionOverride positionOverride, bool extend) {
    // The earlier lesson is removed in full, including its raised cards, before the new one claims
    // the banner.
    if (situationHintShowing) ClearHints(true, true, false, false);
    // Set before ShowHintText, which takes it back if the text can't be shown.
    situationHintShowing = true;
    ShowHintText(text, HINT_FADE_IN_TIME, duration, dontFade, std::move(positionOverride), extend);
    // A text without a key is neither remembered nor counted, so it may come again in the same
    // round.
    if (!key.empty()) {
        situationHintsShown.insert(key);
        ++numSituationHintsShownThisRound;
    }
}

void CorvaneHintManager::ShowHintText(const std::string& text, float fadeInDuration, float duration, bool dontFade,
                                      PositionOverride positionOverride, bool extended) {
    if (text.empty() || CrossPromoTrayOpen()) {
        situationHintShowing = false;
        return;
    }
    CorvaneTooltipView::DismissTooltip();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    if (!ui || !ui->hintBanner) {
        // Without a banner the text is only timed, so that the next one may follow.
        if (dontFade) return;
        // The time matches the banner's own run: with a duration of 4 and a fade of 0.5, the flag
        // falls after 4.5 seconds in both cases.
        auto timer = MakeShared<KivoCountdownTimer>(
            duration + fadeInDuration,
            KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) { situationHintShowing = false; }));
        timer->Start();
        return;
    }
    // The previous text's fade-out would otherwise complete during this one and hide the banner.
    StopBannerTweens();
    ui->hintBanner->SetHintText(text);
    // While a trick is played the table has no room that clears the trick, the hand and the seats.
    CorvaneModelRound* round = Round();
    // A text that brings its own position stays out of the top bar even during a trick. This is
    // tested here because the next line moves positionOverride away.
    ui->SetHintBannerInTopBar(!positionOverride && round && round->state == CorvaneModelRoundState::TrickTaking);
    ui->SetHintBannerYPositionOverride(std::move(positionOverride));
    ui->SetUseExtendedHintBannerWidthOverride(extended);
    ui->PositionHintBanner();
    Ref<CanvasGroup> group = ui->hintLabelParent;
    // Made transparent before the node is switched on, so the text doesn't flash at full strength
    // ahead of its fade-in.
    if (group) group->setAlpha(0);
    bannerFadeIn = MakeShared<KivoCanvasGroupAlphaTweener>(0, 1, group, fadeInDuration, 0,
                                                           KivoTweenerBase::TweenEasing::SineInOut);
    bannerFadeIn->Start();
    ui->hintBanner->node().SetActive(true);
    // Such a text stays until another replaces it or ClearHints is called with its tutorial flag,
    // and it keeps situationHintShowing set for that time.
    if (dontFade) return;
    // Waits for `duration` from now, not from the end of the fade-in. With a duration of 4 and a
    // fade of 0.5, the text is full from 0.5 to 4 and gone at 4.5.
    bannerFadeOut = MakeShared<KivoCanvasGroupAlphaTweener>(
        1, 0, group, fadeInDuration, duration, KivoTweenerBase::TweenEasing::SineInOut,
        KivoTweenerBase::OnTweenCompletedCallback(this, [this] {
            // Frees the way for the next lesson; until this runs, CanShowSituationalHintNow
            // refuses.
            situationHintShowing = false;
            if (CorvaneUIManager* shown = CorvaneUIManager::gameInstance(); shown && shown->hintBanner)
                shown->hintBanner->node().SetActive(false);
        }));
    // The text only waits for most of that time; the app may idle at its low frame rate meanwhile.
    bannerFadeOut->setBlockFrameRateLimiter(false);
    bannerFadeOut->Start();
}

void CorvaneHintManager::StopBannerTweens() {
    // Removed where they stand, without their completions.
    for (Shared<KivoCanvasGroupAlphaTweener>* tween : {&bannerFadeIn, &bannerFadeOut})
        if (*tween) {
            // The member is emptied before Remove, so whatever the removal sets off finds no
            // running tween there.
            Shared<KivoCanvasGroupAlphaTweener> running = std::move(*tween);
            *tween = nullptr;
            running->Remove(false, false);
        }
}

void CorvaneHintManager::PlayHintPopupSound() {
    auto audio = CorvaneAudioManager::gameInstance();
    if (audio && audio->audioHooks && !audio->audioHooks->ftueDialogPopupSounds.empty()) {
        auto& sounds = audio->audioHooks->ftueDialogPopupSounds;
        // The sounds play in order and the last one repeats: three sounds give 0, 1, 2, 2 and so
        // on. The list was checked for being empty above, since std::clamp needs an upper bound
        // not below 0.
        const int i = std::clamp(hintDialogPopupAudioClipIndex, 0, int(sounds.size()) - 1);
        audio->PlayAudioHook(&sounds[size_t(i)]);
    }
    // Counts up even when nothing could be played; a new round or a discard turn starts it again
    // at 0.
    ++hintDialogPopupAudioClipIndex;
}

// ---- automatic hints

int CorvaneHintManager::GetAmountMatchingLeadSuit() const {
    CorvaneModelRound* round = Round();
    if (!round || !round->currentTrick) return 0;
    const auto& trick = *round->currentTrick;
    const int trump = round->currentTrumpSuit;
    int lead = trick.GetLeadSuit();
    // Nothing has been led, so there is no suit to follow; PerformAutoHint reads the 0 as "any
    // card".
    if (lead == 0) return 0;
    // A led left bower counts as trump, not as the suit printed on it.
    if (trick.GetLeadingCard() && trump != 0 && trick.GetLeadingCard()->rank == CorvaneCard::RANK_JACK &&
        int(CorvaneHandCardStack::LeftBowerSuit(Suit(trump))) == trick.GetLeadingCard()->suit)
        lead = trump;
    int n = 0;
    for (KivoCard* card : UserHandCards()) {
        // The left bower in the hand changes suit the same way. If LeftBowerSuit gives clubs for
        // spades, then with spades led and trump, the jack of clubs and the ace of spades count 2;
        // with clubs led, the jack of clubs doesn't count.
        const bool left = IsLeftBower(*card, trump);
        if (int(card->suit) == lead && !left) ++n;
        if (left && lead == trump) ++n;
    }
    return n;
}

std::vector<KivoCard*> CorvaneHintManager::UserHandCards() const {
    std::vector<KivoCard*> out;
    auto playfield = CorvanePlayfield::instance();
    // Stack 0 is the user's hand. The returned pointers don't own the cards, so callers use them
    // at once and don't store them.
    if (!playfield || !playfield->handStacks()[0]) return out;
    for (auto& c : playfield->handStacks()[0]->cards)
        if (c) out.push_back(c.get());
    return out;
}

void CorvaneHintManager::PerformAutoHint(const std::vector<KivoMoveData>&) {
    CorvaneGameLogic* logic = gl();
    if (!logic) return;
    if (logic->model && logic->model->IsBiddingPhase()) {
        // In bidding the only automatic hint is a glow on the hint button, and only in a tutorial
        // deal with bid suggestions switched off.
        if (logic->IsTutorialDeal() && gm() && !gm()->gameSettings().bidSuggestionsEnabled)
            if (KivoToolbarController* toolbar = Toolbar()) toolbar->StartHintButtonGlow();
        return;
    }
    if (!IsUserTurn()) {
        // The turn has passed on, so a hint still standing is forced away; lessons are left up.
        ClearHints(true, false, false, false);
        return;
    }
    // A lesson already on the banner isn't restarted or given its sound again.
    if (situationHintShowing) return;
    if (WaitingForDiscard()) {
        auto ui = KivoUIManager::instance();
        // The reminder would compete with an open view, so it is skipped.
        if (ui && ui->IsViewDisplayed()) return;
        PlayHintPopupSound();
        ShowSituationHintText(Text(TEXT_DISCARD), "", HINT_TEXT_DURATION, true, nullptr, false);
        return;
    }
    if (numSituationHintsShownThisRound >= SITUATION_HINTS_PER_ROUND_MAX) return;
    PlayHintPopupSound();
    // The count is 0 both when the user leads and when the hand has nothing to match the lead, and
    // any card may be played in either case.
    if (GetAmountMatchingLeadSuit() == 0)
        ShowSituationHintText(Text(TEXT_PLAY_ANY_CARD), SITUATION_HINT_FTUE_PLAY_ANY_CARD, HINT_TEXT_DURATION, true,
                              nullptr, false);
    else
        ShowSituationHintText(Text(TEXT_FOLLOW_SUIT), SITUATION_HINT_FTUE_FOLLOW_SUIT_1, HINT_TEXT_DURATION, true,
                              nullptr, false);
}

// ---- the game's moments

void CorvaneHintManager::OnPlayerTurnStarted(CorvanePlayer& player, bool isLeadingTrick) {
    // Clears the last turn's card hints but not a lesson; one still showing then makes the test
    // below end this call.
    ClearHints(true, false, false, false);
    ScheduleAutoHints();
    if (!CanShowSituationalHintNow()) return;
    CorvaneGameLogic* logic = gl();
    CorvaneModelRound* round = Round();
    if (!logic || !round) return;
    const int lead = round->currentTrick ? round->currentTrick->GetLeadSuit() : 0;
    const int trump = round->currentTrick ? round->currentTrick->GetTrumpSuit() : round->currentTrumpSuit;
    bool hasTrump = false, hasLead = false;
    for (KivoCard* c : UserHandCards()) {
        hasTrump = hasTrump || int(c->suit) == trump;
        // With nothing led hasLead stays false, so the trump lesson below also asks that the user
        // isn't leading.
        hasLead = hasLead || (lead != 0 && int(c->suit) == lead);
    }
    const bool user = player.isHumanPlayer;
    const bool deal1 = logic->IsLeaguesTutorialDeal(1), deal2 = logic->IsLeaguesTutorialDeal(2);
    auto shown = [this](const char* key) { return situationHintsShown.count(key) > 0; };
    auto show = [this](uint32_t text, const char* key, bool extended) {
        PlayHintPopupSound();
        ShowSituationHintText(Text(text), key, HINT_TEXT_DURATION, true, nullptr, extended);
    };
    // At most one lesson is given per turn, and the order decides which. In the first tutorial
    // deal a user who is following gets the follow-suit lesson first; the trump lesson can come
    // only on a later turn, once that key is in the set. Keys are saved, so a lesson already seen
    // doesn't return.
    if (!shown(SITUATION_HINT_FTUE_FOLLOW_SUIT_2) && deal1 && user && !isLeadingTrick) {
        // Keeps later ordinary clears from lowering the lesson's cards; a clear with the tutorial
        // flag takes it back.
        ftueKeepCardsRaised = true;
        CorvaneModelStackHand* model = player.handModel();
        for (KivoCard* c : UserHandCards())
            if (model && model->playableCards.Contains(CorvaneCard(*c))) ShowAndRaiseCard(*c);
        show(TEXT_FOLLOW_SUIT_2, SITUATION_HINT_FTUE_FOLLOW_SUIT_2, false);
    } else if (!shown(SITUATION_HINT_FTUE_PLAY_ANY_CARD) && deal1 && user && isLeadingTrick) {
        show(TEXT_PLAY_ANY_CARD, SITUATION_HINT_FTUE_PLAY_ANY_CARD, false);
    } else if (!shown(SITUATION_HINT_FTUE_TRUMP_STRONGEST) && deal1 && user && hasTrump && !hasLead &&
               !isLeadingTrick) {
        // Reached with trump in hand and nothing of the led suit, when playing trump is open to
        // the user.
        ftueKeepCardsRaised = true;
        for (KivoCard* c : UserHandCards())
            if (int(c->suit) == round->currentTrumpSuit) ShowAndRaiseCard(*c);
        show(TEXT_TRUMP_STRONGEST, SITUATION_HINT_FTUE_TRUMP_STRONGEST, false);
    } else if (!shown(SITUATION_HINT_FTUE_BOWERS) && deal2 && user) {
        ftueKeepCardsRaised = true;
        const Suit t = Suit(round->currentTrumpSuit);
        auto playfield = CorvanePlayfield::instance();
        if (KivoDeck* deck = playfield ? playfield->deck() : nullptr) {
            // Both jacks are looked up in the deck by rank and suit, and a card that isn't found
            // is passed over.
            if (KivoCard* left = deck->GetCard(KivoCard::Rank::Jack, CorvaneHandCardStack::LeftBowerSuit(t)))
                ShowAndRaiseCard(*left);
            if (KivoCard* right = deck->GetCard(KivoCard::Rank::Jack, t)) ShowAndRaiseCard(*right);
        }
        show(TEXT_BOWERS, SITUATION_HINT_FTUE_BOWERS, true);
        // The info button stays highlighted after the lesson, and the wish is saved so that it
        // survives a restart.
        SetHighlightInfoButtonFlag(true);
    }
}

void CorvaneHintManager::OnPlayerDiscardTurn(CorvanePlayer&) {
    // The sounds begin again from the first for the discard.
    hintDialogPopupAudioClipIndex = 0;
    if (!CanShowSituationalHintNow()) return;
    PlayHintPopupSound();
    // With one-tap discard off, the text is left to PerformAutoHint, which shows it after the idle
    // delay.
    if (gm() && gm()->gameSettings().isOneTapDiscardEnabled)
        ShowSituationHintText(Text(TEXT_DISCARD), "", HINT_TEXT_DURATION, true, nullptr, false);
}

void CorvaneHintManager::OnInvalidPlayerCardChosen(KivoCard& card) {
    CorvaneModelRound* round = Round();
    if (!round || !round->currentTrick) return;
    const int lead = round->currentTrick->GetLeadSuit();
    // The follow-suit text explains the refusal only if something was led and the chosen card
    // isn't of that suit.
    if (lead == 0 || lead == int(card.suit)) return;
    const auto cards = UserHandCards();
    // It must also be true that the user could follow. With hearts led and a spade chosen, a nine
    // of hearts in the hand brings the text; a hand without hearts doesn't.
    if (std::none_of(cards.begin(), cards.end(), [lead](KivoCard* c) { return int(c->suit) == lead; })) return;
    // CanShowSituationalHintNow isn't asked, so this answer to a refused card replaces a lesson
    // that is still up.
    ShowSituationHintText(Text(TEXT_FOLLOW_SUIT), SITUATION_HINT_FTUE_FOLLOW_SUIT_1, HINT_TEXT_DURATION, true, nullptr,
                          false);
}

void CorvaneHintManager::OnTrickCardPlayed(KivoCard& card, const CorvaneModelTrickRecord& trick, bool isFinalTrick) {
    CorvaneGameLogic* logic = gl();
    if (!logic) return;
    const bool userInTrick = trick.GetCardForPlayerIndex(0).has_value();
    if ((userInTrick && isFinalTrick) || !CanShowSituationalHintNow()) return;
    const int player = trick.GetPlayerIndexOfCard(CorvaneCard(card));
    // A negative index means the trick doesn't hold this card.
    if (player < 0) return;
    // Shows no text; it logs the user's progress through the first tutorial deal, one event for
    // the first trick (index 0) and another for the second.
    if (logic->IsLeaguesTutorialDeal(1) && player == 0) {
        const int trickIndex = logic->GetTrickIndex();
        if (trickIndex == 0)
            KivoAnalyticsManager::LogEvent(int(AnalyticsServices::TreasureData), "FTUE_2", AnalyticsParams{});
        else if (trickIndex == 1)
            KivoAnalyticsManager::LogEvent(int(AnalyticsServices::TreasureData), "FTUE_3", AnalyticsParams{});
    }
}

void CorvaneHintManager::ShowCorvaneFTUEOrderUp() {
    if (situationHintsShown.count(SITUATION_HINT_FTUE_ORDER_UP)) return;
    const std::string spade = GetTMPLabelSuitSymbol(Suit::Spades);
    // The translated text takes the suit symbol in two places.
    const std::string text = Format(Text(TEXT_ORDER_UP), spade, spade);
    if (auto playfield = CorvanePlayfield::instance())
        if (auto& hand = playfield->handStacks()[0]) hand->HighlightAllCardsOfTrumpSuit(Suit::Spades);
    PlayHintPopupSound();
    // The text stands clear of the bidding popup's order-up choice, and of the going-alone offer that
    // follows an order-up while it still shows; asked again whenever the screen turns.
    auto above = [] {
        CorvaneGameLogic* logic = gl();
        CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
        CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
        if (!playfield || !playfield->CorvanePositioner() || !ui) return 0.0f;
        CorvaneBiddingController* bidding = ui->biddingController.get();
        CorvaneBiddingElements* e = bidding ? bidding->currentlyDisplayedElement() : nullptr;
        // The order-up choice is gone or incomplete, so the going-alone offer is tried instead.
        if (!e || !e->popupContainer || !e->orderUpGroup) {
            CorvaneGoingAloneController* alone = ui->goingAloneController.get();
            CorvaneGoingAloneElements* offer = alone ? alone->currentlyDisplayedElement() : nullptr;
            return offer && offer->popupContainer ? UnderPopup(*offer->popupContainer, *ui) : 0.0f;
        }
        // On a tablet the hand stands close under the popup.
        if (ui->isTablet()) return UnderPopup(*e->popupContainer, *ui);
        auto* group = e->orderUpGroup->transformAs<RectTransform>();
        const float height = group ? group->rect().height : 0.0f;
        // The offset follows the popup's scale and the height of the order-up group. At scale 1
        // and height 200 it is -100 upright and -45 in landscape.
        return e->popupContainer->localScale().y * height * (ui->isLandscape() ? -0.225f : -0.5f);
    };
    ShowSituationHintText(text, SITUATION_HINT_FTUE_ORDER_UP, HINT_TEXT_DURATION, true, above, false);
    // Where the table has no room for it, the text stands in the top bar; asked again as the screen turns.
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && situationHintShowing) {
        // ShowHintText has already set the top bar to plain "no", so the test is added afterwards
        // and the banner positioned a second time to apply it.
        ui->SetHintBannerInTopBar(false, [above] { return NoRoomOverTable(above); });
        ui->PositionHintBanner();
    }
}

void CorvaneHintManager::ShowDealerGetsCardHint() {
    // Not a lesson: no key is recorded and it fades by itself. Passing a position, even one of 0,
    // keeps it out of the top bar during trick play.
    ShowHintText(
        Text(TEXT_DEALER_GETS_CARD), HINT_FADE_IN_TIME, HINT_HOLD_TIME_MEDIUM, false, [] { return 0.0f; }, false);
}

// ---- bowers

void CorvaneHintManager::ShowBowerHint(KivoCard& card, Node* hintCardTemplate, bool isLeftBower) {
    for (auto& [bower, glow] : bowerHintCards)
        if (bower.get() == &card) return;
    const std::string name = isLeftBower ? VFX_LEFT_BOWER_HINT : VFX_RIGHT_BOWER_HINT;
    KivoHintCard* hint = nullptr;
    card.node().ForEachChild([&](Node& child) {
        // A glow from earlier is used again: ClearBowerHints only switches it off and leaves it
        // under the card. The two bower names are kept apart, so a jack that changes role with the
        // trump suit gets the glow for its new role.
        if (!hint && child.name().find(name) != std::string::npos)
            if (auto* h = child.GetComponent<KivoHintCard>()) hint = h;
    });
    if (!hint && hintCardTemplate) {
        Node* copy = Instantiate(*hintCardTemplate, &card.node(), false);
        if (copy) {
            copy->setName(name);
            hint = copy->GetComponent<KivoHintCard>();
        }
    }
    // With neither an old glow nor a usable copy, the card isn't listed, and a later call may try
    // again.
    if (!hint) return;
    hint->node().SetActive(true);
    Transform& t = hint->transform();
    t.SetParent(&card.transform(), false);
    t.SetPositionAndRotation(card.transform().position(), card.transform().rotation());
    t.setLocalScale({1, 1, 1});
    if (KivoHintCardGlow* glow = hint->hintGlow.get()) {
        glow->transform().SetPositionAndRotation(card.transform().position(), card.transform().rotation());
        glow->node().setLayer(card.node().layer());
    }
    // Listed only once the glow is in place; ClearBowerHints works from this list.
    bowerHintCards.emplace_back(Ref<KivoCard>(&card), Ref<KivoHintCard>(hint));
}

void CorvaneHintManager::ClearBowerHints() {
    for (auto it = bowerHintCards.begin(); it != bowerHintCards.end();) {
        KivoCard* card = it->first.get();
        // A bower lying in the trick keeps its glow and its entry, to be cleared by a later call.
        // An entry whose card is gone counts as not in a trick and is dropped.
        const bool inTrick = card && card->myStack && card->myStack->type == KivoCardStack::StackType::TRICK;
        if (inTrick) {
            ++it;
            continue;
        }
        // Switched off and not destroyed, so that ShowBowerHint can find it again.
        if (it->second) it->second->node().SetActive(false);
        // erase returns the entry after the removed one, so the loop moves on only in the branch
        // that keeps an entry.
        it = bowerHintCards.erase(it);
    }
}

void CorvaneHintManager::ResetForNewRound() {
    // Only the counts for the round start over; situationHintsShown stays, so lessons already seen
    // aren't repeated.
    numSituationHintsShownThisRound = 0;
    hintDialogPopupAudioClipIndex = 0;
}

void CorvaneHintManager::SetHighlightInfoButtonFlag(bool keep) {
    // The flag is stored even if there is no toolbar to light up, so it is still saved.
    highlightInfoButtonUntilClick = keep;
    SetInfoButtonHighlight(keep);
}

std::string CorvaneHintManager::GetTMPLabelSuitSymbol(Suit suit) { return KivoCard::FormatSuitToTMPLabel(suit); }

std::string CorvaneHintManager::GetTMPLabelTeamTypeSymbol(TeamType teamType, bool isAllyTeam) {
    return CorvaneGameLogic::FormatTeamTypeToTMPLabel(teamType, isAllyTeam);
}
