#pragma once
// The boleto field map: five lists built when the module loads, before any screen opens, and
// freed when it unloads. Nothing in the module reads them after building them.
#include "boleto/field_list.h"

extern morva::boleto::FieldList* CamposTitulo;
extern morva::boleto::FieldList* CamposImpressao;
extern morva::boleto::FieldList* CamposCedente;
extern morva::boleto::FieldList* CamposConta;
extern morva::boleto::FieldList* CamposConvenio;

namespace morva::boleto {

// The five references in build and unload order, with their names.
struct NamedList {
    const char* name;
    FieldList** list;
};
const NamedList (&fieldLists())[5];

// Creates and fills the five lists in order. The lists must not exist yet.
void buildFieldMap();
// For each list in order: frees every entry through `free` (a failure is ignored and the next
// entry freed), then the list, and clears its reference; a list never created is skipped.
void freeFieldMap(const EntryFreer& free = [](TDeDadosParaJSON* e) { delete e; });

// The unit's initialisation and finalisation, guarded by its initialisation counter.
void initialise();
void finalise();

} // namespace morva::boleto
