#!/usr/bin/python3
"""Remakes every film of resources/streaming/, its manifest.json and the figures in its README.

    tools/video/make_films.sh            (needs the media tools and a desktop build, see README)

1. record.py plays the game's scripts offscreen into stills (the footage);
2. each film of films.py, in each of its languages: its texts from the translation sheet, a
   narration of each by espeak-ng, title and caption cards drawn from SVG (rsvg-convert) in the
   game's colours and font, the shots at 25 fps, the game's music under the voice;
3. ffmpeg encodes H.264 (main, yuv420p) + AAC stereo 48 kHz in MP4, moov first (a browser can
   start before the whole file is in);
4. every film is decoded to the end, measured with ffprobe and listed in the manifest.
Work files go to build/films/ (kept between runs: a remake reuses the recorded plays)."""
import csv
import html
import json
import math
import random
import re
import subprocess
import sys
import textwrap
import zlib
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import record
from films import FILMS, file_name

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "streaming"
WORK = ROOT / "build" / "films"
HERE = Path(__file__).resolve().parent
WIDTH, HEIGHT, FPS = 854, 480, 25
SIZE = f"{WIDTH}x{HEIGHT}"
SHEET = ROOT / "resources" / "Orv" / "localization.csv"
SHEET_COLUMNS = {"da": "Danish", "en": "English", "es": "Spanish", "de": "German"}
VOICES = {"en": "en-gb", "da": "da", "es": "es", "de": "de"}
# How the voice reads the temperature: espeak says "°C" as letters otherwise.
SPOKEN = {"en": {"°C": " degrees"}, "da": {"°C": " grader"}, "es": {"°C": " grados"}, "de": {"°C": " Grad"}}
FONT = "DejaVu Sans"
# The game's palette (resources/art/README.md).
DARK, DARKBLUE, LIGHT, MEDIUM, RED, TOMATO = "#0b3d44", "#05717d", "#d0fef6", "#a7d5db", "#e5533d", "#f2b8a6"
STILL_SECONDS = 0.2  # a recorded still stands for this much play; longer shots are sped up
VOICE_DELAY = 0.25  # the voice starts a moment after its picture
BREATH = 0.6  # silence after each line
MUSIC_GAIN_DB = -21.0  # the music under the voice
FILM_LUFS = -18  # a little under the game's music (-16), as speech sounds louder
VIDEO_CRF = "27"
AUDIO_RATE = "96k"


def ff(colour):
    """An SVG colour as ffmpeg filters write it ("#" would need escaping in a filter graph)."""
    return "0x" + colour[1:]


def run(args, **kw):
    return subprocess.run([str(a) for a in args], check=True, **kw)


def sheet_texts():
    with SHEET.open(encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    texts = {}
    for row in rows[1:]:
        if row and row[0].startswith("film_"):
            texts[row[0]] = {lang: row[header.index(col)] for lang, col in SHEET_COLUMNS.items()}
    return texts


def seconds_of(path):
    res = run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
              capture_output=True, text=True)
    return float(res.stdout.strip())


def narrate(text, lang, wav):
    spoken = text
    for written, said in SPOKEN[lang].items():
        spoken = spoken.replace(written, said)
    run(["espeak-ng", "-v", VOICES[lang], "-s", "165", "-w", wav, spoken])
    return seconds_of(wav)


# --- pictures ---------------------------------------------------------------------------------

def lines_of(text, width):
    # A temperature stays on one line ("74" and "°C" apart reads badly).
    return textwrap.wrap(text.replace(" °C", "\u00a0°C"), width=width, break_long_words=False)


def text_block(lines, y0, size, colour, weight="bold", step=None):
    step = step or size * 1.3
    out = []
    for i, line in enumerate(lines):
        out.append(f'<text x="{WIDTH / 2}" y="{y0 + i * step:.1f}" font-family="{FONT}" font-size="{size}" '
                   f'font-weight="{weight}" fill="{colour}" text-anchor="middle">{html.escape(line)}</text>')
    return "\n".join(out)


def embedded(svg_path, x, y, scale):
    """Another SVG's drawing placed at (x, y), scaled: the game's own emblem and star."""
    body = svg_path.read_text()
    body = re.sub(r"^.*?<svg[^>]*>", "", body, flags=re.S).rsplit("</svg>", 1)[0]
    return f'<g transform="translate({x} {y}) scale({scale})">{body}</g>'


def card_svg(style, text):
    logo = ROOT / "resources" / "art" / "menu" / "logo.svg"
    star = ROOT / "resources" / "art" / "results" / "star.svg"
    lines = lines_of(text, 26)
    if style == "sick":
        background, ink = TOMATO, DARK
        art = (HERE / "sick_face.svg").read_text()
        art = re.sub(r"^.*?<svg[^>]*>", "", art, flags=re.S).rsplit("</svg>", 1)[0]
        art = f'<g transform="translate({WIDTH / 2 - 100} 40)">{art}</g>'
        y0 = 318
        lines = lines_of(text, 34)
        size = 30
    elif style == "stars":
        background, ink = LIGHT, DARK
        art = "".join(embedded(star, WIDTH / 2 - 150 + i * 64 + 8, 80, 1.0).replace('fill="#ffffff"', 'fill="#ffd54a"')
                      for i in range(4))
        y0, size = 240, 40
    else:
        background, ink = (LIGHT, DARK) if style == "title" else (DARK, "#ffffff")
        art = embedded(logo, WIDTH / 2 - 70, 40, 140 / 240)
        y0, size = 250, 44
    band = RED if style == "alarm" else DARKBLUE
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}">'
            f'<rect width="{WIDTH}" height="{HEIGHT}" fill="{background}"/>'
            f'<rect y="{HEIGHT - 18}" width="{WIDTH}" height="18" fill="{band}"/>'
            f'{art}{text_block(lines, y0, size, ink)}</svg>')


def caption_svg(text):
    lines = lines_of(text, 50)
    size, step = 24, 30
    band = 24 + step * len(lines)
    top = HEIGHT - band
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}">'
            f'<rect y="{top}" width="{WIDTH}" height="{band}" fill="{DARK}" fill-opacity="0.86"/>'
            f'{text_block(lines, top + 12 + size, size, "#ffffff", step=step)}</svg>')


def germ_svg():
    return (HERE / "germ.svg").read_text()


def rasterise(svg_text, png):
    svg = png.with_suffix(".svg")
    svg.write_text(svg_text)
    run(["rsvg-convert", "-o", png, svg])
    return png


# --- segments ---------------------------------------------------------------------------------

def stills_of(ranges):
    out = []
    for play, first, last in ranges:
        folder = WORK / "plays" / play / "shots"
        for png in sorted(folder.glob("s*_*.png")):
            step = int(png.name[1:4])
            if first <= step <= last:
                out.append(png)
    if not out:
        raise RuntimeError(f"no stills for {ranges}")
    return out


def germ_overlays(centre, seconds, seed):
    """Germs appearing one after another, spreading out from `centre`: (x, y, from_time)."""
    rnd = random.Random(seed)
    count = 16
    out = []
    for i in range(count):
        radius = 8 + 120 * (i / count) ** 0.8
        angle = rnd.uniform(0, 2 * math.pi)
        x = centre[0] + radius * math.cos(angle) - 14
        y = centre[1] + 0.45 * radius * math.sin(angle) - 14
        out.append((round(x), round(y), round(0.3 + (seconds - 1.0) * i / count, 2)))
    return out


def render_segment(job):
    seg, text, lang, seconds, out = job["segment"], job["text"], job["lang"], job["seconds"], Path(job["out"])
    frames = round(seconds * FPS)
    folder = out.parent
    inputs, filters = [], []
    if seg["kind"] == "card":
        png = rasterise(card_svg(seg["style"], text), folder / f"{out.stem}-card.png")
        inputs += ["-loop", "1", "-framerate", FPS, "-i", png]
        filters.append("[0:v]format=rgb24[base]")
    else:
        stills = stills_of(seg["ranges"])
        each = min(STILL_SECONDS, seconds / len(stills))
        listing = folder / f"{out.stem}-stills.txt"
        with listing.open("w") as f:
            for png in stills:
                f.write(f"file '{png}'\nduration {each:.4f}\n")
            f.write(f"file '{stills[-1]}'\nduration {max(0.04, seconds - each * len(stills)):.4f}\n")
            # The concat demuxer ignores the last entry's duration: name the last still once more.
            f.write(f"file '{stills[-1]}'\n")
        inputs += ["-f", "concat", "-safe", "0", "-i", listing]
        filters.append(f"[0:v]fps={FPS},scale={WIDTH}:{HEIGHT},format=rgb24[v0]")
        last = "v0"
        index = 1
        if seg["tint"]:
            # A red wash that deepens as the shot goes on.
            inputs += ["-f", "lavfi", "-i", f"color=c={ff(RED)}:s={SIZE}:r={FPS}:d={seconds:.3f},format=rgba"]
            filters.append(f"[{index}:v]colorchannelmixer=aa=0.45,fade=t=in:st=0:d={seconds:.3f}:alpha=1[tint]")
            filters.append(f"[{last}][tint]overlay=shortest=1[v{index}]")
            last = f"v{index}"
            index += 1
        if seg["germs"]:
            germ = rasterise(germ_svg(), folder / f"{out.stem}-germ.png")
            for i, (x, y, t) in enumerate(germ_overlays(seg["germs"], seconds, zlib.crc32(out.name.encode()))):
                inputs += ["-loop", "1", "-framerate", FPS, "-i", germ]
                filters.append(f"[{last}][{index}:v]overlay=x={x}:y={y}:shortest=1:enable='gte(t,{t})'[v{index}]")
                last = f"v{index}"
                index += 1
        caption = rasterise(caption_svg(text), folder / f"{out.stem}-caption.png")
        inputs += ["-loop", "1", "-framerate", FPS, "-i", caption]
        filters.append(f"[{last}][{index}:v]overlay=shortest=1[base]")
    fade = min(0.3, seconds / 6)
    filters.append(f"[base]trim=end_frame={frames},setpts=PTS-STARTPTS,"
                   f"fade=t=in:st=0:d={fade}:color={ff(LIGHT)},fade=t=out:st={seconds - fade:.3f}:d={fade}:color={ff(LIGHT)},"
                   f"format=yuv420p[out]")
    run(["ffmpeg", "-v", "error", "-y", *inputs, "-filter_complex", ";".join(filters), "-map", "[out]",
         "-frames:v", frames, "-r", FPS, "-c:v", "libx264", "-preset", "veryfast", "-crf", "12", "-threads", "1",
         out])
    made = round(seconds_of(out) * FPS)
    if made != frames:
        raise RuntimeError(f"{out}: {made} frames, planned {frames}")
    return out


# --- films ------------------------------------------------------------------------------------

def plan(stem, lang, texts):
    """Segments with their texts, narrations and lengths (a segment's length is whole frames)."""
    film = FILMS[stem]
    folder = WORK / "films" / f"{stem}-{lang}"
    folder.mkdir(parents=True, exist_ok=True)
    items, start = [], 0.0
    for i, seg in enumerate(film["segments"]):
        text = texts[seg["token"]][lang]
        wav = folder / f"{i:02d}.wav"
        spoken = narrate(text, lang, wav)
        seconds = math.ceil(max(seg["seconds"], spoken + VOICE_DELAY + BREATH) * FPS) / FPS
        items.append({"segment": seg, "text": text, "lang": lang, "seconds": seconds, "wav": str(wav),
                      "start": start, "out": str(folder / f"{i:02d}.mp4")})
        start += seconds
    return items


def soundtrack(stem, items, total, wav_out):
    music = ROOT / "resources" / "audio" / FILMS[stem]["music"]
    args = ["ffmpeg", "-v", "error", "-y", "-stream_loop", "-1", "-i", music]
    parts = [f"[0:a]aresample=48000,aformat=channel_layouts=stereo,atrim=0:{total:.3f},"
             f"volume={MUSIC_GAIN_DB}dB,afade=t=in:d=0.8,afade=t=out:st={total - 1.5:.3f}:d=1.5[m]"]
    mix = ["[m]"]
    for i, item in enumerate(items, start=1):
        args += ["-i", item["wav"]]
        delay = int(round((item["start"] + VOICE_DELAY) * 1000))
        parts.append(f"[{i}:a]aresample=48000,aformat=channel_layouts=stereo,adelay={delay}:all=1,volume=-2dB[n{i}]")
        mix.append(f"[n{i}]")
    parts.append(f"{''.join(mix)}amix=inputs={len(mix)}:normalize=0:duration=first,"
                 f"loudnorm=I={FILM_LUFS}:TP=-2:LRA=11,aresample=48000,aformat=channel_layouts=stereo[a]")
    run(args + ["-filter_complex", ";".join(parts), "-map", "[a]", "-c:a", "pcm_s16le", wav_out])


def make_film(stem, lang, items, pool):
    folder = WORK / "films" / f"{stem}-{lang}"
    segments = list(pool.map(render_segment, items))
    listing = folder / "segments.txt"
    listing.write_text("".join(f"file '{s}'\n" for s in segments))
    total = sum(item["seconds"] for item in items)
    sound = folder / "sound.wav"
    soundtrack(stem, items, total, sound)
    out = OUT / file_name(stem, lang)
    run(["ffmpeg", "-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", listing, "-i", sound,
         "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-profile:v", "main", "-preset", "slow", "-crf", VIDEO_CRF,
         "-pix_fmt", "yuv420p", "-r", FPS, "-g", FPS * 2, "-tune", "animation", "-c:a", "aac", "-b:a", AUDIO_RATE,
         "-ar", "48000", "-ac", "2", "-shortest", "-movflags", "+faststart", "-metadata", f"title={stem}",
         "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", out])
    return out


def measure(path, lang):
    """The manifest entry, from the file itself; the whole file is decoded, so a broken one fails here."""
    res = run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
               "stream=width,height,r_frame_rate,nb_read_frames,codec_name,profile,pix_fmt:format=duration",
               "-of", "json", path], capture_output=True, text=True)
    info = json.loads(res.stdout)
    stream = info["streams"][0]
    num, den = (int(x) for x in stream["r_frame_rate"].split("/"))
    decode = subprocess.run(["ffmpeg", "-v", "error", "-i", str(path), "-f", "null", "-"], capture_output=True,
                            text=True)
    if decode.returncode != 0 or decode.stderr.strip():
        raise RuntimeError(f"{path.name} does not decode cleanly: {decode.stderr.strip()}")
    if stream["codec_name"] != "h264" or stream["pix_fmt"] != "yuv420p":
        raise RuntimeError(f"{path.name}: {stream['codec_name']} {stream['pix_fmt']}")
    return {"seconds": round(float(info["format"]["duration"]), 3), "frames": int(stream["nb_read_frames"]),
            "fps": num / den if num % den else num // den, "width": stream["width"], "height": stream["height"],
            "language": lang, "bytes": path.stat().st_size}


def write_figures(manifest):
    readme = OUT / "README.md"
    text = readme.read_text()
    rows = ["| File | Language | Seconds | Frames | Size |", "|---|---|---|---|---|"]
    for name, entry in manifest["films"].items():
        rows.append(f"| {name} | {entry['language']} | {entry['seconds']:.1f} | {entry['frames']} | "
                    f"{entry['bytes'] / 1024:.0f} KiB |")
    begin, end = "<!-- figures: written by tools/video/make_films.py -->", "<!-- end of figures -->"
    head, rest = text.split(begin, 1)
    tail = rest.split(end, 1)[1]
    readme.write_text(head + begin + "\n" + "\n".join(rows) + "\n" + end + tail)


def main():
    (WORK / "plays").mkdir(parents=True, exist_ok=True)
    OUT.mkdir(parents=True, exist_ok=True)
    texts = sheet_texts()
    with ProcessPoolExecutor(6) as pool:
        list(pool.map(record.record, record.PLAYS, [WORK / "plays"] * len(record.PLAYS), [SIZE] * len(record.PLAYS)))
        print("make_films: plays recorded", flush=True)
        manifest = {"version": 1, "films": {}}
        for stem, film in FILMS.items():
            for lang in film["languages"]:
                items = plan(stem, lang, texts)
                out = make_film(stem, lang, items, pool)
                manifest["films"][out.name] = measure(out, lang)
                entry = manifest["films"][out.name]
                print(f"make_films: {out.name}: {entry['seconds']} s, {entry['bytes'] // 1024} KiB", flush=True)
    expected = {file_name(stem, lang) for stem, film in FILMS.items() for lang in film["languages"]}
    for stale in OUT.glob("*.mp4"):
        if stale.name not in expected:
            stale.unlink()
    (OUT / "manifest.json").write_text(json.dumps(manifest, indent=2) + "\n")
    write_figures(manifest)


if __name__ == "__main__":
    sys.exit(main())
