"""The storyboard of every film: which shots of which recorded play, which cards, which texts.

Texts are tokens of the translation sheet (resources/Orv/localization.csv, rows "film_..."),
so the films say what the sheet says in each language. A shot is a list of (play, first step,
last step) ranges of record.PLAYS: every still recorded after those steps, in order. A segment
lasts as long as its narration (plus a breath), at least `seconds`."""

# Where the germs gather in a shot, in 854x480 film pixels: the sink, the board, the plate.
SINK = (480, 292)
BOARD = (560, 290)
PLATE = (616, 284)


def card(token, style="title", seconds=3.0):
    return {"kind": "card", "token": token, "style": style, "seconds": seconds}


def shot(token, ranges, seconds=4.0, germs=None, tint=False):
    return {"kind": "shot", "token": token, "ranges": ranges, "seconds": seconds, "germs": germs, "tint": tint}


ALL = ("en", "da", "es", "de")
# The neutral film takes its time over each habit.
CALM = 6.0

# file stem -> languages, music clip (resources/audio), segments. The localized names follow the
# menu code's rules: a film's stem, cut where the menu cuts it, plus the language suffix.
FILMS = {
    "Onboarding": {
        "languages": ALL,
        "music": "MenuMusic.ogg",
        "segments": [
            card("film_onb_title", seconds=2.5),
            shot("film_onb_kitchen", [("good", 1, 1), ("good", 6, 7)]),
            shot("film_onb_hands", [("good", 2, 5)]),
            shot("film_onb_cut", [("good", 8, 12)]),
            shot("film_onb_cook", [("good", 45, 47), ("good", 49, 50)]),
            shot("film_onb_clean", [("good", 59, 66), ("good", 68, 70)]),
            shot("film_onb_stars", [("good", 72, 76), ("level", 157, 162)], seconds=5.0),
            card("film_onb_end", style="stars", seconds=2.5),
        ],
    },
    "FoodSafetyInfoNeutralFilm": {
        "languages": ("en",),
        "music": "MusicTracks_1.ogg",
        "segments": [
            card("film_info_title", seconds=3.5),
            shot("film_info_why", [("good", 1, 1), ("good", 40, 42)], seconds=CALM),
            shot("film_info_hands", [("good", 2, 5), ("good", 51, 54)], seconds=CALM),
            shot("film_info_rinse", [("good", 13, 16)], seconds=CALM),
            shot("film_info_boards", [("good", 23, 31)], seconds=CALM),
            shot("film_info_cook", [("good", 46, 47), ("good", 49, 50)], seconds=CALM),
            shot("film_info_worktop", [("good", 37, 38), ("good", 68, 71)], seconds=CALM),
            card("film_info_end", style="stars", seconds=4.0),
        ],
    },
    "FoodSafetyInfoVividFilm": {
        "languages": ALL,
        "music": "MusicTracks_4.ogg",
        "segments": [
            card("film_vivid_title", style="alarm"),
            shot("film_vivid_rinse", [("bad", 2, 5)], germs=SINK, tint=True),
            shot("film_vivid_board", [("bad", 6, 9), ("bad", 13, 15)], germs=BOARD, tint=True),
            shot("film_vivid_spread", [("bad", 16, 19)], germs=PLATE, tint=True),
            shot("film_vivid_hands", [("bad", 20, 26)], germs=PLATE, tint=True),
            shot("film_vivid_cook", [("bad", 27, 29)], tint=True),
            card("film_vivid_sick", style="sick", seconds=4.0),
            shot("film_vivid_safe", [("good", 2, 5), ("good", 23, 31), ("good", 49, 50), ("good", 68, 70)],
                 seconds=6.0),
            card("film_info_end", style="stars", seconds=3.5),
        ],
    },
    "Reminders1": {
        "languages": ("en",),
        "music": "MusicTracks_2.ogg",
        "segments": [
            card("film_scores_title", style="stars", seconds=3.0),
            shot("film_scores_r1_hint", [("bad_r110", 2, 5)]),
            shot("film_scores_r1_once", [("bad_r110", 10, 15)]),
            shot("film_scores_results", [("level", 157, 162)], seconds=7.0),
            card("film_scores_end", style="stars", seconds=3.0),
        ],
    },
    "Reminders2": {
        "languages": ("en",),
        "music": "MusicTracks_2.ogg",
        "segments": [
            card("film_scores_title", style="stars", seconds=3.0),
            shot("film_scores_r2_hint", [("bad_r202", 2, 5), ("bad_r202", 10, 15)]),
            shot("film_scores_r2_more", [("bad_r202", 16, 29)]),
            shot("film_scores_results", [("level", 157, 162)], seconds=7.0),
            card("film_scores_end", style="stars", seconds=3.0),
        ],
    },
    "NormalReminders": {
        "languages": ("en",),
        "music": "MusicTracks_3.ogg",
        "segments": [
            card("film_scores_title", style="stars", seconds=3.0),
            shot("film_scores_normal_hint", [("bad", 2, 9)]),
            shot("film_scores_results", [("bad", 30, 33), ("level", 157, 162)], seconds=7.0),
            shot("film_scores_habits", [("level", 163, 165)]),
            card("film_scores_end", style="stars", seconds=3.0),
        ],
    },
}


def file_name(stem, language):
    """The contract's names: English unsuffixed, except the vivid film, whose English file carries
    "_EN" (the menu keeps its first 24 characters and adds the suffix)."""
    suffix = {"en": "", "da": "DA", "es": "ES", "de": "GER"}[language]
    if stem == "FoodSafetyInfoVividFilm":
        return f"{stem}_{suffix or 'EN'}.mp4"
    return f"{stem}{suffix}.mp4"
