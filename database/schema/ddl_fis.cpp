#include "database/schema/schema.h"

namespace morva::schema {

const char* const kFisDdl = R"sql(
CREATE TABLE morva_fis__empresa (
    codigo_empresa NUMBER NOT NULL PRIMARY KEY,
    razao_social   VARCHAR2(60) NOT NULL CONSTRAINT len_razao_social CHECK (length(razao_social) <= 60),
    nome_fantasia  VARCHAR2(40) CONSTRAINT len_nome_fantasia CHECK (length(nome_fantasia) <= 40),
    cnpj           VARCHAR2(18) CONSTRAINT len_cnpj CHECK (length(cnpj) <= 18),
    logotipo       BLOB
);

-- Filled by MORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA from the session's
-- recorded inconsistencies; emptied by the error dialog once shown.
CREATE TABLE morva_fis__inconsistencia_contabilizacao (
    codigo_empresa NUMBER,
    data           DATE,
    chave          NUMBER,
    especie        VARCHAR2(30) CONSTRAINT len_especie CHECK (length(especie) <= 30),
    documento      VARCHAR2(40) CONSTRAINT len_documento CHECK (length(documento) <= 40),
    descricao_erro VARCHAR2(4000) CONSTRAINT len_descricao_erro CHECK (length(descricao_erro) <= 4000)
);
)sql";

} // namespace morva::schema
