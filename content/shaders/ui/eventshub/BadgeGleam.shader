@shader ui/eventshub/BadgeGleam
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _EffectToggle float 0
@property _GleamColor color 1 0.96 0.85 0.85
@property _GleamWidth float 0.16
@property _GleamPeriod float 2.4
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _EffectToggle;
uniform vec4 _GleamColor;
uniform float _GleamWidth;
uniform float _GleamPeriod;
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
    v_color = in_Color;
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    vec4 texel = texture(_MainTex, v_uv);
    float light = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec3 shade = mix(_Color.rgb * 0.35, _Color.rgb, smoothstep(0.0, 0.75, light));
    vec3 tinted = mix(shade, vec3(1.0), smoothstep(0.8, 1.0, light) * 0.6);
    vec3 rgb = mix(texel.rgb, tinted, clamp(_EffectToggle, 0.0, 1.0));
    // A band of light sweeps across the badge from lower left to upper right, then rests a
    // moment before the next pass.
    float period = max(_GleamPeriod, 0.1);
    float phase = fract(corvane_Time.y / period) * 1.6 - 0.3;
    float across = (v_uv.x + v_uv.y) * 0.5;
    float band = 1.0 - smoothstep(0.0, max(_GleamWidth, 0.001), abs(across - phase));
    rgb = mix(rgb, _GleamColor.rgb, band * _GleamColor.a);
    vec4 color = vec4(rgb, texel.a) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
