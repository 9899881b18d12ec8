@shader Unlit/Color
@queue Geometry
@property _Color color 1 1 1 1
@common
uniform vec4 _Color;
#ifdef CORVANE_VERTEX
out vec4 v_color;
#else
in vec4 v_color;
#endif
@pass Main
@vertex
void main() {
    v_color = in_Color * _Color;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    out_Color = v_color;
}
