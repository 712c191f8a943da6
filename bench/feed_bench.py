#!/usr/bin/python3
"""Feed parsing benchmark: this program's parser against Debian's python3-podcastparser on the same files.

Generates an item-heavy feed (30,000 short items, about 11 MB) and a text-heavy feed (5,000 items with long
CDATA HTML descriptions, about 30 MB), runs build/bin/bench_feed on both (with a bare expat scan as the
floor), times podcastparser on both, and prints MB/s, items/s, peak memory and the ratios.

    bench/feed_bench.py [--build build] [--keep DIR]   (Debian's python3, which has podcastparser)
"""
import argparse
import email.utils
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime, timedelta, timezone

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd" xmlns:content="http://purl.org/rss/1.0/modules/content/">
<channel>
<title>Generated benchmark feed</title>
<link>https://example.org/</link>
<description>A generated feed for measuring parsers.</description>
<itunes:author>Bench Host</itunes:author>
<itunes:owner><itunes:name>Bench Owner</itunes:name><itunes:email>owner@example.org</itunes:email></itunes:owner>
<itunes:image href="https://example.org/art.jpg"/>
<itunes:category text="Technology"><itunes:category text="Tech News"/></itunes:category>
"""
TAIL = "</channel>\n</rss>\n"
WORDS = ("model agent research training inference data open source safety policy chip compute startup "
         "product interview founder scaling language vision robotics alignment benchmark evaluation").split()


def date(i):
    when = datetime(2024, 3, 5, 10, 0, tzinfo=timezone.utc) - timedelta(hours=7 * i)
    return email.utils.format_datetime(when)


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def item_heavy(path, count=30000):
    rng = random.Random(1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEAD)
        for i in range(count):
            f.write(f"""<item><title>Episode {count - i}: {sentence(rng, 4)}</title>
<guid isPermaLink="false">bench-{i:06d}-{rng.getrandbits(32):08x}</guid>
<pubDate>{date(i)}</pubDate>
<enclosure url="https://cdn.example.org/audio/{i}.mp3" length="{rng.randint(10**6, 10**8)}" type="audio/mpeg"/>
<itunes:duration>{rng.randint(0, 2)}:{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}</itunes:duration>
<description>{sentence(rng, 7)}</description></item>
""")
        f.write(TAIL)


def text_heavy(path, count=5000):
    rng = random.Random(2)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEAD)
        for i in range(count):
            paragraphs = "".join(
                f"<p>{sentence(rng, 14)} <a href=\"https://example.org/{i}/{p}\">{sentence(rng, 3)}</a> "
                f"{sentence(rng, 10)}&nbsp;<b>{sentence(rng, 2)}</b><br/>{sentence(rng, 9)}</p>\n"
                for p in range(6))
            notes = "".join(f"<li>{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d} {sentence(rng, 5)}</li>"
                            for _ in range(8))
            html = f"<h2>Show notes</h2>{paragraphs}<ul>{notes}</ul>"
            f.write(f"""<item><title>{sentence(rng, 6)}</title>
<guid isPermaLink="false">text-{i:05d}</guid>
<pubDate>{date(i)}</pubDate>
<enclosure url="https://cdn.example.org/long/{i}.mp3" length="{rng.randint(10**6, 10**8)}" type="audio/mpeg"/>
<itunes:duration>{rng.randint(600, 9000)}</itunes:duration>
<description><![CDATA[{html}]]></description>
<content:encoded><![CDATA[{html}]]></content:encoded></item>
""")
        f.write(TAIL)


def peak_rss_of(fn):
    """Peak resident bytes that `fn` adds to this process."""
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")
    def status(key):
        for line in open("/proc/self/status"):
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    before = status("VmRSS")
    fn()
    return status("VmHWM") - before


def podcastparser_figures(path, repeats):
    import podcastparser
    def parse():
        with open(path, "rb") as f:
            return podcastparser.parse("https://example.org/feed.xml", f)
    items = len(parse()["episodes"])
    times = []  # the median; podcastparser's runs vary little
    for _ in range(repeats):
        start = time.perf_counter()
        parse()
        times.append(time.perf_counter() - start)
    peak = subprocess.run([sys.executable, __file__, "--podcastparser-peak", path], check=True,
                          capture_output=True, text=True).stdout
    return statistics.median(times), items, int(peak)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--podcastparser-peak":
        import podcastparser
        def run():
            with open(sys.argv[2], "rb") as f:
                data = f.read()
            import io
            podcastparser.parse("https://example.org/feed.xml", io.BytesIO(data))
        print(peak_rss_of(run))
        return
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    ap.add_argument("--keep", help="write the generated feeds here and keep them")
    ap.add_argument("--repeats", type=int, default=5)
    args = ap.parse_args()
    bench = os.path.join(args.build, "bin", "bench_feed")
    folder = args.keep or tempfile.mkdtemp(prefix="tuvo-feed-bench-")
    os.makedirs(folder, exist_ok=True)
    feeds = {"item-heavy": os.path.join(folder, "item-heavy.xml"), "text-heavy": os.path.join(folder, "text-heavy.xml")}
    item_heavy(feeds["item-heavy"])
    text_heavy(feeds["text-heavy"])

    # The fastest of several repetitions: on a shared machine the slower ones measure the neighbours.
    out = subprocess.run([bench] + [f"--feed={p}" for p in feeds.values()]
                         + ["--benchmark_format=json", f"--benchmark_repetitions={args.repeats}"],
                         check=True, capture_output=True, text=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"].split("/min_time")[0]
        if name not in runs or b["real_time"] < runs[name]["real_time"]:
            runs[name] = b

    print(f"{'feed':<11} {'size MB':>8} {'items':>6} | {'tuvo ms':>8} {'MB/s':>7} {'items/s':>9} {'peak MB':>8} |"
          f" {'expat ms':>8} {'x floor':>7} | {'pp ms':>7} {'pp MB/s':>7} {'pp peak':>7} | {'speed-up':>8}")
    for name, path in feeds.items():
        size = os.path.getsize(path)
        mb = size / 1e6
        ours = runs[f"parse/{name}"]["real_time"] / 1e3
        floor = runs[f"expat-scan/{name}"]["real_time"] / 1e3
        items = int(runs[f"parse/{name}"]["items"])
        peak = json.loads(subprocess.run([bench, f"--peak-memory={path}"], check=True, capture_output=True,
                                         text=True).stdout)["peakBytes"]
        pp_time, pp_items, pp_peak = podcastparser_figures(path, args.repeats)
        print(f"{name:<11} {mb:8.1f} {items:6d} | {ours * 1e3:8.1f} {mb / ours:7.1f} {items / ours:9.0f} {peak / 1e6:8.1f} |"
              f" {floor * 1e3:8.1f} {ours / floor:7.2f} | {pp_time * 1e3:7.0f} {mb / pp_time:7.1f} {pp_peak / 1e6:7.1f} |"
              f" {pp_time / ours:7.1f}x")
        if pp_items != items:
            print(f"  note: podcastparser found {pp_items} episodes, this parser {items}")
        print(f"  peak memory {peak / size:.2f} x the feed's size")
    if not args.keep:
        for p in feeds.values():
            os.remove(p)
        os.rmdir(folder)


if __name__ == "__main__":
    main()
