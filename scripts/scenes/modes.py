"""The game's modes as src/state/modes.h lists them: one row per mode, in
order, with its kind, level count and unlock threshold. The menu reads the
table from there so the cards, their counts and their unlock rules follow
the game's own table."""
import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                       "src", "state", "modes.h")
_ROW = re.compile(r'\{ModeKind::(\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*"([^"]*)"\}')

# What each kind's card says: its name and one line about it.
KIND_CARDS = {
    "Classic": ("CLASSIC", "From the start to the finish flag."),
    "LongRoad": ("LONG ROAD", "A longer way to each finish."),
    "Checkpoints": ("CHECKPOINTS", "Take the checkpoint, then the finish."),
    "Race": ("RACE", "Beat the rival cars to the finish."),
}


def table():
    """[{kind, levels, threshold, last, objective, name, about}], in mode order."""
    with open(_HEADER) as f:
        text = f.read()
    body = text[text.index("kTable[] = {"):]
    body = body[:body.index("};")]
    rows = []
    for kind, levels, threshold, last, objective in _ROW.findall(body):
        name, about = KIND_CARDS[kind]
        rows.append({"kind": kind, "levels": int(levels), "threshold": int(threshold), "last": int(last),
                     "objective": objective, "name": name, "about": about})
    if not rows:
        raise SystemExit("no mode rows found in " + _HEADER)
    return rows


MODES = table()
