-- Schema of Data.mdb, the curriculum database.
-- Identifiers of Standards are assigned by the store, start at 1 and are never
-- reused (AUTOINCREMENT); every "first row" the program works on is the one
-- written first, so lookups go by insertion order (rowid).
PRAGMA journal_mode = WAL;

CREATE TABLE Standards (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  GradeLevel TEXT,
  Subject TEXT,
  Domain TEXT,
  Standard TEXT,
  BenchMarks TEXT
);
-- The indexes of Standards and UnitStandards are part of the derived layout
-- (data/layout.sql): they index the texts by their keys.

CREATE TABLE UnitStandards (
  UnitName TEXT,
  Standard INTEGER NOT NULL DEFAULT 0,
  BenchMark TEXT,
  Scale TEXT
);

CREATE TABLE ScaleGrades (
  ScaleName TEXT,
  ScaleGrade TEXT,
  ScaleValue TEXT
);
CREATE INDEX ScaleGradesByName ON ScaleGrades (ScaleName);

CREATE TABLE Levels (
  ArabicLevel TEXT
);

CREATE TABLE Verbs (
  ArabicName TEXT,
  ArabicLevel TEXT,
  ArabicLevelNotes TEXT
);
CREATE INDEX VerbsByLevel ON Verbs (ArabicLevel);
