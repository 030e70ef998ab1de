/*
 * Builds the boleto field map. It fills five global FieldList pointers, each from a constant table
 * of FieldSpec rows; every row gives a key and a TDeDadosParaJSON entry naming a data-set column,
 * an API field and a JSON type. kLists and kContents are parallel arrays, so index i in one must
 * describe the same list as index i in the other. initialise and finalise share a counter: only
 * the first initialise builds the lists, and only the finalise that brings the counter back to
 * zero frees them, using the default freer that deletes each entry.
 */
#include "boleto/campos.h"

#include <QtGlobal>
#include <iterator>
#include <span>

// Null until buildFieldMap runs and null again after freeFieldMap; kLists holds their addresses so
// the build and free loops reach them by index.
morva::boleto::FieldList* CamposTitulo = nullptr;
morva::boleto::FieldList* CamposImpressao = nullptr;
morva::boleto::FieldList* CamposCedente = nullptr;
morva::boleto::FieldList* CamposConta = nullptr;
morva::boleto::FieldList* CamposConvenio = nullptr;

namespace morva::boleto {
namespace {

// One table row; its three texts are turned into QStrings only when the map is built.
struct FieldSpec {
    const char* key;
    const char* column; // NomeColunaDataSet
    const char* api;    // NomeColunaAPI
    TJSONTipoCampo type;
};

// CamposTitulo: keyed by the data-set column, empty where no column supplies the value.
constexpr FieldSpec kTitulo[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "", "TituloCodDesconto2", tpString},
    {"", "", "TituloDataDesconto2", tpString},
    {"", "", "TituloValorDescontoTaxa2", tpString},
    {"", "", "TituloCodigoJuros", tpString},
    {"", "", "TituloDataJuros", tpString},
    {"", "", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "", "TituloCodBaixaDevolucao", tpString},
    {"", "", "TituloPrazoBaixa", tpString},
    {"", "", "TituloSacadorAvalista", tpString},
    {"", "", "TituloSacadorAvalistaEndereco", tpString},
    {"", "", "TituloSacadorAvalistaCidade", tpString},
    {"", "", "TituloSacadorAvalistaCEP", tpString},
    {"", "", "TituloSacadorAvalistaUF", tpString},
    {"", "", "TituloInscricaoSacadorAvalista", tpString},
    {"", "", "TituloEmissaoBoleto", tpString},
    {"", "", "TituloCategoria", tpString},
    {"", "", "TituloPostagemBoleto", tpString},
    {"", "", "TituloCodEmissaoBloqueto", tpString},
    {"", "", "TituloOutrosAcrescimos", tpString},
    {"", "", "TituloInformacoesAdicionais", tpString},
    {"", "", "TituloInstrucoes", tpString},
    {"", "", "TituloParcela", tpString},
    {"", "", "TituloVariacaoCarteira", tpString},
    {"", "", "TituloCodigoReferencia", tpString},
    {"", "", "TituloTipoCobranca", tpString},
};

// A list of a single entry, and the only one in kTitulo's and kImpressao's tables written as
// tpInteger.
constexpr FieldSpec kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// The account lists are keyed by the JSON field; their entries name no column or field.
constexpr FieldSpec kCedente[] = {
    {"CedenteRazaoSocial", "", "", tpString},
    {"CedenteNomeFantasia", "", "", tpString},
    {"CedenteCPFCNPJ", "", "", tpString},
    {"CedenteEnderecoLogradouro", "", "", tpString},
    {"CedenteEnderecoNumero", "", "", tpString},
    {"CedenteEnderecoComplemento", "", "", tpString},
    {"CedenteEnderecoBairro", "", "", tpString},
    {"CedenteEnderecoCEP", "", "", tpString},
    {"CedenteEnderecoCidadeIBGE", "", "", tpString},
    {"CedenteTelefone", "", "", tpString},
    {"CedenteEmail", "", "", tpString},
};

// Keys only, like kCedente; the two tpBoolean rows are the only non-string types in this table.
constexpr FieldSpec kConta[] = {
    {"ContaCodigoBanco", "", "", tpString},
    {"ContaAgencia", "", "", tpString},
    {"ContaAgenciaDV", "", "", tpString},
    {"ContaNumero", "", "", tpString},
    {"ContaNumeroDV", "", "", tpString},
    {"ContaTipo", "", "", tpString},
    {"ContaCodigoBeneficiario", "", "", tpString},
    {"ContaCodigoEmpresa", "", "", tpString},
    {"ContaValidacaoAtiva", "", "", tpBoolean},
    {"ContaImpressaoAtualizada", "", "", tpBoolean},
};

// Keys only, like kCedente; three rows are tpBoolean, two tpInteger and the rest tpString.
constexpr FieldSpec kConvenio[] = {
    {"ConvenioNumero", "", "", tpString},
    {"ConvenioDescricao", "", "", tpString},
    {"ConvenioCarteira", "", "", tpString},
    {"ConvenioEspecie", "", "", tpString},
    {"ConvenioPadraoCNAB", "", "", tpString},
    {"ConvenioReiniciarDiariamente", "", "", tpBoolean},
    {"ConvenioNumeroRemessa", "", "", tpString},
    {"ConvenioUtilizaVan", "", "", tpBoolean},
    {"Conta", "", "", tpInteger},
    {"ConvenioDensidaDeRemessa", "", "", tpInteger},
    {"ConvenioApiId", "", "", tpString},
    {"ConvenioApiKey", "", "", tpString},
    {"ConvenioApiSecret", "", "", tpString},
    {"ConvenioEstacao", "", "", tpString},
    {"ConvenioNossoNumeroBanco", "", "", tpBoolean},
};

// Fixes the build and free order, CamposTitulo first; each entry stores the address of a global so
// the loops can set and clear it.
const NamedList kLists[5] = {
    {"CamposTitulo", &CamposTitulo},   {"CamposImpressao", &CamposImpressao},
    {"CamposCedente", &CamposCedente}, {"CamposConta", &CamposConta},
    {"CamposConvenio", &CamposConvenio},
};

// Must list the tables in the same order as kLists: buildFieldMap fills the list at kLists[i] from
// kContents[i], so swapping two entries here would put one table's rows under another list's name.
const std::span<const FieldSpec> kContents[5] = {kTitulo, kImpressao, kCedente, kConta, kConvenio};

// Counts initialise calls not yet matched by a finalise.
int initCounter = 0;

} // namespace

// Returns the same static array on every call; callers read the current pointer values through its
// list members.
const NamedList (&fieldLists())[5]
{
    return kLists;
}

void buildFieldMap()
{
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        // Building again without freeing would lose the earlier list, so in debug builds a pointer
        // that is already set trips the assertion.
        Q_ASSERT(!*kLists[i].list);
        auto* list = new FieldList();
        *kLists[i].list = list;
        // Rows are added in table order, so index() follows the table; keys that repeat, such as
        // the many empty keys of kTitulo, are each added as separate entries.
        for (const FieldSpec& f : kContents[i])
            list->add(QString::fromLatin1(f.key),
                      new TDeDadosParaJSON(QString::fromLatin1(f.column), QString::fromLatin1(f.api), f.type));
    }
}

void freeFieldMap(const EntryFreer& free)
{
    // Walks the same order as the build; a null pointer, from a list never built or already freed,
    // is skipped, so a second call does nothing.
    for (const NamedList& named : kLists) {
        FieldList* list = *named.list;
        if (!list)
            continue;
        // freeEntries leaves the list empty before the delete, so the destructor finds no entries
        // to delete a second time.
        list->freeEntries(free);
        delete list;
        *named.list = nullptr;
    }
}

void initialise()
{
    // Two initialise calls move the counter from 0 to 1 to 2, and only the first of them builds.
    if (initCounter++ == 0)
        buildFieldMap();
}

void finalise()
{
    // A finalise with the counter already at zero changes nothing; with the counter at 2, the
    // first finalise only lowers it to 1 and the lists stay.
    if (initCounter > 0 && --initCounter == 0)
        freeFieldMap();
}

} // namespace morva::boleto
