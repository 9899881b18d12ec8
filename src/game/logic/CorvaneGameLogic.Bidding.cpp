/*
 * Plays out the bidding on the table, from the user's choice to the dealer's discard.
 * OnAppUserBidChosen turns a press in the bidding view into a model input, and HandleMoveBid
 * stages a bid with bubbles, sounds and a chain of countdowns. Trump ordered up in the first round
 * normally leads on to DiscardCard; trump named in the second, or a dealer whose partner goes
 * alone, leaves the bidding without a discard. The caller's completion travels down the chain and
 * is called at its end, so a countdown that is dropped takes the completion with it.
 */
#include "game/logic/CorvaneGameLogic.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvaneGameLogicSupport.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneCardList.h"
#include "game/rules/model/CorvaneModelActions.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelPlayer.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneBiddingAnimationParameters.h"
#include "game/ui/CorvaneUIManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

using namespace corvane_logic;

namespace {
std::string Text(uint32_t keyHash) {
    // The cast to int32_t keeps the bits of a key above 0x7fffffff: 0xb3d66744 turns negative
    // before it becomes the enum value.
    return KivoLocalization::GetTranslatedValue(static_cast<LocKey::Game>(static_cast<int32_t>(keyHash)));
}

constexpr uint32_t kGoingAloneText = static_cast<uint32_t>(LocKey::GameKey("GOING_ALONE_CELEBRATION_TEXT"));
constexpr uint32_t kOrderedUpText = 0xb3d66744;
constexpr uint32_t kNamedTrumpText = 0x086b7d85;
constexpr uint32_t kPassText = 0x1d79ac0a;
constexpr int kBotGoesAloneEmote = 1102;

/// The bidding's motion timings, which the game's UI manager holds; none without it.
const CorvaneBiddingAnimationParameters* BiddingTimings() {
    auto* ui = CorvaneUIManager::gameInstance();
    return ui ? ui->biddingAnimationParameters.get() : nullptr;
}
}  // namespace

// ---- the app user's choice in the bidding view

void CorvaneGameLogic::OnAppUserBidChosen(int seatIndex, int rememberedBidCount, int suit) {
    auto* r = round();
    // A press can come late, after the turn or the phase has moved on; it is then dropped without
    // a message.
    if (!r || !model->IsWaitingForInput() || !r->IsWaitingForInputOfType<CorvaneModelPhaseBid>() ||
        GetActivePlayerIndex() != seatIndex)
        return;
    auto* seat = GetPlayer(seatIndex, false);
    if (!seat) return;
    auto input = CorvaneModelInput::MakeBid(suit, false);
    // A pass (suit 0) has nothing to play alone, and tutorial deals don't ask, so both send the
    // plain bid.
    if (suit == 0 || IsTutorialDeal()) {
        SendInput(input);
        return;
    }
    // The null list means the seat is scored on the cards it holds; the dealer's case below passes
    // a changed list instead.
    double handScore = EvaluateHandWithSeatBonuses(*seat, suit, nullptr, true, false);
    // Counts 0 to 3 are the first bidding round, while the upcard is still on offer. The dealer
    // bids last in it, with three bids already made. In the second round the upcard no longer goes
    // to the dealer, so the hand counts as it is.
    if (rememberedBidCount <= 3 && seatIndex == r->GetDealerIndex() && seatIndex < static_cast<int>(r->hands.size())) {
        // The dealer would hold the upcard instead of its lowest card of the upcard's suit.
        auto up = r->GetUpcard();
        if (up) {
            CorvaneCardList dealerHand = r->hands[static_cast<size_t>(seatIndex)]->allCards;
            auto lowest = GetLowestCard(dealerHand, up->suit);
            if (lowest) dealerHand.Remove(*lowest);
            dealerHand.Add(up);
            double withUpcard = EvaluateHandWithSeatBonuses(*seat, suit, &dealerHand, true, false);
            // The better of the two scores goes on to the threshold, so an upcard that doesn't
            // help never lowers the dealer's chance of being asked.
            if (withUpcard > handScore) handScore = withUpcard;
        }
    }
    // The flag makes the question stick: once one hand has reached the threshold, later bids that
    // name a suit ask as well, however weak the hand, for as long as the flag stays set.
    if (seat->goingAloneFTUEShown || handScore >= seat->GoingAloneFTUEHandScoreThreshold) {
        seat->goingAloneFTUEShown = true;
        // Trump is set in the round before a bid has been sent, so the cards can take their trump
        // look while the question is open. The bid itself goes out from one of the two callbacks.
        r->SetTrumpSuit(suit);
        ApplyTrumpCardTreatment(false);
        if (auto* ui = CorvaneUIManager::gameInstance()) {
            // The view may answer after this object is gone, so the callbacks hold a Ref and test
            // it before sending.
            Ref<CorvaneGameLogic> self(this);
            ui->ShowGoingAloneView(
                [self, suit] {
                    if (self) self->SendInput(CorvaneModelInput::MakeBid(suit, true));
                },
                [self, suit] {
                    if (self) self->SendInput(CorvaneModelInput::MakeBid(suit, false));
                });
            return;
        }
        // With no UI manager there is nobody to ask, and the bid goes out as one with the partner.
        SendInput(input);
        return;
    }
    SendInput(input);
}

// ---- every bid on the table

void CorvaneGameLogic::HandleMoveBid(const CorvaneModelActionMoveBid& action, Completion completion) {
    // The bid is already part of the round when this runs. Each way through ends in one call of
    // completion, unless the round is replaced or the countdown is stopped in between.
    auto* r = round();
    if (!r) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    int bidder = action.player;
    auto* bidderSeat = GetPlayer(bidder, false);
    if (bidderSeat && bidderSeat->isHumanPlayer) {
        if (auto* ui = CorvaneUIManager::gameInstance()) {
            ui->DismissBiddingPhaseView();
            ui->DismissGoingAloneView();
        }
        biddingViewSeat_ = -1;
        if (IsLeaguesTutorialDeal(2)) KivoAnalyticsManager::LogEvent(TreasureData, "FTUE_6");
    }
    // Four bids make a round. A count of 4 with a pass means that everybody turned the upcard
    // down, so the kitty leaves the table; a fourth bid that names a suit takes neither branch. A
    // count of 5 is the first bid of the second round.
    int bids = r->GetCurrentNumberOfBids();
    if (bids == 4 && action.suit == 0) {
        DismissKitty();
        ApplyTrumpCardTreatment(true);
    } else if (bids == 5) {
        SortAppUserHand();
        if (auto* emotes = CorvaneEmoteManager::gameInstance()) emotes->HideAllPlayerBubbles(false);
    }
    if (!IsLeaguesTutorialDeal(1)) SetPlayerBidText(bidder, action);
    // A pass in either round ends here, without countdowns, since there is no trump to show yet.
    if (!r->IsTrumpSuitEstablished()) {
        r->SeatPassOnUpCard(GetPlayerSeat(bidder));
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }

    // Trump has been named. The steps below wait on countdowns; a deal dealt meanwhile is not theirs
    // to move on, so each one ends with the round it was started for.
    Shared<CorvaneModelRound> bidRound = model->currentRound();
    // The steps compare rounds by pointer. Holding bidRound as a Shared keeps the old round alive
    // meanwhile, so a new round can't be given the same address and pass for it.
    auto later = [this, bidRound](float seconds, Completion step) {
        return StartTableTimer(seconds, [this, bidRound, step] {
            if (model && model->currentRound() == bidRound) step();
        });
    };
    auto* dealer = GetCurrDealer();
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) {
        if (CorvanePlayerHUD* hud = dealer ? huds->GetActiveHUDByIndex(GetPlayerIndex(dealer)) : nullptr)
            if (Animator* badge = hud->GetDealerContainerAnimator()) badge->SetBool("Highlight", false);
        if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(bidder)) hud->SetAvatarOrderUpState(true);
    }
    auto makerTeam = bidderSeat ? bidderSeat->team.lock() : nullptr;
    // A bidder without a team counts as not the ally's, so the other side is then shown as the
    // maker.
    bool allyIsMaker = makerTeam && makerTeam.get() == GetAllyTeam();
    int trump = r->currentTrumpSuit;
    if (!IsLeaguesTutorialDeal(1)) {
        float delay = gameplayTimingParameters ? gameplayTimingParameters->delayBeforeTrumpDeclare : 2.0f;
        later(delay, [trump] {
            auto* ui = CorvaneUIManager::gameInstance();
            Animator* declare = ui ? ui->GetTrumpDeclareAnimator() : nullptr;
            if (!declare) return;
            declare->node().SetActive(true);
            ui->SetTrumpDeclareText(trump);
            declare->SetTrigger(kTrumpIntro);
        });
    }
    SortAppUserHand();
    bool alone = action.suit != 0 && bidderSeat && bidderSeat->IsGoingAlone();
    if (alone) {
        if (auto* ui = CorvaneUIManager::gameInstance())
            ui->StartCorvaneMomentTextAnimationSequence(Text(kGoingAloneText));
        // A player going alone plays without the partner, whose hand leaves the table now.
        if (auto partner = bidderSeat->GetTeammate())
            if (partner->hand) partner->hand->Dismiss();
        if (bidderSeat->isHumanPlayer)
            Play(&CorvaneAudioHooks::goingAloneHidePartnerCards);
        else
            PlayReactionEmoteForPlayer(bidder, kBotGoesAloneEmote);
    }

    // A bid of the user's through the bidding view showed the upcard's trumps already; the first lesson's
    // automatic pass showed nothing.
    bool userBidThisRound = false;
    // Passes count as well, since only the player is compared. If the user passes and the left
    // seat then orders up, this is true; if the left seat orders up before the user's turn, it
    // stays false and the full trump treatment runs later.
    if (!IsLeaguesTutorialDeal(1))
        for (auto& a : r->GetAllActions())
            if (auto* b = dynamic_cast<const CorvaneModelActionMoveBid*>(a.get()); b && b->player == 0)
                userBidThisRound = true;
    auto playMakerAndDefender = [allyIsMaker] {
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
            boxes->PlaySetMakerAnimation(allyIsMaker);
            boxes->PlaySetDefenderAnimation(!allyIsMaker);
        }
    };

    if (action.round_ == 0) {
        // When the dealer's partner goes alone the dealer sits out, so the upcard doesn't go to
        // the dealer's hand and there is no discard to wait for.
        bool dealersPartnerAlone = dealer && dealer->IsTeammateGoingAlone();
        if (!dealersPartnerAlone && action.upcard) {
            // The card is copied because action is only a reference and may be gone when the
            // countdown ends.
            CorvaneCard upcard = *action.upcard;
            float delay = BiddingTimings() ? BiddingTimings()->upcardToDealerHandDelayTime : 0;
            later(delay, [this, upcard] { AddUpcardToDealerHand(upcard, nullptr); });
        }
        if (bidderSeat && bidderSeat->isHumanPlayer && hintManager &&
            GetTotalGamesCompleted() < SHOW_DEALER_GETS_CARD_HINT_FOR_N_GAMES)
            hintManager->ShowDealerGetsCardHint();
        // Each countdown starts when the one before it ends. With the built-in values the decal
        // moves at 0.25 s, the bids combine at 1.25 s and completion comes at 4.5 s, or at 1.75 s
        // in the first lesson. The trump title runs beside this chain, at 2 s.
        float decalDelay = gameplayTimingParameters ? gameplayTimingParameters->delayBeforeTrumpDecal : 0.25f;
        later(decalDelay,
              [this, later, trump, bidder, userBidThisRound, dealersPartnerAlone, playMakerAndDefender, completion] {
                  if (auto* table = playfield(); table && table->backgroundDecal()) {
                      auto* decal = table->backgroundDecal();
                      decal->PlayDecalMovingTween(static_cast<KivoCard::Suit>(trump));
                      // The decal's own layer is remembered before it moves to the UI's layer, so
                      // that the last step before the discard can put it back.
                      backgroundDecalLayer = decal->node().layer();
                      if (auto* ui = CorvaneUIManager::gameInstance()) decal->node().setLayer(ui->node().layer());
                  }
                  float combine = gameplayTimingParameters ? gameplayTimingParameters->delayBeforeBidCombining : 1.0f;
                  // This countdown is kept in a member so that CancelBiddingPhase can stop it. The
                  // step clears the member first, so a countdown that has already fired is never
                  // stopped.
                  bidCombineTimer = later(combine, [this, later, bidder, userBidThisRound, dealersPartnerAlone,
                                                    playMakerAndDefender, completion] {
                      bidCombineTimer = nullptr;
                      // AddUpcardToDealerHand normally dismisses the kitty, but it doesn't run in
                      // this case.
                      if (dealersPartnerAlone) DismissKitty();
                      if (auto* emotes = CorvaneEmoteManager::gameInstance()) emotes->HideAllPlayerBubbles(true);
                      playMakerAndDefender();
                      if (bidder != 0 && !userBidThisRound)
                          ApplyTrumpCardTreatment(true);
                      else
                          SetTrumpCardFaces();  // a layout switch since the user's bid left them plain
                      if (dealersPartnerAlone) {
                          HandleExitBiddingPhaseState(completion);
                          return;
                      }
                      float wait = 3.25f;
                      if (gameplayTimingParameters)
                          wait = IsLeaguesTutorialDeal(1) ? gameplayTimingParameters->delayBeforeDiscardStartFTUEDeal1
                                                          : gameplayTimingParameters->delayBeforeDiscardStart;
                      else if (IsLeaguesTutorialDeal(1))
                          wait = 0.5f;
                      later(wait, [this, completion] {
                          // -1 means that no layer is remembered, so the decal is left alone if it
                          // was never moved.
                          if (backgroundDecalLayer != -1) {
                              if (auto* table = playfield(); table && table->backgroundDecal())
                                  table->backgroundDecal()->node().setLayer(backgroundDecalLayer);
                              backgroundDecalLayer = -1;
                          }
                          // Only completion is called here. The discard still belongs to the
                          // bidding, and DiscardCard leaves the phase when it is done.
                          DelegateExtensions::InvokeNullCheck(completion);
                      });
                  });
              });
        return;
    }

    // Trump named in the second round brings no upcard and no discard, so two countdowns are
    // enough: with the built-in values the bids combine at 1 s and the phase ends at 1.5 s.
    float combine = gameplayTimingParameters ? gameplayTimingParameters->delayBeforeBidCombining : 1.0f;
    bidCombineTimer = later(combine, [this, later, trump, playMakerAndDefender, completion] {
        bidCombineTimer = nullptr;
        if (auto* table = playfield(); table && table->backgroundDecal())
            table->backgroundDecal()->PlayLockInTrumpSuitAnimation(static_cast<KivoCard::Suit>(trump));
        if (auto* emotes = CorvaneEmoteManager::gameInstance()) emotes->HideAllPlayerBubbles(true);
        playMakerAndDefender();
        ApplyTrumpCardTreatment(true);
        float start = gameplayTimingParameters ? gameplayTimingParameters->delayBeforeRoundStartAfterRoundTwoBid : 0.5f;
        later(start, [this, completion] { HandleExitBiddingPhaseState(completion); });
    });
}

void CorvaneGameLogic::SetPlayerBidText(int seatIndex, const CorvaneModelActionMoveBid& action) {
    std::string text;
    if (action.suit != 0) {
        if (seatIndex != 0) Play(&CorvaneAudioHooks::bidBubbleBotSelectTrump);
        std::string suitTag = FormatSuitToTMPLabel(static_cast<KivoCard::Suit>(action.suit));
        // The suit's label is filled into one of two texts: round_ 0 means the upcard was ordered
        // up, a later round that the suit was named freely.
        text = Format(Text(action.round_ == 0 ? kOrderedUpText : kNamedTrumpText), suitTag);
        if (auto* emotes = CorvaneEmoteManager::gameInstance())
            emotes->MakeBidBubbleTextRequest(seatIndex, text, true, 0);
    } else {
        Play(seatIndex == 0 ? &CorvaneAudioHooks::bidPlayerPass : &CorvaneAudioHooks::bidBotPass);
        text = Text(kPassText);
        if (auto* emotes = CorvaneEmoteManager::gameInstance())
            emotes->MakeBidBubbleTextRequest(seatIndex, text, false, 0);
    }
}

void CorvaneGameLogic::AddUpcardToDealerHand(const CorvaneCard& upcard, Completion completion) {
    auto* dealer = GetCurrDealer();
    KivoCardStack* hand = dealer ? dealer->hand.get() : nullptr;
    KivoCardStack* kitty = kittyStack();
    KivoCard* card = GetDeckCard(upcard);
    // If a piece is missing the upcard stays where it is, but completion is still called so that
    // the caller isn't left waiting.
    if (!hand || !kitty || !card) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    // The index has to be read before the card leaves the kitty, because the animation starts from
    // that place.
    int index = kitty->GetCardIndex(card);
    kitty->RemoveAlways(card);
    hand->AddAlways(card);
    card->SetVisibility(true);
    // The upcard must be out of the kitty by now, or it would be dismissed along with the rest.
    DismissKitty();
    Play(&CorvaneAudioHooks::upcardToDealerHand);
    float time = BiddingTimings() ? BiddingTimings()->upcardToDealerHandTime : 0;
    bool dealerIsUser = dealer->isHumanPlayer;
    Ref<KivoCard> cardRef(card);
    Shared<CorvaneModelRound> upcardRound = model ? model->currentRound() : nullptr;
    AnimateCardMoveBetweenStacks(*card, index, *kitty, *hand, false, time, true,
                                 [this, dealerIsUser, cardRef, upcardRound, completion] {
                                     // The card is dealt again in a later deal: the flip is this round's only.
                                     if (!dealerIsUser)
                                         StartTableTimer(0.5f, [this, cardRef, upcardRound] {
                                             if (cardRef && model && model->currentRound() == upcardRound)
                                                 cardRef->FlipToSide(KivoCard::Side::Back, true, 0, 0.23f);
                                         });
                                     DelegateExtensions::InvokeNullCheck(completion);
                                 });
    AnimateHandScrunching(hand, true);
}

void CorvaneGameLogic::HandleExitBiddingPhaseState(Completion completion) {
    // The common end of the bidding, reached from a second-round bid, from a dealer whose partner
    // goes alone and from the discard. It brings the seats, scores and toolbar back before
    // completion lets the game go on.
    if (auto* huds = CorvanePlayerHUDController::gameInstance()) huds->SetVisibilityForAllHUDs(true, false);
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance()) {
        boxes->SetVisibilityForAllScoreBoxes(true);
        boxes->UpdateAllTeamScoreBoxes(false, false);
    }
    if (auto* ui = CorvaneUIManager::gameInstance()) {
        ui->UpdateBidPipVisibility(true, false);
        ui->TriggerBiddingOverlay(false);
        ui->DismissBiddingPhaseView();
    }
    SetToolbarButtonsInteractable({KivoToolbarButtons::Play, KivoToolbarButtons::Hint, KivoToolbarButtons::Goals},
                                  true);
    RefreshUndoButton();
    if (hintManager) hintManager->ResetHintPopupAudioClipIndex();
    DelegateExtensions::InvokeNullCheck(completion);
}

void CorvaneGameLogic::CancelBiddingPhase() {
    if (auto* ui = CorvaneUIManager::gameInstance()) {
        ui->DismissBiddingPhaseView();
        ui->DismissGoingAloneView();
    }
    biddingViewSeat_ = -1;
    if (auto* emotes = CorvaneEmoteManager::gameInstance()) {
        emotes->HideAllPlayerBubbles(false);
        // A bid text still waiting for the next frame (a computer player's, held while a screen covered
        // the table) belongs to the bidding that ends here, not to the next deal.
        emotes->ClearAllScheduledBids();
        if (TavoEmoteManager::IsEmotesEnabled() && emotes->emoteUIManager &&
            emotes->emoteUIManager->playerEmoteMenuController)
            emotes->emoteUIManager->playerEmoteMenuController->RemoveEmoteMenuBlocker(
                CorvaneEmoteManager::EMOTE_MENU_BLOCKER_BIDANIMATION);
    }
    // Stopping it drops the rest of that chain together with its completion. The other countdowns
    // have no handle here and end through their check of the round.
    if (bidCombineTimer) bidCombineTimer->Stop();
    bidCombineTimer = nullptr;
}

void CorvaneGameLogic::SetupBiddingScrim() {
    auto* r = round();
    if (!r) return;
    // The discard counts too, because the overlay stays up until HandleExitBiddingPhaseState takes
    // it down. This method only ever turns it on.
    if (model->IsBiddingPhase() || r->IsWaitingForInputOfType<CorvaneModelPhaseDiscard>()) {
        if (auto* ui = CorvaneUIManager::gameInstance()) ui->TriggerBiddingOverlay(true);
    }
}

// ---- the dealer's discard

void CorvaneGameLogic::DiscardCard(const CorvaneModelActionMoveDiscard& action, Completion completion) {
    auto* dealer = GetPlayer(action.player, false);
    KivoCardStack* from = dealer ? dealer->hand.get() : nullptr;
    // Each seat has its own discard stack, found by the player's index; an index out of range
    // gives a null target instead of reading past the end.
    auto discards = discardStacks();
    KivoCardStack* to = action.player >= 0 && action.player < static_cast<int>(discards.size())
                            ? discards[static_cast<size_t>(action.player)]
                            : nullptr;
    KivoCard* card = action.card ? GetDeckCard(*action.card) : nullptr;
    auto* settings = Settings();
    bool oneTap = settings && settings->isOneTapDiscardEnabled;
    if (!oneTap && dealer && dealer->isHumanPlayer) {
        // The user put the card aside first, on the table's temporary discard spot; a card that
        // was never put aside leaves from the hand.
        if (auto* temp = playerTempDiscardStack()) {
            // The card put aside is used if it is the one the action names, or if the action names
            // none. The move then starts from the temporary spot instead of the hand.
            if (auto* aside = temp->GetTopCard(); aside && (!card || aside == card)) {
                from = temp;
                card = aside;
                card->transform().setLocalPosition({0, 0, 50});
            } else if (aside && from) {
                // Online, the room may have taken another card (the dealer's time ran out as they
                // pressed Discard): the one put aside is still theirs and goes back into the hand,
                // out of the popup's slot, where it would go with the popup.
                temp->RemoveAlways(aside, true);
                // It is taken out of the hand before it is added, so the hand can't end up listing
                // it twice.
                from->RemoveAlways(aside, false);
                ReparentCardToDeck(aside);
                aside->node().SetActive(true);
                from->AddAlways(aside, true);
                aside->SetVisibility(true, true);
                AnimateHandScrunching(from, true);
                // The popup, still up for its last moments, would take it out of the hand again.
                if (auto* ui = CorvaneUIManager::gameInstance())
                    if (CorvaneAltDiscardController* popup = ui->altDiscardController.get();
                        popup && popup->currentCard.get() == aside)
                        popup->currentCard = {};
            }
        }
    }
    // The move starts after a pause and perhaps a glow, so the card and both stacks are held as
    // Refs, which can be tested when it is time.
    Ref<KivoCard> cardRef(card);
    Ref<KivoCardStack> fromRef(from);
    Ref<KivoCardStack> toRef(to);
    Shared<CorvaneModelRound> discardRound = model ? model->currentRound() : nullptr;
    auto startMove = [this, cardRef, fromRef, toRef, discardRound, completion] {
        // A deal dealt during the pause or the glow has its own bidding to leave.
        if (!model || model->currentRound() != discardRound) return;
        Play(&CorvaneAudioHooks::playerDiscardCard);
        float rollAway = BiddingTimings() ? BiddingTimings()->discardCardRollAwayAnimDuration() : 0;
        HandleCardMove(
            cardRef.get(), fromRef.get(), toRef.get(),
            [this, toRef, completion] {
                // The discard stack is dismissed only once the card has landed on it, and then the
                // bidding ends.
                if (auto* discard = dynamic_cast<CorvaneDiscardCardStack*>(toRef.get())) discard->Dismiss();
                HandleExitBiddingPhaseState(completion);
            },
            false, rollAway, true);
    };
    // Read before the pause, since the turn may have passed on by the time the countdown ends.
    bool userActive = GetActivePlayer() && GetActivePlayer()->isHumanPlayer;
    StartTableTimer(0.05f, [this, userActive, oneTap, cardRef, fromRef, toRef, startMove] {
        // Only the user's own one-tap discard gets the glow. A computer dealer's card, or one the
        // user put aside first, moves straight away.
        if (!userActive || !oneTap) {
            startMove();
            return;
        }
        if (hintManager && cardRef && fromRef) {
            hintManager->ShowAndRaiseCard(*cardRef);
            // The loop runs over a copy of the hand's cards, so a change to the stack while they
            // are lowered can't upset it.
            for (auto& other : std::vector<Ref<KivoCard>>(fromRef->cards))
                if (other && other != cardRef) hintManager->HideAndLowerCard(*other);
        }
        PlayDiscardGlowAnim(cardRef.get(), fromRef.get(), toRef.get(), startMove);
    });
    if (IsLeaguesTutorialDeal(3)) KivoAnalyticsManager::LogEvent(TreasureData, "FTUE_9");
}
