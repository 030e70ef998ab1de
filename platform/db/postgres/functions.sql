-- Oracle's semantics on PostgreSQL: the functions the dialect's translation calls, installed
-- once per database in schema ora. Settings morva.now, morva.user and morva.decimal carry the
-- session's pinned clock, user and decimal character; messages that start with ORA- reach the
-- engine as Oracle's errors. orafce supplies INSTR, SUBSTR and TRUNC/ROUND of dates, which
-- behave as Oracle's; everything else is here because orafce's differs (empty text, nulls,
-- decimal division, the session's decimal character, error codes).
CREATE SCHEMA IF NOT EXISTS ora;
CREATE EXTENSION IF NOT EXISTS orafce;

CREATE OR REPLACE VIEW ora.dual AS SELECT CAST('X' AS varchar(1)) AS dummy;

CREATE OR REPLACE FUNCTION ora.ora_sysdate() RETURNS timestamp(0) LANGUAGE sql STABLE AS $$
  SELECT coalesce(CAST(nullif(current_setting('morva.now', true), '') AS timestamp(0)),
                  date_trunc('second', CAST(statement_timestamp() AS timestamp)))
$$;

CREATE OR REPLACE FUNCTION ora.ora_user() RETURNS text LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('morva.user', true), '')
$$;

CREATE OR REPLACE FUNCTION ora.ora_nextval(seq text) RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce((SELECT relkind FROM pg_class WHERE oid = to_regclass(seq)), '-') <> 'S' THEN
    RAISE EXCEPTION 'ORA-02289: sequence does not exist';
  END IF;
  RETURN nextval(to_regclass(seq));
END
$$;

CREATE OR REPLACE FUNCTION ora.ora_currval(seq text) RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce((SELECT relkind FROM pg_class WHERE oid = to_regclass(seq)), '-') <> 'S' THEN
    RAISE EXCEPTION 'ORA-02289: sequence does not exist';
  END IF;
  RETURN currval(to_regclass(seq));
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RAISE EXCEPTION 'ORA-08002: sequence %.CURRVAL is not yet defined in this session', upper(seq);
END
$$;

-- A number within the range the engine keeps (that of a double: no infinity ever reaches a
-- result) and a text within Oracle's longest. Domains cannot be replaced, only created once.
DO $$
BEGIN
  IF to_regtype('ora.ora_number') IS NULL THEN
    CREATE DOMAIN ora.ora_number AS numeric
      CONSTRAINT ora_number_range CHECK (VALUE BETWEEN -1.7976931348623157e308 AND 1.7976931348623157e308);
  END IF;
  IF to_regtype('ora.ora_varchar') IS NULL THEN
    CREATE DOMAIN ora.ora_varchar AS text CONSTRAINT ora_text_length CHECK (octet_length(VALUE) <= 32767);
  END IF;
END
$$;

-- A quotient as the embedded store keeps it: fifteen significant digits, no trailing zeros.
-- The magnitude comes from the double's logarithm, a fiftieth of the cost of counting the
-- digits of the number's text (which stays for what a double cannot hold); where the double has
-- rounded up to a power of ten, fifteen digits of the number round up to it too. PL/pgSQL:
-- inlined SQL would evaluate its argument at each of its uses, and the planner does not inline
-- it where the argument is costly (a date difference), which costs more than the call.
CREATE OR REPLACE FUNCTION ora.ora_num(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  a numeric := abs(x);
BEGIN
  IF x IS NULL OR x = 0 THEN
    RETURN CASE WHEN x IS NULL THEN NULL ELSE 0 END;
  ELSIF a BETWEEN 1e-300 AND 1e300 THEN
    RETURN trim_scale(round(x, greatest(0, 14 - floor(log(CAST(a AS float8)))::int)));
  ELSIF a >= 1 THEN
    RETURN trim_scale(round(x, greatest(0, 15 - length(CAST(trunc(a) AS text)))));
  END IF;
  RETURN trim_scale(round(x, 15 + length(substr(CAST(a AS text), 3)) - length(ltrim(substr(CAST(a AS text), 3), '0'))));
END
$$;

-- Results pass through domain ora_number: its check costs two comparisons and keeps the
-- functions inlined into the statement (a check in PL/pgSQL would cost a call per operator).
-- The engine tells the domains' failures in Oracle's words (messages.cpp).
CREATE OR REPLACE FUNCTION ora.ora_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(CAST(a + b AS ora.ora_number) AS numeric) $$;
CREATE OR REPLACE FUNCTION ora.ora_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(CAST(a - b AS ora.ora_number) AS numeric) $$;
CREATE OR REPLACE FUNCTION ora.ora_mul(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(CAST(a * b AS ora.ora_number) AS numeric) $$;
CREATE OR REPLACE FUNCTION ora.ora_div(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(CAST(ora.ora_num(a / b) AS ora.ora_number) AS numeric) $$;

-- Dates count in days; the result keeps whole seconds.
CREATE OR REPLACE FUNCTION ora.ora_add(a timestamp, b numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT a + make_interval(secs => CAST(round(b * 86400) AS double precision))
$$;
CREATE OR REPLACE FUNCTION ora.ora_add(a numeric, b timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT ora.ora_add(b, a)
$$;
CREATE OR REPLACE FUNCTION ora.ora_add(a timestamp, b timestamp) RETURNS timestamp(0) LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-00975: date + date not allowed';
END
$$;
CREATE OR REPLACE FUNCTION ora.ora_sub(a timestamp, b numeric) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS $$
  SELECT a - make_interval(secs => CAST(round(b * 86400) AS double precision))
$$;
-- A number less a date, which is also how a date's sign is changed.
CREATE OR REPLACE FUNCTION ora.ora_sub(a numeric, b timestamp) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected NUMBER got DATE';
END
$$;
-- Days between two dates as the embedded store counts them: the seconds over 86,400 in a
-- double, read back to fifteen digits (PostgreSQL's cast of a double writes that many), inlined.
CREATE OR REPLACE FUNCTION ora.ora_sub(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CAST(CAST(extract(epoch FROM a - b) AS float8) / 86400 AS numeric)
$$;

-- A value as text the way Oracle converts it implicitly: numbers in their shortest form with
-- the session's decimal character and no leading zero, dates as the store writes them.
CREATE OR REPLACE FUNCTION ora.ora_text(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(v, '') $$;
CREATE OR REPLACE FUNCTION ora.ora_text_scientific(v numeric) RETURNS text LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
  s text := CAST(trim_scale(abs(v)) AS text);
  whole text := split_part(s, '.', 1);
  fraction text := split_part(s, '.', 2);
  digits text := rtrim(ltrim(whole || fraction, '0'), '0');
  e int := CASE WHEN whole <> '0' THEN length(whole) - 1
                ELSE -(length(fraction) - length(ltrim(fraction, '0')) + 1) END;
BEGIN
  RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || left(digits, 1)
         || CASE WHEN length(digits) > 1
                 THEN coalesce(nullif(current_setting('morva.decimal', true), ''), '.') || substr(digits, 2)
                 ELSE '' END
         || 'E' || CASE WHEN e < 0 THEN '-' ELSE '+' END || CASE WHEN abs(e) < 10 THEN '0' ELSE '' END
         || CAST(abs(e) AS text);
END
$$;

-- Past 40 digits before the separator, or 39 zeros after it, in scientific form: 1E+308.
-- Below 1 the only "0." is the leading one; plain replace costs a fraction of a pattern.
CREATE OR REPLACE FUNCTION ora.ora_text(v numeric) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN abs(v) >= 1e40 OR (abs(v) < 1e-39 AND v <> 0) THEN ora.ora_text_scientific(v)
              WHEN abs(v) < 1 AND v <> 0
              THEN replace(replace(CAST(trim_scale(v) AS text), '0.', '.'), '.',
                           coalesce(nullif(current_setting('morva.decimal', true), ''), '.'))
              ELSE replace(CAST(trim_scale(v) AS text), '.',
                           coalesce(nullif(current_setting('morva.decimal', true), ''), '.')) END
$$;
CREATE OR REPLACE FUNCTION ora.ora_text(v timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT to_char(v, 'YYYY-MM-DD HH24:MI:SS')
$$;

-- Stable, as array_to_string is: a function declared stricter than what it calls is run as a
-- call for every row instead of being inlined into the statement.
CREATE OR REPLACE FUNCTION ora.ora_cat(VARIADIC parts text[]) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CAST(CAST(nullif(array_to_string(parts, ''), '') AS ora.ora_varchar) AS text)
$$;

CREATE OR REPLACE FUNCTION ora.ora_replace(s text, f text, r text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN s IS NULL THEN NULL WHEN f IS NULL THEN s
              ELSE CAST(CAST(nullif(replace(s, f, coalesce(r, '')), '') AS ora.ora_varchar) AS text) END
$$;

CREATE OR REPLACE FUNCTION ora.ora_mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END
$$;

-- Oracle's message names the argument outside the function's domain.
CREATE OR REPLACE FUNCTION ora.ora_out_of_range(x numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', ora.ora_text(x);
END
$$;

-- INSTR with Oracle's limits: a position of 0 finds nothing, an occurrence below 1 is an error.
CREATE OR REPLACE FUNCTION ora.ora_instr(s text, f text, pos numeric DEFAULT 1, occ numeric DEFAULT 1)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN s IS NULL OR f IS NULL OR pos IS NULL OR occ IS NULL THEN NULL
              WHEN trunc(occ) < 1 THEN ora.ora_out_of_range(occ)
              WHEN trunc(pos) = 0 THEN 0
              ELSE oracle.instr(s, f, CAST(trunc(pos) AS integer), CAST(trunc(occ) AS integer)) END
$$;

-- Square root, logarithms, exponential and power as the embedded store gives them: fifteen
-- significant digits, Oracle's errors for arguments out of the domain or results out of range.
CREATE OR REPLACE FUNCTION ora.ora_sqrt(x numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN x < 0 THEN ora.ora_out_of_range(x) ELSE ora.ora_num(sqrt(x)) END
$$;
CREATE OR REPLACE FUNCTION ora.ora_ln(x numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN x <= 0 THEN ora.ora_out_of_range(x) ELSE ora.ora_num(ln(x)) END
$$;
CREATE OR REPLACE FUNCTION ora.ora_log(base numeric, x numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN base <= 0 OR base = 1 THEN ora.ora_out_of_range(base)
              WHEN x <= 0 THEN ora.ora_out_of_range(x)
              ELSE ora.ora_num(log(base, x)) END
$$;
CREATE OR REPLACE FUNCTION ora.ora_exp(x numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  -- e^710 is past the range (the server would take long to say so); e^-746 is below the
  -- smallest number the embedded store keeps, so it is 0 there.
  IF x > 710 THEN
    RAISE EXCEPTION 'ORA-01426: numeric overflow';
  ELSIF x < -746 THEN
    RETURN 0;
  END IF;
  RETURN CAST(ora.ora_num(exp(x)) AS ora.ora_number);
END
$$;

-- In binary floating point, as the embedded store: the server's exact power loses the digits
-- of small results (power(10, -20) is 0 there). Its errors past the range are told as Oracle's.
CREATE OR REPLACE FUNCTION ora.ora_power(x numeric, y numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  tens numeric := 0;   -- the result's power of ten, roughly
BEGIN
  IF x IS NULL OR y IS NULL THEN
    RETURN NULL;
  END IF;
  IF (x < 0 AND y <> trunc(y)) OR (x = 0 AND y < 0) THEN
    RETURN ora.ora_out_of_range(x);
  END IF;
  IF x <> 0 AND abs(x) <> 1 THEN
    tens := y * log(abs(x));
  END IF;
  IF tens > 309 THEN
    RAISE EXCEPTION 'ORA-01426: numeric overflow';
  ELSIF tens < -324 THEN
    RETURN 0;
  ELSIF abs(tens) < 307 THEN
    RETURN CAST(power(CAST(x AS double precision), CAST(y AS double precision)) AS numeric);
  END IF;
  BEGIN
    RETURN CAST(power(CAST(x AS double precision), CAST(y AS double precision)) AS numeric);
  EXCEPTION WHEN numeric_value_out_of_range THEN
    IF tens > 0 THEN
      RAISE EXCEPTION 'ORA-01426: numeric overflow';
    END IF;
    RETURN 0;
  END;
END
$$;

CREATE OR REPLACE FUNCTION ora.ora_to_number(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION ora.ora_to_number(v text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CAST(CAST(replace(trim(v), coalesce(nullif(current_setting('morva.decimal', true), ''), '.'), '.') AS numeric)
              AS ora.ora_number);
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION 'ORA-01722: invalid number';
WHEN numeric_value_out_of_range THEN
  RAISE EXCEPTION 'ORA-01426: numeric overflow';
END
$$;

CREATE OR REPLACE FUNCTION ora.ora_to_char(v numeric, fmt text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  r text := to_char(v, fmt);
BEGIN
  IF r IS NULL THEN
    RETURN NULL;
  END IF;
  IF position('#' IN r) > 0 THEN
    -- As wide as the format without FM: the sign's place too.
    RETURN repeat('#', length(to_char(v, regexp_replace(fmt, 'FM', '', 'gi'))));
  END IF;
  IF fmt ~* '[DG]' AND current_setting('morva.decimal', true) = ',' THEN
    r := translate(r, '.,', ',.');
  END IF;
  RETURN nullif(r, '');
END
$$;
-- TO_CHAR of a date element by element as Oracle reads the format: FM toggles the padding
-- for the rest of it, names in the suite's language (Brazilian Portuguese), an unknown
-- element is ORA-01821.
CREATE OR REPLACE FUNCTION ora.ora_to_char_elements(v timestamp, fmt text) RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
  months text[] := ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO',
                         'SETEMBRO','OUTUBRO','NOVEMBRO','DEZEMBRO'];
  days text[] := ARRAY['DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA',
                       'SEXTA-FEIRA','SÁBADO'];
  f text := upper(fmt);
  i int := 1;
  n int := length(fmt);
  fill boolean := true;
  res text := '';
  e text;
  name text;
  model text;
  q int;
  yr int := extract(year FROM v);
  dow int := extract(dow FROM v);   -- 0 = Sunday
BEGIN
  IF v IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= n LOOP
    IF substr(fmt, i, 1) = '"' THEN
      q := position('"' IN substr(fmt, i + 1));
      IF q = 0 THEN
        q := n - i + 1;
      END IF;
      res := res || substr(fmt, i + 1, q - 1);
      i := i + q + 1;
      CONTINUE;
    END IF;
    e := NULL;
    FOREACH model IN ARRAY ARRAY['FM','YYYY','RRRR','YYY','YY','RR','Y','MONTH','MON','MM','MI','DDD',
                                 'DAY','DY','DD','D','HH24','HH12','HH','SSSSS','SS','AM','PM','Q','WW',
                                 'IW','W','J','CC'] LOOP
      IF substr(f, i, length(model)) = model THEN
        e := model;
        EXIT;
      END IF;
    END LOOP;
    IF e IS NULL THEN
      IF substr(f, i, 1) ~ '[A-Z]' THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized';
      END IF;
      res := res || substr(fmt, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    name := NULL;
    CASE e
      WHEN 'FM' THEN fill := NOT fill;
      WHEN 'YYYY', 'RRRR' THEN res := res || lpad(yr::text, 4, '0');
      WHEN 'YYY' THEN res := res || lpad((yr % 1000)::text, 3, '0');
      WHEN 'YY', 'RR' THEN res := res || lpad((yr % 100)::text, 2, '0');
      WHEN 'Y' THEN res := res || (yr % 10)::text;
      WHEN 'MONTH' THEN name := months[extract(month FROM v)];
      WHEN 'MON' THEN name := substr(translate(months[extract(month FROM v)], 'Ç', 'C'), 1, 3);
      WHEN 'DAY' THEN name := days[dow + 1];
      WHEN 'DY' THEN name := substr(days[dow + 1], 1, 3);
      WHEN 'MM' THEN res := res || ora.ora_pad(extract(month FROM v)::int, 2, fill);
      WHEN 'MI' THEN res := res || ora.ora_pad(extract(minute FROM v)::int, 2, fill);
      WHEN 'DDD' THEN res := res || ora.ora_pad(extract(doy FROM v)::int, 3, fill);
      WHEN 'DD' THEN res := res || ora.ora_pad(extract(day FROM v)::int, 2, fill);
      WHEN 'D' THEN res := res || (dow + 1)::text;
      WHEN 'HH24' THEN res := res || ora.ora_pad(extract(hour FROM v)::int, 2, fill);
      WHEN 'HH12', 'HH' THEN
        res := res || ora.ora_pad(CASE WHEN extract(hour FROM v)::int % 12 = 0 THEN 12
                                       ELSE extract(hour FROM v)::int % 12 END, 2, fill);
      WHEN 'SSSSS' THEN
        res := res || ora.ora_pad((extract(hour FROM v) * 3600 + extract(minute FROM v) * 60
                                   + floor(extract(second FROM v)))::int, 5, fill);
      WHEN 'SS' THEN res := res || ora.ora_pad(floor(extract(second FROM v))::int, 2, fill);
      WHEN 'AM', 'PM' THEN res := res || CASE WHEN extract(hour FROM v) < 12 THEN 'AM' ELSE 'PM' END;
      WHEN 'Q' THEN res := res || extract(quarter FROM v)::int::text;
      WHEN 'WW' THEN res := res || ora.ora_pad(((extract(doy FROM v)::int - 1) / 7 + 1), 2, fill);
      WHEN 'IW' THEN res := res || ora.ora_pad(extract(week FROM v)::int, 2, fill);
      WHEN 'W' THEN res := res || ((extract(day FROM v)::int - 1) / 7 + 1)::text;
      WHEN 'J' THEN res := res || ora.ora_pad(to_char(v, 'J')::int, 7, fill);
      WHEN 'CC' THEN res := res || ora.ora_pad((yr + 99) / 100, 2, fill);
    END CASE;
    IF name IS NOT NULL THEN
      -- Case follows the format: MON upper, Mon capitalised, mon lower.
      IF substr(fmt, i, 1) ~ '[a-z]' THEN
        name := lower(name);
      ELSIF substr(fmt, i + 1, 1) ~ '[a-z]' THEN
        name := substr(name, 1, 1) || lower(substr(name, 2));
      END IF;
      IF fill AND e IN ('MONTH', 'DAY') THEN
        name := rpad(name, CASE e WHEN 'MONTH' THEN 9 ELSE 13 END);
      END IF;
      res := res || name;
    END IF;
    i := i + length(e);
  END LOOP;
  RETURN nullif(res, '');
END
$$;
-- A format of numbers only (a time, a day, a month, a four-digit year and separators) reads
-- the same in Oracle and in PostgreSQL's own TO_CHAR, which costs a fiftieth of the loop above:
-- the register writes every gauging's finishing time so.
CREATE OR REPLACE FUNCTION ora.ora_to_char(v timestamp, fmt text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN fmt ~* '^(HH24|MI|SS|DD|MM|YYYY|[-/:., ])+$' AND fmt !~* 'SSSS' THEN to_char(v, fmt)
              ELSE ora.ora_to_char_elements(v, fmt) END
$$;
CREATE OR REPLACE FUNCTION ora.ora_pad(x int, width int, fill boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN fill AND x >= 0 THEN lpad(x::text, width, '0') ELSE x::text END
$$;

-- TO_NUMBER(text, format) by the embedded store's rule: the text fits the format's 9s and 0s
-- before and after its decimal element, group separators only where the format has some, a
-- sign in front or, with S or MI at the end, behind.
CREATE OR REPLACE FUNCTION ora.ora_to_number(s text, fmt text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  f text := upper(fmt);
  dchar text := coalesce(nullif(current_setting('morva.decimal', true), ''), '.');
  gchar text;
  before int := 0;
  after int := 0;
  point boolean := false;
  groups boolean := false;
  sign_last boolean := false;
  dollar boolean := false;
  k int := 1;
  ch text;
  t text;
  res text := '';
  whole int := 0;
  fraction int := 0;
  infrac boolean := false;
  negative boolean := false;
BEGIN
  IF s IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  gchar := CASE WHEN dchar = ',' THEN '.' ELSE ',' END;
  WHILE k <= length(f) LOOP
    ch := substr(f, k, 1);
    IF ch IN ('9', '0') THEN
      IF point THEN after := after + 1; ELSE before := before + 1; END IF;
    ELSIF ch IN ('.', 'D') THEN point := true;
    ELSIF ch IN (',', 'G') THEN groups := true;
    ELSIF ch = '$' THEN dollar := true;
    ELSIF ch = 'S' AND (k = 1 OR k = length(f)) THEN sign_last := sign_last OR k = length(f);
    ELSIF substr(f, k, 2) = 'MI' AND k + 1 = length(f) THEN sign_last := true; k := k + 1;
    ELSIF substr(f, k, 2) = 'FM' THEN k := k + 1;
    ELSE RAISE EXCEPTION 'ORA-01481: invalid number format model';
    END IF;
    k := k + 1;
  END LOOP;
  t := btrim(s, ' ');
  IF left(t, 1) IN ('-', '+') THEN
    negative := left(t, 1) = '-';
    t := substr(t, 2);
  ELSIF sign_last AND right(t, 1) IN ('-', '+') THEN
    negative := right(t, 1) = '-';
    t := left(t, -1);
  END IF;
  IF dollar AND left(t, 1) = '$' THEN
    t := substr(t, 2);
  END IF;
  FOR k IN 1 .. length(t) LOOP
    ch := substr(t, k, 1);
    IF ch ~ '[0-9]' THEN
      res := res || ch;
      IF infrac THEN fraction := fraction + 1; ELSE whole := whole + 1; END IF;
    ELSIF NOT infrac AND point AND (ch = dchar OR (ch = '.' AND position('.' IN f) > 0)) THEN
      infrac := true;
      res := res || '.';
    ELSIF NOT infrac AND groups AND whole > 0 AND (ch = gchar OR (ch = ',' AND position(',' IN f) > 0)) THEN
      NULL;
    ELSE
      RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
  END LOOP;
  IF whole + fraction = 0 OR whole > before OR fraction > after THEN
    RAISE EXCEPTION 'ORA-01722: invalid number';
  END IF;
  RETURN CASE WHEN negative THEN -CAST(res AS numeric) ELSE CAST(res AS numeric) END;
END
$$;

-- TO_DATE with Oracle's checks and codes: any punctuation matches a separator of the format.
CREATE OR REPLACE FUNCTION ora.ora_to_date(s text, fmt text DEFAULT 'YYYY-MM-DD HH24:MI:SS')
RETURNS timestamp(0) LANGUAGE plpgsql STABLE AS $$
DECLARE
  f text := upper(fmt);
  i int := 1;
  j int := 1;
  tok text;
  t text;
  digits text;
  n int;
  y int := extract(year FROM ora.ora_sysdate());
  mo int := extract(month FROM ora.ora_sysdate());
  d int := 1;
  h int := 0;
  mi int := 0;
  sec int := 0;
BEGIN
  -- No format (the engine passes '', which Oracle's SQL cannot write): the session's, as the
  -- embedded store reads it: the store's own form when the text looks like it, else Brazil's.
  IF fmt = '' AND s IS NOT NULL THEN
    f := CASE WHEN length(s) > 4 AND substr(s, 1, 1) ~ '[0-9]' AND substr(s, 3, 2) ~ '^[0-9]{2}$' THEN 'YYYY-MM-DD HH24:MI:SS'
              ELSE 'DD/MM/YYYY HH24:MI:SS' END;
  END IF;
  IF s IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  s := ltrim(s, ' ');   -- leading blanks are no part of the date
  -- Oracle reads a string shorter than its format as far as it goes.
  WHILE j <= length(f) AND i <= length(s) LOOP
    tok := NULL;
    FOREACH t IN ARRAY ARRAY['YYYY', 'RRRR', 'HH24', 'HH12', 'MM', 'DD', 'HH', 'MI', 'SS', 'YY', 'RR'] LOOP
      IF substr(f, j, length(t)) = t THEN
        tok := t;
        EXIT;
      END IF;
    END LOOP;
    IF tok IS NULL THEN
      IF i <= length(s) AND substr(s, i, 1) !~ '[[:alnum:]]' THEN
        i := i + 1;
      ELSIF i <= length(s) THEN
        RAISE EXCEPTION 'ORA-01861: literal does not match format string';
      END IF;
      j := j + 1;
      CONTINUE;
    END IF;
    digits := substring(substr(s, i) FROM CASE WHEN tok IN ('YYYY', 'RRRR', 'RR') THEN '^[0-9]{1,4}' ELSE '^[0-9]{1,2}' END);
    IF digits IS NULL THEN
      RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected';
    END IF;
    n := CAST(digits AS int);
    i := i + length(digits);
    j := j + length(tok);
    IF tok = 'RR' THEN
      -- Two digits: 50 on are of the last century.
      y := CASE WHEN length(digits) > 2 THEN n WHEN n >= 50 THEN 1900 + n ELSE 2000 + n END;
    ELSIF tok IN ('YYYY', 'RRRR') THEN
      IF n = 0 THEN RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'; END IF;
      y := n;
    ELSIF tok = 'YY' THEN
      y := (y / 100) * 100 + n;
    ELSIF tok = 'MM' THEN
      IF n < 1 OR n > 12 THEN RAISE EXCEPTION 'ORA-01843: not a valid month'; END IF;
      mo := n;
    ELSIF tok = 'DD' THEN
      IF n < 1 OR n > 31 THEN RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month'; END IF;
      d := n;
    ELSIF tok = 'HH24' THEN
      IF n > 23 THEN RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23'; END IF;
      h := n;
    ELSIF tok IN ('HH', 'HH12') THEN
      IF n < 1 OR n > 12 THEN RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12'; END IF;
      h := n;
    ELSIF tok = 'MI' THEN
      IF n > 59 THEN RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59'; END IF;
      mi := n;
    ELSE
      IF n > 59 THEN RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59'; END IF;
      sec := n;
    END IF;
  END LOOP;
  IF i <= length(s) THEN
    RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string';
  END IF;
  IF d > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
    RAISE EXCEPTION 'ORA-01839: date not valid for month specified';
  END IF;
  RETURN make_timestamp(y, mo, d, h, mi, sec);
END
$$;

-- Every login of the database uses them.
GRANT USAGE ON SCHEMA ora TO PUBLIC;
GRANT SELECT ON ora.dual TO PUBLIC;

CREATE OR REPLACE FUNCTION ora.ora_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 10 $$;
