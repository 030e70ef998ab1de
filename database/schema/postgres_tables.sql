-- The suite's schema on the server store: the tables of ddl_*.cpp with PostgreSQL's types for
-- Oracle's (NUMBER numeric, VARCHAR2 varchar, DATE timestamp(0), BLOB bytea), each schema a
-- schema of the server; the foreign keys and indexes are in postgres_indexes.sql. tests/database/test_schema.cpp
-- keeps the two stores in step.
CREATE SCHEMA morva_fis;
CREATE SCHEMA morva_rh;
CREATE SCHEMA morva_ven;
CREATE SCHEMA morva_fro;
CREATE SCHEMA morva;

CREATE TABLE morva_fis.empresa (
    codigo_empresa numeric NOT NULL PRIMARY KEY,
    razao_social   varchar(60) NOT NULL CONSTRAINT len_razao_social CHECK (length(razao_social) <= 60),
    nome_fantasia  varchar(40) CONSTRAINT len_nome_fantasia CHECK (length(nome_fantasia) <= 40),
    cnpj           varchar(18) CONSTRAINT len_cnpj CHECK (length(cnpj) <= 18),
    logotipo       bytea
);

CREATE TABLE morva_rh.funcionario (
    codigo_funcionario numeric NOT NULL PRIMARY KEY,
    nome               varchar(60) NOT NULL CONSTRAINT len_nome CHECK (length(nome) <= 60),
    situacao           varchar(1) DEFAULT 'A' NOT NULL CONSTRAINT len_situacao CHECK (length(situacao) <= 1)
                       CONSTRAINT ck_funcionario_situacao CHECK (situacao IN ('A', 'D')),
    data_admissao      timestamp(0),
    data_demissao      timestamp(0)
);

CREATE VIEW morva_rh.v_funcionario_ativo AS
    SELECT codigo_funcionario, nome
      FROM morva_rh.funcionario
     WHERE situacao = 'A';

CREATE TABLE morva_ven.transportadora (
    sequencial_transportadora numeric NOT NULL PRIMARY KEY,
    razao_social              varchar(60) NOT NULL CONSTRAINT len_razao_social CHECK (length(razao_social) <= 60),
    cgc                       varchar(18) CONSTRAINT len_cgc CHECK (length(cgc) <= 18)
);

-- One row per company. The two limits of a band may be stored in either order.
CREATE TABLE morva_ven.parametros (
    codigo_empresa               numeric NOT NULL PRIMARY KEY,
    temperatura_resfriado_ini    numeric(5,2),
    temperatura_resfriado_fim    numeric(5,2),
    temperatura_congelado_mi_ini numeric(5,2),
    temperatura_congelado_mi_fim numeric(5,2),
    temperatura_congelado_me_ini numeric(5,2),
    temperatura_congelado_me_fim numeric(5,2),
    quantidade_dias_inspecao     numeric(5),
    valida_cnd_transportadora    varchar(1) DEFAULT 'N' CONSTRAINT len_valida_cnd_transportadora CHECK (length(valida_cnd_transportadora) <= 1)
);

CREATE TABLE morva_fro.proprietario (
    codigo_proprietario numeric NOT NULL PRIMARY KEY,
    nome                varchar(60) CONSTRAINT len_nome CHECK (length(nome) <= 60),
    cnpj_cpf            varchar(18) CONSTRAINT len_cnpj_cpf CHECK (length(cnpj_cpf) <= 18)
);

-- situacao_bloqueio 'D' is unblocked; data_baixa is null while the vehicle is in service.
CREATE TABLE morva_fro.equipamento (
    codigo_equipamento  numeric NOT NULL PRIMARY KEY,
    numero_placa        varchar(10) CONSTRAINT len_numero_placa CHECK (length(numero_placa) <= 10),
    marca               varchar(30) CONSTRAINT len_marca CHECK (length(marca) <= 30),
    modelo              varchar(40) CONSTRAINT len_modelo CHECK (length(modelo) <= 40),
    ano_fabricacao      numeric(4),
    codigo_proprietario numeric,
    situacao_bloqueio   varchar(1) DEFAULT 'D' NOT NULL CONSTRAINT len_situacao_bloqueio CHECK (length(situacao_bloqueio) <= 1),
    ativo_inativo       varchar(1) DEFAULT 'A' NOT NULL CONSTRAINT len_ativo_inativo CHECK (length(ativo_inativo) <= 1),
    data_baixa          timestamp(0)
);

-- The usual driver of a vehicle.
CREATE TABLE morva_ven.parametro_equipamento (
    codigo_equipamento numeric NOT NULL PRIMARY KEY,
    codigo_motorista   numeric
);

-- One row per gauging. codigo_motorista is deliberately not a foreign key: an outside driver's
-- code and typed name are kept as entered.
-- Its primary key comes with the indexes (postgres_indexes.sql): kept up row by row, it took a
-- third of a million gaugings' COPY.
CREATE TABLE morva_fro.equipamento_ctl_temperatura (
    id_equipamento_ctl_temperatura numeric NOT NULL,
    codigo_empresa                 numeric NOT NULL,
    codigo_equipamento             numeric NOT NULL,
    tipo_equipamento               numeric(1) DEFAULT 1,
    data_conferencia               timestamp(0),
    sequencial_transportadora      numeric,
    codigo_motorista               numeric,
    nome_motorista                 varchar(60) CONSTRAINT len_nome_motorista CHECK (length(nome_motorista) <= 60),
    odometro_horimetro             varchar(20) CONSTRAINT len_odometro_horimetro CHECK (length(odometro_horimetro) <= 20),
    marca_equipamento_frio         varchar(40) CONSTRAINT len_marca_equipamento_frio CHECK (length(marca_equipamento_frio) <= 40),
    data_hora_finalizacao          timestamp(0),
    temperatura_veiculo            numeric(5,2),
    temperatura_termometro         numeric(5,2),
    observacao                     varchar(2000) CONSTRAINT len_observacao CHECK (length(observacao) <= 2000),
    desvio                         numeric(6,2)
);

CREATE SEQUENCE morva_fro.sq_equipamento_ctl_temperatura;

-- The gaugings' history and its chain's last link, as on the embedded store (ddl_fro.cpp);
-- written only by the triggers of postgres_audit.sql, which run as the tables' owner.
CREATE TABLE morva_fro.historico_afericao (
    sequencia                      bigint NOT NULL PRIMARY KEY,
    momento                        varchar(30) NOT NULL CONSTRAINT len_momento CHECK (length(momento) <= 30),
    usuario_banco                  varchar(128) CONSTRAINT len_usuario_banco CHECK (length(usuario_banco) <= 128),
    usuario                        varchar(128) CONSTRAINT len_usuario CHECK (length(usuario) <= 128),
    programa                       varchar(128) CONSTRAINT len_programa CHECK (length(programa) <= 128),
    abertura                       varchar(64) CONSTRAINT len_abertura CHECK (length(abertura) <= 64),
    operacao                       varchar(1) NOT NULL CONSTRAINT len_operacao CHECK (length(operacao) <= 1),
    id_equipamento_ctl_temperatura numeric NOT NULL,
    antes                          text,
    depois                         text,
    hash_anterior                  varchar(64) NOT NULL CONSTRAINT len_hash_anterior CHECK (length(hash_anterior) <= 64),
    hash                           varchar(64) NOT NULL CONSTRAINT len_hash CHECK (length(hash) <= 64)
);
CREATE INDEX historico_afericao_id ON morva_fro.historico_afericao (id_equipamento_ctl_temperatura, sequencia);

CREATE TABLE morva_fro.historico_afericao_elo (
    sequencia numeric NOT NULL,
    hash      varchar(64) NOT NULL CONSTRAINT len_hash CHECK (length(hash) <= 64)
);
INSERT INTO morva_fro.historico_afericao_elo (sequencia, hash)
    VALUES (0, '0000000000000000000000000000000000000000000000000000000000000000');

-- A right is refused where its flag is 1; a user without a row has every right.
CREATE TABLE morva.usuario_direito (
    usuario   varchar(30) NOT NULL PRIMARY KEY CONSTRAINT len_usuario CHECK (length(usuario) <= 30),
    no_insert numeric(1) DEFAULT 0,
    no_update numeric(1) DEFAULT 0,
    no_delete numeric(1) DEFAULT 0
);

-- A row lets the user see the register's deleted gaugings, their last state as the history
-- keeps it; without one the register offers nothing of them.
CREATE TABLE morva.usuario_ve_excluidas (
    usuario varchar(30) NOT NULL PRIMARY KEY CONSTRAINT len_usuario CHECK (length(usuario) <= 30)
);

-- A row grants the company to the user.
CREATE TABLE morva.usuario_empresa (
    usuario        varchar(30) NOT NULL CONSTRAINT len_usuario CHECK (length(usuario) <= 30),
    codigo_empresa numeric NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- Roles enabled with SET ROLE ... IDENTIFIED BY: the password's bcrypt hash (pgcrypto's crypt),
-- which carries its own salt and cost.
CREATE TABLE morva.ora_role (
    role          varchar(30) NOT NULL PRIMARY KEY CONSTRAINT len_role CHECK (length(role) <= 30),
    password_hash varchar(128) NOT NULL CONSTRAINT len_password_hash CHECK (length(password_hash) <= 128)
);

-- MORVA.PKG_ERRO.MENSAGEM_ERRO: the first pattern (in ordem) found in a message gives the text
-- shown to the user.
CREATE TABLE morva.erro_mensagem (
    ordem    numeric NOT NULL PRIMARY KEY,
    padrao   varchar(200) NOT NULL CONSTRAINT len_padrao CHECK (length(padrao) <= 200),
    mensagem varchar(400) NOT NULL CONSTRAINT len_mensagem CHECK (length(mensagem) <= 400)
);

INSERT INTO morva.erro_mensagem (ordem, padrao, mensagem) VALUES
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

-- Every login of the database works with the suite's tables; the roles' password hashes are read
-- only by MORVA.SET_ROLE, which runs as the schemas' owner.
GRANT USAGE ON SCHEMA morva, morva_fis, morva_ven, morva_rh, morva_fro TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA morva, morva_fis, morva_ven, morva_rh, morva_fro TO PUBLIC;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA morva_fro TO PUBLIC;
REVOKE ALL ON morva.ora_role FROM PUBLIC;
-- The history is read by every login and written by no one but its triggers.
REVOKE ALL ON morva_fro.historico_afericao, morva_fro.historico_afericao_elo FROM PUBLIC;
GRANT SELECT ON morva_fro.historico_afericao, morva_fro.historico_afericao_elo TO PUBLIC;
