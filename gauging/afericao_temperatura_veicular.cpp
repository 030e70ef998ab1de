/*
 * The vehicle temperature gauging list screen. It has a filter panel (company, plate, all gaugings
 * or the last per plate), a banded grid over MainTable, a panel counting gaugings by urgency whose
 * buttons also filter the list, and menu items for export, history, deleted gaugings and a
 * temperature chart. B_LocalizaClick is the hub: it refreshes the deleted-gaugings right, reopens
 * the company's parameters, snapshots the filter into m_busca, reopens the list and recounts. New,
 * change and delete go to the detail form created in FormCreate, and each is followed by a
 * recount. MainTableAfterInsert fills a new row's id, company and temperature limits.
 */
#include "gauging/afericao_temperatura_veicular.h"

#include "dialogs/pesquisa_global5.h"
#include "framework/preview.h"
#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_grade.h"
#include "gauging_core/afericao_regras.h"
#include "gauging_core/afericao_sql.h"
#include "gauging/afericao_temperatura_veicular_detalhe.h"
#include "gauging/afericoes_excluidas.h"
#include "gauging/certificado.h"
#include "gauging/grafico_temperatura_tela.h"
#include "gauging/historico_afericao.h"
#include "gauging/painel_vencimentos.h"
#include "platform/ui/popup_menu.h"
#include "suite/db_helpers.h"
#include "suite/local_clock.h"
#include "platform/data/xlsx_writer.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/i18n/form_translator.h"
#include "platform/report/report.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/design.h"
#include "platform/ui/edit.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "suite/sql_vocabulary.h"

using namespace morva::gauging;

// QPointers turn null when their forms are destroyed, so other code can test them before use.
QPointer<TF_AfericaoTemperaturaVeicular> F_AfericaoTemperaturaVeicular;
QPointer<TF_AfericaoTemperaturaVeicularDetalhe> F_AfericaoTemperaturaVeicularDetalhe;

namespace {

// Design coordinates are scaled for the screen before being applied.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(width), ui::scaled(height));
}

// The six limit fields copied from the company's parameters into each new row, as start/end pairs
// for chilled and two frozen ranges.
const char* const kLimites[] = {
    "temperatura_resfriado_ini",    "temperatura_resfriado_fim",
    "temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim",
    "temperatura_congelado_me_ini", "temperatura_congelado_me_fim",
};

} // namespace

TF_AfericaoTemperaturaVeicular::TF_AfericaoTemperaturaVeicular(QWidget* owner)
    : TF_EntryGrid5(owner),
      m_empresa(std::make_unique<db::Query>()),
      m_parametros(std::make_unique<db::Query>()),
      m_relatorio(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_AfericaoTemperaturaVeicular"));
    setCaption(QStringLiteral("Aferição Temperatura Veicular"));
    auto* siLang = new i18n::FormTranslator(this);
    siLang->setObjectName(QStringLiteral("siLang_F_AfericaoTemperaturaVeicular"));
    siLang->add(QStringLiteral("F_AfericaoTemperaturaVeicular.caption"),
                QStringLiteral("Aferição Temperatura Veicular"),
                QStringLiteral("Verificación de Temperatura Vehicular"),
                QStringLiteral("Vehicle Temperature Gauging"));

    configuraMainTable(*MainTable, *UPD_MainTable);
    // The text the first Locate runs, so that the base form's opening and that Locate translate
    // and prepare it once between them.
    AlternaClausulas(*MainTable, {kTagId, kTagPlaca, kTagUrgencia}, false);
    // Until the first Locate the list is empty: every parameter reads null.
    for (int i = 0; i < MainTable->params().count(); ++i)
        MainTable->params()[i].clear();
    MainTable->events.afterInsert = ui::on(this, &TF_AfericaoTemperaturaVeicular::MainTableAfterInsert);

    // The queries are owned by unique_ptr members; these raw pointers are the handles the rest of
    // the screen uses.
    Q_Empresa = m_empresa.get();
    Q_Empresa->setDatabaseName(morva::sql::kDataBase);
    Q_Empresa->setSql(empresaSql());
    DS_Empresa = add<db::DataSource>(QStringLiteral("DS_Empresa"), this);
    DS_Empresa->setAutoEdit(false);
    DS_Empresa->setDataSet(Q_Empresa);
    Q_Parametros = m_parametros.get();
    Q_Parametros->setDatabaseName(morva::sql::kDataBase);
    Q_Parametros->setSql(parametrosSql());
    Q_Relatorio = m_relatorio.get();
    Q_Relatorio->setDatabaseName(morva::sql::kDataBase);
    dsRelatorio = add<db::DataSource>(QStringLiteral("dsRelatorio"), this);
    dsRelatorio->setDataSet(Q_Relatorio);
    m_certificado = criaCertificado(*Q_Relatorio);
    // Non-owning alias of the certificate report built over Q_Relatorio.
    ppRelatorio = m_certificado.get();
    // Without a band of that name the header handler is simply not attached.
    if (report::Band* cabecalho = ppRelatorio->band(QStringLiteral("ppHeaderBand1")))
        cabecalho->beforePrint = ui::on(this, &TF_AfericaoTemperaturaVeicular::ppHeaderBand1BeforePrint);

    Main_StyleRepository = ui::StyleRepository::suite();
    imgList = {ui::glyph(ui::Glyph::StatusRed), ui::glyph(ui::Glyph::StatusAmber),
               ui::glyph(ui::Glyph::StatusGreen)};
    montaFiltros();
    montaGrade();

    B_Novo->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::B_NovoClick);

    // The list as a spreadsheet, next to printing; Ctrl+E would be taken by the edit boxes'
    // end of line.
    Exporta1 = PopupMenu1->insertItem(N2, add<ui::MenuItem>(QStringLiteral("Exporta1"), QStringLiteral("Exporta &planilha"),
                                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)));
    Exporta1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::Exporta1Click);

    // The history of the row, and the deleted gaugings for a user who may see them (the item
    // stays out of sight for anyone else; Locate asks).
    Historico1 = PopupMenu1->insertItem(N2, add<ui::MenuItem>(QStringLiteral("Historico1"), QStringLiteral("&Histórico"),
                                                              QKeySequence(Qt::CTRL | Qt::Key_H)));
    Excluidas1 = PopupMenu1->insertItem(N2, add<ui::MenuItem>(QStringLiteral("Excluidas1"),
                                                              QStringLiteral("Aferições e&xcluídas"),
                                                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)));
    Excluidas1->setVisible(false);
    Excluidas1->setEnabled(false);
    Historico1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::Historico1Click);
    Excluidas1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::Excluidas1Click);
    Grafico1 = PopupMenu1->insertItem(N2, add<ui::MenuItem>(QStringLiteral("Grafico1"), QStringLiteral("Gráfico de &temperatura"),
                                                            QKeySequence(Qt::CTRL | Qt::Key_G)));
    Grafico1->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::Grafico1Click);
    montaVencimentos();
    // Wide enough for the grid's designed column widths, so dates and plates are never cut.
    setClientSize(1224, 600);
}

void TF_AfericaoTemperaturaVeicular::montaVencimentos()
{
    m_contagem = std::make_unique<db::Query>();
    m_contagem->setDatabaseName(morva::sql::kDataBase);
    // The count panel is placed inside the filter panel at design position 752,10.
    m_vencimentos = std::make_unique<PainelVencimentos>(*this, pnlTemp, 752, 10);
    // A count choice reruns only the list filter with m_busca. Filter boxes edited since the last
    // Locate do not take effect until Locate runs again.
    m_vencimentos->onEscolha = [this](auto) { filtraVencimentos(); };
    // The keyboard's way to the counts, each item a click of its count.
    const auto item = [this](const char* nome, const char* legenda, Qt::Key tecla, morva::gauging::Urgencia u) {
        ui::MenuItem* m = PopupMenu1->insertItem(
            N2, add<ui::MenuItem>(QLatin1String(nome), QString::fromUtf8(legenda), QKeySequence(Qt::CTRL | tecla)));
        // Each menu item clicks its count button, so the keyboard and the mouse take the same
        // path.
        m->onClick = ui::clicks(m_vencimentos->botao(u));
        return m;
    };
    Vencidas1 = item("Vencidas1", "Só as &vencidas", Qt::Key_1, Urgencia::Vencida);
    AVencer1 = item("AVencer1", "Só as a ven&cer", Qt::Key_2, Urgencia::AVencer);
    EmDia1 = item("EmDia1", "Só as em &dia", Qt::Key_3, Urgencia::EmDia);
}

void TF_AfericaoTemperaturaVeicular::contaVencimentos()
{
    // With no company selected the counts are shown empty, and the database is not queried.
    m_vencimentos->mostra(m_busca.empresa.isNull()
                              ? Contagem{}
                              : contaUrgencias(*m_contagem, m_busca.empresa.toDouble()));
}

void TF_AfericaoTemperaturaVeicular::filtraVencimentos()
{
    // A null company converts to 0 here; the clear below then makes the query see null instead of
    // company 0.
    preparaLista(*MainTable, m_busca.empresa.toDouble(), m_busca.ultimaPlaca, m_busca.placa,
                 m_vencimentos->escolhida());
    if (m_busca.empresa.isNull())
        MainTable->paramByName(QStringLiteral("codigo_empresa")).clear();
    MainTable->open();
}

TF_AfericaoTemperaturaVeicular::~TF_AfericaoTemperaturaVeicular()
{
    // Members are destroyed before the base class deletes its child components, so the data
    // sources are detached from the owned queries before those queries go.
    DS_Empresa->setDataSet(nullptr);
    dsRelatorio->setDataSet(nullptr);
}

void TF_AfericaoTemperaturaVeicular::montaFiltros()
{
    pnlTemp = add<ui::Panel>(QStringLiteral("pnlTemp"), this);
    pnlTemp->setBevel(ui::BevelKind::None);
    // The filter panel is a fixed 109 units tall at the top, and the grid takes the rest.
    ui::align(pnlTemp, ui::Align::Top, 109);

    lblEmpresa = add<ui::Label>(QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"), pnlTemp);
    place(lblEmpresa, 12, 10, 200, 14);
    cbEmpresas = add<ui::DBLookupComboBox>(QStringLiteral("cbEmpresas"), pnlTemp);
    cbEmpresas->setListSource(DS_Empresa);
    cbEmpresas->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cbEmpresas->setListField(QStringLiteral("RAZAO_SOCIAL"));
    place(cbEmpresas, 12, 26, 340, 22);

    Label5 = add<ui::Label>(QStringLiteral("Label5"), QStringLiteral("Placa"), pnlTemp);
    place(Label5, 12, 58, 100, 14);
    edtPlaca = add<ui::Edit>(QStringLiteral("edtPlaca"), pnlTemp);
    place(edtPlaca, 12, 74, 110, 22);
    edtPlaca->onExit = ui::on(this, &TF_AfericaoTemperaturaVeicular::edtPlacaExit);
    // A plate typed and confirmed with Enter is searched for, as the Locate button does (whose
    // first step is the plate check), and the caret stays in the box.
    edtPlaca->onKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers mods) {
        // Only a plain Enter is taken, and setting key to 0 keeps the control from handling it
        // again.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
            key = 0;
            B_Localiza->click();
            // Locate takes the focus off the box to run its check; the typing goes on here.
            if (edtPlaca->isVisible() && edtPlaca->isEnabled())
                edtPlaca->setFocus();
        }
    };
    btnVeiculo = add<ui::SpeedButton>(QStringLiteral("btnVeiculo"), pnlTemp);
    btnVeiculo->setupGlyphOnly(QStringLiteral("Pesquisa veículo"), ui::Glyph::Lookup);
    place(btnVeiculo, 124, 74, 22, 22);
    btnVeiculo->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::btnVeiculoClick);
    lblPlaca = add<ui::Label>(QStringLiteral("lblPlaca"), QStringLiteral("<Todos>"), pnlTemp);
    lblPlaca->setFont(ui::designFont(11, true));
    lblPlaca->setFontColor(ui::colors::navy());
    place(lblPlaca, 152, 78, 300, 14);

    Label1 = add<ui::Label>(QStringLiteral("Label1"), QStringLiteral("Aferições"), pnlTemp);
    place(Label1, 372, 10, 200, 14);
    rdgAfericoes = add<ui::RadioGroup>(QStringLiteral("rdgAfericoes"), pnlTemp);
    rdgAfericoes->setColumns(2);
    rdgAfericoes->setItems({QStringLiteral("Todas"), QStringLiteral("Última por Placa (Equipamento)")});
    // Opens on the last gauging per plate.
    rdgAfericoes->setItemIndex(1);
    place(rdgAfericoes, 372, 26, 360, 40);
    // Switching the mode reruns the whole Locate.
    rdgAfericoes->onClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::rdgAfericoesClick);
}

void TF_AfericaoTemperaturaVeicular::montaGrade()
{
    grdPrincipal = add<ui::BandedGrid>(QStringLiteral("grdPrincipal"), this);
    ui::align(grdPrincipal, ui::Align::Client);
    QList<ui::Band> bandas;
    for (const BandaGrade& b : bandasGrade())
        bandas.append({b.legenda, b.largura});
    grdPrincipal->setBands(bandas);
    QList<ui::BandedColumn> colunas;
    for (const ColunaGrade& c : colunasGrade()) {
        ui::BandedColumn coluna{c.legenda, c.campo, c.largura, c.banda};
        coluna.asDate = c.comoData;
        coluna.pictures = c.figuras;
        colunas.append(coluna);
    }
    grdPrincipal->setColumns(colunas);
    grdPrincipal->setImages(imgList);
    grdPrincipal->setColumnAutoWidth(true);
    grdPrincipal->applyStyles(Main_StyleRepository, QStringLiteral("Default2"));
    grdPrincipal->setDataSource(DS_MainTable);
    grdPrincipal->onDblClick = ui::on(this, &TF_AfericaoTemperaturaVeicular::grdPrincipalDblClick);
    grdPrincipal->onColumnHeaderClick = [this](int coluna) {
        CliqueTituloCxGrid(grdPrincipal, coluna);
    };
    // The inherited grid handle is pointed at this grid, so base-form code that uses it works on
    // it.
    cxGridBandTV = grdPrincipal;
}

// The clocks match when they differ by at most three hours either way, bounds included, and an
// invalid time never matches. Example: server 10:00, local 12:30 gives a difference of -2.5 h,
// which is accepted; local 13:30 gives -3.5 h, which is rejected.
bool TF_AfericaoTemperaturaVeicular::relogiosCompativeis(const QDateTime& servidor,
                                                         const QDateTime& local)
{
    constexpr qint64 kTresHoras = 3 * 3600 * 1000;
    if (!servidor.isValid() || !local.isValid())
        return false;
    // Positive when the server is ahead of the local clock.
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca <= kTresHoras && diferenca >= -kTresHoras;
}

void TF_AfericaoTemperaturaVeicular::MostraTela(bool Modal)
{
    if (!Modal) {
        show();
        return;
    }
    // The modal screen belongs to this call alone: it goes when the call ends, even on an error.
    struct Release {
        TF_AfericaoTemperaturaVeicular* screen;
        ~Release() { screen->free(); }
    } release{this};

    const QDateTime servidor = DataServidor();
    const QDateTime local = morva::module::localNow();
    if (!relogiosCompativeis(servidor, local)) {
        ui::message(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                    ui::Icon::Warning);
        return;
    }
    showModal();
}

QVariant TF_AfericaoTemperaturaVeicular::empresaSelecionada() const
{
    if (!Q_Empresa->active() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->fieldByName(QStringLiteral("codigo_empresa")).value();
}

// The radio index doubles as the last-per-plate flag: 0 for all, 1 for last per plate.
int TF_AfericaoTemperaturaVeicular::ultimaPlaca() const { return rdgAfericoes->itemIndex(); }

void TF_AfericaoTemperaturaVeicular::FormCreate(QObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // The detail gets callbacks instead of values, so it reads the company and mode that are
    // current when it acts, not those at creation.
    m_detalhe = ui::createForm<TF_AfericaoTemperaturaVeicularDetalhe>(
        this, TF_AfericaoTemperaturaVeicularDetalhe::Contexto{
                  DS_MainTable, [this] { return empresaSelecionada().toDouble(); },
                  [this] { return ultimaPlaca(); }});
    F_AfericaoTemperaturaVeicularDetalhe = m_detalhe.get();
}

void TF_AfericaoTemperaturaVeicular::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // The detail form is released after the base form's own teardown.
    m_detalhe.reset();
}

bool TF_AfericaoTemperaturaVeicular::veExcluidas() const
{
    db::Query direito;
    direito.setDatabaseName(morva::sql::kDataBase);
    direito.setSqlText(QStringLiteral("SELECT MORVA.PKG_AUDITORIA.VE_EXCLUIDAS VE FROM DUAL"));
    direito.open();
    // The right holds only when the first column is exactly 1.
    return direito.field(0).asInteger() == 1;
}

void TF_AfericaoTemperaturaVeicular::Historico1Click(QObject*)
{
    // With no row there is nothing to show a history for.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    const ui::FormPtr<TF_HistoricoAfericao> historico = ui::createForm<TF_HistoricoAfericao>(
        this, MainTable->fieldByName(QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA")).asInteger());
    historico->showModal();
}

void TF_AfericaoTemperaturaVeicular::Excluidas1Click(QObject*)
{
    // Asked again: the right may have been taken away since the screen opened.
    if (!veExcluidas())
        return;
    const ui::FormPtr<TF_AfericoesExcluidas> excluidas =
        ui::createForm<TF_AfericoesExcluidas>(this, empresaSelecionada().toDouble());
    excluidas->showModal();
}

void TF_AfericaoTemperaturaVeicular::Grafico1Click(QObject*)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // The chart is anchored at the server's date, not the local one.
    const ui::FormPtr<TF_GraficoTemperatura> grafico = ui::createForm<TF_GraficoTemperatura>(
        this, empresaSelecionada().toDouble(), MainTable->fieldByName(QStringLiteral("PLACA")).asString(),
        DataServidor().date());
    grafico->showModal();
}

void TF_AfericaoTemperaturaVeicular::FormShow(QObject* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    // Reopening on each show picks up companies added since the last show. The user's current
    // company is then selected before the first Locate.
    Q_Empresa->close();
    Q_Empresa->open();
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), {EmpresaAtual()});
    B_LocalizaClick(Sender);
}

void TF_AfericaoTemperaturaVeicular::abreParametros(const QVariant& codigoEmpresa)
{
    Q_Parametros->close();
    // The value is set and then cleared when the company is null, so the query sees null instead
    // of 0.
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa.toDouble());
    if (codigoEmpresa.isNull())
        Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).clear();
    Q_Parametros->open();
    // Records which company's parameters are open, so MainTableAfterInsert can tell whether they
    // are still valid.
    m_empresaParametros = codigoEmpresa;
}

void TF_AfericaoTemperaturaVeicular::B_LocalizaClick(QObject* Sender)
{
    // The base Locate runs first.
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // A right given or taken away shows at the next Locate.
    const bool ve = veExcluidas();
    Excluidas1->setVisible(ve);
    Excluidas1->setEnabled(ve);
    const QVariant empresa = empresaSelecionada();
    abreParametros(empresa);
    // The snapshot that the count buttons reuse, so a count filter matches the last Locate rather
    // than whatever is typed now.
    m_busca = {empresa, ultimaPlaca(), edtPlaca->text()};
    // The count choice is reset before filtering, so the new search's filter uses the choice as it
    // stands after that reset.
    m_vencimentos->limpa();
    filtraVencimentos();
    contaVencimentos();
}

void TF_AfericaoTemperaturaVeicular::rdgAfericoesClick(QObject* Sender) { B_LocalizaClick(Sender); }

void TF_AfericaoTemperaturaVeicular::edtPlacaExit(QObject*)
{
    // An empty plate means all plates and needs no lookup.
    if (edtPlaca->text().isEmpty()) {
        lblPlaca->setText(QStringLiteral("< Todas >"));
        return;
    }
    const QVariant descricao = BuscaValor(
        QStringLiteral("MORVA_FRO.EQUIPAMENTO"),
        QStringLiteral("SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),1,30)"),
        QStringLiteral("NUMERO_PLACA"), QString(), edtPlaca->text());
    // An unknown plate shows a warning, returns the caret to the box and aborts the current action
    // silently, so a Locate that reached this check goes no further.
    if (descricao.isNull() || descricao.toString().isEmpty()) {
        ui::message(QStringLiteral("Placa informada não encontrada! Por favor, verifique!"),
                    ui::Icon::Warning);
        edtPlaca->setFocus();
        ui::silentAbort();
    }
    lblPlaca->setText(descricao.toString());
}

void TF_AfericaoTemperaturaVeicular::btnVeiculoClick(QObject*)
{
    const QVariant placa = F_PesquisaGlobal5->Open(placaPesquisaSql(), 1, 2, 3,
                                                   TF_PesquisaGlobal5::pgWordSearch, QString());
    // A null result means the search was cancelled.
    if (placa.isNull())
        return;
    // The lookup shows plates with blanks for hyphens; the filter and the check need the plate
    // as stored, or a plate picked from the system's own list would be reported as unknown.
    db::Query armazenada;
    armazenada.setDatabaseName(morva::sql::kDataBase);
    armazenada.setSqlText(placaArmazenadaSql());
    armazenada.paramByName(QStringLiteral("PLACA")).setAsString(placa.toString());
    armazenada.open();
    // When the stored form is not found, the picked text is used as it stands.
    const QVariant guardada = armazenada.isEmpty() ? QVariant() : armazenada.field(0).value();
    edtPlaca->setText(guardada.isNull() ? placa.toString() : guardada.toString());
    lblPlaca->clear();
    // The label is cleared first, then the normal plate check refills it with the description or
    // aborts.
    edtPlacaExit(edtPlaca);
}

void TF_AfericaoTemperaturaVeicular::B_NovoClick(QObject*)
{
    abreDetalheNovo([this] { m_detalhe->NovoRegistro(*MainTable); });
    // Recounts after the detail closes, since a new gauging can change the counts.
    contaVencimentos();
}

void TF_AfericaoTemperaturaVeicular::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    // The detail is opened on the row identified by this key field.
    abreDetalheNaChave(QStringLiteral("id_equipamento_ctl_temperatura"),
                       [this] { m_detalhe->AlteraRegistro(*MainTable); });
    contaVencimentos();
}

void TF_AfericaoTemperaturaVeicular::grdPrincipalDblClick(QObject* Sender)
{
    // Whatever the Change button's state, but there must be a gauging to change.
    if (MainTable->active() && !MainTable->isEmpty())
        B_AlteraClick(Sender);
}

void TF_AfericaoTemperaturaVeicular::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    // The detail form deletes the current row, and the count is refreshed afterwards.
    m_detalhe->ExcluiRegistro(*MainTable, true, 0);
    contaVencimentos();
}

void TF_AfericaoTemperaturaVeicular::MainTableAfterInsert(db::DataSet& d)
{
    const auto campo = [&d](const char* nome) -> db::Field& {
        return d.fieldByName(QLatin1String(nome));
    };
    // The id is taken from the database sequence when the row is inserted, before it is saved.
    campo("ID_EQUIPAMENTO_CTL_TEMPERATURA")
        .setValue(ProximaSequencia(QStringLiteral("MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA")));
    const QVariant empresa = empresaSelecionada();
    campo("CODIGO_EMPRESA").setValue(empresa);
    campo("TIPO_EQUIPAMENTO").setValue(1);
    // The finalisation time is the server's clock, consistent with the check in MostraTela.
    campo("data_hora_finalizacao").setValue(DataServidor());
    // The limits must be the given company's, also when another company was chosen after the
    // last Locate: a gauging classified against another company's bands is wrongly classified.
    if (!Q_Parametros->active() || m_empresaParametros != empresa)
        abreParametros(empresa);
    // When the company has no parameter row, every limit is set to null instead of keeping a stale
    // value.
    const bool temParametros = !Q_Parametros->isEmpty();
    for (const char* limite : kLimites)
        campo(limite).setValue(temParametros ? Q_Parametros->fieldByName(QLatin1String(limite)).value()
                                             : QVariant());
    const auto limite = [&](const char* nome) { return campo(nome).value(); };
    // The range descriptions are built from the limits just written, so the text always matches
    // the stored numbers.
    campo("descricao_temp_resfriado")
        .setValue(textoFaixa(limite("temperatura_resfriado_ini"), limite("temperatura_resfriado_fim")));
    campo("descricao_temp_congelado_mi")
        .setValue(textoFaixa(limite("temperatura_congelado_mi_ini"), limite("temperatura_congelado_mi_fim")));
    campo("descricao_temp_congelado_me")
        .setValue(textoFaixa(limite("temperatura_congelado_me_ini"), limite("temperatura_congelado_me_fim")));
}

void TF_AfericaoTemperaturaVeicular::B_PrintClick(QObject*)
{
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA")).value();
    // The report query is prepared for the current gauging, with the current company and mode,
    // before it is opened.
    preparaAfericao(*Q_Relatorio, *MainTable, empresaSelecionada().toDouble(), ultimaPlaca(), id);
    Q_Relatorio->open();
    const ui::FormPtr<TF_Preview> preview = ui::createForm<TF_Preview>(this);
    // The preview only borrows the report; the FormPtr releases the viewer when this handler
    // returns.
    preview->Execute(ppRelatorio);
}

void TF_AfericaoTemperaturaVeicular::Exporta1Click(QObject*)
{
    // A closed list exports nothing; an open but empty list is still written.
    if (!MainTable->active())
        return;
    const QString arquivo = ui::askSaveFileName(this, QStringLiteral("Exporta planilha"),
                                                QStringLiteral("Planilha do Excel (*.xlsx)"),
                                                QStringLiteral("xlsx"), kNomePlanilha);
    // An empty name means the save dialog was cancelled.
    if (arquivo.isEmpty())
        return;
    // The guard restores the cursor when it leaves scope, even if writing throws.
    const ui::CursorGuard espera(ui::Cursor::Hourglass);
    gravaPlanilha(*MainTable, arquivo);
}

void TF_AfericaoTemperaturaVeicular::ppHeaderBand1BeforePrint(report::Band& Band)
{
    // The logo is passed as a callback, so it is fetched only when the header draws it.
    cabecalhoCertificado(Band, [] { return LogotipoEmpresa(); }, UsuarioAtual());
}
