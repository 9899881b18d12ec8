/*
 * Plays three winning animations in which the cards act out arcade games by themselves. Each class
 * fills cardDestinations in Initialize, grid cards first, and keeps lists of indices into it by
 * role; BeginAnimation then groups some of those destinations under nodes that move as one.
 * DoPerformanceUpdate advances the game by frame time, and a card that is hit is shrunk to zero
 * and its index put in disabledCards, which later checks skip. MoveCardToEndPosition finds a
 * card's role again from its index and sends it away. So Initialize must run first, and
 * cardDestinations must not be reordered afterwards.
 */
#include "celebrations/arcade/KivoWinningAnimationArcade.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCard.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"

namespace {

using Object = KivoWinningAnimationObject;
using Destination = KivoWinningAnimationCardDestination;

// This object is built with the program's statics, so nothing else in this file has to call the
// lambda. A new animation type needs its own line in it.
const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::BREAKOUT,
                                      Object::PlainBuilder<KivoWinningAnimationBreakout>());
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::PACMAN,
                                      Object::PlainBuilder<KivoWinningAnimationPacMan>());
    Object::RegisterHardCodedAnimType(Object::HardCodedAnimType::SPACE_INVADERS,
                                      Object::PlainBuilder<KivoWinningAnimationSpaceInvaders>());
}};

const Vector3 Z_AXIS{0, 0, 1};

/// Appends a destination for `cards[cardIndex]` (none when the deck is short) and answers its index.
size_t AddDestination(std::vector<Destination>& destinations, const std::vector<Ref<KivoCard>>& cards, std::string name,
                      size_t cardIndex, Vector3 position, float degrees, float scale) {
    Destination d;
    d.name = std::move(name);
    // The destination is added even when no card is left, so grid slots and indices keep matching.
    // With 16 slots and 10 cards, slots 10 to 15 have no card, and MoveCardToEndPosition returns
    // early for them.
    if (cardIndex < cards.size()) d.card = cards[cardIndex];
    d.position = position;
    d.rotation = Quaternion::AngleAxis(degrees, Z_AXIS);
    d.scale = {scale, scale, scale};
    destinations.push_back(std::move(d));
    return destinations.size() - 1;
}

bool Contains(const std::vector<size_t>& list, size_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

/// The row band a height `c` above the block's lower line falls into, counted from the top, or -1.
int RowFor(float c, float spacing, int rowCount) {
    if (c <= 0 || spacing <= 0) return -1;
    // Bands count from the bottom and rows from the top, hence the subtraction. With a spacing of
    // 80 and 2 rows, c = 30 gives k = 1 and row 1, c = 100 gives k = 2 and row 0, and c = 170
    // gives k = 3 and -1, above the block.
    int k = static_cast<int>(std::floor(c / spacing)) + 1;
    int row = rowCount - k;
    return row >= 0 ? row : -1;
}

/// Puts `node` under `parent` keeping its place on screen.
void Adopt(Destination& d, Node& parent) {
    if (d.destination) d.destination->SetParent(&parent.transform(), true);
}

// Hides the card without removing it: its position can still be read and the index lists need no
// repair.
void ScaleToZero(Destination& d) {
    if (d.destination) d.destination->setLocalScale(Vector3::zero());
}

}  // namespace

// ---- breakout

KivoWinningAnimationBreakout::KivoWinningAnimationBreakout(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                           Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    beginDuration = 1;
    performanceDuration = 5.5f;
    endDuration = 0.5f;
}

void KivoWinningAnimationBreakout::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                              Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    cardDestinations.clear();
    cardDestinations.reserve(cards.size());
    enemyCards.clear(), ballCard.clear(), playerCard.clear(), disabledCards.clear();
    // UpdateBall takes these factors from the back, one a brick, so they are used as 1, -1, 1, -1,
    // 1, 1, -1, 1: hits two, four and seven reverse the ball's sideways direction. After eight
    // hits the list is empty and bricks no longer change it.
    ballDirections = {1, -1, 1, 1, -1, 1, -1, 1};
    moveUp = true;
    SetUpEnemies();
    playerBallWidthOffset = 0.75f * cardRect.width;
    const Rect& p = playfieldRect;
    size_t bricks = enemyCards.size();
    // The bricks must be set up first, since their number picks the cards. With 16 bricks the
    // paddle is destination 16 with cards[17] and the ball is destination 17 with cards[18]; the
    // lists keep the destination's index, not the card's.
    playerCard.push_back(SetUpGameCard(bricks + 1, 1));
    ballCard.push_back(SetUpGameCard(bricks + 2, BALL_SCALE));
    Random& random = Random::shared();
    float d = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
    ballSpeedVertical = p.height / 60;
    float r = random.Range(-0.5f, 0.5f);
    ballSpeedHorizontal = d * p.width / 180 + r;
    // Multiplying by d again takes the direction out, so the paddle starts at nearly the ball's
    // pace. With a width of 1080, d = -1 and r = 0.2, the ball gets -5.8 and the paddle -1 * (-5.8
    // + 0.2) = 5.6.
    playerSpeed = d * (ballSpeedHorizontal + r);
}

void KivoWinningAnimationBreakout::SetUpEnemies() {
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    spaceBetweenColumns = 0.625f * cw;
    spaceBetweenRows = 0.625f * ch;
    // A card width of 100 and a playfield width of 1000 give a spacing of 62.5 and floor(1000 /
    // 125) = 8 columns. Three rows would make 24 bricks, so the loop below settles on 2 rows and
    // 16 bricks. A card width of zero gives no columns instead of a division by zero.
    enemyColCount = spaceBetweenColumns > 0 ? static_cast<int>(std::floor(p.width / (2 * spaceBetweenColumns))) : 0;
    enemyRowCount = 3;
    while (enemyRowCount > 0 && enemyRowCount * enemyColCount > 20) --enemyRowCount;
    float yMax = p.y + p.height;
    enemyContainerLeftBorder = p.x + static_cast<float>(enemyColCount) * spaceBetweenColumns / 2 + 0.75f * cw;
    enemyContainerCenter = {p.x + p.width / 2, yMax - ch / 4 - spaceBetweenRows * static_cast<float>(enemyRowCount) / 2,
                            0};
    for (int j = 0; j < enemyRowCount; ++j)
        for (int k = 0; k < enemyColCount; ++k) {
            // Numbering row by row makes slot, card and destination index equal. UpdateBall's row
            // * enemyColCount + k and the division in MoveCardToEndPosition rely on that. The
            // index also serves as z, so no two bricks share a depth.
            int index = k + j * enemyColCount;
            enemyCards.push_back(
                AddDestination(cardDestinations, cards, Format("Row{0}Col{1}", j, k), static_cast<size_t>(index),
                               {enemyContainerLeftBorder + spaceBetweenColumns * static_cast<float>(k),
                                yMax - ch / 4 - spaceBetweenRows * static_cast<float>(j), static_cast<float>(index)},
                               0, ENEMY_SCALE));
        }
}

size_t KivoWinningAnimationBreakout::SetUpGameCard(size_t cardIndex, float scale) {
    const Rect& p = playfieldRect;
    // At -90 degrees the card lies on its side, with its height along x and its width along y.
    // That is why the paddle and wall tests in UpdateBall compare x with the card's height.
    return AddDestination(cardDestinations, cards, Format("Card# {0}", static_cast<int>(cardIndex)), cardIndex,
                          {p.x + p.width / 2, p.y + cardRect.width, 0}, -90, scale);
}

void KivoWinningAnimationBreakout::BeginAnimation() {
    KivoWinningAnimationCascade::BeginAnimation();
    if (!containerObject) return;
    auto make = [this](const char* name, std::vector<size_t>& list) -> Ref<Node> {
        Node* node = Node::Create(name, containerObject.get());
        if (list.empty()) return node;
        Destination& d = cardDestinations[list[0]];
        // The node is placed before it adopts the card. The card keeps its place on screen when it
        // changes parent, so it ends up at the node's origin; moving the node afterwards would
        // drag the card along.
        if (d.destination) node->transform().setPosition(d.destination->position());
        Adopt(d, *node);
        return node;
    };
    playerParent = make("BreakoutPlayer", playerCard);
    ballParent = make("BreakoutBall", ballCard);
}

void KivoWinningAnimationBreakout::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    // Speeds in this animation are distances a step, not a second, so frame time is turned into
    // steps first. The ball moves before the paddle, which then follows the ball's new position.
    float steps = deltaTime * KIVO_ARCADE_STEP_RATE;
    UpdateBall(steps);
    UpdatePlayer(steps);
}

void KivoWinningAnimationBreakout::UpdateBall(float steps) {
    if (!ballParent || !playerParent || ballCard.empty() || playerCard.empty()) return;
    Transform& ball = ballParent->transform();
    Transform& player = playerParent->transform();
    Ref<Transform> ballNode = cardDestinations[ballCard[0]].destination;
    Ref<Transform> playerNode = cardDestinations[playerCard[0]].destination;
    if (!ballNode || !playerNode) return;
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;

    ball.setLocalPosition(ball.localPosition() +
                          Vector3{ballSpeedHorizontal, moveUp ? ballSpeedVertical : -ballSpeedVertical, 0} * steps);
    // The height test has no lower bound, so a ball that has slipped beneath the paddle but is
    // still in line with it is sent up as well. A ball more than a card height under the paddle is
    // put back by ResetBall.
    if (ball.position().y - player.position().y < playerBallWidthOffset &&
        std::abs(ballNode->position().x - playerNode->position().x) <= 0.75f * ch)
        moveUp = true;
    if (ball.localPosition().y < player.localPosition().y - ch) ResetBall();
    // Read after a possible reset, so that the wall and brick tests use the ball's new place.
    Vector3 at = ballNode->position();
    if (at.x + ch / 4 > p.x + p.width || at.x - ch / 4 < p.x) ballSpeedHorizontal = -ballSpeedHorizontal;
    if (at.y + cw / 4 > p.y + p.height || at.y < p.y) moveUp = !moveUp;

    // Height of the ball above the block's lower line, found by going half the block's height down
    // from its centre. A row's band reaches from the row's centre line one spacing down.
    float c = at.y - (enemyContainerCenter.y - spaceBetweenRows * static_cast<float>(enemyRowCount) / 2);
    int row = RowFor(c, spaceBetweenRows, enemyRowCount);
    if (row < 0) return;
    for (int k = 0; k < enemyColCount; ++k) {
        size_t slot = static_cast<size_t>(row * enemyColCount + k);
        if (slot >= enemyCards.size()) break;
        size_t index = enemyCards[slot];
        Destination& brick = cardDestinations[index];
        if (Contains(disabledCards, index) || !brick.destination) continue;
        if (std::abs(brick.destination->position().x - at.x) > cw) continue;
        ScaleToZero(brick);
        disabledCards.push_back(index);
        // The ball goes down even if it met the brick from above. The method returns after this
        // hit, so one brick at most disappears in a frame.
        moveUp = false;
        if (!ballDirections.empty()) {
            ballSpeedHorizontal *= static_cast<float>(ballDirections.back());
            ballDirections.pop_back();
        }
        float r = Random::shared().Range(-0.25f, 0.25f);
        ballSpeedHorizontal += r;
        playerSpeed += r;
        return;
    }
}

void KivoWinningAnimationBreakout::UpdatePlayer(float steps) {
    if (!ballParent || !playerParent) return;
    Transform& player = playerParent->transform();
    Vector3 at = player.localPosition();
    // Both parents hang under the same container, so their local x values can be compared. The
    // side comes from here alone; the absolute value below is needed because the random changes
    // could turn playerSpeed negative.
    float toward = at.x < ballParent->transform().localPosition().x ? 1.0f : -1.0f;
    player.setLocalPosition({at.x + toward * std::abs(playerSpeed) * steps, at.y, at.z});
}

void KivoWinningAnimationBreakout::ResetBall() {
    moveUp = true;
    float r = Random::shared().Range(-0.5f, 0.5f);
    ballSpeedHorizontal = playerSpeed = playfieldRect.width / 180 + r;
    if (!ballParent || !playerParent) return;
    Transform& ball = ballParent->transform();
    // Twice the offset above the paddle is outside the contact distance of one offset, so the new
    // ball does not touch the paddle at once.
    ball.setLocalPosition({playfieldRect.x + playfieldRect.width / 2,
                           playerParent->transform().localPosition().y + 2 * playerBallWidthOffset,
                           ball.localPosition().z});
}

Shared<KivoPositionTweener> KivoWinningAnimationBreakout::MoveCardToEndPosition(Destination& d) {
    if (!d.card) return nullptr;
    // Pointer arithmetic gives the index, so d must be an element of cardDestinations and not a
    // copy.
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    const Rect& p = playfieldRect;
    Vector3 offset;
    if (Contains(playerCard, index))
        offset = {p.width + 2 * cardRect.width, 0, 0};
    else if (Contains(ballCard, index))
        offset = {0, p.height + 2 * cardRect.height, 0};
    else {
        // Even rows leave to the right and odd ones to the left: with 8 columns, index 9 is in row
        // 1 and goes left. Paddle and ball are picked out above, because their indices follow the
        // bricks' and would count as a further row.
        size_t row = enemyColCount > 0 ? index / static_cast<size_t>(enemyColCount) : 0;
        offset = {row % 2 == 0 ? 2 * p.width : -2 * p.width, 0, 0};
    }
    Transform& t = d.card->transform();
    // A brick that was hit stays out of sight while the others leave.
    if (Contains(disabledCards, index)) t.setLocalScale(Vector3::zero());
    Vector3 from = t.localPosition();
    return AnimateToPosition(from, from + offset, &t, endDuration, 0, TweenEasing::Linear);
}

// ---- pac-man

KivoWinningAnimationPacMan::KivoWinningAnimationPacMan(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                                       Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    beginInBetweenCardDelay = 0.01f;
    beginCardDuration = 0.3f;
    beginDuration = 1;
    performanceDuration = 5.1f;
    endDuration = 0.1f;
}

void KivoWinningAnimationPacMan::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                            Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    cardDestinations.clear();
    cardDestinations.reserve(cards.size());
    dotCards.clear(), pacmanCards.clear(), disabledCards.clear();
    pacmanMovingRight = true;
    mouthOpening = false;
    SetUpDots();
    // The order matters: SetUpDots provides the row spacing for this line, and SetUpPacman places
    // its cards around pacmanPos. The walk starts at the left edge, level with the last row of
    // dots, and works upwards.
    float lastRowY = playfieldRect.y + playfieldRect.height - cardRect.height / 2 - spaceBetweenRows * (ROW_COUNT - 1);
    pacmanPos = {playfieldRect.x, lastRowY, 0};
    SetUpPacman();
}

void KivoWinningAnimationPacMan::SetUpDots() {
    const Rect& p = playfieldRect;
    // Column x is counted from zero, so with a width of 600 columns 0, 1 and 2 lie at -200, -100
    // and 0.
    spaceBetweenColumns = p.width / 6;
    spaceBetweenRows = p.height / 6;
    float yMax = p.y + p.height;
    for (int i = 0; i < ROW_COUNT; ++i)
        for (int j = 0; j < COL_COUNT; ++j) {
            int index = j + COL_COUNT * i;
            dotCards.push_back(AddDestination(
                cardDestinations, cards, Format("Row{0}Col{1}", i, j), static_cast<size_t>(index),
                {static_cast<float>(j - 2) * spaceBetweenColumns,
                 yMax - cardRect.height / 2 - spaceBetweenRows * static_cast<float>(i), static_cast<float>(index)},
                0, DOT_SCALE));
        }
}

void KivoWinningAnimationPacMan::SetUpPacman() {
    currentMouthAngle = MOUTH_OPEN_ANGLE;
    float ch = cardRect.height;
    // The jaw goes in before the face, since DoPerformanceUpdate takes pacmanCards[0] as the jaw
    // and pacmanCards[1] as the face. They tilt by the mouth angle in opposite directions from 90
    // degrees, so the mouth opens to the right.
    pacmanCards.push_back(AddDestination(cardDestinations, cards, "PacmanJaw", 25,
                                         {pacmanPos.x, pacmanPos.y - 0.2f * ch, 25}, 90 - currentMouthAngle,
                                         PACMAN_SCALE));
    pacmanCards.push_back(AddDestination(cardDestinations, cards, "PacmanFace", 26,
                                         {pacmanPos.x, pacmanPos.y + 0.2f * ch, 26}, currentMouthAngle + 90,
                                         PACMAN_SCALE));
}

void KivoWinningAnimationPacMan::BeginAnimation() {
    KivoWinningAnimationCascade::BeginAnimation();
    const float w = playfieldRect.width;
    pacmanSpeed = w;
    // The usual speed is one playfield width a second. When the time limit is shorter than the
    // animation, the available time is shared among the rows: a share of 0.5 seconds doubles the
    // speed, while a share of 2 seconds would halve it, and max then keeps the usual speed.
    if (HasTimeLimit() && timeLimit() < GetDuration() && availablePerformanceDuration() > 0)
        pacmanSpeed = std::max(w, w / (availablePerformanceDuration() / ROW_COUNT));
    if (!containerObject) return;
    Node* node = Node::Create("Pacman", containerObject.get());
    node->transform().setPosition(pacmanPos);
    pacmanParent = node;
    for (size_t index : pacmanCards) Adopt(cardDestinations[index], *node);
}

void KivoWinningAnimationPacMan::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    if (!pacmanParent) return;
    const Rect& p = playfieldRect;
    float ch = cardRect.height, cw = cardRect.width;
    Transform& pacman = pacmanParent->transform();
    pacmanPos.x += (pacmanMovingRight ? pacmanSpeed : -pacmanSpeed) * deltaTime;
    // The direction is part of the test. Just after a turn at the right edge pacmanPos.x may still
    // lie beyond it, and a test of the position alone would turn the figure back in the next
    // frame.
    if ((pacmanMovingRight && pacmanPos.x > p.x + p.width) || (!pacmanMovingRight && pacmanPos.x < p.x)) {
        pacmanMovingRight = !pacmanMovingRight;
        pacmanPos.y += spaceBetweenRows;
        // A half turn about the view axis swaps jaw and face as a mirror would, without
        // turning the cards' backs to the camera.
        pacman.setLocalRotation(pacman.localRotation() * Quaternion::AngleAxis(180, Z_AXIS));
        // Checked at a turn, so the figure finishes its row after the last dot before it vanishes.
        if (disabledCards.size() >= dotCards.size()) pacman.setLocalScale(Vector3::zero());
    }
    pacman.setLocalPosition(pacmanPos);

    float old = currentMouthAngle;
    float step = MOUTH_SPEED * deltaTime * KIVO_ARCADE_STEP_RATE;
    currentMouthAngle = old + (mouthOpening ? step : -step);
    // Distance of jaw and face from the figure's middle, taken from the angle before this step:
    // 0.2 * ch at 0 degrees, as in SetUpPacman, and 0.4 * ch at 30.
    float open = 0.4f * ch * (old / 60 + 0.5f);
    if (pacmanCards.size() == 2) {
        if (Ref<Transform> jaw = cardDestinations[pacmanCards[0]].destination) {
            // The rotation is set in world space and the offset in local space. After the parent's
            // half turn the jaw therefore sits on top but keeps its tilt, and the face does the
            // same below, which makes the mouth open to the left.
            jaw->setRotation(Quaternion::AngleAxis(90 - currentMouthAngle, Z_AXIS));
            jaw->setLocalPosition({jaw->localPosition().x, -open, 0});
        }
        if (Ref<Transform> face = cardDestinations[pacmanCards[1]].destination) {
            face->setRotation(Quaternion::AngleAxis(currentMouthAngle + 90, Z_AXIS));
            face->setLocalPosition({face->localPosition().x, open, 0});
        }
    }
    if ((mouthOpening && currentMouthAngle > MOUTH_OPEN_ANGLE) || (!mouthOpening && currentMouthAngle < 0))
        mouthOpening = !mouthOpening;

    // Height of the mouth's line above the lowest band. With a row spacing of 150, a card height
    // of 140 and a card width of 100, the first lane gives 150 - 140 + 80 = 90, which is band 0
    // and the last row of dots. The next lane gives 240, band 1, the row above.
    float e = pacmanPos.y + 0.8f * cw - (p.y + p.height - ROW_COUNT * spaceBetweenRows + ch / 2);
    // Below the lowest band still counts as the bottom row: on a short playfield the mouth's line
    // starts under it.
    if (spaceBetweenRows <= 0 || e >= spaceBetweenRows * ROW_COUNT) return;
    int row = ROW_COUNT - 1 - std::max(0, static_cast<int>(std::floor(e / spaceBetweenRows)));
    for (int j = 0; j < COL_COUNT; ++j) {
        size_t slot = static_cast<size_t>(row * COL_COUNT + j);
        if (slot >= dotCards.size()) break;
        size_t index = dotCards[slot];
        Destination& dot = cardDestinations[index];
        if (Contains(disabledCards, index) || !dot.destination) continue;
        // A dot goes when the figure's centre is within half a card width of it, 50 for a width of
        // 100. The method returns after that, so one dot at most goes in a frame.
        if (std::abs(dot.destination->position().x - pacmanPos.x) > cw / 2) continue;
        ScaleToZero(dot);
        disabledCards.push_back(index);
        return;
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationPacMan::MoveCardToEndPosition(Destination& d) {
    if (!d.card) return nullptr;
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    float sw = screenRect.width;
    Vector3 offset;
    // The figure leaves the way it is heading, and dots leave sideways by row, even rows to the
    // right.
    if (Contains(pacmanCards, index))
        offset = {pacmanMovingRight ? sw : -sw, 0, 0};
    else
        offset = {(index / COL_COUNT) % 2 == 0 ? 2 * sw : -2 * sw, 0, 0};
    Transform& t = d.card->transform();
    if (Contains(disabledCards, index)) t.setLocalScale(Vector3::zero());
    Vector3 from = t.localPosition();
    return AnimateToPosition(from, from + offset, &t, endDuration, 0, TweenEasing::Linear);
}

// ---- space invaders

KivoWinningAnimationSpaceInvaders::KivoWinningAnimationSpaceInvaders(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                                     Rect argScreenRect, Rect argCardRect)
    : KivoWinningAnimationCascade(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect) {
    autoAdjustCoordScale = false;
    beginInBetweenCardDelay = 0.01f;
    beginCardDuration = 0.3f;
    beginDuration = 1;
    endDuration = 0.5f;
}

void KivoWinningAnimationSpaceInvaders::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                   Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationCascade::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect,
                                            argCardRect);
    cardDestinations.clear();
    cardDestinations.reserve(cards.size());
    enemyCards.clear(), playerCards.clear(), readyBullets.clear(), firedBullets.clear(), disabledCards.clear();
    enemyMovingRight = playerMovingRight = true;
    timeSinceLastShot = 0;
    // SetUpPlayer reads the number of invaders, the right border and numBullets, so the enemies
    // have to come first.
    SetUpEnemies();
    SetUpPlayer();
}

void KivoWinningAnimationSpaceInvaders::SetUpEnemies() {
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    enemyXSpeed = p.width / 180;
    spaceBetweenColumns = 0.625f * cw;
    spaceBetweenRows = 0.625f * ch;
    enemyColCount = spaceBetweenColumns > 0 ? static_cast<int>(std::floor(p.width / (2 * spaceBetweenColumns))) : 0;
    enemyRowCount = 4;
    while (enemyRowCount > 0 && enemyRowCount * enemyColCount > 30) --enemyRowCount;
    float half = static_cast<float>(enemyColCount) * spaceBetweenColumns / 2;
    // The borders limit the centre of the block, not its edges. For a playfield from 0 to 1000, a
    // card width of 100 and 8 columns, half is 250 and the centre moves between 275 and 775.
    enemyContainerLeftBorder = p.x + half + cw / 4;
    enemyContainerRightBorder = p.x + p.width - half + cw / 4;
    float yMax = p.y + p.height;
    enemyContainerCenter = {p.x + p.width / 2, yMax - ch / 4 - spaceBetweenRows * static_cast<float>(enemyRowCount) / 2,
                            0};
    int invaders = enemyRowCount * enemyColCount;
    // Two cards are kept for the player. With 52 cards and 24 invaders 26 bullets remain, and the
    // performance lasts min(6.5, 5) = 5 seconds. A deck with nothing left over gives no bullets
    // and a duration of zero.
    numBullets = static_cast<float>(std::clamp(static_cast<int>(cards.size()) - invaders - 2, 0, 50));
    performanceDuration = std::min(0.25f * numBullets, 5.0f);
    for (int j = 0; j < enemyRowCount; ++j)
        for (int k = 0; k < enemyColCount; ++k) {
            int index = k + j * enemyColCount;
            enemyCards.push_back(
                AddDestination(cardDestinations, cards, Format("Row{0}Col{1}", j, k), static_cast<size_t>(index),
                               {enemyContainerLeftBorder + spaceBetweenColumns * static_cast<float>(k),
                                yMax - ch / 4 - spaceBetweenRows * static_cast<float>(j), static_cast<float>(index)},
                               0, ENEMY_SCALE));
        }
}

void KivoWinningAnimationSpaceInvaders::SetUpPlayer() {
    const Rect& p = playfieldRect;
    float cw = cardRect.width, ch = cardRect.height;
    playerSpeed = p.width / 120;
    bulletSpeed = p.height / 60;
    playerCenter = p.x + p.width / 2;
    size_t invaders = enemyCards.size();
    for (int b = 0; b < static_cast<int>(numBullets); ++b) {
        // Bullets are added before the player's two cards but take the cards after them, so the
        // two indices differ: with 24 invaders, bullet 0 is destination 24 with cards[26]. The
        // lists keep the destination's index.
        size_t index = invaders + 2 + static_cast<size_t>(b);
        readyBullets.push_back(AddDestination(cardDestinations, cards, Format("Bullet{0}", b + 4), index,
                                              {playerCenter, p.y + 0.75f * ch, static_cast<float>(index)}, 0,
                                              BULLET_SCALE));
    }
    playerCards.push_back(AddDestination(cardDestinations, cards, "PlayerWings", invaders + 1,
                                         {playerCenter, p.y + 0.4f * cw, static_cast<float>(invaders + 1)}, 90,
                                         PLAYER_SCALE));
    playerCards.push_back(AddDestination(cardDestinations, cards, "PlayerBody", invaders,
                                         {playerCenter, p.y + 0.4f * ch, static_cast<float>(invaders)}, 0,
                                         PLAYER_SCALE));
    float u = Random::shared().Value01();
    float cx = p.x + p.width / 2;
    // The turning point is a random part of the distance from the playfield's centre to the right
    // border, with the sign of the player's direction. For a distance of 275 and u = 0.4 it is 110
    // going right and -110 going left.
    playerDestination = u * (enemyContainerRightBorder - cx) * (playerMovingRight ? 1.0f : -1.0f);
}

void KivoWinningAnimationSpaceInvaders::BeginAnimation() {
    KivoWinningAnimationCascade::BeginAnimation();
    if (!containerObject) return;
    Node* node = Node::Create("enemyContainer", containerObject.get());
    node->transform().setPosition(enemyContainerCenter);
    enemyContainer = node;
    for (size_t index : enemyCards) Adopt(cardDestinations[index], *node);
}

void KivoWinningAnimationSpaceInvaders::DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) {
    (void)elapsedPerformanceTime;
    float steps = deltaTime * KIVO_ARCADE_STEP_RATE;
    UpdateEnemy(steps);
    UpdatePlayer(steps);
    UpdateBullets(steps);
    timeSinceLastShot += deltaTime;
    // Checked after UpdateBullets, so a bullet fired now starts to climb in the next frame. The
    // timer counts seconds, not steps, and starts again from zero with each shot.
    if (timeSinceLastShot > PLAYER_SHOOT_TIME_OFFSET && !readyBullets.empty()) {
        firedBullets.push_back(readyBullets.front());
        readyBullets.erase(readyBullets.begin());
        timeSinceLastShot = 0;
    }
}

void KivoWinningAnimationSpaceInvaders::UpdateEnemy(float steps) {
    // The centre is kept up to date even without a container node, since UpdateBullets works out
    // the rows from it.
    enemyContainerCenter.y -= enemyYSpeed * steps;
    enemyContainerCenter.x += (enemyMovingRight ? enemyXSpeed : -enemyXSpeed) * steps;
    if (enemyContainer) enemyContainer->transform().setLocalPosition(enemyContainerCenter);
    if (enemyContainerCenter.x > enemyContainerRightBorder || enemyContainerCenter.x < enemyContainerLeftBorder)
        enemyMovingRight = !enemyMovingRight;
    enemyXSpeed += 0.001f * enemyXSpeedDelta * steps;
}

void KivoWinningAnimationSpaceInvaders::UpdatePlayer(float steps) {
    playerCenter += (playerMovingRight ? playerSpeed : -playerSpeed) * steps;
    for (size_t index : playerCards)
        if (Ref<Transform> t = cardDestinations[index].destination) {
            Vector3 at = t->localPosition();
            t->setLocalPosition({playerCenter, at.y, at.z});
        }
    if ((playerMovingRight && playerCenter >= playerDestination) ||
        (!playerMovingRight && playerCenter <= playerDestination)) {
        playerMovingRight = !playerMovingRight;
        float u = Random::shared().Value01();
        float cx = playfieldRect.x + playfieldRect.width / 2;
        playerDestination = u * (enemyContainerRightBorder - cx) * (playerMovingRight ? 1.0f : -1.0f);
    }
}

void KivoWinningAnimationSpaceInvaders::UpdateBullets(float steps) {
    // Waiting bullets are carried along with the player. Once fired, a bullet keeps its x and
    // changes in height alone.
    for (size_t index : readyBullets)
        if (Ref<Transform> t = cardDestinations[index].destination) {
            Vector3 at = t->localPosition();
            t->setLocalPosition({playerCenter, at.y, at.z});
        }
    float ch = cardRect.height;
    float blockHeight = spaceBetweenRows * static_cast<float>(enemyRowCount);
    for (size_t index : firedBullets) {
        if (Contains(disabledCards, index)) continue;
        Destination& bullet = cardDestinations[index];
        if (!bullet.destination) continue;
        Vector3 at = bullet.destination->localPosition();
        at.y += bulletSpeed * steps;
        bullet.destination->setLocalPosition(at);
        // Height of a point just above the bullet's centre over the block's lower line, which
        // sinks with the invaders. For a card height of 140, a spacing of 87.5, 3 rows and both
        // centres at y = 0, c is 14 - (70 - 131.25) = 75.25, which falls in the lowest row.
        float c = at.y + 0.1f * ch - (0.5f * ch + enemyContainerCenter.y - blockHeight / 2);
        if (c <= 0) continue;
        if (c > blockHeight) {
            ScaleToZero(bullet);
            disabledCards.push_back(index);
            continue;
        }
        int row = RowFor(c, spaceBetweenRows, enemyRowCount);
        if (row < 0) continue;
        // Taken in world space, because the invaders hang under the moving container and their
        // local x leaves out its travel.
        float x = bullet.destination->position().x;
        for (int k = 0; k < enemyColCount; ++k) {
            size_t slot = static_cast<size_t>(row * enemyColCount + k);
            if (slot >= enemyCards.size()) break;
            size_t enemy = enemyCards[slot];
            Destination& invader = cardDestinations[enemy];
            if (Contains(disabledCards, enemy) || !invader.destination) continue;
            if (std::abs(invader.destination->position().x - x) > 0.6f * cardRect.width) continue;
            ScaleToZero(invader);
            ScaleToZero(bullet);
            // Bullet and invader are both spent, and the break ends the search, so a bullet takes
            // one invader at most.
            disabledCards.push_back(enemy);
            disabledCards.push_back(index);
            break;
        }
    }
}

Shared<KivoPositionTweener> KivoWinningAnimationSpaceInvaders::MoveCardToEndPosition(Destination& d) {
    if (!d.card) return nullptr;
    size_t index = static_cast<size_t>(&d - cardDestinations.data());
    Transform& t = d.card->transform();
    Vector3 offset;
    if (Contains(firedBullets, index) || Contains(playerCards, index)) {
        offset = {0, screenRect.height + 2 * cardRect.height, 0};
    } else {
        size_t row = enemyColCount > 0 ? index / static_cast<size_t>(enemyColCount) : 0;
        offset = {row % 2 == 0 ? 2 * screenRect.width : -2 * screenRect.width, 0, 0};
    }
    // Bullets that were not fired fall into the sideways branch above, so they are hidden before
    // the tween instead of flying out with the rows.
    if (Contains(readyBullets, index) || Contains(disabledCards, index)) t.setLocalScale(Vector3::zero());
    Vector3 from = t.localPosition();
    return AnimateToPosition(from, from + offset, &t, endDuration, 0, TweenEasing::Linear);
}
