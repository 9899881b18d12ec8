#pragma once
#include <functional>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/app/KivoTimeVals.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoLayout;
class Label;
class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentProgressArchive;
class TavoSpecialOpponentProgressionBarView;

/// The special opponent's progress card: its avatar, the first still locked emote and hat (or its
/// own emote in a bubble), the next reward, the time until it leaves and, with a progress archive,
/// the bar of its reward track. Shown on the results page, the goals screen and its popups.
class TavoSpecialOpponentProgressionContentView : public Behaviour {
    CORVANE_OBJECT(TavoSpecialOpponentProgressionContentView, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<TavoSpecialOpponentProgressionBarView> progressionBar;
    Ref<Label> timerExplanationText;
    Ref<Label> timerText;
    Ref<Image> timerIcon;
    Ref<Image> specialOpponentAvatarIcon;
    Ref<Image> specialOpponentEmoteRewardIcon;
    Ref<Image> specialOpponentHatRewardIcon;
    Ref<Image> specialOpponentNoHatRewardIcon;
    Ref<Image> nextRewardIcon;
    Ref<Node> specialOpponentNoHatRewardSceneObject;
    Ref<Node> nextRewardGroup;
    Ref<Node> godraysImage;
    Ref<Node> emoteBubbleObject;
    bool emoteBubbleMode = false;

    Shared<TavoSpecialOpponentDefinition> currentSpecialOpponentConfig;
    TavoTimerTextUpdater specialOpponentTimer;
    DateTime currentSpecialOpponentResetDate = DateTime::MaxValue;

    /// The archive may be empty: an opponent not met yet shows no bar.
    void Populate(const Shared<TavoSpecialOpponentDefinition>& definition,
                  const Shared<TavoSpecialOpponentProgressArchive>& archive);
    void Refresh();
    void PopulateBeforeAnimatingProgress();
    /// Without a bar there is nothing to animate and `onComplete` runs at once.
    void AnimateLastWinProgress(Action onComplete);
    void CancelAnimations();
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void SetGodraysEnabled(bool enabled);
    void DoUpdate(KivoTimeVals timeVals);
    bool ShouldShowBubbleEmoteMode() const;
    /// False when the object or a parent below this card is hidden; an empty object counts as shown.
    bool IsElementActivated(const Node* element) const;
};
