#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoAnimatorComponent.h"

class Label;
class RectTransform;

/// The banner's animator states.
class BannerAnimation : public KivoAnimatorAnimation {
  public:
    static constexpr const char* ANIM_WINNER = "Winner Intro";
    static constexpr const char* ANIM_LOSER = "Lose Intro";
};

/// The winner's or loser's banner over the hub.
class TavoTimedTourneyBannerView : public Behaviour {
    CORVANE_OBJECT(TavoTimedTourneyBannerView, Behaviour)
  public:
    enum class State : int32_t { Winner = 0, Loser = 1 };
    using Callback = std::function<void()>;

    Ref<Label> titleLabel;
    Ref<Label> subTitleLabel;
    Ref<RectTransform> ribbon;
    BannerAnimation animator;

    void ShowState(State state, Callback onCompletion);
    void ShowWinnerState(Callback onCompletion);
    void ShowLoserState(Callback onCompletion);
    void ClearAllAnimations(bool ignoreCallbacks);
    /// Lays the ribbon across the middle of `target`, a rectangle on the same screen.
    void PlaceOver(const RectTransform& target);

  protected:
    void OnCreated() override;

  private:
    void Show(const char* titleKey, const char* stateName, Callback onCompletion);
};
