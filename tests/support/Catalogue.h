#pragma once

// The catalogue the catalogue and store tests start from (IDs 1 to 10 in
// this order).
//
// Two grade levels. S1 is filed under G2 with two benchmarks and, as the same
// text, under G1 with another; S4 has no benchmarks; S5 has one benchmark
// filed twice; one standard of G1 has no subject.
inline const char* const kCatalogue = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('G2', 'Math', 'Numbers', 'S1', NULL),
 ('G2', 'Math', 'Numbers', 'S1', 'b1'),
 ('G2', 'Math', 'Numbers', 'S1', 'b2'),
 ('G2', 'Math', 'Numbers', 'S4', NULL),
 ('G2', 'Math', 'Algebra', 'S5', NULL),
 ('G2', 'Math', 'Algebra', 'S5', 'b5'),
 ('G2', 'Math', 'Algebra', 'S5', 'b5'),
 ('G1', 'Science', 'Life', 'S1', NULL),
 ('G1', 'Science', 'Life', 'S1', 'b3'),
 ('G1', NULL, 'Loose', 'S9', NULL);
)";

