#pragma once
#include <cstdint>
#include <functional>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class KivoToggle;

/// One layout of the replay controls: five speed toggles.
class KivoReplayElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoReplayElements, KivoMultiLayoutElementBase)
  public:
    enum class ButtonType : int32_t { Stop = 0, Pause = 1, Play = 2, DoubleSpeed = 3, TripleSpeed = 4 };

    Ref<KivoToggle> stopButton;
    Ref<KivoToggle> pauseButton;
    Ref<KivoToggle> playButton;
    Ref<KivoToggle> doubleSpeedButton;
    Ref<KivoToggle> tripleSpeedButton;

    /// Null for a value outside the enum.
    KivoToggle* GetButtonByType(ButtonType type) const;
    /// The deal replayer's speed (1 normal, 2 double, 3 triple) as the toggle that shows it.
    static ButtonType ReplaySpeedToButtonType(int32_t speed);
};
ENUM_NAMES(KivoReplayElements::ButtonType, Stop, Pause, Play, DoubleSpeed, TripleSpeed)

/// The controls shown while a deal's solution is replayed.
class KivoReplayController : public KivoMultiLayoutUI<KivoReplayElements>, public KivoIPersistentUI {
    CORVANE_OBJECT(KivoReplayController, Behaviour)
  public:
    using ButtonType = KivoReplayElements::ButtonType;
    using Action = std::function<void()>;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    /// Replaces the toggle's action in every layout; it runs when the user switches that toggle on.
    void SetButtonAction(ButtonType button, Action action);
    void SelectButton(ButtonType button);
};
