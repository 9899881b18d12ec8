#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;

/// The hint line of the loading screen: shows the hints that the ad parameters delivered in an
/// earlier launch, one after the other across launches, or else the default tip.
class KivoTextHintsLoader : public Behaviour {
    CORVANE_OBJECT(KivoTextHintsLoader, Behaviour)
  public:
    static constexpr std::string_view HintsTextKey = "Hints";
    static constexpr std::string_view CurrentHintIndexKey = "Hint_Index";
    static constexpr char HintDelimiter = '{';
    static constexpr std::string_view AdParamsHintKey = "Hints";

    std::optional<std::vector<std::string>> hints;
    int hintIndex = 0;
    Ref<Label> textComponent;

    bool isShowingHint() const;
    void ShowHintIfAble(bool showDefault, const std::string& defaultTip);
    void HideHint();
    void SetHintTextSize(float size, float left, float top, float right, float bottom);

    void OnCreated() override;

  private:
    std::optional<std::pair<Vector2, Vector2>> baseOffsets_;
};
