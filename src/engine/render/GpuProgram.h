#pragma once
#include <cstddef>

#include "engine/base/Math.h"
#include "engine/render/Shader.h"

class Material;
class Texture;

/// The renderer's use of shader programs and GL state (cached, so that repeated states cost
/// nothing). Engine-internal: only render sources include it.
namespace GpuProgram {
/// Compiles the pass if needed; false (logged once) when it does not compile.
bool Compile(Shader& shader, ShaderPass& pass);
/// Makes the pass current with its GL state and every uniform set from the material, the
/// globals and the shader's defaults; `mainTexture` (when set) replaces `_MainTex`.
bool Use(Shader& shader, int pass, const Material* material, Texture* mainTexture, const Matrix4x4& viewProjection,
         const Matrix4x4& objectToWorld, bool colorWrite);
/// Forgets cached GL state (after others touched GL, or a new context).
void InvalidateState();
/// Deletes every compiled program.
void ReleaseAll(Shader& shader);
/// A software GL driver keeps a deleted texture's or target's storage while the state of its last
/// draw still names it, so that a large one freed and another made at once are both held. Called
/// after deleting a large one: a draw with no textures and nothing to rasterise makes it let go.
/// The caller's GL state is left as it was.
void LetGoOfDeletedStorage(size_t bytes);
/// The viewport's size, for `corvane_ScreenParams`.
void SetScreenParams(int width, int height);
void SetTime(float seconds);
/// Fragments with less alpha are dropped by shaders that read `corvane_AlphaClip`; set while a
/// graphic writes the stencil, so that a mask takes the shape of its picture, not of its quad.
void SetAlphaClip(float alpha);
/// Fallback shader for a material whose shader is missing or broken ("Hidden/Error").
Shader* ErrorShader();
/// "UI/Default", used by runs without a material.
Material* DefaultUIMaterial();
}  // namespace GpuProgram
