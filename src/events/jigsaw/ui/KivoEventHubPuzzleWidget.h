#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class CanvasGroup;
class Image;
class Material;
class Node;
class ParticleSystem;
class Sprite;
enum class KivoJigsawEventPuzzleStatus : int32_t;

/// One badge picture of the puzzle widget; the border may be absent.
struct PuzzleBadgeImageInfo {
    CORVANE_STRUCT(PuzzleBadgeImageInfo)
  public:
    Ref<Image> badgeImage;
    Ref<Image> badgeBorderImage;
};

/// The badges shown for one number of completed puzzles.
struct PuzzleBadgeContainerInfo {
    CORVANE_STRUCT(PuzzleBadgeContainerInfo)
  public:
    /// How many puzzles of the event were completed.
    int32_t puzzleReward = 0;
    std::vector<PuzzleBadgeImageInfo> puzzleBadgeImages;
    Ref<CanvasGroup> badgeContainerCanvasGroup;
    Ref<Node> newKeywordIndicator;
};

/// The puzzle pictures earned in a jigsaw event, as badges: one container per number of puzzles
/// completed, each with one badge image per picture. The reward collection and the jigsaw screen's
/// puzzle-earned animation show it.
class KivoEventHubPuzzleWidget : public Behaviour {
    CORVANE_OBJECT(KivoEventHubPuzzleWidget, Behaviour)
  public:
    using PuzzleBadgeImageInfo = ::PuzzleBadgeImageInfo;
    using PuzzleBadgeContainerInfo = ::PuzzleBadgeContainerInfo;

    static int BADGE_TINT_SHADER_PROPERTY();
    static int BADGE_SHADER_ENABLED_PROPERTY();

    Ref<Image> badgeEarnedDimmerImage;
    Ref<Node> containerImage;
    Ref<CanvasGroup> dimmerCanvasGroup;
    Ref<ParticleSystem> badgeCompleteConfetti;
    Ref<Node> godrays;
    Shared<Material> recolorEffectMaterial;
    Shared<Material> gleamEffectMaterial;
    std::vector<PuzzleBadgeContainerInfo> jigsawPuzzleBadgeContainerInfo;

    /// The container selected last; none when no container matched.
    PuzzleBadgeContainerInfo* badgeContainer() const;

    void SetBadgeContainer(KivoJigsawEventPuzzleStatus status);
    void SetBadgeContainerActive(KivoJigsawEventPuzzleStatus status);
    void SetImage(const Shared<Sprite>& sprite, int32_t imageIndex);
    void SetBorderSprite(const Shared<Sprite>& sprite, int32_t imageIndex);
    void SetBorderColor(const Color& color, int32_t imageIndex);
    void SetNewlyEarned(bool isNewlyEarned);
    void SetAlpha(float alpha);
    void ToggleGleamEffect(bool show, int32_t imageIndex);

  private:
    PuzzleBadgeImageInfo* ImageAt(int32_t imageIndex) const;
    int32_t selected_ = -1;
};
