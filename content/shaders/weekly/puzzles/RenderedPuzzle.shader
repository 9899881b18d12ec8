@shader weekly/puzzles/RenderedPuzzle
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _ScreenAmount color 0 0 0 0
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ScreenAmount;
#ifdef CORVANE_VERTEX
out vec2 v_uv;
#else
in vec2 v_uv;
#endif
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_uv = in_UV0;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    vec4 picture = texture(_MainTex, clamp(v_uv, 0.0, 1.0));
    // The brief lightening of a finished picture is a screen blend towards white.
    vec3 rgb = 1.0 - (1.0 - picture.rgb) * (1.0 - _ScreenAmount.rgb * _ScreenAmount.a);
    out_Color = vec4(rgb, picture.a) * _Color;
}
