-- The functions and the operator class of the extension tervik.
\echo Use "CREATE EXTENSION tervik" to load this file. \quit

-- Sort keys: bytea whose order is the host's order of the text.  bytea
-- arguments are the host's bytes as they are.
CREATE FUNCTION tervik_sortkey(text) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_sortkey_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_sortkey(text, ignore_case boolean, string_sort boolean) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_sortkey_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_sortkey(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_sortkey_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_sortkey(bytea, ignore_case boolean, string_sort boolean) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_sortkey_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The version of the keys' form: keys stored under another (an index on
-- tervik_sortkey) must be made again, and servers whose keys are merged
-- (shards and their coordinator) must agree on it.
CREATE FUNCTION tervik_sortkey_version() RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Case maps.
CREATE FUNCTION tervik_upper(text) RETURNS text
    AS 'MODULE_PATHNAME', 'tervik_upper_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_lower(text) RETURNS text
    AS 'MODULE_PATHNAME', 'tervik_lower_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_upper(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_upper_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_lower(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_lower_bytea' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The host's bytes of a text, and back.
CREATE FUNCTION tervik_encode(text) RETURNS bytea
    AS 'MODULE_PATHNAME', 'tervik_encode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_decode(bytea) RETURNS text
    AS 'MODULE_PATHNAME', 'tervik_decode' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The host's order of text as a B-tree operator class, for an index on the
-- column itself: CREATE INDEX ON t (x tervik_ops), ORDER BY x USING #<#.
CREATE FUNCTION tervik_cmp(text, text) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_sortsupport(internal) RETURNS void
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_lt(text, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_le(text, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_eq(text, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_ge(text, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION tervik_gt(text, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR #<# (LEFTARG = text, RIGHTARG = text, FUNCTION = tervik_lt,
    COMMUTATOR = #>#, NEGATOR = #>=#, RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR #<=# (LEFTARG = text, RIGHTARG = text, FUNCTION = tervik_le,
    COMMUTATOR = #>=#, NEGATOR = #>#, RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR #=# (LEFTARG = text, RIGHTARG = text, FUNCTION = tervik_eq,
    COMMUTATOR = #=#, RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR #>=# (LEFTARG = text, RIGHTARG = text, FUNCTION = tervik_ge,
    COMMUTATOR = #<=#, NEGATOR = #<#, RESTRICT = scalargesel, JOIN = scalargejoinsel);
CREATE OPERATOR #># (LEFTARG = text, RIGHTARG = text, FUNCTION = tervik_gt,
    COMMUTATOR = #<#, NEGATOR = #<=#, RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS tervik_ops FOR TYPE text USING btree AS
    OPERATOR 1 #<#,
    OPERATOR 2 #<=#,
    OPERATOR 3 #=#,
    OPERATOR 4 #>=#,
    OPERATOR 5 #>#,
    FUNCTION 1 tervik_cmp(text, text),
    FUNCTION 2 tervik_sortsupport(internal);
