/*
 * Holds the tables that take the place of Oracle's DUAL and sequences, run last by createTables,
 * and the index DDL, which createIndexes runs on its own.
 */
#include "database/schema/schema.h"

namespace morva::schema {

// dual keeps exactly one row, so a SELECT from it yields one result. The gauging sequence starts
// at 1 with increment 1: its first NEXTVAL gives 1 and leaves next_value at 2.
const char* const kSystemDdl = R"sql(
CREATE TABLE dual (dummy VARCHAR2(1));
INSERT INTO dual (dummy) VALUES ('X');

-- Sequences; NEXTVAL returns next_value and advances it by increment.
CREATE TABLE ora_sequence (
    name       TEXT PRIMARY KEY,
    next_value INTEGER NOT NULL,
    increment  INTEGER NOT NULL DEFAULT 1
);
INSERT INTO ora_sequence (name, next_value) VALUES ('morva_fro__sq_equipamento_ctl_temperatura', 1);
)sql";

// It indexes fleet, sales and usual-driver tables, so it can run only once createTables has built
// all of them.
const char* const kIndexDdl = R"sql(
-- Latest gauging per vehicle, and a company's gaugings newest first.
CREATE INDEX morva_fro__ix_ctl_temperatura_equipamento
    ON morva_fro__equipamento_ctl_temperatura (codigo_equipamento, id_equipamento_ctl_temperatura);
CREATE INDEX morva_fro__ix_ctl_temperatura_empresa
    ON morva_fro__equipamento_ctl_temperatura (codigo_empresa, id_equipamento_ctl_temperatura);
-- Foreign-key checks when a carrier is deleted.
CREATE INDEX morva_fro__ix_ctl_temperatura_transportadora
    ON morva_fro__equipamento_ctl_temperatura (sequencial_transportadora);
CREATE INDEX morva_fro__ix_equipamento_placa ON morva_fro__equipamento (numero_placa);
CREATE INDEX morva_fro__ix_equipamento_proprietario ON morva_fro__equipamento (codigo_proprietario);
CREATE INDEX morva_ven__ix_transportadora_cgc ON morva_ven__transportadora (cgc);
CREATE INDEX morva_ven__ix_parametro_equipamento_motorista ON morva_ven__parametro_equipamento (codigo_motorista);
)sql";

} // namespace morva::schema
