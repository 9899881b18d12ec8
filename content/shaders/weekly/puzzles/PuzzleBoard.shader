@shader weekly/puzzles/PuzzleBoard
@queue Transparent
@property _Color color 1 1 1 1
@property _BoardColor color 0.1 0.2 0.24 0.85
@common
uniform vec4 _Color;
uniform vec4 _BoardColor;
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
void main() {
    // Vertex colours are left out: the board and its frame are one flat colour each.
    out_Color = _BoardColor * _Color;
}
