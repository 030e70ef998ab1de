/*
 * Holds the fleet part's DDL: owners, vehicles, their temperature gaugings and the gaugings'
 * hash-chained history with its one-row last link. createTables runs this text after the company
 * and sales parts, whose tables the gauging rows reference, and before the MORVA part. columnTypes
 * reads the same text, so each column line must keep an indented lower-case name followed by an
 * upper-case type for the column to be listed. Only text lengths are checked here: NUMBER(4),
 * NUMBER(5,2) and NUMBER(6,2) carry no range check. New vehicles default to situacao_bloqueio 'D'
 * and ativo_inativo 'A', and new gaugings to tipo_equipamento 1.
 */
#include "database/schema/schema.h"

namespace morva::schema {

// SQLite does not enforce the declared VARCHAR2 sizes, so each text column repeats its size in a
// CHECK (length(...) <= n); a longer value fails the statement with a constraint error. The
// history's sequencia is INTEGER PRIMARY KEY, which makes it SQLite's rowid, while the link's
// sequencia is a plain NUMBER. The link starts at sequencia 0 with a hash of 64 zeros, the same
// width that hash and hash_anterior must have. The index on (id_equipamento_ctl_temperatura,
// sequencia) serves one gauging's entries in chain order.
const char* const kFroDdl = R"sql(
CREATE TABLE morva_fro__proprietario (
    codigo_proprietario NUMBER NOT NULL PRIMARY KEY,
    nome                VARCHAR2(60) CONSTRAINT len_nome CHECK (length(nome) <= 60),
    cnpj_cpf            VARCHAR2(18) CONSTRAINT len_cnpj_cpf CHECK (length(cnpj_cpf) <= 18)
);

-- situacao_bloqueio 'D' is unblocked; data_baixa is null while the vehicle is in service.
CREATE TABLE morva_fro__equipamento (
    codigo_equipamento  NUMBER NOT NULL PRIMARY KEY,
    numero_placa        VARCHAR2(10) CONSTRAINT len_numero_placa CHECK (length(numero_placa) <= 10),
    marca               VARCHAR2(30) CONSTRAINT len_marca CHECK (length(marca) <= 30),
    modelo              VARCHAR2(40) CONSTRAINT len_modelo CHECK (length(modelo) <= 40),
    ano_fabricacao      NUMBER(4),
    codigo_proprietario NUMBER REFERENCES morva_fro__proprietario (codigo_proprietario),
    situacao_bloqueio   VARCHAR2(1) DEFAULT 'D' NOT NULL CONSTRAINT len_situacao_bloqueio CHECK (length(situacao_bloqueio) <= 1),
    ativo_inativo       VARCHAR2(1) DEFAULT 'A' NOT NULL CONSTRAINT len_ativo_inativo CHECK (length(ativo_inativo) <= 1),
    data_baixa          DATE
);

-- One row per gauging. codigo_motorista is deliberately not a foreign key: an outside driver's
-- code and typed name are kept as entered.
CREATE TABLE morva_fro__equipamento_ctl_temperatura (
    id_equipamento_ctl_temperatura NUMBER NOT NULL PRIMARY KEY,
    codigo_empresa                 NUMBER NOT NULL REFERENCES morva_fis__empresa (codigo_empresa),
    codigo_equipamento             NUMBER NOT NULL REFERENCES morva_fro__equipamento (codigo_equipamento),
    tipo_equipamento               NUMBER(1) DEFAULT 1,
    data_conferencia               DATE,
    sequencial_transportadora      NUMBER REFERENCES morva_ven__transportadora (sequencial_transportadora),
    codigo_motorista               NUMBER,
    nome_motorista                 VARCHAR2(60) CONSTRAINT len_nome_motorista CHECK (length(nome_motorista) <= 60),
    odometro_horimetro             VARCHAR2(20) CONSTRAINT len_odometro_horimetro CHECK (length(odometro_horimetro) <= 20),
    marca_equipamento_frio         VARCHAR2(40) CONSTRAINT len_marca_equipamento_frio CHECK (length(marca_equipamento_frio) <= 40),
    data_hora_finalizacao          DATE,
    temperatura_veiculo            NUMBER(5,2),
    temperatura_termometro         NUMBER(5,2),
    observacao                     VARCHAR2(2000) CONSTRAINT len_observacao CHECK (length(observacao) <= 2000),
    desvio                         NUMBER(6,2)
);

-- The gaugings' history: one entry per insert, update and delete of a gauging, written by the
-- database's own triggers (audit_sqlite.cpp) in the writing transaction. Each entry's hash
-- covers its fields and the previous entry's hash, so that a changed, removed or reordered
-- entry breaks the chain. momento is UTC ("YYYY-MM-DDTHH:MM:SS.sssZ"); antes and depois are
-- the whole row as JSON (null for an insert's before and a delete's after).
CREATE TABLE morva_fro__historico_afericao (
    sequencia                      INTEGER NOT NULL PRIMARY KEY,
    momento                        VARCHAR2(30) NOT NULL CONSTRAINT len_momento CHECK (length(momento) <= 30),
    usuario_banco                  VARCHAR2(128) CONSTRAINT len_usuario_banco CHECK (length(usuario_banco) <= 128),
    usuario                        VARCHAR2(128) CONSTRAINT len_usuario CHECK (length(usuario) <= 128),
    programa                       VARCHAR2(128) CONSTRAINT len_programa CHECK (length(programa) <= 128),
    abertura                       VARCHAR2(64) CONSTRAINT len_abertura CHECK (length(abertura) <= 64),
    operacao                       VARCHAR2(1) NOT NULL CONSTRAINT len_operacao CHECK (length(operacao) <= 1),
    id_equipamento_ctl_temperatura NUMBER NOT NULL,
    antes                          CLOB,
    depois                         CLOB,
    hash_anterior                  VARCHAR2(64) NOT NULL CONSTRAINT len_hash_anterior CHECK (length(hash_anterior) <= 64),
    hash                           VARCHAR2(64) NOT NULL CONSTRAINT len_hash CHECK (length(hash) <= 64)
);

-- The chain's last link: one row, the last entry's number and hash (0 and 64 zeros when empty),
-- so that an entry removed from the end is found too.
CREATE TABLE morva_fro__historico_afericao_elo (
    sequencia NUMBER NOT NULL,
    hash      VARCHAR2(64) NOT NULL CONSTRAINT len_hash CHECK (length(hash) <= 64)
);
INSERT INTO morva_fro__historico_afericao_elo (sequencia, hash)
    VALUES (0, '0000000000000000000000000000000000000000000000000000000000000000');
CREATE INDEX morva_fro__historico_afericao_id
    ON morva_fro__historico_afericao (id_equipamento_ctl_temperatura, sequencia);
)sql";

} // namespace morva::schema
