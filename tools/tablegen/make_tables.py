#!/usr/bin/env python3
"""Writes the 25 shipped tables (assets/tables/*.json) and the art description
(tools/artgen/art.json) from the numbers below, and prints the balance sheet.

The JSON it writes is committed; the build and the game never run this script.
Run it from anywhere:  python3 tools/tablegen/make_tables.py [--check] [--tables DIR]
With --check it writes nothing and fails when a committed file differs from what it would write.
With --tables DIR it writes only the tables, into DIR (a trial set for the simulator, which reads the
folder named by CORVANE_ASSETS: give it a copy of assets/ whose tables/ is DIR).
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLES = os.path.join(ROOT, "assets", "tables")
ART_DESC = os.path.join(ROOT, "tools", "artgen", "art.json")

# ---------------------------------------------------------------------------------------------
# Attributes. Ids 1-9 are the general ones (id 9 must stay "exp": a buff on attribute 9 is
# in-stage experience); each weapon family then takes nine consecutive ids.
# ---------------------------------------------------------------------------------------------
FAMILIES = [  # key, display name, triad/either type, glyph, colour
    ("sword", "丧钟", 1, "剑", "#3b6fd8"),
    ("fruity", "灵性", 2, "灵", "#22a889"),
    ("light", "风暴", 3, "雷", "#8a52e0"),
    ("fire", "纵火", 4, "火", "#e0502f"),
    ("orb", "梦魇", 5, "魇", "#c8449c"),
]
FAMILY_STATS = [  # suffix, display suffix, per, scoreValue
    ("Atk", "伤害", "", 8),
    ("AtkPer", "伤害加成", "%", 4),
    ("CD", "频率", "", 1),
    ("CDPer", "频率加成", "%", 1),
    ("MoveSpeed", "速度", "", 1),
    ("MoveSpeedPer", "速度加成", "%", 1),
    ("Num", "数量", "", 1),
    ("Range", "射程", "", 1),
    ("RangePer", "射程加成", "%", 1),
]
# Bare-handed base values. Only the sword starts with a projectile (swordNum 1); every other family
# is unlocked by a "数量+1" buff. CD is a rate: higher fires more often.
FAMILY_BASE = {
    "sword": {"CD": 1.5, "MoveSpeed": 1.0, "Num": 1.0, "Range": 1.0},
    "fruity": {"CD": 1.5, "MoveSpeed": 1.0, "Range": 1.0},
    "light": {"CD": 2.0, "MoveSpeed": 1.0, "Range": 1.0},
    # Fire hits everything in its cone for double damage: the slowest rate keeps it from drowning the rest,
    # and its base reach is the shortest (Range 0: 8 units, "射程+1" doubles it), so the other families
    # meet the monsters first and a fire build still needs them.
    "fire": {"CD": 0.6, "MoveSpeed": 4.0, "Range": 0.0},
    "orb": {"CD": 2.0, "MoveSpeed": 1.0, "Range": 1.0},
}

GENERAL_ATTRS = [  # id, key, base, text, coe, per, scoreValue
    (1, "hp", 500.0, "生命", 10, "", 1),
    (2, "atk", 20.0, "攻击力", 1, "", 10),
    (3, "atkPer", 0.0, "攻击加成", 1, "%", 20),
    (4, "crit", 5.0, "暴击率", 1, "%", 5),
    (5, "critDamage", 50.0, "暴击伤害", 1, "%", 2),
    (6, "dodgePer", 0.0, "闪避", 1, "%", 5),
    (7, "moveSpeed", 1.6, "移动速度", 1, "", 1),
    (8, "moveSpeedPer", 0.0, "移速加成", 1, "%", 1),
    (9, "exp", 0.0, "经验", 1, "", 0),
]

ATTR_ID = {}
ATTR_BASE = {}
ATTR_TEXT = {}
ATTR_COE = {}


def attribute_rows():
    rows = []
    for aid, key, base, text, coe, per, score in GENERAL_ATTRS:
        rows.append(dict(id=aid, attrName=key, value=float(base), text=text, coe=coe, per=per,
                         scoreValue=score))
    aid = 10
    for fkey, fname, _, _, _ in FAMILIES:
        for suffix, tsuffix, per, score in FAMILY_STATS:
            base = FAMILY_BASE[fkey].get(suffix, 0.0)
            rows.append(dict(id=aid, attrName=fkey + suffix, value=float(base), text=fname + tsuffix,
                             coe=1, per=per, scoreValue=score))
            aid += 1
    for r in rows:
        ATTR_ID[r["attrName"]] = r["id"]
        ATTR_TEXT[r["attrName"]] = r["text"]
        ATTR_BASE[r["attrName"]] = r["value"]
        ATTR_COE[r["attrName"]] = r["coe"]
    return rows


# ---------------------------------------------------------------------------------------------
# Icons: exactly 75. The texture name is the decimal id (equipment and sign-in look textures up
# by the decimal `show` number). Each entry also describes the picture for the art generator.
# ---------------------------------------------------------------------------------------------
EQUIP_TYPES = {  # type: display, badge glyph, colour, main attribute key
    1: ("武器", "武", "#b5473a", "atk"),
    2: ("护甲", "甲", "#3f8f55", "hp"),
    3: ("护符", "符", "#8d5fd0", "atkPer"),
    4: ("指环", "戒", "#c2962a", None),
}
EQUIPMENT = [  # equipId, type, name, glyph, main attribute key, attrValue1, tips
    (101, 1, "青铜短剑", "剑", "atk", 3.0, "锻造粗糙的青铜短剑，新手猎人的第一把武器。"),
    (102, 1, "猎人长弓", "弓", "atk", 3.0, "猎人世代相传的长弓，弓弦坚韧，百步穿杨。"),
    (103, 1, "寒铁战斧", "斧", "atk", 4.0, "寒铁打造的战斧，挥砍时带着刺骨霜气。"),
    (104, 1, "秘银法杖", "杖", "atk", 4.0, "镶嵌秘银的法杖，能汇聚四周游离的灵力。"),
    (105, 1, "龙鳞长枪", "枪", "atk", 5.0, "以龙鳞包裹枪杆，刺击之下无坚不摧。"),
    (106, 1, "破晓之刃", "刃", "atk", 5.0, "传说中斩开长夜的利刃，锋芒如晨光。"),
    (201, 2, "粗布短衣", "衣", "hp", 2.0, "朴素的粗布短衣，聊胜于无。"),
    (202, 2, "硬皮护甲", "皮", "hp", 2.0, "鞣制的兽皮护甲，轻便耐用。"),
    (203, 2, "锁子甲", "锁", "hp", 3.0, "千枚铁环编成的锁子甲，可挡刀剑。"),
    (204, 2, "精钢板甲", "铠", "hp", 3.0, "精钢锻成的板甲，沉重而坚固。"),
    (205, 2, "秘法长袍", "袍", "hp", 4.0, "织入护身符文的长袍，能化解冲击。"),
    (206, 2, "龙鳞战甲", "鳞", "hp", 4.0, "以巨龙逆鳞铸成的战甲，刀枪不入。"),
    (301, 3, "狼牙项链", "链", "atkPer", 3.0, "串起头狼獠牙的项链，激发狩猎本能。"),
    (302, 3, "翡翠护符", "翠", "atkPer", 3.0, "温润的翡翠护符，令心神专注。"),
    (303, 3, "战神徽章", "徽", "atkPer", 4.0, "古代战神的徽章，佩戴者战意高昂。"),
    (304, 3, "月光吊坠", "月", "atkPer", 4.0, "凝聚月华的吊坠，夜色中熠熠生辉。"),
    (305, 3, "血红宝石", "血", "atkPer", 5.0, "鲜血般的宝石，渴望着战斗。"),
    (306, 3, "星辰之心", "星", "atkPer", 5.0, "坠落星辰的核心，蕴含无尽力量。"),
    (401, 4, "丧钟指环", "钟", "swordAtk", 5.0, "刻着丧钟纹路的指环，强化飞剑伤害。"),
    (402, 4, "灵性指环", "灵", "fruityAtk", 5.0, "灵性流转的指环，强化灵符伤害。"),
    (403, 4, "风暴指环", "雷", "lightAtk", 5.0, "雷光缠绕的指环，强化落雷伤害。"),
    (404, 4, "纵火指环", "火", "fireAtk", 5.0, "炽热的指环，强化火焰伤害。"),
    (405, 4, "梦魇指环", "魇", "orbAtk", 5.0, "幽暗的指环，强化梦魇法球伤害。"),
    # The last kind is never rolled by chests or merges (their draws exclude the last row);
    # it is the day-7 sign-in reward.
    (406, 4, "力量指环", "力", "atk", 3.0, "七日签到的馈赠，全面提升攻击力。"),
]
FAMILY_ICON_STATS = ["Atk", "AtkPer", "CD", "CDPer", "MoveSpeed", "Num", "Range", "RangePer"]
GENERAL_ICONS = [  # id, name, glyph, badge, colour, percent
    (301, "hp", "心", "血", "#d8344a", False),
    (302, "atk", "攻", "力", "#e0802a", False),
    (303, "atkPer", "攻", "力", "#e0802a", True),
    (304, "exp", "经", "验", "#4fae34", False),
    (305, "crit", "暴", "率", "#d8b21f", True),
    (306, "critDamage", "暴", "伤", "#d8b21f", True),
    (307, "dodgePer", "闪", "避", "#3aa6c8", True),
    (308, "moveSpeed", "速", "移", "#3aa6c8", False),
    (309, "multi", "全", "能", "#c9a227", False),
]
ITEM_ICONS = [
    (401, "coin", "金", "币", "#e3b021", False),
    (402, "clone", "影", "分", "#3b4fa8", False),
]


def family_icon(fkey, stat):
    i = [f[0] for f in FAMILIES].index(fkey)
    return 201 + 10 * i + FAMILY_ICON_STATS.index(stat)


GENERAL_ICON = {name: iid for iid, name, *_ in GENERAL_ICONS}


# What each icon shows (tools/artgen/Pictograms.cpp draws the shapes): the slot's thing in one of
# its six kinds, the family's emblem with the stat's mark, or a general pictogram.
EQUIP_SHAPE = {1: "weapon", 2: "armour", 3: "amulet", 4: "ring"}
GENERAL_SHAPE = {"hp": "hp", "atk": "atk", "atkPer": "atk", "exp": "exp", "crit": "crit",
                 "critDamage": "critDamage", "dodgePer": "dodge", "moveSpeed": "moveSpeed",
                 "multi": "multi", "clone": "clone"}


def icon_rows_and_art():
    rows, art = [], []

    def add(iid, colour, percent, **picture):
        rows.append(dict(id=iid, text=str(iid)))
        art.append(dict(file="icons/%d.png" % iid, kind="icon", color=colour, percent=percent, **picture))

    kinds_seen = {}
    for k, (_, etype, _, _, _, _, _) in enumerate(EQUIPMENT):
        variant = kinds_seen.get(etype, 0)
        kinds_seen[etype] = variant + 1
        add(101 + k, EQUIP_TYPES[etype][2], False, shape=EQUIP_SHAPE[etype], variant=variant)
    for fkey, _, _, _, colour in FAMILIES:
        for stat in FAMILY_ICON_STATS:
            add(family_icon(fkey, stat), colour, stat.endswith("Per"), shape=fkey, mark=stat)
    for iid, name, _, _, colour, percent in GENERAL_ICONS + ITEM_ICONS:
        if name == "coin":  # the coin is a coin, not a tile
            rows.append(dict(id=iid, text=str(iid)))
            art.append(dict(file="icons/%d.png" % iid, kind="coin"))
            continue
        add(iid, colour, percent, shape=GENERAL_SHAPE[name])
    return rows, art


# ---------------------------------------------------------------------------------------------
# Qualities.
# ---------------------------------------------------------------------------------------------
QUALITIES = [  # id, name, lightColor, nameColor, main-stat factor, entries
    (1, "普通", "#c9c9c9", "#e6e6e6", 1.0, 0),
    (2, "优秀", "#5fcf5a", "#8cf087", 1.3, 0),
    (3, "精良", "#4aa3ff", "#8cc6ff", 1.7, 1),
    (4, "史诗", "#b65cff", "#d59cff", 2.2, 1),
    (5, "传说", "#ffae2b", "#ffd36b", 3.0, 2),
]

# ---------------------------------------------------------------------------------------------
# Buffs. General 101-119, family f (index i) 100*(i+2)+1..+10, console 701-730 (raise) and
# 751-780 (lower).
# ---------------------------------------------------------------------------------------------
BUFFS = []  # dicts in table order
BUFF_BY_ID = {}


def add_buff(bid, btype, name, text, quality, attrs, show):
    slots = list(attrs) + [(None, 0.0)] * (3 - len(attrs))
    row = dict(id=bid, type=btype, Column2=0, name=name, text=text, quality=quality)
    for n, (key, raw) in enumerate(slots, start=1):
        row["attrId%d" % n] = ATTR_ID[key] if key else 0
        row["attrValue%d" % n] = float(raw)
    row["show"] = show
    BUFFS.append(row)
    BUFF_BY_ID[bid] = row


# id, quality, raw amount (hp has coe 10: the shown amount is ten times the raw one)
ATK_BUFFS = [(101, 1, 1), (102, 2, 2), (103, 3, 4), (104, 4, 8)]
ATK_PER_BUFFS = [(105, 2, 4), (106, 3, 8), (107, 5, 16)]
HP_BUFFS = [(108, 1, 5), (109, 2, 12), (110, 3, 25), (111, 4, 50)]


def general_buffs():
    g = GENERAL_ICON
    for bid, quality, raw in ATK_BUFFS:
        add_buff(bid, 0, "攻击力", "攻击力+%g" % raw, quality, [("atk", raw)], g["atk"])
    for bid, quality, raw in ATK_PER_BUFFS:
        add_buff(bid, 0, "攻击加成", "攻击加成+%g%%" % raw, quality, [("atkPer", raw)], g["atkPer"])
    # hp has coe 10: the raw amounts below are a tenth of the shown ones.
    for bid, quality, raw in HP_BUFFS:
        add_buff(bid, 0, "生命", "生命+%d" % (raw * ATTR_COE["hp"]), quality, [("hp", raw)], g["hp"])
    add_buff(112, 0, "经验", "经验+5", 1, [("exp", 5)], g["exp"])
    add_buff(113, 0, "经验", "经验+10", 1, [("exp", 10)], g["exp"])
    add_buff(114, 0, "经验", "经验+20", 2, [("exp", 20)], g["exp"])
    add_buff(115, 0, "经验", "经验+40", 3, [("exp", 40)], g["exp"])
    add_buff(116, 0, "勇者之心", "勇者之心+全面提升", 3,
             [("atk", 5), ("hp", 5), ("atkPer", 5)], g["multi"])
    add_buff(117, 0, "万法归宗", "万法归宗+三系齐发", 5,
             [("swordNum", 1), ("fruityNum", 1), ("lightNum", 1)], g["multi"])
    add_buff(118, 0, "元素共鸣", "元素共鸣+火魇齐发", 5,
             [("fireNum", 1), ("orbNum", 1), ("fireAtkPer", 20)], g["multi"])
    add_buff(119, 0, "所向披靡", "所向披靡+全面强化", 5,
             [("atkPer", 20), ("hp", 10), ("swordAtkPer", 20)], g["multi"])


FAMILY_BUFFS = [  # offset, stat, amount, quality
    (1, "Num", 1, 4),
    (2, "Num", 2, 5),
    (3, "Range", 1, 4),
    (4, "CD", 0.2, 4),
    (5, "Atk", 4, 3),
    (6, "Atk", 2, 2),
    (7, "AtkPer", 8, 3),
    (8, "CDPer", 6, 2),
    (9, "RangePer", 20, 2),
    (10, "MoveSpeedPer", 30, 1),
]
STAT_WORD = {"Num": "数量", "Range": "射程", "RangePer": "射程", "CD": "频率", "CDPer": "频率",
             "Atk": "伤害", "AtkPer": "伤害", "MoveSpeedPer": "速度"}


def family_buff_id(fkey, offset):
    return 100 * ([f[0] for f in FAMILIES].index(fkey) + 2) + offset


def family_buffs():
    for fkey, fname, ftype, _, _ in FAMILIES:
        for offset, stat, amount, quality in FAMILY_BUFFS:
            icon_stat = "MoveSpeed" if stat == "MoveSpeedPer" else stat
            word = STAT_WORD[stat]
            suffix = "%s+%g%s" % (word, amount, "%" if stat.endswith("Per") else "")
            add_buff(family_buff_id(fkey, offset), ftype, fname + word, fname + suffix, quality,
                     [(fkey + stat, amount)], family_icon(fkey, icon_stat))


GM_KEYS = ["hp", "exp", "atk", "atkPer", "moveSpeedPer"] + [
    f[0] + s for f in FAMILIES for s in ("AtkPer", "CDPer", "MoveSpeedPer", "Num", "RangePer")]


def gm_amount(key):
    if key == "hp":
        return 5  # coe 10: +50
    if key == "exp":
        return 20
    if key == "atk":
        return 5
    if key == "moveSpeedPer":
        return 0.1
    if key.endswith("Num"):
        return 1
    return 10


def gm_icon(key):
    for fkey, *_ in FAMILIES:
        if key.startswith(fkey):
            stat = key[len(fkey):]
            return family_icon(fkey, "MoveSpeed" if stat == "MoveSpeedPer" else stat)
    return GENERAL_ICON["moveSpeed" if key == "moveSpeedPer" else key]


def gm_rows():
    rows = []
    for k, key in enumerate(GM_KEYS):
        amount = gm_amount(key)
        shown = amount * ATTR_COE[key]
        shown_text = ("%g" % shown) + ("%" if key.endswith("Per") else "")
        name = ATTR_TEXT[key]
        up, down = 701 + k, 751 + k
        add_buff(up, 9, name, "控制台:%s+%s" % (name, shown_text), 1, [(key, amount)], gm_icon(key))
        # Lowering in-stage experience would take away levels already granted: no minus there.
        if key != "exp":
            add_buff(down, 9, name, "控制台:%s-%s" % (name, shown_text), 1, [(key, -amount)],
                     gm_icon(key))
        if key.endswith("Per"):
            unit = "%"
        elif key.endswith("Num"):
            unit = "个"
        else:
            unit = "点"
        rows.append(dict(buff1=up, buff2=0 if key == "exp" else down, get=key, id=k + 1,
                         name=name, value=unit))
    return rows


# ---------------------------------------------------------------------------------------------
# Stages, monsters and the spawn sequence.
# ---------------------------------------------------------------------------------------------
STAGE_NAMES = ["迷雾森林", "幽暗沼泽", "废弃矿坑", "荒芜古道", "赤焰峡谷", "寒霜雪原", "落日沙漠",
               "沉没神殿", "雷鸣高地", "腐朽墓园", "熔岩之心", "星陨荒原", "血月城堡", "风暴海岸",
               "幽冥鬼域", "龙骨山脉", "永夜王庭", "虚空裂隙", "混沌深渊", "终焉神殿"]
MONSTERS = [  # name, model key, picture colour
    ("史莱姆", "Monster_Slime", "#5cc05a"), ("毒蘑菇", "Monster_Mushroom", "#c0504a"),
    ("洞穴蝙蝠", "Monster_Bat", "#6a5a8a"), ("骷髅兵", "Monster_Skeleton", "#d8d2c0"),
    ("沼泽蛙", "Monster_Frog", "#4f8a3a"), ("荒原野狼", "Monster_Wolf", "#8a7a6a"),
    ("哥布林", "Monster_Goblin", "#7aa03a"), ("石像鬼", "Monster_Gargoyle", "#7a7f88"),
    ("火焰蜥蜴", "Monster_FireLizard", "#e0602a"), ("冰霜精灵", "Monster_FrostSprite", "#7ac8f0"),
    ("沙虫", "Monster_Sandworm", "#c8a060"), ("幽灵", "Monster_Ghost", "#a8b8d8"),
    ("食人花", "Monster_Maneater", "#d04a8a"), ("暗影刺客", "Monster_Assassin", "#4a3a6a"),
    ("熔岩傀儡", "Monster_LavaGolem", "#c8402a"), ("雷鸟", "Monster_Thunderbird", "#e0c83a"),
    ("亡灵法师", "Monster_Necromancer", "#6a4a9a"), ("深渊魔眼", "Monster_AbyssEye", "#9a2a5a"),
    ("堕落骑士", "Monster_FallenKnight", "#5a6a7a"), ("混沌魔兽", "Monster_ChaosBeast", "#8a2a2a"),
]
BOSSES = [
    ("骷髅王", "Boss_SkeletonKing"), ("树妖长老", "Boss_TreantElder"),
    ("沼泽巨蟒", "Boss_SwampSerpent"), ("炎魔", "Boss_FlameDemon"),
    ("冰霜巨人", "Boss_FrostGiant"), ("沙漠君王", "Boss_DesertKing"),
    ("雷霆巨龙", "Boss_ThunderDragon"), ("冥界领主", "Boss_UnderworldLord"),
    ("虚空吞噬者", "Boss_VoidDevourer"), ("混沌魔神", "Boss_ChaosGod"),
]

STAGES = 20
BOSS_GROUPS = 21          # boss rows of levelHpConfig (the stage caption reads "0/21")
GROUP_MONSTERS = 6        # ordinary rows before each boss row
GROUP_GROWTH = 1.15       # hp factor per boss group inside a stage
GROUP_RAMP = 0.04         # hp factor step between the monsters of one group
BOSS_FACTOR = 6.0         # a boss row: 6 x 1.15^group
# The ordinary monsters carry most of the threat a won run feels: they can be steered around, so what
# they take is bounded, while a boss that reaches the avatar can end the run. They start a little
# tougher than the first boss and grow nearly as fast as the bosses (12 % a group against 15 %).
MONSTER_START = 7.5       # the first ordinary monster's hp factor (the first boss's is 6)
MONSTER_GROWTH = 1.12     # ordinary monsters' hp factor per boss group (the bosses grow 15 %)
PLAYER_SPEED = 1.6 * 2.5  # GetMoveSpeed() with the base moveSpeed and no gear


# The 20 stage multipliers (level.hp), set with the simulator:
# stage 1 is won nearly always, the win rate falls a few points a stage, and up to stage 15 the start of
# a stage stays survivable long enough for a lost run to see a minute of it.
STAGE_HP = [8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 30, 35, 41, 47]


def stage_hp(s):
    return STAGE_HP[s - 1]


def stage_distance(s):
    return 500 - 3 * (s - 1)


def stage_weight1(s):
    return 75 + (s - 1) // 2


def stage_exp(s):
    return 10 + 5 * (s - 1)


def enemy_rows():
    rows = []
    for i, (name, key, _) in enumerate(MONSTERS, start=1):
        rows.append(dict(id=1000 + i, type=1, name=name, show=key, gold=2 + i,
                         configName=key.lower()))
    for i, (name, key) in enumerate(BOSSES, start=1):
        # A boss pays the gold of the ordinary monster at the same list position; its own is unused.
        rows.append(dict(id=2000 + i, type=2, name=name, show=key, gold=0, configName=key.lower()))
    return rows


def level_rows():
    rows = []
    for s in range(1, STAGES + 1):
        monsters = [1000 + s, 1000 + s + 1] if s < STAGES else [1020, 1019]
        boss = 2000 + (s + 1) // 2
        w1 = stage_weight1(s)
        rows.append(dict(id=s, mapName=STAGE_NAMES[s - 1], map="map%02d" % s, scene="StationScene",
                         monster=monsters, bossMonster=[boss, boss], hp=stage_hp(s), weight1=w1,
                         weight2=100 - w1, distance=stage_distance(s), win=[], fail=[],
                         exp=stage_exp(s)))
    return rows


def level_hp_rows():
    rows = []
    for g in range(BOSS_GROUPS):
        base = MONSTER_START * MONSTER_GROWTH ** g
        for k in range(GROUP_MONSTERS):
            rows.append(dict(id=len(rows) + 1, isBoss=0, hp=round(base * (1 + GROUP_RAMP * k), 2)))
        # The boss rows are fixed: 21 of them, 6x the old group base, 15% more per group.
        rows.append(dict(id=len(rows) + 1, isBoss=1, hp=round(GROUP_GROWTH ** g * BOSS_FACTOR, 2)))
    return rows


# ---------------------------------------------------------------------------------------------
# In-stage levels, drops and offers.
# ---------------------------------------------------------------------------------------------
IN_GAME_TITLES = ["见习猎人", "新手猎人", "熟练猎人", "精英猎人", "资深猎人", "猎魔学徒", "猎魔者",
                  "猎魔精英", "猎魔大师", "屠魔者", "破阵者", "斩妖使", "镇魂使", "守夜人", "逐光者",
                  "铁血战士", "无畏勇士", "荣耀骑士", "圣殿骑士", "王国守护", "传奇猎手", "不朽战魂",
                  "屠龙勇者", "星辰守望", "天命之子", "破晓先锋", "永夜终结者", "神域行者", "万象主宰",
                  "终焉传说"]
# Buff granted on reaching level L is at row L-1 (row 0's is never granted: the stage starts there).
IN_GAME_BUFFS = [101, 102, 109, 208, 201, 105, 110, 206, 106, 201, 103, 110, 209, 106, 201, 103,
                 111, 208, 106, 201, 104, 111, 205, 107, 201, 104, 111, 207, 107, 119]
TOP_LEVEL_EXP = 99999  # the top level is never left, so the table never skips to it
IN_GAME_EXP_BASE, IN_GAME_EXP_STEP = 20, 10  # experience to leave in-stage level L: base + step x (L - 1)


def in_game_rows():
    rows = []
    for i, (title, buff) in enumerate(zip(IN_GAME_TITLES, IN_GAME_BUFFS)):
        level = i + 1
        exp = IN_GAME_EXP_BASE + IN_GAME_EXP_STEP * i if level < len(IN_GAME_TITLES) else TOP_LEVEL_EXP
        b = BUFF_BY_ID[buff]
        rows.append(dict(id=level, exp=exp, show=b["show"], title=title, buffId=buff,
                         attrId=b["attrId1"], attrValue=int(b["attrValue1"])))
    return rows


def fb(fkey, offset):
    return family_buff_id(fkey, offset)


EITHER = {  # group: [(buff id, weight)]
    1: [(101, 40), (102, 30), (105, 20), (103, 10)],
    2: [(108, 40), (109, 35), (110, 15), (111, 5)],
    3: [(fb("sword", 6), 30), (fb("sword", 8), 20), (fb("fruity", 6), 30), (fb("fruity", 8), 20),
        (fb("sword", 1), 8), (fb("fruity", 1), 8)],
    4: [(fb("light", 6), 30), (fb("light", 8), 20), (fb("fire", 6), 30), (fb("fire", 8), 20),
        (fb("light", 1), 8), (fb("fire", 1), 8)],
    5: [(fb("orb", 6), 30), (fb("orb", 8), 20), (fb("orb", 1), 8), (fb("sword", 9), 15),
        (fb("sword", 10), 10)],
    6: [(113, 40), (114, 35), (115, 15)],
}
MONSTER_DROPS = [(112, 50), (113, 25), (114, 5), (101, 10), (108, 10)]
BOSS_DROPS = [(104, 10), (107, 5), (111, 10)]
ADVENTURE = [(102, 40), (109, 40), (105, 30), (114, 20), (103, 20), (110, 20), (106, 10),
             (116, 8), (fb("sword", 1), 25), (fb("fruity", 1), 25), (fb("light", 1), 25),
             (fb("fire", 1), 25), (fb("orb", 1), 25), (117, 2), (118, 2), (119, 2)]
# Three-choice offers per family, in table order. The first row (数量+1) is the only first-screen
# row of its family. Card 0 of later screens weights a family's rows by table position, so the
# strongest rows come first in each block, where that weight is smallest.
TRIAD_FAMILY = [  # offset, weight, starNum, frist
    (1, 10, 2, 1), (2, 8, 2, 0), (3, 3, 2, 0), (4, 6, 1, 0), (5, 10, 1, 0),
    (7, 10, 1, 0), (8, 10, 0, 0), (9, 8, 0, 0), (10, 6, 0, 0),
]
TRIAD_GENERAL = [(103, 10, 1), (106, 8, 1), (110, 10, 0), (111, 5, 1), (107, 2, 2), (119, 1, 2),
                 (117, 6, 2), (118, 6, 2)]
GENERAL_TRIAD_TYPE = 6


def triad_rows():
    rows = []
    for fkey, _, ftype, _, _ in FAMILIES:
        for offset, weight, stars, first in TRIAD_FAMILY:
            rows.append(dict(id=fb(fkey, offset), weight=weight, starNum=stars, type=ftype,
                             frist=first))
    for bid, weight, stars in TRIAD_GENERAL:
        rows.append(dict(id=bid, weight=weight, starNum=stars, type=GENERAL_TRIAD_TYPE, frist=0))
    return rows


# ---------------------------------------------------------------------------------------------
# Home: chests, sign-in, blessings, items, profile and equipment levels.
# ---------------------------------------------------------------------------------------------
CHESTS = [  # id, name, adNum, text, quality, price, minutes, weights
    (1, "每日福利宝箱", 1, "观看视频免费开启，必得装备", 2, 0, 0, "60,30,10"),
    (2, "黄金宝箱", 1, "花费金币开启，高品质装备概率提升", 4, 1500, 0, "20,40,25,12,3"),
    (3, "木质宝箱", 0, "通关奖励，开启可获得装备", 1, 0, 5, "70,25,5"),
    (4, "青铜宝箱", 0, "通关奖励，开启可获得装备", 2, 0, 15, "50,35,12,3"),
    (5, "白银宝箱", 0, "通关奖励，开启可获得装备", 3, 0, 30, "30,40,22,7,1"),
    (6, "秘银宝箱", 0, "通关奖励，开启可获得装备", 4, 0, 60, "15,35,30,15,5"),
    (7, "王者宝箱", 0, "通关奖励，开启可获得装备", 5, 0, 120, "5,25,35,25,10"),
    (8, "钻石宝箱", 1, "花费金币开启，必出精良以上装备", 5, 5000, 0, "0,0,55,35,10"),
]
SIGN_IN = [  # day, equipId, lv, quality, coins, exp
    (1, 0, 0, 0, 300, 100), (2, 101, 5, 2, 300, 0), (3, 0, 0, 0, 800, 300),
    (4, 203, 10, 3, 500, 0), (5, 0, 0, 0, 1500, 500), (6, 303, 15, 4, 1000, 0),
    (7, 406, 20, 5, 3000, 1000),
]
COIN_ITEM, EXP_ITEM, CLONE_ITEM = 1001, 1002, 1005
BLESSINGS = [(1, 102, 1), (2, 110, 3), (3, 106, 5), (4, fb("sword", 1), 10), (5, 119, 20)]
PROFILE_LEVELS = 50
# The last row is the cap: experience above its requirement sets the level to the cap at once. A win
# credits up to 21 x 105 = 2205 in one go, so a requirement within reach would make the profile jump
# from the low twenties to the cap around stage 12. Out of reach, level 50 is only reached step by step.
PROFILE_TOP_EXP = 99999
ENTRIES = {  # quality: [(attribute key, raw value)]; the last row of a quality is never rolled
    3: [("atk", 3), ("hp", 5), ("atkPer", 3), ("swordAtkPer", 5), ("crit", 3)],
    4: [("atk", 6), ("hp", 10), ("atkPer", 6), ("lightAtkPer", 10), ("fireAtkPer", 10),
        ("critDamage", 10)],
    5: [("atk", 12), ("hp", 20), ("atkPer", 10), ("swordNum", 1), ("orbNum", 1), ("fruityNum", 1),
        ("dodgePer", 5)],
}
INTENSIFY_SUCCESS = [1.0, 0.95, 0.9, 0.85, 0.8, 0.7, 0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.36, 0.32,
                     0.28, 0.25, 0.22, 0.19, 0.16, 0.13, 0.0]


def shown(key, raw):
    v = raw * ATTR_COE[key]
    return ("%g" % v) + ("%" if key.endswith("Per") or key in ("crit", "critDamage") else "")


def tables():
    t = {}
    attrs = attribute_rows()
    icons, art = icon_rows_and_art()
    general_buffs()
    family_buffs()
    gm = gm_rows()

    t["box"] = [dict(id=i, name=n, adNum=a, text=tx, quality=q, itemValue=p, time=m, rata=r, show=0)
                for i, n, a, tx, q, p, m, r in CHESTS]
    t["weaponTable"] = [dict(equipId=e, Column1=0, type=ty, name=n, tips=tips, attrId1=ATTR_ID[k],
                             attrValue1=v, show=101 + i)
                        for i, (e, ty, n, _, k, v, tips) in enumerate(EQUIPMENT)]
    t["attribute"] = attrs
    t["icon"] = icons
    t["weaponQuality"] = [dict(id=q, coe=c, Column2=0, entryNum=e) for q, _, _, _, c, e in QUALITIES]
    t["bless"] = [dict(id=i, attId=b, property="累计观看%d次广告：%s" % (n, BUFF_BY_ID[b]["text"]),
                       duration=0, adCumulativeTimes=n) for i, b, n in BLESSINGS]
    t["sevenSignIn"] = [dict(day=d, equipid=e, lv=lv, quality=q,
                             itemId1=COIN_ITEM if c else 0, itemNum1=c,
                             itemId2=EXP_ITEM if x else 0, itemNum2=x)
                        for d, e, lv, q, c, x in SIGN_IN]
    t["Exp_color"] = [dict(id=q, type=n, lightColor=lc, nameColor=nc) for q, n, lc, nc, _, _ in QUALITIES]
    t["lv"] = [dict(lv=L, exp=60 + 25 * L if L < PROFILE_LEVELS else PROFILE_TOP_EXP)
               for L in range(1, PROFILE_LEVELS + 1)]
    t["weaponLv"] = [dict(lv=L, coe=L, coeIsPer=0.5 * L) for L in range(1, PROFILE_LEVELS + 1)]
    entries = []
    for q, rows in ENTRIES.items():
        for k, (key, raw) in enumerate(rows, start=1):
            entries.append(dict(id=q * 10 + k, quality=q, attrId1=ATTR_ID[key], attrValue1=float(raw),
                                text=ATTR_TEXT[key] + "+" + shown(key, raw), weight=1))
    t["weaponEntry"] = entries
    t["weaponIntensify"] = [dict(id=e, successRate=s, adRate=0.05 if 10 <= e < 20 else 0.0,
                                 numericalIncrease=round(0.06 * e, 2))
                            for e, s in enumerate(INTENSIFY_SUCCESS)]
    t["enemy"] = enemy_rows()
    t["level"] = level_rows()
    t["buffTable"] = BUFFS
    t["levelHpConfig"] = level_hp_rows()
    t["eitherDrop"] = [dict(id=b, buff=BUFF_BY_ID[b]["text"], weight=w, type=g)
                       for g, rows in EITHER.items() for b, w in rows]
    t["inGameLv"] = in_game_rows()
    t["monsterDrop"] = [dict(id=b, description=BUFF_BY_ID[b]["text"], weight=w) for b, w in MONSTER_DROPS]
    t["bossDrop"] = [dict(id=b, weight=w) for b, w in BOSS_DROPS]
    t["triadsDrop"] = triad_rows()
    t["gameConfig"] = [dict(id=4, name="宝箱装备数量", parameter=3, Column3="开启一个宝箱获得的装备件数")]
    t["boxDrop"] = [dict(id=b, weight=w) for b, w in ADVENTURE]
    t["item"] = [
        dict(id=COIN_ITEM, name="金币", test="通用货币，用于强化装备和购买宝箱", type=1, quality=2,
             value=1, icon="401", show=401, max=99999999),
        dict(id=EXP_ITEM, name="经验", test="提升玩家等级", type=2, quality=2, value=1, icon="304",
             show=304, max=99999999),
        dict(id=CLONE_ITEM, name="分身", test="召唤四个分身协同作战3秒", type=5, quality=4, value=0,
             icon="402", show=402, max=999),
    ]
    t["GM"] = gm
    return t, art


KEYS = ["box", "weaponTable", "attribute", "icon", "weaponQuality", "bless", "sevenSignIn",
        "Exp_color", "lv", "weaponLv", "weaponEntry", "weaponIntensify", "enemy", "level",
        "buffTable", "levelHpConfig", "eitherDrop", "inGameLv", "monsterDrop", "bossDrop",
        "triadsDrop", "gameConfig", "boxDrop", "item", "GM"]


def dump_table(rows):
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows]
    return "[\n" + ",\n".join("  " + line for line in lines) + "\n]\n"


# ---------------------------------------------------------------------------------------------
# Art description for tools/artgen (icons come from icon_rows_and_art()).
# ---------------------------------------------------------------------------------------------
STAGE_CARD_COLOURS = ["#2f6b4a", "#3d5a6b", "#6b4a2f", "#5a3d6b", "#6b2f3a", "#2f4a6b"]
PEDESTAL_COLOURS = ["#7a8a6a", "#6a7a8a", "#8a6a5a", "#7a6a8a", "#8a5a5a", "#5a6a8a"]
CHEST_PICTURES = [1, 2, 3, 4, 5, 7]  # chest qualities and the opening overlay's "7_open"


# The screens' own pictures (assets/art/ui/, texture keys "ui/<name>"): buttons and panels, stars,
# arrows, the experience and gem marks, the health bar, the console opener, the title art and logo.
INTERFACE_PICTURES = [
    dict(file="ui/exp.png", kind="badge", shape="exp", color="#4fae34"),
    dict(file="ui/gem.png", kind="badge", shape="gem", color="#c040c0"),
    dict(file="ui/star.png", kind="badge", shape="star", color="#ffc83a"),
    dict(file="ui/star_empty.png", kind="badge", shape="star_empty", color="#5a5a66"),
    dict(file="ui/console.png", kind="badge", shape="console", color="#8a90a0"),
    dict(file="ui/arrow_left.png", kind="arrow", direction="left", color="#e0a040"),
    dict(file="ui/arrow_right.png", kind="arrow", direction="right", color="#e0a040"),
    dict(file="ui/arrow_up.png", kind="arrow", direction="up", color="#57e03a"),
    dict(file="ui/arrow_next.png", kind="arrow", direction="right", color="#57e03a"),
    dict(file="ui/button_brown.png", kind="plate", color="#9a6430"),
    dict(file="ui/button_blue.png", kind="plate", color="#3a78d0"),
    dict(file="ui/button_green.png", kind="plate", color="#34a050"),
    dict(file="ui/button_orange.png", kind="plate", color="#e08a2a"),
    dict(file="ui/button_grey.png", kind="plate", color="#6a6a72"),
    dict(file="ui/panel.png", kind="plate", color="#3a2e2a", size=[256, 224], radius=0.12, edge=5),
    dict(file="ui/panel_light.png", kind="plate", color="#e8e2d6", size=[256, 224], radius=0.12, edge=5),
    # Panel frames the screens stretch by nine slices (styles.json's looks name the slices).
    dict(file="ui/frame_home.png", kind="plate", color="#3b2e29", trim="#c89a52", gloss=False, size=[128, 128],
         radius=0.18, edge=4),
    dict(file="ui/frame_battle.png", kind="plate", color="#22253a", trim="#8a93c0", gloss=False,
         size=[128, 128], radius=0.18, edge=4),
    dict(file="ui/frame_sheet.png", kind="plate", color="#382e42", trim="#9a84b0", gloss=False,
         size=[128, 128], radius=0.18, edge=4),
    dict(file="ui/frame_light.png", kind="plate", color="#ece6da", trim="#c8b48a", gloss=False,
         size=[128, 128], radius=0.18, edge=4),
    dict(file="ui/frame_row.png", kind="plate", color="#463a50", gloss=False, size=[96, 96], radius=0.16,
         edge=3),
    dict(file="ui/tag.png", kind="plate", color="#1c1620", gloss=False, size=[96, 40], radius=0.5, edge=2),
    dict(file="ui/bar_back.png", kind="bar", color="#40404a", back=True),
    dict(file="ui/bar_hp.png", kind="bar", color="#e23a3a"),
    dict(file="ui/bar_boss.png", kind="bar", color="#b040e0"),
    dict(file="ui/title.png", kind="title", seed=3),
    dict(file="ui/logo.png", kind="logo", text="Corvane"),
]


def art_description(icon_art):
    quality_colour = {q: lc for q, _, lc, _, _, _ in QUALITIES}
    pics = list(icon_art)
    pics.append(dict(file="quality/0.png", kind="frame", color="#6b6b6b", empty=True))
    for q in range(1, 6):
        pics.append(dict(file="quality/%d.png" % q, kind="frame", color=quality_colour[q], empty=False,
                         stars=q))
    for k, colour in enumerate(STAGE_CARD_COLOURS):
        pics.append(dict(file="stage/stage_card_%d.png" % k, kind="card", color=colour,
                         glyph=STAGE_NAMES[k][1], seed=k))
    for k, colour in enumerate(PEDESTAL_COLOURS):
        pics.append(dict(file="stage/stage_pedestal_%d.png" % k, kind="pedestal", color=colour,
                         seed=k))
    for k, (name, _, colour) in enumerate(MONSTERS, start=1):
        pics.append(dict(file="stage/stage_monster_%02d.png" % k, kind="monster", color=colour,
                         seed=k))
    pics.append(dict(file="stage/stage_lock.png", kind="lock", color="#9a9aa8"))
    for n in CHEST_PICTURES:
        colour = quality_colour.get(n, "#ffd34a")
        for state in ("loop", "open"):
            pics.append(dict(file="chest/chest_%d_%s.png" % (n, state), kind="chest", color=colour,
                             open=(state == "open")))
    pics.extend(INTERFACE_PICTURES)
    return {
        "comment": "Written by tools/tablegen/make_tables.py; drawn by corvane-artgen.",
        "font": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "sizes": {"icon": [96, 96], "frame": [128, 128], "card": [240, 300],
                  "pedestal": [256, 128], "monster": [256, 256], "lock": [96, 96],
                  "chest": [160, 160], "coin": [96, 96], "badge": [96, 96], "arrow": [96, 96],
                  "plate": [240, 80], "bar": [128, 24], "title": [360, 640], "logo": [512, 160]},
        "pictures": pics,
    }


def gear_sword_hit(t, level, quality=3, enhance=5):
    """One sword hit (GetswordAtk) wearing a weapon, an amulet and a sword ring of the given
    quality and enhancement, made at the given profile level, with no buffs."""
    qcoe = QUALITIES[quality - 1][4]
    inc = t["weaponIntensify"][enhance]["numericalIncrease"]
    lv = t["weaponLv"][level - 1]
    weapon = math.floor(qcoe * (lv["coe"] + 3.0) * (1 + inc) * 100) / 100
    amulet = math.floor(qcoe * (lv["coeIsPer"] + 3.0) * (1 + inc))
    ring = math.floor(qcoe * (lv["coe"] + 5.0) * (1 + inc) * 100) / 100
    atk_per = amulet * 0.01 + 1 if amulet > 0 else 1.0
    atk = atk_per * (ATTR_BASE["atk"] + weapon)
    return math.ceil((atk + ring) * atk_per)


def profile_level_up(lv_exp, level, exp):
    """The experience bar's level-up after one credit of experience, as the game runs it: above the
    last row's requirement the level goes to the cap at once; otherwise every whole multiple of the
    current level's requirement is one level (the nested runs all compare against that requirement)."""
    top = len(lv_exp)
    if exp > lv_exp[-1]:
        return top, exp
    need = lv_exp[level - 1]
    k = exp // need
    return min(level + k, top), exp - k * need


def balance_sheet(t):
    rows = t["levelHpConfig"]
    bosses = sum(r["isBoss"] for r in rows)
    print("levelHpConfig: %d rows, %d boss rows" % (len(rows), bosses))
    # profile level on entering each stage after clearing every earlier one once
    profile_level, profile_exp = 1, 0
    lv_exp = [r["exp"] for r in t["lv"]]
    print("stage  hp  dist  w1  tick(s)  ticks  length(s)  monsters/s  first  boss1  lastBoss  "
          "profileLv  swordHit  margin(q2+0 q3+5 q4+10)")
    first = t["level"][0]
    first_rate = PLAYER_SPEED / (first["distance"] * 0.01) * first["weight1"] / 100.0
    for s in range(1, STAGES + 1):
        lvl = t["level"][s - 1]
        tick = lvl["distance"] / PLAYER_SPEED * 0.008
        ticks = len(rows) / (lvl["weight1"] / 100.0)
        length = ticks * lvl["distance"] * 0.01 / PLAYER_SPEED
        per_s = PLAYER_SPEED / (lvl["distance"] * 0.01) * lvl["weight1"] / 100.0
        level = profile_level
        hit = gear_sword_hit(t, level)
        # how far the gear is ahead of the monsters, both against stage 1 bare-handed
        need = (lvl["hp"] / float(first["hp"])) * (per_s / first_rate)
        margins = [gear_sword_hit(t, level, q, e) / ATTR_BASE["atk"] / need for q, e in ((2, 0), (3, 5), (4, 10))]
        print("%5d %4d %5d %3d %8.2f %6.0f %10.0f %11.2f %6d %6d %9d %10d %8d   %5.2f %5.2f %5.2f" % (
            s, lvl["hp"], lvl["distance"], lvl["weight1"], tick, ticks, length, per_s,
            rows[0]["hp"] * lvl["hp"], rows[GROUP_MONSTERS]["hp"] * lvl["hp"],
            rows[-1]["hp"] * lvl["hp"], level, hit, *margins))
        profile_level, profile_exp = profile_level_up(lv_exp, profile_level,
                                                      profile_exp + bosses * lvl["exp"])


def main():
    check = "--check" in sys.argv
    tables_dir = TABLES
    if "--tables" in sys.argv:
        tables_dir = sys.argv[sys.argv.index("--tables") + 1]
    t, icon_art = tables()
    assert list(t) == KEYS or sorted(t) == sorted(KEYS)
    outputs = {os.path.join(tables_dir, k + ".json"): dump_table(t[k]) for k in KEYS}
    if tables_dir == TABLES:
        outputs[ART_DESC] = json.dumps(art_description(icon_art), ensure_ascii=False, indent=1) + "\n"
    stale = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
    if check:
        for p in stale:
            print("out of date:", os.path.relpath(p, ROOT))
        sys.exit(1 if stale else 0)
    for p in stale:
        print("wrote", os.path.relpath(p, ROOT))
    balance_sheet(t)


if __name__ == "__main__":
    main()
