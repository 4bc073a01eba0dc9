/*
 * Holds one SQL script, run as a whole on a database, and the version text that tells whether a
 * database already has it. The functions read the session through erp_ora.setting, which treats an
 * unset or empty setting as absent and returns the fallback, and the text, number and date
 * conversions are built on top of that. Arithmetic, comparison and ROWNUM helpers then call those
 * conversions. The text in kSupportVersion must equal the one erp_ora.version() returns at the end
 * of the script, so a change to the script has to raise both together.
 */
#include "db/pg/PgSupport.h"

namespace db::pg {

// Oracle's meanings the translated statements rely on, kept in the schema
// erp_ora (first after public on every session's search path, before
// orafce's "oracle" and pg_catalog). Session settings "erp.*" carry the NLS
// values, the user USER returns and a fixed SYSDATE for tests.
const char* const kSupportVersion = "erp_ora 6";

// Order matters: PostgreSQL checks a LANGUAGE sql body when it is created, so setting comes before
// nls_decimal, and that before ora_text. The script can run again over an installed schema:
// functions are replaced, while casts and operators, which have no OR REPLACE form, are looked up
// in the catalogue first. ora_rn_limit turns a ROWNUM test into a row count: "< 5.5" gives
// ceil(5.5) - 1 = 5, "<= 5.5" gives 5, "= 1" gives 1 and "= 2" gives 0. ora_38 rounds 123.456,
// with three integer digits, to 38 - 3 = 35 decimals.
const char* const kSupportSql = R"SQL(
CREATE EXTENSION IF NOT EXISTS orafce;
CREATE SCHEMA IF NOT EXISTS erp_ora;
CREATE TABLE IF NOT EXISTS erp_ora.temporary_tables (name text PRIMARY KEY, definition text NOT NULL);

CREATE OR REPLACE FUNCTION erp_ora.setting(name text, fallback text) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT coalesce(nullif(current_setting(name, true), ''), fallback) $$;
CREATE OR REPLACE FUNCTION erp_ora.nls_decimal() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT substr(erp_ora.setting('erp.nls_numeric_characters', '.,'), 1, 1) $$;
CREATE OR REPLACE FUNCTION erp_ora.nls_group() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT substr(erp_ora.setting('erp.nls_numeric_characters', '.,'), 2, 1) $$;
CREATE OR REPLACE FUNCTION erp_ora.nls_date_format() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT erp_ora.setting('erp.nls_date_format', 'DD-MON-RR') $$;

-- SYSDATE: the statement's start in the session's local time, as Oracle's.
CREATE OR REPLACE FUNCTION erp_ora.ora_sysdate() RETURNS timestamp(0) LANGUAGE sql STABLE AS
$$ SELECT coalesce(nullif(current_setting('erp.fixed_now', true), '')::timestamp(0), statement_timestamp()::timestamp(0)) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_user() RETURNS text LANGUAGE sql STABLE AS
$$ SELECT erp_ora.setting('erp.user', upper(session_user::text)) $$;

-- Numbers as text: ".5", the session's decimal sign, no trailing zeros.
CREATE OR REPLACE FUNCTION erp_ora.ora_text(n numeric) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT replace(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.', erp_ora.nls_decimal()) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_text(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_concat(VARIADIC parts text[]) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT nullif(array_to_string(parts, ''), '') $$;

-- Oracle's NUMBER keeps 38 significant digits.
CREATE OR REPLACE FUNCTION erp_ora.ora_38(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN n IS NULL OR n = 0 THEN n ELSE round(n, 38 - (floor(log(abs(n)))::int + 1)) END $$;
CREATE OR REPLACE FUNCTION erp_ora.to_number(t text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE d text := erp_ora.nls_decimal();
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF d <> '.' AND position('.' in t) > 0 THEN RAISE invalid_text_representation; END IF;
  RETURN erp_ora.ora_38(replace(trim(t), d, '.')::numeric);
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION 'ORA-01722: número inválido (%)', t USING ERRCODE = '22P02';
END $$;
CREATE OR REPLACE FUNCTION erp_ora.to_number(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION erp_ora.to_number(t text, mask text) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT pg_catalog.to_number(translate(t, erp_ora.nls_decimal() || erp_ora.nls_group(), '.,'), mask) $$;

-- Arithmetic keeping NUMBER's decimal meaning and Oracle's date arithmetic in days.
CREATE OR REPLACE FUNCTION erp_ora.ora_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_add(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT a + b * interval '1 day' $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_add(a numeric, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT b + a * interval '1 day' $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_add(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_number(a) + b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_add(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT a + erp_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_sub(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT a - b * interval '1 day' $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_sub(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT trim_scale(round((extract(epoch from a) - extract(epoch from b)) / 86400, 10)) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_sub(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_number(a) - b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_sub(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT a - erp_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_mul(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a * b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_mul(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_number(a) * b $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_mul(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT a * erp_ora.to_number(b) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(a / b) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_div(a text, b numeric) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT trim_scale(erp_ora.to_number(a) / b) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_div(a numeric, b text) RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT trim_scale(a / erp_ora.to_number(b)) $$;

-- Oracle date masks in PostgreSQL's words: FM toggles for the rest of the
-- mask, RR years, month and day names in the session's date language.
CREATE OR REPLACE FUNCTION erp_ora.pg_date_mask(mask text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  out text := ''; i int := 1; n int := length(mask); fm boolean := false; q int; el text; u text;
  names boolean := erp_ora.setting('erp.nls_date_language', 'AMERICAN') LIKE 'BRAZIL%';
  els text[] := ARRAY['YYYY','RRRR','HH24','HH12','MONTH','YYY','DDD','MON','DAY','YY','RR','MM','DD','DY','HH','MI','SS','AM','PM','WW','Q','W','J','D'];
BEGIN
  WHILE i <= n LOOP
    IF substr(mask, i, 1) = '"' THEN
      q := position('"' in substr(mask, i + 1));
      IF q = 0 THEN q := n - i + 1; END IF;
      out := out || substr(mask, i, q + 1); i := i + q + 1; CONTINUE;
    END IF;
    IF upper(substr(mask, i, 2)) = 'FM' THEN fm := NOT fm; i := i + 2; CONTINUE; END IF;
    el := NULL;
    FOREACH u IN ARRAY els LOOP
      IF upper(substr(mask, i, length(u))) = u THEN el := substr(mask, i, length(u)); EXIT; END IF;
    END LOOP;
    IF el IS NULL THEN out := out || substr(mask, i, 1); i := i + 1; CONTINUE; END IF;
    i := i + length(el);
    u := upper(el);
    IF u = 'RRRR' THEN el := 'YYYY'; ELSIF u = 'RR' THEN el := 'YY'; END IF;
    -- one prefix only: translated names are never padded
    IF names AND u IN ('MONTH', 'MON', 'DAY', 'DY') THEN out := out || 'TM';
    ELSIF fm AND u NOT IN ('AM', 'PM') THEN out := out || 'FM'; END IF;
    out := out || el;
  END LOOP;
  RETURN out;
END $$;

CREATE OR REPLACE FUNCTION erp_ora.to_char(n numeric) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.ora_text(n) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n numeric, mask text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE r text := pg_catalog.to_char(n, mask);
BEGIN
  IF position('#' in r) > 0 THEN RETURN repeat('#', length(r)); END IF;
  IF mask ~* '[DG]' THEN r := translate(r, '.,', erp_ora.nls_decimal() || erp_ora.nls_group()); END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n bigint, mask text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(n::numeric, mask) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n integer, mask text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(n::numeric, mask) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n double precision, mask text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(n::numeric, mask) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n bigint) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.ora_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(n integer) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.ora_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(d timestamp, mask text) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT pg_catalog.to_char(d, erp_ora.pg_date_mask(mask)) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_char(d timestamp) RETURNS text LANGUAGE sql STABLE AS
$$ SELECT erp_ora.to_char(d, erp_ora.nls_date_format()) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_to_char_date(d timestamp, mask text) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(d, mask) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_to_char_date(d timestamp) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(d) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_text(d timestamp) RETURNS text LANGUAGE sql STABLE AS $$ SELECT erp_ora.to_char(d) $$;

CREATE OR REPLACE FUNCTION erp_ora.to_date(t text, mask text) RETURNS timestamp(0) LANGUAGE sql STABLE AS
$$ SELECT pg_catalog.to_timestamp(t, erp_ora.pg_date_mask(mask))::timestamp(0) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_date(t text) RETURNS timestamp(0) LANGUAGE sql STABLE AS
$$ SELECT erp_ora.to_date(t, erp_ora.nls_date_format()) $$;
CREATE OR REPLACE FUNCTION erp_ora.to_date(d timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;

CREATE OR REPLACE FUNCTION erp_ora.nvl(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(a, b) $$;
CREATE OR REPLACE FUNCTION erp_ora.replace(s text, f text, r text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN f IS NULL THEN s ELSE nullif(pg_catalog.replace(s, f, coalesce(r, '')), '') END $$;
CREATE OR REPLACE FUNCTION erp_ora.replace(s text, f text) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT erp_ora.replace(s, f, NULL::text) $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL ELSE (SELECT max(x) FROM unnest(v) x) END $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_least(VARIADIC v anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL ELSE (SELECT min(x) FROM unnest(v) x) END $$;

-- ROWNUM: the rows ORA_RN_LIMIT lets through, and the row counter of a
-- filter the engine cannot turn into LIMIT (one counter per execution).
CREATE OR REPLACE FUNCTION erp_ora.ora_rn_limit(v numeric, op text) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$$ SELECT greatest(0, CASE op WHEN '<=' THEN floor(v) WHEN '<' THEN ceil(v) - 1 WHEN '=' THEN CASE WHEN v = 1 THEN 1 ELSE 0 END ELSE 0 END)::bigint $$;
CREATE OR REPLACE FUNCTION erp_ora.ora_rn_ok(gate text, op text, n numeric, cond boolean) RETURNS boolean LANGUAGE plpgsql VOLATILE AS $$
DECLARE name text := 'erp.rn' || split_part(gate, ':', 1); cur text := current_setting(name, true); cnt bigint := 0; ok boolean;
BEGIN
  IF cond IS NOT TRUE THEN RETURN false; END IF;
  IF cur IS NOT NULL AND split_part(cur, '/', 1) = gate THEN cnt := split_part(cur, '/', 2)::bigint; END IF;
  cnt := cnt + 1;
  ok := CASE op WHEN '=' THEN cnt = n WHEN '<' THEN cnt < n WHEN '<=' THEN cnt <= n WHEN '>' THEN cnt > n
                WHEN '>=' THEN cnt >= n ELSE cnt <> n END;
  IF ok THEN PERFORM set_config(name, gate || '/' || cnt, false); END IF;
  RETURN ok;
END $$;

CREATE OR REPLACE FUNCTION erp_ora.ora_rn_ok(gate text, op text, n numeric, cond integer) RETURNS boolean LANGUAGE sql VOLATILE AS
$$ SELECT erp_ora.ora_rn_ok(gate, op, n, cond <> 0) $$;

-- A number written into a DATE column is a day number since 1899-12-30, as the
-- embedded database keeps dates (the same statements load on both).
CREATE OR REPLACE FUNCTION erp_ora.day_number_date(n numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT (timestamp '1899-12-30' + n * interval '1 day')::timestamp(0) $$;
CREATE OR REPLACE FUNCTION erp_ora.day_number_date(n integer) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE STRICT AS
$$ SELECT (timestamp '1899-12-30' + n * interval '1 day')::timestamp(0) $$;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_cast WHERE castsource = 'numeric'::regtype AND casttarget = 'timestamp'::regtype) THEN
    CREATE CAST (numeric AS timestamp) WITH FUNCTION erp_ora.day_number_date(numeric) AS ASSIGNMENT;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_cast WHERE castsource = 'integer'::regtype AND casttarget = 'timestamp'::regtype) THEN
    CREATE CAST (integer AS timestamp) WITH FUNCTION erp_ora.day_number_date(integer) AS ASSIGNMENT;
  END IF;
END $$;

-- A number compared with a text reads the text as a number, as Oracle's
-- implicit conversion does (ORA-01722 when it is none).
DO $$
DECLARE op record;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('=', 'eq'), ('<>', 'ne'), ('<', 'lt'), ('>', 'gt'), ('<=', 'le'), ('>=', 'ge')) v(sym, name) LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION erp_ora.num_%s_text(a numeric, b text) RETURNS boolean LANGUAGE sql STABLE AS $f$ SELECT a %s erp_ora.to_number(b) $f$',
                   op.name, op.sym);
    EXECUTE format('CREATE OR REPLACE FUNCTION erp_ora.text_%s_num(a text, b numeric) RETURNS boolean LANGUAGE sql STABLE AS $f$ SELECT erp_ora.to_number(a) %s b $f$',
                   op.name, op.sym);
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'erp_ora' AND o.oprname = op.sym AND o.oprleft = 'numeric'::regtype) THEN
      EXECUTE format('CREATE OPERATOR erp_ora.%s (LEFTARG = numeric, RIGHTARG = text, FUNCTION = erp_ora.num_%s_text)', op.sym, op.name);
      EXECUTE format('CREATE OPERATOR erp_ora.%s (LEFTARG = text, RIGHTARG = numeric, FUNCTION = erp_ora.text_%s_num)', op.sym, op.name);
    END IF;
  END LOOP;
END $$;

-- SET ROLE ... IDENTIFIED BY: the role's password verifier, for a login that
-- is a member of the role, so the session checks the password itself and
-- the password never reaches the server. Only the owner (who installs this
-- schema) reads pg_authid.
CREATE OR REPLACE FUNCTION erp_ora.role_verifier(role text) RETURNS text LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog AS
$$ SELECT a.rolpassword FROM pg_authid a WHERE a.rolname = role AND pg_has_role(session_user, a.oid, 'MEMBER') $$;
GRANT USAGE ON SCHEMA erp_ora TO PUBLIC;
GRANT SELECT ON erp_ora.temporary_tables TO PUBLIC;

CREATE OR REPLACE FUNCTION erp_ora.version() RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT 'erp_ora 6'::text $$;
)SQL";

}  // namespace db::pg
