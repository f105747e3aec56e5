-- The part of Data.mdb's schema that is derived from the stored rows: the
-- indexes, the tables of catalogue places and of each place's standards with
-- the triggers that keep them, and the saved queries. A database of an
-- earlier layout is given this part anew when it is opened (its indexes,
-- saved queries and derived tables are rebuilt, no stored row changes).
--
-- Long texts (standards, benchmarks, indicators) are indexed by their key,
-- TextKey(x), a whole number taken from the text's length and four of its
-- characters; the store expands TextKey(x) to that expression of the
-- engine's own functions (MyDefs.cpp), so that every program that opens the
-- file keeps the indexes. A look-up by text asks for the key and the text:
-- the index finds the few rows of that key and the text decides, so an index
-- entry holds a number where it held a sentence. The text is compared as
-- +X: a plain X = value would let the engine put the value into the key's
-- expression, which then no longer names the column, and the index would go
-- unused.

-- Browsing the catalogue: a place's rows, a standard's rows in its place.
CREATE INDEX StandardsByPlace ON Standards (GradeLevel, Subject, Domain, TextKey(Standard));
-- A standard's identifier and the duplicate probe of standards.
CREATE INDEX StandardsByText ON Standards (TextKey(Standard));
-- The duplicate probe of benchmarks.
CREATE INDEX StandardsByBenchMark ON Standards (TextKey(BenchMarks));
-- The index of a unit's rows with their whole texts is gone: a unit's rows
-- are reached by unit and standard (UnitStandardsByPlacement below), and an
-- indicator by its row.
DROP INDEX IF EXISTS UnitStandardsByKey;

-- Every place of the catalogue (grade level, subject, domain) that has at
-- least one standard, kept by the triggers below, so that the lists of a
-- grade level's subjects and of a subject's domains read a few rows instead
-- of every standard filed under them.
CREATE TABLE Places (
  GradeLevel TEXT,
  Subject TEXT,
  Domain TEXT
);
CREATE INDEX PlacesByName ON Places (GradeLevel, Subject, Domain);

-- A unit's rows of one standard in the order they were written: the unit
-- report finds where each standard was placed first with one step, and the
-- builder lists a standard's indicators without sorting them.
CREATE INDEX UnitStandardsByPlacement ON UnitStandards (UnitName, Standard);

-- Each distinct standard of each place, once, kept by the triggers below, so
-- that listing a place's standards reads one row per standard instead of
-- every benchmark row filed under it.
CREATE TABLE PlaceStandards (
  GradeLevel TEXT,
  Subject TEXT,
  Domain TEXT,
  Standard TEXT
);
CREATE INDEX PlaceStandardsByPlace ON PlaceStandards (GradeLevel, Subject, Domain, TextKey(Standard));

CREATE TRIGGER StandardOfNewRow AFTER INSERT ON Standards
WHEN NOT EXISTS (SELECT 1 FROM PlaceStandards WHERE GradeLevel IS new.GradeLevel AND Subject IS new.Subject
                 AND Domain IS new.Domain AND TextKey(Standard) IS TextKey(new.Standard)
                 AND +Standard IS new.Standard)
BEGIN
  INSERT INTO PlaceStandards (GradeLevel, Subject, Domain, Standard)
    VALUES (new.GradeLevel, new.Subject, new.Domain, new.Standard);
END;

CREATE TRIGGER StandardOfRemovedRow AFTER DELETE ON Standards
WHEN NOT EXISTS (SELECT 1 FROM Standards WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject
                 AND Domain IS old.Domain AND TextKey(Standard) IS TextKey(old.Standard)
                 AND +Standard IS old.Standard)
BEGIN
  DELETE FROM PlaceStandards WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject
    AND Domain IS old.Domain AND TextKey(Standard) IS TextKey(old.Standard) AND +Standard IS old.Standard;
END;

CREATE TRIGGER StandardOfChangedRow AFTER UPDATE OF GradeLevel, Subject, Domain, Standard ON Standards
BEGIN
  DELETE FROM PlaceStandards WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject
    AND Domain IS old.Domain AND TextKey(Standard) IS TextKey(old.Standard) AND +Standard IS old.Standard
    AND NOT EXISTS (SELECT 1 FROM Standards WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject
                    AND Domain IS old.Domain AND TextKey(Standard) IS TextKey(old.Standard)
                    AND +Standard IS old.Standard);
  INSERT INTO PlaceStandards (GradeLevel, Subject, Domain, Standard)
    SELECT new.GradeLevel, new.Subject, new.Domain, new.Standard
    WHERE NOT EXISTS (SELECT 1 FROM PlaceStandards WHERE GradeLevel IS new.GradeLevel AND Subject IS new.Subject
                      AND Domain IS new.Domain AND TextKey(Standard) IS TextKey(new.Standard)
                      AND +Standard IS new.Standard);
END;

CREATE TRIGGER PlaceOfNewStandard AFTER INSERT ON Standards
WHEN NOT EXISTS (SELECT 1 FROM Places WHERE GradeLevel IS new.GradeLevel
                 AND Subject IS new.Subject AND Domain IS new.Domain)
BEGIN
  INSERT INTO Places (GradeLevel, Subject, Domain) VALUES (new.GradeLevel, new.Subject, new.Domain);
END;

CREATE TRIGGER PlaceOfRemovedStandard AFTER DELETE ON Standards
WHEN NOT EXISTS (SELECT 1 FROM Standards WHERE GradeLevel IS old.GradeLevel
                 AND Subject IS old.Subject AND Domain IS old.Domain)
BEGIN
  DELETE FROM Places WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject AND Domain IS old.Domain;
END;

CREATE TRIGGER PlaceOfMovedStandard AFTER UPDATE OF GradeLevel, Subject, Domain ON Standards
BEGIN
  DELETE FROM Places WHERE GradeLevel IS old.GradeLevel AND Subject IS old.Subject AND Domain IS old.Domain
    AND NOT EXISTS (SELECT 1 FROM Standards WHERE GradeLevel IS old.GradeLevel
                    AND Subject IS old.Subject AND Domain IS old.Domain);
  INSERT INTO Places (GradeLevel, Subject, Domain)
    SELECT new.GradeLevel, new.Subject, new.Domain
    WHERE NOT EXISTS (SELECT 1 FROM Places WHERE GradeLevel IS new.GradeLevel
                      AND Subject IS new.Subject AND Domain IS new.Domain);
END;

-- The places of the rows already stored: none in a new file, every place of
-- a file of an earlier layout when it is brought up to this one.
INSERT INTO Places (GradeLevel, Subject, Domain)
  SELECT GradeLevel, Subject, Domain FROM Standards GROUP BY GradeLevel, Subject, Domain;
-- The same for each place's standards.
INSERT INTO PlaceStandards (GradeLevel, Subject, Domain, Standard)
  SELECT GradeLevel, Subject, Domain, Standard FROM Standards GROUP BY GradeLevel, Subject, Domain, Standard;

-- What the program compares texts by (the duplicate rules, the catalogue
-- search): each text of the catalogue in the matching form of the program's
-- normaliser, which ignores short vowels, the forms of alif, the tatweel,
-- the kind of digits and blanks, and letter case. The program works these
-- forms out itself; the triggers below only note which rows of Standards
-- changed, in plain SQL, so that any other tool can still write the table
-- and the program catches up the next time it looks.
--
-- The fingerprints of each row's standard and benchmark (null for a missing
-- text), through which the duplicate rules find their candidates.
CREATE TABLE MatchKeys (
  ID INTEGER PRIMARY KEY,
  StandardKey INTEGER,
  BenchMarkKey INTEGER
);
CREATE INDEX MatchKeysByKey ON MatchKeys (StandardKey, BenchMarkKey);
-- The search index: for a standard's own row the standard's text, for a
-- benchmark row the benchmark's text, in the matching form, indexed by
-- every three characters so that any part of a word is found. It keeps no
-- copy of the texts.
CREATE VIRTUAL TABLE CatalogueSearch USING fts5(Text, content='', tokenize='trigram');
-- Rows of Standards whose keys and search entry are not yet up to date.
-- Indexed is 1 when the search index holds the row as OldStandard and
-- OldBenchMarks give it (the entry the program must take out first).
CREATE TABLE MatchPending (
  ID INTEGER PRIMARY KEY,
  Indexed INTEGER NOT NULL,
  OldStandard TEXT,
  OldBenchMarks TEXT
);
-- The first note of a row wins: it tells what the index held before.
CREATE TRIGGER MatchOfNewStandard AFTER INSERT ON Standards
BEGIN
  INSERT OR IGNORE INTO MatchPending (ID, Indexed) VALUES (new.ID, 0);
END;
CREATE TRIGGER MatchOfChangedStandard AFTER UPDATE OF ID, Standard, BenchMarks ON Standards
BEGIN
  INSERT OR IGNORE INTO MatchPending (ID, Indexed, OldStandard, OldBenchMarks)
    VALUES (old.ID, 1, old.Standard, old.BenchMarks);
  INSERT OR IGNORE INTO MatchPending (ID, Indexed) VALUES (new.ID, 0);
END;
CREATE TRIGGER MatchOfRemovedStandard AFTER DELETE ON Standards
BEGIN
  INSERT OR IGNORE INTO MatchPending (ID, Indexed, OldStandard, OldBenchMarks)
    VALUES (old.ID, 1, old.Standard, old.BenchMarks);
END;
-- Every row already stored waits for its keys: none in a new file, every
-- row of a file of an earlier layout when it is brought up to this one (the
-- program makes them right after).
INSERT INTO MatchPending (ID, Indexed) SELECT ID, 0 FROM Standards;

-- Saved queries the windows read by name. Each reads an index: the lists of
-- distinct values step from one value to the next through the index, the
-- filtered ones reach the index through their filter, so that no list costs
-- more as the catalogue or the units grow.
CREATE VIEW GradeLevelGrouped AS
  WITH RECURSIVE Step(GradeLevel) AS (
    SELECT MIN(GradeLevel) FROM Places
    UNION ALL
    SELECT (SELECT MIN(p.GradeLevel) FROM Places AS p WHERE p.GradeLevel > Step.GradeLevel)
    FROM Step WHERE Step.GradeLevel IS NOT NULL)
  SELECT NULL AS GradeLevel WHERE EXISTS (SELECT 1 FROM Places WHERE GradeLevel IS NULL)
  UNION ALL
  SELECT GradeLevel FROM Step WHERE GradeLevel IS NOT NULL;
CREATE VIEW SubjectGrouped AS
  SELECT GradeLevel, Subject FROM Places GROUP BY GradeLevel, Subject;
CREATE VIEW DomainGrouped AS
  SELECT GradeLevel, Subject, Domain FROM Places GROUP BY GradeLevel, Subject, Domain;
-- A place's standards in the order of their texts, as grouping the rows
-- gives them.
CREATE VIEW StandardGrouped AS
  SELECT GradeLevel, Subject, Domain, Standard FROM PlaceStandards
  ORDER BY GradeLevel, Subject, Domain, Standard;
CREATE VIEW UnitGrouped AS
  WITH RECURSIVE Step(UnitName) AS (
    SELECT MIN(UnitName) FROM UnitStandards
    UNION ALL
    SELECT (SELECT MIN(u.UnitName) FROM UnitStandards AS u WHERE u.UnitName > Step.UnitName)
    FROM Step WHERE Step.UnitName IS NOT NULL)
  SELECT NULL AS UnitName WHERE EXISTS (SELECT 1 FROM UnitStandards WHERE UnitName IS NULL)
  UNION ALL
  SELECT UnitName FROM Step WHERE UnitName IS NOT NULL;
CREATE VIEW UnitStandardGrouped AS
  SELECT UnitName, Standard FROM UnitStandards GROUP BY UnitName, Standard;
CREATE VIEW ScaleGrouped AS
  SELECT ScaleName FROM ScaleGrades GROUP BY ScaleName;
-- A unit's rows joined to their catalogue standard. The rows of one subject,
-- of one domain within it and of one standard within that stay together:
-- subjects and domains in the order the catalogue lists them (by their
-- text), the standards of a domain
-- in the order the teacher first placed them, and the rows of a standard in
-- the order they were written.
CREATE VIEW UnitStand AS
  SELECT u.UnitName AS UnitName, s.Subject AS Subject, s.Domain AS Domain,
         s.Standard AS Standard, u.BenchMark AS BenchMark, u.Scale AS Scale
  FROM UnitStandards AS u JOIN Standards AS s ON s.ID = u.Standard
  ORDER BY u.UnitName, s.Subject, s.Domain,
    (SELECT MIN(x.rowid) FROM UnitStandards AS x WHERE x.UnitName = u.UnitName AND x.Standard = u.Standard),
    u.rowid;

-- The layout of this file; a database of an earlier layout is brought up to
-- it when it is opened.
PRAGMA user_version = 3;
