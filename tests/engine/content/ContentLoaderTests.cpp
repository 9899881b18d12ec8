#include <cmath>
#include <fstream>
#include <set>

#include <gmock/gmock.h>

#include "ContentProbes.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Shader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/ValueText.h"
#include "platform/DesktopPlugins.h"
#include "support/Testing.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The probes' texts are no game's: whatever text check the game registered stays out.
        ContentLoader::SetTextCheck(nullptr);
        Resources::SetRoots({SourcePath("content").string()});
        ContentLoader::instance().Reload();
        SceneManager::instance().Reset();
        Time::Reset();
        ProbeLog().clear();
    }
    TempFolder temp;
    void TearDown() override {
        SceneManager::instance().Reset();
        ContentLoader::SetTextCheck(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    static void Frame() {
        Time::BeginFrame(1.0 / 60, Time::realtimeSinceStartup() + 1.0 / 60);
        SceneManager::instance().Update();
        SceneManager::instance().LateUpdate();
        SceneManager::instance().EndOfFrame();
    }
};

Vector2 V(float x, float y) { return {x, y}; }
ProbeRect& RectOf(Node* n) { return *n->transformAs<ProbeRect>(); }
}  // namespace

TEST_F(ContentTest, TemplateWithStylesIncludesUsesAndReferences) {
    auto tpl = Template::Load("tests/ui/Panel");
    ASSERT_TRUE(tpl);
    Node* panel = Instantiate(tpl);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "panel(Clone)");
    EXPECT_NE(panel->transformAs<ProbeRect>(), nullptr);  // UI children make the root a UI node
    EXPECT_EQ(RectOf(panel).sizeDelta, V(800, 600));
    auto* image = panel->GetComponent<ProbeImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->tint, Color::FromHex("#F2B63D")->WithAlpha(0.5f));  // local style, token with alpha

    // The view attaches to the root, and its references point into this instance.
    auto* view = panel->GetComponent<ProbeView>();
    ASSERT_NE(view, nullptr);
    Node* ok = panel->Find("row/ok");
    Node* badge = panel->Find("row/badge");
    ASSERT_TRUE(ok && badge);
    EXPECT_EQ(view->okButton.get(), ok);
    EXPECT_EQ(view->badge.get(), badge);
    EXPECT_EQ(view->target.get(), ok->Find("caption")->GetComponent<ProbeLabel>());
    ASSERT_EQ(view->rows.size(), 2u);
    EXPECT_EQ(view->rows[1].get(), ok->Find("caption"));
    EXPECT_FLOAT_EQ(view->settings.speed, 2.5f);
    EXPECT_EQ(view->settings.target.get(), badge);

    // The included header, with an override, a style and its base.
    auto* heading = panel->Find("heading")->GetComponent<ProbeLabel>();
    EXPECT_EQ(heading->label, "Welcome");
    EXPECT_EQ(heading->count, 110);
    EXPECT_EQ(heading->tint, *Color::FromHex("#17233B"));
    EXPECT_EQ(RectOf(panel->Find("heading")).anchorMin, V(0.5f, 1));
    EXPECT_EQ(RectOf(panel->Find("heading")).anchoredPosition, V(0, -24));

    // Template instances: parameters, a dotted override and a shorthand on the instance root.
    auto* first = badge->Find("caption")->GetComponent<ProbeLabel>();
    EXPECT_EQ(first->label, "First");
    EXPECT_EQ(first->tint, *Color::FromHex("#F2B63D"));
    EXPECT_EQ(ok->Find("caption")->GetComponent<ProbeLabel>()->label, "OK");
    EXPECT_EQ(RectOf(ok).anchoredPosition.x, 120);
    auto& caption = RectOf(badge->Find("caption"));
    EXPECT_EQ(caption.anchorMin, V(0.5f, 0));
    EXPECT_EQ(caption.pivot, V(0.5f, 0));  // the anchor brings its pivot
    EXPECT_EQ(caption.anchoredPosition, V(0, 10));
    EXPECT_EQ(caption.sizeDelta, V(400, 80));
    auto& row = RectOf(panel->Find("row"));
    EXPECT_EQ(row.anchorMin, V(0, 0));
    EXPECT_EQ(row.anchorMax, V(1, 0));
    EXPECT_EQ(row.sizeDelta.x, 0);

    // Events bound in content call the operations and survive RemoveAllListeners.
    auto* button = panel->Find("button")->GetComponent<ProbeButton>();
    button->pressed.RemoveAllListeners();
    button->pressed.Invoke();
    button->valueChanged.Invoke(4);
    EXPECT_THAT(view->calls, ElementsAre("OnOk", "Take 4"));
    EXPECT_THAT(view->target->remembered, ElementsAre(7));

    // A second instance is independent of the first.
    Node* again = Instantiate(tpl);
    EXPECT_EQ(again->GetComponent<ProbeView>()->okButton.get(), again->Find("row/ok"));
}

// Screens come and go: a template nobody holds stays built, while a data asset nobody holds,
// which its users may change, is read again.
TEST_F(ContentTest, TemplatesStayLoadedWhenUnusedAndDataAssetsDoNot) {
    std::weak_ptr<Template> panel = Template::Load("tests/ui/Panel").std();
    ASSERT_FALSE(panel.expired());
    std::weak_ptr<ProbeLevel> level = DataAsset::Load<ProbeLevel>("tests/data/easy").std();
    ASSERT_FALSE(level.expired());
    Resources::UnloadUnusedAssets();
    ASSERT_FALSE(panel.expired());
    auto again = Template::Load("tests/ui/Panel");
    EXPECT_EQ(again.std(), panel.lock());
    Node* copy = Instantiate(again);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<ProbeView>()->okButton.get(), copy->Find("row/ok"));
    EXPECT_TRUE(level.expired());
    auto easy = DataAsset::Load<ProbeLevel>("tests/data/easy");
    ASSERT_TRUE(easy);
    EXPECT_EQ(easy->loadedCalls, 1);
}

TEST_F(ContentTest, SceneHooksRunInFileOrderBeforeAnyStart) {
    Scene* scene = SceneManager::instance().LoadScene("tests/ui/Table");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Table");
    EXPECT_EQ(&SceneManager::instance().activeScene(), scene);
    EXPECT_THAT(ProbeLog(), ElementsAre("first.OnCreated", "first.OnEnabled", "inner.OnCreated", "inner.OnEnabled",
                                        "second.OnCreated", "second.OnEnabled"));
    ProbeLog().clear();
    Frame();
    EXPECT_THAT(ProbeLog(), ElementsAre("first.OnStart", "inner.OnStart", "second.OnStart"));
    auto* rec = scene->Find("second")->GetComponent<ProbeRecorder>();
    EXPECT_EQ(rec->peer.get(), scene->Find("first"));
    EXPECT_EQ(scene->Find("second")->layer(), Layers::NameToLayer("UI"));
    EXPECT_TRUE(scene->Find("second")->CompareTag("Seat"));
}

TEST_F(ContentTest, ScenesLoadAdditivelyAndByName) {
    // Registrations last for the process, as static ones do.
    static int before = 0;
    before = 0;
    SceneManager::AddBeforeFirstSceneLoad([] { ++before; });
    Scene* table = SceneManager::instance().LoadScene("tests/ui/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(before, 1);
    std::filesystem::create_directories(temp / "scenes");
    std::ofstream(temp / "scenes/Extra.xml") << "<Scene><Node name=\"extra\"/></Scene>";
    Resources::SetRoots({temp.path().string(), SourcePath("content").string()});
    auto op = SceneManager::instance().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    Frame();
    ASSERT_TRUE(op->isDone());
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Extra");
    EXPECT_EQ(SceneManager::instance().sceneCount(), 2u);
    EXPECT_EQ(&SceneManager::instance().activeScene(), table);  // additive loads leave the active scene
    EXPECT_NE(SceneManager::instance().FindNode("extra"), nullptr);
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(SceneManager::instance().UnloadScene(*op->scene()));
    EXPECT_EQ(SceneManager::instance().FindNode("extra"), nullptr);
}

TEST_F(ContentTest, StyleFilesAreFoundAtAnyDepthThroughFileLinksButNotFolderLinks) {
    namespace fs = std::filesystem;
    auto write = [](const fs::path& file, const std::string& color, const std::string& value) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "<Styles><Color name=\"" << color << "\" value=\"" << value << "\"/></Styles>";
    };
    fs::path first = temp / "first", second = temp / "second", aside = temp / "aside";
    write(first / "a/b/c/deep.styles.xml", "walkDeep", "#112233");
    write(second / "a/b/c/deep.styles.xml", "walkDeep", "#445566");  // the first root's file wins
    write(second / "more/styles.xml", "walkSecond", "#778899");
    write(aside / "linked.styles.xml", "walkLinked", "#010203");
    write(aside / "folder/behind.styles.xml", "walkBehindFolderLink", "#040506");
    fs::create_symlink(aside / "linked.styles.xml", first / "linked.styles.xml");
    fs::create_symlink(aside / "folder", first / "folder");
    fs::create_symlink(first, first / "a/loop");  // would walk for ever if followed
    Resources::SetRoots({first.string(), second.string() + "/"});
    ContentLoader::instance().Reload();

    // Each file's colour is told by its red.
    auto red = [](std::string_view name) {
        auto c = ContentLoader::instance().FindColor(name);
        return c ? int(std::lround(c->r * 255)) : -1;
    };
    EXPECT_EQ(red("walkDeep"), 0x11);
    EXPECT_EQ(red("walkSecond"), 0x77);
    EXPECT_EQ(red("walkLinked"), 0x01);
    EXPECT_EQ(red("walkBehindFolderLink"), -1);
}

TEST_F(ContentTest, DataAssetsLoadByPathAndByFolder) {
    auto easy = DataAsset::Load<ProbeLevel>("tests/data/easy");
    ASSERT_TRUE(easy);
    EXPECT_EQ(easy->name(), "Easy");
    EXPECT_EQ(easy->depth, 2);
    EXPECT_THAT(easy->names, ElementsAre("north", "east"));
    ASSERT_EQ(easy->steps.size(), 2u);
    EXPECT_FLOAT_EQ(easy->steps[1].speed, 3);
    ASSERT_EQ(easy->rewards.size(), 2u);
    EXPECT_EQ(easy->rewards[1]->value(), 10);  // inline, polymorphic
    EXPECT_EQ(easy->loadedCalls, 1);
    ASSERT_TRUE(easy->shader);  // a shader by its path, as materials are
    EXPECT_EQ(easy->shader->name(), "UI/Default");
    EXPECT_EQ(DataAsset::Load<ProbeLevel>("tests/data/easy").get(), easy.get());  // shared
    auto all = DataAsset::LoadAll<ProbeLevel>("tests/data");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->depth, 9);
    auto copy = easy->CloneAs<ProbeLevel>();
    EXPECT_NE(copy.get(), easy.get());
    EXPECT_EQ(copy->rewards.size(), 2u);
    {
        ExpectErrors e("is a ProbeLevel, not a ProbeCoins");
        EXPECT_FALSE(DataAsset::Load<ProbeCoins>("tests/data/easy"));
    }
}

// Values read from text land in their own fields whatever order they are named in; a field's
// hook runs once it is set, and a property is set through its setter.
TEST_F(ContentTest, FieldsReadFromTextRunTheirHooksAndSetters) {
    std::filesystem::create_directories(temp / "tests/data");
    std::ofstream(temp / "tests/data/mixed.xml") << R"(<ProbeLevel depth="4" names="a" title="Deep">
  <steps>
    <item speed="2" order="1"/>
    <item order="2" speed="4"/>
    <item order="3"/>
    <item/>
  </steps>
  <rewards>
    <ProbeBonus weight="3" bonus="5"/>
    <ProbeBonus bonus="7" weight="9"/>
    <ProbeCoins amount="2" weight="4"/>
  </rewards>
</ProbeLevel>)";
    Resources::SetRoots({temp.path().string(), SourcePath("content").string()});
    auto mixed = DataAsset::Load<ProbeLevel>("tests/data/mixed");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->depth, 4);
    EXPECT_EQ(mixed->depthWrites, 1);
    EXPECT_EQ(mixed->title(), "Deep");
    EXPECT_THAT(mixed->titlesSet, ElementsAre("Deep"));
    ASSERT_EQ(mixed->steps.size(), 4u);
    const float speeds[] = {2, 4, 1, 1};
    const int orders[] = {1, 2, 3, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mixed->steps[i].speed, speeds[i]) << i;
        EXPECT_EQ(mixed->steps[i].order, orders[i]) << i;
    }
    // Fields of a class and of its base, named in either order, on an object whose base part
    // does not start where the object does.
    ASSERT_EQ(mixed->rewards.size(), 3u);
    const int weights[] = {3, 9, 4}, values[] = {5, 7, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mixed->rewards[i]->weight, weights[i]) << i;
        EXPECT_EQ(mixed->rewards[i]->value(), values[i]) << i;
    }
    auto* bonus = dynamic_cast<ProbeBonus*>(mixed->rewards[1].get());
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->tallied, 0);
}

// A class's own name field reads the name attribute as well, at the root and inline, and a
// clone keeps it.
TEST_F(ContentTest, TheNameAttributeFillsANameFieldToo) {
    std::filesystem::create_directories(temp / "tests/data");
    std::ofstream(temp / "tests/data/prize.xml") << R"(<ProbePrize name="Gold" weight="2"/>)";
    std::ofstream(temp / "tests/data/prizes.xml") << R"(<ProbeLevel name="Prizes">
  <rewards>
    <ProbePrize name="Silver"/>
    <ProbePrize weight="1"/>
    <ProbeCoins name="Coins" amount="3"/>
  </rewards>
</ProbeLevel>)";
    Resources::SetRoots({temp.path().string(), SourcePath("content").string()});
    auto gold = DataAsset::Load<ProbePrize>("tests/data/prize");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->name, "Gold");
    EXPECT_EQ(gold->Object::name(), "Gold");
    EXPECT_EQ(gold->weight, 2);
    EXPECT_EQ(gold->CloneAs<ProbePrize>()->name, "Gold");
    auto level = DataAsset::Load<ProbeLevel>("tests/data/prizes");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->rewards.size(), 3u);
    auto* silver = dynamic_cast<ProbePrize*>(level->rewards[0].get());
    auto* unnamed = dynamic_cast<ProbePrize*>(level->rewards[1].get());
    ASSERT_TRUE(silver && unnamed);
    EXPECT_EQ(silver->name, "Silver");
    EXPECT_EQ(silver->Object::name(), "Silver");
    EXPECT_EQ(unnamed->name, "");
    // A class without the field still takes the attribute as its object's name, and no problem.
    EXPECT_EQ(level->rewards[2]->name(), "Coins");
}

// ---- broken files: file, line and reason, never a crash

namespace {
struct BrokenCase {
    const char* name;
    const char* text;  // written as tests/broken/<name>.xml under a temporary root
    int line;
    const char* reason;
};

const BrokenCase kBroken[] = {
    {"unknownClass", "<Template>\n  <Lable/>\n</Template>", 2, "unknown class <Lable>"},
    {"unknownField", "<Template>\n\n  <ProbeLabel colour=\"red\"/>\n</Template>", 3,
     "unknown field \"colour\" of ProbeLabel"},
    {"badValue", "<Template>\n  <ProbeLabel count=\"many\"/>\n</Template>", 2, "count: \"many\" is not a whole number"},
    {"badColour", "<Template>\n  <ProbeLabel tint=\"chartreuse\"/>\n</Template>", 2,
     "tint: unknown colour \"chartreuse\""},
    {"dangling", "<Template>\n  <ProbeView okButton=\"#nowhere\"/>\n</Template>", 2,
     "okButton: no node named \"nowhere\""},
    {"required", "<Template>\n  <ProbeView/>\n</Template>", 2,
     "the required field \"okButton\" of ProbeView is not set"},
    {"requiredNumber", "<Template>\n  <ProbeSpan/>\n</Template>", 2,
     "the required field \"width\" of ProbeSpan is not set"},
    {"requiredInBase", "<Template>\n  <ProbeWideView/>\n</Template>", 2,
     "the required field \"okButton\" of ProbeWideView is not set"},
    {"missingAsset",
     "<Template>\n  <ProbeView okButton=\"#x\" level=\"tests/data/none\"/>\n  <Node name=\"x\"/>\n</Template>", 2,
     "level: missing ProbeLevel \"tests/data/none\""},
    {"missingTemplate", "<Template>\n  <Use template=\"tests/broken/absent\"/>\n</Template>", 2,
     "missing template \"tests/broken/absent\""},
    {"selfUse", "<Template>\n  <Use template=\"tests/broken/selfUse\"/>\n</Template>", 2,
     "the template \"tests/broken/selfUse\" uses itself"},
    {"unknownStyle", "<Template>\n  <ProbeLabel style=\"shouty\"/>\n</Template>", 2, "unknown style \"shouty\""},
    {"badOperation", "<Template>\n  <ProbeButton pressed=\"Explode\"/>\n</Template>", 2, "no operation \"Explode\""},
    {"notWellFormed", "<Template>\n  <ProbeLabel>\n</Template>", 3, ""},
    {"check", "<Template>\n  <ProbeLabel count=\"-1\"/>\n</Template>", 2, "ProbeLabel: count cannot be negative"},
    {"checkInBase", "<Template>\n  <ProbeCaption count=\"-1\"/>\n</Template>", 2,
     "ProbeCaption: count cannot be negative"},
    {"badAnchor", "<Template>\n  <ProbeLabel anchor=\"upwards\"/>\n</Template>", 2, "unknown anchor \"upwards\""},
    {"badLayer", "<Template>\n  <Node layer=\"Sky\"/>\n</Template>", 2, "unknown layer \"Sky\""},
    {"badParam",
     "<Template>\n  <Param name=\"text\" to=\"label.text\"/>\n  <ProbeLabel name=\"caption\"/>\n</Template>", 1,
     "the parameter \"text\" leads to nothing (\"label.text\")"},
    {"missingText", "<Template>\n  <ProbeLabel label=\"Game.NOT_THERE\"/>\n</Template>", 2,
     "missing text \"Game.NOT_THERE\""},
};
}  // namespace

class BrokenContentTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        std::filesystem::create_directories(temp / "tests/broken");
        for (auto& c : kBroken) std::ofstream(temp / (std::string("tests/broken/") + c.name + ".xml")) << c.text;
        Resources::SetRoots(
            {temp.path().string(), SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::SetTextCheck([](std::string_view key) { return !key.starts_with("Game.NOT"); });
    }
};

TEST_F(BrokenContentTest, ProblemsNameFileLineAndReason) {
    for (auto& c : kBroken) {
        std::string path = std::string("tests/broken/") + c.name;
        std::string file = (temp / (path + ".xml")).generic_string();
        try {
            ContentLoader::instance().LoadTemplate(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const ContentException& e) {
            EXPECT_THAT(e.message(), HasSubstr(file + ":" + std::to_string(c.line) + ": " + c.reason)) << c.name;
        }
    }
}

TEST_F(BrokenContentTest, LoadingThroughTheEngineLogsAndGoesOn) {
    {
        ExpectErrors e("unknown class <Lable>");
        EXPECT_FALSE(Template::Load("tests/broken/unknownClass"));
    }
    std::ofstream(temp / "tests/broken/scene.xml") << "<Scene>\n  <Node><Nope/></Node>\n</Scene>";
    Scene& before = SceneManager::instance().activeScene();
    {
        ExpectErrors e("scene.xml:2: unknown class <Nope>");
        EXPECT_EQ(SceneManager::instance().LoadScene("tests/broken/scene"), nullptr);
    }
    EXPECT_EQ(&SceneManager::instance().activeScene(), &before);  // a failed load leaves the scenes alone
}

// A required number that a file sets counts as set, even at the value it starts with.
TEST_F(BrokenContentTest, ARequiredNumberSetToWhatItStartsAtIsSet) {
    std::ofstream(temp / "tests/span.xml") << "<Template>\n  <ProbeSpan width=\"0\"/>\n</Template>";
    EXPECT_NO_THROW(ContentLoader::instance().LoadTemplate("tests/span"));
}

TEST_F(BrokenContentTest, CheckAllReportsEveryBrokenFile) {
    std::ofstream(temp / "tests/broken/fragment.xml") << "<Fragment>\n  <Nope/>\n</Fragment>";
    // The game's main scene is checked too: its managers reach the device's plug-ins as they are created.
    DesktopPlugins::Install();
    auto problems = ContentLoader::instance().CheckAll();
    std::set<std::string> files;
    for (auto& p : problems)
        if (p.file.find("tests/broken/") != std::string::npos) files.insert(std::filesystem::path(p.file).stem());
    EXPECT_EQ(files.size(), std::size(kBroken) + 1);
    EXPECT_TRUE(files.contains("fragment"));
}

// Loaded through the engine, a template's tree is made when it is first used. What can be seen
// without building it fails the load as before; the rest is reported, word for word, at first use.
TEST_F(BrokenContentTest, TheEngineReportsEachProblemAtLoadOrAtFirstUse) {
    const std::set<std::string> atFirstUse = {"dangling",       "required",     "requiredNumber",
                                              "requiredInBase", "missingAsset", "badOperation",
                                              "check",          "checkInBase",  "badParam"};
    for (auto& c : kBroken) {
        std::string path = std::string("tests/broken/") + c.name;
        std::string expected =
            (temp / (path + ".xml")).generic_string() + ":" + std::to_string(c.line) + ": " + c.reason;
        SCOPED_TRACE(c.name);
        if (!atFirstUse.contains(c.name)) {
            ExpectErrors e(expected);
            EXPECT_FALSE(Template::Load(path));
            continue;
        }
        auto tpl = Template::Load(path);
        ASSERT_TRUE(tpl);
        EXPECT_FALSE(tpl->built());
        {
            ExpectErrors e({expected, "Cannot instantiate the empty template"});
            EXPECT_EQ(Instantiate(tpl), nullptr);
        }
        EXPECT_TRUE(tpl->built());
        EXPECT_TRUE(tpl->empty());
        ExpectErrors once("Cannot instantiate the empty template");  // its problems are logged once
        EXPECT_EQ(Instantiate(tpl), nullptr);
    }
    // A template that uses one whose problems wait for its tree names them as it always did.
    std::ofstream(temp / "tests/broken/usesDangling.xml")
        << "<Template>\n  <Use template=\"tests/broken/dangling\"/>\n</Template>";
    try {
        ContentLoader::instance().LoadTemplate("tests/broken/usesDangling");
        ADD_FAILURE() << "usesDangling loaded";
    } catch (const ContentException& e) {
        EXPECT_THAT(e.message(), HasSubstr("usesDangling.xml:2: the template \"tests/broken/dangling\" is broken"));
        EXPECT_THAT(e.message(), HasSubstr("dangling.xml:2: okButton: no node named \"nowhere\""));
    }
}

namespace {
// Every node, component and field value of a tree, references by their paths.
std::string Describe(const Node& node, int depth = 0) {
    std::string out = std::string(depth * 2, ' ') + node.name() + (node.activeSelf() ? "" : " inactive") + " layer " +
                      std::to_string(node.layer()) + " tag " + node.tag() + "\n";
    node.ForEachComponent([&](Component& c) {
        out += std::string(depth * 2 + 1, ' ') + c.typeInfo().name();
        for (const FieldInfo* f : c.typeInfo().fields()) {
            void* owner = f->owner->Cast(&c);
            if (!owner || f->type->kind == FieldKind::Event) continue;
            BoxedValue box(*f->type);
            f->Read(owner, box.data());
            out += " " + f->name + "=" + FormatValue(*f->type, box.data());
        }
        out += "\n";
    });
    node.ForEachChild([&](Node& child) { out += Describe(child, depth + 1); });
    return out;
}
}  // namespace

// A tree made at first use is the one the load would have made: the styles, colour tokens, text
// check and content roots of the load hold, whatever is current by then.
TEST_F(BrokenContentTest, ATreeMadeAtFirstUseIsTheOneTheLoadWouldHaveMade) {
    std::filesystem::create_directories(temp / "tests/lazy");
    std::ofstream(temp / "tests/lazy/Screen.xml") << R"(<Template name="screen" class="ProbeImage" style="shaded">
  <Style name="shaded" tint="testGold/50"/>
  <ProbeView okButton="#ok" badge="#badge" rows="#badge;#ok/caption" level="tests/data/easy"/>
  <Include file="tests/ui/Header" heading.label="Game.LATER"/>
  <ProbeRow name="row" anchor="bottom-stretch" y="40">
    <Use name="badge" template="tests/ui/Badge" caption="First" shade="testGold"/>
    <Use name="ok" template="tests/ui/Badge" caption.label="Game.YES" x="120"/>
  </ProbeRow>
</Template>)";
    std::ofstream(temp / "tests/lazy/Heading.xml")
        << "<Template class=\"ProbeImage\" tint=\"testInk/50\">\n  <Include file=\"tests/ui/Header\"/>\n</Template>";
    ContentLoader::SetTextCheck([](std::string_view) { return true; });
    auto lazy = Template::Load("tests/lazy/Screen");
    auto heading = Template::Load("tests/lazy/Heading");
    ASSERT_TRUE(lazy && heading);
    EXPECT_FALSE(lazy->built());
    EXPECT_EQ(lazy->name(), "screen");
    auto eager = ContentLoader::instance().LoadTemplate("tests/lazy/Screen");

    // Another context: no text is known and the roots hold nothing.
    ContentLoader::SetTextCheck([](std::string_view) { return false; });
    const std::vector<std::string> elsewhere = {(temp / "elsewhere").string()};
    Resources::SetRoots(elsewhere);
    Node* screen = Instantiate(lazy);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->name(), "screen(Clone)");
    EXPECT_EQ(Resources::roots(), elsewhere);
    EXPECT_EQ(Describe(lazy->root()), Describe(eager->root()));
    auto* view = screen->GetComponent<ProbeView>();
    ASSERT_TRUE(view && view->level);
    EXPECT_EQ(view->level->depth, 2);
    EXPECT_EQ(view->okButton.get(), screen->Find("row/ok"));

    // The styles and tokens read at the load, even once the loader has forgotten them.
    ContentLoader::instance().Reload();
    Node* made = Instantiate(heading);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<ProbeImage>()->tint, Color::FromHex("#17233B")->WithAlpha(0.5f));
    EXPECT_EQ(made->Find("heading")->GetComponent<ProbeLabel>()->count, 110);
}

// Damaged copies of a real template: each either loads or fails with a content error, never worse.
TEST_F(BrokenContentTest, DamagedFilesNeverCrash) {
    std::ifstream in(SourcePath("content/tests/ui/Panel.xml"));
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(original.empty());
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int loaded = 0;
    for (int i = 0; i < 300; ++i) {
        std::string text = original;
        for (int cuts = 1 + static_cast<int>(next(3)); cuts > 0; --cuts) {
            size_t at = next(static_cast<uint32_t>(text.size()));
            size_t len = 1 + next(12);
            const char* junk[] = {"", "#", "\"", "<", "/>", "=", ";", "(", "#ok.", "Probe", "..", "x=\"1\""};
            text.replace(at, std::min(len, text.size() - at), junk[next(12)]);
        }
        std::ofstream(temp / "tests/broken/damaged.xml", std::ios::trunc) << text;
        try {
            ContentLoader::instance().LoadTemplate("tests/broken/damaged");
            ++loaded;
        } catch (const ContentException& e) {
            EXPECT_THAT(e.message(), HasSubstr("damaged.xml:")) << text;
        }
    }
    EXPECT_LT(loaded, 300);
}

namespace {
/// Loads another scene from inside its own update, as a button's handler would.
class SceneSwitcher : public Behaviour {
    CORVANE_OBJECT(SceneSwitcher, Behaviour)
  public:
    int updates = 0;

  protected:
    void OnUpdate() override {
        ++updates;
        SceneManager::instance().LoadScene("tests/ui/Table");
        updates += 10;  // still safe to touch after its own scene went away
    }
};
REFLECT(SceneSwitcher) {}
}  // namespace

TEST_F(ContentTest, LoadingASceneFromAnUpdateReplacesTheCaller) {
    Node* n = Node::Create("switcher");
    auto* s = n->AddComponent<SceneSwitcher>();
    Ref<SceneSwitcher> ref(s);
    Frame();
    EXPECT_FALSE(ref);
    ASSERT_NE(SceneManager::instance().FindNode("first"), nullptr);
    EXPECT_EQ(SceneManager::instance().sceneCount(), 1u);
    ProbeLog().clear();
    Frame();
    EXPECT_THAT(ProbeLog(), ElementsAre("first.OnStart", "inner.OnStart", "second.OnStart"));
}

// The worked example of the content guide, with the kit's button (only where the UI is linked in).
TEST_F(ContentTest, GuideExampleBindsKitButtons) {
    const TypeInfo* button = TypeInfo::Find("Button");
    if (!button || !TypeInfo::Find("RowLayout")) GTEST_SKIP() << "no UI classes in this executable";
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    auto tpl = Template::Load("tests/ui/Confirm");
    ASSERT_TRUE(tpl);
    Node* popup = Instantiate(tpl);
    auto* view = popup->GetComponent<ProbeView>();
    ASSERT_NE(view, nullptr);
    Node* alone = popup->Find("RowLayout/alone");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(view->okButton.get(), alone);
    // With the game linked in, the button's caption is a text key, which "Go alone" is not.
    if (!TypeInfo::Find("LocalizeText")) {
        FieldBinding text = FieldBinding::Bind(*alone->Find("label")->GetComponent(*TypeInfo::Find("Label")), "text");
        std::string caption;
        text.GetValue(&caption);
        EXPECT_EQ(caption, "Go alone");
    }
    for (const char* name : {"decline", "alone"}) {
        Component* b = popup->Find(std::string("RowLayout/") + name)->GetComponent(*button);
        const FieldInfo* onClick = button->FindField("onClick");
        auto* event = dynamic_cast<Event<>*>(onClick->type->asEvent(onClick->Address(onClick->owner->Cast(b))));
        ASSERT_NE(event, nullptr);
        event->Invoke();
    }
    EXPECT_THAT(view->calls, ElementsAre("OnOk", "Take 2"));
}
