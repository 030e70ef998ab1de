#include "boleto/field_list.h"

namespace morva::boleto {

FieldList::~FieldList()
{
    for (auto& item : m_items)
        delete item.second;
}

void FieldList::freeEntries(const EntryFreer& free)
{
    std::vector<std::pair<QString, TDeDadosParaJSON*>> items = std::move(m_items);
    m_items.clear();
    for (auto& item : items) {
        try {
            free(item.second);
        } catch (...) {
            // The map is being torn down; one entry that will not go must not keep the rest.
        }
    }
}

} // namespace morva::boleto
