#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"

class Button;
class Camera;
class Image;
class KivoAudioRequest;
class KivoIProgressionElementsDataSource;
class KivoLongPressButton;
class KivoSagaMapProgressionElement;
class Label;
class Node;
class RectTransform;

/// What the layouts of both kinds of map screen share: the header with the time left, the footer
/// with the play, home, settings and goals buttons, the progression bar, and the open area between
/// header and footer through which the map is seen and dragged.
class KivoSagaMapScreenElementsBase : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoSagaMapScreenElementsBase, KivoMultiLayoutElementBase)
  public:
    static constexpr float GLEAM_SPEED = 0.319f;
    static constexpr float CONFETTI_FADE_SECONDS = 2.0f;

    Ref<RectTransform> scrollArea;
    Ref<KivoSagaMapProgressionElement> progressionElement;
    Ref<Label> textCountdownTimer;
    float headerBackgroundHeight = 0;
    float footerBackgroundHeight = 0;
    Ref<RectTransform> headerBackgroundRect;
    Ref<RectTransform> footerBackgroundRect;
    std::vector<Ref<RectTransform>> headerContentRects;
    Ref<RectTransform> footerContentRect;
    Ref<Image> headerImage;
    Ref<Image> subheaderImage;
    Ref<Image> footerImage;
    Ref<Image> homeButtonImage;
    Ref<Image> progressionBarImage;
    std::vector<Ref<Image>> dividerImages;
    Ref<Button> settingsButton;
    Ref<Button> goalsButton;
    Ref<Button> buttonHome;
    Ref<KivoLongPressButton> buttonPlay;
    Ref<Node> buttonPlayAD;
    Shared<KivoAudioRequest> confettiFlutterAudioRequest;

    KivoLongPressButton* GetPlayButton() const { return buttonPlay.get(); }
    Button* GetHomeButton() const { return buttonHome.get(); }

    void EnablePlayButton(bool enabled, bool gleaming);
    void GleamPlayButton(bool pulse);
    void SetPlayButtonText(const std::string& text, bool showAdIcon);
    void SetTimeLeftString(const std::string& text);
    void UpdateSafeAreas(float top, float bottom, float left, float right);
    void HandleViewWillBeDismissed();

  protected:
    /// The progression bar reloads from the source; the backgrounds' heights are kept as laid out.
    void ConfigureCommon(KivoIProgressionElementsDataSource* progressionDataSource);
    void TintCommon(Color header, Color footer, Color subheader, Color homeButton, Color progressionBar, Color divider);
    /// The listeners every map screen's footer has.
    void ConfigureCommonButtons(Delegate<void()> play, Delegate<void()> home, Delegate<void()> settings,
                                Delegate<void()> goals);
    /// The gleam is set per button, so the button needs a material of its own.
    void UsePlayButtonMaterialOfItsOwn();

  private:
    static constexpr float kPlayIconGap = 24;
    /// The play words' right inset as laid out, before any room was taken for the video icon.
    std::optional<float> playLabelRightInset_;
};

/// The steps both map screens take alike, over their displayed layout.
struct KivoSagaMapScreenSupport {
    /// The layout's scroll area laid between the header rows and the footer within the safe area.
    static void ApplySafeArea(KivoSagaMapScreenElementsBase* element);
    /// The mask over the scroll area, after the layout groups have settled.
    static void FitScrollAreaMask(RectTransform* mask, KivoSagaMapScreenElementsBase* element);
    static std::vector<Camera*> GetGameCameras();
    static std::vector<Camera*> GetPersistentCameras();
    static void SetCamerasActive(const std::vector<Camera*>& cameras, bool active);
    /// The table's header and HUD go while a map shows, and the table's hints with them.
    static void HideTableUnderMap();
};
