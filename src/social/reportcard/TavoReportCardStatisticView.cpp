/*
 * Fills one report card from a definition by hiding its parts and then switching on those that
 * have something to show. Populate sets the icon and title, spreads the values over the stat
 * labels, adds the description and, if asked, shows at most one award. Widget references are
 * tested before use, so a layout may leave some of them unset. The icon's animation and the card's
 * animation are started by separate calls.
 */
#include "social/reportcard/TavoReportCardStatisticView.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "social/reportcard/TavoReportCardConfiguration.h"
#include "social/reportcard/TavoReportCardStatisticDefinition.h"
#include "ui/tweens/KivoAnimatorComponent.h"
#include "ui/widgets/skeleton/TavoSkeletonControllers.h"

REFLECT(TavoReportCardStatisticView) {
    r.OwnNode(false);
    using V = TavoReportCardStatisticView;
    r.Field("useStatDisplay", &V::useStatDisplay);
    r.Field("cardContents", &V::cardContents);
    r.Field("titleLabel", &V::titleLabel);
    r.Field("orderedStatLabels", &V::orderedStatLabels);
    r.Field("labelsUsingParentheses", &V::labelsUsingParentheses);
    r.Field("statImage", &V::statImage);
    r.Field("statsContainer", &V::statsContainer);
    r.Field("descriptionContainer", &V::descriptionContainer);
    r.Field("descriptionText", &V::descriptionText);
    r.Field("emphasisAwardContainers", &V::emphasisAwardContainers);
    r.Field("emphasisAwardLabel", &V::emphasisAwardLabel);
    r.Field("comparisonAwardContainers", &V::comparisonAwardContainers);
    r.Field("comparisonAwardLabel", &V::comparisonAwardLabel);
    r.Field("animationController", &V::animationController);
    r.Field("animAppearWithBadge", &V::animAppearWithBadge);
    r.Field("animAppearDefault", &V::animAppearDefault);
    r.Field("animProfileGleam", &V::animProfileGleam);
    r.Field("spineEmpty", &V::spineEmpty);
    r.Field("spineShow", &V::spineShow);
    r.Field("spineIdle", &V::spineIdle);
}

namespace {
void SetAllActive(const std::vector<Ref<Node>>& nodes, bool active) {
    for (const Ref<Node>& n : nodes)
        if (n) n->SetActive(active);
}
void SetActive(const Ref<Node>& n, bool active) {
    if (n) n->SetActive(active);
}
}  // namespace

void TavoReportCardStatisticView::OnCreated() {
    // Populate may run before this hook. Resetting without the test would then blank a card that
    // is already filled.
    if (!hasBeenPopulated) ResetView();
}

// The stats and description containers are not touched here, because Populate sets both on each
// run.
void TavoReportCardStatisticView::ResetView() {
    SetAllActive(cardContents, false);
    SetAllActive(emphasisAwardContainers, false);
    SetAllActive(comparisonAwardContainers, false);
    for (const Ref<Label>& label : orderedStatLabels)
        if (label) label->node().SetActive(false);
}

void TavoReportCardStatisticView::Populate(TavoReportCardStatisticDefinition& definition, bool showsAwards) {
    // A card can be filled again with fewer values or no award, so what the last definition left
    // visible has to go first.
    ResetView();
    SetAllActive(cardContents, true);
    if (statImage && definition.statisticIcon) statImage->AssignSkeleton(definition.statisticIcon, spineIdle);
    if (titleLabel) titleLabel->setText(definition.titleText.IsValid() ? definition.titleText.Get() : "");
    SetActive(statsContainer, useStatDisplay);
    SetActive(descriptionContainer, !useStatDisplay);

    // This game's value is left out of the stat labels; the description is where it can appear.
    std::vector<TavoReportCardStatisticRecord> records = definition.GetRecords(false);
    size_t labelIndex = 0;
    // i counts records and labelIndex counts slots. Two records on three labels use slots 0 and 2,
    // and slot 1 stays hidden from the reset. Records beyond the last slot are not shown.
    for (size_t i = 0; i < records.size() && labelIndex < orderedStatLabels.size(); ++i, ++labelIndex) {
        // Two values on a card of three slots take the outer two.
        if (i == 1 && records.size() == 2 && orderedStatLabels.size() > 2) ++labelIndex;
        Label* label = orderedStatLabels[labelIndex].get();
        // An unset label still uses up its slot, so the record meant for it is not shown and the
        // next record goes to the next slot.
        if (!label) continue;
        const TavoReportCardStatisticRecord& entry = records[i];
        // An exception while one value is formatted costs only that label: it is logged and
        // hidden, and the loop goes on with the others.
        try {
            std::string text = TavoReportCardConfiguration::GetLocKeyByTimeframe(entry.timeframe)
                                   .Get(KivoFormatArgs{entry.record ? entry.record->ValueString() : std::string()});
            const bool parenthesised = std::any_of(labelsUsingParentheses.begin(), labelsUsingParentheses.end(),
                                                   [label](const Ref<Label>& l) { return l.get() == label; });
            // Brackets are added after the text is localised, so "12" becomes "(12)" only on
            // labels listed for it.
            if (parenthesised) text = "(" + text + ")";
            label->setText(text);
            label->node().SetActive(true);
        } catch (const std::exception& e) {
            KivoLogger::LogError(std::string("Failed to display stat: ") + e.what());
            label->node().SetActive(false);
        }
    }

    std::optional<std::string> description = definition.GetDescriptionText();
    // Overrides the choice made above: without a text the container is hidden even on a card that
    // shows a description instead of stats.
    if (!description || description->empty()) {
        SetActive(descriptionContainer, false);
    } else if (descriptionText) {
        descriptionText->setText(*description);
    }

    // The emphasis award is asked for only when there is no comparison award, so the two never
    // show together.
    if (showsAwards) {
        if (std::optional<std::string> comparison = definition.GetComparisonAwardText())
            ShowComparisonAward(*comparison);
        else if (std::optional<std::string> emphasis = definition.GetEmphasisAwardText())
            ShowEmphasisAward(*emphasis);
    }
    hasBeenPopulated = true;
}

void TavoReportCardStatisticView::PlayAnimation(const std::string& name) {
    if (statImage) statImage->PlayAnimation(name);
}

void TavoReportCardStatisticView::ShowComparisonAward(const std::string& text) {
    SetAllActive(comparisonAwardContainers, true);
    if (comparisonAwardLabel) comparisonAwardLabel->setText(text);
}

void TavoReportCardStatisticView::ShowEmphasisAward(const std::string& text) {
    SetAllActive(emphasisAwardContainers, true);
    if (emphasisAwardLabel) emphasisAwardLabel->setText(text);
}

void TavoReportCardStatisticView::PlayCardAnimation(const std::string& state, bool atEnd) {
    // An empty state name means that no animation is set, and the card stays as it is.
    if (!animationController || state.empty()) return;
    // atEnd changes the start position from 0.0 to 1.0, to show the state's end instead of running
    // it from the beginning.
    animationController->Play(state, 0, atEnd ? 1.0f : 0.0f);
}
