#!/usr/bin/env python3
"""Checks resources/streaming/ against its manifest.json, with the standard library only: every
film the menu asks for is there, is an MP4 whose index comes before its media (a browser can
start it while it loads) with one H.264 picture track and one stereo AAC sound track, and has
the length, frame count, picture size, language and byte size the manifest says; no film is
left out of the manifest, and each stays small enough to ship.

    check_films.py STREAMING_DIR
"""
import json
import struct
import sys
from pathlib import Path

# The menu's file names and the language each is in.
FILMS = {
    "Onboarding.mp4": "en", "OnboardingDA.mp4": "da", "OnboardingES.mp4": "es", "OnboardingGER.mp4": "de",
    "FoodSafetyInfoVividFilm_EN.mp4": "en", "FoodSafetyInfoVividFilm_DA.mp4": "da",
    "FoodSafetyInfoVividFilm_ES.mp4": "es", "FoodSafetyInfoVividFilm_GER.mp4": "de",
    "FoodSafetyInfoNeutralFilm.mp4": "en",
    "Reminders1.mp4": "en", "Reminders2.mp4": "en", "NormalReminders.mp4": "en",
}
FPS = 25
SIZES = {(640, 360), (854, 480)}
SOUND_RATES = {44100, 48000}
MIN_BYTES, MAX_BYTES = 100 * 1024, 8 * 1024 * 1024
CONTAINERS = {b"moov", b"trak", b"mdia", b"minf", b"stbl", b"stsd"}


def boxes(data, start, end):
    """(type, payload start, payload end) of the boxes in data[start:end]."""
    pos = start
    while pos + 8 <= end:
        size, kind = struct.unpack_from(">I4s", data, pos)
        header = 8
        if size == 1:
            size = struct.unpack_from(">Q", data, pos + 8)[0]
            header = 16
        elif size == 0:
            size = end - pos
        if size < header or pos + size > end:
            raise ValueError(f"box {kind!r} at byte {pos} runs past its parent")
        yield kind, pos + header, pos + size
        pos += size


def child(data, parent, kind):
    for k, s, e in boxes(data, parent[0], parent[1]):
        if k == kind:
            return s, e
    raise ValueError(f"no {kind.decode()} box")


def read_mp4(path):
    """{"seconds", "frames", "width", "height", "channels", "rate", "video", "audio", "moov_first"}."""
    data = path.read_bytes()
    top = [(k, s, e) for k, s, e in boxes(data, 0, len(data))]
    kinds = [k for k, _, _ in top]
    if not kinds or kinds[0] != b"ftyp":
        raise ValueError("does not start with an ftyp box")
    if b"moov" not in kinds or b"mdat" not in kinds:
        raise ValueError("no moov or no mdat box")
    moov = next((s, e) for k, s, e in top if k == b"moov")
    mvhd = child(data, moov, b"mvhd")
    version = data[mvhd[0]]
    if version == 1:
        timescale, duration = struct.unpack_from(">IQ", data, mvhd[0] + 20)
    else:
        timescale, duration = struct.unpack_from(">II", data, mvhd[0] + 12)
    info = {"seconds": duration / timescale, "moov_first": kinds.index(b"moov") < kinds.index(b"mdat"),
            "video": [], "audio": []}
    for kind, s, e in boxes(data, *moov):
        if kind != b"trak":
            continue
        mdia = child(data, (s, e), b"mdia")
        hdlr = child(data, mdia, b"hdlr")
        handler = data[hdlr[0] + 8:hdlr[0] + 12]
        stbl = child(data, child(data, mdia, b"minf"), b"stbl")
        stsd = child(data, stbl, b"stsd")
        entry = stsd[0] + 8  # version/flags, entry count
        fmt = data[entry + 4:entry + 8]
        if handler == b"vide":
            width, height = struct.unpack_from(">HH", data, entry + 32)
            stsz = child(data, stbl, b"stsz")
            frames = struct.unpack_from(">I", data, stsz[0] + 8)[0]
            info["video"].append(fmt.decode("latin-1"))
            info.update(width=width, height=height, frames=frames)
        elif handler == b"soun":
            channels = struct.unpack_from(">H", data, entry + 24)[0]
            rate = struct.unpack_from(">I", data, entry + 32)[0] >> 16
            info["audio"].append(fmt.decode("latin-1"))
            info.update(channels=channels, rate=rate)
    return info


def check(folder):
    faults = []
    manifest = json.loads((folder / "manifest.json").read_text())
    if manifest.get("version") != 1:
        faults.append(f"manifest version {manifest.get('version')!r}, expected 1")
    films = manifest.get("films", {})
    for name in sorted(FILMS.keys() - films.keys()):
        faults.append(f"{name}: missing from the manifest")
    for name in sorted(films.keys() - FILMS.keys()):
        faults.append(f"{name}: in the manifest, but the menu never plays it")
    for name, entry in sorted(films.items()):
        path = folder / name
        if name not in FILMS:
            continue
        if not path.is_file():
            faults.append(f"{name}: does not exist")
            continue
        try:
            mp4 = read_mp4(path)
        except (ValueError, struct.error) as e:
            faults.append(f"{name}: not a readable MP4 ({e})")
            continue
        size = path.stat().st_size
        if mp4["video"] != ["avc1"] or mp4["audio"] != ["mp4a"]:
            faults.append(f"{name}: tracks {mp4['video']} + {mp4['audio']}, expected one avc1 and one mp4a")
            continue
        if not mp4["moov_first"]:
            faults.append(f"{name}: its index comes after the media (encode with -movflags +faststart)")
        if (mp4["width"], mp4["height"]) not in SIZES:
            faults.append(f"{name}: {mp4['width']}x{mp4['height']}")
        if mp4["channels"] != 2 or mp4["rate"] not in SOUND_RATES:
            faults.append(f"{name}: sound {mp4['channels']} ch {mp4['rate']} Hz")
        if abs(mp4["frames"] / mp4["seconds"] - FPS) > 0.1:
            faults.append(f"{name}: {mp4['frames']} frames in {mp4['seconds']:.3f} s is not {FPS} fps")
        if not MIN_BYTES <= size <= MAX_BYTES:
            faults.append(f"{name}: {size} bytes, not between {MIN_BYTES} and {MAX_BYTES}")
        stated = {"language": FILMS[name], "bytes": size, "frames": mp4["frames"], "fps": FPS,
                  "width": mp4["width"], "height": mp4["height"]}
        for key, want in stated.items():
            if entry.get(key) != want:
                faults.append(f"{name}: manifest {key} {entry.get(key)!r}, the file says {want!r}")
        if not isinstance(entry.get("seconds"), (int, float)) or abs(entry["seconds"] - mp4["seconds"]) > 0.05:
            faults.append(f"{name}: manifest seconds {entry.get('seconds')!r}, the file lasts {mp4['seconds']:.3f}")
    for stray in sorted({p.name for p in folder.glob("*.mp4")} - films.keys()):
        faults.append(f"{stray}: not in the manifest")
    return faults


def main():
    folder = Path(sys.argv[1])
    faults = check(folder)
    for fault in faults:
        print(f"check_films: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"check_films: {folder} matches its manifest")
    return 0


if __name__ == "__main__":
    sys.exit(main())
