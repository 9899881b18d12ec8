/*
 * Picks the text of the hint label from a stored, delimited list and keeps the position in the
 * preference store, so the next launch continues where this one stopped. OnCreated must run first,
 * as it finds the label and loads the list that ShowHintIfAble reads.
 */
#include "core/loading/KivoTextHintsLoader.h"

#include "engine/host/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoTextHintsLoader) {
    r.OwnNode(false);
    r.Field("hintIndex", &KivoTextHintsLoader::hintIndex);
}

namespace {
// Always returns at least one part: "a{{b" gives "a", "" and "b", and empty text gives a single
// empty string.
std::vector<std::string> SplitKeepingEmpty(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}
}  // namespace

void KivoTextHintsLoader::OnCreated() {
    textComponent = node().GetComponent<Label>();
    // In other languages the hints stay unset, so ShowHintIfAble falls through to the default tip
    // and may enable the label again.
    if (!KivoLocalization::IsLanguageEnglish()) {
        if (textComponent) textComponent->setEnabled(false);
        return;
    }
    PreferenceStore& prefs = PreferenceStore::instance();
    if (prefs.HasKey(CurrentHintIndexKey)) hintIndex = prefs.GetInt(CurrentHintIndexKey);
    if (prefs.HasKey(HintsTextKey)) hints = SplitKeepingEmpty(prefs.GetString(HintsTextKey), HintDelimiter);
}

bool KivoTextHintsLoader::isShowingHint() const { return textComponent && textComponent->enabled(); }

void KivoTextHintsLoader::ShowHintIfAble(bool showDefault, const std::string& defaultTip) {
    // A lone empty part is what splitting an empty text yields, so it counts as no hints.
    const bool haveHints = hints && !hints->empty() && !(hints->size() == 1 && hints->front().empty());
    if (haveHints && KivoLocalization::IsLanguageEnglish()) {
        const int count = int(hints->size());
        // The stored index may equal the count or exceed a list that has since shrunk. With three
        // hints, a stored 3 wraps to 0, shows the first and saves 1.
        if (hintIndex < 0 || hintIndex >= count) hintIndex = 0;
        if (textComponent) textComponent->setText((*hints)[size_t(hintIndex)]);
        ++hintIndex;
        PreferenceStore::instance().SetInt(CurrentHintIndexKey, hintIndex);
        return;
    }
    if (!textComponent) return;
    if (!defaultTip.empty()) textComponent->setText(defaultTip);
    textComponent->setEnabled(showDefault);
}

void KivoTextHintsLoader::HideHint() {
    if (textComponent) textComponent->setEnabled(false);
}

void KivoTextHintsLoader::SetHintTextSize(float size, float left, float top, float right, float bottom) {
    if (!textComponent) return;
    textComponent->setMaxSize(size);
    textComponent->setFontSize(size);
    // The label stretches across the screen: its margins inset the rectangle it had in the scene.
    if (auto* rect = dynamic_cast<RectTransform*>(&textComponent->node().transform())) {
        // Captured once, so repeated calls do not add up: with a base y of 20 and a bottom of 10,
        // each call gives 30.
        if (!baseOffsets_) baseOffsets_ = std::pair{rect->offsetMin(), rect->offsetMax()};
        rect->setOffsetMin({left, baseOffsets_->first.y + bottom});
        rect->setOffsetMax({-right, baseOffsets_->second.y - top});
    }
}
