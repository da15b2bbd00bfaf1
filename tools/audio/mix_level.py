#!/usr/bin/python3
"""A scripted level's soundtrack, mixed from the library the way the kitchen audio manager
plays it, to hear and measure the clips together: the room tone and fridge hum throughout,
the music tracks from 2 s, a run of kitchen events at their volume scales, and the last 30
seconds with the ticking loop rising, the last-seconds bell and the egg timer. The bells ring
at three quarters, half and a quarter of a 90 s countdown.

    tools/audio/mix_level.py OUT.wav [effects level 0..1] [music level 0..1]

The levels are slider values, applied as 20 log10(v) dB (the kitchen's rule); 1 is full
volume, the loudest the game can play. Prints sox's and ffmpeg's figures for the mix."""
import subprocess
import sys
from pathlib import Path

import numpy as np

from dsp import RATE, read_wav, write_wav

AUDIO = Path(__file__).resolve().parents[2] / "resources" / "audio"
LEVEL_SECONDS = 100.0
COUNTDOWN = 90.0  # the level timer's seconds; it runs out at 6 s + 90 s

# (start s, file, volume scale): the event table's scales; the loops' source volumes are ours.
EVENTS = [
    (4.0, "FridgeOpen", 1.0), (4.5, "MumbleHmm_1", 0.9), (5.2, "PickUpChicken", 1.0),
    (6.2, "FridgeClose", 1.0), (7.5, "PutDownChicken", 0.7), (8.3, "PickUpKnife", 1.0),
] + [(9.0 + 0.3 * i, f"CutChicken_{i % 3 + 1}", 0.7) for i in range(12)] + [
    (12.8, "CuttingDone", 0.7), (13.6, "PutDownKnife", 0.7), (14.5, "SinkFillWater", 0.5),
    (15.2, "Soap1", 1.0), (16.5, "SinkWaterSplash", 0.7),
    (16.6, "PlaceInSink", 0.2), (18.0, "PickUpPan", 1.0), (19.2, "PutDownPan", 0.7),
    (20.0, "StoveOnOff", 0.4), (21.0, "PutDownChicken", 0.7), (30.0, "ThermometerIn", 0.3),
    (30.0, "ThermometerOut", 1.0), (34.0, "ThermometerOut", 1.0), (34.15, "ThermometerIn", 0.3),
    (36.0, "PickUpChicken", 1.0), (37.0, "StoveOnOff", 0.4), (38.0, "PickupPlate", 1.0),
    (39.0, "PutDownPlate", 0.7), (40.0, "PickUpBread", 1.0), (41.0, "PutDownBread", 0.7),
] + [(42.0 + 0.35 * i, f"CutBread_{i % 3 + 1}", 0.7) for i in range(8)] + [
    (45.0, "CuttingDone", 0.7), (48.0, "PickUpSalat", 1.0), (49.0, "PutDownSalat", 0.7),
] + [(50.0 + 0.25 * i, f"CutSalat_{i % 3 + 1}", 0.7) for i in range(10)] + [
    (53.0, "CuttingDone", 0.7), (55.0, "CatClips_1", 0.7), (59.0, "CatClips_2", 0.7),
    (60.0, "PickUpCat", 1.0), (62.0, "CatClips_3", 1.0), (64.0, "Trash", 0.6),
    (64.5, "MumbleArgh_1", 0.9), (66.0, "CuttingWoosh_1", 0.7), (66.0, "MumbleArgh_2", 0.7),
    (66.4, "CuttingWoosh_2", 0.7), (68.0, "PickUpTowelAndSpray", 1.0),
] + [(69.0 + 0.5 * i, f"WipingClips_{i % 3 + 1}", 0.7) for i in range(6)] + [
    (72.0, "CuttingDone", 0.7), (73.0, "PutDownTowelAndSpray", 0.7), (74.0, "MumbleKarate_1", 0.9),
    (80.0, "Serving", 0.7),
]


def load(stem):
    data, rate = read_wav_any(AUDIO / f"{stem}.ogg")
    assert rate == RATE
    return data if data.shape[1] == 2 else np.repeat(data, 2, axis=1)


def read_wav_any(path):
    tmp = Path("/tmp") / f"velmora-mix-{path.stem}.wav"
    subprocess.run(["sox", "-D", str(path), "-b", "16", str(tmp)], check=True)
    out = read_wav(tmp)
    tmp.unlink()
    return out


def add(mix, start, sig, scale):
    i = int(start * RATE)
    j = min(len(mix), i + len(sig))
    if j > i:
        mix[i:j] += sig[: j - i] * scale


def loop_into(mix, start, end, sig, scale_at):
    i, j = int(start * RATE), int(end * RATE)
    reps = int(np.ceil((j - i) / len(sig)))
    tiled = np.tile(sig, (reps, 1))[: j - i]
    t = start + np.arange(j - i) / RATE
    mix[i:j] += tiled * scale_at(t)[:, None]


def main():
    out = Path(sys.argv[1])
    sfx_level = float(sys.argv[2]) if len(sys.argv) > 2 else 0.5
    music_level = float(sys.argv[3]) if len(sys.argv) > 3 else 0.5
    n = int(LEVEL_SECONDS * RATE)
    sfx = np.zeros((n, 2))
    music = np.zeros((n, 2))
    start, end = 6.0, 6.0 + COUNTDOWN
    loop_into(sfx, 0, LEVEL_SECONDS, load("KitchenAtmosLoop"), lambda t: np.full_like(t, 0.4))
    loop_into(sfx, 0, LEVEL_SECONDS, load("FridgeBuzzLoop"),
              lambda t: np.where((t > 4.0) & (t < 6.2), 0.4, 0.2))
    loop_into(sfx, 21.0, 36.0, load("FryingLoop"), lambda t: np.full_like(t, 0.6))
    loop_into(sfx, 55.0, 62.0, load("CatLoop"), lambda t: np.full_like(t, 0.3))
    # The tracks follow each other; the music stops when time runs out. (Its pitch rise in
    # the last 30 s is left out: it changes the tempo, not the levels measured here.)
    at = 2.0
    for stem in ("MusicTracks_1", "MusicTracks_2"):
        track = load(stem)
        add(music, at, track[: max(0, int((end - at) * RATE))], 0.5)
        at += len(track) / RATE
    # The last 30 s: the ticking loop starts silent and rises by 0.0002 a frame (60 frames/s).
    loop_into(sfx, end - 30, end, load("TickTockLoop"),
              lambda t: np.minimum(1.0, (t - (end - 30)) * 60 * 0.0002))
    add(sfx, end - 30, load("TimerBellFinalSeconds"), 0.1)
    for fraction in (0.75, 0.5, 0.25):
        add(sfx, end - COUNTDOWN * fraction, load("TimerBell"), 0.3)
    add(sfx, end, load("EggTimer"), 0.7)
    for at, stem, scale in EVENTS:
        add(sfx, at, load(stem), scale)
    mix = sfx * sfx_level + music * music_level  # 20 log10(v) dB is a gain of v
    write_wav(out, mix.reshape(-1), 2)
    stats = subprocess.run(["sox", str(out), "-n", "stats"], capture_output=True, text=True).stderr
    loud = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", str(out), "-filter_complex",
                           "ebur128=peak=true", "-f", "null", "-"], capture_output=True, text=True).stderr
    print(f"levels: effects {sfx_level} ({20 * np.log10(sfx_level):.1f} dB), "
          f"music {music_level} ({20 * np.log10(music_level):.1f} dB); peak before clipping "
          f"{20 * np.log10(np.max(np.abs(mix))):.2f} dBFS")
    print("\n".join(line for line in stats.splitlines() if line.startswith(("Pk lev", "RMS lev", "Length"))))
    print(loud[loud.rfind("Summary:"):].strip())


if __name__ == "__main__":
    main()
