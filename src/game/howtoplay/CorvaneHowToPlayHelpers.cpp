/*
 * Opens a help section from a button and picks the how-to-play picture that fits the trump. The
 * picture's suit is read from the game manager through the logic and the model to the current
 * round, and a gap in that chain leaves 0, which selects the original picture. The suit is read
 * once at start, so a trump chosen later appears only after another call of ShowCurrentTrump.
 */
#include "game/howtoplay/CorvaneHowToPlayHelpers.h"

#include "cardtable/cards/KivoCard.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/controls/Button.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"

REFLECT(CorvaneHowToPlayFAQLinkController) {
    using C = CorvaneHowToPlayFAQLinkController;
    r.Field("buttonFAQ", &C::buttonFAQ);
    r.Field("faqPublishId", &C::faqPublishId);
}

REFLECT(CorvaneHowToPlayImageChanger) {
    using C = CorvaneHowToPlayImageChanger;
    r.Field("holderOriginal", &C::holderOriginal);
    r.Field("holderSpades", &C::holderSpades);
    r.Field("holderHearths", &C::holderHearths);
    r.Field("holderClubs", &C::holderClubs);
    r.Field("holderDimonds", &C::holderDimonds);
}

void CorvaneHowToPlayFAQLinkController::OnStart() {
    // Without a button nothing is registered, and OpenFAQ is then reached only by a direct call.
    if (buttonFAQ) buttonFAQ->onClick.AddListener({this, &CorvaneHowToPlayFAQLinkController::OpenFAQ});
}

void CorvaneHowToPlayFAQLinkController::OpenFAQ() {
    if (CorvaneGameManager* gm = CorvaneGameManager::AsGM()) gm->ShowFAQPage(faqPublishId);
}

Node* CorvaneHowToPlayImageChanger::HolderForTrump(int trumpSuit) const {
    switch (KivoCard::Suit(trumpSuit)) {
        case KivoCard::Suit::Spades:
            return holderSpades.get();
        case KivoCard::Suit::Diamonds:
            return holderDimonds.get();
        case KivoCard::Suit::Clubs:
            return holderClubs.get();
        case KivoCard::Suit::Hearts:
            return holderHearths.get();
        // Takes 0 and any other number outside the four suits, so an unexpected value still
        // selects a picture.
        default:
            return holderOriginal.get();
    }
}

void CorvaneHowToPlayImageChanger::ShowCurrentTrump() {
    // Hiding the holders first keeps a repeated call from leaving two pictures on after the trump
    // changes. Holders that are not set are skipped.
    for (const Ref<Node>* holder : {&holderOriginal, &holderSpades, &holderHearths, &holderClubs, &holderDimonds})
        if (*holder) (*holder)->SetActive(false);
    int trump = 0;
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    CorvaneGameLogic* logic = gm ? gm->gameLogic.get() : nullptr;
    if (CorvaneModelGame* model = logic ? logic->GetModel() : nullptr)
        if (const auto& round = model->currentRound()) trump = round->currentTrumpSuit;
    if (Node* shown = HolderForTrump(trump)) shown->SetActive(true);
}

void CorvaneHowToPlayImageChanger::OnStart() { ShowCurrentTrump(); }
