/*
 * Declares a text list view whose content is gathered before it is shown. AddEntry and
 * ClearEntries change only the stored list, without touching any layout, so their effect becomes
 * visible at the next ViewWillBeShown.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoScrollViewElements.h"
#include "ui/views/KivoViewInterfaces.h"

/// A developer's full-screen scrolling list of texts with a done button.
class KivoTextScrollViewController : public KivoMultiLayoutUI<KivoScrollViewElements>,
                                     public KivoIPresentableUIView,
                                     public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoTextScrollViewController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = std::function<void()>;

    // May be left empty; done and back then do nothing. Closing the view is up to this callback,
    // as the controller only forwards the press.
    Action delOnDoneButtonPressed;
    // Kept in the order added, duplicates included.
    std::vector<std::string> viewEntries;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void ClearEntries() { viewEntries.clear(); }
    void AddEntry(std::string_view toAdd) { viewEntries.emplace_back(toAdd); }
    void OnDoneButtonPressed();

    bool IsCovering() override { return true; }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
