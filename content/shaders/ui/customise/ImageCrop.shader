@shader ui/customise/ImageCrop
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@property _MainTexHorizontalScale float 1
@property _MainTexVerticalScale float 1
@property _MainTexRotation float 0
@property _MainTexHorizontalOffset float 0
@property _MainTexVerticalOffset float 0
@property _FrameAspect float 1
@property _CornerRadius float 0
@property _BorderWidth float 0
@property _BorderColor color 1 1 1 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _MainTexHorizontalScale;
uniform float _MainTexVerticalScale;
uniform float _MainTexRotation;
uniform float _MainTexHorizontalOffset;
uniform float _MainTexVerticalOffset;
uniform float _FrameAspect;
uniform float _CornerRadius;
uniform float _BorderWidth;
uniform vec4 _BorderColor;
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
// The frame's UV runs 0..1; a point of it is moved by the offset, turned by whole quarters (clockwise
// as seen) and divided by the photo's size in frame units, which gives the photo's own UV. Identity
// lays the photo exactly over the frame; outside the photo the frame stays clear.
void main() {
    vec2 q = v_uv - 0.5 + vec2(_MainTexHorizontalOffset, _MainTexVerticalOffset);
    int quarter = int(mod(floor(_MainTexRotation / 90.0 + 0.5), 4.0));
    vec2 r = q;
    if (quarter == 1) r = vec2(-q.y, q.x);
    else if (quarter == 2) r = -q;
    else if (quarter == 3) r = vec2(q.y, -q.x);
    vec2 uv = r / vec2(_MainTexHorizontalScale, _MainTexVerticalScale) + 0.5;
    vec4 c = vec4(0.0);
    if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) c = texture(_MainTex, uv);
    // A card back keeps the card's shape: rounded corners and a paper edge, measured on the short side.
    if (_CornerRadius > 0.0 || _BorderWidth > 0.0) {
        vec2 p = (v_uv - 0.5) * vec2(1.0, _FrameAspect);
        vec2 halfSize = vec2(0.5, 0.5 * _FrameAspect);
        vec2 d = abs(p) - (halfSize - vec2(_CornerRadius));
        float outside = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - _CornerRadius;
        if (outside > 0.0) c = vec4(0.0);
        else if (outside > -_BorderWidth) c = _BorderColor;
    }
    out_Color = c * v_color;
}
