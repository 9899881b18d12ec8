#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"

/// The arcade games move their pieces by steps tuned for sixty frames a second; each step is
/// scaled by the frame's delta so the games play alike at any frame rate.
constexpr float KIVO_ARCADE_STEP_RATE = 60.0f;

/// A wall of half-size cards at the top, a card on its side as the paddle and a small card as the
/// ball; each brick the ball touches vanishes.
class KivoWinningAnimationBreakout : public KivoWinningAnimationCascade {
  public:
    static constexpr float ENEMY_SCALE = 0.5f;
    static constexpr float BALL_SCALE = 0.5f;

    KivoWinningAnimationBreakout(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);

    float ballSpeedVertical = 6;
    float ballSpeedHorizontal = 3;
    bool moveUp = true;
    /// Indices into `cardDestinations`.
    std::vector<size_t> ballCard;
    Ref<Node> ballParent;
    float playerSpeed = 2.6f;
    Ref<Node> playerParent;
    std::vector<size_t> playerCard;
    int enemyRowCount = 3;
    int enemyColCount = 0;
    float enemyContainerLeftBorder = 0;
    Vector3 enemyContainerCenter;
    float spaceBetweenColumns = 0;
    float spaceBetweenRows = 0;
    std::vector<size_t> enemyCards;
    float playerBallWidthOffset = 0;
    std::vector<size_t> disabledCards;
    std::vector<int> ballDirections{1, -1, 1, 1, -1, 1, -1, 1};

    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;

    void SetUpEnemies();
    /// The paddle or the ball: `cards[cardIndex]` lying on its side above the playfield's bottom.
    size_t SetUpGameCard(size_t cardIndex, float scale);
    void UpdateBall(float steps);
    void UpdatePlayer(float steps);
    void ResetBall();
};

/// Twenty-five half-size cards as a grid of dots and two tilted cards as a chomping mouth that runs
/// along the rows from the bottom up, eating the dots.
class KivoWinningAnimationPacMan : public KivoWinningAnimationCascade {
  public:
    static constexpr int ROW_COUNT = 5;
    static constexpr int COL_COUNT = 5;
    static constexpr float DOT_SCALE = 0.5f;
    static constexpr float PACMAN_SCALE = 0.8f;
    static constexpr float MOUTH_SPEED = 7.0f;
    static constexpr float MOUTH_OPEN_ANGLE = 30.0f;

    KivoWinningAnimationPacMan(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);

    float spaceBetweenColumns = 0;
    float spaceBetweenRows = 0;
    std::vector<size_t> dotCards;
    /// The jaw, then the face.
    std::vector<size_t> pacmanCards;
    float pacmanSpeed = 5;
    float currentMouthAngle = MOUTH_OPEN_ANGLE;
    bool pacmanMovingRight = true;
    bool mouthOpening = false;
    Vector3 pacmanPos;
    Ref<Node> pacmanParent;
    std::vector<size_t> disabledCards;

    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;

    void SetUpDots();
    void SetUpPacman();
};

/// A block of half-size invaders marching from side to side and down, and a two-card ship that
/// roams along the bottom firing tiny cards; a bullet that reaches an invader removes both.
class KivoWinningAnimationSpaceInvaders : public KivoWinningAnimationCascade {
  public:
    static constexpr float ENEMY_SCALE = 0.5f;
    static constexpr float PLAYER_SCALE = 0.8f;
    static constexpr float BULLET_SCALE = 0.1f;
    static constexpr float PLAYER_SHOOT_TIME_OFFSET = 0.25f;

    KivoWinningAnimationSpaceInvaders(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                      Rect argCardRect);

    int enemyRowCount = 4;
    int enemyColCount = 0;
    float enemyXSpeed = 2;
    float enemyXSpeedDelta = 1;
    float enemyYSpeed = 0.1f;
    Ref<Node> enemyContainer;
    float enemyContainerLeftBorder = 0;
    float enemyContainerRightBorder = 0;
    Vector3 enemyContainerCenter;
    bool enemyMovingRight = true;
    float spaceBetweenColumns = 0;
    float spaceBetweenRows = 0;
    std::vector<size_t> enemyCards;
    /// The wings, then the body.
    std::vector<size_t> playerCards;
    float playerSpeed = 5;
    bool playerMovingRight = true;
    float playerCenter = 0;
    float playerDestination = 0;
    float numBullets = 0;
    float timeSinceLastShot = 0;
    float bulletSpeed = 10;
    std::vector<size_t> readyBullets;
    std::vector<size_t> firedBullets;
    std::vector<size_t> disabledCards;

    bool centerOnRectParameters() const override { return false; }
    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;

    void SetUpEnemies();
    void SetUpPlayer();
    void UpdateEnemy(float steps);
    void UpdatePlayer(float steps);
    void UpdateBullets(float steps);
};
