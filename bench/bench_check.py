#!/usr/bin/env python3
"""Runs the benchmarks and holds each figure against its goal in bench/goals.tsv.

    bench/bench_check.py BUILD_DIR [--web SITE_DIR] [--runs N] [--web-runs N]

Every goal is a ratio against a floor measured in the same run (a memset, a bare SDL window, a
trivial page, another tool's file) or a difference to one, so that a busy machine moves both
sides alike. Each line says `holds` or `slips`, the value (min / median / max where several
runs were made) and the goal. It never fails the build: the machines are shared and noisy, so
a slip is a thing to look at, not a verdict.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def read_goals():
    goals = {}
    with open(os.path.join(HERE, "goals.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, limit, what = line.split("\t", 2)
            goals[name] = (float(limit), what)
    return goals


class Report:
    def __init__(self, goals):
        self.goals = goals
        self.held = self.slipped = 0
        self.seen = set()

    def figure(self, name, values):
        """values: one number, or the numbers of several runs (the median is held to the goal)."""
        values = values if isinstance(values, list) else [values]
        limit, what = self.goals[name]
        median = statistics.median(values)
        holds = median <= limit
        self.held += holds
        self.slipped += not holds
        self.seen.add(name)
        shown = f"{median:.4g}" if len(values) == 1 else \
            f"{min(values):.4g} / {median:.4g} / {max(values):.4g}"
        print(f"{'holds' if holds else 'slips'}  {name:<28} {shown:<26} goal <= {limit:g}  {what}")

    def missing(self, name, why):
        self.seen.add(name)
        print(f"-      {name:<28} not measured: {why}")

    def close(self):
        for name in self.goals:
            if name not in self.seen:
                print(f"-      {name:<28} not measured")
        print(f"{self.held} hold, {self.slipped} slip")


def google_benchmark(binary, pattern, repetitions=5):
    """{benchmark name: [per-repetition entries]} from Google Benchmark's JSON."""
    out = subprocess.run([binary, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}"],
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["run_name"]
        if b.get("run_type") == "iteration":
            runs.setdefault(name, []).append(b)
        elif b.get("aggregate_name") == "median":
            runs.setdefault(name + "/median", []).append(b)
    return runs


def nanoseconds(entry):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def check_drawing(build, report):
    runs = google_benchmark(os.path.join(build, "bench", "bench_platform"), ".")
    floor = [e["memset_us"] * 1e3 for e in runs["BM_FullScreenBarVsMemset/min_time:0.500"]]
    memset_ns = statistics.median(floor)
    report.figure("full_bar_vs_memset", [e["ratio"] for e in runs["BM_FullScreenBarVsMemset/min_time:0.500"]])
    for name, bench in [("line_vs_memset", "BM_Line"), ("short_line_vs_memset", "BM_ShortHorizontalLine"),
                        ("rectangle_vs_memset", "BM_Rectangle"), ("small_bar_vs_memset", "BM_SmallBar"),
                        ("gothic_text_vs_memset", "BM_OutTextXY12"),
                        ("small_text_vs_memset", "BM_OutTextXY12Small5")]:
        report.figure(name, [nanoseconds(e) / memset_ns for e in runs[bench]])


# The picture sizes of the drawing rows (bench_editor's PictureSizes): the largest sets the goal
# against the memset, every other one is held to the largest one's cost in the same run.
PICTURE_SIZES = [(1, 1), (8, 8), (40, 40), (120, 120), (240, 240), (240, 17), (13, 200)]


def check_editor(build, report):
    runs = google_benchmark(os.path.join(build, "bench", "bench_editor"), "DrawEditArea|DrawPreview", 1)
    for kind, bench in [("edit_area_full", "BM_DrawEditAreaFull"), ("edit_area_cells", "BM_DrawEditAreaInteriors"),
                        ("preview", "BM_DrawPreview")]:
        def entries(w, h):
            return [e for key, es in runs.items() if key.startswith(f"{bench}/{w}/{h}/") for e in es]
        largest = entries(240, 240)
        report.figure(f"{kind}_vs_memset", [e["ratio"] for e in largest])
        largest_us = statistics.median(e["draw_us"] for e in largest)
        for w, h in PICTURE_SIZES:
            if (w, h) != (240, 240):
                report.figure(f"{kind}_{w}x{h}_vs_240", [e["draw_us"] / largest_us for e in entries(w, h)])


def check_frames(build, report):
    """The screen shrunk into a small window: a whole frame, and one cell changed in it."""
    binary = os.path.join(build, "bench", "bench_frame")
    names = [(f"shrunk_{kind}_{w}_vs_{floor}", f"{bench}/{w}/{h}/")
             for w, h in ((960, 720), (640, 480))
             for kind, floor, bench in (("frame", "memset", "BM_ShrunkFrameVsMemset"),
                                        ("cell", "frame", "BM_ShrunkCellVsFrame"))]
    if not os.path.exists(binary):
        for name, _ in names:
            report.missing(name, "no bench_frame (a build without the desktop programs)")
        return
    runs = google_benchmark(binary, "Shrunk")
    for name, bench in names:
        entries = [e for key, es in runs.items() if key.startswith(bench) and not key.endswith("/median") for e in es]
        report.figure(name, [e["ratio"] for e in entries])


def test_pictures(folder):
    """The sample picture and three made ones: every colour, a sprite of a few, and noise."""
    def picture(name, cells, width=240, height=240):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(b"ZEDcells 256 colors picture, ver 2.3\r\n%d\r\n%d\r\n" % (width, height))
            f.write(bytes(cells))
        return path

    rng = random.Random(1)
    sprite = []
    for y in range(240):
        for x in range(240):
            v = 0
            if (x - 120) ** 2 + (y - 120) ** 2 < 80 ** 2:
                v = 4
            if (x - 100) ** 2 + (y - 100) ** 2 < 15 ** 2 or (x - 140) ** 2 + (y - 100) ** 2 < 15 ** 2:
                v = 15
            if 90 < x < 150 and 150 < y < 165:
                v = 40
            sprite.append(v)
    shutil.copy(os.path.join(ROOT, "doc", "HOUSE.ZED"), os.path.join(folder, "HOUSE.ZED"))
    return {
        "sample": os.path.join(folder, "HOUSE.ZED"),
        "colours": picture("COLOURS.ZED", [(x // 15 + 16 * (y // 15)) % 256 for y in range(240) for x in range(240)]),
        "sprite": picture("SPRITE.ZED", sprite),
        "noise": picture("NOISE.ZED", [rng.randrange(256) for _ in range(240 * 240)]),
    }


def pil_size(png, out):
    """The size of the same pixels with the same palette (the PNG's own, which ends at the highest
    index used) as Pillow saves them with optimize=True: its smallest file."""
    code = ("import sys\nfrom PIL import Image\n"
            "im = Image.open(sys.argv[1]); im.load()\n"
            "pixels = Image.frombytes('P', im.size, bytes(im.getdata()))\n"
            "pixels.putpalette(im.getpalette())\npixels.save(sys.argv[2], optimize=True)\n")
    # Debian's Pillow belongs to Debian's Python, which may not be the first on PATH.
    for python in ("/usr/bin/python3", sys.executable):
        if subprocess.run([python, "-c", code, png, out], capture_output=True).returncode == 0:
            return os.path.getsize(out)
    return None


def check_png_sizes(build, report):
    zedconv = os.path.join(build, "zedconv", "zedconv")
    with tempfile.TemporaryDirectory() as folder:
        pictures = test_pictures(folder)
        for kind, picture in pictures.items():
            subprocess.run([zedconv, picture, os.path.join(folder, kind + ".png")], check=True, capture_output=True)
        for kind in pictures:
            ours = os.path.join(folder, kind + ".png")
            size = os.path.getsize(ours)
            pil = pil_size(ours, os.path.join(folder, kind + ".pil.png"))
            if pil:
                report.figure(f"png_{kind}_vs_pil", size / pil)
            else:
                report.missing(f"png_{kind}_vs_pil", "no Pillow (python3-pil)")
            if shutil.which("optipng"):
                optimised = os.path.join(folder, kind + ".opt.png")
                shutil.copy(ours, optimised)
                subprocess.run(["optipng", "-quiet", "-o7", optimised], check=True)
                report.figure(f"png_{kind}_vs_optimiser", size / os.path.getsize(optimised))
            else:
                report.missing(f"png_{kind}_vs_optimiser", "no optipng")
    runs = google_benchmark(os.path.join(build, "bench", "bench_zedconv"), "BM_PictureToPng|BM_Thumbnail")
    for name, bench in [("png_write_16_ms", "BM_PictureToPng/16"), ("png_write_256_ms", "BM_PictureToPng/256"),
                        ("thumbnail_256_ms", "BM_Thumbnail/size:256")]:
        report.figure(name, [nanoseconds(e) / 1e6 for e in runs[bench]])
    # Each image format both ways, 240 x 240 cells of 256 colours.
    runs = google_benchmark(os.path.join(build, "bench", "bench_zedconv"), "BM_PictureToImage|BM_ImageToPicture")
    for number, kind in enumerate(("png", "gif", "bmp", "pcx")):
        if kind != "png":
            report.figure(f"{kind}_write_ms", [nanoseconds(e) / 1e6 for e in runs[f"BM_PictureToImage/format:{number}"]])
        report.figure(f"{kind}_read_ms", [nanoseconds(e) / 1e6 for e in runs[f"BM_ImageToPicture/format:{number}"]])


def check_notification(build, report):
    binary = os.path.join(build, "bench", "bench_notification")
    if not os.path.exists(binary):
        report.missing("notification_silent_bus_ms", "no bench_notification (no D-Bus)")
        return
    runs = google_benchmark(binary, "BM_SilentBus")
    report.figure("notification_silent_bus_ms", [nanoseconds(e) / 1e6 for e in runs["BM_SilentBus"]])


def first_frames(build, runs, wayland=False):
    """Alternating runs of bench/first_frames.sh on a private X server (with wayland: a private
    weston on a large one): {program: [(first frame ms, page faults, peak KiB)]}, and the lines of
    the runs that failed."""
    if wayland:
        command = [os.path.join(ROOT, "tests", "e2e", "with_xvfb.sh"), "--screen", "2560x2048x24",
                   os.path.join(ROOT, "tests", "e2e", "with_weston.sh"), os.path.join(HERE, "first_frames.sh"),
                   "--wayland", build, str(runs)]
    else:
        command = [os.path.join(ROOT, "tests", "e2e", "with_xvfb.sh"), os.path.join(HERE, "first_frames.sh"),
                   build, str(runs)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    results, failed = {}, []
    for line in out.splitlines():
        words = line.split()
        if len(words) == 4:
            results.setdefault(words[0], []).append((float(words[1]), int(words[2]), int(words[3])))
        elif words:
            failed.append(line)
    return results, failed


def spread(values, unit=""):
    return f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f}{unit}"


def describe_starts(results, failed):
    for program, runs in results.items():
        print(f"       {program:<17} first full frame {spread([r[0] for r in runs], ' ms')}, "
              f"{statistics.median(r[1] for r in runs):.0f} page faults, peak memory "
              f"{spread([r[2] / 1024 for r in runs], ' MB')}")
    for line in failed:
        print(f"       {line}")


def in_turn(results, program, floor):
    """Round by round (the runs alternate, so the n-th of each saw the same moment): the
    program's first frame over the floor's."""
    return [p[0] / f[0] for p, f in zip(results.get(program, []), results.get(floor, []))]


def check_desktop_start(build, report, runs):
    names = [f"{p}_start_vs_{f}" for p in ("editor", "viewer") for f in ("bare_sdl", "bare_xlib")] + \
            [f"{p}_start_over_bare_ms" for p in ("editor", "viewer")] + \
            ["editor_peak_memory_mb", "viewer_peak_memory_mb"]
    if not shutil.which("Xvfb"):
        for name in names:
            report.missing(name, "no Xvfb")
        return
    results, failed = first_frames(build, runs)
    for program in ("editor", "viewer"):
        for floor in ("bare_sdl", "bare_xlib"):
            ratios = in_turn(results, program, floor)
            if ratios:
                report.figure(f"{program}_start_vs_{floor}", ratios)
            else:
                report.missing(f"{program}_start_vs_{floor}", "no runs")
        over = [p[0] - f[0] for p, f in zip(results.get(program, []), results.get("bare_sdl", []))]
        if over:
            report.figure(f"{program}_start_over_bare_ms", over)
        else:
            report.missing(f"{program}_start_over_bare_ms", "no runs")
        if results.get(program):
            report.figure(f"{program}_peak_memory_mb", [r[2] / 1024 for r in results[program]])
    describe_starts(results, failed)


def check_wayland_start(build, report, runs):
    """On Wayland SDL 2.26 loads its OpenGL stack for every window, and libdecor's plugin its
    fonts: the goals compare with a bare SDL window there, the X11 figures are shown beside."""
    names = ["wayland_editor_over_bare_ms", "wayland_viewer_over_bare_ms",
             "wayland_editor_memory_vs_bare", "wayland_viewer_memory_vs_bare"]
    if not (shutil.which("Xvfb") and shutil.which("weston")):
        for name in names:
            report.missing(name, "no Xvfb or no weston")
        return
    results, failed = first_frames(build, runs, wayland=True)
    bare = results.get("bare_sdl_wayland", [])
    for program in ("editor", "viewer"):
        ours = results.get(f"{program}_wayland", [])
        if not ours or not bare:
            for name in names:
                if program in name:
                    report.missing(name, "no runs")
            continue
        report.figure(f"wayland_{program}_over_bare_ms", [o[0] - b[0] for o, b in zip(ours, bare)])
        report.figure(f"wayland_{program}_memory_vs_bare", [o[2] / b[2] for o, b in zip(ours, bare)])
    x11 = in_turn(results, "editor_wayland", "editor_x11")
    if x11:
        print(f"       the editor on Wayland / on X11, round by round: {spread(x11)} "
              f"(the OpenGL stack and the decorations SDL loads there cannot be left out)")
    describe_starts(results, failed)


def check_latency(build, report, rounds=5, count=20):
    """Clicks and pointer moves to changed pixels, the editor against a bare SDL window."""
    names = ["click_over_bare_ms", "move_over_bare_ms"]
    if not (shutil.which("Xvfb") and shutil.which("xdotool")) or \
            not os.path.exists(os.path.join(build, "bench", "input_latency")):
        for name in names:
            report.missing(name, "no Xvfb, xdotool or input_latency (libxtst-dev)")
        return
    out = subprocess.run([os.path.join(ROOT, "tests", "e2e", "with_xvfb.sh"), os.path.join(HERE, "input_latency.sh"),
                          build, str(rounds), str(count)], check=True, capture_output=True, text=True).stdout
    got = {}
    for line in out.splitlines():
        words = line.split()
        if len(words) > 2:
            got.setdefault((words[0], words[1]), []).append([float(w) for w in words[2:]])
    for kind, name in (("clicks", "click_over_bare_ms"), ("moves", "move_over_bare_ms")):
        ours, bare = got.get(("editor", kind), []), got.get(("bare_sdl", kind), [])
        if not ours or not bare:
            report.missing(name, "no runs")
            continue
        report.figure(name, [statistics.median(o) - statistics.median(b) for o, b in zip(ours, bare)])
        print(f"       {kind}: the editor {spread([t for r in ours for t in r], ' ms')}, "
              f"the bare SDL window {spread([t for r in bare for t in r], ' ms')}")


def check_web(site, report, runs):
    """The page's first full frame against the trivial page's, alternating, fresh and on reloads,
    on a desktop and on a throttled phone, both timed by the same injected probe; a click's time
    to the changed canvas."""
    scripts = {"web_page.mjs": ("page_vs_trivial_page", "page_reload_vs_trivial_page", "page_pointer_to_canvas_ms"),
               "web_mobile.mjs": ("phone_page_vs_trivial_page", "phone_page_reload_vs_trivial_page")}
    if not site:
        for names in scripts.values():
            for name in names:
                report.missing(name, "no web build (make web, then --web build-web/site)")
        return
    for script, names in scripts.items():
        # The phone's throttled rounds take four times as long: about half the desktop's rounds,
        # still enough for its wider spread to leave a steady median.
        rounds = runs if script == "web_page.mjs" else max(3, runs // 2 | 1)
        run = subprocess.run(["node", os.path.join(HERE, script), site], capture_output=True, text=True,
                             env={**os.environ, "ZED_BENCH_ROUNDS": str(rounds)})
        out = run.stdout
        if run.returncode != 0:
            last = (run.stderr.strip().splitlines() or ["no message"])[-1]
            print(f"       {script} failed ({run.returncode}): {last}")
        seen = set()
        for line in out.splitlines():
            words = line.split()
            if len(words) >= 9 and words[0] == "ratio" and words[1] in names:
                report.figure(words[1], [float(r) for r in words[8].split(",")])
                seen.add(words[1])
            elif line.startswith("  ") and "page" in line:
                print(f"      {line.strip()}")
            elif line.startswith(("a click", "phone, CPU")):
                print(f"       {line.strip()}")
        for name in names:
            if name not in seen:
                report.missing(name, f"{script} printed no figure")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--web", help="the web build's site, for the page's figures")
    parser.add_argument("--runs", type=int, default=15, help="alternating runs of each start")
    # A page's first frame comes with one of the display's frames, 16.7 ms apart, so each round
    # lands on one of two or three values: more rounds than the desktop's for a steady median.
    parser.add_argument("--web-runs", type=int, default=21,
                        help="alternating rounds of the page and the trivial page")
    args = parser.parse_args()
    report = Report(read_goals())
    check_drawing(args.build, report)
    check_editor(args.build, report)
    check_frames(args.build, report)
    check_png_sizes(args.build, report)
    check_notification(args.build, report)
    check_desktop_start(args.build, report, args.runs)
    check_wayland_start(args.build, report, args.runs)
    check_latency(args.build, report)
    check_web(args.web, report, args.web_runs)
    report.close()


if __name__ == "__main__":
    main()
