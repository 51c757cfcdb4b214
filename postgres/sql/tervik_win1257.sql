-- The extension in a WIN1257 database, whose text is the host's bytes as
-- they stand.  This file is UTF-8; the server converts it.
\encoding UTF8
CREATE EXTENSION tervik;
SHOW server_encoding;

-- The stored bytes are the host's: Ą is 0xC0, ž 0xFE.
SELECT tervik_encode('Ąžuolas'), convert_to('Ąžuolas', 'WIN1257') = tervik_encode('Ąžuolas') AS as_stored;
SELECT tervik_sortkey('Ąžuolas') = tervik_sortkey('\xc0fe756f6c6173'::bytea) AS as_its_bytes,
       tervik_sortkey('Ąžuolas', true, false) = tervik_sortkey('ąžuolas', true, false) AS folded;

-- The same order as in a UTF8 database.
CREATE TABLE words (x text);
INSERT INTO words VALUES ('coop'), ('co-op'), ('Coop'), ('coo'), ('ąžuolas'), ('Ąžuolas'), ('zuikis'),
    ('Zuikis'), ('a-c'), ('ab'), (''), ('-'), ('€');
SELECT x FROM words ORDER BY tervik_sortkey(x), x COLLATE "C";
CREATE INDEX words_host ON words (x tervik_ops);
SET enable_seqscan = off;
SELECT x FROM words ORDER BY x USING #<#, x COLLATE "C";
RESET enable_seqscan;

-- Case maps over the bytes; the text that comes back is the database's.
SELECT tervik_upper('ąžuolas'), tervik_lower('ĄŽUOLAS'), tervik_lower('ß');
-- A byte mapped as its Cyrillic twin may be one that the server cannot
-- show in UTF-8: € (0x80) becomes 0x90, which WIN1257 stores as it stands.
SELECT tervik_encode(tervik_lower('€'));
SELECT tervik_lower('€');
-- Every byte but zero is a text here, as it stands.
SELECT tervik_decode('\xc0fe'::bytea), convert_to(tervik_decode('\xc0fe'::bytea), 'WIN1257');
SELECT tervik_decode('\x00'::bytea);
-- A character that the encoding lacks never reaches the functions.
SELECT tervik_upper('Жук');
