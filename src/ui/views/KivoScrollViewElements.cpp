/*
 * Fills a scrolling list with one label per text and runs the actions added for its done button.
 * LoadEntries copies the template label when there are more texts than rows and hides the rows it
 * does not need, so reloading reuses labels. Init hides the template itself.
 */
#include "ui/views/KivoScrollViewElements.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoScrollViewElements) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoScrollViewElements::_layoutType);
    r.Field("presentationTarget", &KivoScrollViewElements::presentationTarget);
    r.Field("presentationParams", &KivoScrollViewElements::presentationParams);
    r.Field("doneButton", &KivoScrollViewElements::doneButton);
    r.Field("scrollViewTemplate", &KivoScrollViewElements::scrollViewTemplate);
    r.Field("scrollViewLayout", &KivoScrollViewElements::scrollViewLayout);
    r.Field("viewScrollRect", &KivoScrollViewElements::viewScrollRect);
}

void KivoScrollViewElements::Init() {
    if (scrollViewTemplate) scrollViewTemplate->node().SetActive(false);
}

void KivoScrollViewElements::LoadEntries(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        // With 3 rows kept, 5 texts create 2 more; a later load of 2 texts hides the last 3.
        if (i >= createdViews.size()) {
            if (!scrollViewTemplate || !scrollViewLayout) return;
            Label* copy = Instantiate(*scrollViewTemplate, &scrollViewLayout->node());
            createdViews.emplace_back(copy);
        }
        if (Label* label = createdViews[i].get()) {
            // A reused row may have been hidden by a shorter load, and the template it is copied
            // from may be inactive.
            label->node().SetActive(true);
            label->setText(texts[i]);
        }
    }
    for (size_t i = texts.size(); i < createdViews.size(); ++i)
        if (Label* label = createdViews[i].get()) label->node().SetActive(false);
    if (viewScrollRect) viewScrollRect->setNormalizedPosition({1, 1});
}

void KivoScrollViewElements::SetDoneButtonCallback(std::function<void()> action) {
    if (!doneButton || !action) return;
    // The button gets one listener, added with the first action; OnDone then runs the whole list,
    // so a second listener would run each action twice per click.
    if (doneActions_.empty()) doneButton->onClick.AddListener(Event<>::Listener(this, &KivoScrollViewElements::OnDone));
    doneActions_.push_back(std::move(action));
}

void KivoScrollViewElements::OnDone() {
    // Runs over a copy, so an action that adds another does not disturb the loop; the new one runs
    // from the next click.
    const auto actions = doneActions_;
    for (const auto& a : actions) DelegateExtensions::InvokeNullCheck(a);
}
