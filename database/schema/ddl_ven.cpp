/*
 * Holds the sales part's DDL: carriers, each company's temperature bands and inspection settings,
 * and each vehicle's usual driver. createTables runs it before the fleet part, whose gaugings
 * reference morva_ven__transportadora.
 */
#include "database/schema/schema.h"

namespace morva::schema {

// A band stored as (-12, -18) covers the same range as (-18, -12). parametro_equipamento is keyed
// on the vehicle, so a vehicle has at most one usual driver, and a null codigo_motorista means
// none.
const char* const kVenDdl = R"sql(
CREATE TABLE morva_ven__transportadora (
    sequencial_transportadora NUMBER NOT NULL PRIMARY KEY,
    razao_social              VARCHAR2(60) NOT NULL CONSTRAINT len_razao_social CHECK (length(razao_social) <= 60),
    cgc                       VARCHAR2(18) CONSTRAINT len_cgc CHECK (length(cgc) <= 18)
);

-- One row per company. The two limits of a band may be stored in either order.
CREATE TABLE morva_ven__parametros (
    codigo_empresa               NUMBER NOT NULL PRIMARY KEY REFERENCES morva_fis__empresa (codigo_empresa),
    temperatura_resfriado_ini    NUMBER(5,2),
    temperatura_resfriado_fim    NUMBER(5,2),
    temperatura_congelado_mi_ini NUMBER(5,2),
    temperatura_congelado_mi_fim NUMBER(5,2),
    temperatura_congelado_me_ini NUMBER(5,2),
    temperatura_congelado_me_fim NUMBER(5,2),
    quantidade_dias_inspecao     NUMBER(5),
    valida_cnd_transportadora    VARCHAR2(1) DEFAULT 'N' CONSTRAINT len_valida_cnd_transportadora CHECK (length(valida_cnd_transportadora) <= 1)
);

-- The usual driver of a vehicle.
CREATE TABLE morva_ven__parametro_equipamento (
    codigo_equipamento NUMBER NOT NULL PRIMARY KEY REFERENCES morva_fro__equipamento (codigo_equipamento),
    codigo_motorista   NUMBER REFERENCES morva_rh__funcionario (codigo_funcionario)
);
)sql";

} // namespace morva::schema
