@shader UI/Default
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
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
void main() {
    vec4 color = texture(_MainTex, v_uv) * v_color;
    if (color.a < corvane_AlphaClip) discard;
    out_Color = color;
}
