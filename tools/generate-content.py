#!/usr/bin/env python3
"""Writes the default city's design data: content/fractions.json, content/abilities.json,
content/stations.json, content/city.json, content/tasks.json and content/upgrades.json, its sounds
and films: content/audio.json and content/videos.json, what the mayor says in the first-launch
tutorial: content/tutorial.json, and its mini-games: content/hiddenobjects.json,
content/cashfortrash.json, content/crates.json, content/cards.json and content/chapters.json.

The output is deterministic: identifiers are name-based UUIDs (version 5) of the asset's kind and
stable id, so re-running the script never changes a GUID that players' saves are keyed by. Never
rename an id below once a build has shipped; add new ones instead.

    tools/generate-content.py            # write the files
    tools/generate-content.py --check    # exit 1 when the committed files differ from the output,
                                         # saying which lines differ (make test runs this)
    tools/generate-content.py --report   # print the balance model's timeline (see content/README.md)
"""

import argparse
import difflib
import hashlib
import json
import math
import random
import sys
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

GUID_NAMESPACE = uuid.uuid5(uuid.NAMESPACE_URL, "civic-idle/content")


def guid(kind, name):
    return uuid.uuid5(GUID_NAMESPACE, f"{kind}:{name}").hex


def stable_random(*parts):
    """A generator seeded from names, so one zone's layout never shifts when another changes."""
    seed = int.from_bytes(hashlib.sha256("/".join(map(str, parts)).encode()).digest()[:8], "little")
    return random.Random(seed)


# --- Fractions ---------------------------------------------------------------------------------

FRACTIONS = [
    # id, display name, car skin
    ("recycling", "Recycling", "garbage_truck"),
    ("police", "Police", "police_car"),
    ("fire", "Fire Brigade", "fire_truck"),
    ("ambulance", "Ambulance", "ambulance"),
    ("cleaning", "Street Cleaning", "sweeper"),
    ("power", "Power Repair", "utility_van"),
]

ABILITIES = [
    ("TipsAfterSolvingProblem", "+{0}", "Tips of {0} after every solved problem"),
    ("MoreRevenueFromRecycling", "+{0}%", "Recycling pays {0}% more"),
    ("MoreRevenueFromArrests", "+{0}%", "Arrests pay {0}% more"),
    ("GarbageTrucksMoveFaster", "+{0}%", "Garbage trucks drive {0}% faster"),
    ("PoliceCarsMoveFaster", "+{0}%", "Police cars drive {0}% faster"),
]

# --- Stations, in zone order ---------------------------------------------------------------------
#
# Star rewards: ("slot", n) adds slots, ("gem", n) gems, ("x2",) doubles revenue. A station place
# gets one slot building per slot the station can ever have (1 + every slot reward).

def spread_stars(count, special, gems):
    """`count` stars: the rewards of `special` (star index -> rewards) where given, gems growing from
    `gems` to about twice as many on the others."""
    return [special.get(k, [("gem", int(gems * (1 + k / max(1, count - 1))) // 5 * 5 or 5)]) for k in range(count)]


STATIONS = [
    dict(id="recycling_1", fraction="recycling", index=1, maxLevel=20, coef=1.15,
         buy=3, rev=6, revC=1.12, up=8, upC=1.19, recycle=2.0, reduce=0.16, load=2.0,
         stars=[[("slot", 1)], [("gem", 5)], [("gem", 5)], [("x2",)], [("slot", 1), ("gem", 10)]]),
    dict(id="police_1", fraction="police", index=1, maxLevel=25, coef=1.2,
         buy=150, rev=20, revC=1.12, up=45, upC=1.18, recycle=2.5, reduce=0.25, load=2.5,
         stars=[[("slot", 1)], [("x2",)], [("gem", 10)], [("slot", 1)], [("x2",), ("gem", 15)]]),
    dict(id="fire_1", fraction="fire", index=1, maxLevel=30, coef=1.2,
         buy=2500, rev=150, revC=1.11, up=600, upC=1.16, recycle=3.0, reduce=0.25, load=3.0,
         stars=[[("slot", 1)], [("x2",)], [("gem", 10)], [("gem", 15)], [("slot", 1)], [("x2",), ("slot", 1)]]),
    dict(id="ambulance_1", fraction="ambulance", index=1, maxLevel=30, coef=1.2,
         buy=40e3, rev=1.2e3, revC=1.11, up=8e3, upC=1.16, recycle=3.0, reduce=0.2, load=3.0,
         stars=[[("slot", 1)], [("gem", 20)], [("gem", 10)], [("x2",)], [("gem", 15)], [("slot", 1), ("gem", 20)]]),
    dict(id="cleaning_1", fraction="cleaning", index=1, maxLevel=35, coef=1.2,
         buy=4e6, rev=12e3, revC=1.1, up=400e3, upC=1.12, recycle=3.5, reduce=0.22, load=3.5,
         stars=[[("slot", 1)], [("gem", 10)], [("x2",)], [("gem", 25)], [("gem", 10)], [("slot", 1)], [("gem", 15)],
                [("x2",), ("slot", 1)]]),
    dict(id="recycling_2", fraction="recycling", index=2, maxLevel=40, coef=1.2,
         buy=250e6, rev=150e3, revC=1.1, up=30e6, upC=1.105, recycle=3.5, reduce=0.08, load=3.5,
         stars=spread_stars(20, {0: [("slot", 1)], 8: [("x2",)], 13: [("slot", 1)], 19: [("x2",), ("gem", 30)]}, 10)),
    dict(id="power_1", fraction="power", index=1, maxLevel=52, coef=1.2,
         buy=8e9, rev=2e6, revC=1.1, up=0.9e9, upC=1.09, recycle=4.0, reduce=0.07, load=4.0,
         stars=spread_stars(26, {0: [("slot", 1)], 6: [("x2",)], 13: [("slot", 1)], 25: [("x2",), ("slot", 1)]}, 10)),
    dict(id="police_2", fraction="police", index=2, maxLevel=100, coef=1.2,
         buy=500e9, rev=30e6, revC=1.09, up=18e9, upC=1.085, recycle=4.0, reduce=0.036, load=4.0,
         stars=spread_stars(50, {0: [("slot", 1)], 8: [("x2",)], 20: [("slot", 1)], 49: [("x2",), ("gem", 50)]}, 15)),
    dict(id="fire_2", fraction="fire", index=2, maxLevel=50, coef=1.2,
         buy=160e12, rev=500e6, revC=1.09, up=800e9, upC=1.09, recycle=4.5, reduce=0.2, load=4.5,
         stars=[[("slot", 1)], [("gem", 10)], [("x2",)], [("gem", 60)], [("gem", 15)], [("slot", 1)], [("gem", 20)],
                [("gem", 25)], [("gem", 30)], [("x2",), ("slot", 1)]]),
]

REWARD_TYPES = {"slot": "StationSlot", "gem": "Gem", "x2": "x2Revenue"}
REWARD_ICONS = {"slot": "reward_slot", "gem": "reward_gem", "x2": "reward_x2"}
# What the player reads when a star is earned and under the next star's icons; {0} is the count. A slot
# comes with its own car, so the words say both.
REWARD_TEXTS = {"slot": ("+{0} car and slot", "+{0} cars and slots"), "gem": ("+{0} gem", "+{0} gems"),
                "x2": ("x2 revenue per job", "x2 revenue per job")}

# --- Task chain, in the order the player meets it ----------------------------------------------------
#
# ("buy", fraction, reward), ("upgrade", fraction, level, reward), ("resolve", fraction, count, reward).
# Buy and upgrade tasks follow the fraction's first station and offer "Go" until done. The first ones
# walk through the loop (buy, serve, upgrade, the police); later goals follow the zones as they open.
# Rewards are in gems, in step with the stations' star gems (5 to 60).

TASKS = [
    ("buy", "recycling", 2),
    ("resolve", "recycling", 5, 2),
    ("upgrade", "recycling", 5, 3),
    ("buy", "police", 5),
    ("resolve", "police", 10, 3),
    ("upgrade", "recycling", 10, 4),
    ("upgrade", "police", 10, 5),
    ("buy", "fire", 8),
    ("resolve", "fire", 20, 5),
    ("resolve", "recycling", 50, 5),
    ("upgrade", "fire", 15, 8),
    ("buy", "ambulance", 10),
    ("upgrade", "recycling", 20, 10),
    ("upgrade", "police", 25, 10),
    ("resolve", "ambulance", 40, 8),
    ("upgrade", "ambulance", 15, 10),
    ("buy", "cleaning", 15),
    ("resolve", "cleaning", 60, 10),
    ("upgrade", "fire", 30, 15),
    ("upgrade", "cleaning", 20, 15),
    ("buy", "power", 20),
    ("resolve", "power", 100, 15),
    ("upgrade", "power", 25, 20),
    ("resolve", "police", 300, 20),
    ("upgrade", "cleaning", 35, 25),
    ("upgrade", "power", 40, 30),
]

# Short names, so that a row's title fits beside its button.
TASK_NAMES = {"recycling": "Recycling", "police": "Police", "fire": "Fire", "ambulance": "Ambulance",
              "cleaning": "Cleaning", "power": "Power"}

RESOLVE_TEXTS = {
    "recycling": "Collect {} recycling bags",
    "police": "Answer {} police calls",
    "fire": "Put out {} fires",
    "ambulance": "Bring {} patients to care",
    "cleaning": "Sweep {} streets",
    "power": "Repair {} power faults",
}

# --- City ------------------------------------------------------------------------------------------

ZONES = [
    # name, station id, area that gates it (or None)
    ("Old Town", "recycling_1", None),
    ("Market Square", "police_1", None),
    ("Riverside", "fire_1", None),
    ("Hospital Hill", "ambulance_1", None),
    ("Garden District", "cleaning_1", "old_bridge"),
    ("Mill Quarter", "recycling_2", None),
    ("Harbor", "power_1", "harbor_tunnel"),
    ("Uptown", "police_2", None),
    ("Skyline Heights", "fire_2", "skyline_gate"),
]

AREAS = [
    # id, cost, stations that must be at their maximum level, zone it opens
    ("old_bridge", 2e6, ["fire_1", "ambulance_1"], "Garden District"),
    ("harbor_tunnel", 10e9, ["cleaning_1", "recycling_2"], "Harbor"),
    ("skyline_gate", 50e15, ["power_1", "police_2"], "Skyline Heights"),
]

LOCATIONS_PER_ZONE = [9, 9, 10, 10, 10, 10, 10, 10, 11]
PROBLEM_DURATION = 30.0

CAR_SPEED = 4.0

# Street grid: three two-way avenues (x = -4.5, 0, 4.5) and a street every 5 units of y. Road
# segments sit every 1.5 units along the streets and every 2.5 units along the avenues, so that a
# car's path bends only at crossings. Grid index (i, j): x = -4.5 + 1.5 i, y = 2.5 j; streets have
# even j, avenues are i in {0, 3, 6}. Zone k owns rows j = 4k .. 4k + 3 (the last zone also the top
# street). Each zone's middle street is one-way, alternating east and west.
COLUMNS = 7
AVENUES = (0, 3, 6)
ZONE_HEIGHT = 10.0
ROW_STEP = 1.5
ROW_HEIGHT = 2.5
X0 = -4.5
HOUSE_OFFSET = 0.9

# The camera's world limits: the city's bounds and a small margin. Across, the outermost things are
# the hidden-objects event's hiding places at x = +-6.2; up and down, the bottom street (y = 0) and
# the top one (y = ZONE_HEIGHT * zone count), each half a road (0.5) wide on either side.
CITY_HALF_WIDTH = 7.0
CITY_MARGIN_Y = 1.5  # from a street's centre line: half the road, then one unit of grass
# Zoom as half the visible height, set for a 9:16 portrait screen, where the view is 1.125 x that wide.
# In far: one block (4.5 wide between avenues) across the screen at the comfortable band's near edge
# (the gestures' zoom offset, 0.5, inside the limit). Out far: the whole limit's width at the far edge.
# At the start: the first zone's width with its outer houses (to x = +-5.95), resting on its bottom edge.
CAMERA_MIN_SIZE = 4.0
CAMERA_MAX_SIZE = 13.0
CAMERA_START_SIZE = 10.75
CAMERA_Z = -10.0
HOUSE_HALF_WIDTH = 0.55  # the houses are drawn 1.1 wide
PORTRAIT_ASPECT = 9 / 16
GESTURE_ZOOM_OFFSET = 0.5  # WorldMapCameraPinchZoom's default


def view_width(size):
    return 2 * size * PORTRAIT_ASPECT


assert view_width(CAMERA_MAX_SIZE - GESTURE_ZOOM_OFFSET) >= 2 * CITY_HALF_WIDTH, "cannot zoom out to the city's width"
assert ROW_STEP * 3 <= view_width(CAMERA_MIN_SIZE + GESTURE_ZOOM_OFFSET) < 2 * ROW_STEP * 3, "zoomed in, not one block"
assert CAMERA_MIN_SIZE + GESTURE_ZOOM_OFFSET <= CAMERA_START_SIZE <= CAMERA_MAX_SIZE - GESTURE_ZOOM_OFFSET
assert view_width(CAMERA_START_SIZE) / 2 >= -X0 + HOUSE_OFFSET + HOUSE_HALF_WIDTH, "the first zone's outer houses are cut"

# Rivers run between these zone bands; only the middle avenue crosses (the bridge or tunnel of the
# area placement that gates the zone above).
RIVER_BELOW_ZONE = {4, 6, 8}


def xy(i, j):
    return [round(X0 + ROW_STEP * i, 3), round(ROW_HEIGHT * j, 3)]


def seg_id(i, j):
    return f"r_{i}_{j}"


def node_exists(i, j, top_j):
    if j < 0 or j > top_j or i < 0 or i >= COLUMNS:
        return False
    if j % 2 == 0:
        return True
    if i not in AVENUES:
        return False
    # Below a river only the middle avenue goes on.
    if j % 4 == 3 and (j + 1) // 4 in RIVER_BELOW_ZONE and i != 3:
        return False
    return True


def build_roads(zone_count):
    top_j = 4 * zone_count
    nodes = {}
    for j in range(top_j + 1):
        for i in range(COLUMNS):
            if node_exists(i, j, top_j):
                nodes[(i, j)] = []

    def link(a, b):
        if a in nodes and b in nodes and b not in nodes[a]:
            nodes[a].append(b)

    for (i, j) in nodes:
        if j % 2 == 0:
            one_way = j % 4 == 2
            east = (j // 4) % 2 == 0
            if not one_way or east:
                link((i, j), (i + 1, j))
            if not one_way or not east:
                link((i, j), (i - 1, j))
        if i in AVENUES:
            link((i, j), (i, j + 1))
            link((i, j), (i, j - 1))
    return nodes


def zone_of_row(j, zone_count):
    return min(j // 4, zone_count - 1)


def station_block(k):
    """The block of zone k's station lot: (left avenue index, bottom street j)."""
    left = 0 if k % 2 == 0 else 3
    bottom = 4 * k + (0 if (k // 2) % 2 == 0 else 2)
    return left, bottom


def build_zone(k, name, station, area, nodes, zone_count):
    rnd = stable_random("zone", name)
    block_i, block_j = station_block(k)
    block_x = X0 + ROW_STEP * block_i
    block_y = ROW_HEIGHT * block_j
    block_width = ROW_STEP * 3

    segments = []
    for (i, j), neighbours in sorted(nodes.items(), key=lambda item: (item[0][1], item[0][0])):
        if zone_of_row(j, zone_count) != k:
            continue
        segments.append({
            "id": seg_id(i, j),
            "position": xy(i, j),
            "neighbors": [seg_id(*n) for n in neighbours],
        })
    zone_positions = {s["id"]: s["position"] for s in segments}

    def nearest(point):
        best, best_d = None, math.inf
        for s in segments:
            d = math.dist(point, s["position"])
            if d < best_d:
                best, best_d = s["id"], d
        return best

    slot_count = 1 + sum(r[1] for star in station["stars"] for r in star if r[0] == "slot")
    slots = []
    for n in range(slot_count):
        x = round(block_x + 0.6 + 0.8 * n, 3)
        stop = [x, round(block_y + 0.7, 3)]
        slots.append({
            "animationType": f"Station{n % 3 + 1}",
            "position": [x, round(block_y + 1.6, 3)],
            "carStopPoint": stop,
            "road": nearest(stop),
            "coinsSpawnPoint": [x, round(block_y + 2.4, 3)],
        })
    station_place = {
        "station": station["id"],
        "position": [round(block_x + block_width / 2, 3), round(block_y + 3.6, 3)],
        "isTutorialStation": k == 0,
        "slots": slots,
    }

    def in_station_block(p):
        return block_x - 0.01 < p[0] < block_x + block_width + 0.01 and block_y < p[1] < block_y + 5

    # Houses stand beside the street points between crossings, never on the station's lot.
    candidates = []
    for s in segments:
        (x, y) = s["position"]
        i = round((x - X0) / ROW_STEP)
        j = round(y / ROW_HEIGHT)
        if j % 2 == 0 and i in AVENUES:
            continue
        if j % 2 == 0:
            if j == 4 * zone_count:
                sides = [[x, y - HOUSE_OFFSET]]  # the city's top street: houses below it, under the cloud
            elif j % 4 == 0:
                sides = [[x, y + HOUSE_OFFSET]]  # a zone's bottom street: houses on the zone's own side
            else:
                sides = [[x, y + HOUSE_OFFSET], [x, y - HOUSE_OFFSET]]
        elif i == 3:
            sides = [[x - HOUSE_OFFSET, y], [x + HOUSE_OFFSET, y]]
        else:
            sides = [[x + (HOUSE_OFFSET if i == 6 else -HOUSE_OFFSET), y]]
        sides = [p for p in sides if not in_station_block(p) and not (j == block_j and in_station_block([x, y + 0.5]))]
        if sides:
            candidates.append((s["id"], [x, y], sides[rnd.randrange(len(sides))]))
    rnd.shuffle(candidates)
    count = LOCATIONS_PER_ZONE[k]
    if len(candidates) < count:
        sys.exit(f"zone {name}: only {len(candidates)} house places for {count} locations")
    chosen = sorted(candidates[:count], key=lambda c: (c[1][1], c[1][0]))
    slug = name.lower().replace(" ", "_")
    locations = [{
        "id": f"{slug}_{n + 1}",
        "position": [round(house[0], 3), round(house[1], 3)],
        "carStopPoint": stop,
        "problemDuration": PROBLEM_DURATION,
    } for n, (_, stop, house) in enumerate(chosen)]

    hidden = hiding_places(k, (block_i, block_j), rnd)

    zone = {
        "name": name,
        "unlockedByStart": k == 0,
        "prerequisite": None if k == 0 else ZONES[k - 1][0],
        "unlockAreaPlacement": area,
        "cloud": None if k == 0 else {
            "animation": "cloud",
            "position": [0.0, round(ZONE_HEIGHT * k + ZONE_HEIGHT / 2, 3)],
            "size": [15.0, 10.5],
        },
        "hiddenObjectLocations": hidden,
        "roadSegments": segments,
        "stationPlace": station_place,
        "locations": locations,
    }
    assert all(loc["carStopPoint"] in zone_positions.values() for loc in locations)
    return zone


# The hidden-objects event puts one object on every hiding place of the unlocked zones. A block's
# free middle (clear of the houses along its streets and avenues) takes one or two, the grass strips
# outside the avenues (x = +-6.2, beyond the outer houses) one or two more. The first zone needs
# enough for the tutorial board (a kind three times among the four kinds one zone draws: 9), the
# first two together enough for a board over seven kinds (15); the content check refuses fewer.
HIDING_PLACES_PER_ZONE = [10, 5, 4, 4, 4, 4, 4, 4, 4]
BLOCK_SPOTS = [(-0.45, -0.35), (0.45, 0.45)]  # two spots of a block's middle, from its centre
EDGE_X = 6.2


def hiding_places(k, station_block_at, rnd):
    """Zone k's hiding places: block middles first (the station's block has none), then the edges."""
    count = HIDING_PLACES_PER_ZONE[k]
    blocks = [b for b in ((0, 4 * k), (3, 4 * k), (0, 4 * k + 2), (3, 4 * k + 2)) if b != station_block_at]
    per_block = 2 if count > len(blocks) + 2 else 1
    places = []
    for spot in BLOCK_SPOTS[:per_block] if per_block == 2 else [(0.0, 0.0)]:
        for bi, bj in blocks:
            cx = X0 + ROW_STEP * bi + ROW_STEP * 1.5 + spot[0] + rnd.uniform(-0.25, 0.25)
            cy = ROW_HEIGHT * bj + 2.6 + spot[1] + rnd.uniform(-0.2, 0.2)
            places.append([round(cx, 3), round(cy, 3)])
    edges = [(EDGE_X if (k + n) % 2 == 0 else -EDGE_X, ZONE_HEIGHT * k + (3.0 if n < 2 else 7.5)) for n in range(4)]
    for x, y in edges:
        if len(places) >= count:
            break
        places.append([x, round(y + rnd.uniform(-0.5, 0.5), 3)])
    assert len(places) == count, f"zone {k}: {len(places)} hiding places for {count}"
    return places


def camera_limit(top):
    """The camera's limit over the city from its bottom street up to height `top`."""
    bottom = -CITY_MARGIN_Y
    return {"x": -CITY_HALF_WIDTH, "y": bottom, "width": 2 * CITY_HALF_WIDTH, "height": top + CITY_MARGIN_Y - bottom}


def build_city():
    stations = {s["id"]: s for s in STATIONS}
    nodes = build_roads(len(ZONES))
    zones = [build_zone(k, name, stations[station_id], area, nodes, len(ZONES))
             for k, (name, station_id, area) in enumerate(ZONES)]
    zone_index = {name: k for k, (name, _, _) in enumerate(ZONES)}
    areas = []
    for area_id, cost, required, opens in AREAS:
        k = zone_index[opens]
        areas.append({
            "id": area_id,
            "guid": guid("area", area_id),
            "cost": cost,
            "lockedIcon": "area_locked",
            "unlockedIcon": "area_unlocked",
            "cameraLimit": camera_limit(ZONE_HEIGHT * (k + 1)),
            "position": [0.0, ZONE_HEIGHT * k - 1.25],
            "stationPlaceToGo": ZONES[k][1],
            "requiredStationPlaces": required,
        })
    city = camera_limit(ZONE_HEIGHT * len(ZONES))
    # The zones open at the start are those below the first one behind an area placement.
    first_gated = next(k for k, (_, _, area) in enumerate(ZONES) if area)
    # Views that rest on the limit's bottom and top edges, so that the preview pan never waits at a limit.
    first_zone = [0.0, city["y"] + CAMERA_START_SIZE, CAMERA_Z]
    city_top = [0.0, city["y"] + city["height"] - CAMERA_START_SIZE, CAMERA_Z]
    return {
        "version": 1,
        "car": {"template": "car", "initialSpeed": CAR_SPEED},
        "camera": {
            "previewStart": city_top,
            "previewEnd": first_zone,
            "travelCameraZ": CAMERA_Z,
            "world": {
                "minOrthographicSize": CAMERA_MIN_SIZE,
                "maxOrthographicSize": CAMERA_MAX_SIZE,
                "orthographicSize": CAMERA_START_SIZE,
                # Area unlocking puts the big limit in at the start; until then the record starts with
                # it too, so the preview pan can set out from the city's top.
                "worldLimit": city,
                "travelCameraPosition": first_zone,
            },
            "defaultWorldLimit": camera_limit(ZONE_HEIGHT * first_gated),
            "bigWorldLimit": city,
        },
        "areaPlacements": areas,
        "zones": zones,
    }


def build_fractions():
    return {
        "version": 1,
        "fractions": [{
            "id": fid,
            "guid": guid("fraction", fid),
            "name": name,
            "unlockLandIcon": f"land_{fid}",
            "unlockPopUpIcon": f"popup_{fid}",
            "problemIcon": f"problem_{fid}",
            "problemAnimation": f"problem_{fid}",
            "skinCarName": skin,
        } for fid, name, skin in FRACTIONS],
    }


def build_abilities():
    return {
        "version": 1,
        "abilityDescriptions": {
            "guid": guid("abilities", "descriptions"),
            "datas": [{"name": n, "stringFormat": f, "descriptionStringFormat": d} for n, f, d in ABILITIES],
        },
    }


def build_stations():
    out = []
    for s in STATIONS:
        stars = []
        for k, star in enumerate(s["stars"]):
            rewards = []
            for r, reward in enumerate(star):
                rewards.append({
                    "guid": guid("star", f"{s['id']}/{k + 1}/{r + 1}"),
                    "type": REWARD_TYPES[reward[0]],
                    "icon": REWARD_ICONS[reward[0]],
                    "count": reward[1] if len(reward) > 1 else 1,
                    "text": REWARD_TEXTS[reward[0]][0 if len(reward) < 2 or reward[1] == 1 else 1],
                })
            stars.append({"rewards": rewards})
        out.append({
            "id": s["id"],
            "guid": guid("station", s["id"]),
            "fraction": s["fraction"],
            "stationIndex": s["index"],
            "maxLevel": s["maxLevel"],
            "problemAppearCoefficient": s["coef"],
            "balance": {
                "buyPrice": s["buy"],
                "baseRevenue": s["rev"],
                "coefficientRevenue": s["revC"],
                "baseUpgradePrice": s["up"],
                "coefficientUpgradePrice": s["upC"],
                "recycleTime": s["recycle"],
                "recycleTimeReduce": s["reduce"],
                "loadingTime": s["load"],
            },
            "stars": stars,
        })
    return {"version": 1, "stations": out}


def build_tasks():
    names = TASK_NAMES
    out = []
    for task in TASKS:
        kind, fraction = task[0], task[1]
        if kind == "buy":
            tid, target, reward = f"buy_{fraction}", 1, task[2]
            entry = dict(kind="BuyStationPlace", name=f"Buy the {names[fraction]} station")
        elif kind == "upgrade":
            tid, target, reward = f"upgrade_{fraction}_{task[2]}", task[2], task[3]
            entry = dict(kind="UpgradeStationPlace", name=f"{names[fraction]} station level {target}")
        else:
            tid, target, reward = f"resolve_{fraction}_{task[2]}", task[2], task[3]
            entry = dict(kind="ResolveProblem", name=RESOLVE_TEXTS[fraction].format(target))
        out.append({
            "id": tid,
            "guid": guid("task", tid),
            **entry,
            "fraction": fraction,
            "maxAmount": target,
            "reward": reward,
            "rewardIcon": "icon_gem",
            "hasTutorial": kind != "resolve",
            "stationIndex": 1,
        })
    return {"version": 1, "taskChain": {"guid": guid("tasks", "chain"), "tasks": out}}

# --- Sound and films ---------------------------------------------------------------------------
#
# Every sound is synthesised by the game from these notes: a tone is a wave ("sine", "square",
# "triangle", "saw", "noise") at a pitch given as a note name, shaped by an envelope (attack, decay,
# sustain level, release). The music is a loop of whole bars; its notes are [beat, beats, pitch].

MUSIC_TEMPO = 104
MUSIC_BARS = 8
# I – vi – IV – V, twice: a bright, unhurried city tune.
MUSIC_CHORDS = [("C", ["C4", "E4", "G4"]), ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]),
                ("G", ["G3", "B3", "D4"])] * 2
MUSIC_MELODY = [
    # beat, beats, pitch
    (0, 1, "E5"), (1, 1, "G5"), (2, 1.5, "C6"), (3.5, 0.5, "B5"),
    (4, 1, "A5"), (5, 1, "E5"), (6, 2, "A5"),
    (8, 1, "F5"), (9, 1, "A5"), (10, 1.5, "C6"), (11.5, 0.5, "A5"),
    (12, 1, "G5"), (13, 1, "B5"), (14, 2, "D6"),
    (16, 1, "C6"), (17, 1, "G5"), (18, 1, "E5"), (19, 1, "G5"),
    (20, 1, "A5"), (21, 1, "C6"), (22, 2, "E6"),
    (24, 1, "D6"), (25, 1, "C6"), (26, 1, "A5"), (27, 1, "F5"),
    (28, 1, "G5"), (29, 1, "B5"), (30, 2, "C6"),
]


def music():
    beats = MUSIC_BARS * 4
    bass, pad, kick, hats = [], [], [], []
    for bar, (root, chord) in enumerate(MUSIC_CHORDS):
        at = bar * 4
        bass += [[at, 1.5, f"{root}2"], [at + 2, 1.5, f"{root}2"], [at + 3.5, 0.5, f"{root}3", 0.6]]
        pad += [[at, 4, pitch] for pitch in chord]
        kick += [[at + b, 0.1, "C2"] for b in (0, 2)]
    hats = [[b / 2, 0.04, "C4", 1.0 if b % 2 else 0.55] for b in range(beats * 2)]
    return {
        "id": "city_theme", "tempo": MUSIC_TEMPO, "beatsPerBar": 4, "bars": MUSIC_BARS, "gain": 0.8,
        "tracks": [
            {"name": "bass", "wave": "triangle", "gain": 0.42,
             "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.08}, "notes": bass},
            {"name": "pad", "wave": "sine", "gain": 0.09,
             "envelope": {"attack": 0.4, "decay": 0.6, "sustain": 0.7, "release": 0.5}, "notes": pad},
            {"name": "lead", "wave": "square", "gain": 0.07,
             "envelope": {"attack": 0.01, "decay": 0.15, "sustain": 0.45, "release": 0.12},
             "notes": [[b, n, p] for b, n, p in MUSIC_MELODY]},
            {"name": "kick", "wave": "sine", "gain": 0.5,
             "envelope": {"attack": 0.002, "decay": 0.09, "sustain": 0.0, "release": 0.03}, "notes": kick},
            {"name": "hats", "wave": "noise", "gain": 0.05,
             "envelope": {"attack": 0.001, "decay": 0.03, "sustain": 0.0, "release": 0.01}, "notes": hats},
        ],
    }


def tone(at, length, pitch, wave="sine", gain=1.0, attack=0.005, decay=0.08, sustain=0.5, release=0.08, slide=None):
    note = {"at": at, "length": length, "wave": wave}
    if pitch is not None:  # noise has none
        note["pitch"] = pitch
    if slide:
        note["slideTo"] = slide
    if gain != 1.0:
        note["gain"] = gain
    note["envelope"] = {"attack": attack, "decay": decay, "sustain": sustain, "release": release}
    return note


SOUNDS = [
    ("button_click", 0.55, [tone(0, 0.025, "A5", "square", slide="E5", attack=0.001, decay=0.025, sustain=0,
                                 release=0.02)]),
    ("coins", 0.5, [tone(0, 0.07, "B5", "square", attack=0.002, decay=0.05, sustain=0.4, release=0.03),
                    tone(0.07, 0.28, "E6", "square", attack=0.002, decay=0.25, sustain=0.2, release=0.12)]),
    ("gems", 0.5, [tone(0.06 * i, 0.12, p, "triangle", attack=0.003, decay=0.1, sustain=0.3, release=0.25)
                   for i, p in enumerate(["E6", "G#6", "B6", "E7"])]),
    ("intro_theme", 0.55,
     [tone(0.25 * i, 0.22, p, "triangle", gain=0.7, attack=0.01, decay=0.15, sustain=0.4, release=0.3)
      for i, p in enumerate(["C5", "E5", "G5", "C6", "A4", "C5", "E5", "A5", "F4", "A4", "C5", "F5",
                             "G4", "B4", "D5", "G5"] * 2)]
     + [tone(t, 2.6, p, "sine", gain=0.35, attack=0.5, decay=0.5, sustain=0.8, release=0.8)
        for t in (0, 2.4, 4.8) for p in ("C3", "G3")]
     + [tone(6.2, 1.4, p, "square", gain=0.25, attack=0.02, decay=0.4, sustain=0.5, release=0.4)
        for p in ("C5", "E5", "G5", "C6")]),
    # The gift box after a purchase: a soft pop that rises, then a glint.
    ("box_appear", 0.45,
     [tone(0, 0.16, "G4", "triangle", slide="D5", attack=0.004, decay=0.12, sustain=0.3, release=0.08),
      tone(0.12, 0.18, "B5", "sine", gain=0.5, attack=0.003, decay=0.12, sustain=0.2, release=0.15)]),
    # Opening it: a short rush of air, then a bright rising chord.
    ("box_open", 0.5,
     [tone(0, 0.12, None, "noise", gain=0.35, attack=0.01, decay=0.1, sustain=0.0, release=0.05)]
     + [tone(round(0.08 + 0.07 * i, 2), 0.3 if i < 3 else 0.6, p, "triangle", gain=0.7, attack=0.004, decay=0.18, sustain=0.35,
             release=0.3) for i, p in enumerate(["C5", "E5", "G5", "C6"])]),
    # The hidden-objects event: a bright call as it starts, a pick-up blip per copy, a shimmer for the
    # hint, a rising sweep for the magnet, a win arpeggio and a falling "too late".
    ("ho_start", 0.5, [tone(0.09 * i, 0.12, p, "square", gain=0.6, attack=0.004, decay=0.08, sustain=0.4, release=0.1)
                       for i, p in enumerate(["G5", "C6", "E6"])]),
    ("ho_claim", 0.5, [tone(0, 0.12, "C6", "triangle", slide="G6", attack=0.002, decay=0.1, sustain=0.2,
                            release=0.08)]),
    ("ho_hint", 0.4, [tone(0.05 * i, 0.3, p, "sine", gain=0.6, attack=0.01, decay=0.2, sustain=0.3, release=0.25)
                      for i, p in enumerate(["E6", "B6", "E7"])]),
    ("ho_magnet", 0.45, [tone(0, 0.6, "C4", "saw", slide="C6", gain=0.5, attack=0.02, decay=0.3, sustain=0.5,
                              release=0.2)]),
    ("ho_success", 0.5, [tone(0.1 * i, 0.14 if i < 4 else 0.7, p, "square", gain=0.6, attack=0.004, decay=0.1,
                              sustain=0.5, release=0.3) for i, p in enumerate(["C5", "E5", "G5", "C6", "E6"])]),
    ("ho_fail", 0.5, [tone(0.22 * i, 0.3, p, "triangle", attack=0.01, decay=0.2, sustain=0.5, release=0.2)
                      for i, p in enumerate(["G4", "E4", "C4"])]),
    ("unlock_fanfare", 0.5,
     [tone(0.12 * i, 0.1 if i < 3 else 0.9, p, "square", gain=0.6, attack=0.005, decay=0.1, sustain=0.5,
           release=0.3) for i, p in enumerate(["C5", "E5", "G5", "C6"])]
     + [tone(0.36, 1.2, p, "triangle", gain=0.5, attack=0.02, decay=0.3, sustain=0.6, release=0.5)
        for p in ("C4", "G4", "E5")]),
]


def build_audio():
    return {
        "version": 1,
        "music": music(),
        "sounds": [{"id": sid, "gain": gain, "notes": notes} for sid, gain, notes in SOUNDS],
        "interface": {"buttonClick": "button_click", "coins": "coins", "gems": "gems"},
        "station": {"boxAppear": "box_appear", "boxOpen": "box_open"},
    }


# Films are title cards on a 1080×1920 frame (positions from its centre, y up); elements come in
# with a motion ("fade", "slideLeft", "slideRight", "slideUp", "slideDown", "scale", "pop") after a
# delay, and fade out as their card ends.

FRACTION_COLOURS = {
    "recycling": "#1E6B45", "police": "#1F3C88", "fire": "#A4332A",
    "ambulance": "#B0445E", "cleaning": "#2D7F8C", "power": "#8A6A12",
}
FRACTION_TAGLINES = {
    "recycling": "Bins are full all over town: pick up, sort, pay out.",
    "police": "Trouble on the streets? Patrol cars are on the way.",
    "fire": "Fires break out. Fire engines race to put them out.",
    "ambulance": "Emergencies need a fast ride to help.",
    "cleaning": "Sweepers keep the streets spotless.",
    "power": "Lights out? Repair vans bring the power back.",
}
GOLD = "#FFC940"
PALE = "#D9E2F2"


def text(words, y, size, color="#FFFFFF", bold=False, delay=0.0, enter="fade", width=1000, lines=1):
    element = {"kind": "text", "text": words, "position": [0, y],
               "size": [width, round(size * 1.5 * lines)], "fontSize": size}
    if bold:
        element["bold"] = True
    element["color"] = color
    if delay:
        element["delay"] = delay
    element["enter"] = {"kind": enter, "duration": 0.45}
    return element


def sprite(name, x, y, size, delay=0.0, enter="pop", drift=None):
    element = {"kind": "sprite", "sprite": name, "position": [x, y], "size": [size, size]}
    if delay:
        element["delay"] = delay
    element["enter"] = {"kind": enter, "duration": 0.5}
    if drift:
        element["drift"] = drift
    return element


def build_videos():
    intro = {
        "id": "intro", "length": 8.0, "background": "#0B1020", "soundtrack": "intro_theme",
        "cards": [
            {"start": 0, "duration": 2.7, "background": "#14233A", "fadeIn": 0.4, "fadeOut": 0.3, "elements": [
                sprite("icon_star", 0, 330, 240, delay=0.1),
                text("Civic Idle", 80, 150, GOLD, bold=True, delay=0.3, enter="pop"),
                text("Your city needs its services", -90, 60, PALE, delay=0.8, enter="slideUp"),
            ]},
            {"start": 2.5, "duration": 2.7, "background": "#183B2E", "fadeIn": 0.3, "fadeOut": 0.3, "elements": [
                text("Every service counts", 420, 76, "#FFFFFF", bold=True, enter="slideDown"),
                sprite("station_recycling", -300, 60, 300, delay=0.3),
                sprite("station_police", 0, 60, 300, delay=0.5),
                sprite("station_fire", 300, 60, 300, delay=0.7),
                text("Recycling, police, fire brigade and more", -270, 56, PALE, delay=1.0, lines=2),
            ]},
            {"start": 5.0, "duration": 3.0, "background": "#3A2A14", "fadeIn": 0.3, "fadeOut": 0.6, "elements": [
                text("Buy stations. Send cars.", 440, 68, "#FFFFFF", bold=True, enter="slideLeft"),
                text("Grow your city!", 310, 92, GOLD, bold=True, delay=0.4, enter="slideRight"),
                sprite("car_recycling_right", -260, -40, 260, delay=0.6, enter="slideRight", drift=[90, 0]),
                sprite("icon_cash", 250, -40, 200, delay=1.0),
                text("Tap a station on the map to begin", -330, 54, PALE, delay=1.4),
            ]},
        ],
    }
    clips = [intro]
    unlock = []
    for fid, name, _ in FRACTIONS:
        clips.append({
            "id": f"unlock_{fid}", "length": 3.0, "background": "#0B1020", "soundtrack": "unlock_fanfare",
            "cards": [{"start": 0, "duration": 3.0, "background": FRACTION_COLOURS[fid], "fadeIn": 0.25,
                       "fadeOut": 0.4, "elements": [
                           text("New service", 660, 60, PALE, enter="slideDown"),
                           text(f"{name} unlocked!", 480, 84, GOLD, bold=True, delay=0.2, enter="pop", lines=2),
                           sprite(f"station_{fid}", 0, 80, 480, delay=0.35),
                           sprite(f"car_{fid}_right", -300, -300, 240, delay=0.8, enter="slideRight",
                                  drift=[120, 0]),
                           text(FRACTION_TAGLINES[fid], -540, 54, "#FFFFFF", delay=1.0, lines=2),
                       ]}],
        })
        unlock.append({"fraction": fid, "clip": f"unlock_{fid}"})
    return {"version": 1, "intro": "intro", "clips": clips, "unlock": unlock}


def dump(data):
    """Pretty JSON that keeps every value fitting on one line (a road segment, a slot) on one line."""
    def write(value, indent):
        compact = json.dumps(value, separators=(", ", ": "))
        if not isinstance(value, (dict, list)) or (indent > 0 and len(compact) + indent <= 110):
            return compact
        pad = " " * (indent + 2)
        if isinstance(value, dict):
            items = [f"{pad}{json.dumps(k)}: {write(v, indent + 2)}" for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
        items = [pad + write(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return write(data, 0) + "\n"


# --- Upgrades shop -----------------------------------------------------------------------------------
#
# Per zone, cheapest first: (id, kind, value, price, name, description). Speed upgrades ("speed")
# serve the zone's own station; the other kinds reach every station or location. An early offer is
# affordable a few minutes after its zone opens, the last costs about as much as the zone's station
# upgrades near their top (see civic-sim --report).

UPGRADE_KINDS = {
    "speed": ("CarsSpeedMultiplier", "speedMultiplier"),
    "loading": ("ProblemSolvingTime", "loadingTimeReduction"),
    "detect": ("DetectProblemFaster", "detectReduction"),
    "revenue": ("RevenueIncrease", "revenueMultiplier"),
}
UPGRADE_ICONS = {"loading": "upgrade_loading", "detect": "upgrade_detect", "revenue": "upgrade_revenue"}

# Each offer is told apart in the shop by its name, icon and description alone, so each has its own
# (the loader refuses repeats): the description says what the upgrade does and where, the icon is the
# kind's picture with the zone's badge (tools/art-gen), and no zone sells two offers of one kind.
UPGRADES = {
    "Old Town": [
        ("faster_trucks", "speed", 0.25, 30, "Faster trucks", "Recycling trucks of Old Town drive 25% faster"),
        ("quick_loaders", "loading", 0.5, 120, "Quick loaders", "Crews at every station load 50% faster"),
        ("neighbourhood_watch", "detect", 0.25, 350, "Street watch", "Neighbours report 25% more problems citywide"),
        ("deposit_refund", "revenue", 0.1, 900, "Deposit refund", "Bottle deposits: +10% on every payout in the city"),
    ],
    "Market Square": [
        ("faster_patrols", "speed", 0.25, 500, "Faster patrols", "Police cars of Market Square drive 25% faster"),
        ("radio_dispatch", "detect", 0.25, 1.5e3, "Radio dispatch", "Police radio finds 25% more problems citywide"),
        ("traffic_wardens", "loading", 0.25, 2.5e3, "Traffic wardens",
         "Wardens clear the way: crews citywide load 25% faster"),
        ("bigger_fines", "revenue", 0.1, 4e3, "Bigger fines", "Fines add 10% to every payout in the city"),
    ],
    "Riverside": [
        ("faster_engines", "speed", 0.25, 6e3, "Speedy engines", "Fire engines of Riverside drive 25% faster"),
        ("smoke_alarms", "detect", 0.2, 12e3, "Smoke alarms", "Smoke alarms report 20% more problems citywide"),
        ("hydrant_map", "loading", 0.5, 20e3, "Hydrant map", "Hydrant maps: every crew in the city loads 50% faster"),
        ("fire_insurance", "revenue", 0.1, 60e3, "Fire insurance", "Insured homes pay 10% more for every job in town"),
    ],
    "Hospital Hill": [
        ("faster_ambulances", "speed", 0.25, 80e3, "Faster ambulances",
         "Ambulances of Hospital Hill drive 25% faster"),
        ("stretcher_lifts", "loading", 0.25, 150e3, "Stretcher lifts",
         "Lifts help every crew in the city load 25% faster"),
        ("emergency_hotline", "detect", 0.25, 250e3, "Emergency hotline",
         "A hotline brings in 25% more problems citywide"),
        ("health_insurance", "revenue", 0.15, 800e3, "Health insurance",
         "Health insurance: every job in the city pays 15% more"),
    ],
    "Garden District": [
        ("faster_sweepers", "speed", 0.25, 5e6, "Faster sweepers", "Sweepers of Garden District drive 25% faster"),
        ("night_shift", "loading", 0.5, 12e6, "Night shift", "Night shifts: crews citywide load 50% faster"),
        ("park_rangers", "detect", 0.2, 20e6, "Park rangers", "Rangers spot 20% more problems across the city"),
        ("tidy_city_award", "revenue", 0.15, 30e6, "Tidy city award", "A tidy city award lifts every payout by 15%"),
    ],
    "Mill Quarter": [
        ("express_trucks", "speed", 0.25, 600e6, "Express trucks", "Recycling trucks of Mill Quarter drive 25% faster"),
        ("sorting_robots", "loading", 0.5, 1.5e9, "Sorting robots", "Robots help every crew in the city load 50% faster"),
        ("street_sensors", "detect", 0.25, 3.6e9, "Street sensors", "Sensors spot 25% more problems in every zone"),
        ("paper_mill", "revenue", 0.15, 7.2e9, "Paper mill", "The paper mill lifts every payout in the city by 15%"),
    ],
    "Harbor": [
        ("faster_vans", "speed", 0.25, 20e9, "Faster vans", "Utility vans of Harbor drive 25% faster"),
        ("smart_grid", "detect", 0.25, 50e9, "Smart grid", "The smart grid reports 25% more faults citywide"),
        ("harbor_cranes", "loading", 0.5, 100e9, "Harbor cranes", "Cranes help every crew in the city load 50% faster"),
        ("harbor_tolls", "revenue", 0.2, 200e9, "Harbor tolls", "Harbor tolls raise every payout in the city by 20%"),
    ],
    "Uptown": [
        ("interceptors", "speed", 0.25, 700e9, "Interceptors", "Police cars of Uptown drive 25% faster"),
        ("dispatch_centre", "loading", 0.5, 1.5e12, "Dispatch centre", "A dispatch centre makes every crew load 50% faster"),
        ("city_cameras", "detect", 0.25, 2.5e12, "City cameras", "Cameras catch 25% more problems in every zone"),
        ("city_hall_grant", "revenue", 0.2, 4e12, "City hall grant", "A city hall grant: every job pays 20% more"),
    ],
    "Skyline Heights": [
        ("fire_drones", "speed", 0.3, 240e12, "Fire drones", "Fire engines of Skyline Heights drive 30% faster"),
        ("sky_bridges", "loading", 0.5, 500e12, "Sky bridges", "Sky bridges let every crew in the city load 50% faster"),
        ("skyline_lookout", "detect", 0.3, 800e12, "Skyline lookout", "Lookouts spot 30% more problems across the city"),
        ("golden_skyline", "revenue", 0.25, 2e15, "Golden skyline", "The golden skyline lifts every payout by 25%"),
    ],
}


def zone_id(name):
    return name.lower().replace(" ", "_")


def build_upgrades():
    stations = {s["id"]: s for s in STATIONS}
    upgrades, catalogues = [], []
    for name, station_id, _area in ZONES:
        station = stations[station_id]
        zid = zone_id(name)
        items = []
        for uid, kind, value, price, title, description in UPGRADES[name]:
            full_id = f"{zid}/{uid}"
            kind_name, field = UPGRADE_KINDS[kind]
            upgrade = {"id": full_id, "guid": guid("upgrade", full_id), "kind": kind_name, "name": title,
                       "icon": f"upgrade_{zid}_{kind}", "description": description}
            if kind == "speed":
                upgrade["fraction"] = station["fraction"]
                upgrade["stationIndex"] = station["index"]
            upgrade[field] = value
            upgrades.append(upgrade)
            items.append({"upgrade": full_id, "zone": name, "price": price})
        catalogues.append({
            "id": zid,
            "guid": guid("upgrades", zid),
            "zones": [name],
            "iconRelations": [
                {"upgradeItemType": UPGRADE_KINDS[k][0],
                 "icon": UPGRADE_ICONS.get(k, f"upgrade_speed_{station['fraction']}")} for k in UPGRADE_KINDS],
            "items": items,
        })
    return {"version": 1, "upgrades": upgrades, "catalogues": catalogues}


# --- Cards, chapters and chests ----------------------------------------------------------------------
#
# One card per ability; gems buy them in the vaults (the unlock price, then the price curve per level).
# Ability values are percentages (tips: cash per solved problem) on a line over the level; prices grow
# by half again per level, so the first cards come within reach of the gems of the first tasks and
# station stars (a few dozen in the first hours) and later levels take a day's gems each.

CARDS = [
    # id, name, ability, unlock price, (first level-up price, growth), (value per level)
    ("green_wave", "Green Wave", "GarbageTrucksMoveFaster", 10, (20, 1.5), 5),
    ("recycling_drive", "Recycling Drive", "MoreRevenueFromRecycling", 15, (25, 1.5), 5),
    ("generous_citizens", "Generous Citizens", "TipsAfterSolvingProblem", 20, (30, 1.5), 2),
    ("sirens_on", "Sirens On", "PoliceCarsMoveFaster", 30, (40, 1.5), 5),
    ("neighbourhood_watch", "Neighbourhood Watch", "MoreRevenueFromArrests", 40, (50, 1.5), 5),
]
STARTUP_CARDS = [("green_wave", 1)]


def build_cards():
    return {
        "version": 1,
        "cards": [{
            "id": cid,
            "guid": guid("card", cid),
            "name": name,
            "icon": f"card_{cid}",
            "unlockPrice": unlock,
            "price": {"method": "Coefficient", "targetValue": first, "secondValue": growth},
            "ability": {"name": ability, "method": "Linear", "targetValue": 0, "secondValue": per_level},
        } for cid, name, ability, unlock, (first, growth), per_level in CARDS],
        "startupCards": [{"card": cid, "holderId": guid("card_holder", f"startup:{cid}"), "level": level}
                         for cid, level in STARTUP_CARDS],
    }


# Chapters of the scene-upgrade book: each a city scene that fills in as its elements are bought with
# stars. Positions and sizes are in reference units of the 1080 x 1920 canvas, from the centre of the
# chapter's picture (PICTURE wide and high), +y up. Seven elements fill the chest-claim widget's seven
# steps; the seventh star opens a chest.
CHAPTER_PICTURE = 900
CHEST_CLAIM_STEPS = 7
CHAPTER_PRICES = [1, 1, 2, 2, 3, 3, 5]

CHAPTERS = [
    ("park", "The Town Park",
     "The old park is green again.\nFamilies picnic by the fountain,\nand the band plays on Sundays.",
     [("fountain", [0, -10], [260, 260]), ("benches", [-250, -200], [240, 150]),
      ("flowers", [250, -230], [260, 150]), ("trees", [-260, 200], [300, 300]),
      ("lamps", [270, 60], [140, 300]), ("playground", [230, 280], [300, 230]),
      ("bandstand", [-40, 300], [300, 250])]),
    ("harbour", "The Harbour Front",
     "Ships are back at the quay.\nFresh fish at the market,\nand the lighthouse guides them home.",
     [("pier", [-220, -120], [380, 160]), ("boat", [-200, -300], [260, 180]),
      ("lighthouse", [320, 160], [200, 400]), ("crane", [90, 220], [260, 320]),
      ("warehouse", [-250, 270], [320, 240]), ("market", [180, -100], [300, 200]),
      ("ship", [150, -310], [340, 220])]),
    ("main_street", "Main Street",
     "The shops have opened their doors.\nThe buses run on time,\nand the clock tower strikes noon.",
     [("bakery", [-270, 180], [300, 300]), ("cafe", [-240, -230], [300, 180]),
      ("street_trees", [0, -60], [900, 200]), ("bus_stop", [260, -220], [220, 200]),
      ("bookshop", [270, 180], [300, 300]), ("statue", [0, -250], [160, 230]),
      ("clock_tower", [0, 230], [220, 400])]),
]

# Paid for the first six unlocks of a chapter (entry k for the k-th unlock); the last entry is never
# paid: the seventh unlock's star opens the chest instead.
CHAPTER_REWARDS = [("Money", 500), ("Gem", 2), ("Money", 2000), ("Gem", 3), ("Money", 10000), ("Gem", 5),
                   ("Gem", 10)]
CHEST_REWARDS = [("Crystals", "icon_gem", 15), ("Hint", "reward_hint", 3), ("Magnet", "reward_magnet", 2)]


def build_chapters():
    return {
        "version": 1,
        "pictureSize": [CHAPTER_PICTURE, CHAPTER_PICTURE],
        "chestClaimSteps": CHEST_CLAIM_STEPS,
        "chapters": [{
            "id": cid,
            "title": title,
            "description": description,
            "picture": f"chapter_{cid}",
            "elements": [{
                "id": eid,
                "picture": f"chapter_{cid}_{eid}",
                "position": position,
                "size": size,
                "price": price,
            } for (eid, position, size), price in zip(elements, CHAPTER_PRICES)],
        } for cid, title, description, elements in CHAPTERS],
        "rewards": [{"name": name, "icon": "icon_cash" if name == "Money" else "icon_gem", "count": count}
                    for name, count in CHAPTER_REWARDS],
        "chest": {"rewards": [{"name": name, "icon": icon, "count": count} for name, icon, count in CHEST_REWARDS]},
    }


# The crate board: a yard beside the city (its own camera limits) with a row of six crates at its foot.
# Each crate releases a few kinds of hidden objects (kinds of hiddenobjects.json) onto the yard's spawn
# points; each kind needs a template there, and no crate may release more copies than there are spawn
# points. Five won hidden-objects events make a crate ready; clearing one pays two hours of revenue.
CRATE_BOARD = {"x": 23.0, "y": -1.0, "width": 14.0, "height": 22.0}
CRATE_BOARD_CAMERA = {"minOrthographicSize": 7.0, "maxOrthographicSize": 11.0, "orthographicSize": 11.0}
CRATE_ROW_Y = 1.5
CRATE_ROW_WIDTH = 9.5  # within the portrait view's 12.4 units across
CRATES = [
    ("first", [("Pizza", 3), ("Ball", 3)]),
    ("second", [("Dog", 3), ("Flowerpot", 3), ("Hat", 2)]),
    ("third", [("Cat", 3), ("Duck", 3), ("Shoes", 3)]),
    ("fourth", [("Cake", 3), ("Bottle", 3), ("Bird", 2), ("Leaf", 2)]),
    ("fifth", [("RedApple", 4), ("GreenApple", 3), ("IceCream", 3)]),
    ("sixth", [("Suitcase", 3), ("Macaroon", 3), ("Rat", 3), ("Turle", 3)]),
]
CRATE_PIVOT_COLUMNS = 7
CRATE_PIVOT_ROWS = 6
# The board's screen covers the top 7.5 units of the view (the list and the progress bar) and its
# boosters the bottom corners up to 5.7 units; the spawn points lie between.
CRATE_SCREEN_TOP = 7.5


def build_crates():
    board = CRATE_BOARD
    cx = board["x"] + board["width"] / 2
    step = CRATE_ROW_WIDTH / (len(CRATES) - 1)
    crates = [{"id": cid, "position": [round(cx - CRATE_ROW_WIDTH / 2 + step * k, 3), CRATE_ROW_Y],
               "spawns": [{"kind": kind, "count": count} for kind, count in spawns]}
              for k, (cid, spawns) in enumerate(CRATES)]
    rnd = stable_random("crate_board")
    pivots = []
    # Inside what the portrait view shows across (12.4 units), clear of the crates and of the screen's
    # top, where the list and the progress bar lie.
    left, bottom = cx - 5.2, CRATE_ROW_Y + 3.6
    dx = 10.4 / (CRATE_PIVOT_COLUMNS - 1)
    dy = (board["y"] + board["height"] - CRATE_SCREEN_TOP - bottom) / (CRATE_PIVOT_ROWS - 1)
    for j in range(CRATE_PIVOT_ROWS):
        for i in range(CRATE_PIVOT_COLUMNS):
            pivots.append([round(left + dx * i + rnd.uniform(-0.3, 0.3), 3),
                           round(bottom + dy * j + rnd.uniform(-0.2, 0.2), 3)])
    assert all(sum(c for _, c in spawns) <= len(pivots) for _, spawns in CRATES)
    return {
        "version": 1,
        "board": {
            "picture": "crate_board",
            "area": board,
            # As wide as the portrait view, so that the camera stands square over the row of crates.
            "camera": {**CRATE_BOARD_CAMERA,
                       "worldLimit": {"x": round(cx - 6.2, 3), "y": board["y"], "width": 12.4, "height": board["height"]},
                       "travelCameraPosition": [cx, round(board["y"] + board["height"] / 2, 3)]},
        },
        "crates": crates,
        "pivots": pivots,
    }


# --- Balance model ---------------------------------------------------------------------------------

def f32_pow(c, level):
    import struct
    def f32(v):
        return struct.unpack("f", struct.pack("f", v))[0]
    return f32(f32(c) ** f32(level))


def revenue(s, level, mult):
    return max(1, math.floor(s["rev"] * f32_pow(s["revC"], level))) * mult


def upgrade_price(s, level):
    return max(1, math.floor(s["up"] * f32_pow(s["upC"], level)))


def simulate(hours, seed=1):
    """A rough stand-in for the headless simulator: a greedy player who always buys the cheapest
    thing on offer (next station, an upgrade, an area), with no shop upgrades, tasks, boosts or
    mini-games. Cars drive the Manhattan distance at the base speed."""
    city = build_city()
    rnd = random.Random(seed)
    zones = city["zones"]
    stations = {s["id"]: s for s in STATIONS}
    areas = {a["id"]: a for a in city["areaPlacements"]}
    state = {}
    for k, z in enumerate(zones):
        sid = z["stationPlace"]["station"]
        state[sid] = dict(zone=k, bought=False, level=1, stars=0, slots=1, mult=1, cars=[0.0] * len(z["stationPlace"]["slots"]), queue=[])
    unlocked = {0}
    bought_areas = set()
    cash = 3.0
    gems = 0
    t = 0.0
    dt = 0.25
    next_problem = rnd.uniform(4, 6)
    pmin, pmax = 4.0, 6.0
    unused = []
    active = {}  # location id -> expiry or None when served
    events = []
    busy_until = {}

    def avail_fractions():
        return [stations[z["stationPlace"]["station"]]["fraction"] for k, z in enumerate(zones)
                if state[z["stationPlace"]["station"]]["bought"]]

    def accessible(k):
        z = zones[k]
        if z["prerequisite"] is None:
            return True
        pk = next(i for i, zz in enumerate(zones) if zz["name"] == z["prerequisite"])
        if pk not in unlocked:
            return False
        return z["unlockAreaPlacement"] is None or z["unlockAreaPlacement"] in bought_areas

    def serve(sid, loc, zone_k):
        st = state[sid]
        z = zones[st["zone"]]
        for n in range(st["slots"]):
            if st["cars"][n] <= t:
                slot = z["stationPlace"]["slots"][n]
                d = abs(slot["carStopPoint"][0] - loc["carStopPoint"][0]) + abs(slot["carStopPoint"][1] - loc["carStopPoint"][1])
                s = stations[sid]
                rec = max(0.25, s["recycle"] - st["stars"] * s["reduce"])
                travel = 2 * d / CAR_SPEED
                st["cars"][n] = t + travel + s["load"] + rec
                return t + travel / 2 + s["load"], t + travel + s["load"] + rec
        return None

    payouts = []  # (time, amount)
    while t < hours * 3600:
        # problems
        if t >= next_problem:
            free = [(k, loc) for k in sorted(unlocked) for loc in zones[k]["locations"] if loc["id"] not in active]
            fr = avail_fractions()
            if free and fr:
                if len(fr) > 1:
                    if not unused:
                        unused = list(fr)
                    f = unused.pop(rnd.randrange(len(unused)))
                else:
                    f = fr[0]
                    unused = []
                k, loc = free[rnd.randrange(len(free))]
                served = False
                for sid, st in state.items():
                    if st["bought"] and stations[sid]["fraction"] == f:
                        r = serve(sid, loc, k)
                        if r:
                            resolve_at, pay_at = r
                            payouts.append((pay_at, revenue(stations[sid], st["level"], st["mult"])))
                            active[loc["id"]] = resolve_at
                            served = True
                        else:
                            st["queue"].append((loc, t + PROBLEM_DURATION))
                if not served:
                    active[loc["id"]] = t + PROBLEM_DURATION
            next_problem = t + rnd.uniform(max(pmin, 0.01), max(pmax, 0.01))
        # queued jobs for freed cars
        for sid, st in state.items():
            while st["queue"]:
                loc, expiry = st["queue"][0]
                if expiry <= t or active.get(loc["id"], 0) <= t:
                    st["queue"].pop(0)
                    continue
                r = serve(sid, loc, 0)
                if not r:
                    break
                st["queue"].pop(0)
                payouts.append((r[1], revenue(stations[sid], st["level"], st["mult"])))
                active[loc["id"]] = r[0]
        for lid in [l for l, e in active.items() if e <= t]:
            del active[lid]
        for p in [p for p in payouts if p[0] <= t]:
            cash += p[1]
            payouts.remove(p)
        # the player
        offers = []
        for k, z in enumerate(zones):
            sid = z["stationPlace"]["station"]
            st = state[sid]
            s = stations[sid]
            if not st["bought"] and accessible(k):
                offers.append((s["buy"], "buy", sid))
            elif st["bought"] and st["level"] < s["maxLevel"]:
                offers.append((upgrade_price(s, st["level"]), "up", sid))
        for aid, a in areas.items():
            if aid not in bought_areas and all(state[r]["level"] >= stations[r]["maxLevel"] for r in a["requiredStationPlaces"]):
                offers.append((a["cost"], "area", aid))
        offers.sort()
        if offers and offers[0][0] <= cash:
            price, kind, what = offers[0]
            cash -= price
            if kind == "buy":
                st = state[what]
                st["bought"] = True
                unlocked.add(st["zone"])
                coef = stations[what]["coef"]
                pmin /= coef
                pmax /= coef
                events.append((t, f"buy {what}"))
            elif kind == "area":
                bought_areas.add(what)
                events.append((t, f"area {what}"))
            else:
                st = state[what]
                s = stations[what]
                st["level"] += 1
                per = s["maxLevel"] // len(s["stars"])
                earned = len(s["stars"]) if per == 0 else min(len(s["stars"]), st["level"] // per)
                while st["stars"] < earned:
                    st["stars"] += 1
                    for r in s["stars"][st["stars"] - 1]:
                        if r[0] == "slot":
                            st["slots"] += r[1]
                        elif r[0] == "gem":
                            gems += r[1]
                        else:
                            st["mult"] = 2 if st["mult"] == 1 else st["mult"] + 2
                if st["level"] >= s["maxLevel"]:
                    events.append((t, f"max {what}"))
        t += dt
    return events, cash


def report(hours):
    events, cash = simulate(hours)
    for t, what in events:
        h, rem = divmod(int(t), 3600)
        m, s = divmod(rem, 60)
        print(f"{h:2d}:{m:02d}:{s:02d}  {what}")
    print(f"cash after {hours} h: {cash:.3g}")


# --- Mini-games -----------------------------------------------------------------------------------

# The hidden-objects event: every kind the game knows, with its picture and a readable name (the
# enumeration's own names are the game's and stay as they are).
HIDDEN_OBJECT_KINDS = [
    ("Pizza", "ho_pizza", "Pizza slice"), ("Ball", "ho_ball", "Football"), ("Dog", "ho_dog", "Dog"),
    ("Flowerpot", "ho_flowerpot", "Flowerpot"), ("Granny", "ho_granny", "Granny"), ("Hobo", "ho_hobo", "Bearded man"),
    ("PalmTree", "ho_palm_tree", "Palm tree"), ("Police", "ho_police", "Police officer"),
    ("Suitcase", "ho_suitcase", "Suitcase"), ("Shoes", "ho_shoes", "Trainers"), ("Flower", "ho_flower", "Daisy"),
    ("Hat", "ho_hat", "Top hat"), ("Duck", "ho_duck", "Rubber duck"), ("Cat", "ho_cat", "Ginger cat"),
    ("Ball2", "ho_ball2", "Basketball"), ("Belka", "ho_belka", "Squirrel"), ("Bird", "ho_bird", "Bluebird"),
    ("Bird2", "ho_bird2", "Parrot"), ("Bottle", "ho_bottle", "Glass bottle"), ("Cake", "ho_cake", "Slice of cake"),
    ("Cake2", "ho_cake2", "Cupcake"), ("Can2", "ho_can2", "Soda can"), ("Cat2", "ho_cat2", "Black cat"),
    ("Colo", "ho_colo", "Cola cup"), ("GreenApple", "ho_green_apple", "Green apple"), ("Hat2", "ho_hat2", "Cap"),
    ("IceCream", "ho_ice_cream", "Ice-cream cone"), ("IceaCream2", "ho_ice_cream2", "Ice lolly"),
    ("Leaf", "ho_leaf", "Green leaf"), ("Leave", "ho_leave", "Maple leaf"), ("Macaroon", "ho_macaroon", "Macaron"),
    ("Rat", "ho_rat", "Rat"), ("RedApple", "ho_red_apple", "Red apple"), ("Scuns", "ho_scuns", "Skunk"),
    ("Shoe2", "ho_shoe2", "High heel"), ("Shoe3", "ho_shoe3", "Rain boot"), ("Turle", "ho_turle", "Turtle"),
    ("Wrap", "ho_wrap", "Wrapped sweet"),
]
# An event every eight minutes of play with the map free, 90 s on its clock (three copies in the
# first zone, up to seven over the whole city), the first one two minutes into a launch.
HIDDEN_OBJECTS_EVENT = {"eventInterval": 480.0, "eventDuration": 90.0, "firstEventDelay": 120.0}

# Cash for trash: the three reward kinds, four items (one per kind and the extra slot), a run every
# ten minutes (the first a minute after the button shows), and the fixed price of a continue.
CASH_FOR_TRASH = {
    "rewards": [("Cash", "icon_cash"), ("Gems", "icon_gem"), ("Stars", "icon_star")],
    "items": ["trash_bag", "trash_can", "trash_box", "trash_bin"],
    "wrongIcon": "trash_wrong",
    "cooldown": 600.0,
    "firstCooldown": 60.0,
    "shakeDelay": 3.0,
    "continueCost": 10,
}


def build_hidden_objects():
    return {
        "version": 1,
        **HIDDEN_OBJECTS_EVENT,
        "kinds": [{"name": name, "art": art, "title": title} for name, art, title in HIDDEN_OBJECT_KINDS],
    }


def build_cash_for_trash():
    table = dict(CASH_FOR_TRASH)
    table["rewards"] = [{"name": name, "icon": icon} for name, icon in CASH_FOR_TRASH["rewards"]]
    return {"version": 1, **table}


# How many lines of difference --check shows per file; the rest is counted.
DIFF_LINES_SHOWN = 12


def drift(name, path, text):
    """What differs between the committed file and the generated text, or None when they agree."""
    if not path.exists():
        return f"{name}: missing (the generator writes {len(text.splitlines())} lines)"
    committed = path.read_text()
    if committed == text:
        return None
    diff = list(difflib.unified_diff(committed.splitlines(), text.splitlines(), f"committed {name}",
                                     f"generated {name}", n=0, lineterm=""))
    changed = [line for line in diff[2:] if line[:1] in "+-"]
    removed = sum(1 for line in changed if line.startswith("-"))
    summary = f"{name}: regenerating would replace {removed} committed lines with {len(changed) - removed}"
    shown = diff[:DIFF_LINES_SHOWN]
    if len(diff) > len(shown):
        shown.append(f"... {len(diff) - len(shown)} more diff lines")
    return "\n".join([summary] + ["    " + line for line in shown])


# What the mayor says in each step of the first-launch tutorial: one or two short lines each (at
# most 80 characters), read over the city at 540 x 960.
MAYOR_SPEECH = [
    "Welcome to our city! Tap the recycling plot to build our first station.",
    "Cash is rolling in! Tap the station again to see how it grows.",
    "Let's spend it well. Open the shop and buy an upgrade.",
    "The city needs the police! Tap their plot to build a station.",
    "Tasks pay gems. Open your task list to see what comes next!",
]


def build_tutorial():
    return {"version": 1, "mayor": [{"sprite": "mayor", "speech": speech} for speech in MAYOR_SPEECH]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--content", type=Path, default=CONTENT, metavar="DIR",
                        help="the folder to write or compare (default: the repository's content/)")
    parser.add_argument("--report", type=float, metavar="HOURS", help="print the balance model's timeline")
    args = parser.parse_args()
    if args.report:
        report(args.report)
        return 0
    files = {
        "fractions.json": dump(build_fractions()),
        "abilities.json": dump(build_abilities()),
        "stations.json": dump(build_stations()),
        "city.json": dump(build_city()),
        "tasks.json": dump(build_tasks()),
        "upgrades.json": dump(build_upgrades()),
        "cards.json": dump(build_cards()),
        "chapters.json": dump(build_chapters()),
        "crates.json": dump(build_crates()),
        "audio.json": dump(build_audio()),
        "videos.json": dump(build_videos()),
        "tutorial.json": dump(build_tutorial()),
        "hiddenobjects.json": dump(build_hidden_objects()),
        "cashfortrash.json": dump(build_cash_for_trash()),
    }
    stale = []
    for name, text in files.items():
        path = args.content / name
        if args.check:
            if (problem := drift(name, path, text)) is not None:
                stale.append(name)
                print(problem, file=sys.stderr)
        else:
            path.write_text(text)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/generate-content.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
