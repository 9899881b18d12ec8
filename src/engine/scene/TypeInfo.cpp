/*
 * Keeps the registry of runtime types, and reads, writes and calls their members by name. A
 * TypeInfo enters itself in the registry when constructed, but its fields and operations are
 * filled in only when first asked for, by its reflect function under one recursive mutex.
 * FieldBinding resolves a dotted path once into an owner pointer and a field, then reads and
 * writes through them. Values whose type is known only at run time travel in a BoxedValue, and
 * ConvertValue bridges the types when an operation is called by name or by an event.
 */
#include "engine/scene/TypeInfo.h"

#include <cxxabi.h>

#include <bit>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/ValueText.h"

namespace {
// Hashes a name as a view, so a class is found by a view of content's text without making a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Registry {
    // Content finds the class of every element it builds by its name.
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> all;
};
// Made at first use, so a class that registers itself during static initialization finds the maps
// ready, whatever order the source files are initialized in.
Registry& registry() {
    static Registry r;
    return r;
}
// Recursive because the holder comes back for it: BuildFieldIndex keeps it while ownFields
// reflects each class of the chain, and a reflect function may ask for another class's fields.
std::recursive_mutex& reflectMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

// ---- value types of the engine's own values

namespace {
template <class T>
ValueType Basic(FieldKind kind, std::string_view name) {
    return reflect_detail::MakeBasic<T>(kind, name);
}
}  // namespace

// Each value type is one static instance, so types can be compared by address, as ConvertValue and
// InvokeBindings do.
template <>
const ValueType& ValueTypeOf<bool>() {
    static const ValueType v = [] {
        auto t = Basic<bool>(FieldKind::Bool, "bool");
        t.toInt = [](const void* p) { return static_cast<int64_t>(*static_cast<const bool*>(p)); };
        // Any nonzero integer counts as true, so a 2 written here reads back as 1.
        t.fromInt = [](void* p, int64_t x) { *static_cast<bool*>(p) = x != 0; };
        return t;
    }();
    return v;
}
template <>
const ValueType& ValueTypeOf<std::string>() {
    static const ValueType v = Basic<std::string>(FieldKind::String, "string");
    return v;
}
template <>
const ValueType& ValueTypeOf<Vector2>() {
    static const ValueType v = Basic<Vector2>(FieldKind::Vector2, "Vector2");
    return v;
}
template <>
const ValueType& ValueTypeOf<Vector2Int>() {
    static const ValueType v = Basic<Vector2Int>(FieldKind::Vector2Int, "Vector2Int");
    return v;
}
template <>
const ValueType& ValueTypeOf<Vector3>() {
    static const ValueType v = Basic<Vector3>(FieldKind::Vector3, "Vector3");
    return v;
}
template <>
const ValueType& ValueTypeOf<Vector4>() {
    static const ValueType v = Basic<Vector4>(FieldKind::Vector4, "Vector4");
    return v;
}
template <>
const ValueType& ValueTypeOf<Quaternion>() {
    static const ValueType v = Basic<Quaternion>(FieldKind::Quaternion, "Quaternion");
    return v;
}
template <>
const ValueType& ValueTypeOf<Color>() {
    static const ValueType v = Basic<Color>(FieldKind::Color, "Color");
    return v;
}
template <>
const ValueType& ValueTypeOf<Rect>() {
    static const ValueType v = Basic<Rect>(FieldKind::Rect, "Rect");
    return v;
}

// How many numbers a value breaks into; 0 means it is not numeric at all. Bind needs at least 2
// before it accepts a part name, and GetFloat reads into plain stack memory only when this is
// above 0.
int ValueType::partCount() const {
    switch (kind) {
        case FieldKind::Vector2:
        case FieldKind::Vector2Int:
            return 2;
        case FieldKind::Vector3:
            return 3;
        case FieldKind::Vector4:
        case FieldKind::Quaternion:
        case FieldKind::Color:
        case FieldKind::Rect:
            return 4;
        default:
            return isNumeric() || kind == FieldKind::Bool || kind == FieldKind::Enum ? 1 : 0;
    }
}

// ---- assets

namespace {
// "Texture" rather than a mangled name, for messages about plain asset classes.
std::string ReadableName(std::string_view mangled) {
    int status = 0;
    std::string m(mangled);
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failure. A name that cannot be demangled is used as it came.
    char* d = abi::__cxa_demangle(m.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : m;
    std::free(d);
    // Keeps what follows the last scope mark: "a::b::Texture" becomes "Texture".
    if (auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}
}  // namespace

const AssetType& AssetTypeFor(std::type_index cppType, const TypeInfo* objectType, std::string_view fallbackName) {
    static std::mutex m;
    static std::unordered_map<std::type_index, std::unique_ptr<AssetType>> types;
    std::lock_guard lock(m);
    // One entry for each C++ type: the first call fixes the object type and name, and later calls
    // get that entry whatever they pass. The entry is held by pointer, so the returned reference
    // stays good as the map grows.
    auto& slot = types[cppType];
    if (!slot) {
        std::string name = objectType ? objectType->name() : ReadableName(fallbackName);
        slot = std::make_unique<AssetType>(AssetType{cppType, objectType, std::move(name)});
    }
    return *slot;
}

namespace reflect_detail {
bool SetObjectAsset(std::shared_ptr<Object>& slot, const std::shared_ptr<void>& value, const AssetType& type,
                    const TypeInfo& target) {
    // The type an asset was loaded as may be a base; the object itself decides.
    if (!type.objectType) return false;
    // The cast from void is right only if the pointer was stored as an Object pointer. The slot is
    // filled before the check, so a caller must look at the answer before using it; a null value
    // answers false.
    slot = std::static_pointer_cast<Object>(value);
    return slot && slot->typeInfo().IsA(target);
}
}  // namespace reflect_detail

// ---- boxed values

BoxedValue::BoxedValue(const ValueType& type) : type_(&type) {
    // The storage is aligned for std::max_align_t, so a boxed type must not need more than that.
    // The destructor has to pass the same alignment to operator delete.
    data_ = ::operator new(type.size, std::align_val_t(alignof(std::max_align_t)));
    type.construct(data_);
}
BoxedValue::BoxedValue(const BoxedValue& o) : BoxedValue() {
    if (o.type_) {
        type_ = o.type_;
        data_ = ::operator new(type_->size, std::align_val_t(alignof(std::max_align_t)));
        // The value is constructed before the copy because copy writes into a value that already
        // exists, as it does in FieldInfo::Read and Write.
        type_->construct(data_);
        type_->copy(data_, o.data_);
    }
}
// The source is left with neither type nor data, so its destructor frees nothing.
BoxedValue::BoxedValue(BoxedValue&& o) noexcept
    : type_(std::exchange(o.type_, nullptr)), data_(std::exchange(o.data_, nullptr)) {}
// Taking the parameter by value serves copy and move alike. The old value leaves in o and is
// destroyed with it, and assigning a box to itself does no harm.
BoxedValue& BoxedValue::operator=(BoxedValue o) noexcept {
    std::swap(type_, o.type_);
    std::swap(data_, o.data_);
    return *this;
}
BoxedValue::~BoxedValue() {
    if (data_) {
        type_->destroy(data_);
        ::operator delete(data_, std::align_val_t(alignof(std::max_align_t)));
    }
}

// ---- fields and operations

void FieldInfo::Read(const void* owner, void* out) const {
    // A member is copied from where it lies; a property goes through its getter. With neither, out
    // keeps what it held, so callers pass a value that is already constructed.
    if (address) {
        type->copy(out, address(*this, const_cast<void*>(owner)));
    } else if (get) {
        get(owner, out);
    }
}

void FieldInfo::Write(void* owner, const void* in) const {
    if (address) {
        type->copy(address(*this, owner), in);
    } else if (set) {
        set(owner, in);
    } else {
        // A field with neither an address nor a setter is read-only: the write is dropped and the
        // changed hook does not run.
        return;
    }
    // After the value is in place, so the hook sees the new one.
    if (changed) changed(owner);
}

// The stored function expects a pointer to the class that registered the operation, so the target
// is cast to that class first. The argument is passed on unchecked and must already be of the
// operation's argument type; InvokeOp does that conversion.
void OpInfo::Invoke(Object& target, const void* arg) const {
    void* self = owner->Cast(&target);
    if (!self) throw InvalidCastException(target.ToString() + " has no operation " + name);
    invoke(self, arg);
}

// ---- types

TypeInfo::TypeInfo(const Desc& d)
    : name_(d.name),
      base_(d.base),
      cppType_(d.cppType),
      create_(d.create),
      fromObject_(d.fromObject),
      structValue_(d.structValue),
      reflect_(d.reflect) {
    auto& r = registry();
    // emplace keeps the first class of a name, so a lookup by name goes on finding that one. The
    // second is still entered under its C++ type and in the full list.
    if (!r.byName.emplace(name_, this).second) {
        Log::Error("Two registered classes are named " + name_);
    }
    r.byType.emplace(cppType_, this);
    r.all.push_back(this);
}

namespace {
// Fields registered on a class after its registration ran (never in the game itself): any of them
// may belong to the chain of an index built before.
std::atomic<uint32_t> lateFields{0};
}  // namespace

// The chain's fields by name in open addressing, hashed on the name's length and three of its
// letters: cheaper to find than a string hash, and the names of one chain seldom share them.
struct TypeInfo::FieldIndex {
    struct Slot {
        std::string_view name;
        const FieldInfo* field = nullptr;
    };
    std::vector<Slot> slots;  // a power of two, at most half full
    int shift = 64;
    uint32_t generation = 0;

    // For "text" the key mixes the length 4, the first and last letter, both t, and name[2], which
    // is x. Names that agree in all four share a slot and are told apart by the full comparison in
    // Find.
    size_t At(std::string_view name) const {
        uint64_t h = name.size();
        if (!name.empty())
            h ^= static_cast<uint64_t>(static_cast<unsigned char>(name.front())) << 8 ^
                 static_cast<uint64_t>(static_cast<unsigned char>(name.back())) << 16 ^
                 static_cast<uint64_t>(static_cast<unsigned char>(name[name.size() / 2])) << 24;
        // The multiplication mixes best into the high bits, so those are kept. With 16 slots the
        // shift is 60, which leaves 4 bits: a slot from 0 to 15.
        return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> shift);
    }
    void Add(const FieldInfo& f) {
        const size_t mask = slots.size() - 1;
        // Linear probing that wraps at the end through the mask. It ends because the table is at
        // most half full, so an empty slot always turns up; Find relies on the same.
        for (size_t i = At(f.name);; i = (i + 1) & mask) {
            Slot& s = slots[i];
            if (!s.field) {
                s = {f.name, &f};
                return;
            }
            if (s.name == f.name) return;  // a nearer class's field of that name
        }
    }
    const FieldInfo* Find(std::string_view name) const {
        const size_t mask = slots.size() - 1;
        for (size_t i = At(name);; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (!s.field) return nullptr;
            if (s.name == name) return s.field;
        }
    }
};

TypeInfo::~TypeInfo() = default;

const TypeInfo* TypeInfo::base() const {
    // Resolved once: component queries walk this chain every frame.
    if (!baseResolved_) {
        // The base is fetched through a function on first request, so constructing a class does
        // not need its base to be registered already.
        baseCached_ = base_ ? &base_() : nullptr;
        baseResolved_ = true;
    }
    return baseCached_;
}

// Ordered from the root down to this class. An ancestor therefore has the same index in the chain
// of each class below it, which is what IsA relies on.
const std::vector<const TypeInfo*>& TypeInfo::chain() const {
    if (chain_.empty()) {
        std::vector<const TypeInfo*> up;
        for (const TypeInfo* t = this; t; t = t->base()) up.push_back(t);
        chain_.assign(up.rbegin(), up.rend());
    }
    return chain_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // A class's ancestors stand at fixed depths: one look answers. Asked for every component that
    // a lookup passes, so the built chains are read in place.
    if (this == &other) return true;
    const auto& mine = chain_.empty() ? chain() : chain_;
    const auto& theirs = other.chain_.empty() ? other.chain() : other.chain_;
    // If B derives from the root A, the chains are {A} and {A, B}. B.IsA(A) compares index 0 and
    // answers true; A.IsA(B) wants index 1 of a chain of length 1 and answers false.
    const size_t depth = theirs.size() - 1;
    return depth < mine.size() && mine[depth] == &other;
}

bool TypeInfo::isComponent() const { return IsA(Component::StaticType()); }

std::unique_ptr<Object> TypeInfo::Create() const {
    if (!create_) throw InvalidOperationException("Cannot create an instance of " + name_);
    return create_();
}

// Null for a null object and for a type without a cast function, so callers must test the result.
void* TypeInfo::Cast(Object* obj) const { return obj && fromObject_ ? fromObject_(obj) : nullptr; }

void TypeInfo::EnsureReflected() const {
    if (!reflected_) ReflectNow();
}

void TypeInfo::ReflectNow() const {
    std::lock_guard lock(reflectMutex());
    // Checked again under the lock, as another thread may have finished while this one waited. A
    // reflect function that asks about its own class comes back here on the same thread;
    // reflecting_ turns that into a no-op, and it sees the fields registered so far.
    if (reflected_ || reflecting_) return;
    reflecting_ = true;
    if (reflect_) {
        Guarded("registering " + name_, [&] { reflect_(const_cast<TypeInfo&>(*this)); });
    }
    reflecting_ = false;
    reflected_ = true;
}

const std::deque<FieldInfo>& TypeInfo::ownFields() const {
    EnsureReflected();
    return fields_;
}

// Base class fields come first. A field that hides a base's appears along with the hidden one,
// unlike in FindField.
std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t : chain())
        for (auto& f : t->ownFields()) out.push_back(&f);
    return out;
}

const TypeInfo::FieldIndex* TypeInfo::BuildFieldIndex() const {
    std::lock_guard lock(reflectMutex());
    // Read before the fields are counted: if one is registered during the build, the index carries
    // the older number and is rebuilt at the next lookup.
    const uint32_t generation = lateFields.load();
    const auto& up = chain();
    // Each class registers its fields as it is first asked for them: all of the chain's first. A
    // class still registering (one asking about itself as it does) may add more: no index then.
    size_t count = 0;
    for (const TypeInfo* t : up) {
        count += t->ownFields().size();
        if (!t->reflected_) return nullptr;
    }
    auto index = std::make_unique<FieldIndex>();
    // Five fields give 16 slots (2, 4, 8, then 16, the first that is not below 10). Starting at 2
    // keeps the shift at 63 or less even for a chain without fields; a shift by 64 would be
    // undefined.
    size_t size = 2;
    while (size < 2 * count) size *= 2;
    index->slots.resize(size);
    index->shift = 64 - std::countr_zero(size);
    index->generation = generation;
    // This class first: its field hides a base's of the same name.
    for (auto t = up.rbegin(); t != up.rend(); ++t)
        for (const FieldInfo& f : (*t)->fields_) index->Add(f);
    const FieldIndex* built = index.get();
    // Older indexes are kept rather than freed, because another thread may still be searching one
    // it loaded earlier.
    fieldIndexes_.push_back(std::move(index));
    // Release here pairs with the acquire in FindField: a thread that sees the pointer also sees
    // the filled slots.
    fieldIndex_.store(built, std::memory_order_release);
    return built;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Content looks up every attribute it reads by name, on classes some levels deep.
    const FieldIndex* index = fieldIndex_.load(std::memory_order_acquire);
    // A changed lateFields count means a field was added after some index was built, so an index
    // from another generation is not trusted to be complete.
    if (!index || index->generation != lateFields.load(std::memory_order_relaxed)) index = BuildFieldIndex();
    if (index) return index->Find(name);
    // Reached only while a class of the chain is still registering. It walks from this class
    // upward, so a nearer field hides a base's, just as in the index.
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->ownFields())
            if (f.name == name) return &f;
    return nullptr;
}

const std::deque<OpInfo>& TypeInfo::ownOps() const {
    EnsureReflected();
    return ops_;
}

const OpInfo* TypeInfo::FindOp(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& o : t->ownOps())
            if (o.name == name) return &o;
    return nullptr;
}

// Prefers, along the whole chain, an operation that takes an argument or not as asked, and
// otherwise settles for the nearest of that name. If a class has Play() and its base has
// Play(string), asking with an argument finds the base's.
const OpInfo* TypeInfo::FindOp(std::string_view name, bool withArgument) const {
    const OpInfo* first = nullptr;
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& o : t->ownOps()) {
            if (o.name != name) continue;
            if ((o.argument != nullptr) == withArgument) return &o;
            if (!first) first = &o;
        }
    return first;
}

// Runs base validators before derived ones and appends to problems, so one call reports everything
// found. For a class that is not a struct, self must be an Object pointer, since it is cast back
// to one here.
void TypeInfo::Validate(const void* self, std::vector<std::string>& problems) const {
    // Asked for every struct and object that content builds: the chain is read where it is kept.
    for (const TypeInfo* t : chain()) {
        t->EnsureReflected();
        if (t->validators_.empty()) continue;
        // Validators take a pointer to their own class.
        const void* p = self;
        if (!isStruct() && !t->isStruct()) {
            Object* obj = static_cast<Object*>(const_cast<void*>(self));
            p = t->Cast(obj);
        }
        for (auto& v : t->validators_) v(p, problems);
    }
}

bool TypeInfo::ownNode() const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        t->EnsureReflected();
        // A negative value means the class does not say, so the question passes to its base; the
        // nearest class that decides wins, and true is the default.
        if (t->ownNode_ >= 0) return t->ownNode_ == 1;
    }
    return true;
}

const TypeInfo* TypeInfo::requiredTransform() const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        t->EnsureReflected();
        // The nearest class that names a transform decides; null means no class of the chain asks
        // for one.
        if (t->requiredTransform_) return &t->requiredTransform_();
    }
    return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeInfo::Find(std::type_index cppType) {
    auto& r = registry();
    auto it = r.byType.find(cppType);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() { return registry().all; }

FieldInfo& TypeInfo::AddField(FieldInfo field) {
    // Only this class's own fields are compared. Repeating a base's name is allowed and hides the
    // base's field.
    for (auto& f : fields_)
        if (f.name == field.name) throw InvalidOperationException(name_ + " registers " + field.name + " twice");
    if (reflected_) ++lateFields;
    // fields_ is a deque, so adding at the end leaves earlier elements where they are. Indexes and
    // bindings hold pointers to them and depend on that.
    fields_.push_back(std::move(field));
    return fields_.back();
}

// Names may repeat here, unlike fields, so one name can stand for a form with an argument and one
// without.
OpInfo& TypeInfo::AddOp(OpInfo op) {
    ops_.push_back(std::move(op));
    return ops_.back();
}

void TypeInfo::AddValidator(Validator v) { validators_.push_back(std::move(v)); }

// ---- bindings

namespace {
// Steps from the first float to the wanted one, which relies on the floats of these types lying
// side by side. The part must already be in range, as Bind checks; Vector2Int holds integers and
// gets null, so callers handle it themselves.
float* FloatPart(const ValueType& t, void* value, int part) {
    switch (t.kind) {
        case FieldKind::Vector2:
            return &(*static_cast<Vector2*>(value))[part];
        case FieldKind::Vector3:
            return &(&static_cast<Vector3*>(value)->x)[part];
        case FieldKind::Vector4:
            return &(&static_cast<Vector4*>(value)->x)[part];
        case FieldKind::Quaternion:
            return &(&static_cast<Quaternion*>(value)->x)[part];
        case FieldKind::Color:
            return &(&static_cast<Color*>(value)->r)[part];
        case FieldKind::Rect:
            return &(&static_cast<Rect*>(value)->x)[part];
        default:
            return nullptr;
    }
}

// Tests all four names whatever the kind, so "z" gives 2 even for a Vector2; Bind compares the
// result with partCount. Colours answer only to r, g, b and a.
int PartIndex(FieldKind kind, std::string_view name) {
    static constexpr std::string_view xyzw[] = {"x", "y", "z", "w"};
    static constexpr std::string_view rgba[] = {"r", "g", "b", "a"};
    static constexpr std::string_view rect[] = {"x", "y", "width", "height"};
    const std::string_view* names = kind == FieldKind::Color ? rgba : kind == FieldKind::Rect ? rect : xyzw;
    for (int i = 0; i < 4; ++i)
        if (names[i] == name) return i;
    return -1;
}

double ToDouble(const ValueType& t, const void* v) {
    switch (t.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v) ? 1 : 0;
        case FieldKind::Float:
            return *static_cast<const float*>(v);
        case FieldKind::Double:
            return *static_cast<const double*>(v);
        default:
            // Integers and enums come through toInt, and a double holds them exactly only up to
            // 2^53. A type without toInt counts as 0.
            return t.toInt ? static_cast<double>(t.toInt(v)) : 0;
    }
}

void FromDouble(const ValueType& t, void* out, double d) {
    switch (t.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(out) = d > 0.5;
            break;
        case FieldKind::Float:
            *static_cast<float*>(out) = static_cast<float>(d);
            break;
        case FieldKind::Double:
            *static_cast<double*>(out) = d;
            break;
        default:
            // Rounds to nearest, with ties to even in the default rounding mode: 2.6 gives 3 and
            // 2.5 gives 2. NaN becomes 0, because converting it to an integer is undefined.
            if (t.fromInt) t.fromInt(out, std::isnan(d) ? 0 : static_cast<int64_t>(std::nearbyint(d)));
            break;
    }
}
}  // namespace

// Walks the path one name at a time and answers an empty binding for an empty path or a name that
// does not resolve. In "localPosition.y" the first pass finds the field and casts the object to
// the class that owns it; the second finds a vector there, takes y as part 1 and stops.
FieldBinding FieldBinding::Bind(Object& obj, std::string_view path) {
    FieldBinding b;
    const TypeInfo* type = &obj.typeInfo();
    void* owner = nullptr;
    const FieldInfo* outer = nullptr;
    void* outerOwner = nullptr;
    std::string_view rest = path;
    const FieldInfo* field = nullptr;
    bool first = true;
    while (!rest.empty()) {
        size_t dot = rest.find('.');
        std::string_view name = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        if (field) {
            // The previous name was a struct field or a vector/colour.
            if (field->type->kind == FieldKind::Struct && !field->isProperty()) {
                // A struct that lies in memory can be stepped into: its address becomes the owner
                // for the next name. The struct is remembered so that its own changed hook can run
                // after a write inside it.
                outer = field;
                outerOwner = owner;
                owner = field->Address(owner);
                type = &field->type->structType();
                field = nullptr;
            } else {
                int part = PartIndex(field->type->kind, name);
                // "w" names no part of a Vector3, nor "z" of a Vector2.
                if (part < 0 || !rest.empty() || field->type->partCount() < 2 || part >= field->type->partCount())
                    return {};
                b.part_ = part;
                break;
            }
        }
        field = type->FindField(name);
        if (!field) return {};
        // Only the first name belongs to the object itself; later owners are addresses of structs
        // inside it and need no cast.
        if (first) {
            owner = field->owner->Cast(&obj);
            if (!owner) return {};
            first = false;
        }
    }
    if (!field) return {};
    b.target_ = Ref<Object>(&obj);
    // These owner pointers lead into the object, so they are good only while it lives. The
    // accessors test the binding before they use them.
    b.owner_ = owner;
    b.field_ = field;
    b.outer_ = outer;
    b.outerOwner_ = outerOwner;
    return b;
}

// A whole number is converted and written, while a part changes one component and keeps the rest.
// A string, or a vector without a part name, is refused with false.
bool FieldBinding::SetFloat(float v) const {
    if (!*this) return false;
    const ValueType& t = *field_->type;
    if (part_ < 0 && (t.isNumeric() || t.kind == FieldKind::Bool || t.kind == FieldKind::Enum)) {
        if (void* addr = field_->Address(owner_)) {
            FromDouble(t, addr, v);
            // The value was written straight to its address, past FieldInfo::Write, so the hook
            // has to be called here.
            if (field_->changed) field_->changed(owner_);
        } else {
            BoxedValue box(t);
            FromDouble(t, box.data(), v);
            field_->Write(owner_, box.data());
        }
    } else if (part_ >= 0) {
        if (void* addr = field_->Address(owner_)) {
            if (t.kind == FieldKind::Vector2Int) {
                (&static_cast<Vector2Int*>(addr)->x)[part_] = Mathf::RoundToInt(v);
            } else {
                *FloatPart(t, addr, part_) = v;
            }
            if (field_->changed) field_->changed(owner_);
        } else {
            // A property has no address, so the whole value is read, changed and written back.
            // Setting y of a localPosition (1, 2, 3) to 5 calls the setter once with (1, 5, 3).
            BoxedValue box(t);
            field_->Read(owner_, box.data());
            if (t.kind == FieldKind::Vector2Int) {
                (&static_cast<Vector2Int*>(box.data())->x)[part_] = Mathf::RoundToInt(v);
            } else {
                *FloatPart(t, box.data(), part_) = v;
            }
            field_->Write(owner_, box.data());
        }
    } else {
        return false;
    }
    // Last, when the inner field and its own hook are done, so the struct's hook sees the finished
    // change.
    if (outer_ && outer_->changed) outer_->changed(outerOwner_);
    return true;
}

float FieldBinding::GetFloat() const {
    if (!*this) return 0;
    const ValueType& t = *field_->type;
    auto pick = [&](void* value) -> float {
        if (part_ >= 0) {
            if (t.kind == FieldKind::Vector2Int)
                return static_cast<float>((&static_cast<Vector2Int*>(value)->x)[part_]);
            float* p = FloatPart(t, value, part_);
            return p ? *p : 0;
        }
        return static_cast<float>(ToDouble(t, value));
    };
    // Animators read their properties every frame: a member is read where it lies, a property's
    // number or vector on the stack (plain values that the read overwrites whole).
    if (t.partCount() > 0) {
        if (void* addr = field_->Address(owner_)) return pick(addr);
        // Raw memory is enough for kinds that have parts, which need no constructor or destructor;
        // strings and the like do, and go to the box below, as does a value larger than 64 bytes.
        alignas(std::max_align_t) unsigned char local[64];
        if (t.size <= sizeof local) {
            field_->Read(owner_, local);
            return pick(local);
        }
    }
    BoxedValue box(t);
    field_->Read(owner_, box.data());
    return pick(box.data());
}

bool FieldBinding::SetValue(const void* in) const {
    if (!*this) return false;
    // in must point to a value of the field's full type, even if the binding names one part of it;
    // the part is not looked at here.
    field_->Write(owner_, in);
    if (outer_ && outer_->changed) outer_->changed(outerOwner_);
    return true;
}

bool FieldBinding::GetValue(void* out) const {
    if (!*this) return false;
    field_->Read(owner_, out);
    return true;
}

// Text is parsed into a separate value first, so a failed parse leaves the field as it was. The
// error text is filled only by a failed parse; an empty binding answers false without one.
bool FieldBinding::SetText(std::string_view text, std::string* error) const {
    if (!*this) return false;
    std::string err;
    if (part_ >= 0) {
        float v;
        if (!ParseValue(ValueTypeOf<float>(), text, &v, err)) {
            if (error) *error = err;
            return false;
        }
        return SetFloat(v);
    }
    BoxedValue box(*field_->type);
    if (!ParseValue(*field_->type, text, box.data(), err)) {
        if (error) *error = err;
        return false;
    }
    return SetValue(box.data());
}

// ---- calling operations

bool ConvertValue(const BoxedValue& from, const ValueType& to, void* out) {
    if (!from) return false;
    const ValueType& f = *from.type();
    // Same instance, same type: copied directly, which also covers kinds that have no conversion
    // below.
    if (&f == &to) {
        to.copy(out, from.data());
        return true;
    }
    bool fromScalar = f.isNumeric() || f.kind == FieldKind::Bool || f.kind == FieldKind::Enum;
    bool toScalar = to.isNumeric() || to.kind == FieldKind::Bool || to.kind == FieldKind::Enum;
    // Goes through double, so a float 2.6 passed to an integer operation arrives as 3, and passed
    // to a bool as true.
    if (fromScalar && toScalar) {
        FromDouble(to, out, ToDouble(f, from.data()));
        return true;
    }
    // Tested before the case of a string as the target, so only values that are not strings are
    // formatted there. The parser's message is dropped; the caller learns only that it failed.
    if (f.kind == FieldKind::String) {
        std::string err;
        return ParseValue(to, from.as<std::string>(), out, err);
    }
    if (to.kind == FieldKind::String) {
        *static_cast<std::string*>(out) = FormatValue(f, from.data());
        return true;
    }
    if (f.kind == FieldKind::ObjectRef && to.kind == FieldKind::ObjectRef) {
        return to.setRef(out, f.getRef(from.data()));
    }
    return false;
}

bool InvokeOp(Object& target, std::string_view name, const BoxedValue* arg) {
    const OpInfo* op = target.typeInfo().FindOp(name);
    // False means only that there is no such operation. An argument that cannot be converted
    // throws from the call below.
    if (!op) return false;
    InvokeOp(target, *op, arg);
    return true;
}

void InvokeOp(Object& target, const OpInfo& op, const BoxedValue* arg) {
    if (!op.argument) {
        op.Invoke(target, nullptr);
        return;
    }
    // Starts as the type's default value, and that is what the operation receives when no argument
    // is given.
    BoxedValue value(*op.argument);
    if (arg && *arg && !ConvertValue(*arg, *op.argument, value.data())) {
        throw ArgumentException("Cannot pass a " + std::string(arg->type()->name) + " to " + target.typeInfo().name() +
                                "." + op.name);
    }
    op.Invoke(target, value.data());
}

// ---- events

void EventBase::InvokeBindings(const void* eventArg) const {
    if (bindings_.empty()) return;
    auto copy = bindings_;  // a call may rebind or destroy the owner
    const ValueType* argType = argumentType();
    for (auto& b : copy) {
        Object* target = b.target.get();
        // A binding without a target or a resolved operation is passed over, and the others still
        // run.
        if (!target || !b.op) continue;
        Guarded(b.op->name, [&] {
            // The order decides which value is passed: an operation without a parameter ignores
            // both, the binding's own argument goes before the event's, and the event's is used
            // only when the binding has none.
            if (!b.op->argument) {
                b.op->Invoke(*target, nullptr);
            } else if (b.argument) {
                BoxedValue v(*b.op->argument);
                if (!ConvertValue(b.argument, *b.op->argument, v.data()))
                    throw ArgumentException("Bad argument for " + b.op->name);
                b.op->Invoke(*target, v.data());
            } else if (argType && eventArg) {
                // The same type by address, so the event's value is passed as it is, without a
                // copy. Otherwise it is boxed first, because ConvertValue takes its source as a
                // BoxedValue.
                if (argType == b.op->argument) {
                    b.op->Invoke(*target, eventArg);
                } else {
                    BoxedValue in(*argType);
                    argType->copy(in.data(), eventArg);
                    BoxedValue v(*b.op->argument);
                    if (!ConvertValue(in, *b.op->argument, v.data()))
                        throw ArgumentException("Bad argument for " + b.op->name);
                    b.op->Invoke(*target, v.data());
                }
            } else {
                b.op->Invoke(*target, nullptr);
            }
        });
    }
}
