/*
 * Stands in for the Java side with tables of classes and receivers looked up by name. Calls from
 * the app go through FindClass to a registered class and run at once on the caller's thread.
 * Answers that come later take the other way: SendMessage queues them, and the main thread looks
 * up the receiver when the message is delivered. Failed lookups and values of the wrong kind throw
 * JavaException with a Java-style text. Both tables live in one shared state that Reset empties,
 * so plug-ins must register again before the next run's calls.
 */
#include "platform/JavaBridge.h"
#include <set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/net/MainThread.h"

namespace {

// The transparent comparison (std::less<>) allows a lookup by string_view without building a
// string first.
struct BridgeState {
    std::map<std::string, Shared<JavaClass>, std::less<>> classes;
    std::map<std::string, JavaBridge::Receiver, std::less<>> receivers;
    /// Every name that has had a receiver in this process: a reply may land after its receiver left.
    std::set<std::string, std::less<>> known;
};

BridgeState& State() {
    static BridgeState state;
    // A static's initializer runs once, so the reset is registered on the first use of the bridge
    // and not again.
    static const bool resets = (StaticReset::Register([] { JavaBridge::Reset(); }), true);
    (void)resets;
    return state;
}

// Being [[noreturn]], it lets the As... methods end with this call and no return value.
[[noreturn]] void WrongKind(const char* wanted) {
    throw JavaException(Format("java.lang.ClassCastException: the value is not a {0}", wanted));
}

}  // namespace

// ---- values

JavaValue::JavaValue(Shared<JavaObject> v) {
    // An empty handle is stored as null, not as an object, so isNull() need not look into the
    // handle. SetObject keeps the same rule.
    if (v) v_ = std::move(v);
}

bool JavaValue::isNull() const { return std::holds_alternative<std::monostate>(v_); }

bool JavaValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    WrongKind("boolean");
}

int32_t JavaValue::AsInt() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    WrongKind("int");
}

// An int widens to a long here, but AsInt does not accept a long, even one that would fit.
int64_t JavaValue::AsLong() const {
    if (auto* l = std::get_if<int64_t>(&v_)) return *l;
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    WrongKind("long");
}

// Integers are not converted: a value made from 5 throws, one made from 5.0 gives 5.
double JavaValue::AsDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    WrongKind("double");
}

std::string JavaValue::AsString() const {
    if (isNull()) return {};
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    WrongKind("String");
}

void JavaValue::SetString(std::string_view text) {
    if (auto* s = std::get_if<std::string>(&v_))
        s->assign(text);
    else
        v_ = std::string(text);
}

void JavaValue::SetObject(Shared<JavaObject> object) {
    if (!object)
        v_ = std::monostate();
    else if (auto* o = std::get_if<Shared<JavaObject>>(&v_))
        *o = std::move(object);
    else
        v_ = std::move(object);
}

Shared<JavaObject> JavaValue::AsObject() const {
    if (isNull()) return {};
    if (auto* o = std::get_if<Shared<JavaObject>>(&v_)) return *o;
    WrongKind("Object");
}

// Null reads as an empty array. The result is a reference into this value, so it must not outlive
// the value; the shared `empty` gives null something lasting to refer to.
const JavaValue::Array& JavaValue::AsArray() const {
    static const Array empty;
    if (isNull()) return empty;
    if (auto* a = std::get_if<Array>(&v_)) return *a;
    WrongKind("array");
}

// ---- objects and classes

JavaValue JavaObject::Call(std::string_view method, const JavaArgs& args) {
    auto it = methods_.find(method);
    if (it == methods_.end()) throw JavaException(Format("java.lang.NoSuchMethodError: {0}.{1}", className_, method));
    return it->second(args);
}

// The reference stays good because std::map does not move its entries when others are added, and
// Define assigns a new body into the same entry.
const JavaObject::Method& JavaObject::MethodOf(std::string_view method) const {
    auto it = methods_.find(method);
    if (it == methods_.end()) throw JavaException(Format("java.lang.NoSuchMethodError: {0}.{1}", className_, method));
    return it->second;
}

JavaValue JavaObject::Get(std::string_view field) const {
    auto it = fields_.find(field);
    if (it == fields_.end()) throw JavaException(Format("java.lang.NoSuchFieldError: {0}.{1}", className_, field));
    return it->second;
}

Shared<JavaObject> JavaClass::New(const JavaArgs& args) {
    if (!constructor_) throw JavaException(Format("java.lang.NoSuchMethodError: {0}.<init>", name()));
    return constructor_(args);
}

// ---- the bridge

void JavaBridge::RegisterClass(Shared<JavaClass> javaClass) {
    // Copied before the handle is moved: the right side of the assignment below is evaluated
    // first, so reading the name there would go through an emptied handle.
    std::string name = javaClass->name();
    State().classes[name] = std::move(javaClass);
}

bool JavaBridge::HasClass(std::string_view name) { return State().classes.find(name) != State().classes.end(); }

Shared<JavaClass> JavaBridge::FindClass(std::string_view name) {
    auto& classes = State().classes;
    auto it = classes.find(name);
    if (it == classes.end()) throw JavaException(Format("java.lang.ClassNotFoundException: {0}", name));
    return it->second;
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
    return FindClass(className)->CallStatic(method, args);
}

JavaValue JavaBridge::GetStatic(std::string_view className, std::string_view field) {
    return FindClass(className)->GetStatic(field);
}

Shared<JavaObject> JavaBridge::New(std::string_view className, const JavaArgs& args) {
    return FindClass(className)->New(args);
}

// Throws when the player class or its field has not been set up; a field that holds null gives an
// empty handle.
Shared<JavaObject> JavaBridge::currentActivity() { return GetStatic(PLAYER_CLASS, "currentActivity").AsObject(); }

void JavaBridge::SetReceiver(std::string_view objectName, Receiver receiver) {
    // Kept even after RemoveReceiver, so that SendMessage can tell a late reply, logged as
    // information, from a name that never had a receiver, logged as an error.
    State().known.emplace(objectName);
    State().receivers[std::string(objectName)] = std::move(receiver);
}

void JavaBridge::RemoveReceiver(std::string_view objectName) {
    auto& receivers = State().receivers;
    // A name without a receiver is ignored, so removing twice does no harm.
    if (auto it = receivers.find(objectName); it != receivers.end()) receivers.erase(it);
}

void JavaBridge::SendMessage(std::string objectName, std::string method, std::string text) {
    // The calling thread only packs up its strings; the tables are read inside the posted
    // function, on the main thread. A receiver set after the sending but before the delivery
    // therefore still gets the message.
    MainThread::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        auto& receivers = State().receivers;
        auto it = receivers.find(objectName);
        if (it == receivers.end() || !it->second) {
            if (State().known.contains(objectName))
                Log::Info(Format("A plug-in message to {0}.{1} came after its receiver left", objectName, method));
            else
                Log::Error(Format("A plug-in message to {0}.{1} found no receiver", objectName, method));
            return;
        }
        // A copy: the receiver may replace itself while it runs.
        Receiver receiver = it->second;
        Guarded("JavaBridge message", [&] { receiver(method, text); });
    });
}

void JavaBridge::Reset() {
    auto& s = State();
    // Drops only the bridge's own handles: a class or object still held elsewhere lives on, but
    // can no longer be found by name.
    s.classes.clear();
    s.receivers.clear();
    // The names stay: a reply asked for before a restart may still be queued.
}
