/*
 * Lays out the score bar as a controller, its layouts and two player halves per layout. Callers
 * talk to the controller, and calls travel downwards from there; completion callbacks are what
 * comes back up. Lasting state sits where it is used: fill tweens in the halves, the centre burst
 * in the layout, the name atlas and the slide in the controller. The owner has to set the travel
 * distance before the first toggle, since at 0 the shown and hidden positions coincide.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class ClipPlayer;
class Image;
class KivoGenericTweener;
class KivoHorizontalFill;
class KivoNativeTextAtlas;
class KivoTweenerBase;
class Label;
class ParticleSystem;
class RawImage;
class RectTransform;
class Texture;

/// One player's half of the score bar: name, avatar, score and a meter filling to the maximum.
class KivoMultiplayerPlayerBar : public Behaviour {
    CORVANE_OBJECT(KivoMultiplayerPlayerBar, Behaviour)
  public:
    static constexpr float FILL_TWEEN_DURATION = 0.3f;
    static constexpr KivoITweener::TweenEasing FILL_TWEEN_EASING = KivoITweener::TweenEasing::QuadOut;
    // Receives the score as text already grouped for the player's culture, so the pattern needs no
    // number format of its own.
    static constexpr const char* MULTIPLAYER_SCORE_FORMAT = "{0}";

    // The methods check each of these references before use, so a layout may leave parts out.
    Ref<Label> nameLabelEditor;
    Ref<RawImage> nameLabelTexture;
    /// May be missing.
    Ref<Label> scoreLabel;
    Ref<KivoHorizontalFill> fill;
    Ref<Image> fillImage;
    Ref<RawImage> playerAvatar;
    Ref<ParticleSystem> barParticles;

    // Null until the first animated change. It is kept after a finished run for reuse, and dropped
    // when interrupted or when the half is disabled.
    Shared<KivoGenericTweener> fillTweener;
    // The two ends of the current fill movement. Both start at -1, which no fill from 0 to 1
    // equals, so the first UpdateScore sets the meter even when the fill is 0.
    float previousFillAmount = -1;
    float targetFillAmount = -1;

    void UpdateScore(int score, float fillAmount, const Color& color, bool animate);
    void UpdateUsernameEditor(const std::string& name);
    void UpdateUserNameImage(const Shared<Texture>& atlasTexture, const Rect& uvRect);
    void ClearUserNameImage();
    void SetPlayerAvatar(const Shared<Texture>& picture);
    void FireParticles();
    void StopParticles();

    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    void FinishFillTween();
};

/// One layout of the score bar: the user's half on the left, the ghost's on the right, and the
/// centre burst that marks a change of lead.
class KivoMultiplayerBarElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoMultiplayerBarElements, KivoMultiLayoutElementBase)
  public:
    Ref<RectTransform> barContainer;
    Ref<RectTransform> heightReference;
    float offsetFromTopOfToolbar = 0;
    // Local heights of the leading and the trailing half, not distances to add; a tie puts both at
    // 0.
    int32_t winningPlayerMeterYOffset = 30;
    int32_t losingPlayerMeterYOffset = -30;
    float leadChangeAnimationDuration = 0.25f;
    Ref<KivoMultiplayerPlayerBar> leftPlayerBar;
    Ref<KivoMultiplayerPlayerBar> rightPlayerBar;
    Ref<ClipPlayer> centerParticleAnim;
    Shared<KivoTweenerBase> centerAnimTween;

    virtual void UpdatePlayerNameLabels(const std::string& playerName, const std::string& opponentName);
    virtual void UpdatePlayerNameImages(const Shared<Texture>& atlasTexture, const Rect& playerRect,
                                        const Rect& opponentRect);
    void UpdateScores(int playerScore, int opponentScore, bool animate, float playerFill, const Color& playerColor,
                      float opponentFill, const Color& opponentColor);
    void UpdatePlayerAvatars(const Shared<Texture>& playerPicture, const Shared<Texture>& opponentPicture);
    void FireParticles(bool left, bool right);
    void FireCenterParticles();
    void StopParticles();
    void CleanUpCenterAnim();
    void ClearPlayerPictures();

  private:
    void MoveMeter(KivoMultiplayerPlayerBar* bar, float y);
};

/// The two-player score bar above the toolbar during a ghost match, across every layout. It
/// slides down by `toggleTravelDistance` when the toolbar hides.
class KivoMultiplayerBarController : public KivoMultiLayoutUI<KivoMultiplayerBarElements> {
    CORVANE_OBJECT(KivoMultiplayerBarController, Behaviour)
  public:
    static constexpr float TOGGLE_ANIMATION_DURATION = 0.25f;
    static constexpr float TOGGLE_ANIMATION_DELAY = 0.0f;

    // Disposed explicitly rather than left to the last pointer, so whoever replaces it must call
    // Dispose on the old one first.
    std::shared_ptr<KivoNativeTextAtlas> nameAtlas;
    // Set from the start of a slide until its completion callback, and read by
    // CanToggleMultiplayerBar as the busy flag.
    Shared<KivoTweenerBase> toggleAnimation;
    /// Set by the bar's owner; 0 until then.
    float toggleTravelDistance = 0;
    /// Kept for the owner.
    bool isForfeitMessageBoxShowing = false;

    bool isToolbarShowing() const { return isToolbarShowing_; }

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    virtual void UpdatePlayerNameLabels(const std::string& playerName, const std::string& opponentName);
    virtual void UpdatePlayerNameImages(const std::string& playerName, const std::string& opponentName);
    // ToggleMultiplayerBar asks this before it changes anything, so an override can hold the bar
    // still for further reasons.
    virtual bool CanToggleMultiplayerBar() { return !toggleAnimation; }
    virtual void ToggleMultiplayerBar(bool toolbarShowing, std::function<void()> onComplete);

    // Names go out as rendered pictures by default; to show them as label text, call
    // UpdatePlayerNameLabels instead.
    void UpdatePlayerNames(const std::string& playerName, const std::string& opponentName) {
        UpdatePlayerNameImages(playerName, opponentName);
    }
    void UpdatePlayerScores(int playerScore, int opponentScore, bool animate, float playerFill,
                            const Color& playerColor, float opponentFill, const Color& opponentColor);
    void UpdatePlayerAvatars(const Shared<Texture>& playerPicture, const Shared<Texture>& opponentPicture);
    void FireCenterParticles();
    void FireParticles(bool left, bool right);
    void StopParticles();
    float GetHeight();
    float GetToolbarOffset();
    void CleanupBar();

    void OnDestroyed() override;

  private:
    void ShowNamesFromAtlas(const std::string& playerName, const std::string& opponentName);
    void ReleaseNameAtlas();
    // Starts true to match the resting height of 0, so a bar that was never toggled is not pushed
    // down by a change of screen size.
    bool isToolbarShowing_ = true;
};
