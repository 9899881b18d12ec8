/*
 * Runs the button overlay that lies over a finished puzzle, in however many layouts the screen has
 * been given. The controller passes labels, click actions and visibility on to every instanced
 * layout, while the presentation queries go only to the one currently displayed. ViewWillBeShown
 * labels and hides the buttons, and a later SetButtonsVisiblity call reveals them. On dismissal
 * the controller unhooks itself from the progress view if that still points to it, then destroys
 * its own node.
 */
#include "weekly/puzzles/KivoPuzzleViewController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"
#include "weekly/puzzles/KivoPuzzleTexts.h"

REFLECT(KivoPuzzleViewElements) {
    using E = KivoPuzzleViewElements;
    r.Field("buttonsContainer", &E::buttonsContainer);
    r.Field("cancelButton", &E::cancelButton);
    r.Field("previewButton", &E::previewButton);
}

REFLECT(KivoPuzzleViewController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("dimmer", &KivoPuzzleViewController::_dimmer);
    r.Field("layoutPrefabs", &KivoPuzzleViewController::layoutPrefabs);
}

// Runs from ViewWillBeShown, so buttons made visible before that point are hidden again. A layout
// may lack either button or its label; what is missing is skipped.
void KivoPuzzleViewElements::Init() {
    if (cancelButton && cancelButton->label)
        cancelButton->label->setText(KivoLocalization::Get(kivo_puzzle_texts::VIEW_CLOSE));
    if (previewButton && previewButton->label)
        previewButton->label->setText(KivoLocalization::Get(kivo_puzzle_texts::VIEW_TRY));
    // Hidden without animation, so that the buttons don't fade out in front of the player as the
    // overlay appears.
    SetButtonsVisiblity(false, false);
}

void KivoPuzzleViewElements::SetCancelButtonAction(Action action) {
    // This adds a listener and removes none, so set the action once for each layout instance.
    if (cancelButton) cancelButton->onClick.AddListener({this, [action] { action(); }});
}

void KivoPuzzleViewElements::SetPreviewButtonAction(Action action) {
    if (previewButton) previewButton->onClick.AddListener({this, [action] { action(); }});
}

void KivoPuzzleViewElements::SetButtonsVisiblity(bool visible, bool animate) {
    if (buttonsContainer) buttonsContainer->SetVisibility(visible, animate, nullptr);
}

void KivoPuzzleViewController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoPuzzleViewElements>::Init(currentLayout, supportedLayouts);
}

void KivoPuzzleViewController::ViewWillBeShown() {
    // Every layout is prepared, not just the displayed one, so a switch to another layout finds
    // its labels set too.
    for (const Ref<KivoPuzzleViewElements>& layout : GetInstancedLayouts())
        if (layout) layout->Init();
}

void KivoPuzzleViewController::ViewWasDismissed() {
    // The view lets go of its overlay before dismissing it; one it still holds was swept away from
    // outside (an event's end dismisses every view), and the finished picture's loop must not sound
    // on under whatever comes next.
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    // The comparison with this matters: the progress view may already hold a newer overlay, whose
    // pointer and sound must be left alone.
    if (KivoPuzzleProgressView* view = manager ? manager->puzzleProgressView.get() : nullptr;
        view && view->puzzleUi.get() == this) {
        view->puzzleUi = nullptr;
        view->SetPuzzleCompleteLoopAudioActive(false);
    }
    // Comes last because the steps above still compare and use this object.
    Destroy(&node());
}

void KivoPuzzleViewController::SetCancelButtonAction(Action action) {
    // Each layout has its own button objects, so the action goes to all of them; one set only on
    // the displayed layout would be lost after a switch.
    for (const Ref<KivoPuzzleViewElements>& layout : GetInstancedLayouts())
        if (layout) layout->SetCancelButtonAction(action);
}

void KivoPuzzleViewController::SetPreviewButtonAction(Action action) {
    for (const Ref<KivoPuzzleViewElements>& layout : GetInstancedLayouts())
        if (layout) layout->SetPreviewButtonAction(action);
}

void KivoPuzzleViewController::SetButtonsVisiblity(bool visible, bool animate) {
    for (const Ref<KivoPuzzleViewElements>& layout : GetInstancedLayouts())
        if (layout) layout->SetButtonsVisiblity(visible, animate);
}

KivoPresentationParams* KivoPuzzleViewController::GetPresentationParams() {
    // Null when no layout is displayed, so the caller must cope with having no parameters.
    KivoPuzzleViewElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationParams() : nullptr;
}

Transform* KivoPuzzleViewController::GetPresentationTarget() {
    KivoPuzzleViewElements* layout = currentlyDisplayedElement();
    return layout ? layout->GetPresentationTarget() : nullptr;
}
