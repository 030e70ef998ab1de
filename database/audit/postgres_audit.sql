-- The gaugings' history on the server store, as the embedded store's triggers write it
-- (audit_sqlite.cpp). The function runs as its owner, the schemas' owner, the only one who may
-- write the history; the logins that use the register read it. The chain's last link is locked
-- for the writing transaction, so concurrent saves take turns at it and the chain stays one.
CREATE FUNCTION morva_fro.historico_afericao_grava() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  elo record;
  momento text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
  usuario text := nullif(current_setting('morva.user', true), '');
  programa text := coalesce(nullif(current_setting('morva.programa', true), ''),
                            nullif(current_setting('application_name', true), ''));
  abertura text := nullif(current_setting('morva.abertura', true), '');
  operacao text := left(TG_OP, 1);
  antes text;
  depois text;
  id numeric;
  h text;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    antes := CAST(row_to_json(OLD) AS text);
    id := OLD.id_equipamento_ctl_temperatura;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    depois := CAST(row_to_json(NEW) AS text);
    id := NEW.id_equipamento_ctl_temperatura;
  END IF;
  SELECT sequencia, hash INTO elo FROM morva_fro.historico_afericao_elo FOR UPDATE;
  h := morva.pkg_auditoria__hash(elo.sequencia + 1, momento, CAST(session_user AS text), usuario, programa,
                                 abertura, operacao, id, antes, depois, elo.hash);
  INSERT INTO morva_fro.historico_afericao (sequencia, momento, usuario_banco, usuario, programa, abertura,
                                            operacao, id_equipamento_ctl_temperatura, antes, depois,
                                            hash_anterior, hash)
  VALUES (elo.sequencia + 1, momento, session_user, usuario, programa, abertura, operacao, id, antes, depois,
          elo.hash, h);
  UPDATE morva_fro.historico_afericao_elo SET sequencia = elo.sequencia + 1, hash = h;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION morva_fro.historico_afericao_grava() FROM PUBLIC;

CREATE TRIGGER historico_afericao AFTER INSERT OR UPDATE OR DELETE ON morva_fro.equipamento_ctl_temperatura
  FOR EACH ROW EXECUTE FUNCTION morva_fro.historico_afericao_grava();
