/*
 * Holds the company table's DDL, which createTables runs first so that the other parts' references
 * to morva_fis__empresa find it.
 */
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

)sql";

} // namespace morva::schema
