-- The extension in a database of another encoding (LATIN7, ISO 8859-13):
-- text is converted to UTF-8 first, and results back.
\encoding UTF8
CREATE EXTENSION tervik;
SHOW server_encoding;
SELECT tervik_encode('Ąžuolas'), tervik_sortkey('Ąžuolas') = tervik_sortkey('\xc0fe756f6c6173'::bytea) AS as_host_bytes;
SELECT tervik_upper('ąžuolas'), tervik_lower('ĄŽUOLAS'), tervik_decode('\xc0fe'::bytea);
SELECT x FROM (VALUES ('zuikis'), ('ąžuolas'), ('Ąžuolas'), ('co-op'), ('coop')) v(x) ORDER BY x USING #<#;
-- A result that the encoding lacks is the server's error: ˙ (0xFF in code
-- page 1257) is not in LATIN7.
SELECT tervik_lower('ß');
