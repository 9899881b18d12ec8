#pragma once

class Animator;
class ClipPlayer;

/// The engine's animation step: after the updates and routines, before late update, every enabled
/// Animator and ClipPlayer advances (on game time, or unscaled time when it asks) and writes its
/// pose. The engine loop calls `Update` once a frame.
class AnimationSystem {
  public:
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Kept by the players themselves while they are enabled.
    static void Register(Animator* animator);
    static void Unregister(Animator* animator);
    static void Register(ClipPlayer* player);
    static void Unregister(ClipPlayer* player);
    static int activeCount();
    /// No enabled animator or player would change anything by stepping (see Animator::isAtRest).
    static bool atRest();
};
