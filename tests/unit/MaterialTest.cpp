// Material properties: kinds and conversions, what HasProperty sees, and copies for per-object use.
#include <gmock/gmock.h>

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Declares its uniforms both with and without a precision qualifier, because the HasProperty test
// relies on both forms being recognised.
Ref<Shader> SplashShader() {
    const std::string frag =
        "#version 300 es\nprecision highp float;\nuniform sampler2D _User_Painted_Texture;\n"
        "uniform highp float _Animation_Start_Time;\nuniform vec4 _Previous_Color_At_Start_Position;\n"
        "out vec4 o;\nvoid main() { o = vec4(_Animation_Start_Time); }\n";
    return std::make_shared<Shader>("Splash", std::vector<Shader::PassSource>{{"Quad.vert", "", "Splash.frag", frag}});
}

TEST(MaterialTest, PropertiesKeepTheirKindAndNumbersConvert) {
    Material m(SplashShader());
    m.SetFloat("_Speed", 2.75f);
    m.SetInt("_Should_Animate", 1);
    m.SetColor("_Tint", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetVector("_Point", {1, 2, 3, 4});
    EXPECT_EQ(m.GetFloat("_Speed"), 2.75f);
    // Reading a float as an integer drops the fraction: 2.75 gives 2, where rounding would give 3.
    EXPECT_EQ(m.GetInt("_Speed"), 2);
    EXPECT_EQ(m.GetFloat("_Should_Animate"), 1.f);
    EXPECT_EQ(m.GetVector("_Tint"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_Point"), Color(1, 2, 3, 4));
    // A name never set reads as zero, and a number read as a texture gives null, so neither lookup
    // fails.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.f);
    EXPECT_EQ(m.GetTexture("_Speed"), nullptr);

    auto t = Texture2D::Create(2, 2);
    m.SetTexture("_User_Painted_Texture", t);
    EXPECT_EQ(m.GetTexture("_User_Painted_Texture"), t);
    // The material still has the property after this; the getter has to notice that the texture is
    // gone.
    Destroy(t);
    EXPECT_EQ(m.GetTexture("_User_Painted_Texture"), nullptr) << "a destroyed texture reads as none";
}

TEST(MaterialTest, HasPropertySeesSetValuesAndTheShadersUniforms) {
    Material m(SplashShader());
    EXPECT_TRUE(m.HasProperty("_Animation_Start_Time"));  // with a precision qualifier
    EXPECT_TRUE(m.HasProperty("_Previous_Color_At_Start_Position"));
    // This is the beginning of a declared uniform's name, so a plain text search of the source
    // would wrongly accept it.
    EXPECT_FALSE(m.HasProperty("_Animation"));
    EXPECT_FALSE(m.HasProperty("_RenderTexture"));
    // Setting null still counts as setting, even though the shader declares no such uniform.
    m.SetTexture("_RenderTexture", nullptr);
    EXPECT_TRUE(m.HasProperty("_RenderTexture"));
}

TEST(MaterialTest, ACopyChangesIndependently) {
    Material shared(SplashShader());
    shared.SetFloat("_Speed", 1.f);
    Material own(shared);
    own.SetFloat("_Speed", 5.f);
    EXPECT_EQ(shared.GetFloat("_Speed"), 1.f);
    EXPECT_EQ(own.GetFloat("_Speed"), 5.f);
    // The shader is shared between the copies, while the values and the instance ID are separate.
    EXPECT_EQ(own.shader(), shared.shader());
    EXPECT_NE(own.GetInstanceID(), shared.GetInstanceID());
}

}  // namespace
}  // namespace tessery::testing
