#pragma once
// One entry of the boleto field map: which data-set column supplies which field of the
// boleto-issuing API's JSON, and how the value is written.
#include <QString>

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : m_NomeColunaDataSet(ANomeColunaDataSet)
        , m_NomeColunaAPI(ANomeColunaAPI)
        , m_TipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }
    virtual ~TDeDadosParaJSON() = default;

    // Empty when no column supplies the value.
    const QString& NomeColunaDataSet() const { return m_NomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { m_NomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return m_NomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { m_NomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_TipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { m_TipoDoCampoJSON = value; }

private:
    QString m_NomeColunaDataSet;
    QString m_NomeColunaAPI;
    TJSONTipoCampo m_TipoDoCampoJSON;
};
