/*
 * Shows log statements in several interchangeable layouts and can send them by mail. The
 * controller keeps the plain texts in logStatements, newest first, and passes each change on to
 * every layout, so switching layout loses nothing. Each layout keeps a pool of labels in the
 * opposite order, oldest first, and reuses hidden ones before copying the template. PushLogMessage
 * and PopLogMessage add at the new end and drop at the old end of both lists, which must stay in
 * step. Button clicks travel from the layout back to the controller through the callbacks set in
 * Init.
 */
#include "ui/views/debug/KivoLogViewController.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "platform/DesktopDevice.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoLogViewElements) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoLogViewElements::_layoutType);
    r.Field("presentationTarget", &KivoLogViewElements::presentationTarget);
    r.Field("presentationParams", &KivoLogViewElements::presentationParams);
    r.Field("doneButton", &KivoLogViewElements::doneButton);
    r.Field("clearButton", &KivoLogViewElements::clearButton);
    r.Field("emailButton", &KivoLogViewElements::emailButton);
    r.Field("searchButton", &KivoLogViewElements::searchButton);
    r.Field("searchInputField", &KivoLogViewElements::searchInputField);
    r.Field("logViewTemplate", &KivoLogViewElements::logViewTemplate);
    r.Field("logViewLayout", &KivoLogViewElements::logViewLayout);
    r.Field("logViewScroll", &KivoLogViewElements::logViewScroll);
}

REFLECT(KivoLogViewController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoLogViewController::layoutPrefabs);
}

namespace {
constexpr size_t MAX_EMAIL_BODY = 32760;
constexpr size_t EVENT_CUT = 100;
// Equals EVENT_CUT less the five characters of the "... (" joint, so a rebuilt statement comes out
// as long as a plainly cut one.
constexpr size_t EVENT_PIECE_ROOM = 95;

void Hook(const Ref<Button>& button, Lifetime* owner, std::function<void()> action) {
    // A layout may lack a button, and an empty action would be a pointless listener, so both are
    // skipped.
    if (!button || !action) return;
    button->onClick.AddListener({owner, [a = std::move(action)] { DelegateExtensions::InvokeNullCheck(a); }});
}

// Long event-data statements are cut, keeping the part that names the session event.
std::string ShortenStatement(const std::string& statement) {
    const std::string_view marker = "td_session_event";
    // Other statements, and event statements of up to 100 characters, are returned unchanged.
    if (!Str::StartsWith(statement, "Treasure Data event") || Utf8::Length(statement) <= EVENT_CUT) return statement;
    std::string cut = Utf8::Truncate(statement, EVENT_CUT) + "...";
    // The marker survived the plain cut, so nothing needs rebuilding.
    if (Str::Contains(cut, marker)) return cut;
    size_t start = 0;
    // Walks the pieces between opening brackets. When the text ends in a bracket, start equals the
    // size; substr still accepts that and yields an empty last piece.
    while (start <= statement.size()) {
        const size_t end = statement.find('(', start);
        const std::string piece = statement.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (Str::Contains(piece, marker)) {
            const size_t length = Utf8::Length(piece);
            // A piece of 30 characters leaves 65 for the head: 65 + 5 + 30 makes 100, plus the
            // closing dots. The comparison also keeps the unsigned subtraction from wrapping; a
            // piece of 95 or more is kept whole with no head.
            const std::string head = length < EVENT_PIECE_ROOM ? Utf8::Truncate(cut, EVENT_PIECE_ROOM - length) : "";
            return head + "... (" + piece + "...";
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return cut;
}
}  // namespace

// ---- one layout

void KivoLogViewElements::Init() {
    if (logViewTemplate) logViewTemplate->node().SetActive(false);
}

Label* KivoLogViewElements::NewEntryLabel() {
    // Returns null when the layout has no template or container, so callers must check. The new
    // label joins the back of the pool, the newest end; callers switch it on, as Init turned the
    // template off.
    if (!logViewTemplate || !logViewLayout) return nullptr;
    Label* copy = Instantiate(*logViewTemplate, &logViewLayout->node());
    if (copy) createdViews.emplace_back(copy);
    return copy;
}

void KivoLogViewElements::ScrollToBottom() {
    if (logViewScroll) logViewScroll->setVerticalNormalizedPosition(0);
}

void KivoLogViewElements::LoadEntries(const std::vector<std::string>& logHistory) {
    size_t used = 0;
    // Reads the newest-first history backwards, so the oldest statement lands in the first label:
    // {"c", "b", "a"} fills the labels as a, b, c. Existing labels are used up before new ones are
    // made.
    for (auto it = logHistory.rbegin(); it != logHistory.rend(); ++it, ++used) {
        Label* label = used < createdViews.size() ? createdViews[used].get() : NewEntryLabel();
        if (!label) break;
        label->node().SetActive(true);
        label->setText(*it);
    }
    // Leftover labels are blanked and hidden rather than destroyed. An empty history therefore
    // clears the view and leaves the whole pool for AddEntry.
    for (size_t i = used; i < createdViews.size(); ++i)
        if (Label* label = createdViews[i].get()) {
            label->setText("");
            label->node().SetActive(false);
        }
    ScrollToBottom();
}

void KivoLogViewElements::AddEntry(std::string_view argLogMessage, bool autoScroll) {
    Label* label = nullptr;
    // A hidden front label counts as free. After a clear all labels are hidden, so successive
    // calls cycle through the pool instead of copying the template.
    if (!createdViews.empty() && createdViews.front() && !createdViews.front()->node().activeSelf()) {
        // The copy is needed because erasing the front element ends the life of the reference to
        // it.
        Ref<Label> reused = createdViews.front();
        createdViews.erase(createdViews.begin());
        createdViews.push_back(reused);
        label = reused.get();
    } else {
        label = NewEntryLabel();
    }
    if (!label) return;
    // Matches the label's move to the back of createdViews, so the order on screen and the order
    // in the pool agree.
    label->node().SetAsLastSibling();
    label->node().SetActive(true);
    label->setText(argLogMessage);
    // Done before the scroll so that the bottom already includes the new text, and skipped while
    // the layout is not active in the hierarchy.
    if (node().activeInHierarchy() && logViewLayout) LayoutRebuilder::ForceRebuildLayoutImmediate(logViewLayout.get());
    if (autoScroll) ScrollToBottom();
}

void KivoLogViewElements::RemoveOldestEntry() {
    // The label stays at the front, blank and hidden, which is the state AddEntry looks for when
    // it reuses one.
    if (createdViews.empty() || !createdViews.front()) return;
    createdViews.front()->setText("");
    createdViews.front()->node().SetActive(false);
}

void KivoLogViewElements::SearchEntries(std::string_view argSearchInput) {
    for (Ref<Label>& label : createdViews) {
        // Labels without text are spares cleared by LoadEntries or RemoveOldestEntry; a search
        // must not bring them back.
        if (!label || label->text().empty()) continue;
        label->node().SetActive(Str::ContainsIgnoreCase(label->text(), argSearchInput));
    }
}

void KivoLogViewElements::InputSearch(std::string_view inputText) {
    // Set without notifying, so writing the text does not set off the field's own change handling.
    if (searchInputField) searchInputField->SetTextWithoutNotify(inputText);
    SearchEntries(inputText);
}

std::string KivoLogViewElements::GetSearchInputFieldText() const {
    return searchInputField ? searchInputField->text() : std::string();
}

void KivoLogViewElements::SetDoneButtonCallback(Action action) { Hook(doneButton, this, std::move(action)); }
void KivoLogViewElements::SetClearButtonCallback(Action action) { Hook(clearButton, this, std::move(action)); }
void KivoLogViewElements::SetEmailButtonCallback(Action action) { Hook(emailButton, this, std::move(action)); }
void KivoLogViewElements::SetSearchButtonCallback(Action action) { Hook(searchButton, this, std::move(action)); }

// ---- controller

void KivoLogViewController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoLogViewElements>::Init(currentLayout, supportedLayouts);
    // Every layout gets the same four callbacks, so whichever one is displayed reaches the same
    // controller methods. The lambdas hold a plain controller pointer while the listeners belong
    // to the layout, so the controller has to outlive its layouts.
    ForEachLayout([this](KivoLogViewElements& e) {
        e.Init();
        e.SetDoneButtonCallback([this] { OnDoneButtonPressed(); });
        e.SetClearButtonCallback([this] { OnClearButtonPressed(); });
        e.SetEmailButtonCallback([this] { OnEmailButtonPressed(); });
        e.SetSearchButtonCallback([this] { OnSearchButtonPressed(); });
    });
}

void KivoLogViewController::ViewWillBeShown() {
    // Each showing starts empty: statements pushed before this call are discarded, so a history
    // has to be pushed afterwards.
    logStatements.clear();
    ForEachLayout([](KivoLogViewElements& e) { e.LoadEntries({}); });
}

void KivoLogViewController::PushLogMessage(int, std::string_view argMessage, std::string_view argRichMessage) {
    // The plain text is kept for the mail while the rich text, if given, goes to the labels.
    // Inserting at the front keeps the list newest first but shifts all older entries.
    logStatements.insert(logStatements.begin(), std::string(argMessage));
    const std::string_view shown = argRichMessage.empty() ? argMessage : argRichMessage;
    ForEachLayout([&](KivoLogViewElements& e) { e.AddEntry(shown, false); });
}

void KivoLogViewController::PopLogMessage() {
    if (logStatements.empty()) return;
    // The oldest statement sits at the back here and in the front label of each layout, so both
    // lines drop the same one.
    logStatements.pop_back();
    ForEachLayout([](KivoLogViewElements& e) { e.RemoveOldestEntry(); });
}

void KivoLogViewController::InputSearch(std::string_view text) {
    ForEachLayout([&](KivoLogViewElements& e) { e.InputSearch(text); });
}

void KivoLogViewController::OnDoneButtonPressed() { DelegateExtensions::InvokeNullCheck(delOnDoneButtonPressed); }

void KivoLogViewController::OnClearButtonPressed() {
    KivoLogger::ClearLog();
    logStatements.clear();
    ForEachLayout([](KivoLogViewElements& e) { e.LoadEntries({}); });
}

void KivoLogViewController::OnSearchButtonPressed() {
    KivoLogViewElements* shown = currentlyDisplayedElement();
    // The text comes from the displayed layout but the filter is applied to all of them. With no
    // layout displayed, an empty search is run.
    InputSearch(shown ? shown->GetSearchInputFieldText() : std::string());
}

std::string KivoLogViewController::BuildEmailBody() const {
    std::string body = "(Sorted by newest first):\n\n";
    for (const std::string& statement : logStatements) body += ShortenStatement(statement) + "\n\n";
    // Since the newest statements come first, the cut removes the oldest ones.
    return Utf8::Truncate(body, MAX_EMAIL_BODY);
}

void KivoLogViewController::OnEmailButtonPressed() {
    // The body was limited before escaping, so the cut cannot split an escape sequence.
    const std::string url = Format("mailto:?subject=&body={0}", Url::EscapeDataString(BuildEmailBody()));
    if (!DesktopDevice::OpenUrl(url)) KivoLogger::LogWarning("No mail program could open the log");
}

bool KivoLogViewController::HandleBackButtonPressed() {
    // Back takes the same path as the done button and returns true even when no callback is set.
    OnDoneButtonPressed();
    return true;
}

// Dismissal destroys the node, so a dismissed controller cannot be shown again.
void KivoLogViewController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoLogViewController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoLogViewController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
