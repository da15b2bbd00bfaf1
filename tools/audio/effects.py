"""The synthesised effects: every sound of the library that is neither music nor a voice.
Each maker takes a seeded random generator and a variant number (1.. for list clips) and
returns a mono float signal; loops come back already seamless."""
import numpy as np

from dsp import (RATE, bandpass, brown, env_ad, fade, highpass, loop_crossfade, lowpass, pink,
                 place, resonance, seconds, swept_band, white)


# --- building blocks -------------------------------------------------------------------------

def tone(freq, length, partials=((1, 1.0),), decay=None, attack=0.002):
    """Additive tone; each partial is (ratio, amplitude), higher partials decay faster."""
    t = seconds(length)
    out = np.zeros_like(t)
    for ratio, amp in partials:
        tau = decay / max(1.0, ratio ** 0.7) if decay else None
        e = np.exp(-t / tau) if tau else 1.0
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * e
    return out * np.clip(t / attack, 0, 1)


BELL = ((1, 1.0), (2.0, 0.6), (2.76, 0.45), (5.4, 0.25), (8.93, 0.12))
CHIME = ((1, 1.0), (3.0, 0.25), (4.2, 0.1))
METAL = ((1, 1.0), (1.59, 0.7), (2.14, 0.5), (2.3, 0.4), (3.6, 0.3), (4.9, 0.2))
CERAMIC = ((1, 1.0), (2.31, 0.5), (3.87, 0.3), (5.1, 0.15))


def knock(rng, freq, length=0.25, tau=0.03, noise=0.4, bright=3000):
    """A dull impact: a decaying low mode plus a burst of filtered noise."""
    t = seconds(length)
    body = np.sin(2 * np.pi * freq * t * (1 + 0.3 * np.exp(-t / 0.01))) * np.exp(-t / tau)
    hit = lowpass(white(length, rng), bright) * np.exp(-t / 0.008) * noise
    return body + hit


def metal_hit(rng, freq, length=0.8, decay=0.25, level=1.0):
    t = seconds(length)
    ring = tone(freq, length, METAL, decay)
    hit = highpass(white(length, rng), 2000) * np.exp(-t / 0.004) * 0.5
    return (ring + hit) * level


def rustle(rng, length, low=1500, high=9000, grain=0.02, density=0.6):
    """Paper/leaf/cloth rustle: noise gated by random short grains."""
    n = int(round(length * RATE))
    gate = np.zeros(n)
    g = int(grain * RATE)
    for start in range(0, n - g, g // 2):
        if rng.random() < density:
            gate[start:start + g] += np.hanning(g) * rng.uniform(0.3, 1.0)
    return bandpass(white(length, rng), low, high) * gate


def swoosh(rng, length, f0, f1, q=1.5):
    t_len = length
    sig = white(t_len, rng)
    band = swept_band(sig, lambda t: f0 * (f1 / f0) ** min(1.0, t / t_len), q)
    t = seconds(t_len)
    shape = np.sin(np.pi * np.clip(t / t_len, 0, 1)) ** 2
    return band * shape


def crackle(rng, length, rate_hz, low=2500, high=12000, tau=0.0015):
    """Random pops, as in fat sizzling or crusts breaking."""
    n = int(round(length * RATE))
    out = np.zeros(n)
    count = rng.poisson(rate_hz * length)
    k = int(0.01 * RATE)
    kernel = np.exp(-np.arange(k) / (tau * RATE))
    for _ in range(count):
        i = rng.integers(0, n - k)
        out[i:i + k] += kernel * rng.uniform(0.2, 1.0) * rng.choice([-1, 1])
    return bandpass(out, low, high)


def bubbles(rng, length, rate_hz, fmin=300, fmax=1500):
    """Water bubbles: short sines whose pitch rises as they pop."""
    n = int(round(length * RATE))
    out = np.zeros(n)
    for _ in range(rng.poisson(rate_hz * length)):
        dur = rng.uniform(0.02, 0.07)
        t = seconds(dur)
        f = rng.uniform(fmin, fmax)
        sig = np.sin(2 * np.pi * f * t * (1 + 1.5 * t / dur)) * np.exp(-t / (dur / 3))
        i = rng.integers(0, max(1, n - len(t)))
        out[i:i + len(t)] += sig * rng.uniform(0.3, 1.0)
    return out


def water_flow(rng, length, centre=900, width=1800):
    sig = bandpass(white(length, rng), 200, 6000)
    sig = sig + 0.6 * resonance(white(length, rng), centre, width)
    return sig + 0.4 * bubbles(rng, length, 40, 500, 2000)


def meow(rng, length, f0, rise, formant_path):
    """A cat's voice: a harmonic source with a pitch contour through moving formants
    ("ee" to "ow")."""
    t = seconds(length)
    u = t / length
    pitch = f0 * (1 + rise * np.sin(np.pi * u) ** 1.5) * (1 + 0.01 * np.sin(2 * np.pi * 6 * t))
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    f1a, f1b, f2a, f2b = formant_path
    f1 = f1a + (f1b - f1a) * u
    f2 = f2a + (f2b - f2a) * u
    out = np.zeros_like(t)
    for h in range(1, 14):
        fh = pitch * h
        amp = 1 / (1 + ((fh - f1) / 250) ** 2) + 0.6 / (1 + ((fh - f2) / 400) ** 2)
        out += amp * np.sin(h * phase) / h ** 0.5
    env = np.clip(u / 0.12, 0, 1) * np.clip((1 - u) / 0.3, 0, 1)
    breath = bandpass(white(length, rng), 2000, 7000) * 0.01
    return (out + breath) * env


# --- the clips -------------------------------------------------------------------------------

def drum_roll(rng, _v):
    """A snare roll that swells for 3 s and ends on a hit; the first star lands after 3 s."""
    length = 3.4
    parts = []
    t = 0.0
    while t < 2.9:
        rate = 12 + 14 * t / 2.9
        level = 0.25 + 0.6 * (t / 2.9) ** 1.5
        hit = highpass(white(0.08, rng), 1200) * env_ad(int(0.08 * RATE), 0.001, 0.02)
        hit += knock(rng, 190, 0.08, 0.02, 0) * 0.5
        parts.append((t, hit * level * rng.uniform(0.85, 1.0)))
        t += 1 / rate
    final = highpass(white(0.5, rng), 1000) * env_ad(int(0.5 * RATE), 0.001, 0.12)
    final += knock(rng, 110, 0.5, 0.1, 0)
    parts.append((2.95, final))
    return place(length, parts)


def star(rng, v):
    """The star sounds: Star1 one bright chime, each further star one note higher in a major
    arpeggio, ending on a shimmer."""
    notes = [784.0, 987.8, 1174.7, 1568.0]
    parts = [(i * 0.13, tone(notes[i], 1.6, CHIME, 0.5) * 0.7) for i in range(v)]
    sparkle = sum(tone(rng.uniform(2500, 5000), 0.4, CHIME, 0.08) * 0.08 for _ in range(6))
    parts.append(((v - 1) * 0.13 + 0.05, sparkle))
    return fade(place(0.13 * (v - 1) + 1.6, parts))


def slider_increase(rng, _v):
    """A steady sparkling tone for the completion bar; its source raises the pitch to 3."""
    length = 2.2
    t = seconds(length)
    base = tone(440, length, ((1, 1.0), (2, 0.3), (3, 0.15)))
    trem = 0.75 + 0.25 * np.sin(2 * np.pi * 12 * t)
    return fade(base * trem * np.clip(t / 0.05, 0, 1), 0.02, 0.2)


def page_turn(rng, _v):
    length = 0.55
    flutter = rustle(rng, length, 1200, 8000, 0.012, 0.8)
    sweep = swoosh(rng, length, 800, 3500, 1.2)
    return fade(flutter * 0.6 + sweep)


def ui_click(rng, _v):
    t = seconds(0.06)
    click = np.sin(2 * np.pi * 1800 * t) * np.exp(-t / 0.006)
    return fade(click + 0.3 * highpass(white(0.06, rng), 3000) * np.exp(-t / 0.002), 0.0005)


def kitchen_atmos(rng, _v):
    """Room tone: a soft low rumble, far-away air, and a faint mains hum."""
    length, overlap = 20.0, 2.0
    total = length + overlap
    t = seconds(total)
    room = lowpass(brown(total, rng), 400) * 1.0
    air = bandpass(pink(total, rng), 300, 3000) * 0.15
    hum = 0.02 * np.sin(2 * np.pi * 100 * t) + 0.01 * np.sin(2 * np.pi * 150 * t)
    swell = 1 + 0.2 * np.sin(2 * np.pi * t / 11)
    x = (room / np.std(room) * 0.3 + air / np.std(air) * 0.05) * swell + hum
    return loop_crossfade(x, length, overlap)


def fridge_buzz(rng, _v):
    """The fridge's compressor: a 50 Hz hum with a buzzy upper edge and a slow wobble.
    Whole periods of every partial fit in 8 s, so only the noise needs the crossfade."""
    length, overlap = 8.0, 1.0
    total = length + overlap
    t = seconds(total)
    hum = sum(a * np.sin(2 * np.pi * 50 * h * t) for h, a in
              ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.25), (6, 0.15), (8, 0.08)))
    wobble = 1 + 0.15 * np.sin(2 * np.pi * 0.25 * t)
    rattle = bandpass(white(total, rng), 100, 800) * 0.15
    return loop_crossfade(hum * wobble + rattle, length, overlap)


def frying(rng, _v):
    """Fat sizzling in a pan: a bright hiss that surges, with popping."""
    length, overlap = 8.0, 1.0
    total = length + overlap
    t = seconds(total)
    hiss = highpass(white(total, rng), 3000) * (0.6 + 0.4 * lowpass(rng.random(len(t)), 3) * 2)
    pops = crackle(rng, total, 90, 1500, 14000)
    x = hiss / np.std(hiss) * 0.12 + pops / np.max(np.abs(pops)) * 0.7
    return loop_crossfade(x, length, overlap)


def tick_tock(rng, _v):
    """A kitchen clock: tick at 0 s, tock at 0.5 s, a 1 s loop; both clicks die out well before
    the next, so the loop joins in silence."""
    tick = knock(rng, 2600, 0.08, 0.006, 0.5, 8000)
    tock = knock(rng, 1900, 0.08, 0.007, 0.5, 6000) * 0.8
    return fade(place(1.0, [(0.01, tick), (0.51, tock)]), 0.005, 0.005)


def cat_purr(rng, _v):
    """A purr: low noise pulsed at about 26 Hz, breathing in and out every 2 s."""
    length, overlap = 6.0, 0.5
    total = length + overlap
    t = seconds(total)
    pulses = (0.5 + 0.5 * np.sin(2 * np.pi * 26 * t)) ** 3
    body = lowpass(white(total, rng), 500) * pulses
    breath = 0.6 + 0.4 * np.sin(2 * np.pi * t / 2.0) ** 2
    return loop_crossfade(body * breath, length, overlap)


def timer_bell(rng, _v):
    return fade(tone(1318.5, 2.4, BELL, 0.9) + tone(1318.5 * 1.003, 2.4, BELL, 0.9) * 0.5,
                0.001, 0.2)


def timer_bell_final(rng, _v):
    """The last-seconds alarm: three quick strikes of a higher bell."""
    ring = tone(1760, 1.5, BELL, 0.6)
    return fade(place(2.4, [(0.0, ring), (0.25, ring * 0.9), (0.5, ring)]), 0.001, 0.2)


def egg_timer(rng, _v):
    """A wind-up egg timer running out: a hammer rattling on a small bell."""
    strike = tone(2200, 0.3, BELL, 0.12)
    parts = [(i / 22, strike * rng.uniform(0.7, 1.0)) for i in range(int(2.2 * 22))]
    parts.append((2.2, tone(2200, 1.0, BELL, 0.35)))
    return fade(place(3.0, parts), 0.001, 0.2)


def cutting_done(rng, _v):
    """A small cheerful "done": two rising marimba-like notes."""
    n1 = tone(659.3, 0.5, ((1, 1.0), (4, 0.2)), 0.15)
    n2 = tone(987.8, 0.7, ((1, 1.0), (4, 0.2)), 0.22)
    return fade(place(0.85, [(0, n1), (0.11, n2)]))


def cutting_woosh(rng, v):
    """A knife swished through the air (also a falling object's whoosh)."""
    length = 0.3 + 0.05 * v
    lo, hi = [(500, 3000), (700, 3800), (400, 2500), (600, 3300)][(v - 1) % 4]
    return fade(swoosh(rng, length, lo, hi, 1.8))


def cut_chicken(rng, v):
    """Knife through raw meat onto the board: a soft wet slice and a muffled thud."""
    length = 0.3
    t = seconds(length)
    thud = knock(rng, 140 + 15 * v, length, 0.04, 0.3, 1500)
    squelch = swept_band(white(length, rng), lambda x: 1400 - 2500 * x, 3) * np.exp(-t / 0.06)
    return fade(thud + 0.8 * squelch / (np.max(np.abs(squelch)) + 1e-9))


def cut_bread(rng, v):
    """Sawing through a crust: crunchy crackle over a short rasp."""
    length = 0.35
    t = seconds(length)
    rasp = bandpass(white(length, rng), 1500, 6000) * np.sin(np.pi * t / length) ** 2 * 0.3
    crunch = crackle(rng, length, 400 + 80 * v, 1200, 9000, 0.003)
    crunch *= np.sin(np.pi * t / length)
    return fade(rasp + crunch / (np.max(np.abs(crunch)) + 1e-9) + knock(rng, 200, length, 0.03, 0.2) * 0.5)


def cut_salat(rng, v):
    """A crisp chop through vegetables: a sharp tock on the board and a crunchy snap."""
    length = 0.22
    t = seconds(length)
    tock = knock(rng, 420 + 30 * v, length, 0.02, 0.5, 6000)
    snap = crackle(rng, 0.06, 900, 2500, 12000, 0.001)
    return fade(tock + place(length, [(0.002, snap / (np.max(np.abs(snap)) + 1e-9) * 0.7)]))


def pick_up(kind):
    def make(rng, _v):
        return fade(_pick_up(rng, kind))
    return make


def _pick_up(rng, kind):
    if kind == "chicken":
        t = seconds(0.3)
        slap = lowpass(white(0.3, rng), 2500) * np.exp(-t / 0.03)
        return slap + knock(rng, 180, 0.3, 0.03, 0) * 0.4
    if kind == "bread":
        return rustle(rng, 0.35, 2000, 9000, 0.015, 0.7) + knock(rng, 250, 0.35, 0.02, 0) * 0.2
    if kind == "salat":
        return rustle(rng, 0.4, 2500, 11000, 0.01, 0.8)
    if kind == "pan":
        return metal_hit(rng, 420, 0.8, 0.2) * 0.6 + knock(rng, 160, 0.8, 0.05, 0.2) * 0.5
    if kind == "knife":
        t = seconds(0.5)
        shing = highpass(white(0.5, rng), 4000) * np.exp(-t / 0.1) * 0.3
        return shing + tone(3100, 0.5, METAL, 0.12) * 0.4
    if kind == "board":
        return knock(rng, 320, 0.3, 0.04, 0.4, 3000)
    if kind == "cat":
        return meow(rng, 0.35, 620, 0.25, (900, 700, 1900, 1600)) * 0.8
    if kind == "towel":
        t = seconds(0.6)
        cloth = rustle(rng, 0.6, 800, 6000, 0.03, 0.9)
        spray = place(0.6, [(0.3, highpass(white(0.25, rng), 5000) * env_ad(int(0.25 * RATE), 0.01, 0.08))])
        return cloth + spray * 0.5
    if kind == "brush":
        return rustle(rng, 0.4, 3000, 12000, 0.006, 0.9) + knock(rng, 300, 0.4, 0.02, 0) * 0.3
    if kind == "plate":
        return tone(1900, 0.6, CERAMIC, 0.1) * 0.6 + knock(rng, 500, 0.6, 0.015, 0.3) * 0.3
    raise ValueError(kind)


def put_down(kind):
    def make(rng, _v):
        return fade(_put_down(rng, kind))
    return make


def _put_down(rng, kind):
    if kind == "chicken":
        t = seconds(0.35)
        return knock(rng, 120, 0.35, 0.05, 0.6, 1800) + lowpass(white(0.35, rng), 1500) * np.exp(-t / 0.04) * 0.4
    if kind == "bread":
        return knock(rng, 200, 0.3, 0.03, 0.5, 4000) + rustle(rng, 0.3, 2000, 8000, 0.015, 0.5) * 0.5
    if kind == "salat":
        return knock(rng, 260, 0.3, 0.025, 0.3, 3000) + rustle(rng, 0.3, 3000, 11000, 0.01, 0.6)
    if kind == "pan":
        return metal_hit(rng, 380, 1.0, 0.3) * 0.5 + knock(rng, 140, 1.0, 0.05, 0.4)
    if kind == "knife":
        return tone(2700, 0.6, METAL, 0.1) * 0.4 + knock(rng, 600, 0.6, 0.01, 0.5, 8000) * 0.6
    if kind == "board":
        return knock(rng, 260, 0.35, 0.05, 0.6, 3500)
    if kind == "towel":
        return rustle(rng, 0.45, 600, 5000, 0.03, 0.9) + knock(rng, 300, 0.45, 0.02, 0.2) * 0.4
    if kind == "brush":
        return knock(rng, 350, 0.35, 0.02, 0.5, 6000) + rustle(rng, 0.35, 3000, 12000, 0.006, 0.5) * 0.4
    if kind == "plate":
        return tone(1700, 0.8, CERAMIC, 0.15) * 0.5 + knock(rng, 450, 0.8, 0.02, 0.5, 6000) * 0.5
    raise ValueError(kind)


def soap(rng, _v):
    """A soap pump: a plastic click and a small squelchy squirt."""
    click = knock(rng, 1200, 0.08, 0.008, 0.4, 8000)
    squirt = swept_band(white(0.3, rng), lambda x: 900 - 1800 * x, 4)
    squirt *= np.sin(np.pi * seconds(0.3) / 0.3) ** 2
    return fade(place(0.5, [(0, click), (0.08, squirt / np.max(np.abs(squirt)) * 0.8)]))


def serving(rng, _v):
    """A plate set on the pass and a short bright flourish."""
    plate = _put_down(rng, "plate")
    flourish = [(0.15 + 0.08 * i, tone(f, 0.9, CHIME, 0.3) * 0.5)
                for i, f in enumerate((523.3, 659.3, 784.0, 1046.5))]
    return fade(place(1.3, [(0, plate)] + flourish))


def leaving_kitchen(rng, _v):
    """Four footsteps away and a door swinging shut."""
    steps = [(0.05 + 0.32 * i, knock(rng, 90, 0.2, 0.03, 0.5, 1500) * (1 - 0.15 * i))
             for i in range(4)]
    t = seconds(0.8)
    door = knock(rng, 70, 0.8, 0.12, 0.6, 1200) + lowpass(white(0.8, rng), 600) * np.exp(-t / 0.1) * 0.4
    latch = knock(rng, 1800, 0.1, 0.01, 0.5, 8000) * 0.4
    return fade(place(2.3, steps + [(1.35, door), (1.38, latch)]))


def trash(rng, _v):
    """Food dropped into the bin and the lid falling shut."""
    rustle_in = rustle(rng, 0.35, 800, 7000, 0.02, 0.8)
    lid = metal_hit(rng, 300, 0.6, 0.12, 0.4) + knock(rng, 110, 0.6, 0.05, 0.5)
    return fade(place(1.0, [(0, rustle_in), (0.32, lid)]))


def thermometer(high):
    def make(rng, _v):
        """A digital probe thermometer's beep: one high when it goes in, two lower when out."""
        beep = tone(3200 if high else 2400, 0.09, ((1, 1.0), (3, 0.1)))
        beep = fade(beep, 0.003, 0.01)
        parts = [(0, beep)] if high else [(0, beep), (0.14, beep)]
        return place(0.3, parts)
    return make


def fridge_open(rng, _v):
    """The seal letting go with a soft pop and bottles clinking in the door."""
    t = seconds(0.3)
    pop = lowpass(white(0.3, rng), 1200) * np.exp(-t / 0.03) + knock(rng, 90, 0.3, 0.04, 0)
    clinks = [(0.12 + 0.07 * i, tone(rng.uniform(2500, 3500), 0.3, CERAMIC, 0.06) * 0.25)
              for i in range(3)]
    return fade(place(0.8, [(0, pop)] + clinks))


def fridge_close(rng, _v):
    t = seconds(0.5)
    thump = knock(rng, 80, 0.5, 0.06, 0.5, 1000) + lowpass(white(0.5, rng), 500) * np.exp(-t / 0.05) * 0.5
    rattle = [(0.02, tone(3000, 0.2, CERAMIC, 0.04) * 0.15)]
    return fade(place(0.6, [(0, thump)] + rattle))


def stove_on_off(rng, _v):
    """The knob turned: a detent click and a second click as it lands."""
    c1 = knock(rng, 1500, 0.06, 0.005, 0.6, 9000)
    c2 = knock(rng, 1100, 0.08, 0.007, 0.5, 7000)
    return fade(place(0.35, [(0, c1 * 0.7), (0.14, c2)]))


def sink_empty(rng, _v):
    """The plug pulled: water swirling down with a gurgle that ends in a slurp."""
    length = 2.2
    t = seconds(length)
    swirl = swept_band(white(length, rng), lambda x: 700 - 250 * x / length, 2.5)
    gurgle = bubbles(rng, length, 45, 150, 600)
    shape = np.clip(t / 0.1, 0, 1) * np.clip((length - t) / 0.6, 0, 1)
    return fade((swirl / np.std(swirl) * 0.2 + gurgle) * shape)


def sink_fill(rng, _v):
    """The tap running into the basin; the pitch of the splash rises as it fills."""
    length = 2.2
    t = seconds(length)
    stream = water_flow(rng, length)
    filling = swept_band(white(length, rng), lambda x: 500 + 500 * x / length, 3)
    shape = np.clip(t / 0.08, 0, 1) * np.clip((length - t) / 0.3, 0, 1)
    return fade((stream / np.std(stream) * 0.2 + filling / np.std(filling) * 0.15) * shape)


def sink_bubbles(rng, _v):
    length = 1.5
    t = seconds(length)
    foam = highpass(crackle(rng, length, 300, 3000, 12000, 0.0008), 3000)
    b = bubbles(rng, length, 60, 800, 3000)
    shape = np.clip(t / 0.05, 0, 1) * np.clip((length - t) / 0.5, 0, 1)
    return fade((b + foam * 2) * shape)


def place_in_sink(rng, _v):
    """An object set in the empty steel basin: a hollow clunk with a metallic ring."""
    return fade(knock(rng, 160, 0.6, 0.05, 0.5, 3000) + metal_hit(rng, 620, 0.6, 0.15, 0.25))


def sink_splash(rng, _v):
    length = 0.8
    t = seconds(length)
    splash = bandpass(white(length, rng), 400, 7000) * env_ad(len(t), 0.005, 0.12)
    drops = bubbles(rng, length, 40, 700, 2500) * np.exp(-t / 0.3)
    return fade(splash + drops * 0.6)


def washing(rng, v):
    """Scrubbing a dish in water: sloshing strokes with a little squeak."""
    length = 0.6
    t = seconds(length)
    strokes = 2 if v % 2 else 3
    env = np.abs(np.sin(np.pi * strokes * t / length)) ** 1.5
    slosh = water_flow(rng, length, 700 + 100 * v, 1500) * env
    squeak = tone(1800 + 150 * v, length, ((1, 1.0), (2, 0.3))) * env ** 4 * 0.05
    return fade(slosh / np.std(slosh) * 0.25 + squeak)


def wiping(rng, v):
    """A cloth wiped across the worktop: one broad swish."""
    length = 0.45 + 0.05 * v
    t = seconds(length)
    sw = swept_band(white(length, rng), lambda x: 1500 + (900 if v % 2 else -600) * x / length, 1.0)
    return fade(sw * np.sin(np.pi * t / length) ** 1.5)


def cat_clip(rng, v):
    """Cat voices: short and long meows, a questioning mrrp, a grumpy mew."""
    shapes = [
        (0.75, 540, 0.6, (800, 650, 2000, 1300)),    # a plain "meow"
        (0.45, 700, 0.5, (900, 800, 2200, 2000)),    # a bright "mew?"
        (1.0, 460, 0.45, (850, 600, 1900, 1200)),    # a long complaining "mee-ow" (played last)
        (0.35, 640, -0.15, (700, 600, 1600, 1500)),  # a short "mrrp"
    ]
    length, f0, rise, formants = shapes[(v - 1) % len(shapes)]
    return fade(meow(rng, length, f0, rise, formants), 0.01, 0.05)


EFFECTS = {
    "DrumRoll": drum_roll,
    "Star": star,
    "sliderIncreaseAudioClip": slider_increase,
    "PageTurn": page_turn,
    "UIClick": ui_click,
    "KitchenAtmosLoop": kitchen_atmos,
    "FridgeBuzzLoop": fridge_buzz,
    "FryingLoop": frying,
    "TickTockLoop": tick_tock,
    "CatLoop": cat_purr,
    "TimerBell": timer_bell,
    "TimerBellFinalSeconds": timer_bell_final,
    "EggTimer": egg_timer,
    "CuttingDone": cutting_done,
    "CuttingWoosh": cutting_woosh,
    "CutChicken": cut_chicken,
    "CutBread": cut_bread,
    "CutSalat": cut_salat,
    "PickUpChicken": pick_up("chicken"),
    "PickUpBread": pick_up("bread"),
    "PickUpSalat": pick_up("salat"),
    "PickUpPan": pick_up("pan"),
    "PickUpKnife": pick_up("knife"),
    "PickUpBoard": pick_up("board"),
    "PickUpCat": pick_up("cat"),
    "PickUpTowelAndSpray": pick_up("towel"),
    "PickUpBrush": pick_up("brush"),
    "PickupPlate": pick_up("plate"),
    "PutDownChicken": put_down("chicken"),
    "PutDownBread": put_down("bread"),
    "PutDownSalat": put_down("salat"),
    "PutDownPan": put_down("pan"),
    "PutDownKnife": put_down("knife"),
    "PutDownBoard": put_down("board"),
    "PutDownTowelAndSpray": put_down("towel"),
    "PutDownBrush": put_down("brush"),
    "PutDownPlate": put_down("plate"),
    "Soap1": soap,
    "Serving": serving,
    "LeavingKitchen": leaving_kitchen,
    "Trash": trash,
    "ThermometerIn": thermometer(True),
    "ThermometerOut": thermometer(False),
    "FridgeOpen": fridge_open,
    "FridgeClose": fridge_close,
    "StoveOnOff": stove_on_off,
    "SinkEmptyWater": sink_empty,
    "SinkFillWater": sink_fill,
    "SinkBubbles": sink_bubbles,
    "PlaceInSink": place_in_sink,
    "SinkWaterSplash": sink_splash,
    "WashingClips": washing,
    "WipingClips": wiping,
    "CatClips": cat_clip,
}
