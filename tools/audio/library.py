"""The sound library's table: every clip and clip list the menu and kitchen audio managers
play, with its mixer group, whether it loops, how many files it has and what makes it.
make_library.py reads this table to make the files and write resources/audio/manifest.json."""
from dataclasses import dataclass


@dataclass(frozen=True)
class Clip:
    name: str
    group: str  # "sfx", "music", "menu_music" or "ui"
    source: str  # "effect", "voice" or "music"
    count: int = 0  # 0: one file <name>.ogg; n: a list <name>_1.ogg .. <name>_n.ogg
    loop: bool = False
    maker: str = ""  # the maker's key when it is not the clip's name
    variant: int = 1  # the variant handed to a single clip's maker
    files: tuple = ()  # a list made of other clips' files instead of its own

    def file_names(self):
        if self.files:
            return list(self.files)
        if self.count:
            return [f"{self.name}_{n}.ogg" for n in range(1, self.count + 1)]
        return [f"{self.name}.ogg"]


def _fx(name, **kw):
    return Clip(name, kw.pop("group", "sfx"), "effect", **kw)


MENU = [
    Clip("MenuMusic", "menu_music", "music", loop=True),
    Clip("FeedbackMumble", "sfx", "voice", loop=True),
    _fx("DrumRoll"),
    _fx("Star1", maker="Star", variant=1),
    _fx("Star2", maker="Star", variant=2),
    _fx("Star3", maker="Star", variant=3),
    _fx("Star4", maker="Star", variant=4),
    # The results screen indexes this array by the star count; it holds the four star clips.
    Clip("StarsAudioClips", "sfx", "alias", files=("Star1.ogg", "Star2.ogg", "Star3.ogg", "Star4.ogg")),
    _fx("sliderIncreaseAudioClip"),
    _fx("PageTurn"),
    _fx("UIClick", group="ui"),
]

KITCHEN = [
    Clip("MusicTracks", "music", "music", count=4),
    _fx("KitchenAtmosLoop", loop=True),
    _fx("FridgeBuzzLoop", loop=True),
    _fx("FryingLoop", loop=True),
    _fx("TickTockLoop", loop=True),
    _fx("CatLoop", loop=True),
    _fx("TimerBell"),
    _fx("TimerBellFinalSeconds"),
    _fx("EggTimer"),
    _fx("CuttingDone"),
    _fx("CuttingWoosh", count=4),
    _fx("CutChicken", count=3),
    _fx("CutBread", count=3),
    _fx("CutSalat", count=3),
] + [_fx(n) for n in (
    "PickUpChicken", "PickUpBread", "PickUpSalat", "PickUpPan", "PickUpKnife", "PickUpBoard",
    "PickUpCat", "PickUpTowelAndSpray", "PickUpBrush", "PickupPlate",
    "PutDownChicken", "PutDownBread", "PutDownSalat", "PutDownPan", "PutDownKnife",
    "PutDownBoard", "PutDownTowelAndSpray", "PutDownBrush", "PutDownPlate",
    "Soap1", "Serving", "LeavingKitchen", "Trash", "ThermometerIn", "ThermometerOut",
    "FridgeOpen", "FridgeClose", "StoveOnOff", "SinkEmptyWater", "SinkFillWater", "SinkBubbles",
    "PlaceInSink", "SinkWaterSplash")] + [
    _fx("WashingClips", count=3),
    _fx("WipingClips", count=3),
    _fx("CatClips", count=4),
    Clip("MumbleHmm", "sfx", "voice", count=3),
    Clip("MumbleArgh", "sfx", "voice", count=3),
    Clip("MumbleKarate", "sfx", "voice", count=3),
]

CLIPS = MENU + KITCHEN
