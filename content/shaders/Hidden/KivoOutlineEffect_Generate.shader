@shader Hidden/KivoOutlineEffect_Generate
@queue Overlay
@property _MainTex texture white
@property _OutlineSource texture clear
@property _TextureRect vector 0 0 1 1
@property _Target_TexelSize vector 1 1 0 0
@property _OutlineWidth float 1
@property _SampleOffset vector 0 0 0 0
@property _SampleCount float 1
@property _Cutout_Fade_Texels float -1
@property _Cutout_Inset_Texels float 0
@common
uniform sampler2D _MainTex;
uniform sampler2D _OutlineSource;
uniform vec4 _TextureRect;
uniform vec4 _Target_TexelSize;
uniform float _OutlineWidth;
uniform vec4 _SampleOffset;
uniform float _SampleCount;
uniform float _SampleWeights[64];
uniform float _Cutout_Fade_Texels;
uniform float _Cutout_Inset_Texels;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
// Where a buffer position falls on the source picture (outside 0..1: the margin around it).
vec2 SourceUV(vec2 uv) { return (uv - _TextureRect.xy) / _TextureRect.zw; }
float SourceAlpha(vec2 uv) {
    vec2 s = SourceUV(uv);
    if (s.x < 0.0 || s.y < 0.0 || s.x > 1.0 || s.y > 1.0) return 0.0;
    return texture(_OutlineSource, s).a;
}
const float FAR = 60000.0;
@pass Seed
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
// Each opaque texel seeds the field with its own position (in texels).
void main() {
    vec2 s = SourceUV(v_uv);
    float a = 0.0;
    if (s.x >= 0.0 && s.y >= 0.0 && s.x <= 1.0 && s.y <= 1.0) a = texture(_MainTex, s).a;
    vec2 here = v_uv / _Target_TexelSize.xy;
    out_Color = a > 0.5 ? vec4(here, 1.0, 1.0) : vec4(FAR, FAR, 0.0, 1.0);
}
@pass JumpFlood
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
// One jump along one axis: keep the nearest seed among this texel and its two jump partners.
void main() {
    vec2 here = v_uv / _Target_TexelSize.xy;
    vec2 step = floor(_SampleOffset.xy) * _Target_TexelSize.xy;
    vec4 best = texture(_MainTex, v_uv);
    float bestD = best.z > 0.5 ? distance(best.xy, here) : FAR;
    for (int i = -1; i <= 1; i += 2) {
        vec2 uv = v_uv + step * float(i);
        if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) continue;
        vec4 c = texture(_MainTex, uv);
        if (c.z < 0.5) continue;
        float d = distance(c.xy, here);
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    out_Color = best;
}
@pass Outline
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
// The solid band: full within the width of the shape, one texel of smoothing at its edge.
void main() {
    vec2 here = v_uv / _Target_TexelSize.xy;
    vec4 c = texture(_MainTex, v_uv);
    float d = c.z > 0.5 ? distance(c.xy, here) : FAR;
    float solid = clamp(_OutlineWidth - d + 0.5, 0.0, 1.0);
    out_Color = vec4(solid, 0.0, 0.0, 1.0);
}
@pass Blur
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
void main() {
    int n = int(ceil((_SampleCount + 1.0) * 0.5));
    bool even = mod(_SampleCount, 2.0) < 0.5;
    float sum = texture(_MainTex, v_uv).r * _SampleWeights[0];
    for (int i = 1; i < 64; ++i) {
        if (i >= n) break;
        // Even counts sit between texels: the taps straddle the centre by half a step.
        float at = even ? float(i) - 0.5 : float(i);
        vec2 o = _SampleOffset.xy * at;
        sum += (texture(_MainTex, v_uv + o).r + texture(_MainTex, v_uv - o).r) * _SampleWeights[i];
    }
    out_Color = vec4(sum, 0.0, 0.0, 1.0);
}
@pass Compose
@blend Off
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * vec4(in_Position, 1.0);
}
@fragment
// Two channels: brightness and coverage. The cutout clears the outline under the opaque picture,
// starting `inset` texels in and fading over `fade` texels towards the edge.
void main() {
    float coverage = texture(_MainTex, v_uv).r;
    if (_Cutout_Fade_Texels >= 0.0) {
        vec2 t = _Target_TexelSize.xy;
        float inside = SourceAlpha(v_uv);
        // The picture's alpha a few texels further in tells how deep this texel lies.
        float reach = max(_Cutout_Inset_Texels, 0.0);
        float deep = min(min(SourceAlpha(v_uv + vec2(reach, 0.0) * t), SourceAlpha(v_uv - vec2(reach, 0.0) * t)),
                         min(SourceAlpha(v_uv + vec2(0.0, reach) * t), SourceAlpha(v_uv - vec2(0.0, reach) * t)));
        float cut = _Cutout_Fade_Texels > 0.0 ? mix(inside, deep, 0.5) : inside;
        coverage *= 1.0 - clamp(cut, 0.0, 1.0);
    }
    out_Color = vec4(1.0, coverage, 0.0, 1.0);
}
