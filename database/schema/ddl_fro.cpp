#include "database/schema/schema.h"

namespace morva::schema {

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
)sql";

} // namespace morva::schema
