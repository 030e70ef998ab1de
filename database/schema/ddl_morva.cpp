/*
 * Holds the MORVA part's DDL: per-user rights, the viewing of deleted gaugings, company grants,
 * role password hashes, and the seeded table that turns database error messages into texts for the
 * user. createTables runs it after the company part, which morva__usuario_empresa references. User
 * and role names are capped at 30 characters in each of these tables.
 */
#include "database/schema/schema.h"

namespace morva::schema {

// The patterns end in a colon so that a code matches only whole: 'ORA-00001:' is not found inside
// 'ORA-000010:'. When a message carries two codes, the lower ordem wins; the steps of 10 leave
// free values between rows. The rights flags default to 0, so a row naming only the user refuses
// nothing. morva__permissao_empresa compares usuario in upper case, while the key here keeps case.
const char* const kMorvaDdl = R"sql(
-- A right is refused where its flag is 1; a user without a row has every right.
CREATE TABLE morva__usuario_direito (
    usuario   VARCHAR2(30) NOT NULL PRIMARY KEY CONSTRAINT len_usuario CHECK (length(usuario) <= 30),
    no_insert NUMBER(1) DEFAULT 0,
    no_update NUMBER(1) DEFAULT 0,
    no_delete NUMBER(1) DEFAULT 0
);

-- A row lets the user see the register's deleted gaugings, their last state as the history
-- keeps it; without one the register offers nothing of them.
CREATE TABLE morva__usuario_ve_excluidas (
    usuario VARCHAR2(30) NOT NULL PRIMARY KEY CONSTRAINT len_usuario CHECK (length(usuario) <= 30)
);

-- A row grants the company to the user.
CREATE TABLE morva__usuario_empresa (
    usuario        VARCHAR2(30) NOT NULL CONSTRAINT len_usuario CHECK (length(usuario) <= 30),
    codigo_empresa NUMBER NOT NULL REFERENCES morva_fis__empresa (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

-- Roles enabled with SET ROLE ... IDENTIFIED BY: the password's Argon2id hash in the encoded
-- form that carries its own salt and cost parameters.
CREATE TABLE morva__ora_role (
    role          VARCHAR2(30) NOT NULL PRIMARY KEY CONSTRAINT len_role CHECK (length(role) <= 30),
    password_hash VARCHAR2(128) NOT NULL CONSTRAINT len_password_hash CHECK (length(password_hash) <= 128)
);

-- MORVA.PKG_ERRO.MENSAGEM_ERRO: the first pattern (in ordem) found in a message gives the text
-- shown to the user.
CREATE TABLE morva__erro_mensagem (
    ordem    NUMBER NOT NULL PRIMARY KEY,
    padrao   VARCHAR2(200) NOT NULL CONSTRAINT len_padrao CHECK (length(padrao) <= 200),
    mensagem VARCHAR2(400) NOT NULL CONSTRAINT len_mensagem CHECK (length(mensagem) <= 400)
);

INSERT INTO morva__erro_mensagem (ordem, padrao, mensagem) VALUES
    (10, 'ORA-00001:', 'Registro já cadastrado.'),
    (20, 'ORA-02291:', 'Registro relacionado não cadastrado. Verifique os códigos informados.'),
    (30, 'ORA-02292:', 'Registro não pode ser excluído, pois possui registros dependentes.'),
    (40, 'ORA-01400:', 'Campo obrigatório não informado.'),
    (50, 'ORA-12899:', 'Valor informado excede o tamanho máximo permitido para o campo.'),
    (60, 'ORA-02290:', 'Valor informado não é permitido para o campo.'),
    (70, 'ORA-03113:', 'A conexão com o banco de dados foi interrompida. A operação não foi gravada; tente novamente.'),
    (80, 'ORA-03114:', 'Sem conexão com o banco de dados. Feche e abra o programa novamente.'),
    (90, 'ORA-12541:', 'O servidor de banco de dados não responde. Tente novamente em instantes ou avise o suporte.'),
    (100, 'ORA-01017:', 'Usuário ou senha inválidos.'),
    (110, 'ORA-01013:', 'A operação demorou demais e foi cancelada pelo servidor. Tente novamente.'),
    (120, 'ORA-00054:', 'O registro está em uso por outro usuário. Tente novamente em instantes.'),
    (130, 'ORA-01653:', 'Não há espaço em disco para gravar. A operação não foi gravada; libere espaço e tente novamente.'),
    (140, 'ORA-16000:', 'O banco de dados está somente para leitura. A operação não foi gravada.');
)sql";

} // namespace morva::schema
