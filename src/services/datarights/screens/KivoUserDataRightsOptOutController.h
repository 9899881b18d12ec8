#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "services/datarights/screens/KivoUserDataRightsScreen.h"

class Button;
class Label;
class Node;

/// One layout of the California rights screen.
class KivoUserDataRightsOptOutElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoUserDataRightsOptOutElements, KivoMultiLayoutElementBase)
  public:
    static constexpr const char* TEXT_LINK_TOS = "TOS";
    static constexpr const char* TEXT_LINK_PP = "PP";

    Ref<Button> optOutButton;
    Ref<Node> optOutButtonFill;
    Ref<Button> doneButton;
    Ref<Label> bodyText;
    std::function<void()> onOptOutStatusButtonClicked;

    void Init(std::function<void()> onChanged, bool optedOut);
    void SetOptedOut(bool optedOut);
    void OnDone();
    void OnLinkClicked(const std::string& link);

  protected:
    void OnCreated() override;
};

/// Lets a California user opt out of, or back into, the sale of personal data. The choice takes
/// effect only when the screen is closed with Done.
class KivoUserDataRightsOptOutController : public KivoUserDataRightsScreen<KivoUserDataRightsOptOutElements> {
    CORVANE_OBJECT(KivoUserDataRightsOptOutController, Behaviour)
  public:
    bool initiallyOptedOut = false;
    bool currentlyOptedOut = false;

    void ViewWillBeShown() override;
    void OnOptOutStatusChanged();
    /// Stores and reports a changed choice, then closes.
    void Dismiss();
};
