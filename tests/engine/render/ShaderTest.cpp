/*
 * Checks that shader text parses into properties, passes and render state, that malformed text
 * raises a ContentException naming file and line, and that a material starts from its shader's
 * defaults. One sample text serves both the parsing and the material test, so an edit to it has to
 * suit both.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace {
// First sets neither blending nor depth writes and so shows what the Transparent queue implies,
// while Second states both.
const char* kGood = R"(@shader Test/Good
@queue Transparent
@property _MainTex texture black
@property _Color color 1 0.5 0.25
@property _Amount float 2
@common
uniform vec4 _Color;
@pass First
@cull Off
@vertex
void main() { gl_Position = vec4(in_Position, 1.0); }
@fragment
void main() { out_Color = _Color; }
@pass Second
@blend One One
@zwrite On
@vertex
void main() { gl_Position = vec4(in_Position, 1.0); }
@fragment
void main() { out_Color = vec4(1.0); }
)";
}

TEST(Shader, ParsesPropertiesPassesAndState) {
    auto s = Shader::Parse(kGood, "good.shader");
    EXPECT_EQ(s->name(), "Test/Good");
    EXPECT_EQ(s->renderQueue(), RenderQueue::Transparent);
    // Stops the test here on a wrong count, since both passes are indexed below.
    ASSERT_EQ(s->passCount(), 2);
    EXPECT_EQ(s->FindPass("Second"), 1);
    const auto& first = s->passes()[0];
    EXPECT_EQ(first.cull, CullMode::Off);
    EXPECT_TRUE(first.blend.enabled) << "transparent passes start blended";
    EXPECT_FALSE(first.zWrite);
    const auto& second = s->passes()[1];
    EXPECT_EQ(second.blend.src, BlendFactor::One);
    EXPECT_TRUE(second.zWrite);
    EXPECT_TRUE(s->HasProperty("_Amount"));
    EXPECT_FALSE(s->HasProperty("_Missing"));
    auto* color = s->FindProperty(Shader::PropertyToID("_Color"));
    ASSERT_TRUE(color);
    // The text gives three numbers, 1 0.5 0.25; the missing fourth comes out as 1.
    EXPECT_EQ(color->defaultValue, Vector4(1, 0.5f, 0.25f, 1));
}

TEST(Shader, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        // Looked for anywhere in the message. The pass without a fragment stage is reported at its
        // @pass line, 2, not at the end of the text.
        const char* where;
    } cases[] = {
        {"@shader A\n@pass\n@vertex\nvoid main(){}\n", "x.shader:2"},  // no fragment stage
        {"@shader A\n@bogus\n", "x.shader:2"},
        {"@shader A\n@property _X float nope\n", "x.shader:2"},
        {"@shader A\n@blend One One\n", "x.shader:2"},
        {"@shader A\nstray text\n", "x.shader:2"},
        {"@pass\n@vertex\nv\n@fragment\nf\n", "x.shader:1"},
    };
    for (auto& c : cases) {
        try {
            Shader::Parse(c.text, "x.shader");
            // Reached only when Parse accepts the text; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ContentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(Material, CopiesAreIndependentAndDefaultsComeFromTheShader) {
    auto s = Shader::Parse(kGood, "good.shader");
    auto a = Material::Create(s);
    EXPECT_EQ(a->GetFloat("_Amount"), 2.0f);
    EXPECT_EQ(a->color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(a->HasProperty("_MainTex"));
    a->SetFloat("_Amount", 3);
    // Copied after the change to 3, then set to 4: a still reading 3 shows the two share no
    // values.
    auto b = Material::Copy(*a);
    b->SetFloat("_Amount", 4);
    EXPECT_EQ(a->GetFloat("_Amount"), 3.0f);
    EXPECT_EQ(b->GetFloat("_Amount"), 4.0f);
    EXPECT_EQ(b->renderQueue(), RenderQueue::Transparent);
    uint64_t v = a->version();
    a->setColor(Color::white());
    // Only growth is asked for, not a step of one.
    EXPECT_GT(a->version(), v);
}
