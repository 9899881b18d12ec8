#pragma once
#include <memory>
#include <string>

#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Graphic.h"

/// A skeleton file as content: the path of a ".skeleton" file, loaded on first use.
class SkeletonDataAsset : public DataAsset {
    CORVANE_OBJECT(SkeletonDataAsset, DataAsset)
  public:
    std::string skeletonPath;
    /// Null (with a logged error) when the file cannot be read.
    Shared<SkeletonData> GetSkeletonData();

  private:
    Shared<SkeletonData> data_;
};

/// A skeleton drawn on a canvas: its regions as quads of its one texture, posed every frame.
class SkeletonGraphic : public Graphic {
    CORVANE_OBJECT(SkeletonGraphic, Graphic)
  public:
    Shared<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName = "default";
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    /// Builds skeleton and state from the asset (again with `overwrite`).
    void Initialize(bool overwrite);
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* animationState() const { return state_.get(); }
    const Shared<Texture>& mainTexture() const override;
    /// Advances by `seconds` and poses (the frame's update does this on game time).
    void Step(float seconds);

  protected:
    void OnCreated() override;
    void OnUpdate() override;
    void PopulateMesh(UIMesh& mesh) override;

  private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

/// A skeleton animated in the world. It poses its skeleton every frame and draws nothing itself:
/// every skeleton the game shows is drawn by a SkeletonGraphic on a canvas.
class SkeletonAnimation : public Behaviour {
    CORVANE_OBJECT(SkeletonAnimation, Behaviour)
  public:
    Shared<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName = "default";
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    void Initialize(bool overwrite);
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* animationState() const { return state_.get(); }
    void Step(float seconds);

  protected:
    void OnCreated() override;
    void OnUpdate() override;

  private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};
