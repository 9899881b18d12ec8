/*
 * Builds a spider from the cards and walks it down off the screen, moving the card objects
 * directly each frame. Initialize has to come first: it measures the table, splits the cards into
 * up to eight lists and gives each list a curve. DoUpdate then advances one clock, which selects
 * the forming, growing or walking phase, and places cards 0 and 1 of a list as body and root and
 * the rest along the curve. All vertical motion of the walk comes from
 * distanceFromStartingYPosition, and passing one screen height ends the sequence through
 * CancelSequence and Cleanup.
 */
#include "celebrations/spider/KivoWinningAnimationSpider.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Transform.h"

namespace {

using Object = KivoWinningAnimationObject;

// Runs during static initialisation, so the spider can be built by its type without any other code
// naming this class.
const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::SPIDER, [](const Object&, const Object::BuildArgs& a) {
        return Shared<KivoWinningAnimationBase>(
            MakeShared<KivoWinningAnimationSpider>(a.deck, a.playfieldRect, a.screenRect, a.cardRect));
    });
}};

const Vector3 Z_AXIS{0, 0, 1};

}  // namespace

KivoWinningAnimationSpider::KivoWinningAnimationSpider(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                       Rect argCardRect)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) logic = manager->gameLogicBase();
    MeasureTable();
}

// Takes the card size from the hit rect of the deck's first card, and keeps the size of cardRect
// when there is no such card or its rect is empty. It also puts the walk back to its start. With a
// screen height of 1000, screenOffset becomes 400.
void KivoWinningAnimationSpider::MeasureTable() {
    cardWidth = cardRect.width;
    cardHeight = cardRect.height;
    KivoDeck* tableDeck = logic ? logic->deck() : deck.get();
    if (tableDeck && !tableDeck->myCards.empty() && tableDeck->myCards.front()) {
        Rect hit = tableDeck->myCards.front()->GetHitRect();
        if (hit.width > 0 && hit.height > 0) cardWidth = hit.width, cardHeight = hit.height;
    }
    screenHeight = screenRect.height;
    screenWidth = screenRect.width;
    distanceFromStartingYPosition = 0;
    screenOffset = offsetFromTopMultiplier * screenHeight;
}

void KivoWinningAnimationSpider::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                            Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationBase::Initialize(foundations, argDeck, argPlayfieldRect, argScreenRect, argCardRect);
    // The window may have changed since the deal built this celebration.
    MeasureTable();
    BuildCardList(foundations, argDeck);
    GenerateLegCurves();
    if (deck) deck->SetCardsVisiblity(false);
}

// Fills exactly eight lists. A foundation with all 13 cards becomes a leg as it stands; any other
// slot takes the next unused cards in deck order. The index next runs on from one slot to the
// next, so a 52-card deck with no full foundation gives four legs of 13 and four empty lists,
// which the later steps must tolerate.
void KivoWinningAnimationSpider::BuildCardList(const Foundations& foundations, const Ref<KivoDeck>& argDeck) {
    fullSuitCardLists.clear();
    std::unordered_set<const KivoCard*> used;
    size_t next = 0;
    const std::vector<Ref<KivoCard>> none;
    const std::vector<Ref<KivoCard>>& deckCards = argDeck ? argDeck->myCards : none;
    for (int i = 0; i < SPIDER_SUPPORTED_FOUNDATIONS; ++i) {
        size_t fi = static_cast<size_t>(i);
        if (fi < foundations.size() && foundations[fi] && foundations[fi]->cards.size() == NUM_CARDS_IN_SUIT) {
            fullSuitCardLists.push_back(foundations[fi]->cards);
            for (const Ref<KivoCard>& card : foundations[fi]->cards) used.insert(card.get());
            continue;
        }
        std::vector<Ref<KivoCard>> leg;
        for (; next < deckCards.size() && leg.size() < NUM_CARDS_IN_SUIT; ++next) {
            const Ref<KivoCard>& card = deckCards[next];
            if (!card || used.contains(card.get())) continue;
            used.insert(card.get());
            leg.push_back(card);
        }
        fullSuitCardLists.push_back(std::move(leg));
    }
}

// Curves are laid out relative to a card's centre, not to the spider; UpdateLegs adds the root
// card's position later. Leg 0 starts at (cw/2, ch/2), bends towards a control point one card
// width right and 1.5 heights up, and ends 3.5 widths right and 2.25 heights down. Odd legs mirror
// this to the left.
void KivoWinningAnimationSpider::GenerateLegCurves() {
    float cw = cardWidth, ch = cardHeight;
    for (size_t i = 0; i < fullSuitCardLists.size() && i < spiderLegs.size(); ++i) {
        SpiderLeg& leg = spiderLegs[i];
        leg.xOffset = cw * SPIDER_LEGS_ACE_X_OFFSETS[i];
        leg.yOffset = ch * SPIDER_LEGS_ACE_Y_OFFSETS[i] + screenOffset;
        bool even = i % 2 == 0;
        Vector3 start{cw / 2, ch / 2, 1};
        Vector3 control{cw / 2 - cw * SPIDER_LEGS_PEAK_X_OFFSET[i], ch / 2 - ch * SPIDER_LEGS_PEAK_Y_OFFSET[i], 1};
        Vector3 end{even ? cw / 2 + cw * SPIDER_LEGS_CURVE_WIDTH[i] : cw / 2 - cw * SPIDER_LEGS_CURVE_WIDTH[i],
                    ch / 2 - ch * SPIDER_LEGS_CURVE_HEIGHT[i], 1};
        leg.legCurve.emplace(start, control, end);
        // Parks the card a full screen width to the right, where cards from index 2 on wait until
        // their leg starts to grow.
        for (const Ref<KivoCard>& card : fullSuitCardLists[i])
            if (card) card->transform().setPosition({cw / 2 + screenWidth, ch / 2, 1});
    }
}

void KivoWinningAnimationSpider::StartSequence(Action argOnComplete) {
    KivoWinningAnimationBase::StartSequence(std::move(argOnComplete));
    setIsRunning(true);
}

void KivoWinningAnimationSpider::DoUpdate(KivoTimeVals timeVals) {
    if (!isRunning()) return;
    // Tested before the clock moves, so the last step of the walk is still shown for one frame.
    if (distanceFromStartingYPosition < -screenHeight) {
        // Once the next sequence has the table, no card may move again.
        CancelSequence(true, true);
        return;
    }
    float t = 0, growth = 1;
    Phase phase = UpdateTimeValues(timeVals.deltaGameTime(), t, growth);
    for (size_t i = 0; i < fullSuitCardLists.size() && i < spiderLegs.size(); ++i) {
        int leg = static_cast<int>(i);
        const std::vector<Ref<KivoCard>>& list = fullSuitCardLists[i];
        if (phase == Phase::Forming) {
            // The first forming frame shows and flips the whole deck once, including cards that
            // belong to no leg. The flag is shared by all legs.
            if (!haveSetVisible) {
                haveSetVisible = true;
                if (deck)
                    for (const Ref<KivoCard>& card : deck->myCards)
                        if (card) card->SetVisibility(true, true);
                FlipAllCardsToFront();
            }
            if (list.size() >= 2) FormSpider(t, leg);
            continue;
        }
        float retraction = phase == Phase::Growing ? 1 : GetLegPercentages(t, leg);
        if (list.size() < 2) continue;
        const SpiderLeg& s = spiderLegs[i];
        Vector2 body = SPIDER_BODY_OFFSET[i];
        if (list[0])
            list[0]->transform().setPosition(
                {s.xOffset, s.yOffset + distanceFromStartingYPosition, 0.5f * static_cast<float>(i)});
        if (list[1])
            list[1]->transform().setPosition({body.x * cardWidth,
                                              distanceFromStartingYPosition + screenOffset + body.y * cardHeight,
                                              0.6f * static_cast<float>(i)});
        UpdateLegs(growth, retraction, leg);
    }
}

// Phase time has a different meaning in each phase: a fraction from 0 to 1 while forming, seconds
// while growing, and total elapsed time over 5 while walking. Walking therefore begins near 1.85 /
// 5 = 0.37, not at 0. The spider sinks by a fifth of the screen height per second.
KivoWinningAnimationSpider::Phase KivoWinningAnimationSpider::UpdateTimeValues(float deltaTime, float& phaseTime,
                                                                               float& legGrowth) {
    elapsedTime += deltaTime;
    legGrowth = 1;
    if (elapsedTime < SPIDER_BODY_FORM_TIME) {
        phaseTime = elapsedTime / SPIDER_BODY_FORM_TIME;
        return Phase::Forming;
    }
    if (elapsedTime < SPIDER_BODY_FORM_TIME + SPIDER_LEG_GROWTH_TIME) {
        phaseTime = elapsedTime - SPIDER_BODY_FORM_TIME;
        legGrowth = (elapsedTime - SPIDER_BODY_FORM_TIME) / SPIDER_LEG_GROWTH_TIME;
        return Phase::Growing;
    }
    phaseTime = elapsedTime / SPIDER_LEG_WALKING_TIME;
    distanceFromStartingYPosition -= screenHeight * deltaTime / SPIDER_LEG_WALKING_TIME;
    return Phase::Walking;
}

// Slides the first two cards from the origin to their places as t goes from 0 to 1. The caller
// must have checked that the list holds at least two cards.
void KivoWinningAnimationSpider::FormSpider(float t, int leg) {
    size_t i = static_cast<size_t>(leg);
    const std::vector<Ref<KivoCard>>& list = fullSuitCardLists[i];
    const SpiderLeg& s = spiderLegs[i];
    float z = -1 - 0.1f * static_cast<float>(leg);
    if (list[0]) list[0]->transform().setPosition({s.xOffset * t, s.yOffset * t, z});
    Vector2 body = SPIDER_BODY_OFFSET[i];
    if (list[1])
        list[1]->transform().setPosition({body.x * cardWidth * t, (screenOffset + body.y * cardHeight) * t, z});
}

// Spreads cards 2 and up along the curve, hanging from card 0, so card 0 must be placed first in
// the same frame. With 13 cards, card 7 has step 6 and sits at 6/12 = 0.5 of a fully grown leg, or
// at 0.25 when growth is 0.5. The last card reaches 11/12.
void KivoWinningAnimationSpider::UpdateLegs(float growth, float retraction, int leg) {
    size_t i = static_cast<size_t>(leg);
    const std::vector<Ref<KivoCard>>& list = fullSuitCardLists[i];
    const SpiderLeg& s = spiderLegs[i];
    if (list.size() < 3 || !list[0] || !s.legCurve) return;
    Vector3 root = list[0]->transform().position();
    float n = static_cast<float>(list.size());
    float turn = i % 2 == 0 ? 90.0f : -90.0f;
    for (size_t k = 2; k < list.size(); ++k) {
        if (!list[k]) continue;
        float step = static_cast<float>(k - 1);
        float u = std::clamp(growth * retraction * step / (n - 1), 0.0f, 1.0f);
        Vector3 p = s.legCurve->GetPointAlongCurve(u);
        Vector3 v = s.legCurve->GetTangentAlongCurve(u);
        Transform& t = list[k]->transform();
        t.setPosition({root.x + p.x - cardWidth / 2, root.y + p.y - cardHeight / 2, -0.3f * step});
        // A vertical tangent would divide by zero, so its angle is set to 90 or -90 by direction.
        float along = v.x != 0 ? std::atan(v.y / v.x) * Mathf::Rad2Deg : (v.y < 0 ? -90.0f : 90.0f);
        t.setLocalRotation(Quaternion::AngleAxis(turn + along, Z_AXIS));
    }
}

// A triangle wave with a period of 0.1 in phase time, which is half a second. At t = 0.37 leg 6
// has no stagger: the cycle stands at 0.07, in the rising half, giving 0.65 + 0.35 * 0.02 / 0.05 =
// 0.79. Leg 0 is shifted to 0.31 and gives 0.93.
float KivoWinningAnimationSpider::GetLegPercentages(float t, int leg) {
    float stagger = static_cast<float>(SPIDER_LEG_RETRACT_STAGGER_ORDER[static_cast<size_t>(leg)]);
    float shifted = std::max(0.0f, t - stagger * SPIDER_LEG_RETRACT_STAGGER);
    float a = SPIDER_LEG_RETRACT_SPEED;
    float cycle = std::fmod(shifted, 2 * a);
    float c = SPIDER_LEG_RETRACT_DIFF_PATH_LENGTH * std::fmod(shifted, a) / a;
    return cycle < a ? SPIDER_LEG_RETRACT_MAX_PATH_LENGTH - c : SPIDER_LEG_RETRACT_MIN_PATH_LENGTH + c;
}

void KivoWinningAnimationSpider::CancelSequence(bool argPerformCallback, bool argImmediate) {
    (void)argImmediate;
    // Cleared before Cleanup, so that a DoUpdate arriving during or after the completion callback
    // leaves the cards alone.
    setIsRunning(false);
    Cleanup(argPerformCallback);
}

void KivoWinningAnimationSpider::Cleanup(bool performCallback) {
    KivoWinningAnimationBase::Cleanup(performCallback);
    // The legs turned the cards; the next deal expects them upright.
    ResetAllCardsRotation();
}
