@shader ui/widgets/Flash
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _ColorAdd color 0 0 0 0
@property _ColorTint color 1 1 1 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ColorAdd;
uniform vec4 _ColorTint;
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
// The flash brightens (add) or tints (multiply) the picture's colour; its shape, the alpha, stays.
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    c.rgb = c.rgb * _ColorTint.rgb + _ColorAdd.rgb * c.a;
    out_Color = c;
}
