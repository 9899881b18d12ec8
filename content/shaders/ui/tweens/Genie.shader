@shader ui/tweens/Genie
@queue Transparent
@property _MainTex texture clear
@property _Color color 1 1 1 1
@property _XShapeCurveTex texture white
@property _StartRect vector 0 0 1 1
@property _EndRect vector 0.45 0 0.1 0.05
@property _TextureBounds vector 0 0 1 1
@property _ShapeWarpFactor float 0
@property _ScrollFactor float 0
@common
uniform sampler2D _MainTex;
uniform sampler2D _XShapeCurveTex;
uniform vec4 _Color;
uniform vec4 _StartRect;
uniform vec4 _EndRect;
uniform vec4 _TextureBounds;
uniform float _ShapeWarpFactor;
uniform float _ScrollFactor;
#ifdef CORVANE_VERTEX
out vec4 v_color;
#else
in vec4 v_color;
#endif
@pass Main
@blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
@cull Off
@ztest Always
@zwrite Off
@vertex
void main() {
    v_color = in_Color * _Color;
    gl_Position = corvane_MatrixVP * corvane_ObjectToWorld * vec4(in_Position, 1.0);
}
@fragment
// The profile texture is point sampled: read between its texels here, or the sides bend in steps.
float ShapeAt(float k) {
    float n = float(textureSize(_XShapeCurveTex, 0).x);
    float x = clamp(k, 0.0, 1.0) * n;
    float i = min(floor(x), n - 1.0);
    float a = texture(_XShapeCurveTex, vec2((i + 0.5) / n, 0.5)).r;
    float b = texture(_XShapeCurveTex, vec2((min(i + 1.0, n - 1.0) + 0.5) / n, 0.5)).r;
    return mix(a, b, x - i);
}

// The picture funnels from its own rectangle into the target: the sides bend toward the target's
// sides along the shape profile, and the picture slides down the funnel as it scrolls.
void main() {
    vec2 p = gl_FragCoord.xy / corvane_ScreenParams.xy;
    float startBottom = _StartRect.y;
    float startTop = _StartRect.y + _StartRect.w;
    bool below = _EndRect.y + _EndRect.w * 0.5 < startBottom + _StartRect.w * 0.5;
    // Funnel height: from the far side of the view to the near side of the target.
    float mouth = below ? _EndRect.y : _EndRect.y + _EndRect.w;
    float far = below ? startTop : startBottom;
    float span = far - mouth;
    if (abs(span) < 1e-5) discard;
    float k = (p.y - mouth) / span;            // 0 at the target, 1 at the far side of the view
    if (k < 0.0 || k > 1.0) discard;

    float bend = _ShapeWarpFactor * ShapeAt(k);
    float left = mix(_StartRect.x, _EndRect.x, bend);
    float right = mix(_StartRect.x + _StartRect.z, _EndRect.x + _EndRect.z, bend);
    float u = (p.x - left) / max(right - left, 1e-5);
    if (u < 0.0 || u > 1.0) discard;

    // Slide the picture toward the mouth; at full scroll it has passed into the target.
    float travel = abs(span);
    float offset = _ScrollFactor * travel;
    float v = below ? (p.y - (startBottom - offset)) / _StartRect.w
                    : (p.y - (startBottom + offset)) / _StartRect.w;
    if (v < 0.0 || v > 1.0) discard;

    vec2 uv = _TextureBounds.xy + vec2(u, v) * _TextureBounds.zw;
    out_Color = texture(_MainTex, uv) * v_color;
}
