"""Records the game's scripted plays offscreen as numbered stills, the footage of the films.

A play is one of resources/scripts/ with a screenshot after every step, and every wait cut
into short waits with a screenshot after each, so a wait (hands washing, the pan on the stove)
is recorded as motion. Each still is named after the step of the play it follows
("s012_03": the fourth still of step 12), which is how the storyboard picks its shots."""
import json
import os
import secrets
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "desktop"
VELMORA = BUILD / "app" / "velmora"
PLATFORM = BUILD / "platform_server" / "velmora-platform"

# Film frames: every still of a wait, and a few after each tap (what the tap set moving).
STILL_EVERY = 0.2
AFTER_TAP = 2
AFTER_TAP_WAIT = 0.12

# name -> (play script, extra game options). "level" is the two-recipe feedback level, whose
# results pages show the stars of every habit.
PLAYS = {
    "good": ("demo-good.json", []),
    "bad": ("demo-bad.json", []),
    "bad_r110": ("demo-bad.json", ["--query", "r=110"]),
    "bad_r202": ("demo-bad.json", ["--query", "r=202"]),
    "level": ("demo-level.json", ["--content", str(ROOT / "tests/app_script/content/feedback-level.json")]),
}


def dense_script(steps):
    out = [{"screenshot": "s000_00"}]
    for index, step in enumerate(steps, start=1):
        if "wait" in step:
            chunks = max(1, round(step["wait"] / STILL_EVERY))
            for k in range(chunks):
                out.append({"wait": round(step["wait"] / chunks, 4)})
                out.append({"screenshot": f"s{index:03d}_{k:02d}"})
            continue
        if "screenshot" in step:
            continue
        out.append(step)
        out.append({"screenshot": f"s{index:03d}_00"})
        for k in range(1, AFTER_TAP + 1):
            out.append({"wait": AFTER_TAP_WAIT})
            out.append({"screenshot": f"s{index:03d}_{k:02d}"})
    return out


def start_platform(folder, env):
    """A local platform server on a free port, so the plays' research rows are confirmed at once
    and nothing leaves the machine."""
    server = subprocess.Popen([str(PLATFORM), "serve", "--db", str(folder / "platform.db"), "--port", "0"],
                              stdout=subprocess.PIPE, stderr=open(folder / "platform.log", "w"), text=True,
                              env=env)
    for line in server.stdout:
        if "listening on" in line:
            return server, line.split("listening on", 1)[1].strip()
    server.kill()
    raise RuntimeError("velmora-platform did not start; see " + str(folder / "platform.log"))


def record(name, folder, size):
    """Plays `name` offscreen at `size` ("854x480") into folder/name/; returns the stills folder."""
    script_name, options = PLAYS[name]
    work = folder / name
    shots = work / "shots"
    if (work / "done").exists():
        return shots
    shots.mkdir(parents=True, exist_ok=True)
    steps = json.loads((ROOT / "resources" / "scripts" / script_name).read_text())
    (work / "play.json").write_text(json.dumps(dense_script(steps)))
    env = dict(os.environ)
    # A throw-away key shared by this server and this game only.
    env["VELMORA_API_KEY"] = env["VELMORA_PLATFORM_API_KEY"] = secrets.token_hex(16)
    env["SDL_AUDIODRIVER"] = "dummy"
    server, url = start_platform(work, env)
    try:
        args = [str(VELMORA), "--signin", "none", "--offscreen", "--size", size, "--platform", url,
                "--data-dir", str(work / "data"), "--script", str(work / "play.json"), "--screenshots",
                str(shots), "--summary", str(work / "summary.json")]
        args += options
        with open(work / "velmora.log", "w") as log:
            subprocess.run(args, stdout=log, stderr=subprocess.STDOUT, env=env, check=True, timeout=900)
    finally:
        server.terminate()
        server.wait()
    (work / "done").touch()
    return shots
