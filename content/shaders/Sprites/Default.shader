@shader Sprites/Default
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _MainTex_ST vector 1 1 0 0
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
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
@ztest LEqual
@zwrite Off
@vertex
void main() {
    v_color = in_Color * _Color;
    v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    out_Color = texture(_MainTex, v_uv) * v_color;
}
