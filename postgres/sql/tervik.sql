-- The extension in a UTF8 database: text is taken into code page 1257 by
-- the library, one byte a character, '?' for a character without one.
CREATE EXTENSION tervik;

-- Every function may stand in an index and run in a parallel worker.
SELECT p.oid::regprocedure AS function, provolatile, proisstrict, proparallel
FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'tervik'
ORDER BY 1::text;

-- NULL gives NULL, also for a flag.
SELECT tervik_sortkey(NULL::text) IS NULL AS key, tervik_sortkey('a', NULL, false) IS NULL AS flag,
       tervik_sortkey('\x61'::bytea, false, NULL) IS NULL AS bytea_flag, tervik_upper(NULL::text) IS NULL AS upper,
       tervik_lower(NULL::bytea) IS NULL AS lower, tervik_encode(NULL) IS NULL AS encode,
       tervik_decode(NULL) IS NULL AS decode, tervik_cmp(NULL, 'a') IS NULL AS cmp;

-- The host's order: small before capital, a hyphen weighs only as a
-- tie-break, and ą (0xE0 in code page 1257, a Cyrillic letter to the
-- module's tables) after z.
CREATE TABLE words (x text);
INSERT INTO words VALUES ('coop'), ('co-op'), ('Coop'), ('coo'), ('ąžuolas'), ('Ąžuolas'), ('zuikis'),
    ('Zuikis'), ('a-c'), ('ab'), (''), ('-'), ('Жук'), ('Фея'), ('€');
SELECT x FROM words ORDER BY tervik_sortkey(x), x COLLATE "C";
-- Each flag, by position and by name: folded case, and the string sort in
-- which a hyphen is a character like the others.
SELECT x FROM words ORDER BY tervik_sortkey(x, true, false), x COLLATE "C";
SELECT x FROM words ORDER BY tervik_sortkey(x, ignore_case => false, string_sort => true), x COLLATE "C";
SELECT tervik_sortkey('Ąžuolas', true, true) = tervik_sortkey('ąŽUOLAS', ignore_case => true, string_sort => true) AS folded,
       tervik_sortkey('Ąžuolas') = tervik_sortkey('ąžuolas') AS unfolded;

-- The keys' form has a version, which stored keys depend on.
SELECT tervik_sortkey_version() > 0 AS versioned;

-- Bad flags: not booleans, or too few.
SELECT tervik_sortkey('a', 'maybe', false);
SELECT tervik_sortkey('a', true);
SELECT tervik_sortkey('a', ignore_case => true);

-- Text is taken as the host converts it: Ą is 0xC0, ž 0xFE, and a
-- character without a byte is '?', so Ж and Ф weigh alike.
SELECT tervik_encode('Ąžuolas'), tervik_encode('Жук €'), tervik_encode('');
SELECT tervik_sortkey('Ąžuolas') = tervik_sortkey('\xc0fe756f6c6173'::bytea) AS as_its_bytes,
       tervik_sortkey('Жук') = tervik_sortkey('Фея') AS alike;
-- The host's bytes come back as text; a zero byte cannot be in a text.
SELECT tervik_decode('\xc0fe756f6c6173'::bytea), tervik_decode(tervik_encode('ąžuolas')), tervik_decode(''::bytea) = '' AS empty;
SELECT tervik_decode('\x61006263'::bytea);

-- A bytea's key ends at its first zero byte, as the host's strings do.
SELECT tervik_sortkey('\x610062'::bytea) = tervik_sortkey('\x61'::bytea) AS ends_at_zero,
       tervik_sortkey(''::bytea) = tervik_sortkey('') AS empty, tervik_sortkey('') < tervik_sortkey('-') AS empty_first;

-- Case maps: the host's case pairs, and characters without a byte left as
-- they are.  ß is 0xDF, a Cyrillic capital to the module, whose small
-- letter 0xFF is ˙ in code page 1257.
SELECT tervik_upper('ąžuolas Жук'), tervik_lower('ĄŽUOLAS Жук'), tervik_lower('ß'), tervik_upper('');
SELECT tervik_upper('\xe0fe61'::bytea), tervik_lower('\xc0de41'::bytea), tervik_upper('\x6100e0'::bytea);

-- The operator class: an index on the column itself, walked in the host's
-- order, also for a range.
CREATE INDEX words_host ON words (x tervik_ops);
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT x FROM words ORDER BY x USING #<#;
SELECT x FROM words ORDER BY x USING #<#, x COLLATE "C";
EXPLAIN (COSTS OFF) SELECT x FROM words WHERE x #>=# 'zuikis' AND x #<# '€' ORDER BY x USING #<#;
SELECT x FROM words WHERE x #>=# 'zuikis' AND x #<# '€' ORDER BY x USING #<#;
RESET enable_seqscan;
-- Each operator and tervik_cmp agree with the key on every pair.
SELECT count(*) AS pairs,
       count(*) FILTER (WHERE sign(tervik_cmp(a.x, b.x)) = sign((ka > kb)::int - (ka < kb)::int)) AS cmp,
       count(*) FILTER (WHERE (a.x #<# b.x) = (ka < kb) AND (a.x #<=# b.x) = (ka <= kb) AND (a.x #=# b.x) = (ka = kb)
                          AND (a.x #>=# b.x) = (ka >= kb) AND (a.x #># b.x) = (ka > kb)) AS operators
FROM (SELECT x, tervik_sortkey(x) AS ka FROM words) a, LATERAL (SELECT x, tervik_sortkey(x) AS kb FROM words) b;
-- A varchar column takes the class as text.
CREATE TABLE names (x varchar(20));
INSERT INTO names VALUES ('Coop'), ('coop'), ('co-op');
CREATE INDEX names_host ON names (x tervik_ops);
SELECT x FROM names ORDER BY x USING #<#;
-- The pitfall: without the operator, ORDER BY sorts in the column's
-- collation, and so does a comparison with <.
SELECT x FROM words WHERE x IN ('Coop', 'coop', 'co-op') ORDER BY x COLLATE "C";
SELECT 'coop' #<# 'Coop' AS host, 'coop' < 'Coop' COLLATE "C" AS server;
