/*
 * Checks two users of the reflection registry: cloning, which copies registered fields and
 * properties and points references within the copied tree at the copy, and access by name or text,
 * which finds classes, fields and operations and converts values for them. The clone tests build a
 * small tree, copy it with Instantiate, CloneDetached or CloneAs, and compare the copy with the
 * original, also through the hook log that Recorder components fill and TakeLog empties. The
 * registry tests look up types, write through FieldBinding, and parse text against a reference
 * reading. Test classes registered here add the awkward cases: longer chains, shifted base
 * offsets, large property values and fields added late.
 */
#include <cstring>

#include "SceneTestKit.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/scene/ValueText.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
/// A tree whose root Holder points into itself and out of it.
struct Fixture {
    // Has no parent, so it lies outside the tree under root, and a clone of root must go on
    // pointing at this very node.
    Node* outside;
    Node* root;
    Holder* holder;
    Node* row;
    // Sits two levels below root, so a reference to it is mapped right only if the clone matches
    // whole subtrees and not just direct children.
    Recorder* rec;
};
// Fills the holder with each form of reference a clone has to follow: plain, in a list, in a
// struct, and in a struct within a list. The recorder, rows[0] and both settings targets lie
// inside the tree, while other and rows[1] point out of it. Lists with both kinds show that the
// choice is made for each element and not for the field as a whole.
Fixture Build() {
    Fixture f;
    f.outside = Node::Create("outside");
    f.root = Node::Create("panel");
    f.root->setTag("Card");
    f.root->setLayer(5);
    f.holder = f.root->AddComponent<Holder>();
    f.row = Node::Create("row", f.root);
    f.rec = Node::Create("rec", f.row)->AddComponent<Recorder>();
    auto* h = f.holder;
    h->count = 7;
    h->label = "hello";
    h->mood = Mood::Busy;
    h->other = f.outside;
    h->recorder = f.rec;
    h->rows = {f.row, f.outside};
    h->numbers = {1, 2, 3};
    h->settings.speed = 3;
    h->settings.target = f.row;
    h->moreSettings = {Settings{2, f.root}};
    h->setAlpha(0.5f);
    // The empty third member means that no fixed argument is bound. This binding names its target
    // and operation as data, so it can be copied; the lambda added next is a run-time listener and
    // cannot be retargeted.
    h->pressed.AddBinding({Ref<Object>(h), Holder::StaticType().FindOp("Ping"), {}});
    h->pressed.AddListener(Delegate<void()>::Unowned([] {}));
    return f;
}
}  // namespace

class CloneTest : public SceneTest {};

TEST_F(CloneTest, InnerReferencesPointAtTheClone) {
    Fixture f = Build();
    // Throws away the hooks that ran while the fixture was built in the live scene, so that the
    // log read at the end holds the clone's hooks alone.
    TakeLog();
    // Given a component, Instantiate copies its whole node with the subtree and returns the
    // component's counterpart. Only the top node's name gets the suffix, which is why the children
    // are still found as "row" and "rec".
    Holder* copy = Instantiate(*f.holder);
    ASSERT_NE(copy, nullptr);
    Node* clone = &copy->node();
    EXPECT_EQ(clone->name(), "panel(Clone)");
    EXPECT_TRUE(clone->CompareTag("Card"));
    EXPECT_EQ(clone->layer(), 5);
    Node* cloneRow = clone->Find("row");
    ASSERT_NE(cloneRow, nullptr);
    EXPECT_NE(cloneRow, f.row);
    EXPECT_EQ(copy->other.get(), f.outside);  // outside the tree: kept
    EXPECT_EQ(copy->recorder.get(), cloneRow->Find("rec")->GetComponent<Recorder>());
    EXPECT_EQ(copy->rows[0].get(), cloneRow);
    EXPECT_EQ(copy->rows[1].get(), f.outside);
    EXPECT_EQ(copy->settings.target.get(), cloneRow);
    // The root itself counts as inside the tree: a reference back to it, here within a struct
    // within a list, becomes the clone's top node.
    EXPECT_EQ(copy->moreSettings.at(0).target.get(), clone);
    EXPECT_EQ(copy->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->mood, Mood::Busy);
    EXPECT_FLOAT_EQ(copy->alpha(), 0.5f);
    EXPECT_EQ(copy->changes, 1);  // the registry's write told it
    // Bindings are copied and retargeted; run-time listeners stay with the original.
    ASSERT_EQ(copy->pressed.bindingCount(), 1u);
    EXPECT_EQ(copy->pressed.bindings()[0].target.get(), copy);
    EXPECT_EQ(copy->pressed.listenerCount(), 0u);
    // Calling the event proves more than comparing the target: Ping is recorded on the copy, and
    // the original's call list stays empty.
    copy->pressed.Invoke();
    EXPECT_THAT(copy->calls, ElementsAre("Ping"));
    EXPECT_TRUE(f.holder->calls.empty());
    // OnCreated ran inside Instantiate.
    EXPECT_THAT(TakeLog(), ElementsAre("rec.OnCreated", "rec.OnEnabled"));
}

TEST_F(CloneTest, TemplatesRunNoHooksAndCloneUnderAParent) {
    auto tree = Node::CreateDetached("card");
    tree->AddComponent<Recorder>();
    tree->transform().setLocalPosition({5, 0, 0});
    Template tpl(std::move(tree), "test/card");
    // A detached tree runs no hooks when components are added, nor when the template takes it
    // over, and its root does not count as active in a hierarchy although nothing has switched it
    // off yet.
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(tpl.root().activeInHierarchy());
    Node* parent = Node::Create("table");
    parent->transform().setLocalPosition({100, 0, 0});
    Node* a = Instantiate(tpl, parent);
    EXPECT_EQ(a->parent(), parent);
    // Under a given parent the local position is kept, not the world one: 5 below a table at 100
    // puts the clone at 105 in the world.
    EXPECT_EQ(a->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_THAT(TakeLog(), ElementsAre("card(Clone).OnCreated", "card(Clone).OnEnabled"));
    // An inactive original gives an inactive clone whose hooks wait.
    tpl.root().SetActive(false);
    // Changes the template after it has been cloned once; the next clone takes the new state,
    // while the first one keeps its own.
    Node* b = Instantiate(tpl, parent);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(CloneTest, LiveSubtreeKeepsWorldPositionWithoutParent) {
    Node* p = Node::Create("p");
    p->transform().setLocalPosition({10, 0, 0});
    Node* c = Node::Create("c", p);
    c->transform().setLocalPosition({1, 0, 0});
    // With no parent given, the copy of a live node becomes a root and takes the world position
    // instead: 10 from the parent and 1 of its own make 11. Keeping the local value would move it
    // to 1.
    Node* copy = Instantiate(*c);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), Vector3(11, 0, 0));
}

// A class below Holder: its own field, and a reference that only a property reaches.
class HolderWithLink : public Holder {
    CORVANE_OBJECT(HolderWithLink, Holder)
  public:
    int extra = 0;
    Ref<Node> link() const { return link_; }
    void setLink(Ref<Node> n) { link_ = n; }

  private:
    // Not registered as a field, so a clone can reach it only by the getter and setter of the
    // "link" property.
    Ref<Node> link_;
};
REFLECT(HolderWithLink) {
    r.Field("extra", &HolderWithLink::extra);
    r.Property("link", &HolderWithLink::link, &HolderWithLink::setLink);
}

TEST_F(CloneTest, EveryClassOfTheChainIsCopiedAndPropertiesRemapped) {
    Node* root = Node::Create("panel");
    Node* row = Node::Create("row", root);
    auto* h = root->AddComponent<HolderWithLink>();
    h->count = 3;        // a field of the base
    h->setAlpha(0.25f);  // a property of the base
    h->other = row;      // a reference of the base
    h->extra = 9;        // the class's own field
    h->setLink(row);     // a reference behind a property
    auto* copy = Instantiate(*h);
    ASSERT_NE(copy, nullptr);
    Node* cloneRow = copy->node().Find("row");
    ASSERT_NE(cloneRow, nullptr);
    EXPECT_EQ(copy->count, 3);
    // The setter ran once on the copy. Walking the chain from class to base must not write an
    // inherited property again for each class, or this count and alphaWrites would be higher.
    EXPECT_EQ(copy->changes, 1);
    EXPECT_FLOAT_EQ(copy->alpha(), 0.25f);
    EXPECT_EQ(copy->alphaWrites, 1);
    EXPECT_EQ(copy->other.get(), cloneRow);
    EXPECT_EQ(copy->extra, 9);
    EXPECT_EQ(copy->link().get(), cloneRow);
    // The original is only read: remapping must happen on the value under way to the copy, not in
    // the source.
    EXPECT_EQ(h->link().get(), row);
}

// A class whose registered chain lies behind another base, so that it starts at an offset.
struct Badge {
    virtual ~Badge() = default;
    int badge = 0;
};
// Badge comes first and takes up room, so the HolderWithLink part starts after it and its address
// differs from that of the whole object. Field access that took the object's start for the start
// of the registered chain would read and write inside Badge.
class OffsetHolder : public Badge, public HolderWithLink {
    CORVANE_OBJECT(OffsetHolder, HolderWithLink)
  public:
    std::string caption;
};
// Registers the class's own field alone; what Holder and HolderWithLink registered is reached
// through the base named in the class declaration. Badge has no registration, so its value plays
// no part in a clone.
REFLECT(OffsetHolder) { r.Field("caption", &OffsetHolder::caption); }

TEST_F(CloneTest, AClassBehindAnotherBaseIsCopiedAtItsOwnOffsets) {
    Node* root = Node::Create("panel");
    Node* row = Node::Create("row", root);
    auto* h = root->AddComponent<OffsetHolder>();
    h->badge = 4;  // not registered: the clone keeps its own
    h->count = 6;
    h->extra = 2;
    h->setLink(row);
    h->caption = "top";
    auto* copy = Instantiate(*h);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->badge, 0);
    EXPECT_EQ(copy->count, 6);
    EXPECT_EQ(copy->extra, 2);
    EXPECT_EQ(copy->caption, "top");
    EXPECT_EQ(copy->link().get(), copy->node().Find("row"));
}

TEST_F(CloneTest, AClassAtAnotherOffsetInAnotherObjectIsCopiedAtThatOffset) {
    // The same declaring classes lie at one offset in an OffsetHolder and at another in a
    // HolderWithLink: copies of each, in turns, each find their fields where they lie.
    Node* root = Node::Create("panel");
    Node* row = Node::Create("row", root);
    auto* behind = root->AddComponent<OffsetHolder>();
    behind->count = 6;
    behind->extra = 2;
    behind->setLink(row);
    Node* other = Node::Create("other");
    Node* otherRow = Node::Create("row", other);
    auto* plain = other->AddComponent<HolderWithLink>();
    plain->count = 8;
    plain->extra = 5;
    plain->setLink(otherRow);
    // The second turn matters as much as the first: by then both layouts have been seen. If an
    // offset worked out for one class were kept and used for the other, count, extra or link would
    // be read from the wrong place.
    for (int turn = 0; turn < 2; ++turn) {
        auto* a = Instantiate(*behind);
        auto* b = Instantiate(*plain);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->count, 6);
        EXPECT_EQ(a->extra, 2);
        EXPECT_EQ(a->badge, 0);
        EXPECT_EQ(a->link().get(), a->node().Find("row"));
        EXPECT_EQ(b->count, 8);
        EXPECT_EQ(b->extra, 5);
        EXPECT_EQ(b->link().get(), b->node().Find("row"));
    }
}

// A value too large for the room a clone keeps on the stack, behind a property, with a
// reference inside it to remap.
struct Caption {
    CORVANE_STRUCT(Caption)
  public:
    std::string title, subtitle, footer, note;
    Ref<Node> anchor;
};
REFLECT_STRUCT(Caption) {
    r.Field("title", &Caption::title);
    r.Field("subtitle", &Caption::subtitle);
    r.Field("footer", &Caption::footer);
    r.Field("note", &Caption::note);
    r.Field("anchor", &Caption::anchor);
}
class CaptionHolder : public Behaviour {
    CORVANE_OBJECT(CaptionHolder, Behaviour)
  public:
    Caption caption() const { return caption_; }
    // Takes the value by copy and moves it in, and counts the call, so a test can tell one
    // finished write from a write that is corrected by a second one.
    void setCaption(Caption c) {
        caption_ = std::move(c);
        ++writes;
    }
    int writes = 0;

  private:
    Caption caption_;
};
// The getter returns a copy, so the anchor inside it cannot be remapped in place. A clone has to
// hold the whole value, change its reference, and then hand it to the setter.
REFLECT(CaptionHolder) { r.Property("caption", &CaptionHolder::caption, &CaptionHolder::setCaption); }

TEST_F(CloneTest, ALargeValueBehindAPropertyIsCopiedAndRemapped) {
    // Stops the build if the struct ever shrinks to a size for which the test would no longer
    // cover the large case. Four strings of 24 bytes make exactly 96, and the reference then takes
    // it over the limit.
    static_assert(sizeof(Caption) > 96);
    Node* root = Node::Create("panel");
    Node* row = Node::Create("row", root);
    auto* h = root->AddComponent<CaptionHolder>();
    // The title is 39 characters long, past the buffer that common libraries keep inside a string,
    // so its text lives on the heap. A bytewise copy would leave two strings owning one block.
    h->setCaption({"a long title that no small string holds", "sub", "foot", "note", row});
    auto* copy = Instantiate(*h);
    ASSERT_NE(copy, nullptr);
    const Caption c = copy->caption();
    EXPECT_EQ(c.title, "a long title that no small string holds");
    EXPECT_EQ(c.note, "note");
    EXPECT_EQ(c.anchor.get(), copy->node().Find("row"));
    // One write means that the reference was already remapped when the setter was called. The
    // counter is not registered, so the original's own single write is not what is seen here.
    EXPECT_EQ(copy->writes, 1);
    EXPECT_EQ(h->caption().anchor.get(), row);
}

// Inactive nodes at several depths: the clone keeps each node's activation, the queries that
// skip inactive nodes see the same ones while it is detached, and only the active behaviours
// wake, parent first, once it joins the scene.
TEST_F(CloneTest, ADeepCloneKeepsEachNodesActivationAndWakesInOrder) {
    auto tree = Node::CreateDetached("root");
    Node* root = tree.get();
    // Hangs a new node with its own Recorder under the parent and returns it, so that calls can be
    // nested to build downwards: the inner call makes the parent of the outer one. The activation
    // is set last and concerns this node alone.
    auto add = [](Node* parent, const char* name, bool active) {
        Node* n = parent->AddChild(Node::CreateDetached(name));
        n->AddComponent<Recorder>();
        n->SetActive(active);
        return n;
    };
    root->AddComponent<Recorder>();
    Node* a = add(root, "a", true);
    add(add(a, "a1", false), "a1x", true);
    add(a, "a2", true);
    Node* b = add(root, "b", false);
    add(add(b, "b1", true), "b1x", false);
    add(add(root, "c", true), "c1", true);
    Template tpl(std::move(tree), "test/deep");
    auto names = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (Recorder* r : list) out.push_back(r->node().name());
        return out;
    };
    // a1x is left out though its own flag is on, since a1 above it is off; b1 is left out because
    // of b. The template's root is not active in a hierarchy, yet the query starts from it and
    // goes by the flags within the tree.
    EXPECT_THAT(names(tpl.root().GetComponentsInChildren<Recorder>()), ElementsAre("root", "a", "a2", "c", "c1"));
    auto detached = CloneDetached(tpl.root());
    EXPECT_THAT(names(detached->GetComponentsInChildren<Recorder>()), ElementsAre("root", "a", "a2", "c", "c1"));
    // With inactive nodes included, the root, the four nodes under and including a after it, the
    // three of b and the two of c make 10, so no node was lost on the way.
    EXPECT_EQ(names(detached->GetComponentsInChildren<Recorder>(true)).size(), 10u);
    EXPECT_TRUE(TakeLog().empty());

    Node* parent = Node::Create("table");
    Node* copy = Instantiate(tpl, parent);
    ASSERT_NE(copy, nullptr);
    // Each node is created and enabled before the next one is begun, depth first, so a child's
    // OnCreated can rely on its parent being enabled already. Nodes that are off, or under one
    // that is, log nothing.
    EXPECT_THAT(TakeLog(), ElementsAre("root(Clone).OnCreated", "root(Clone).OnEnabled", "a.OnCreated", "a.OnEnabled",
                                       "a2.OnCreated", "a2.OnEnabled", "c.OnCreated", "c.OnEnabled", "c1.OnCreated",
                                       "c1.OnEnabled"));
    // Pairs each node's own flag with its effective state. The telling rows are those where they
    // differ: "a/a1/a1x" and "b/b1" are on themselves but held inactive by the node above.
    struct Row {
        const char* path;
        bool self, inHierarchy;
    };
    for (const Row& r :
         {Row{"a", true, true}, Row{"a/a1", false, false}, Row{"a/a1/a1x", true, false}, Row{"a/a2", true, true},
          Row{"b", false, false}, Row{"b/b1", true, false}, Row{"b/b1/b1x", false, false}, Row{"c/c1", true, true}}) {
        Node* n = copy->Find(r.path);
        ASSERT_NE(n, nullptr) << r.path;
        EXPECT_EQ(n->activeSelf(), r.self) << r.path;
        EXPECT_EQ(n->activeInHierarchy(), r.inHierarchy) << r.path;
    }
    // Hooks held back at cloning run now, OnCreated included. b1 wakes along with b since its own
    // flag was on all the time, while b1x stays silent because its own is off.
    copy->Find("b")->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("b.OnCreated", "b.OnEnabled", "b1.OnCreated", "b1.OnEnabled"));
}

class Tuning : public DataAsset {
    CORVANE_OBJECT(Tuning, DataAsset)
  public:
    int level = 1;
    std::vector<std::string> names;
};
REFLECT(Tuning) {
    r.Field("level", &Tuning::level);
    r.Field("names", &Tuning::names);
}

TEST_F(CloneTest, DataAssetsCloneTheirFields) {
    auto t = DataAsset::Create<Tuning>();
    t->level = 4;
    t->names = {"a", "b"};
    // Cloning an asset involves no node or scene, but the fields travel by the same registration:
    // a number and a list of strings arrive in a separate object.
    auto copy = t->CloneAs<Tuning>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), t.get());
    EXPECT_EQ(copy->level, 4);
    EXPECT_EQ(copy->names, t->names);
}

class RegistryTest : public SceneTest {};

TEST_F(RegistryTest, FieldsAndBasesAreRegistered) {
    const TypeInfo* t = TypeInfo::Find("Holder");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA(Behaviour::StaticType()));
    EXPECT_TRUE(t->isComponent());
    // The lookup goes up the chain, so a derived class answers for fields it did not register
    // itself.
    EXPECT_NE(t->FindField("enabled"), nullptr);  // from Behaviour
    EXPECT_EQ(t->FindField("settings")->type->kind, FieldKind::Struct);
    EXPECT_EQ(t->FindField("rows")->type->element()->kind, FieldKind::ObjectRef);
    // Compares addresses, not names: there is one TypeInfo for a class, so identity is the test
    // for being the same type.
    EXPECT_EQ(&t->FindField("recorder")->type->target(), &Recorder::StaticType());
    EXPECT_EQ(TypeInfo::Find("Transform")->FindField("localPosition")->type->kind, FieldKind::Vector3);
    EXPECT_TRUE(TypeInfo::Find("Behaviour")->isAbstract());
}

namespace {
// Empty types that only lend their typeid to the two registrations below; no object of either is
// made.
struct IndexedBaseValue {};
struct IndexedValue {};
// Describes an int field by name, type and owner, without a way to reach its value, so the result
// serves lookups only. The owner is kept as a pointer and must outlive the field, which the static
// types below do.
FieldInfo IntField(std::string name, const TypeInfo& owner) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &ValueTypeOf<int>();
    f.owner = &owner;
    return f;
}
TypeInfo& IndexedBase() {
    static TypeInfo t({.name = "IndexedBase", .cppType = typeid(IndexedBaseValue), .reflect = [](TypeInfo& self) {
                           self.AddField(IntField("a", self));
                           self.AddField(IntField("shared", self));
                       }});
    return t;
}
// The base is given as a function, not as an object, so it is built when first asked for, whatever
// the order in which the two statics are used. "shared" is registered on both classes to give the
// derived one something to hide.
TypeInfo& Indexed() {
    static TypeInfo t({.name = "Indexed",
                       .base = []() -> const TypeInfo& { return IndexedBase(); },
                       .cppType = typeid(IndexedValue),
                       .reflect =
                           [](TypeInfo& self) {
                               self.AddField(IntField("shared", self));
                               self.AddField(IntField("b", self));
                           }});
    return t;
}
}  // namespace

// Fields are found by name through the chain's index, which follows fields registered after it
// was made, on the class or on a base; a class's field hides a base's of the same name.
TEST_F(RegistryTest, FindFieldFollowsFieldsRegisteredLater) {
    const TypeInfo& base = IndexedBase();
    const TypeInfo& derived = Indexed();
    // Tells which class a name resolves to, seen from the derived class, or null if no class in
    // the chain has it. Comparing owners is what makes hiding visible, as both "shared" fields
    // look alike otherwise.
    auto ownerOf = [&](std::string_view name) {
        const FieldInfo* f = derived.FindField(name);
        return f ? f->owner : nullptr;
    };
    // These lookups must come before the fields added below: they cause the index to be made, so
    // that the later ones test an index that has gone out of date. The miss for "late" must not be
    // remembered either.
    EXPECT_EQ(ownerOf("a"), &base);
    EXPECT_EQ(ownerOf("b"), &derived);
    EXPECT_EQ(ownerOf("shared"), &derived);
    EXPECT_EQ(base.FindField("shared")->owner, &base);
    EXPECT_EQ(ownerOf("late"), nullptr);
    EXPECT_EQ(ownerOf(""), nullptr);

    IndexedBase().AddField(IntField("late", base));
    EXPECT_EQ(ownerOf("late"), &base);
    EXPECT_EQ(base.FindField("late")->owner, &base);
    // The same name now exists on both classes. The derived class's field takes over for lookups
    // from there, the base still finds its own, and "b" shows that earlier entries survive the
    // change.
    Indexed().AddField(IntField("a", derived));
    EXPECT_EQ(ownerOf("a"), &derived);
    EXPECT_EQ(base.FindField("a")->owner, &base);
    EXPECT_EQ(ownerOf("b"), &derived);
}

// Content asks for a class by a view into the file's text, which runs on past the name.
TEST_F(RegistryTest, AClassIsFoundByItsWholeNameOnly) {
    std::string_view text = "<Holder rows=\"\"/>";
    // The view covers "Holder" with no terminator after it; a lookup that read on as a C string
    // would see the rest of the tag and find nothing.
    EXPECT_EQ(TypeInfo::Find(text.substr(1, 6)), &Holder::StaticType());
    EXPECT_EQ(TypeInfo::Find(std::string("Recorder")), &Recorder::StaticType());
    // Near misses: a prefix, a trailing space, another case and no name at all must each fail, so
    // no trimming or case folding takes place.
    for (std::string_view name : {"Hold", "Holder ", "holder", "", "NoSuchClass"})
        EXPECT_EQ(TypeInfo::Find(name), nullptr) << name;
}

TEST_F(RegistryTest, BindingsWriteFieldsPartsAndProperties) {
    Node* n = Node::Create("n");
    auto* h = n->AddComponent<Holder>();
    // Each case writes through a path and reads the member directly with its own function, so a
    // fault shared by the binding's reader and writer cannot hide.
    struct Case {
        std::string path;
        float value;
        std::function<float()> read;
    } cases[] = {
        {"ratio", 0.25f, [h] { return h->ratio; }},
        {"count", 2.6f, [h] { return static_cast<float>(h->count); }},
        {"flag", 0.7f, [h] { return h->flag ? 1.0f : 0.0f; }},
        {"offset.y", 9, [h] { return h->offset.y; }},
        {"tint.a", 0.5f, [h] { return h->tint.a; }},
        {"settings.speed", 4, [h] { return h->settings.speed; }},
        {"alpha", 0.125f, [h] { return h->alpha(); }},
        {"mood", 2, [h] { return static_cast<float>(h->mood); }},
    };
    for (auto& c : cases) {
        FieldBinding b = FieldBinding::Bind(*h, c.path);
        ASSERT_TRUE(b) << c.path;
        EXPECT_TRUE(b.SetFloat(c.value));
        // A float is fitted to the field's type: 2.6 becomes 3 in the int, so it is rounded and
        // not cut to 2, and 0.7 switches the flag on, which reads back as 1. The enum takes its
        // number, here 2.
        float expected = c.path == "count" ? 3 : c.path == "flag" ? 1 : c.value;
        EXPECT_FLOAT_EQ(c.read(), expected) << c.path;
        EXPECT_FLOAT_EQ(b.GetFloat(), expected) << c.path;
    }
    // Of the eight writes only "alpha" goes through a setter that counts; the others store
    // straight into the fields.
    EXPECT_EQ(h->changes, 1);
    EXPECT_FALSE(FieldBinding::Bind(*h, "nope"));
    EXPECT_FALSE(FieldBinding::Bind(*h, "offset.q"));
    EXPECT_FALSE(FieldBinding::Bind(*h, "offset.w")) << "a part past the vector's end";
    FieldBinding euler = FieldBinding::Bind(n->transform(), "localEulerAngles.z");
    ASSERT_TRUE(euler);
    euler.SetFloat(90);
    EXPECT_NEAR(n->transform().localEulerAngles().z, 90, 1e-3);
    FieldBinding active = FieldBinding::Bind(*n, "active");
    active.SetFloat(0);
    EXPECT_FALSE(n->activeSelf());
    // A binding to a destroyed object does nothing.
    FieldBinding ratio = FieldBinding::Bind(*h, "ratio");
    // Destroying the node takes its component with it while the binding is still held. The write
    // then reports false and does not touch the freed object.
    DestroyImmediate(n);
    EXPECT_FALSE(ratio.SetFloat(1));
}

TEST_F(RegistryTest, TextFormsParseAndFormat) {
    Node* n = Node::Create("n");
    auto* h = n->AddComponent<Holder>();
    struct Case {
        std::string path, text;
        bool ok;
    } cases[] = {
        {"count", "12", true},       {"count", "1.5", false},     {"ratio", "0.5", true},   {"flag", "true", true},
        {"flag", "maybe", false},    {"mood", "Cross", true},     {"mood", "Angry", false}, {"offset", "1,2,3", true},
        {"offset", "1,2", false},    {"tint", "#FF000080", true}, {"tint", "teal", false},  {"numbers", "4;5;6", true},
        {"label", " spaced ", true},
    };
    // The cases run in turn on one holder, so the checks after the loop also show that a refused
    // text leaves the old value: count is still 12 after "1.5", and the mood is still Cross after
    // "Angry".
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(FieldBinding::Bind(*h, c.path).SetText(c.text, &error), c.ok)
            << c.path << "=" << c.text << " " << error;
        if (!c.ok) EXPECT_FALSE(error.empty()) << c.path;
    }
    EXPECT_EQ(h->count, 12);
    EXPECT_EQ(h->mood, Mood::Cross);
    EXPECT_EQ(h->offset, Vector3(1, 2, 3));
    // The last pair of hex digits is the alpha: 80 is 128 of 255, about 0.502, and not exactly one
    // half.
    EXPECT_FLOAT_EQ(h->tint.a, 128 / 255.0f);
    EXPECT_EQ(h->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(h->label, " spaced ");
    EXPECT_EQ(FormatValue(ValueTypeOf<Mood>(), &h->mood), "Cross");
    EXPECT_EQ(FormatValue(ValueTypeOf<std::vector<int>>(), &h->numbers), "4;5;6");
    ValueTextContext ctx;
    // Supplies colour names that the parser does not know itself. It is asked for the name without
    // its suffix: in "ink/50" the part after the slash is a percentage, which turns the alpha of 1
    // into 0.5.
    ctx.colorToken = [](std::string_view name) -> std::optional<Color> {
        if (name == "ink") return Color(0, 0, 1, 1);
        return std::nullopt;
    };
    Color c;
    std::string error;
    ASSERT_TRUE(ParseValue(ValueTypeOf<Color>(), "ink/50", &c, error, &ctx)) << error;
    EXPECT_EQ(c, Color(0, 0, 1, 0.5f));
}

TEST_F(RegistryTest, TextFormsSplitIntoPartsTakeEachPartAsWritten) {
    // Vectors, colours, rects and lists are read part by part; the parts are counted exactly,
    // empty ones included.
    std::string error;
    // True only if the parse fails and also says why. The message is cleared first, since one left
    // by an earlier case would otherwise pass for a new one.
    auto fails = [&error](const ValueType& t, std::string_view text, void* out) {
        error.clear();
        return !ParseValue(t, text, out, error) && !error.empty();
    };
    Vector2 v2;
    ASSERT_TRUE(ParseValue(ValueTypeOf<Vector2>(), " 1.5 , -2 ", &v2, error)) << error;
    EXPECT_EQ(v2, Vector2(1.5f, -2));
    // A single number fills both parts. One comma already asks for two, so "1," fails on its empty
    // second part and is not taken as a lone 1.
    ASSERT_TRUE(ParseValue(ValueTypeOf<Vector2>(), "3", &v2, error)) << error;
    EXPECT_EQ(v2, Vector2(3, 3));
    EXPECT_TRUE(fails(ValueTypeOf<Vector2>(), "1,2,3", &v2));
    EXPECT_THAT(error, HasSubstr("needs 2 numbers"));
    EXPECT_TRUE(fails(ValueTypeOf<Vector2>(), "1,", &v2));
    EXPECT_TRUE(fails(ValueTypeOf<Vector2>(), "1,x", &v2));
    EXPECT_THAT(error, HasSubstr("\"x\" is not a number"));
    Vector4 v4;
    ASSERT_TRUE(ParseValue(ValueTypeOf<Vector4>(), "1,2,3,4", &v4, error)) << error;
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    EXPECT_TRUE(fails(ValueTypeOf<Vector4>(), "1,2,3,4,5", &v4));

    Rect r;
    ASSERT_TRUE(ParseValue(ValueTypeOf<Rect>(), "1,2,30,40", &r, error)) << error;
    EXPECT_EQ(r, Rect(1, 2, 30, 40));
    // Unlike a vector, a rect does not spread one number over its parts; four are required.
    EXPECT_TRUE(fails(ValueTypeOf<Rect>(), "5", &r));
    EXPECT_THAT(error, HasSubstr("needs x,y,width,height"));

    Color c;
    // Three numbers are enough for a colour, and the alpha is then 1; two or five are refused.
    ASSERT_TRUE(ParseValue(ValueTypeOf<Color>(), "1, 0.5, 0", &c, error)) << error;
    EXPECT_EQ(c, Color(1, 0.5f, 0, 1));
    ASSERT_TRUE(ParseValue(ValueTypeOf<Color>(), "0,0,1,0.25", &c, error)) << error;
    EXPECT_EQ(c, Color(0, 0, 1, 0.25f));
    EXPECT_TRUE(fails(ValueTypeOf<Color>(), "1,1", &c));
    EXPECT_TRUE(fails(ValueTypeOf<Color>(), "1,1,1,1,1", &c));

    Quaternion q;
    // One number is a turn about z in degrees, and three are Euler angles; two would leave open
    // which axes are meant, so they fail. The angles are compared with a tolerance because they
    // are worked back from the quaternion.
    ASSERT_TRUE(ParseValue(ValueTypeOf<Quaternion>(), "90", &q, error)) << error;
    EXPECT_NEAR(q.eulerAngles().z, 90, 1e-3);
    ASSERT_TRUE(ParseValue(ValueTypeOf<Quaternion>(), "0,0,45", &q, error)) << error;
    EXPECT_NEAR(q.eulerAngles().z, 45, 1e-3);
    EXPECT_TRUE(fails(ValueTypeOf<Quaternion>(), "0,45", &q));

    // Starts with a 9 in the list to show that parsing replaces the content and does not append to
    // it. Blank text then gives an empty list, not a list with one bad number.
    std::vector<int> numbers{9};
    ASSERT_TRUE(ParseValue(ValueTypeOf<std::vector<int>>(), " 4; 5 ;6 ", &numbers, error)) << error;
    EXPECT_EQ(numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_TRUE(ParseValue(ValueTypeOf<std::vector<int>>(), "  ", &numbers, error)) << error;
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(fails(ValueTypeOf<std::vector<int>>(), "4;;6", &numbers));
    std::vector<std::string> words;
    // For strings the spaces and the empty part are content and are kept, so "a; b ;;c" gives four
    // words. In the int list above, spaces are dropped and an empty part is an error.
    ASSERT_TRUE(ParseValue(ValueTypeOf<std::vector<std::string>>(), "a; b ;;c", &words, error)) << error;
    EXPECT_EQ(words, (std::vector<std::string>{"a", " b ", "", "c"}));
}

TEST_F(RegistryTest, NumbersInTextReadAsTheCultureReadsThem) {
    // Plain decimals take a shorter way than the other forms: each reads bit for bit as the
    // invariant culture's reading, or fails as it does.
    const std::string tiny = "0." + std::string(50, '0') + "1";
    const std::string huge = "1" + std::string(39, '0');
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it tests the rounding.
    // The no-break space is written as a literal of its own because a hex escape would otherwise
    // take the following 4 as a further digit.
    const std::string cases[] = {"0",
                                 "-0",
                                 "12.5",
                                 "-0.125",
                                 "007.50",
                                 "3.14159265358979323846",
                                 "16777217",
                                 "0.1",
                                 "1e3",
                                 "+2",
                                 ".5",
                                 "5.",
                                 "1,000",
                                 " 2 ",
                                 "\xC2\xA0"
                                 "4",
                                 huge,
                                 tiny,
                                 "NaN",
                                 "-",
                                 "",
                                 "1.2.3",
                                 "12a",
                                 "--1",
                                 "-.5"};
    for (const std::string& text : cases) {
        std::optional<float> expected = ParseFloat(Str::Trim(text));
        float got = 0;
        std::string error;
        const bool ok = ParseValue(ValueTypeOf<float>(), text, &got, error);
        ASSERT_EQ(ok, expected.has_value()) << "\"" << text << "\" " << error;
        // Compares bits, since == would let 0 pass for -0 and would never accept NaN as equal to
        // itself.
        if (ok) EXPECT_EQ(std::memcmp(&got, &*expected, sizeof got), 0) << "\"" << text << "\"";
        // A comma in the text would change the number of parts: "1,000" doubled makes four, so the
        // vector would fail for another reason than the number.
        if (text.find(',') != std::string::npos) continue;
        Vector2 v;
        ASSERT_EQ(ParseValue(ValueTypeOf<Vector2>(), text + "," + text, &v, error), ok) << text;
        if (ok) EXPECT_EQ(std::memcmp(&v.y, &*expected, sizeof got), 0) << "\"" << text << "\"";
    }
}

// Plain whole numbers take a shorter way than the other forms: each type reads every text as the
// full reading gives it (trimmed, the invariant culture, in range), or fails as it does.
template <class T>
void ExpectWholeNumbersReadAsTheCultureReadsThem(const std::vector<std::string>& cases) {
    // The expected value comes from the full 64-bit reading, cut to the range of T: for int8_t,
    // "-129" reads as a long but lies below -128, so nothing is expected and the parse must fail
    // with a message.
    for (const std::string& text : cases) {
        std::optional<T> expected;
        if constexpr (std::is_signed_v<T>) {
            if (auto v = ParseLong(Str::Trim(text)))
                if (*v >= std::numeric_limits<T>::min() && *v <= std::numeric_limits<T>::max()) expected = T(*v);
        } else {
            // Unsigned types need their own reading: 18446744073709551615 fits uint64_t but no
            // signed 64-bit type, and comparing a negative value with an unsigned limit would
            // convert it first.
            if (auto v = ParseULong(Str::Trim(text)))
                if (*v <= std::numeric_limits<T>::max()) expected = T(*v);
        }
        T got = 0;
        std::string error;
        const bool ok = ParseValue(ValueTypeOf<T>(), text, &got, error);
        ASSERT_EQ(ok, expected.has_value()) << sizeof(T) << " bytes, \"" << text << "\" " << error;
        if (ok) EXPECT_EQ(got, *expected) << sizeof(T) << " bytes, \"" << text << "\"";
        if (!ok) EXPECT_FALSE(error.empty()) << "\"" << text << "\"";
    }
}

TEST_F(RegistryTest, WholeNumbersInTextReadAsTheCultureReadsThem) {
    // Holds the limits of the widths together with values just past them, so a text may be good
    // for one type and out of range for the next: 128 fails as int8_t and passes as uint8_t. The
    // last text has more digits than any 64-bit number but is worth 1, so length alone must not
    // count as overflow.
    const std::vector<std::string> cases{"0",
                                         "-0",
                                         "7",
                                         "007",
                                         "-1",
                                         "+5",
                                         " 12 ",
                                         "\xC2\xA0"
                                         "4",
                                         "",
                                         "-",
                                         "--1",
                                         "1e3",
                                         "12a",
                                         "1,000",
                                         "1.0",
                                         "127",
                                         "128",
                                         "-128",
                                         "-129",
                                         "255",
                                         "256",
                                         "32767",
                                         "-32768",
                                         "65535",
                                         "65536",
                                         "2147483647",
                                         "2147483648",
                                         "-2147483648",
                                         "-2147483649",
                                         "4294967295",
                                         "4294967296",
                                         "999999999999999999",
                                         "-999999999999999999",
                                         "9223372036854775807",
                                         "-9223372036854775808",
                                         "9223372036854775808",
                                         "18446744073709551615",
                                         "18446744073709551616",
                                         "0000000000000000000001"};
    // The 8-bit types are character types in C++, but they are read as numbers here: "7" gives 7,
    // not the code of the character.
    ExpectWholeNumbersReadAsTheCultureReadsThem<int8_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<uint8_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<int16_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<uint16_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<int32_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<uint32_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<int64_t>(cases);
    ExpectWholeNumbersReadAsTheCultureReadsThem<uint64_t>(cases);
}

TEST_F(RegistryTest, OperationsConvertArgumentsAndBindingsSurviveRemoveAll) {
    Node* n = Node::Create("n");
    auto* h = n->AddComponent<Holder>();
    EXPECT_TRUE(InvokeOp(*h, "Ping"));
    // Take is handed a float here and an int by the event further down, so one and the same
    // operation has to accept both through conversion.
    auto f = BoxedValue::Of(3.0f);
    EXPECT_TRUE(InvokeOp(*h, "Take", &f));
    auto s = BoxedValue::Of(std::string("hi"));
    EXPECT_TRUE(InvokeOp(*h, "Say", &s));
    EXPECT_FALSE(InvokeOp(*h, "Missing"));
    EXPECT_THAT(h->calls, ElementsAre("Ping", "Take 3", "Say hi"));
    h->calls.clear();

    // Bound in content with the event's own argument, and with a fixed one.
    h->valueChanged.AddBinding({Ref<Object>(h), Holder::StaticType().FindOp("Take"), {}});
    h->valueChanged.AddBinding({Ref<Object>(h), Holder::StaticType().FindOp("Say"), BoxedValue::Of(std::string("x"))});
    int runtime = 0;
    h->valueChanged.AddListener(Delegate<void(int)>(h, [&runtime](int v) { runtime += v; }));
    h->valueChanged.Invoke(5);
    // Clears the run-time listeners only. The sum therefore stays at 5 and does not reach 11,
    // while both bindings answer the second call as they did the first.
    h->valueChanged.RemoveAllListeners();
    h->valueChanged.Invoke(6);
    EXPECT_THAT(h->calls, ElementsAre("Take 5", "Say x", "Take 6", "Say x"));
    EXPECT_EQ(runtime, 5);
}
