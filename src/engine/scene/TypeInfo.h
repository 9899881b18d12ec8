#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Ref.h"

class Object;
class TypeInfo;
class EventBase;
class EnumNameTable;
struct AssetType;

/// What a registered field holds. The content loader, the cloner and clip tracks switch on it.
enum class FieldKind : uint8_t {
    Bool,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector2Int,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    ObjectRef,  // Ref<T> to a node, a component or another Object
    Asset,      // Shared<T>, written as an asset path
    Struct,     // a CORVANE_STRUCT value, written as a child element
    List,       // std::vector of any of these
    Event,      // Event<...>: listeners, some bound in content
};

/// Type-erased description of one C++ value type that a field may hold: one static instance per
/// type (`ValueTypeOf<T>()`, in Reflect.h).
struct ValueType {
    FieldKind kind = FieldKind::Int32;
    std::string_view name;  // "float", "Ref<Button>", a struct's name, ...
    size_t size = 0;
    void (*construct)(void* at) = nullptr;
    void (*destroy)(void* at) = nullptr;
    void (*copy)(void* dst, const void* src) = nullptr;
    bool (*equals)(const void* a, const void* b) = nullptr;

    // Enum: names, and the value as a number (integers use these too).
    const EnumNameTable* (*enumNames)() = nullptr;
    int64_t (*toInt)(const void*) = nullptr;
    void (*fromInt)(void*, int64_t) = nullptr;

    // ObjectRef: the target's class; set answers false when the object is not of that class.
    const TypeInfo& (*target)() = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;

    // Asset: the asset's type; set answers false when the asset is not of that type.
    const AssetType* (*asset)() = nullptr;
    std::shared_ptr<void> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<void>&, const AssetType&) = nullptr;

    // Struct
    const TypeInfo& (*structType)() = nullptr;

    // List
    const ValueType* (*element)() = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    // Event
    EventBase* (*asEvent)(void*) = nullptr;

    bool isNumeric() const { return kind <= FieldKind::Double; }
    bool isInteger() const { return kind >= FieldKind::Int8 && kind <= FieldKind::UInt64; }
    /// Number of float parts (a vector's x, y, ...; a colour's r, g, b, a); 1 for plain numbers and bools.
    int partCount() const;
};

/// An owned value of any registered value type (an operation's argument bound in content, a
/// parsed field value).
class BoxedValue {
  public:
    BoxedValue() = default;
    explicit BoxedValue(const ValueType& type);
    BoxedValue(const BoxedValue& o);
    BoxedValue(BoxedValue&& o) noexcept;
    BoxedValue& operator=(BoxedValue o) noexcept;
    ~BoxedValue();

    template <class T>
    static BoxedValue Of(T value);

    const ValueType* type() const { return type_; }
    void* data() { return data_; }
    const void* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    template <class T>
    const T& as() const {
        return *static_cast<const T*>(data_);
    }

  private:
    const ValueType* type_ = nullptr;
    void* data_ = nullptr;
};

/// One registered field of a class or struct: a direct member (with an address) or a property
/// (a getter and a setter). Writes through the registry call the field's change callback.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    const TypeInfo* owner = nullptr;  // the declaring class or struct

    /// The member inside an owner (a pointer to the declaring class); null for properties.
    void* (*address)(const FieldInfo&, void* owner) = nullptr;
    alignas(8) unsigned char member[16] = {};  // the pointer-to-member, for `address`
    std::function<void(const void* owner, void* out)> get;
    std::function<void(void* owner, const void* in)> set;
    std::function<void(void* owner)> changed;

    /// Must be set by content: an empty reference, asset, text or list is a load error.
    bool required = false;
    /// A string that names a text key; content checks that the key exists.
    bool textKey = false;

    bool isProperty() const { return address == nullptr; }
    void* Address(void* owner) const { return address ? address(*this, owner) : nullptr; }
    /// Copies the value into `out` (a constructed value of `type`).
    void Read(const void* owner, void* out) const;
    /// Writes the value from `in` and calls the change callback.
    void Write(void* owner, const void* in) const;
};

/// One callable operation: content binds events to it, clip events call it by name.
struct OpInfo {
    std::string name;
    const TypeInfo* owner = nullptr;
    const ValueType* argument = nullptr;  // null: takes nothing
    std::function<void(void* owner, const void* arg)> invoke;

    /// Calls it on `target` (which must be of the declaring class). `arg` is a value of `argument`,
    /// or null for an operation that takes nothing (a missing argument is a default value).
    void Invoke(Object& target, const void* arg) const;
};

/// The registered description of a class (CORVANE_OBJECT) or plain struct (CORVANE_STRUCT): its
/// name, base, factory, fields and operations. Registration is lazy: fields are read the first
/// time anyone asks for them.
class TypeInfo {
  public:
    using Reflect = void (*)(TypeInfo&);
    using Validator = std::function<void(const void* self, std::vector<std::string>& problems)>;

    struct Desc {
        std::string_view name;
        const TypeInfo& (*base)() = nullptr;
        std::type_index cppType = typeid(void);
        std::unique_ptr<Object> (*create)() = nullptr;  // null: abstract, or a struct
        void* (*fromObject)(Object*) = nullptr;         // null for structs
        const ValueType& (*structValue)() = nullptr;    // structs only
        Reflect reflect = nullptr;
    };
    explicit TypeInfo(const Desc& desc);
    ~TypeInfo();
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& name() const { return name_; }
    const TypeInfo* base() const;
    std::type_index cppType() const { return cppType_; }
    bool IsA(const TypeInfo& other) const;
    bool isStruct() const { return fromObject_ == nullptr; }
    bool isAbstract() const { return create_ == nullptr; }
    /// Derived from Component.
    bool isComponent() const;

    /// A new default instance; throws InvalidOperationException for an abstract class or a struct.
    std::unique_ptr<Object> Create() const;
    /// The object as a pointer to this class (for field owners); null when it is not one.
    void* Cast(Object* obj) const;
    const ValueType* structValueType() const { return structValue_ ? &structValue_() : nullptr; }

    /// Fields declared by this class only, in registration order.
    const std::deque<FieldInfo>& ownFields() const;
    /// Fields of the base classes first, then this class's.
    std::vector<const FieldInfo*> fields() const;
    /// This class's field of that name, else the nearest base's.
    const FieldInfo* FindField(std::string_view name) const;
    const std::deque<OpInfo>& ownOps() const;
    const OpInfo* FindOp(std::string_view name) const;
    /// Of the operations of that name (Play and Play(name)), the one that takes an argument or not
    /// as asked; the first of that name when there is no such one.
    const OpInfo* FindOp(std::string_view name, bool withArgument) const;
    /// Runs the registered checks of this class and its bases on an instance.
    void Validate(const void* self, std::vector<std::string>& problems) const;

    /// In markup, an element of this class makes a node of its own (the default), else it attaches
    /// to the enclosing node (controllers and views that belong on their template's root).
    /// Inherited unless a class sets it.
    bool ownNode() const;
    /// The Transform subclass that a node with this component needs (RectTransform for UI), or null.
    const TypeInfo* requiredTransform() const;

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index cppType);
    static std::vector<const TypeInfo*> All();

    // Registration, for Reflect.h.
    FieldInfo& AddField(FieldInfo field);
    OpInfo& AddOp(OpInfo op);
    void AddValidator(Validator v);
    void SetOwnNode(bool v) { ownNode_ = v ? 1 : 0; }
    void SetRequiredTransform(const TypeInfo& (*t)()) { requiredTransform_ = t; }

  private:
    struct FieldIndex;
    void EnsureReflected() const;
    void ReflectNow() const;
    const FieldIndex* BuildFieldIndex() const;

    std::string name_;
    const TypeInfo& (*base_)();
    mutable const TypeInfo* baseCached_ = nullptr;
    mutable bool baseResolved_ = false;
    /// The root class first, this one last.
    const std::vector<const TypeInfo*>& chain() const;
    mutable std::vector<const TypeInfo*> chain_;
    std::type_index cppType_;
    std::unique_ptr<Object> (*create_)();
    void* (*fromObject_)(Object*);
    const ValueType& (*structValue_)();
    Reflect reflect_;
    mutable bool reflected_ = false;
    mutable bool reflecting_ = false;
    std::deque<FieldInfo> fields_;
    // The fields of the whole chain by name, nearest class first; rebuilt when any class on the
    // chain has registered more since. Every index built is kept until the class goes.
    mutable std::atomic<const FieldIndex*> fieldIndex_{nullptr};
    mutable std::vector<std::unique_ptr<const FieldIndex>> fieldIndexes_;
    std::deque<OpInfo> ops_;
    std::vector<Validator> validators_;
    int8_t ownNode_ = -1;  // -1: as the base
    const TypeInfo& (*requiredTransform_)() = nullptr;
};

/// One registered field of one live object, resolved once from a path and then read and written
/// fast (clip tracks). Paths: "alpha", "localPosition.x", "color.a", "settings.speed" (a field of a
/// struct field). Writes through a dead object do nothing.
class FieldBinding {
  public:
    FieldBinding() = default;
    /// An unbound binding when the path names no field of the object.
    static FieldBinding Bind(Object& obj, std::string_view path);

    explicit operator bool() const { return field_ != nullptr && target_; }
    const FieldInfo* field() const { return field_; }
    Object* target() const { return target_.get(); }
    /// Part index (0..3) of a vector or colour, or -1 for the whole value.
    int part() const { return part_; }

    /// Numbers, bools (> 0.5) and single parts of vectors and colours; integers and enums round.
    bool SetFloat(float v) const;
    float GetFloat() const;
    /// The whole value from a value of the field's type.
    bool SetValue(const void* in) const;
    bool GetValue(void* out) const;
    /// The text form, as content writes it (numbers, names, "#RRGGBB", asset paths).
    bool SetText(std::string_view text, std::string* error = nullptr) const;

  private:
    Ref<Object> target_;
    void* owner_ = nullptr;  // the declaring class or struct inside target_
    const FieldInfo* field_ = nullptr;
    const FieldInfo* outer_ = nullptr;  // the struct field holding `field_`, to notify after writes
    void* outerOwner_ = nullptr;
    int part_ = -1;
};

/// Calls the operation of that name on `target` when it has one, converting `arg` leniently (an
/// int for a float parameter, a text for an enum). Answers whether one was called.
bool InvokeOp(Object& target, std::string_view op, const BoxedValue* arg = nullptr);
/// The same for an operation already found on the target's class.
void InvokeOp(Object& target, const OpInfo& op, const BoxedValue* arg = nullptr);
/// Converts between value types where that is obvious (numbers, bools, enums by name or number,
/// text parsed as the target type); false when it is not possible.
bool ConvertValue(const BoxedValue& from, const ValueType& to, void* out);
