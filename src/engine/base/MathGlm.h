#pragma once
// Conversions between the engine's value types and glm, for implementation files that compute
// with glm. Public headers use the engine's types.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Math.h"

inline glm::vec2 ToGlm(Vector2 v) { return {v.x, v.y}; }
inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline glm::vec4 ToGlm(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }
inline glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Vector2 FromGlm(glm::vec2 v) { return {v.x, v.y}; }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline Vector4 FromGlm(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
inline Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
