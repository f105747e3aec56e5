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
-- Browsing the catalogue: grade level, subject, domain, standard, benchmarks.
CREATE INDEX StandardsByPlace ON Standards (GradeLevel, Subject, Domain, Standard);
-- A standard's identifier and the duplicate probes of standards and benchmarks.
CREATE INDEX StandardsByText ON Standards (Standard, BenchMarks);

CREATE TABLE UnitStandards (
  UnitName TEXT,
  Standard INTEGER NOT NULL DEFAULT 0,
  BenchMark TEXT,
  Scale TEXT
);
CREATE INDEX UnitStandardsByKey ON UnitStandards (UnitName, Standard, BenchMark);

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

-- Saved queries the windows read by name.
CREATE VIEW GradeLevelGrouped AS
  SELECT GradeLevel FROM Standards GROUP BY GradeLevel;
CREATE VIEW SubjectGrouped AS
  SELECT GradeLevel, Subject FROM Standards GROUP BY GradeLevel, Subject;
CREATE VIEW DomainGrouped AS
  SELECT GradeLevel, Subject, Domain FROM Standards GROUP BY GradeLevel, Subject, Domain;
CREATE VIEW StandardGrouped AS
  SELECT GradeLevel, Subject, Domain, Standard FROM Standards
  GROUP BY GradeLevel, Subject, Domain, Standard;
CREATE VIEW UnitGrouped AS
  SELECT UnitName FROM UnitStandards GROUP BY UnitName;
CREATE VIEW UnitStandardGrouped AS
  SELECT UnitName, Standard FROM UnitStandards GROUP BY UnitName, Standard;
CREATE VIEW ScaleGrouped AS
  SELECT ScaleName FROM ScaleGrades GROUP BY ScaleName;
-- A unit's rows joined to their catalogue standard. The rows of one subject,
-- of one domain within it and of one standard within that stay together, the
-- groups in the order the teacher first placed them, and the rows of a
-- standard in the order they were written.
CREATE VIEW UnitStand AS
  SELECT u.UnitName AS UnitName, s.Subject AS Subject, s.Domain AS Domain,
         s.Standard AS Standard, u.BenchMark AS BenchMark, u.Scale AS Scale
  FROM UnitStandards AS u JOIN Standards AS s ON s.ID = u.Standard
  ORDER BY u.UnitName,
    MIN(u.rowid) OVER (PARTITION BY u.UnitName, s.Subject),
    MIN(u.rowid) OVER (PARTITION BY u.UnitName, s.Subject, s.Domain),
    MIN(u.rowid) OVER (PARTITION BY u.UnitName, s.Subject, s.Domain, s.Standard),
    u.rowid;
