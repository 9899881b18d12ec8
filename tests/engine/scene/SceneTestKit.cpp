/*
 * Holds the hook log that the scene tests share and registers the test classes' members under
 * string names, with count tied to a change callback and alpha reached through its accessors.
 */
#include "SceneTestKit.h"

std::vector<std::string>& HookLog() {
    // Built on the first call, so a hook can log without depending on initialisation order between
    // source files.
    static std::vector<std::string> log;
    return log;
}

REFLECT(Recorder) {}

REFLECT_STRUCT(Settings) {
    r.Field("speed", &Settings::speed);
    r.Field("target", &Settings::target);
}

REFLECT(Holder) {
    r.Field("count", &Holder::count).OnChanged(&Holder::Changed);
    r.Field("ratio", &Holder::ratio);
    r.Field("flag", &Holder::flag);
    r.Field("label", &Holder::label);
    r.Field("mood", &Holder::mood);
    r.Field("offset", &Holder::offset);
    r.Field("tint", &Holder::tint);
    r.Field("other", &Holder::other);
    r.Field("recorder", &Holder::recorder);
    r.Field("rows", &Holder::rows);
    r.Field("numbers", &Holder::numbers);
    r.Field("settings", &Holder::settings);
    r.Field("moreSettings", &Holder::moreSettings);
    r.Field("pressed", &Holder::pressed);
    r.Field("valueChanged", &Holder::valueChanged);
    // A write through the setter also raises alphaWrites, which a plain field store would not.
    r.Property("alpha", &Holder::alpha, &Holder::setAlpha);
    r.Op("Ping", &Holder::Ping);
    r.Op("Take", &Holder::Take);
    r.Op("Say", &Holder::Say);
}
