-- The suite's server-side routines on the server store, as the embedded store's C++ routines
-- behave (same results, same ORA texts). Package routines are named schema.package__routine.
-- The session's company, numeric characters and roles are settings of the session (morva.*),
-- which the store mirrors in the client's context after each block; the hand-off and
-- accounting-inconsistency tables are temporary tables that every connection creates
-- (server.cpp), reached here through pg_temp.

-- Role passwords: bcrypt through pgcrypto (a trusted extension), wherever it is installed.
DO $$
DECLARE
  s text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pgcrypto') THEN
    CREATE EXTENSION pgcrypto WITH SCHEMA morva;
  END IF;
  SELECT quote_ident(CAST(CAST(extnamespace AS regnamespace) AS text)) INTO s
    FROM pg_extension WHERE extname = 'pgcrypto';
  -- Cost 10: about 70 ms a guess, and a SET ROLE once per connection.
  EXECUTE format('CREATE FUNCTION morva.role_password_hash(password text) RETURNS text LANGUAGE sql VOLATILE'
                 ' AS $f$ SELECT %1$s.crypt(password, %1$s.gen_salt(''bf'', 10)) $f$', s);
  EXECUTE format('CREATE FUNCTION morva.role_password_matches(password text, stored text) RETURNS boolean'
                 ' LANGUAGE sql STABLE AS $f$ SELECT %1$s.crypt(password, stored) = stored $f$', s);
END
$$;

-- MORVA.PKG_MORVA: the session's current company and the user's rights.
CREATE FUNCTION morva.pkg_morva__set_empresa(empresa numeric) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('morva.empresa', coalesce(CAST(empresa AS text), ''), false);
END
$$;

CREATE FUNCTION morva.pkg_morva__get_empresa() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CAST(nullif(current_setting('morva.empresa', true), '') AS numeric)
$$;

-- The flag of the session's user; a user without a row has every right (0).
CREATE FUNCTION morva.pkg_morva__right(flag text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE
  r record;
BEGIN
  SELECT no_insert, no_update, no_delete INTO r FROM morva.usuario_direito
   WHERE upper(usuario) = upper(ora.ora_user());
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  RETURN CASE flag WHEN 'insert' THEN r.no_insert WHEN 'update' THEN r.no_update ELSE r.no_delete END;
END
$$;

CREATE FUNCTION morva.pkg_morva__get_no_insert() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT morva.pkg_morva__right('insert') $$;
CREATE FUNCTION morva.pkg_morva__get_no_update() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT morva.pkg_morva__right('update') $$;
CREATE FUNCTION morva.pkg_morva__get_no_delete() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT morva.pkg_morva__right('delete') $$;

-- 1 when the session's user may work with the company, else 0. Plain SQL, so the server can
-- fold it into the register's query.
CREATE FUNCTION morva.permissao_empresa(empresa numeric) RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM morva.usuario_empresa
                            WHERE upper(usuario) = upper(ora.ora_user()) AND codigo_empresa = empresa)
              THEN 1 ELSE 0 END
$$;

-- The suite's Brazilian settings: decimal comma, thousands dot.
CREATE FUNCTION morva.set_nls_parameters() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('morva.decimal', ',', false), set_config('morva.group', '.', false);
END
$$;

-- MORVA.SET_ROLE: checks the role's password and enables the role (it replaces those enabled
-- before). No message names the password. It alone reads the hashes, as their owner.
CREATE FUNCTION morva.set_role(role_name text, password text) RETURNS void LANGUAGE plpgsql VOLATILE
SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r text := upper(btrim(role_name, E' \t\n\r'));
  stored text;
BEGIN
  SELECT password_hash INTO stored FROM morva.ora_role WHERE role = r;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', r;
  END IF;
  IF stored !~ '^\$2[aby]\$' THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%'' (the database keeps it in an outdated form: create the database again)', r;
  END IF;
  IF coalesce(password, '') = '' OR NOT morva.role_password_matches(password, stored) THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', r;
  END IF;
  PERFORM set_config('morva.roles', r, false);
END
$$;

-- MORVA.PKG_ERRO.MENSAGEM_ERRO: the first pattern of morva.erro_mensagem (in ordem) that the
-- message contains gives the text; any other message comes back as it came.
CREATE FUNCTION morva.pkg_erro__mensagem_erro(message text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN nullif(message, '') IS NULL THEN NULL
              ELSE coalesce((SELECT mensagem FROM morva.erro_mensagem WHERE strpos(message, padrao) > 0
                              ORDER BY ordem LIMIT 1), message) END
$$;

-- MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the session's own list is copied into the report table
-- the error dialog reads, or forgotten. Both are the connection's temporary tables.
CREATE FUNCTION morva_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  INSERT INTO pg_temp.morva_fis__inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM pg_temp.morva_fis__inconsistencia_sessao
   ORDER BY ctid;
END
$$;

CREATE FUNCTION morva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  DELETE FROM pg_temp.morva_fis__inconsistencia_sessao;
END
$$;

-- MORVA_FRO.DESCRICAO_EQUIPAMENTO: "plate - brand model" of a vehicle; screens keep its first
-- 30 characters. The engine's statements read the same expression in the call's place
-- (routines/descricao_equipamento.cpp): keep the two alike.
CREATE FUNCTION morva_fro.descricao_equipamento(codigo numeric) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT (SELECT nullif(concat_ws(' - ', nullif(numero_placa, ''),
                                  nullif(concat_ws(' ', nullif(marca, ''), nullif(modelo, '')), '')), '')
            FROM morva_fro.equipamento WHERE codigo_equipamento = codigo)
$$;

-- MORVA.PKG_AUDITORIA: the program that writes and the detail screen's opening its saves belong
-- to, kept by the session for the gaugings' history (audit/postgres_audit.sql); and the
-- entries' hash, as audit/trail.cpp computes it.
CREATE FUNCTION morva.pkg_auditoria__set_programa(programa text) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('morva.programa', coalesce(programa, ''), false);
END
$$;

CREATE FUNCTION morva.pkg_auditoria__set_abertura(abertura text) RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('morva.abertura', coalesce(abertura, ''), false);
END
$$;

-- Stable, not immutable, as the text conversions in them are: the planner then folds both into
-- the trigger's expression instead of running them as functions of their own (each call of a
-- SQL function it cannot fold costs an executor start, ten times the work here).
-- 1 when the session's user may see the register's deleted gaugings, else 0.
CREATE FUNCTION morva.pkg_auditoria__ve_excluidas() RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM morva.usuario_ve_excluidas WHERE upper(usuario) = upper(ora.ora_user()))
              THEN 1 ELSE 0 END
$$;

CREATE FUNCTION morva.pkg_auditoria__campo(v text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN v IS NULL THEN '-' ELSE length(v) || ':' || v END
$$;

CREATE FUNCTION morva.pkg_auditoria__hash(sequencia numeric, momento text, usuario_banco text, usuario text,
                                          programa text, abertura text, operacao text, id numeric,
                                          antes text, depois text, anterior text)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT encode(sha256(convert_to(concat_ws('|',
           morva.pkg_auditoria__campo(CAST(trim_scale(sequencia) AS text)), morva.pkg_auditoria__campo(momento),
           morva.pkg_auditoria__campo(usuario_banco), morva.pkg_auditoria__campo(usuario),
           morva.pkg_auditoria__campo(programa), morva.pkg_auditoria__campo(abertura),
           morva.pkg_auditoria__campo(operacao), morva.pkg_auditoria__campo(CAST(trim_scale(id) AS text)),
           morva.pkg_auditoria__campo(antes), morva.pkg_auditoria__campo(depois),
           morva.pkg_auditoria__campo(anterior)), 'UTF8')), 'hex')
$$;
