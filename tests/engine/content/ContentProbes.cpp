/*
 * Binds the names used in content files to members of the probe classes, with the required marks,
 * checks, hooks and operations the tests rely on. An attribute reaches its member through its
 * binding, and an event attribute finds an operation by name. The log is the state shared between
 * ProbeRecorder's hooks and the tests.
 */
#include "ContentProbes.h"

#include "engine/render/Shader.h"

std::vector<std::string>& ProbeLog() {
    // Built on the first call and kept for the process, so entries pile up until a test clears
    // them.
    static std::vector<std::string> log;
    return log;
}

REFLECT(ProbeRect) {
    r.Field("anchorMin", &ProbeRect::anchorMin);
    r.Field("anchorMax", &ProbeRect::anchorMax);
    r.Field("pivot", &ProbeRect::pivot);
    r.Field("sizeDelta", &ProbeRect::sizeDelta);
    r.Field("anchoredPosition", &ProbeRect::anchoredPosition);
}
REFLECT(ProbeImage) {
    r.Field("tint", &ProbeImage::tint);
    r.RequireTransform<ProbeRect>();
}
REFLECT(ProbeLabel) {
    r.Field("label", &ProbeLabel::label).TextKey();
    r.Field("count", &ProbeLabel::count);
    r.Field("tint", &ProbeLabel::tint);
    r.Op("Remember", &ProbeLabel::Remember);
    r.RequireTransform<ProbeRect>();
    // Holds for subclasses too: count="-1" on a ProbeCaption is reported under that class's name,
    // so the text names none.
    r.Check([](const ProbeLabel& l, std::vector<std::string>& problems) {
        if (l.count < 0) problems.push_back("count cannot be negative");
    });
}
REFLECT(ProbeRow) { r.RequireTransform<ProbeRect>(); }
// Being set is what counts, not the value: width="0" passes although the field starts at 0.
REFLECT(ProbeSpan) { r.Field("width", &ProbeSpan::width).Required(); }
REFLECT(ProbeButton) {
    r.Field("pressed", &ProbeButton::pressed);
    r.Field("valueChanged", &ProbeButton::valueChanged);
    r.RequireTransform<ProbeRect>();
}
REFLECT_STRUCT(ProbeSettings) {
    r.Field("speed", &ProbeSettings::speed);
    r.Field("order", &ProbeSettings::order);
    r.Field("target", &ProbeSettings::target);
}
REFLECT(ProbeView) {
    r.Field("okButton", &ProbeView::okButton).Required();
    r.Field("badge", &ProbeView::badge);
    r.Field("target", &ProbeView::target);
    r.Field("rows", &ProbeView::rows);
    r.Field("settings", &ProbeView::settings);
    r.Field("level", &ProbeView::level);
    r.Op("OnOk", &ProbeView::OnOk);
    r.Op("Take", &ProbeView::Take);
    r.OwnNode(false);
}
// Empty, yet it registers the class by name; okButton stays required through the base.
REFLECT(ProbeWideView) {}
REFLECT(ProbeCaption) {}
REFLECT(ProbeRecorder) {
    r.Field("peer", &ProbeRecorder::peer);
    r.OwnNode(false);
}
REFLECT(ProbeReward) { r.Field("weight", &ProbeReward::weight); }
REFLECT(ProbeCoins) { r.Field("amount", &ProbeCoins::amount); }
REFLECT(ProbeBonus) { r.Field("bonus", &ProbeBonus::bonus); }
REFLECT(ProbePrize) { r.Field("name", &ProbePrize::name); }
REFLECT(ProbeLevel) {
    r.Field("depth", &ProbeLevel::depth).OnChanged(&ProbeLevel::DepthWritten);
    // Set through the setter, so a title read from a file also lands in titlesSet.
    r.Property("title", &ProbeLevel::title, &ProbeLevel::setTitle);
    r.Field("names", &ProbeLevel::names);
    r.Field("steps", &ProbeLevel::steps);
    r.Field("rewards", &ProbeLevel::rewards);
    r.Field("shader", &ProbeLevel::shader);
}
