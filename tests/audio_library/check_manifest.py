#!/usr/bin/env python3
"""Checks resources/audio/ against its manifest.json, with the standard library only: every
clip the audio managers ask for is there with its group and loop flag, every file exists, is
a sound Ogg Vorbis stream (page checksums, identification header) of the stated channel count
and rate, and lasts as long as the manifest says; no file is left out of the manifest and the
library stays small enough for the browser build.

    check_manifest.py AUDIO_DIR
"""
import json
import re
import struct
import sys
from pathlib import Path

MENU = ["MenuMusic", "FeedbackMumble", "DrumRoll", "Star1", "Star2", "Star3", "Star4",
        "StarsAudioClips", "sliderIncreaseAudioClip", "PageTurn", "UIClick"]
KITCHEN = [
    "MusicTracks", "KitchenAtmosLoop", "FridgeBuzzLoop", "FryingLoop", "TickTockLoop", "CatLoop",
    "TimerBell", "TimerBellFinalSeconds", "EggTimer", "CuttingDone", "CuttingWoosh", "CutChicken",
    "CutBread", "CutSalat", "PickUpChicken", "PickUpBread", "PickUpSalat", "PickUpPan",
    "PickUpKnife", "PickUpBoard", "PickUpCat", "PickUpTowelAndSpray", "PickUpBrush", "PickupPlate",
    "PutDownChicken", "PutDownBread", "PutDownSalat", "PutDownPan", "PutDownKnife", "PutDownBoard",
    "PutDownTowelAndSpray", "PutDownBrush", "PutDownPlate", "Soap1", "Serving", "LeavingKitchen",
    "Trash", "ThermometerIn", "ThermometerOut", "FridgeOpen", "FridgeClose", "StoveOnOff",
    "SinkEmptyWater", "SinkFillWater", "SinkBubbles", "PlaceInSink", "SinkWaterSplash",
    "WashingClips", "WipingClips", "CatClips", "MumbleHmm", "MumbleArgh", "MumbleKarate"]
LOOPS = {"MenuMusic", "FeedbackMumble", "KitchenAtmosLoop", "FridgeBuzzLoop", "FryingLoop",
         "TickTockLoop", "CatLoop"}
# Lists the kitchen draws from (at least one clip each; the cat's third clip ends a visit).
LISTS = {"MusicTracks": 1, "CuttingWoosh": 1, "CutChicken": 1, "CutBread": 1, "CutSalat": 1,
         "WashingClips": 1, "WipingClips": 1, "CatClips": 3, "MumbleHmm": 1, "MumbleArgh": 1,
         "MumbleKarate": 1}
GROUPS = {"sfx", "music", "menu_music", "ui"}
MUSIC_GROUPS = {"music", "menu_music"}
RATE = 44100
MAX_BYTES = 4 * 1024 * 1024
LENGTH_TOLERANCE = 0.002  # seconds; the manifest rounds to milliseconds


def _crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


CRC = _crc_table()


def ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ CRC[(crc >> 24) ^ b]
    return crc


def read_vorbis(path):
    """Returns (channels, rate, seconds) of a single-stream Ogg Vorbis file; raises ValueError
    when it is not one."""
    data = path.read_bytes()
    pos = 0
    first_packet = None
    last_granule = None
    serial = None
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS":
            raise ValueError(f"no Ogg page at byte {pos}")
        if len(data) < pos + 27:
            raise ValueError("truncated page header")
        version, _flags, granule, page_serial, _seq, crc, nseg = struct.unpack_from(
            "<BBqIIIB", data, pos + 4)
        if version != 0:
            raise ValueError(f"Ogg version {version}")
        lacing = data[pos + 27:pos + 27 + nseg]
        size = 27 + nseg + sum(lacing)
        if len(data) < pos + size:
            raise ValueError("truncated page")
        page = bytearray(data[pos:pos + size])
        page[22:26] = b"\0\0\0\0"
        if ogg_crc(page) != crc:
            raise ValueError(f"page checksum wrong at byte {pos}")
        if serial is None:
            serial = page_serial
            first_packet = bytes(data[pos + 27 + nseg:pos + size])
        elif page_serial != serial:
            raise ValueError("more than one logical stream")
        if granule != -1:
            last_granule = granule
        pos += size
    if not first_packet or first_packet[:7] != b"\x01vorbis" or len(first_packet) < 30:
        raise ValueError("first packet is not a Vorbis identification header")
    _version, channels, rate = struct.unpack_from("<IBI", first_packet, 7)
    if last_granule is None:
        raise ValueError("no audio pages")
    return channels, rate, last_granule / rate


def check(audio_dir):
    faults = []
    manifest = json.loads((audio_dir / "manifest.json").read_text())
    if manifest.get("version") != 1:
        faults.append(f"manifest version {manifest.get('version')!r}, expected 1")
    clips = manifest.get("clips", {})
    for name in sorted(set(MENU + KITCHEN) - clips.keys()):
        faults.append(f"{name}: missing from the manifest")
    listed = set()
    for name, clip in clips.items():
        files, seconds = clip.get("files", []), clip.get("seconds", [])
        group, loop = clip.get("group"), clip.get("loop")
        if group not in GROUPS:
            faults.append(f"{name}: group {group!r}")
        if not isinstance(loop, bool) or loop != (name in LOOPS):
            faults.append(f"{name}: loop {loop!r}, expected {name in LOOPS}")
        if not files or len(seconds) != len(files):
            faults.append(f"{name}: {len(files)} files but {len(seconds)} lengths")
            continue
        if name in LISTS:
            expected = [f"{name}_{n}.ogg" for n in range(1, len(files) + 1)]
            if files != expected or len(files) < LISTS[name]:
                faults.append(f"{name}: files {files}, expected {name}_1.ogg .. (at least {LISTS[name]})")
        for file, length in zip(files, seconds):
            listed.add(file)
            path = audio_dir / file
            if not re.fullmatch(r"[A-Za-z0-9_]+\.ogg", file) or not path.is_file():
                faults.append(f"{name}: {file} does not exist")
                continue
            try:
                channels, rate, actual = read_vorbis(path)
            except ValueError as e:
                faults.append(f"{file}: not Ogg Vorbis ({e})")
                continue
            want_channels = 2 if group in MUSIC_GROUPS else 1
            if channels != want_channels or rate != RATE:
                faults.append(f"{file}: {channels} ch {rate} Hz, expected {want_channels} ch {RATE} Hz")
            if not isinstance(length, (int, float)) or abs(actual - length) > LENGTH_TOLERANCE:
                faults.append(f"{file}: lasts {actual:.3f} s, manifest says {length}")
    on_disk = {p.name for p in audio_dir.glob("*.ogg")}
    for stray in sorted(on_disk - listed):
        faults.append(f"{stray}: not in the manifest")
    total = sum((audio_dir / f).stat().st_size for f in on_disk)
    if total > MAX_BYTES:
        faults.append(f"library is {total} bytes, more than {MAX_BYTES}")
    return faults


def main():
    audio_dir = Path(sys.argv[1])
    faults = check(audio_dir)
    for fault in faults:
        print(f"check_manifest: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"check_manifest: {audio_dir} matches its manifest")
    return 0


if __name__ == "__main__":
    sys.exit(main())
