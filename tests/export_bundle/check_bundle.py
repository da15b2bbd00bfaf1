#!/usr/bin/env python3
"""Plays the scripted demos (good and bad, with "r"=110 and without) headless against a fresh
velmora-platform, exports the bundle and checks it: every CSV reads back with the csv module and
with pandas (tidy tables with their declared types), the README's row counts match, checks.csv
and stars.csv equal the plays' own summaries, and participants.csv names each run's arm.
Exits 77 (skipped) when pandas is not installed."""
import argparse
import csv
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

try:
    import pandas as pd
except ImportError:
    print("SKIPPED: python3-pandas is not installed (scripts/install-deps.sh installs it)")
    sys.exit(77)

# The codebook's column types as pandas reads them. Booleans of the research tables are stored
# 1/0 and those of the tidy tables true/false; both read as pandas' nullable boolean.
PANDAS_TYPE = {"integer": "Int64", "real": "float64", "boolean": "boolean", "text": "string",
               "enum": "string", "datetime": "string"}
TIDY = ("participants.csv", "checks.csv", "stars.csv")
ISO_TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")

# The runs: (name, script, launch parameters, the arm the study context should name, a content
# document or None). The two-recipe feedback level adds a cat, dropped bread, a countdown and the
# level's completion.
FEEDBACK_LEVEL = "tests/app_script/content/feedback-level.json"
PLAYS = [
    ("good-reminder", "demo-good.json", "r=110&pid=export-good-r", "Reminder", None),
    ("bad-reminder", "demo-bad.json", "r=110&pid=export-bad-r", "Reminder", None),
    ("good-control", "demo-good.json", "pid=export-good-c", "Control", None),
    ("bad-control", "demo-bad.json", "pid=export-bad-c", "Control", None),
    ("level-reminder", "demo-level.json", "r=110&pid=export-level-r", "Reminder", FEEDBACK_LEVEL),
]
# Only the feedback level is played to its end; the demos stop after the first of level 1's recipes.
LEVELS_COMPLETED = {"level-reminder": 1}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def start_server(server, database, log):
    process = subprocess.Popen([server, "serve", "--db", database, "--port", "0"],
                               stdout=subprocess.PIPE, stderr=log, text=True)
    line = process.stdout.readline()
    match = re.match(r"velmora-platform listening on (http://\S+)", line)
    if not match:
        process.kill()
        raise SystemExit("the platform server did not start: " + line)
    return process, match.group(1)


def play(args, address, name, script, query, content, keys):
    summary = os.path.join(args.work, name + ".json")
    environment = dict(os.environ, VELMORA_API_KEY=keys["api_key"],
                       VELMORA_POINTS_API_KEY=keys["points_api_key"])
    with open(os.path.join(args.work, name + ".log"), "w") as log:
        status = subprocess.call(
            [args.game, "--headless", "--platform", address, "--data-dir",
             os.path.join(args.work, "data-" + name), "--signin", "none", "--query", query,
             "--script", os.path.join(args.source, "resources", "scripts", script),
             "--summary", summary] +
            (["--content", os.path.join(args.source, content)] if content else []),
            cwd=args.source, env=environment, stdout=log, stderr=subprocess.STDOUT, timeout=240)
    if status != 0:
        raise SystemExit(f"the {name} play stopped with status {status}; see {log.name}")
    with open(summary) as file:
        return json.load(file)


def read_with_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.reader(file, strict=True))
    if not rows:
        fail(f"{path}: no header row")
        return [], []
    header, data = rows[0], rows[1:]
    for number, row in enumerate(data, start=2):
        if len(row) != len(header):
            fail(f"{path}: row {number} has {len(row)} fields for {len(header)} columns")
    return header, data


def read_with_pandas(path, declared):
    """Reads the file with the declared (name, type) columns; for a file the codebook does not
    describe, every column as text."""
    if declared is None:
        return pd.read_csv(path, keep_default_na=False, dtype=str)
    header = pd.read_csv(path, nrows=0).columns.tolist()
    names = [name for name, _ in declared]
    if header != names:
        fail(f"{path}: columns {header}, the codebook has {names}")
        return pd.read_csv(path, keep_default_na=False, dtype=str)
    types = dict(declared)
    booleans = [n for n, t in declared if t == "boolean"]
    frame = pd.read_csv(path, keep_default_na=False,
                        dtype={n: ("string" if t == "boolean" else PANDAS_TYPE[t]) for n, t in declared},
                        na_values={n: [""] for n, t in declared if t not in ("text", "enum", "datetime")})
    for name in booleans:
        values = set(frame[name].dropna())
        if not values <= {"true", "false", "1", "0"}:
            fail(f"{path}: {name} holds {sorted(values)}, not truth values")
        frame[name] = frame[name].map({"true": True, "1": True, "false": False, "0": False}).astype("boolean")
    for name in names:
        if types[name] == "datetime":
            present = frame[name][frame[name] != ""]
            for value in present:
                if not ISO_TIME.match(value):
                    fail(f"{path}: {name} = {value!r} is not ISO 8601 UTC with milliseconds")
            pd.to_datetime(present, format="%Y-%m-%dT%H:%M:%S.%fZ", utc=True)
    return frame


def declared_columns(codebook):
    """(name, type) per column of each table the codebook describes, by file name."""
    return {table["name"] + ".csv": [(c["name"], c["type"]) for c in table["columns"]]
            for table in codebook["tables"]}


def main():
    parser = argparse.ArgumentParser()
    for option in ("--game", "--server", "--source", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    with open(os.path.join(os.path.dirname(args.server), "velmora-platform.development.json")) as file:
        keys = json.load(file)

    database = os.path.join(args.work, "study.db")
    with open(os.path.join(args.work, "server.log"), "w") as log:
        server, address = start_server(args.server, database, log)
        try:
            summaries = {name: play(args, address, name, script, query, content, keys)
                         for name, script, query, _, content in PLAYS}
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=30)

    bundle = os.path.join(args.work, "bundle")
    started = time.time()
    exported = subprocess.run([args.server, "export", "--db", database, "--out", bundle],
                              capture_output=True, text=True)
    if exported.returncode != 0:
        raise SystemExit("export failed: " + exported.stderr)
    print(f"exported in {time.time() - started:.2f} s: {exported.stdout.strip()}")

    # Every CSV, research tables and tidy ones, reads back with both readers and as many rows as
    # the README says.
    with open(os.path.join(bundle, "README.txt")) as file:
        readme = file.read()
    counted = dict(re.findall(r"^(\S+\.csv) +(\d+)$", readme, re.MULTILINE))
    files = sorted(f for f in os.listdir(bundle) if f.endswith(".csv"))
    if sorted(counted) != files:
        fail(f"README.txt counts {sorted(counted)}, the bundle holds {files}")
    with open(os.path.join(bundle, "codebook.json")) as file:
        declared = declared_columns(json.load(file))
    undescribed = [name for name in files if name not in declared]
    for name in TIDY + ("user_action.csv", "ifsa_event.csv", "study_context.csv"):
        if name not in declared:
            fail(f"the codebook does not describe {name}")
    tidy = {}
    for name in files:
        path = os.path.join(bundle, name)
        header, data = read_with_csv(path)
        frame = read_with_pandas(path, declared.get(name))
        if len(frame) != len(data) or str(len(data)) != counted.get(name):
            fail(f"{name}: csv reads {len(data)} rows, pandas {len(frame)}, README {counted.get(name)}")
        if list(frame.columns) != header:
            fail(f"{name}: pandas and csv read different headers")
        if name in TIDY:
            tidy[name] = frame
    for name in TIDY:
        if name not in tidy:
            fail(f"the bundle has no {name}")
    print("read as text, the codebook describing them not: " + ", ".join(undescribed))
    if failures:
        return report()

    participants, checks, stars = tidy["participants.csv"], tidy["checks.csv"], tidy["stars.csv"]
    has_context = "study_context.csv" in files
    for name, _, query, arm, _ in PLAYS:
        pid = dict(part.split("=", 1) for part in query.split("&"))["pid"]
        run = participants[participants["participant_id"] == pid]
        if len(run) != 1:
            fail(f"{name}: {len(run)} participants.csv rows for pid {pid}")
            continue
        session = run["session_id"].iloc[0]
        expected_arm = arm if has_context else "unknown"
        if run["arm"].iloc[0] != expected_arm:
            fail(f"{name}: arm {run['arm'].iloc[0]!r}, expected {expected_arm!r}")
        summary = summaries[name]
        recipes = [r for level in summary["levels"] for r in level["recipes"]]
        if run["recipes_started"].iloc[0] != len(recipes):
            fail(f"{name}: {run['recipes_started'].iloc[0]} recipes started, the summary has {len(recipes)}")

        if run["levels_completed"].iloc[0] != LEVELS_COMPLETED.get(name, 0):
            fail(f"{name}: {run['levels_completed'].iloc[0]} levels completed, expected "
                 f"{LEVELS_COMPLETED.get(name, 0)}")

        ours = checks[checks["session_id"] == session]
        for level_index, level in enumerate(summary["levels"]):
            for recipe in level["recipes"]:
                rows = ours[ours["recipe_id"] == recipe["recipe"]]
                for check, outcome in recipe["checks"].items():
                    row = rows[rows["check"] == check]
                    if len(row) != 1:
                        fail(f"{name}: recipe {recipe['recipe']} {check}: {len(row)} rows")
                        continue
                    got = (bool(row["correct"].iloc[0]), bool(row["decided"].iloc[0]))
                    if got != (outcome["Correct"], outcome["decided"]):
                        fail(f"{name}: recipe {recipe['recipe']} {check}: correct/decided {got}, "
                             f"the game had {(outcome['Correct'], outcome['decided'])}")
                if len(rows) != len(recipe["checks"]):
                    fail(f"{name}: recipe {recipe['recipe']}: {len(rows)} checks, the game has "
                         f"{len(recipe['checks'])}")
            level_stars = stars[(stars["session_id"] == session) &
                                (stars["level_number"] == level_index + 1)]
            for row_name, outcome in level.get("stars", {}).items():
                row = level_stars[level_stars["star_row"] == row_name]
                if len(row) != 1 or (int(row["earned"].iloc[0]), int(row["possible"].iloc[0])) != (
                        outcome["earned"], outcome["possible"]):
                    fail(f"{name}: level {level_index + 1} {row_name}: {row[['earned', 'possible']].values.tolist()}, "
                         f"the game had {outcome}")
            if "completion" in level and len(level_stars) and \
                    abs(level_stars["completion"].iloc[0] - level["completion"]) > 1e-9:
                fail(f"{name}: level {level_index + 1} completion {level_stars['completion'].iloc[0]}, "
                     f"the game had {level['completion']}")
    if not has_context:
        print("note: the database has no study_context table, so every arm reads \"unknown\"")
    return report()


def report():
    if failures:
        print(f"{len(failures)} problem(s)")
        return 1
    print("the bundle reads back and matches the plays")
    return 0


if __name__ == "__main__":
    sys.exit(main())
