@shader ui/progression/Stripe
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _StripeColor color 1 1 1 0.35
@property _StripeAlpha float 0
@property _StripeWidth float 36
@property _StripeSpeed float 90
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _StripeColor;
uniform float _StripeAlpha;
uniform float _StripeWidth;
uniform float _StripeSpeed;
#ifdef CORVANE_VERTEX
out vec4 v_color;
out vec2 v_uv;
out vec2 v_world;
#else
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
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
    v_world = in_Position.xy;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
// Diagonal light bands slide along the fill while experience flows in; _StripeAlpha fades them.
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    float phase = (v_world.x + v_world.y - corvane_Time.y * _StripeSpeed) / _StripeWidth;
    float band = smoothstep(0.35, 0.5, fract(phase)) * (1.0 - smoothstep(0.85, 1.0, fract(phase)));
    c.rgb = mix(c.rgb, _StripeColor.rgb, band * _StripeColor.a * _StripeAlpha);
    out_Color = c;
}
