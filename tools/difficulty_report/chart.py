#!/usr/bin/python3
"""Draws the difficulty table (difficulty.csv, written by difficulty_report) as difficulty.png beside it.

    /usr/bin/python3 tools/difficulty_report/chart.py docs/difficulty

Needs matplotlib (Debian: python3-matplotlib); only for regenerating the committed chart by hand.
"""
import csv
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(folder: Path) -> None:
    with open(folder / "difficulty.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    stages = [r["level"].removeprefix("Level_") for r in rows]
    x = range(len(rows))

    fig, (wins, length) = plt.subplots(2, 1, figsize=(11, 7), sharex=True, height_ratios=[3, 2])
    for key, label, style in (("autopilot_win", "autopilot", "-o"), ("reactive_win", "reacts to near cars (0.3 s)", "-s"),
                              ("holder_win", "never lets go", "-^")):
        wins.plot(x, [100 * float(r[key]) for r in rows], style, label=label)
    wins.set_ylabel("win rate (%)")
    wins.set_ylim(-5, 105)
    wins.legend(loc="center right")
    wins.grid(alpha=0.3)
    wins.set_title("Stages: who wins, how long they take")

    length.bar(x, [float(r["seconds"]) for r in rows], color="#7a9cc6", label="autopilot length (s)")
    length.axhspan(25, 60, color="#9c9", alpha=0.2, label="25-60 s")
    releases = length.twinx()
    releases.plot(x, [float(r["releases"]) for r in rows], "k.", label="releases needed")
    releases.set_ylabel("releases")
    length.set_ylabel("seconds")
    length.set_xticks(list(x), stages, rotation=60)
    for boundary in range(5, len(rows), 5):  # one city every five stages
        for axis in (wins, length):
            axis.axvline(boundary - 0.5, color="grey", lw=0.8, ls=":")
    length.legend(loc="upper left", fontsize="small")
    fig.tight_layout()
    fig.savefig(folder / "difficulty.png", dpi=90)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "docs/difficulty"))
