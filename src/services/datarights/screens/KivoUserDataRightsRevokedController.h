#pragma once
#include <string_view>

#include "engine/base/Ref.h"
#include "services/datarights/screens/KivoUserDataRightsScreen.h"

class Label;

/// One layout of the final screen.
class KivoUserDataRightsRevokedElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoUserDataRightsRevokedElements, KivoMultiLayoutElementBase)
  public:
    Ref<Label> titleText;
    Ref<Label> mainText;
};

/// The last screen after the user's data was deleted or the consent revoked. Nothing on it
/// closes it: the data behind the game is gone.
class KivoUserDataRightsRevokedController : public KivoUserDataRightsScreen<KivoUserDataRightsRevokedElements> {
    CORVANE_OBJECT(KivoUserDataRightsRevokedController, Behaviour)
  public:
    void SetTitleText(std::string_view text);
    void SetMainText(std::string_view text);
};
