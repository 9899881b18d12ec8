#pragma once
#include <string_view>

#include "engine/base/Ref.h"
#include "services/datarights/screens/KivoUserDataRightsScreen.h"

class Button;
class Label;

/// One layout of the request-status screen.
class KivoUserDataRightsRequestStatusElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoUserDataRightsRequestStatusElements, KivoMultiLayoutElementBase)
  public:
    Ref<Label> statusText;
    Ref<Label> claimCodeText;
    Ref<Button> urlButton;
    Ref<Button> doneButton;

    void WireButtons();
};

/// Shows how far a request for a copy of the user's data has come, with its claim code and a way
/// to the page where the copy can be fetched.
class KivoUserDataRightsRequestStatusController
    : public KivoUserDataRightsScreen<KivoUserDataRightsRequestStatusElements> {
    CORVANE_OBJECT(KivoUserDataRightsRequestStatusController, Behaviour)
  public:
    void SetStatusText(std::string_view text);
    void SetClaimCode(std::string_view text);
    /// Shows the button to the copy only while there is a copy it can open.
    void SetCopyCanBeOpened(bool canBeOpened);
    void ViewWillBeShown() override;
};
