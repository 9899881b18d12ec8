#!/usr/bin/env python3
"""Writes the souvenir event's pictures and the data that names them: for each of the 53 weeks a
sticker, a stamp and a keychain of the week's destination (the three souvenirs), a hub icon and a
hub card picture; the token coin and its flare; then the definitions list in week order, the
objective schedule (one year of 53 weeks, 30 deals a week, tokens on cards the deal turns face up)
and the find-token goal.

    souvenir_event.py [--content DIR]      (default: content)

Pictures go to AssetBundles/Android/souvenir_event/ and art/events/souvenir/; the data goes to
data/events/souvenir/."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import travel_event as travel  # noqa: E402

ROOT = travel.ROOT
BUNDLE = "souvenir_event"
INK, PAPER, GOLD = travel.INK, travel.PAPER, "#E9B13B"
# The cards a token may sit on: the 24-card deck's Aces and Nines to Kings, as card ids.
TOKEN_CARDS = [1, 9, 10, 11, 12, 13, 14, 22, 23, 24, 25, 26, 27, 35, 36, 37, 38, 39, 40, 48, 49, 50, 51, 52]
GOAL_ID = 9101


def motif(i, c):
    return travel.motif(travel.MOTIFS[i % len(travel.MOTIFS)], c)


def sticker(i):
    """A die-cut round sticker: a white rim, the motif on the week's sky."""
    c, sky = travel.hue(i), travel.hue(i + 3, 0.25, 0.97)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="124" r="112" fill="#00000033"/>'
            f'<circle cx="120" cy="118" r="112" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="120" cy="118" r="94" fill="{sky}" stroke="{INK}" stroke-width="5"/>'
            f'<g transform="translate(36 34) scale(0.7)">{motif(i, c)}</g></svg>')


def keychain(i):
    """A rounded tag hanging from a metal ring, the motif on it."""
    c = travel.hue(i)
    tag = travel.hue(i + 5, 0.35, 0.95)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 240 240">'
            f'<circle cx="120" cy="30" r="22" fill="none" stroke="#9AA3B5" stroke-width="9"/>'
            f'<rect x="110" y="48" width="20" height="22" rx="4" fill="#9AA3B5" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M60 70 H180 Q200 70 200 90 V200 Q200 230 170 230 H70 Q40 230 40 200 V90 Q40 70 60 70 Z" '
            f'fill="{tag}" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="120" cy="84" r="6" fill="{INK}"/>'
            f'<g transform="translate(54 92) scale(0.55)">{motif(i, c)}</g></svg>')


def coin():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 120 120">'
            f'<circle cx="60" cy="60" r="54" fill="{GOLD}" stroke="{INK}" stroke-width="5"/>'
            '<circle cx="60" cy="60" r="40" fill="none" stroke="#FFF3C4" stroke-width="5"/>'
            # A compass rose, its north point red.
            '<path d="M60 60 L70 50 L60 26 L50 50 Z M60 60 L70 70 L94 60 L70 50 Z M60 60 L50 70 L60 94 L70 70 Z '
            f'M60 60 L50 50 L26 60 L50 70 Z" fill="{INK}"/>'
            '<path d="M60 60 L50 50 L60 26 Z" fill="#D9483B"/><path d="M60 60 L70 50 L60 26 Z" fill="#B8352A"/>'
            f'<circle cx="60" cy="60" r="5" fill="#FFF3C4" stroke="{INK}" stroke-width="2"/></svg>')


def flare():
    rays = "".join(f'<rect x="56" y="4" width="8" height="112" rx="4" fill="#FFFFFF" transform="rotate({a} 60 60)"/>'
                   for a in (0, 45, 90, 135))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 120 120">{rays}'
            '<circle cx="60" cy="60" r="26" fill="#FFFFFF" fill-opacity="0.85"/></svg>')


def definition(i):
    c, sky = travel.hue(i), travel.hue(i + 3, 0.25, 0.97)
    dark = travel.hue(i, 0.6, 0.45)
    head, sub = travel.bars(i)
    res = lambda name: f'_assetBundleName="{BUNDLE}" _resourceName="{name}_{i:02d}"'
    return f"""    <KivoTravelSouvenirEventDefinition _definitionId="{2001 + i}">
      <eventName key="Kivo.TRAVEL_EVENT_NAME_{i:02d}"/>
      <_travelSouvenirEventAssets><KivoTravelSouvenirEventAssets _eventHubIconShadow="art/events/travel/icon_shadow" _markerSprite="art/events/travel/marker">
        <eventHubIconResourceDef {res("icon")}/>
        <eventHubIconCompletedResourceDef {res("keychain")}/>
        <eventHubBackgroundResourceDef {res("hub")}/>
        <playfieldButtonIconResourceDef {res("icon")}/>
        <eventPromptIconResourceDef {res("icon")}/>
        <stickerResourceDefinition {res("sticker")}/>
        <stampsResourceDefinition {res("stamp")}/>
        <keychainResourceDefinition {res("keychain")}/>
      </KivoTravelSouvenirEventAssets></_travelSouvenirEventAssets>
      <mapTheme><KivoTravelSouvenirEventMapTheme mapBackgroundBaseColor="{sky}FF" mapBackgroundGradientColor="{c}FF"
          pathSegmentBaseColor="{dark}FF" mapBackgroundColor="{head}FF" subheaderColor="{sub}FF" dividerColor="{sky}FF"
          progressionColor="{dark}FF" buttonColor="{sky}FF">
        <propsResourceDefinition _assetBundleName="travel_event" _resourceName="props_{travel.WEEK_LOOK[i]}"/>
        <blockerSpriteResourceDefinition _assetBundleName="travel_event" _resourceName="blocker"/>
        <nodeConfigThemeData nodeBaseLockedColor="#B8B8B8FF" nodeBaseUnlockedColor="{c}FF"/>
        <eventHubWidgetTheme headerColor="{head}FF" footerColor="{dark}FF"/>
        <musicTrack audioClip="sounds/events/travel/map_theme" volume="0.6"/>
      </KivoTravelSouvenirEventMapTheme></mapTheme>
    </KivoTravelSouvenirEventDefinition>
"""


def tokens(week, deal):
    """Two or three token cards, spread over the deck by week and deal."""
    count = 2 + (week + deal) % 2
    start = (week * 7 + deal * 5) % len(TOKEN_CARDS)
    return ",".join(str(TOKEN_CARDS[(start + 8 * k) % len(TOKEN_CARDS)]) for k in range(count))


def schedule():
    weeks = []
    for week in range(53):
        deals = "".join(
            f'\n          <KivoTravelSouvenirEventDealObjective dealNumber="{500000 + week * 100 + deal}" '
            f'goalId="{GOAL_ID}" tokenCardsValue="{tokens(week, deal)}"/>' for deal in range(30))
        weeks.append(f"\n      <KivoTravelSouvenirWeeksEventObjectives>\n        <weekObjectives>{deals}\n"
                     "        </weekObjectives>\n      </KivoTravelSouvenirWeeksEventObjectives>")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- The souvenir levels' objectives by year, week and deal: a deal number, the find-token goal and\n"
            "     the cards that carry the tokens; written by tools/art/souvenir_event.py. -->\n"
            "<KivoTravelSouvenirEventObjectives>\n  <scheduledObjectives>\n"
            "    <KivoTravelSouvenirYearsEventObjectives>\n      <yearObjectives>"
            + "".join(weeks) + "\n      </yearObjectives>\n    </KivoTravelSouvenirYearsEventObjectives>\n"
            "  </scheduledObjectives>\n</KivoTravelSouvenirEventObjectives>\n")


GOAL = f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- A souvenir level's goal: turn every card that carries a token face up. The header counts the
     coins that have landed against the tokens of the deal. -->
<KivoDealObjectiveFindTravelTokenGoal goalID="{GOAL_ID}" objectiveHeaderDisplaySO="data/goals/objective/DisplayStat" difficulty="Easy">
  <displayFormatString key="Game.GOAL_FIND_SOUVENIR_TOKENS"/>
  <stats>
    <KivoDealObjectiveStatFindTravelTokens useStatProgress="true"/>
  </stats>
</KivoDealObjectiveFindTravelTokenGoal>
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    out = os.path.join(args.content, "AssetBundles", "Android", BUNDLE)
    art = os.path.join(args.content, "art", "events", "souvenir")
    data = os.path.join(args.content, "data", "events", "souvenir")
    for d in (out, art, data):
        os.makedirs(d, exist_ok=True)

    def write(path, text):
        with open(path, "w") as f:
            f.write(text)

    for i in range(53):
        write(os.path.join(out, f"sticker_{i:02d}.svg"), sticker(i))
        write(os.path.join(out, f"stamp_{i:02d}.svg"), travel.stamp(i, False))
        write(os.path.join(out, f"keychain_{i:02d}.svg"), keychain(i))
        write(os.path.join(out, f"icon_{i:02d}.svg"), travel.icon(i))
        write(os.path.join(out, f"hub_{i:02d}.svg"), travel.hub_background(i))
    write(os.path.join(art, "coin.svg"), coin())
    write(os.path.join(art, "flare.svg"), flare())
    write(os.path.join(data, "SouvenirEventDefinitions.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          "<!-- One souvenir event a week of the year, entry i for week index i + 1; written by "
          "tools/art/souvenir_event.py. -->\n"
          "<KivoTravelSouvenirEventDefinitionCollectionSO>\n  <eventDefinitions>\n"
          + "".join(definition(i) for i in range(53)) + "  </eventDefinitions>\n"
          "</KivoTravelSouvenirEventDefinitionCollectionSO>\n")
    write(os.path.join(data, "SouvenirEventObjectives.xml"), schedule())
    write(os.path.join(data, "FindSouvenirTokens.xml"), GOAL)
    write(os.path.join(data, "SouvenirMusicProvider.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<!-- Plays the active souvenir event\'s map music. -->\n'
          "<KivoTravelSouvenirEventsMusicProviderSO/>\n")


if __name__ == "__main__":
    main()
