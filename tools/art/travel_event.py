#!/usr/bin/env python3
"""Writes the travel event's pictures and the week definitions that name them: for each of the 53
weeks a stamp-shaped badge of its destination, the same badge in greys (shown until the week's third
badge) and a hub card picture; the shared marker, icon shadow, blocker board, badge node border and lock and the two message-box
pictures; then the definitions list in week order.

    travel_event.py [--content DIR]      (default: content)

Pictures go to AssetBundles/Android/travel_event/ (badge_NN, badge_NN_grey, icon_NN, hub_NN) and to
art/events/travel/ and "Images/Message Box Images/"; the list goes to
data/events/travel/TravelEventDefinitions.xml."""
import argparse
import colorsys
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUNDLE = "travel_event"
INK = "#17233B"
PAPER = "#FBF6EA"
GOLD = "#F2B63D"

# The week's destination: a motif drawn on the stamp.
MOTIFS = ["plane", "suitcase", "compass", "tower", "palm", "mountain", "ship", "balloon"]
# The look of each week's map props, by its destination (the props are map_strip.py's).
WEEK_LOOK = ("shore highland highland highland village village highland meadow shore village meadow meadow meadow shore "
             "shore meadow shore shore meadow meadow meadow shore meadow highland highland meadow shore shore highland "
             "highland highland village village shore meadow village village meadow highland village meadow highland "
             "village meadow shore shore meadow highland highland highland highland village highland").split()


def hue(i, s=0.55, v=0.80):
    r, g, b = colorsys.hsv_to_rgb((i * 0.61803) % 1.0, s, v)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def luminance(color):
    def channel(x):
        x = int(x, 16) / 255
        return x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4
    r, g, b = channel(color[1:3]), channel(color[3:5]), channel(color[5:7])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readable(i, s, v, text):
    """The week's hue at the brightest value under v that text of the given colour reads on (4.5:1)."""
    while v > 0.05 and contrast(hue(i, s, v), text) < 4.5:
        v -= 0.01
    return hue(i, s, v), v


def bars(i):
    """The map screen's header and footer, whose titles are paper, and the sub-header below it, whose
    level is gold: each a shade of the week's hue dark enough for its words."""
    head, v = readable(i, 0.55, 0.80, PAPER)
    sub, _ = readable(i, 0.6, min(0.45, v - 0.12), GOLD)
    return head, sub


def grey(color):
    r, g, b = int(color[1:3], 16), int(color[3:5], 16), int(color[5:7], 16)
    y = int(0.3 * r + 0.59 * g + 0.11 * b)
    return "#%02X%02X%02X" % (y, y, y)


def motif(kind, c):
    """The motif in a 240 x 240 box."""
    if kind == "plane":
        return (f'<path d="M40 130 L200 90 L210 100 L140 130 L170 190 L150 195 L110 140 L70 150 L60 175 L48 172 '
                f'L52 140 Z" fill="{c}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    if kind == "suitcase":
        return (f'<rect x="55" y="85" width="130" height="100" rx="16" fill="{c}" stroke="{INK}" stroke-width="6"/>'
                f'<path d="M95 85 V65 H145 V85" fill="none" stroke="{INK}" stroke-width="8"/>'
                f'<path d="M80 85 V185 M160 85 V185" stroke="{INK}" stroke-width="6"/>')
    if kind == "compass":
        return (f'<circle cx="120" cy="120" r="70" fill="{PAPER}" stroke="{INK}" stroke-width="6"/>'
                f'<path d="M120 60 L138 120 L120 180 L102 120 Z" fill="{c}" stroke="{INK}" stroke-width="5"/>')
    if kind == "tower":
        return (f'<path d="M120 40 L160 200 H80 Z" fill="{c}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M95 140 H145 M105 100 H135" stroke="{INK}" stroke-width="6"/>')
    if kind == "palm":
        return (f'<path d="M120 200 Q115 140 125 90" fill="none" stroke="{INK}" stroke-width="12"/>'
                f'<path d="M125 90 Q80 60 50 90 Q90 80 125 90 Q170 55 195 85 Q160 80 125 90" fill="{c}" '
                f'stroke="{INK}" stroke-width="5"/>')
    if kind == "mountain":
        return (f'<path d="M30 190 L100 70 L140 130 L165 100 L215 190 Z" fill="{c}" stroke="{INK}" stroke-width="6" '
                f'stroke-linejoin="round"/><path d="M85 95 L100 70 L115 95 Z" fill="{PAPER}"/>')
    if kind == "ship":
        return (f'<path d="M45 150 H195 L170 190 H70 Z" fill="{c}" stroke="{INK}" stroke-width="6"/>'
                f'<path d="M120 150 V55 L175 140 Z" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>')
    return (f'<circle cx="120" cy="95" r="55" fill="{c}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M95 145 L110 185 H130 L145 145" fill="none" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="105" y="180" width="30" height="20" fill="{INK}"/>')


def stamp(i, greyed):
    """A postage stamp with a perforated edge around the week's motif."""
    c = hue(i)
    sky = hue(i + 3, 0.25, 0.97)
    if greyed:
        c, sky = grey(c), grey(sky)
    holes = "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#00000000"/>' for x, y in [])
    perforation = []
    for k in range(11):
        t = 14 + k * 21.2
        perforation += [(t, 0), (t, 240), (0, t), (240, t)]
    cut = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="8" fill="black"/>' for x, y in perforation)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="-8 -8 256 256">'
            f'<defs><mask id="m"><rect x="-8" y="-8" width="256" height="256" fill="white"/>{cut}</mask></defs>'
            f'<g mask="url(#m)"><rect x="0" y="0" width="240" height="240" fill="{PAPER}"/></g>'
            f'<rect x="22" y="22" width="196" height="196" rx="6" fill="{sky}" stroke="{INK}" stroke-width="5"/>'
            f'<g transform="translate(30 24) scale(0.75)">{motif(MOTIFS[i % len(MOTIFS)], c)}</g>{holes}</svg>')


def icon(i):
    c = hue(i)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="120" r="112" fill="{hue(i + 3, 0.3, 0.95)}" stroke="{INK}" stroke-width="8"/>'
            f'<g transform="translate(24 24) scale(0.8)">{motif(MOTIFS[i % len(MOTIFS)], c)}</g></svg>')


def hub_background(i):
    a, b = hue(i, 0.35, 0.92), hue(i + 1, 0.45, 0.75)
    dots = "".join(f'<circle cx="{40 + 90 * (k % 6)}" cy="{30 + 70 * (k // 6)}" r="6" fill="{PAPER}" '
                   f'fill-opacity="0.5"/>' for k in range(18))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256" viewBox="0 0 512 256">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{a}"/>'
            f'<stop offset="1" stop-color="{b}"/></linearGradient></defs>'
            f'<rect width="512" height="256" fill="url(#g)"/>{dots}'
            f'<path d="M0 200 Q128 160 256 200 T512 200 V256 H0 Z" fill="{b}"/></svg>')


def marker():
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 120 120">'
            f'<path d="M60 112 C30 75 18 58 18 42 A42 42 0 0 1 102 42 C102 58 90 75 60 112 Z" fill="#E2574C" '
            f'stroke="{INK}" stroke-width="6"/><circle cx="60" cy="42" r="16" fill="{PAPER}"/></svg>')


def shadow():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            '<circle cx="120" cy="124" r="112" fill="#000000" fill-opacity="0.35"/></svg>')


def blocker():
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<rect x="30" y="70" width="180" height="90" rx="10" fill="#F2C14E" stroke="{INK}" stroke-width="8"/>'
            f'<path d="M50 70 L90 160 M110 70 L150 160 M170 70 L205 150" stroke="{INK}" stroke-width="14"/>'
            f'<path d="M60 160 V215 M180 160 V215" stroke="{INK}" stroke-width="12"/></svg>')


# The border is drawn 1.75 times the badge's size, so its ring sits within the inner 1/1.75 of the
# picture and wraps the badge rather than the whole entry.
def badge_border():
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="120" r="62" fill="none" stroke="#FFFFFF" stroke-width="9"/>'
            f'<circle cx="120" cy="120" r="67" fill="none" stroke="{INK}" stroke-width="2.5"/></svg>')


def badge_locked():
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="120" r="100" fill="#C9C9C9" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="82" y="110" width="76" height="60" rx="8" fill="#8A8A8A" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M96 110 V92 A24 24 0 0 1 144 92 V110" fill="none" stroke="{INK}" stroke-width="8"/></svg>')


def sky(gradient):
    if gradient:
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="512" viewBox="0 0 256 512">'
                '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF" '
                'stop-opacity="0"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0.85"/></linearGradient></defs>'
                '<rect width="256" height="512" fill="url(#g)"/></svg>')
    clouds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="46" ry="16" fill="#FFFFFF" fill-opacity="0.55"/>'
                     for x, y in [(50, 60), (200, 150), (90, 260), (210, 360), (60, 450)])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="512" viewBox="0 0 256 512">'
            f'<rect width="256" height="512" fill="#FFFFFF"/>{clouds}</svg>')


def replay():
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="120" r="100" fill="#7EC8E3" stroke="{INK}" stroke-width="8"/>'
            f'<path d="M75 120 A45 45 0 1 0 95 82" fill="none" stroke="{INK}" stroke-width="14"/>'
            f'<path d="M80 55 L100 90 L62 95 Z" fill="{INK}"/></svg>')


def definition(i):
    c, sky = hue(i), hue(i + 3, 0.25, 0.97)
    dark = hue(i, 0.6, 0.45)
    head, sub = bars(i)
    res = lambda name: f'_assetBundleName="{BUNDLE}" _resourceName="{name}_{i:02d}"'
    return f"""    <KivoTravelEventDefinition _definitionId="{1001 + i}">
      <eventName key="Kivo.TRAVEL_EVENT_NAME_{i:02d}"/>
      <_travelEventAssets><KivoTravelEventAssets _eventHubIconShadow="art/events/travel/icon_shadow" _markerSprite="art/events/travel/marker">
        <eventHubIconResourceDef {res("icon")}/>
        <eventHubIconCompletedResourceDef {res("badge")}/>
        <eventHubBackgroundResourceDef {res("hub")}/>
        <playfieldButtonIconResourceDef {res("icon")}/>
        <eventPromptIconResourceDef {res("icon")}/>
        <badgeResourceDefinition {res("badge")}/>
        <grayscaleBadgeResourceDefinition _assetBundleName="{BUNDLE}" _resourceName="badge_{i:02d}_grey"/>
      </KivoTravelEventAssets></_travelEventAssets>
      <_travelEventRewards _hasBadgeReward="true"/>
      <mapTheme><KivoTravelEventMapTheme mapBackgroundBaseColor="{sky}FF" mapBackgroundGradientColor="{c}FF"
          pathSegmentBaseColor="{dark}FF" mapBackgroundColor="{head}FF" subheaderColor="{sub}FF" dividerColor="{sky}FF"
          progressionColor="{dark}FF" buttonColor="{sky}FF">
        <propsResourceDefinition _assetBundleName="{BUNDLE}" _resourceName="props_{WEEK_LOOK[i]}"/>
        <blockerSpriteResourceDefinition _assetBundleName="{BUNDLE}" _resourceName="blocker"/>
        <nodeConfigThemeData nodeBaseLockedColor="#B8B8B8FF" nodeBaseUnlockedColor="{c}FF"/>
        <eventHubWidgetTheme headerColor="{head}FF" footerColor="{dark}FF"/>
        <musicTrack audioClip="sounds/events/travel/map_theme" volume="0.6"/>
      </KivoTravelEventMapTheme></mapTheme>
    </KivoTravelEventDefinition>
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    out = os.path.join(args.content, "AssetBundles", "Android", BUNDLE)
    art = os.path.join(args.content, "art", "events", "travel")
    boxes = os.path.join(args.content, "Images", "Message Box Images")
    data = os.path.join(args.content, "data", "events", "travel")
    for d in (out, art, boxes, data):
        os.makedirs(d, exist_ok=True)

    def write(path, text):
        with open(path, "w") as f:
            f.write(text)

    for i in range(53):
        write(os.path.join(out, f"badge_{i:02d}.svg"), stamp(i, False))
        write(os.path.join(out, f"badge_{i:02d}_grey.svg"), stamp(i, True))
        write(os.path.join(out, f"icon_{i:02d}.svg"), icon(i))
        write(os.path.join(out, f"hub_{i:02d}.svg"), hub_background(i))
    write(os.path.join(art, "marker.svg"), marker())
    write(os.path.join(art, "icon_shadow.svg"), shadow())
    write(os.path.join(art, "blocker.svg"), blocker())
    write(os.path.join(art, "badge_border.svg"), badge_border())
    write(os.path.join(art, "sky_base.svg"), sky(False))
    write(os.path.join(art, "sky_gradient.svg"), sky(True))
    write(os.path.join(out, "blocker.svg"), blocker())
    write(os.path.join(art, "badge_locked.svg"), badge_locked())
    write(os.path.join(boxes, "Img_Popup_Icon_MessageBox_city_constructionblocker.svg"), blocker())
    write(os.path.join(boxes, "Img_Popup_Icon_MessageBox_ReplayWinningDeal_.svg"), replay())
    write(os.path.join(data, "TravelEventDefinitions.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          "<!-- One travel event a week of the year, entry i for week index i + 1; written by "
          "tools/art/travel_event.py. -->\n"
          "<KivoTravelEventDefinitionCollectionSO>\n  <eventDefinitions>\n"
          + "".join(definition(i) for i in range(53)) + "  </eventDefinitions>\n</KivoTravelEventDefinitionCollectionSO>\n")


if __name__ == "__main__":
    main()
