@shader UI/Hsv
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _HsvHue float 0
@property _HsvSat float 1
@property _HsvBright float 1
@common
// A UI picture with its hue turned (degrees), its saturation and its brightness scaled; a brightness
// of 0 leaves a black silhouette in the picture's own shape.
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _HsvHue;
uniform float _HsvSat;
uniform float _HsvBright;
#ifdef CORVANE_VERTEX
out vec4 v_color;
out vec2 v_uv;
#else
in vec4 v_color;
in vec2 v_uv;
#endif
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_color = in_Color * _Color;
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
vec3 toHsv(vec3 c) {
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}
vec3 toRgb(vec3 c) {
    vec4 k = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + k.xyz) * 6.0 - k.www);
    return c.z * mix(k.xxx, clamp(p - k.xxx, 0.0, 1.0), c.y);
}
void main() {
    vec4 color = texture(_MainTex, v_uv) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    vec3 hsv = toHsv(color.rgb);
    hsv.x = fract(hsv.x + _HsvHue / 360.0);
    hsv.y = clamp(hsv.y * _HsvSat, 0.0, 1.0);
    hsv.z = clamp(hsv.z * _HsvBright, 0.0, 1.0);
    out_Color = vec4(toRgb(hsv), color.a);
}
