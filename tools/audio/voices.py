"""The mumbles: short, nearly wordless voice sounds spoken by espeak-ng and shaped here
(trimmed, a touch of low-pass warmth), plus the results screen's murmuring crowd loop."""
import subprocess
import tempfile
from pathlib import Path

import numpy as np

from dsp import RATE, fade, lowpass, loop_crossfade, read_wav

# (espeak-ng phonemes, voice, pitch 0-99, speed words/min) per variant. Written as phonemes
# ([[...]]) so espeak-ng hums and grunts instead of spelling the letters out.
MUMBLES = {
    "MumbleHmm": [("[[m'm:]]", "en+m3", 45, 110), ("[[hm'm:]]?", "en+m1", 55, 100),
                  ("[[,m'hm]]", "en+m3", 40, 130)],
    "MumbleArgh": [("[['A:x]]!", "en+m3", 40, 140), ("[['Vx]]", "en+m1", 35, 130),
                   ("[['A::r@x]]!", "en+m2", 50, 120)],
    "MumbleKarate": [("[[h'aIj'A:]]!", "en+m3", 55, 170), ("[[h'aIj'a:]]!", "en+m1", 60, 160),
                     ("[[hj'A:]]!", "en+m2", 60, 180)],
}


def speak(text, voice, pitch, speed):
    """espeak-ng to a WAV file, resampled to 44.1 kHz mono with sox; returns float samples."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = Path(tmp) / "raw.wav"
        out = Path(tmp) / "out.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed),
                        "-w", str(raw), "--", text], check=True)
        subprocess.run(["sox", "-D", str(raw), "-r", str(RATE), "-c", "1", "-b", "16", str(out),
                        "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%",
                        "reverse"], check=True)
        data, _ = read_wav(out)
    return data[:, 0]


def mumble(name, variant):
    text, voice, pitch, speed = MUMBLES[name][(variant - 1) % len(MUMBLES[name])]
    x = speak(text, voice, pitch, speed)
    return fade(lowpass(x, 6000), 0.01, 0.04)


def feedback_mumble(rng):
    """A small crowd murmuring in the next room: 28 overlapping nonsense phrases from
    different voices, low-passed so no word is heard, made into a seamless 10 s loop."""
    syllables = ["ba", "do", "me", "na", "ro", "li", "ta", "wu", "ke", "so", "ha", "mi"]
    voices = ["en+m1", "en+m2", "en+m3", "en+f1", "en+f2", "en+f3"]
    length, overlap = 10.0, 1.5
    total = length + overlap
    out = np.zeros(int(round(total * RATE)))
    for i in range(28):
        words = " ".join("".join(rng.choice(syllables, size=rng.integers(1, 4)))
                         for _ in range(rng.integers(4, 9)))
        x = speak(words, voices[i % len(voices)], int(rng.integers(30, 70)), int(rng.integers(130, 170)))
        # Evenly spread starts, jittered, so the murmur never drops out.
        start = int(((i + rng.uniform(0, 1)) * total / 28 - 0.5) * RATE)
        for s in (start, start - len(out)):  # wrap around so the density stays even
            a, b = max(0, s), min(len(out), s + len(x))
            if a < b:
                out[a:b] += x[a - s:b - s] * rng.uniform(0.4, 1.0)
    out = lowpass(out, 900, 3)
    return loop_crossfade(out, length, overlap)
