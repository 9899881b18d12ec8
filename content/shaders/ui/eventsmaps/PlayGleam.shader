@shader ui/eventsmaps/PlayGleam
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _GleamColor color 1 1 0.92 0.55
@property _GleamWidth float 0.12
@property _GleamSpeed float 0
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _GleamColor;
uniform float _GleamWidth;
uniform float _GleamSpeed;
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
    vec3 rgb = texel.rgb;
    // With a speed above 0 a band of light passes across the button, left to right, and rests
    // a moment before the next pass; at 0 the button is plain.
    if (_GleamSpeed > 0.0) {
        float phase = fract(corvane_Time.y * _GleamSpeed) * 1.8 - 0.4;
        float across = v_uv.x * 0.8 + v_uv.y * 0.2;
        float band = 1.0 - smoothstep(0.0, max(_GleamWidth, 0.001), abs(across - phase));
        rgb = mix(rgb, _GleamColor.rgb, band * _GleamColor.a);
    }
    vec4 color = vec4(rgb, texel.a) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
