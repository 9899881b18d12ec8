#pragma once
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class KivoDailyChallengeThemeList;
class RawImage;
class Texture;
struct KivoDailyChallengeTheme;

/// The month's picture behind the daily-challenge screens, cropped to fill its rectangle. The
/// picture is held only while its month is shown.
class KivoThemedDailyChallengeUI : public Behaviour {
    CORVANE_OBJECT(KivoThemedDailyChallengeUI, Behaviour)
  public:
    Ref<RawImage> background;

    /// The theme loaded, or none; it lives in the daily-challenge manager's list.
    const KivoDailyChallengeTheme* currentTheme() const;

    void SetTheme(const DateTime& month);
    void LoadTheme(const DateTime& month);
    void UnloadCurrentTheme();
    void SetBackgroundImage(const Shared<Texture>& argImage);
    void UpdateBackgroundImageUVs();

  protected:
    void OnEnabled() override;
    void OnUpdate() override;

  private:
    Shared<KivoDailyChallengeThemeList> themeList_;
    KivoDailyChallengeTheme* currentTheme_ = nullptr;
    bool uvUpdatePending_ = false;
    int uvUpdateFrame_ = 0;
};
