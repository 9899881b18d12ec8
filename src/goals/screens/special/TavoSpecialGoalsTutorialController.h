#pragma once
#include "ui/views/paged/KivoPaginatedPopup.h"

/// One layout of the Special goals tutorial: its pages only.
class TavoSpecialGoalsTutorialElements : public KivoPaginatedPopupElements {
    CORVANE_OBJECT(TavoSpecialGoalsTutorialElements, KivoPaginatedPopupElements)
};

/// The paged popup that explains the Special goals tab.
class TavoSpecialGoalsTutorialController : public KivoPaginatedPopupController {
    CORVANE_OBJECT(TavoSpecialGoalsTutorialController, KivoPaginatedPopupController)
};
