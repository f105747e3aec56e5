#!/usr/bin/env python3
"""Before and after, side by side: the results folders of two builds of the
benchmark (for instance the main branch and a branch, run one after the other
in one run) as Markdown tables.

    python3 bench/compare.py BEFORE_FOLDER AFTER_FOLDER > comparison.md
"""
import glob
import os
import sys


def read_tsv(path):
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                rows.append(line.split("\t"))
    return rows


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return None if value < 0 else value


def ms(value):
    if value is None:
        return "-"
    return f"{value:.3f}" if value < 10 else f"{value:.1f}"


def results(folder):
    sizes = {}
    for path in glob.glob(os.path.join(folder, "results-*.tsv")):
        rows = int(os.path.basename(path)[8:-4])
        table = {}
        for fields in read_tsv(path):
            if fields[0] == "peak memory KiB":
                continue
            median, store, floor = (number(x) for x in fields[1:4])
            cpu = number(fields[4]) if len(fields) > 5 else None
            table[fields[0]] = (median, store, floor, cpu)
        sizes[rows] = table
    return sizes


def sizes(folder, tag):
    return {fields[0]: fields[1] for fields in read_tsv(os.path.join(folder, f"sizes-{tag}.tsv"))[1:]}


def main():
    before, after = sys.argv[1], sys.argv[2]
    out = []
    b_results, a_results = results(before), results(after)
    for rows in sorted(a_results):
        out.append(f"#### {rows:,} rows\n")
        out.append("| action | before ms | after ms | after floor ms | after / floor | before processor ms | after processor ms |")
        out.append("|---|---:|---:|---:|---:|---:|---:|")
        for action, (median, store, floor, cpu) in a_results[rows].items():
            b = b_results.get(rows, {}).get(action, (None, None, None, None))
            ratio = f"{median / floor:.1f}x" if median and floor else "-"
            out.append(f"| {action} | {ms(b[0])} | {ms(median)} | {ms(floor)} | {ratio} | {ms(b[3])} | {ms(cpu)} |")
        b_sizes, a_sizes = sizes(before, str(rows)), sizes(after, str(rows))
        if a_sizes:
            out.append("")
            out.append("| figure | before | after |")
            out.append("|---|---:|---:|")
            for key in ("database file bytes", "stored text bytes", "file / stored text",
                        "peak memory with every window open KiB"):
                out.append(f"| {key} | {b_sizes.get(key, '-')} | {a_sizes.get(key, '-')} |")
        out.append("")

    for name, title in (("scale.tsv", "Scale cases (wall clock)"), ("scale-cpu.tsv", "Scale cases (processor time)"),
                        ("scale-more.tsv", "More scale cases (wall clock)")):
        a_rows = read_tsv(os.path.join(after, name))[1:]
        b_rows = {(r[0], r[1]): r for r in read_tsv(os.path.join(before, name))[1:]}
        if not a_rows:
            continue
        out.append(f"#### {title}\n")
        out.append("| case | entries | before ms | before floor ms | after ms | after floor ms |")
        out.append("|---|---:|---:|---:|---:|---:|")
        for r in a_rows:
            b = b_rows.get((r[0], r[1]), ["", "", "-", "-"])
            out.append(f"| {r[0]} | {r[1]} | {ms(number(b[2]))} | {ms(number(b[3]))} | {ms(number(r[2]))} | {ms(number(r[3]))} |")
        out.append("")
    for tag in sorted(os.path.basename(p)[6:-4] for p in glob.glob(os.path.join(after, "sizes-scale-*.tsv"))):
        b_sizes, a_sizes = sizes(before, tag), sizes(after, tag)
        out.append(f"#### Sizes of the scale catalogue ({tag})\n")
        out.append("| figure | before | after |")
        out.append("|---|---:|---:|")
        for key in ("database file bytes", "stored text bytes", "file / stored text",
                    "peak memory with every window open KiB"):
            out.append(f"| {key} | {b_sizes.get(key, '-')} | {a_sizes.get(key, '-')} |")
        out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
