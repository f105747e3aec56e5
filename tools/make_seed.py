#!/usr/bin/env python3
"""Writes data/seed.sql, the starter contents of a new Data.mdb, from the
tab-separated reference files in data/reference. Run it again after editing
those files; the build reads only data/seed.sql."""
import csv
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
ref = root / "data" / "reference"


def rows(name):
    with open(ref / name, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def lit(text):
    return "NULL" if text is None else "'" + text.replace("'", "''") + "'"


out = ["-- Starter contents of a new Data.mdb, written by tools/make_seed.py.", "BEGIN;"]
for r in rows("levels.tsv"):
    out.append(f"INSERT INTO Levels (ArabicLevel) VALUES ({lit(r['ArabicLevel'])});")
for r in rows("verbs.tsv"):
    out.append("INSERT INTO Verbs (ArabicName, ArabicLevel, ArabicLevelNotes) VALUES "
               f"({lit(r['ArabicName'])}, {lit(r['ArabicLevel'])}, {lit(r['ArabicLevelNotes'])});")
benchmarks = rows("benchmarks.tsv")
for s in rows("standards.tsv"):
    four = ", ".join(lit(s[k]) for k in ("GradeLevel", "Subject", "Domain", "Standard"))
    out.append(f"INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES ({four}, NULL);")
    for b in benchmarks:
        if b["StandardKey"] == s["StandardKey"]:
            out.append("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
                       f"({four}, {lit(b['BenchMarks'])});")
for r in rows("scales.tsv"):
    out.append("INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES "
               f"({lit(r['ScaleName'])}, {lit(r['ScaleGrade'])}, {lit(r['ScaleValue'])});")
out.append("COMMIT;")
(root / "data" / "seed.sql").write_text("\n".join(out) + "\n", encoding="utf-8")
