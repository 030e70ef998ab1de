/*
 * Holds the staff part's DDL: employees, whose codes morva_ven__parametro_equipamento uses for a
 * vehicle's usual driver, and a view of the active ones.
 */
#include "database/schema/schema.h"

namespace morva::schema {

// situacao is both length-checked and limited to 'A' or 'D'; the view returns only the 'A' rows,
// with code and name.
const char* const kRhDdl = R"sql(
CREATE TABLE morva_rh__funcionario (
    codigo_funcionario NUMBER NOT NULL PRIMARY KEY,
    nome               VARCHAR2(60) NOT NULL CONSTRAINT len_nome CHECK (length(nome) <= 60),
    situacao           VARCHAR2(1) DEFAULT 'A' NOT NULL CONSTRAINT len_situacao CHECK (length(situacao) <= 1)
                       CONSTRAINT ck_funcionario_situacao CHECK (situacao IN ('A', 'D')),
    data_admissao      DATE,
    data_demissao      DATE
);

CREATE VIEW morva_rh__v_funcionario_ativo AS
    SELECT codigo_funcionario, nome
      FROM morva_rh__funcionario
     WHERE situacao = 'A';
)sql";

} // namespace morva::schema
