#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Exception.h"
#include "engine/base/Shared.h"

/// What a Java call throws: a missing class, method or field, or an argument of the wrong kind.
/// A correct call into a desktop plug-in never throws.
CORVANE_EXCEPTION(JavaException, Exception)

class JavaObject;

/// A value crossing the bridge: null, a boolean, a 32-bit or 64-bit integer, a double, a text,
/// an object, or an array of values.
class JavaValue {
  public:
    using Array = std::vector<JavaValue>;
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(std::string_view v) : v_(std::string(v)) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(Shared<JavaObject> v);
    JavaValue(Array v) : v_(std::move(v)) {}

    bool isNull() const;
    /// These throw JavaException for a value of another kind (a null text or object is allowed
    /// where Java allows it: `AsString` answers empty, `AsObject` a null Shared).
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    double AsDouble() const;
    std::string AsString() const;
    /// The text itself, not a copy; null for a value that is no text (a null one included).
    const std::string* IfString() const { return std::get_if<std::string>(&v_); }
    /// Makes this value the text, in the room of the text it held if it held one: an argument
    /// filled anew for each call of a loop is not given a buffer of its own each time.
    void SetString(std::string_view text);
    Shared<JavaObject> AsObject() const;
    /// The object's handle itself, not a copy; null for a value that is no object (a null one included).
    const Shared<JavaObject>* IfObject() const { return std::get_if<Shared<JavaObject>>(&v_); }
    /// Makes this value the object (null for an empty handle), in the place of the handle it held.
    void SetObject(Shared<JavaObject> object);
    const Array& AsArray() const;

  private:
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, Shared<JavaObject>, Array> v_;
};

using JavaArgs = std::vector<JavaValue>;

/// A Java object seen from this side: its class name, instance methods and fields. Desktop
/// plug-ins build them; the handle is shared, so releasing one is dropping it. One that the app
/// builds with methods of its own stands for a proxy of a Java interface (a callback the plug-in
/// calls).
class JavaObject {
  public:
    using Method = std::function<JavaValue(const JavaArgs&)>;
    explicit JavaObject(std::string className) : className_(std::move(className)) {}

    const std::string& className() const { return className_; }
    /// JavaException for a method this object does not have.
    JavaValue Call(std::string_view method, const JavaArgs& args = {});
    /// JavaException for a field this object does not have.
    JavaValue Get(std::string_view field) const;
    bool Has(std::string_view method) const { return methods_.count(std::string(method)) != 0; }
    /// A method to call again and again without its lookup, as a method id is kept; it stays
    /// this object's method by that name while the object lives, even when defined anew.
    /// JavaException for a method this object does not have.
    const Method& MethodOf(std::string_view method) const;

    void Define(std::string method, Method body) { methods_[std::move(method)] = std::move(body); }
    void SetField(std::string field, JavaValue value) { fields_[std::move(field)] = std::move(value); }

  private:
    std::string className_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;
};

/// A Java class: static methods, static fields and an optional constructor.
class JavaClass {
  public:
    using Method = JavaObject::Method;
    using Constructor = std::function<Shared<JavaObject>(const JavaArgs&)>;
    explicit JavaClass(std::string name) : statics_(std::move(name)) {}

    const std::string& name() const { return statics_.className(); }
    JavaValue CallStatic(std::string_view method, const JavaArgs& args = {}) { return statics_.Call(method, args); }
    JavaValue GetStatic(std::string_view field) const { return statics_.Get(field); }
    /// JavaException when the class has no constructor.
    Shared<JavaObject> New(const JavaArgs& args = {});

    void DefineStatic(std::string method, Method body) { statics_.Define(std::move(method), std::move(body)); }
    void SetStaticField(std::string field, JavaValue value) { statics_.SetField(std::move(field), std::move(value)); }
    void DefineConstructor(Constructor c) { constructor_ = std::move(c); }

  private:
    JavaObject statics_;
    Constructor constructor_;
};

/// The one door from the app to the device's Java side. Calls go by class and method name to
/// the classes that the desktop plug-ins registered, and answer at once; what a plug-in has to
/// say later (a dialog closed, a photo picked) arrives as a message to a receiver object by
/// method name with one text, always on the main thread in a later frame.
class JavaBridge {
  public:
    /// The class whose static field `currentActivity` is the app's activity.
    static constexpr std::string_view PLAYER_CLASS = "org.corvane.engine.PlayerActivity";

    using Receiver = Delegate<void(const std::string& method, const std::string& text)>;

    /// Replaces a class of the same name.
    static void RegisterClass(Shared<JavaClass> javaClass);
    static bool HasClass(std::string_view name);
    /// JavaException ("java.lang.ClassNotFoundException: ...") for a class nobody registered.
    static Shared<JavaClass> FindClass(std::string_view name);

    static JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args = {});
    static JavaValue GetStatic(std::string_view className, std::string_view field);
    static Shared<JavaObject> New(std::string_view className, const JavaArgs& args = {});
    static Shared<JavaObject> currentActivity();

    /// An object of the scene that plug-ins answer to, by name.
    static void SetReceiver(std::string_view objectName, Receiver receiver);
    static void RemoveReceiver(std::string_view objectName);
    /// From any thread: delivers `method(text)` to the receiver on the main thread, in the next
    /// frame's dispatch. A message to nobody is logged and dropped.
    static void SendMessage(std::string objectName, std::string method, std::string text);

    /// Forgets every class and receiver (between runs of the app in one process).
    static void Reset();
};
