@shader ui/eventshub/BadgeRecolor
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _EffectToggle float 0
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _EffectToggle;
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
    // Recoloured, the picture keeps its light and shade and takes the tier's metal: its brightness
    // runs from a dark shade of the tint up to the tint itself, and the highlights go towards white.
    float light = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec3 shade = mix(_Color.rgb * 0.35, _Color.rgb, smoothstep(0.0, 0.75, light));
    vec3 tinted = mix(shade, vec3(1.0), smoothstep(0.8, 1.0, light) * 0.6);
    vec3 rgb = mix(texel.rgb, tinted, clamp(_EffectToggle, 0.0, 1.0));
    vec4 color = vec4(rgb, texel.a * mix(1.0, _Color.a, clamp(_EffectToggle, 0.0, 1.0))) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
