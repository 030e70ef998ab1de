#pragma once
// A list of field-map entries under key texts, in insertion order (not sorted; a key may repeat).
// The list owns its entries.
#include "boleto/de_dados_para_json.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace morva::boleto {

using EntryFreer = std::function<void(TDeDadosParaJSON*)>;

class FieldList {
public:
    FieldList() = default;
    FieldList(const FieldList&) = delete;
    FieldList& operator=(const FieldList&) = delete;
    ~FieldList(); // frees whatever freeEntries() has not

    void add(const QString& key, TDeDadosParaJSON* entry) { m_items.emplace_back(key, entry); }
    int count() const { return int(m_items.size()); }
    const QString& key(int index) const { return m_items.at(std::size_t(index)).first; }
    TDeDadosParaJSON* entry(int index) const { return m_items.at(std::size_t(index)).second; }

    // Hands every entry to `free` in order; a failure to free one is ignored and the next is
    // freed all the same. The list is empty afterwards.
    void freeEntries(const EntryFreer& free);

private:
    std::vector<std::pair<QString, TDeDadosParaJSON*>> m_items;
};

} // namespace morva::boleto
