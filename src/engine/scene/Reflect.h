/*
 * Turns classes, structs and their members into type-erased descriptions that can be read, written
 * and called through void pointers. REFLECT defines StaticType, and its TypeInfo calls the body
 * back with a Reflector, which packs members, accessors and methods into FieldInfo and OpInfo.
 * ValueTypeOf supplies the functions that construct, copy and compare each field's value type.
 * Whether a type can be a field is settled at compile time; after that, a void pointer must point
 * at exactly the class or value type its description names, since the casts here do not check it.
 */
#pragma once
// Registration of classes and their fields and operations. In a class body:
//     class KivoExampleView : public Behaviour {
//         CORVANE_OBJECT(KivoExampleView, Behaviour)
//     public: ...
//     };
// and in its .cpp, once:
//     REFLECT(KivoExampleView) {
//         r.Field("fadeSeconds", &KivoExampleView::fadeSeconds);
//         r.Property("alpha", &KivoExampleView::alpha, &KivoExampleView::setAlpha);
//         r.Op("OnOkPressed", &KivoExampleView::OnOkPressed);
//     }
// Plain serialisable structs use CORVANE_STRUCT(Name) and REFLECT_STRUCT(Name).
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Object.h"
#include "engine/scene/TypeInfo.h"

class Component;
// Only declared, which is enough for the EventType test; a file that registers an Event field
// needs its full definition.
class EventBase;

// Both macros end in private, so members that follow in the class body are private until it says
// otherwise. CorvaneSelf names the class that used the macro: a subclass without the macro
// inherits the alias, and comparing it with the subclass shows that the subclass is not registered
// itself.
#define CORVANE_OBJECT(Name, Base)                                     \
  public:                                                              \
    using Super = Base;                                                \
    using CorvaneSelf = Name;                                          \
    static const TypeInfo& StaticType();                               \
    const TypeInfo& typeInfo() const override { return StaticType(); } \
                                                                       \
  private:

#define CORVANE_STRUCT(Name)             \
  public:                                \
    static const TypeInfo& StaticType(); \
                                         \
  private:

template <class T>
class Reflector;

namespace reflect_detail {
// An inherited StaticType satisfies this too, and then yields the TypeInfo of the base that
// declared it.
template <class T>
concept Registered = requires {
    { T::StaticType() } -> std::same_as<const TypeInfo&>;
};
template <class T>
concept RegisteredObject = Registered<T> && std::is_base_of_v<Object, T>;
template <class T>
concept RegisteredStruct = Registered<T> && !std::is_base_of_v<Object, T>;

// These traits match the exact type only: a const or reference type falls through to false, which
// is why callers strip qualifiers with remove_cvref_t first where they deduce from a signature.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<Shared<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
concept EventType = std::is_base_of_v<EventBase, T>;

// Unique names for the statics REFLECT makes.
#define CORVANE_REFLECT_CAT2(a, b) a##b
// The extra step lets macro arguments expand before they are pasted; with ## used directly, the
// argument's own name would be joined.
#define CORVANE_REFLECT_CAT(a, b) CORVANE_REFLECT_CAT2(a, b)

// A private default constructor also gives null here, since the trait tests from outside the
// class. Node is such a class, so it cannot be made this way.
template <class T>
std::unique_ptr<Object> CreateObject() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return std::unique_ptr<Object>(new T());
}
// The same condition as in CreateObject, so that ObjectDesc can store a null function for a class
// that cannot be made, and callers can tell without trying.
template <class T>
constexpr bool Creatable = !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

// The result is the address of the T part, which may differ from the Object address when T has
// several bases. Other functions here cast the void pointer straight back to T, so they need this
// address. Null when the object is not a T.
template <class T>
void* FromObject(Object* obj) {
    return dynamic_cast<T*>(obj);
}

// Rebuilds the member pointer from the bytes that Reflector::Field stored. C and V must be the
// very types used there, as neither the bytes nor the owner pointer carry a type.
template <class C, class V>
void* MemberAddress(const FieldInfo& f, void* owner) {
    V C::*m;
    std::memcpy(&m, f.member, sizeof m);
    return &(static_cast<C*>(owner)->*m);
}

template <class T>
void Construct(void* at) {
    // The parentheses value-initialise, so a plain number starts at zero instead of holding
    // whatever the memory held. The memory must be large enough and aligned for T.
    new (at) T();
}
template <class T>
void DestroyValue(void* at) {
    // Ends the value but leaves its memory to whoever provided it; the counterpart of Construct.
    static_cast<T*>(at)->~T();
}
template <class T>
void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
// False means different or not comparable, so it does not prove a change: two identical lists also
// give false. The list test must come first, because the == check would pass for a vector of items
// without == and the comparison would then fail to compile.
template <class T>
bool EqualValue(const void* a, const void* b) {
    if constexpr (IsVector<T>::value) {
        return false;  // std::vector declares == even for elements that have none
    } else if constexpr (requires(const T& x, const T& y) { x == y; }) {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    } else {
        return false;
    }
}

const AssetType* ObjectAssetType(const TypeInfo& type);
// Used by the asset setter of Object-derived classes: false refuses the value, true leaves it in
// the slot as an Object.
bool SetObjectAsset(std::shared_ptr<Object>& slot, const std::shared_ptr<void>& value, const AssetType& type,
                    const TypeInfo& target);
template <class T>
const AssetType* AssetTypeFn();
}  // namespace reflect_detail

/// The type identity of an asset class, for Resources and asset fields. Object-derived assets (data
/// assets, templates) are matched by their registered class, so that a base-class field takes any
/// derived asset; other asset classes (textures, clips, fonts) by their exact C++ type.
struct AssetType {
    std::type_index cppType;
    const TypeInfo* objectType;  // null for plain asset classes
    std::string name;
};
const AssetType& AssetTypeFor(std::type_index cppType, const TypeInfo* objectType, std::string_view fallbackName);

// The static reference keeps the lookup to one per asset class. A registered class passes its
// TypeInfo and no fallback name; a plain one passes null and its C++ type name.
template <class T>
const AssetType& AssetTypeOf() {
    if constexpr (reflect_detail::RegisteredObject<T>) {
        static const AssetType& t = AssetTypeFor(typeid(T), &T::StaticType(), {});
        return t;
    } else {
        static const AssetType& t = AssetTypeFor(typeid(T), nullptr, typeid(T).name());
        return t;
    }
}

// The generic version is defined further down, after MakeValueType. The specialisations must be
// declared before anything uses them, or the generic one would be chosen: bool, for example, is
// integral and one byte, so it would be described as UInt8.
template <class T>
const ValueType& ValueTypeOf();

// Declared for their own value types; defined in TypeInfo.cpp.
template <>
const ValueType& ValueTypeOf<bool>();
template <>
const ValueType& ValueTypeOf<std::string>();
template <>
const ValueType& ValueTypeOf<Vector2>();
template <>
const ValueType& ValueTypeOf<Vector2Int>();
template <>
const ValueType& ValueTypeOf<Vector3>();
template <>
const ValueType& ValueTypeOf<Vector4>();
template <>
const ValueType& ValueTypeOf<Quaternion>();
template <>
const ValueType& ValueTypeOf<Color>();
template <>
const ValueType& ValueTypeOf<Rect>();

namespace reflect_detail {
// Fills in what all kinds share; MakeValueType then adds the functions of the kind. Taking these
// addresses compiles them for T, so T needs a default constructor and copy assignment even where a
// caller replaces copy afterwards.
template <class T>
ValueType MakeBasic(FieldKind kind, std::string_view name) {
    ValueType v;
    v.kind = kind;
    v.name = name;
    v.size = sizeof(T);
    v.construct = &Construct<T>;
    v.destroy = &DestroyValue<T>;
    v.copy = &CopyValue<T>;
    v.equals = &EqualValue<T>;
    return v;
}

// Goes by size and sign and not by the type's name, so aliases and platform-dependent types such
// as long land on the right width. A uint16_t has size 2 and no sign, which gives UInt16.
template <class T>
constexpr FieldKind IntegerKind() {
    if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? FieldKind::Int8 : FieldKind::UInt8;
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? FieldKind::Int16 : FieldKind::UInt16;
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? FieldKind::Int32 : FieldKind::UInt32;
    else
        return std::is_signed_v<T> ? FieldKind::Int64 : FieldKind::UInt64;
}

// The first matching branch decides the kind, and only that branch is compiled for T. Accessors
// that a kind does not set keep the defaults of ValueType.
template <class T>
ValueType MakeValueType() {
    if constexpr (std::is_integral_v<T>) {
        ValueType v = MakeBasic<T>(IntegerKind<T>(), "integer");
        v.toInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
        // Keeps the low bits when the number does not fit: 300 written to a uint8_t becomes 44. A
        // uint64_t above the signed maximum reads as negative through toInt, and writing that
        // number back restores it.
        v.fromInt = [](void* p, int64_t x) { *static_cast<T*>(p) = static_cast<T>(x); };
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return MakeBasic<T>(FieldKind::Float, "float");
    } else if constexpr (std::is_same_v<T, double>) {
        return MakeBasic<T>(FieldKind::Double, "double");
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "a registered enum field needs ENUM_NAMES after the enum");
        ValueType v = MakeBasic<T>(FieldKind::Enum, "enum");
        v.enumNames = [] { return &EnumNamesOf<T>(); };
        v.toInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const T*>(p)); };
        // Any number is accepted here, whether or not the enum has a name for it.
        v.fromInt = [](void* p, int64_t x) { *static_cast<T*>(p) = static_cast<T>(x); };
        return v;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static_assert(RegisteredObject<Target>, "Ref fields point at registered classes");
        ValueType v = MakeBasic<T>(FieldKind::ObjectRef, "Ref");
        // Stores the function and not its result, so describing a Ref does not build the target's
        // TypeInfo. Two classes can therefore hold Refs to each other.
        v.target = &Target::StaticType;
        v.getRef = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
        v.setRef = [](void* p, Object* o) {
            // Null clears the reference and counts as success; only an object of another class is
            // refused, and then the old reference stays.
            if (!o) {
                static_cast<T*>(p)->reset();
                return true;
            }
            auto* t = dynamic_cast<Target*>(o);
            if (!t) return false;
            *static_cast<T*>(p) = T(t);
            return true;
        };
        return v;
    } else if constexpr (IsShared<T>::value) {
        using Target = typename IsShared<T>::Target;
        ValueType v = MakeBasic<T>(FieldKind::Asset, "Shared");
        v.asset = &AssetTypeFn<Target>;
        v.getAsset = [](const void* p) -> std::shared_ptr<void> { return static_cast<const T*>(p)->std(); };
        v.setAsset = [](void* p, const std::shared_ptr<void>& value, const AssetType& type) {
            auto& slot = *static_cast<T*>(p);
            if (!value) {
                slot.reset();
                return true;
            }
            // An Object-derived asset is matched by registered class, so a field of a base class
            // accepts a derived asset. The value passes through a shared_ptr to Object because a
            // dynamic cast cannot start from void.
            if constexpr (RegisteredObject<Target>) {
                std::shared_ptr<Object> obj;
                if (!SetObjectAsset(obj, value, type, Target::StaticType())) return false;
                slot = T(std::dynamic_pointer_cast<Target>(obj));
                return static_cast<bool>(slot);
            } else {
                // This exact comparison is what makes the static cast below valid, as the void
                // pointer has lost its type. A subclass of Target is refused too.
                if (type.cppType != std::type_index(typeid(Target))) return false;
                slot = T(std::static_pointer_cast<Target>(value));
                return true;
            }
        };
        return v;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable items: use std::vector<uint8_t>");
        ValueType v = MakeBasic<T>(FieldKind::List, "list");
        v.element = [] { return &ValueTypeOf<E>(); };
        v.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
        // Growing adds value-initialised items and shrinking destroys those at the end. Either may
        // move the storage, so addresses from listAt must be fetched again afterwards.
        v.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        // The index is not checked: it must be below listSize.
        v.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        return v;
    } else if constexpr (EventType<T>) {
        // Replaces two of the basic functions: copying an event takes over its bindings through
        // CopyBindingsFrom instead of assignment, and events never compare equal.
        ValueType v = MakeBasic<T>(FieldKind::Event, "Event");
        v.copy = [](void* dst, const void* src) {
            static_cast<T*>(dst)->CopyBindingsFrom(*static_cast<const T*>(src));
        };
        v.equals = [](const void*, const void*) { return false; };
        v.asEvent = [](void* p) -> EventBase* { return static_cast<T*>(p); };
        return v;
    } else if constexpr (RegisteredStruct<T>) {
        ValueType v = MakeBasic<T>(FieldKind::Struct, "struct");
        // Only the link to the field list is added; a struct is copied as a whole by its own
        // assignment and compared by its own ==, if it has one.
        v.structType = &T::StaticType;
        return v;
    } else {
        // The condition depends on T, so it fails only when an unsupported type reaches this
        // branch; a plain false could reject the template itself.
        static_assert(sizeof(T) == 0, "this type cannot be a registered field");
    }
}

// Gives AssetTypeOf the pointer-returning form that ValueType::asset stores. It is declared
// earlier because AssetTypeOf comes after that first block.
template <class T>
const AssetType* AssetTypeFn() {
    return &AssetTypeOf<T>();
}
}  // namespace reflect_detail

// Built on first use and then shared for the rest of the run, which lets FieldInfo and OpInfo keep
// plain pointers to it.
template <class T>
const ValueType& ValueTypeOf() {
    static const ValueType v = reflect_detail::MakeValueType<T>();
    return v;
}

// Assigns into the box instead of constructing there, so it relies on the box already holding a
// live T.
template <class T>
BoxedValue BoxedValue::Of(T value) {
    BoxedValue b(ValueTypeOf<T>());
    *static_cast<T*>(b.data()) = std::move(value);
    return b;
}

/// Options of one registered field, chained after Field or Property.
template <class T>
class FieldOptions {
  public:
    // Refers to the registered FieldInfo itself, so each option takes effect at once. Chain
    // options in the statement that adds the field instead of keeping this object.
    explicit FieldOptions(FieldInfo& f) : f_(f) {}
    /// Content must set it (an empty reference, asset, text or list is a load error).
    FieldOptions& Required() {
        f_.required = true;
        return *this;
    }
    /// The string names a text key, which content checks.
    FieldOptions& TextKey() {
        f_.textKey = true;
        return *this;
    }
    /// Called after a write through the registry (content, cloning, clips).
    FieldOptions& OnChanged(void (T::*fn)()) {
        // The hook gets the owner as a void pointer, which must be the address of the T that holds
        // the field.
        f_.changed = [fn](void* owner) { (static_cast<T*>(owner)->*fn)(); };
        return *this;
    }

  private:
    FieldInfo& f_;
};

/// The builder that REFLECT and REFLECT_STRUCT bodies receive as `r`.
template <class T>
class Reflector {
  public:
    explicit Reflector(TypeInfo& type) : type_(type) {}

    /// A direct member. Its registered base-class members are registered by the base.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    FieldOptions<T> Field(std::string name, V C::*member) {
        // A field made here has an address and no getter or setter; Property does the reverse.
        // Readers of a FieldInfo have to handle both forms.
        FieldInfo f;
        f.name = std::move(name);
        f.type = &ValueTypeOf<V>();
        f.owner = &type_;
        // Converts a member of a base into a member of T, so that MemberAddress can cast the owner
        // to T whichever base declared it.
        V T::*m = member;
        static_assert(sizeof m <= sizeof f.member);
        // Member pointers of different classes have different types, so the bytes go into a common
        // buffer whose size the assertion above checks.
        std::memcpy(f.member, &m, sizeof m);
        f.address = &reflect_detail::MemberAddress<T, V>;
        return FieldOptions<T>(type_.AddField(std::move(f)));
    }

    /// A getter and setter pair (by value or const reference).
    template <class G, class S>
    FieldOptions<T> Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        // V is the getter's result without const and reference: a getter returning const
        // std::string& gives std::string. The out and in pointers of the two functions below must
        // point at live values of that type, as they are assigned and read, not constructed.
        FieldInfo f;
        f.name = std::move(name);
        f.type = &ValueTypeOf<V>();
        f.owner = &type_;
        f.get = [getter](const void* owner, void* out) {
            *static_cast<V*>(out) = std::invoke(getter, *static_cast<const T*>(owner));
        };
        f.set = [setter](void* owner, const void* in) {
            std::invoke(setter, *static_cast<T*>(owner), *static_cast<const V*>(in));
        };
        return FieldOptions<T>(type_.AddField(std::move(f)));
    }

    /// A callable operation taking nothing or one registered value (its result is ignored).
    template <class R, class C>
        requires std::is_base_of_v<C, T>
    void Op(std::string name, R (C::*fn)()) {
        // The argument type stays unset, and invoke ignores whatever value is passed. The
        // signature matches non-const methods only.
        OpInfo op;
        op.name = std::move(name);
        op.owner = &type_;
        op.invoke = [fn](void* owner, const void*) { (static_cast<T*>(owner)->*fn)(); };
        type_.AddOp(std::move(op));
    }
    // The parameter must be taken by value or const reference, because the stored argument is
    // passed on as const.
    template <class R, class C, class A>
        requires std::is_base_of_v<C, T>
    void Op(std::string name, R (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        OpInfo op;
        op.name = std::move(name);
        op.owner = &type_;
        op.argument = &ValueTypeOf<V>();
        op.invoke = [fn](void* owner, const void* arg) {
            if (arg) {
                (static_cast<T*>(owner)->*fn)(*static_cast<const V*>(arg));
            } else {
                // A call without a value still runs the method, with a value-initialised argument:
                // 0 for an int, an empty text for a std::string.
                V v{};
                (static_cast<T*>(owner)->*fn)(v);
            }
        };
        type_.AddOp(std::move(op));
    }

    /// In markup, an element of this class makes a node of its own (the default); false: it attaches
    /// to the enclosing node, as a view on its template's root.
    void OwnNode(bool value = true) { type_.SetOwnNode(value); }
    /// A node that holds this component needs this Transform subclass.
    template <class Tr>
    void RequireTransform() {
        // Stores the function, so the Transform class need not be registered before this one.
        type_.SetRequiredTransform(&Tr::StaticType);
    }
    /// A check run after content set the fields: report problems as readable sentences.
    void Check(std::function<void(const T& self, std::vector<std::string>& problems)> check) {
        // Wraps the typed check so TypeInfo can store it without knowing T; self must be the
        // address of a T. The check adds to the list it is given, which may already hold problems.
        type_.AddValidator([check = std::move(check)](const void* self, std::vector<std::string>& problems) {
            check(*static_cast<const T*>(self), problems);
        });
    }

    TypeInfo& type() { return type_; }

  private:
    TypeInfo& type_;
};

namespace reflect_detail {
// Needs CORVANE_OBJECT in the class, for Super. The base is stored as a function, so registration
// order between files does not matter for this link.
template <class T>
TypeInfo::Desc ObjectDesc(std::string_view name) {
    TypeInfo::Desc d;
    d.name = name;
    d.base = &T::Super::StaticType;
    d.cppType = typeid(T);
    d.create = Creatable<T> ? &CreateObject<T> : nullptr;
    d.fromObject = &FromObject<T>;
    return d;
}
// A struct has no base, creator or object cast; structValue leads to the ValueType that can
// construct and copy it instead.
template <class T>
TypeInfo::Desc StructDesc(std::string_view name) {
    TypeInfo::Desc d;
    d.name = name;
    d.cppType = typeid(T);
    d.structValue = &ValueTypeOf<T>;
    return d;
}
}  // namespace reflect_detail

// The reflect function is stored type-erased; TypeInfo calls it back through a Reflector of the
// right class (each REFLECT makes its own trampoline).
#define CORVANE_REFLECT_IMPL(Name, DescFn)                                                                      \
    static void CorvaneReflect_##Name(Reflector<Name>& r);                                                      \
    static void CorvaneReflectTrampoline_##Name(TypeInfo& t) {                                                  \
        Reflector<Name> r(t);                                                                                   \
        CorvaneReflect_##Name(r);                                                                               \
    }                                                                                                           \
    const TypeInfo& Name::StaticType() {                                                                        \
        static TypeInfo info([] {                                                                               \
            auto d = reflect_detail::DescFn<Name>(#Name);                                                       \
            d.reflect = &CorvaneReflectTrampoline_##Name;                                                       \
            return d;                                                                                           \
        }());                                                                                                   \
        return info;                                                                                            \
    }                                                                                                           \
    [[maybe_unused]] static const TypeInfo& CORVANE_REFLECT_CAT(corvaneRegistered_, Name) = Name::StaticType(); \
    static void CorvaneReflect_##Name([[maybe_unused]] Reflector<Name>& r)

// Ends in an open function header, so the braces after REFLECT(Name) become the body that fills r.
// The static reference it defines calls StaticType during static initialisation, which registers
// the class without any other call; if another file asks earlier, the static inside StaticType is
// built then, and only once. Name is pasted into identifiers, so it must be a plain name without a
// namespace prefix.
#define REFLECT(Name) CORVANE_REFLECT_IMPL(Name, ObjectDesc)
// The same expansion with StructDesc, for types that do not derive from Object.
#define REFLECT_STRUCT(Name) CORVANE_REFLECT_IMPL(Name, StructDesc)
