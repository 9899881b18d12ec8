#!/usr/bin/env python3
"""Writes the holiday event's pictures and the week definitions that name them: for each of the 53
weeks a round badge with the week's festive motif, the same badge in greys, a hub icon and a hub card
picture; for each motif a map ground and five decoration cards; the shared marker, icon shadow,
hub lock; then the definitions list in week order.

    holiday_event.py [--content DIR]      (default: content)

Pictures go to AssetBundles/Android/holiday_event/ and art/events/holiday/; the list goes to data/events/holiday/HolidayEventDefinitions.xml."""
import argparse
import colorsys
import math
import datetime
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUNDLE = "holiday_event"
INK = "#1F2233"
PAPER = "#FFF8EC"
MOTIFS = ["lantern", "snowflake", "heart", "pumpkin", "star", "leaf", "shell", "bell"]
WEEKS = 53


def hue(i, s=0.55, v=0.82):
    r, g, b = colorsys.hsv_to_rgb((i * 0.61803 + 0.05) % 1.0, s, v)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def grey(color):
    r, g, b = int(color[1:3], 16), int(color[3:5], 16), int(color[5:7], 16)
    y = int(0.3 * r + 0.59 * g + 0.11 * b)
    return "#%02X%02X%02X" % (y, y, y)


def motif(kind, c):
    """The motif in a 240 x 240 box."""
    s = f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"'
    if kind == "lantern":
        return (f'<path d="M120 30 V55" stroke="{INK}" stroke-width="6"/>'
                f'<path d="M80 60 H160 Q190 120 160 180 H80 Q50 120 80 60 Z" fill="{c}" {s}/>'
                f'<path d="M120 60 V180 M95 62 Q80 120 95 178 M145 62 Q160 120 145 178" fill="none" {s}/>'
                f'<path d="M110 180 V210 M130 180 V210" stroke="{INK}" stroke-width="5"/>')
    if kind == "snowflake":
        arms = "".join(f'<g transform="rotate({a} 120 120)"><path d="M120 120 V35 M120 60 L100 45 M120 60 L140 45 '
                       f'M120 85 L102 72 M120 85 L138 72" fill="none" stroke="{c}" stroke-width="12" '
                       f'stroke-linecap="round"/></g>' for a in range(0, 360, 60))
        return arms + f'<circle cx="120" cy="120" r="16" fill="{c}" {s}/>'
    if kind == "heart":
        return (f'<path d="M120 200 C40 140 30 90 60 65 C85 45 110 55 120 80 C130 55 155 45 180 65 C210 90 200 140 '
                f'120 200 Z" fill="{c}" {s}/>')
    if kind == "pumpkin":
        return (f'<ellipse cx="120" cy="135" rx="85" ry="65" fill="{c}" {s}/>'
                f'<path d="M120 72 Q95 135 120 198 Q145 135 120 72 M80 80 Q60 135 80 190 M160 80 Q180 135 160 190" '
                f'fill="none" {s}/><path d="M115 72 Q118 45 135 38" fill="none" stroke="{INK}" stroke-width="10"/>')
    if kind == "star":
        return (f'<path d="M120 30 L145 95 L212 97 L158 138 L178 205 L120 165 L62 205 L82 138 L28 97 L95 95 Z" '
                f'fill="{c}" {s}/>')
    if kind == "leaf":
        return (f'<path d="M50 190 Q40 70 190 45 Q200 170 50 190 Z" fill="{c}" {s}/>'
                f'<path d="M50 190 Q110 120 170 65" fill="none" {s}/>')
    if kind == "shell":
        ribs = "".join(f'<path d="M120 195 L{x} 70" fill="none" {s}/>' for x in (60, 90, 120, 150, 180))
        return (f'<path d="M120 195 L35 110 Q120 10 205 110 Z" fill="{c}" {s}/>{ribs}'
                f'<rect x="100" y="190" width="40" height="18" rx="6" fill="{c}" {s}/>')
    return (f'<path d="M120 40 Q70 45 70 120 V160 H170 V120 Q170 45 120 40 Z" fill="{c}" {s}/>'
            f'<path d="M50 165 H190" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
            f'<circle cx="120" cy="185" r="16" fill="{c}" {s}/>')


def svg(w, h, body, box="0 0 240 240"):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{box}">{body}</svg>'


def badge(i, greyed):
    """A rosette: a scalloped ring round the week's motif."""
    c, back = hue(i), hue(i + 2, 0.22, 0.98)
    if greyed:
        c, back = grey(c), grey(back)
    scallops = "".join(f'<circle cx="{120 + 100 * math.cos(k * 0.3927):.1f}" '
                       f'cy="{120 + 100 * math.sin(k * 0.3927):.1f}" r="18" fill="{c}"/>'
                       for k in range(16))
    return svg(256, 256, f'{scallops}<circle cx="120" cy="120" r="100" fill="{c}"/>'
                         f'<circle cx="120" cy="120" r="84" fill="{back}" stroke="{INK}" stroke-width="6"/>'
                         f'<g transform="translate(40 40) scale(0.667)">{motif(MOTIFS[i % len(MOTIFS)], c)}</g>')


def icon(i):
    c = hue(i)
    return svg(256, 256, f'<circle cx="120" cy="120" r="112" fill="{hue(i + 2, 0.3, 0.96)}" stroke="{INK}" '
                         f'stroke-width="8"/><g transform="translate(24 24) scale(0.8)">'
                         f'{motif(MOTIFS[i % len(MOTIFS)], c)}</g>')


def hub_background(i):
    a, b = hue(i, 0.30, 0.95), hue(i + 1, 0.50, 0.72)
    dots = "".join(f'<circle cx="{30 + 76 * (k % 7)}" cy="{28 + 64 * (k // 7)}" r="5" fill="{PAPER}" '
                   f'fill-opacity="0.6"/>' for k in range(21))
    return svg(512, 256, f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                         f'stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient></defs>'
                         f'<rect width="512" height="256" fill="url(#g)"/>{dots}'
                         f'<path d="M0 210 Q128 170 256 210 T512 210 V256 H0 Z" fill="{b}"/>', "0 0 512 256")


def ground(m):
    """A map ground for the motif: a soft vertical wash with scattered small motifs. The map drifts
    it up and down and repeats it, so the wash comes back to its first colour at the bottom edge and
    every motif stays clear of the edges: the repeats meet without a seam."""
    a, b = hue(m * 7, 0.18, 0.97), hue(m * 7 + 1, 0.30, 0.88)
    small = "".join(f'<g transform="translate({x} {y}) scale(0.16)" opacity="0.35">'
                    f'{motif(MOTIFS[m], hue(m * 7, 0.45, 0.85))}</g>'
                    for x, y in [(20, 40), (180, 120), (60, 230), (190, 330), (30, 420), (150, 470)])
    return svg(256, 512, f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
                         f'stop-color="{a}"/><stop offset="0.5" stop-color="{b}"/><stop offset="1" '
                         f'stop-color="{a}"/></linearGradient></defs>'
                         f'<rect width="256" height="512" fill="url(#g)"/>{small}', "0 0 256 512")


def decoration(m, k):
    """The k-th card face of a motif: the motif on a coloured field, each card its own colour."""
    c = hue(m * 7 + k * 3, 0.55, 0.85)
    return svg(256, 320, f'<rect x="6" y="6" width="228" height="288" rx="22" fill="{hue(m * 7 + k * 3, 0.18, 0.98)}" '
                         f'stroke="{INK}" stroke-width="6"/><g transform="translate(30 50) scale(0.75)">'
                         f'{motif(MOTIFS[(m + k) % len(MOTIFS)], c)}</g>', "0 0 240 300")


def marker():
    # Drawn in the marker template's shape, its point the pivot, so that the pin stands on the node's
    # marker spot above the level's number.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="160" viewBox="0 0 120 160" '
            f'data-pivot="0.5 0.025"><path d="M60 156 C36 116 10 92 10 58 A50 50 0 0 1 110 58 C110 92 84 116 60 156 Z" '
            f'fill="#D9483B" stroke="{INK}" stroke-width="6"/><circle cx="60" cy="58" r="24" fill="{PAPER}"/></svg>')


def shadow():
    return svg(256, 256, '<circle cx="120" cy="124" r="112" fill="#000000" fill-opacity="0.35"/>')


def locked():
    return svg(256, 256, f'<circle cx="120" cy="120" r="112" fill="#1F2233" fill-opacity="0.55"/>'
                         f'<rect x="82" y="110" width="76" height="60" rx="8" fill="{PAPER}" stroke="{INK}" '
                         f'stroke-width="6"/><path d="M96 110 V92 A24 24 0 0 1 144 92 V110" fill="none" '
                         f'stroke="{PAPER}" stroke-width="10"/>')


def sundays():
    """The Sunday that starts each week index, 1 to 52 of 2027, then the week before them."""
    first = datetime.date(2027, 1, 3)
    days = [first + datetime.timedelta(days=7 * k) for k in range(WEEKS - 1)]
    return days + [first - datetime.timedelta(days=7)]


def definition(i, sunday):
    c, light, dark = hue(i), hue(i + 2, 0.22, 0.98), hue(i, 0.6, 0.42)
    deep, gold = hue(i, 0.7, 0.30), "#F2B63D"
    m = i % len(MOTIFS)
    res = lambda name: f'_assetBundleName="{BUNDLE}" _resourceName="{name}"'
    decorations = "".join(f'<KivoHolidayDecorationResourcesContainer><decorationRevealedResourceDefinition '
                          f'{res(f"deco_{m}_{k}")}/></KivoHolidayDecorationResourcesContainer>' for k in range(5))
    return f"""    <KivoHolidayEventDefinition _definitionId="{sunday.strftime('%Y%m%d')}">
      <eventName key="Kivo.HOLIDAY_EVENT_NAME_{i:02d}"/>
      <_holidayEventAssets><KivoHolidayEventAssets _eventHubIconShadow="art/events/holiday/icon_shadow">
        <eventHubIconResourceDef {res(f"icon_{i:02d}")}/>
        <eventHubIconCompletedResourceDef {res(f"badge_{i:02d}")}/>
        <eventHubLockedResourceDef {res("locked")}/>
        <eventHubBackgroundResourceDef {res(f"hub_{i:02d}")}/>
        <playfieldButtonIconResourceDef {res(f"icon_{i:02d}")}/>
        <eventPromptIconResourceDef {res(f"icon_{i:02d}")}/>
        <badgeResourceDefinition {res(f"badge_{i:02d}")}/>
        <grayscaleBadgeResourceDefinition {res(f"badge_{i:02d}_grey")}/>
        <markerResourceDefinition {res("marker")}/>
        <decorationRevealedResources>{decorations}</decorationRevealedResources>
      </KivoHolidayEventAssets></_holidayEventAssets>
      <_holidayEventRewards _hasBadgeReward="true"/>
      <mapTheme><KivoHolidayEventMapTheme mapBackgroundColor="{dark}FF" mapPathColor="{light}FF"
          mapPathFilledColor="{gold}FF" StartColor="{gold}FF" nodeBaseColor="{PAPER}FF" nodeDarkColor="{deep}66"
          nodeOuterCircleColor="{c}FF" nodeOutlineColor="#8FA3B8FF" nodeOutlineFilledColor="#2FA866FF"
          nodeChallengeBaseColor="#FDE7E4FF" nodeChallengeDarkColor="#7A3B35FF" nodeChallengeOuterCircleColor="#D9483BFF"
          nodeChallengeOutlineColor="#B98A84FF" nodeChallengeOutlineFilledColor="#2FA866FF"
          decorationNodeCenterColor="{light}FF" decorationNodeIconLockedColor="#5B6E8FFF"
          decorationNodeIconUnlockedColor="#2FA866FF" decorationCardBackColor="{c}FF"
          decorationCardBackOutlineColor="{gold}FF" subheaderColor="{deep}FF" dividerColor="{gold}FF"
          progressionColor="{deep}FF" buttonColor="{PAPER}FF">
        <mapBackgroundResourceDefinition {res(f"ground_{m}")}/>
      </KivoHolidayEventMapTheme></mapTheme>
    </KivoHolidayEventDefinition>
"""


GOALS = [  # id, file, comment, difficulty, text key, stats, evaluated at game over
    (9101, "FinishOneRound", "win the game", "Easy", "HOLIDAY_GOAL_WIN_GAME",
     '<KivoGoalStatWinCount isProgressive="true" logicOp="GreaterThanOrEqual" target="1"/>', True),
    (9102, "TakeThreeTricks", "win the game, taking three tricks in a round", "Medium",
     "HOLIDAY_GOAL_WIN_GAME_TAKE_TRICKS",
     '<CorvaneGoalStatTricksWon useStatProgress="true" logicOp="GreaterThanOrEqual" target="3"/>', False),
    (9103, "FinishRoundNoHints", "win the game without a hint", "Medium", "HOLIDAY_GOAL_WIN_GAME_NO_HINTS",
     '<KivoGoalStatHints logicOp="LessThanOrEqual" target="0" ignoreDescriptionFormatParameter="true"/>'
     '<KivoGoalStatWinCount isProgressive="true" logicOp="GreaterThanOrEqual" target="1"/>', True),
]
PER_WEEK = 50
# Challenge levels play the goals the normal levels never do: a normal level within reach of a
# challenge level may not share its goal, and a challenge level may fall on any level.
CHALLENGE_GOALS = [9102]


def goal(g):
    gid, _, comment, difficulty, key, stats, at_end = g
    display = "DisplayDescription" if at_end else "DisplayStat"
    end = ' onlyEvaluateOnGameOver="true"' if at_end else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- A holiday level\'s goal: {comment}. -->\n'
            f'<KivoObjectiveGoal goalID="{gid}" objectiveHeaderDisplaySO="data/goals/objective/{display}" '
            f'difficulty="{difficulty}"{end}>\n  <displayFormatString key="Game.{key}"/>\n  <stats>\n    {stats}\n'
            f'  </stats>\n</KivoObjectiveGoal>\n')


def objective(deal, gid):
    return f'      <KivoHolidayEventDealObjective dealNumber="{deal}" goalId="{gid}"/>\n'


def events_data():
    """One block of levels a week index, the other goals in turn; tutorials and eased deals see a round
    through."""
    ids = [g[0] for g in GOALS if g[0] not in CHALLENGE_GOALS]
    normal = "".join(objective(400000 + 37 * n, ids[n % len(ids)]) for n in range(WEEKS * PER_WEEK))
    tutorial = "".join(objective(390000 + 11 * n, ids[0]) for n in range(3))
    easy = "".join(objective(395000 + 13 * n, ids[0]) for n in range(10))
    challenge = "".join(objective(398000 + 17 * n, CHALLENGE_GOALS[n % len(CHALLENGE_GOALS)]) for n in range(6))
    # The round rim of art/events/holiday; the first two tiers show the week's grey picture, tinted.
    badges = "".join(
        f'    <HolidayEventsSagaMapBadgeConfig badgeStatus="{name}" mapBadgeBorderSprite="art/events/holiday/badge_border"'
        f' mapBadgePathFillSprite="art/events/maps/nodes/badge_fill" mapBadgeLockedSprite="art/events/maps/nodes/badge_locked"'
        f' mapBadgeBorderShadow="art/events/maps/nodes/node_shadow" badgeColor="{color}"'
        f' badgeRecolorMode="{"RecolorUnlocked" if tier < 2 else "NoRecolor"}" shouldRecolorBorder="true"/>\n'
        for tier, (name, color) in enumerate([("FirstBadge", "#C98A4BFF"), ("SecondBadge", "#B8C2CCFF"),
                                              ("ThirdBadge", "#F2B63DFF"), ("FourthBadge", "#7FD1E0FF"),
                                              ("FifthBadge", "#E86FB8FF")]))
    library = ";".join(f"data/events/holiday/goals/{g[1]}" for g in GOALS)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- The holiday levels: Corvane's goals, one set of objectives ({PER_WEEK} levels a week, one block a week
     index), the badges' looks on the map and the badge celebration's timings. Written by
     tools/art/holiday_event.py. -->
<KivoHolidayEventsData objectiveGoalsLibrary="{library}"
    objectiveGoalsWithoutAutoComplete="data/events/holiday/goals/TakeThreeTricks">
  <objectiveGroups><KivoHolidayEventsObjectiveGroups objectivesBetweenDuplicates="3">
    <objectiveGroups>
      <KivoHolidayEventsObjectiveGroup objectives="data/events/holiday/goals/TakeThreeTricks"/>
    </objectiveGroups>
  </KivoHolidayEventsObjectiveGroups></objectiveGroups>
  <allEventObjectives><KivoHolidayEventsObjectives maxObjectivesPerWeek="{PER_WEEK}">
    <tutorialDealObjectives>
{tutorial}    </tutorialDealObjectives>
    <easyDealObjectives>
{easy}    </easyDealObjectives>
    <challengeDealObjectives>
{challenge}    </challengeDealObjectives>
    <allDealObjectives>
{normal}    </allDealObjectives>
  </KivoHolidayEventsObjectives></allEventObjectives>
  <sagaMapBadgeNodeConfig dimmerFadeInDuration="0.15" badgeFadeInDuration="0.3" badgeAppearDuration="0.6"
      holdDuration="1.35" moveToTabDuration="0.6" badgeFadeOutDuration="0.3" dimmerAlpha="0.7"
      appearTweenElasticity="2" minimumBadgeScale="0.05">
   <sagaMapBadgeConfigs>
{badges}   </sagaMapBadgeConfigs>
  </sagaMapBadgeNodeConfig>
</KivoHolidayEventsData>
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    out = os.path.join(args.content, "AssetBundles", "Android", BUNDLE)
    art = os.path.join(args.content, "art", "events", "holiday")
    data = os.path.join(args.content, "data", "events", "holiday")
    for d in (out, art, data):
        os.makedirs(d, exist_ok=True)

    def write(path, text):
        with open(path, "w") as f:
            f.write(text)

    for i in range(WEEKS):
        write(os.path.join(out, f"badge_{i:02d}.svg"), badge(i, False))
        write(os.path.join(out, f"badge_{i:02d}_grey.svg"), badge(i, True))
        write(os.path.join(out, f"icon_{i:02d}.svg"), icon(i))
        write(os.path.join(out, f"hub_{i:02d}.svg"), hub_background(i))
    for m in range(len(MOTIFS)):
        write(os.path.join(out, f"ground_{m}.svg"), ground(m))
        for k in range(5):
            write(os.path.join(out, f"deco_{m}_{k}.svg"), decoration(m, k))
    write(os.path.join(out, "marker.svg"), marker())
    write(os.path.join(out, "locked.svg"), locked())
    write(os.path.join(art, "icon_shadow.svg"), shadow())
    os.makedirs(os.path.join(data, "goals"), exist_ok=True)
    for g in GOALS:
        write(os.path.join(data, "goals", g[1] + ".xml"), goal(g))
    write(os.path.join(data, "HolidayEventsData.xml"), events_data())
    write(os.path.join(data, "HolidayEventDefinitions.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          "<!-- One holiday event a week, found by the date of its Sunday; entry i also stands for week index\n"
          "     i + 1 of any year. Written by tools/art/holiday_event.py. -->\n"
          "<KivoHolidayEventDefinitionCollectionSO>\n  <eventDefinitions>\n"
          + "".join(definition(i, d) for i, d in enumerate(sundays()))
          + "  </eventDefinitions>\n</KivoHolidayEventDefinitionCollectionSO>\n")


if __name__ == "__main__":
    main()
