#!/usr/bin/python3
"""Remakes the whole sound library: every file of resources/audio/, manifest.json and the
measured figures in resources/audio/README.md.

    tools/audio/make_library.sh          (installs nothing; needs the audio tools, see README)

Effects are synthesised by effects.py, mumbles voiced by espeak-ng (voices.py), music composed
by music.py and rendered by fluidsynth. Effects and voices are peak-normalised to -3 dBFS
(and lowered further where their RMS would pass -15 dBFS), music to -16 LUFS integrated;
everything is encoded as Ogg Vorbis (effects mono, music stereo, 44.1 kHz). Every random choice is seeded, so a remake gives the same sounds."""
import json
import re
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np

import effects
import music
import voices
from dsp import RATE, normalise_peak, read_wav, write_wav
from library import CLIPS

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "audio"
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
EFFECT_QUALITY = "1"  # oggenc -q: about 48 kb/s mono, plenty for short effects
MUSIC_QUALITY = "0"  # about 64 kb/s stereo
LOOP_QUALITIES = ("4", "6", "8")
MAX_SEAM_RATIO = 4.0
MUSIC_LUFS = -16.0
EFFECT_PEAK_DB = -3.0
EFFECT_MAX_RMS_DB = -15.0
MUSIC_CEILING_DB = -3.0  # sample peak before encoding; Vorbis at -q 0 adds up to 1.5 dB


def rng_for(name, variant):
    return np.random.default_rng(zlib.crc32(f"{name}/{variant}".encode()))


def encode(wav, ogg, quality):
    subprocess.run(["oggenc", "-Q", "--serial", "1", "-q", quality, "-o", str(ogg), str(wav)],
                   check=True)


def integrated_lufs(path):
    res = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", str(path), "-filter_complex",
                          "ebur128=peak=true", "-f", "null", "-"], capture_output=True, text=True)
    summary = res.stderr[res.stderr.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    true_peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, true_peak


def render_music(file_stem, tmp):
    tune = music.TUNES[file_stem]
    mid = tmp / f"{file_stem}.mid"
    raw = tmp / f"{file_stem}.raw.wav"
    mid.write_bytes(music.compose(tune))
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-F", str(raw),
                    SOUNDFONT, str(mid)], check=True, capture_output=True)
    y, _ = read_wav(raw)
    n = int(round(tune.seconds() * RATE))
    out = y[:n].copy()
    tail = y[n:]
    out[:len(tail)] += tail  # the ring-out of the last bar sounds over the first, as in a loop
    wav = tmp / f"{file_stem}.wav"
    write_wav(wav, out.reshape(-1) * 0.5, 2)
    lufs, _ = integrated_lufs(wav)
    gain = 10 ** ((MUSIC_LUFS - lufs) / 20) * 0.5
    write_wav(wav, limit(out * gain, MUSIC_CEILING_DB).reshape(-1), 2)
    return wav


def limit(x, ceiling_db, spread=441):
    """A look-ahead peak limiter for the few note attacks that would pass the ceiling at the
    music's loudness: the gain each such sample needs is held for `spread` samples either side
    and smoothed with a box of the same width, so it is reached at the peak without a click."""
    ceiling = 10 ** (ceiling_db / 20)
    level = np.max(np.abs(x), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    gain = np.ones(len(x))
    for i in np.flatnonzero(need < 1.0):
        lo, hi = max(0, i - spread), i + spread + 1
        np.minimum(gain[lo:hi], need[i], out=gain[lo:hi])
    kernel = np.ones(spread) / spread
    smooth = np.convolve(np.concatenate([np.ones(spread), gain, np.ones(spread)]), kernel, "same")
    smooth = smooth[spread:spread + len(x)]
    return x * smooth[:, None]


def make_file(job):
    try:
        return _make_file(*job)
    except Exception as e:
        raise RuntimeError(f"{job[4]}: {e!r}") from e


def _make_file(clip_name, source, maker, variant, file_stem, loop):
    tmp = Path(tempfile.mkdtemp(prefix="velmora-audio-"))
    if source == "music":
        wav = render_music(file_stem, tmp)
        quality = MUSIC_QUALITY
    else:
        rng = rng_for(clip_name, variant)
        if source == "voice":
            x = voices.feedback_mumble(rng) if clip_name == "FeedbackMumble" else voices.mumble(clip_name, variant)
        else:
            x = effects.EFFECTS[maker](rng, variant)
        x = normalise_peak(x, EFFECT_PEAK_DB)
        # Dense, tonal clips (beeps, meows, hum) would sound far louder than the noisy ones at
        # the same peak; they are held to a common RMS instead.
        rms = np.sqrt(np.mean(x ** 2))
        x *= min(1.0, 10 ** (EFFECT_MAX_RMS_DB / 20) / rms)
        wav = tmp / f"{file_stem}.wav"
        write_wav(wav, x)
        quality = EFFECT_QUALITY
    ogg = OUT / f"{file_stem}.ogg"
    encode(wav, ogg, quality)
    if loop and source != "music":
        # Vorbis reconstructs the two ends of a file a little differently; on a smooth sound
        # such as the fridge hum that difference is a faint tick at the loop point. Such loops
        # are encoded at higher quality until the join is as smooth as the rest.
        for better in LOOP_QUALITIES:
            if seam_ratio(ogg) <= MAX_SEAM_RATIO:
                break
            encode(wav, ogg, better)
    return file_stem, measure(OUT / f"{file_stem}.ogg", wav, loop, source == "music")


def measure(ogg, wav, loop, is_music):
    seconds = float(subprocess.run(["soxi", "-D", str(ogg)], capture_output=True, text=True,
                                   check=True).stdout)
    stats = subprocess.run(["sox", str(ogg), "-n", "stats"], capture_output=True, text=True).stderr
    figures = {"seconds": round(seconds, 3),
               "peak_db": float(re.search(r"Pk lev dB\s+(-?[\d.]+)", stats).group(1)),
               "rms_db": float(re.search(r"RMS lev dB\s+(-?[\d.]+)", stats).group(1)),
               "kbytes": round(ogg.stat().st_size / 1024, 1)}
    if is_music:
        figures["lufs"], figures["true_peak_db"] = integrated_lufs(ogg)
    if loop:
        figures["loop_jump"] = round(seam_ratio(ogg), 2)
    return figures


def seam_ratio(ogg):
    """A click is a spike in the second difference: the one across the loop point of the
    decoded file, as a multiple of the file's own 99th percentile."""
    decoded = Path(tempfile.mkdtemp(prefix="velmora-audio-")) / "decoded.wav"
    subprocess.run(["sox", "-D", str(ogg), "-b", "16", str(decoded)], check=True)
    x, _ = read_wav(decoded)
    x = x[:, 0]
    usual = np.percentile(np.abs(np.diff(x, 2)), 99)
    seam = np.max(np.abs(np.diff(np.concatenate([x[-2:], x[:2]]), 2)))
    return float(seam / max(usual, 1e-9))


def jobs():
    for clip in CLIPS:
        if clip.source == "alias":
            continue
        maker = clip.maker or clip.name
        for i, name in enumerate(clip.file_names(), start=1):
            variant = i if clip.count else clip.variant
            yield clip.name, clip.source, maker, variant, name[:-4], clip.loop or clip.source == "music"


def write_manifest(figures):
    clips = {}
    for clip in CLIPS:
        files = clip.file_names()
        clips[clip.name] = {"files": files, "loop": clip.loop, "group": clip.group,
                            "seconds": [figures[f[:-4]]["seconds"] for f in files]}
    text = json.dumps({"version": 1, "clips": clips}, indent=2) + "\n"
    (OUT / "manifest.json").write_text(text)


def write_figures(figures):
    rows = ["| File | Seconds | Peak dBFS | RMS dBFS | LUFS (I) | True peak | Loop step | KiB |",
            "|---|---|---|---|---|---|---|---|"]
    for stem in sorted(figures, key=str.lower):
        f = figures[stem]
        rows.append(f"| {stem}.ogg | {f['seconds']:.3f} | {f['peak_db']:.1f} | {f['rms_db']:.1f} | "
                    f"{f.get('lufs', '')} | {f.get('true_peak_db', '')} | {f.get('loop_jump', '')} | "
                    f"{f['kbytes']} |")
    total = sum(f["kbytes"] for f in figures.values())
    rows.append("")
    rows.append(f"{len(figures)} files, {total / 1024:.2f} MiB in all.")
    readme = OUT / "README.md"
    text = readme.read_text()
    begin, end = "<!-- figures: begin -->", "<!-- figures: end -->"
    head, rest = text.split(begin)
    _, tail = rest.split(end)
    readme.write_text(head + begin + "\n" + "\n".join(rows) + "\n" + end + tail)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.ogg"):
        old.unlink()
    with ProcessPoolExecutor(max_workers=4) as pool:
        figures = dict(pool.map(make_file, list(jobs())))
    write_manifest(figures)
    write_figures(figures)
    loud = [s for s, f in figures.items() if f["peak_db"] > -1.0]
    if loud:
        sys.exit(f"peaks above -1 dBFS after encoding: {loud}")
    print(f"make_library: {len(figures)} files")


if __name__ == "__main__":
    main()
