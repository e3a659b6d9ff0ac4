// The unified mapping form's category panels: purchase orders, occurrence reports, cattle
// orders and the expense contract with its instalment; the group the category asks for.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include "paineissql.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/category/categoryroom.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/contracts/contratossql.h>
#include <invoice/header/orders/ordenssql.h>
#include <shell/Rotinas.h>
#include <shell/U_Library.h>
#include <shell/U_NORVA.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QPointer>
#include <QTimer>

using header::layout::place;

namespace {

using Form = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

// One grid column of a panel: the dataset field it shows, its caption and its width. campo is read
// as Latin-1, titulo as UTF-8, so only captions may carry accents.
struct ColunaPainel
{
    const char *campo;
    const char *titulo;
    int largura;
};

// Builds a read-only grid on ds, 70 high, at the top left of grupo. Each column is named after the
// grid plus the field, e.g. "cxGridBO" and "DATA" give "cxGridBODATA", so a field may be listed
// only once per grid.
ui::GridTableView *gradePainel(QWidget *grupo, const char *nome, db::DataSource *ds, int largura,
                               std::initializer_list<ColunaPainel> colunas)
{
    auto *g = place<ui::GridTableView>(grupo, nome, 4, 16, largura, 70);
    g->setReadOnly(true);
    g->setDataSource(ds);
    const ui::GridUpdateScope escopo(*g);
    for (const ColunaPainel &c : colunas)
        g->createColumn(QString::fromLatin1(nome) + QString::fromLatin1(c.campo),
                        QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    return g;
}

/// "+" above "-" at the right of a panel's grid.
std::pair<ui::SpeedButton *, ui::SpeedButton *> botoes(QWidget *grupo, const char *adiciona,
                                                       const char *exclui, int left)
{
    // The lower button starts at 42: the upper one's top at 16, its height of 22 and a gap of 4.
    auto *a = place<ui::SpeedButton>(grupo, adiciona, left, 16, 23, 22, QStringLiteral("+"));
    auto *e = place<ui::SpeedButton>(grupo, exclui, left, 42, 23, 22, QStringLiteral("-"));
    a->setHint(QStringLiteral("Adicionar"));
    e->setHint(QStringLiteral("Excluir"));
    return {a, e};
}

/// The current row of tabela deleted after the question; nothing on an empty table or No.
void excluiComConfirmacao(db::Query &tabela)
{
    // The closed-table test comes first, so emptiness is asked only of an open table.
    if (!tabela.isActive() || tabela.isEmpty())
        return;
    if (ui::ask(QStringLiteral("Confirma exclusão do registro selecionado?"), ui::Buttons::YesNo) !=
        ui::ModalResult::Yes)
        return;
    // On RxMemoryOrdemCompra this also reaches the afterDelete hook set in buildPaineis, which
    // rebuilds the memo; the callers need no refresh of their own.
    tabela.deleteRecord();
}

/// The focus back on edit once the event that left it is over.
void focoDeVolta(ui::Edit *edit)
{
    // A zero timer runs from the event loop, after the current exit handler has unwound, even when
    // that handler ends in a refusal. Setting the focus directly would compete with the focus
    // change still in progress. The timer's context object and the QPointer both cover an edit
    // destroyed in the meantime.
    QTimer::singleShot(0, edit, [e = QPointer<ui::Edit>(edit)] {
        if (e)
            e->setFocus();
    });
}

// Makes w the active control, or leaves the focus where it is when w cannot take it, so callers
// need not test the panel's state first.
void foca(ui::Form *form, QWidget *w)
{
    if (ui::control(w)->canFocus())
        form->setActiveControl(w);
}

} // namespace

// Lays out the four groups, creates the controls they still need and wires the events. The groups,
// edtContrato, edtDataVencimento, gbRegraFinanceira, cxDB_RegraFinanceira, DS_OrdemCompra and the
// memory tables are used without being created, so they must exist before this runs.
void Form::buildPaineis()
{
    // One group shows at a time, each over the whole right panel.
    for (ui::GroupBox *g :
         {gbBoletimOcorrencia, gbOrdemCompra, gbOrdemCompraAnimais, gbContratoDespesas})
        g->setGeometry(4, 0, 312, 88);

    // GradeSobDemanda receives a function that makes the grid, not a grid. The lambda reads
    // DS_OrdemCompra through the form when it is called, so the member must be valid at that
    // moment and not just here.
    m_cxGridOrdemCompra = new xmlimport::GradeSobDemanda(gbOrdemCompra, [this] {
        return gradePainel(gbOrdemCompra, "cxGridOrdemCompra", DS_OrdemCompra, 276,
                           {{"ANO_ORDEM_COMPRA", "Ano", 40},
                            {"NUMERO_ORDEM_COMPRA", "Número", 60},
                            {"CODIGO_EMPENHO", "Conta Contábil", 80},
                            {"PRAZO_PAGAMENTO", "Prazo Pagamento", 120}});
    });
    // botoes returns the pair as add, then delete; the order inside std::tie must match or the two
    // buttons swap roles.
    std::tie(b_add_ordem, b_exclui_ordem) =
        botoes(gbOrdemCompra, "b_add_ordem", "b_exclui_ordem", 284);

    // The form is passed as parent and owns the data source; nothing here has to delete it.
    DS_BO = new db::DataSource(this);
    DS_BO->setObjectName(QStringLiteral("DS_BO"));
    DS_BO->setDataSet(RxMemoryBO);
    // the grid, its buttons and "Regra Financeira" side by side
    m_cxGridBO = new xmlimport::GradeSobDemanda(gbBoletimOcorrencia, [this] {
        // The group is 312 wide and three blocks share it: the grid covers 4 to 150, the buttons
        // 154 to 177 and gbRegraFinanceira 181 to 308. Widening one means moving those to its
        // right.
        ui::GridTableView *g =
            gradePainel(gbBoletimOcorrencia, "cxGridBO", DS_BO, 146,
                        {{"ID_BOLETIM_OCORRENCIA_DEV", "B.O.", 40},
                         {"DATA", "Data", 70},
                         {"SEQUENCIAL_PEDIDO", "Pedido", 50},
                         {"DESC_RECEPCAO_FISICA", "Efetuar Devolução Física", 40},
                         {"NF", "N.F.", 50},
                         {"TIPO_DEVOLUCAO", "Tipo Devolução", 60}});
        // Hidden inside the factory because the column exists only once the grid is made. The
        // field is still filled by btnAdicionaBOClick; it is just not shown.
        g->columnByField(QStringLiteral("DESC_RECEPCAO_FISICA"))->setVisible(false);
        return g;
    });
    std::tie(btnAdicionaBO, btnExcluiBO) =
        botoes(gbBoletimOcorrencia, "btnAdicionaBO", "btnExcluiBO", 154);
    gbRegraFinanceira->setGeometry(181, 0, 127, 88);
    cxDB_RegraFinanceira->setGeometry(3, 14, 121, 72);

    DS_OcAnimais = new db::DataSource(this);
    DS_OcAnimais->setObjectName(QStringLiteral("DS_OcAnimais"));
    DS_OcAnimais->setDataSet(RxMemoryOcAnimais);
    m_cxGridOcAnimais = new xmlimport::GradeSobDemanda(gbOrdemCompraAnimais, [this] {
        return gradePainel(gbOrdemCompraAnimais, "cxGridOcAnimais", DS_OcAnimais, 276,
                           {{"ID_ORDEM_COMPRA_GADO", "Número", 50},
                            {"PECUARISTA", "Pecuarista", 100},
                            {"PROPRIEDADE", "Propriedade", 80},
                            {"VALOR_TOTAL", "Valor Total", 70}});
    });
    std::tie(btnAdicionaOcAnimais, btnExcluiOcAnimais) =
        botoes(gbOrdemCompraAnimais, "btnAdicionaOcAnimais", "btnExcluiOcAnimais", 284);

    // contract, its lookup and description; instalment, its lookup, value and due date
    QWidget *c = gbContratoDespesas;
    // Both rows use the same steps: edit from 4 to 64, lookup button from 66 to 90, the rest from
    // 92. The description ends at 306, inside the group's 312.
    edtContrato->setGeometry(4, 18, 60, 21);
    btnContrato = place<ui::SpeedButton>(c, "btnContrato", 66, 18, 24, 21, QStringLiteral("..."));
    txtContrato = place<ui::Edit>(c, "txtContrato", 92, 18, 214, 21);
    txtContrato->setReadOnly(true);
    edtParcela = place<ui::Edit>(c, "edtParcela", 4, 46, 60, 21);
    btnParcela = place<ui::SpeedButton>(c, "btnParcela", 66, 46, 24, 21, QStringLiteral("..."));
    txtValor = place<ui::Edit>(c, "txtValor", 92, 46, 90, 21);
    txtValor->setReadOnly(true);
    edtDataVencimento->setGeometry(186, 46, 100, 21);
    edtContrato->setHint(QStringLiteral("Contrato (F3 pesquisa)"));
    edtParcela->setHint(QStringLiteral("Parcela (F3 pesquisa)"));

    // the memo follows the order table
    RxMemoryOrdemCompra->afterPost = [this](db::Query &) { AtualizaMemoOrdemCompra(); };
    // Together with afterPost this covers rows added by adicionaOrdemEscolhida and rows removed by
    // b_exclui_ordemClick. Code that changes the table by another route, as LimpaPaineisCategoria
    // does, calls the memo update itself.
    RxMemoryOrdemCompra->afterDelete = [this](db::Query &) { AtualizaMemoOrdemCompra(); };

    b_add_ordem->onClick = [this] { b_add_ordemClick(); };
    b_exclui_ordem->onClick = [this] { b_exclui_ordemClick(); };
    btnAdicionaBO->onClick = [this] { btnAdicionaBOClick(); };
    btnExcluiBO->onClick = [this] { btnExcluiBOClick(); };
    btnAdicionaOcAnimais->onClick = [this] { btnAdicionaOcAnimaisClick(); };
    btnExcluiOcAnimais->onClick = [this] { btnExcluiOcAnimaisClick(); };
    btnContrato->onClick = [this] { btnContratoClick(); };
    btnParcela->onClick = [this] { btnParcelaClick(); };
    // btnContratoClick and btnParcelaClick call these same exit handlers after a pick, so a typed
    // value and a picked one go through the same lookup.
    edtContrato->onExit = [this] { edtContratoExit(); };
    edtParcela->onExit = [this] { edtParcelaExit(); };
    edtDataVencimento->onExit = [this] { edtDataVencimentoExit(); };
    // F3 acts as a click on the lookup button and does nothing while that button is disabled. The
    // button pointer is copied when f3 is called, so both buttons must already have been created
    // above.
    auto f3 = [](ui::SpeedButton *botao) {
        return [botao](QObject *, int &key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && botao->isEnabled())
                botao->click();
        };
    };
    edtContrato->onKeyDown = f3(btnContrato);
    edtParcela->onKeyDown = f3(btnParcela);
}

// --- the panel switch ---------------------------------------------------------------------------

void Form::LimpaPaineisCategoria()
{
    // The title's number and key are reset here because limpaContrato clears only the controls,
    // not these two members.
    NumeroTitulo.clear();
    SeqTituloPagar = 0;
    limpaContrato();
    // The list holds the tables as db::Query, while emptyTable is called on db::MemoryTable. The
    // cast is unchecked, so only real memory tables may be added to this list.
    for (db::Query *t : {RxMemoryOrdemCompra, RxMemoryBO, RxMemoryOcAnimais})
        static_cast<db::MemoryTable *>(t)->emptyTable();
    // The save links the memo's orders: it lists what the emptied table shows.
    AtualizaMemoOrdemCompra();
    solicita_boletim_ocorrencia = 0;
    contrato_despesa = 0;
    ordem_compra_animais = 0;
}

// Chooses the panel from the document type and the category's flags. The cattle order wins over
// the rest, then the occurrence report, then the expense contract; purchase orders show when none
// of these applies and the document is an NFe. A category with both SOLICITAR_BOLETIM_OCORRENCIA
// and CONTRATO_DESPESA at 1 shows the occurrence report and leaves contrato_despesa at 0.
void Form::ConfiguraPaineisCategoria()
{
    const bool nfe = tipoDocumento() == QLatin1String("NFe");
    solicita_boletim_ocorrencia = 0;
    contrato_despesa = 0;
    ordem_compra_animais = 0;
    // All the special groups go off first, so a panel left from the previous category cannot stay
    // over the new one; the branches below only turn on what they need.
    for (ui::GroupBox *g :
         {gbOrdemCompraAnimais, gbContratoDespesas, gbBoletimOcorrencia, gbRegraFinanceira})
        g->setVisible(false);
    gbOrdemCompra->setVisible(nfe);
    if (flagCategoria("SOLICITAR_BOLETIM_OCORRENCIA") == 1) {
        solicita_boletim_ocorrencia = 1;
        gbBoletimOcorrencia->setVisible(true);
        gbOrdemCompra->setVisible(false);
        gbRegraFinanceira->setVisible(NovaDevolucaoFinanceiraAtiva());
    } else if (flagCategoria("CONTRATO_DESPESA") == 1) {
        gbContratoDespesas->setVisible(true);
        gbOrdemCompra->setVisible(false);
        contrato_despesa = 1;
    }
    // A separate test, not another else: it runs after the branches above and undoes the group
    // they may have shown.
    if (flagCategoria("EXIGE_ORDEM_COMPRA_ANIMAIS") == 1) {
        for (ui::GroupBox *g :
             {gbBoletimOcorrencia, gbContratoDespesas, gbOrdemCompra, gbRegraFinanceira})
            g->setVisible(false);
        gbOrdemCompraAnimais->setVisible(true);
        solicita_boletim_ocorrencia = 0;
        ordem_compra_animais = 1;
    }
}

bool Form::NovaDevolucaoFinanceiraAtiva()
{
    // An empty entry date is passed as a null QDateTime; otherwise the date counts from its first
    // instant, so the time of day plays no part in the comparison.
    return header::novaDevolucaoFinanceiraAtiva(
        LeConfiguracao(QStringLiteral("INICIO_NOVA_DEV_FINANCEIRA")),
        edt_Data->isEmpty() ? QDateTime() : edt_Data->date().startOfDay());
}

// --- purchase orders ----------------------------------------------------------------------------

void Form::b_add_ordemClick()
{
    const QString escolha = escolheOrdemCompra();
    if (!escolha.isEmpty())
        adicionaOrdemEscolhida(escolha);
}

// Takes the choice as year, slash, number: "2024/153" has the slash at 4, giving 2024 and 153 as
// keys. The slash is required, since without it both keys would be read from the whole text.
void Form::adicionaOrdemEscolhida(const QString &escolha)
{
    const qsizetype barra = escolha.indexOf(QLatin1Char('/'));
    const std::optional<QVariantMap> ordem = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(header::ordenssql::OrdemPorAnoNumero),
        {{QStringLiteral("ano_ordem_compra"), TextoParaNumero(escolha.left(barra), 0)},
         {QStringLiteral("numero_ordem_compra"), TextoParaNumero(escolha.mid(barra + 1), 0)}});
    // The row's keys are the lowercase column names while the table's fields are uppercase, hence
    // toLower on the same name. A choice whose order is not found adds no row.
    if (ordem) {
        db::Query &t = *RxMemoryOrdemCompra;
        t.append();
        for (const char *campo :
             {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
            t.fieldByName(QString::fromLatin1(campo))
                .setValue(ordem->value(QString::fromLatin1(campo).toLower()));
        t.post();
    }
    // Outside the test above, so the materials are refreshed even when no row was added.
    atualizaMateriaisDasOrdens();
}

void Form::b_exclui_ordemClick()
{
    excluiComConfirmacao(*RxMemoryOrdemCompra);
}

// --- occurrence reports -------------------------------------------------------------------------

void Form::btnAdicionaBOClick()
{
    db::Database &base = q_CategoriaEntrada->database();
    const std::optional<QVariantMap> cliente =
        base.optionalRow(QString::fromUtf8(xmlimport::paineissql::ClienteDaEntidade),
                         {{QStringLiteral("id_entidade"), IdEntidade}});
    if (!cliente) {
        ClienteBOCodigo = 0;
        ClienteBOCnpj.clear();
        // The customer kept from an earlier search is cleared before the refusal. recusa must not
        // return: the lines below read cliente with no further test.
        sink().recusa(QStringLiteral("Cliente não encontrado! "));
    }
    ClienteBOCodigo = cliente->value(QStringLiteral("codigo_cliente")).toDouble();
    ClienteBOCnpj = cliente->value(QStringLiteral("cgc")).toString();
    const QVariant escolha =
        F_PesquisaGlobal5->Open(QString::fromUtf8(xmlimport::paineissql::PesquisaBoletins), 1, 1, 1,
                                pgWordSearch, QString(),
                                {{QStringLiteral("codigo_empresa"), CodigoEmpresa},
                                 {QStringLiteral("codigo_cliente"), ClienteBOCodigo},
                                 {QStringLiteral("cgc"), ClienteBOCnpj}});
    // A cancelled search adds no row, though ClienteBOCodigo and ClienteBOCnpj already hold the
    // customer just found.
    if (escolha.isNull() || !escolha.isValid())
        return;
    const std::optional<QVariantMap> boletim =
        base.optionalRow(QString::fromUtf8(xmlimport::paineissql::BoletimEscolhido),
                         {{QStringLiteral("id_boletim_ocorrencia_dev"), escolha}});
    // Here too recusa has to leave the method, because boletim is dereferenced while the new row
    // is filled.
    if (!boletim)
        sink().recusa(QStringLiteral("Não foram encontrados itens para este B.O. selecionado ! "
                                     "Favor verificar este B.O. "));
    db::Query &t = *RxMemoryBO;
    t.append();
    for (const char *campo : {"ID_BOLETIM_OCORRENCIA_DEV", "DATA", "SEQUENCIAL_PEDIDO",
                              "DESC_RECEPCAO_FISICA", "NF", "TIPO_DEVOLUCAO"})
        t.fieldByName(QString::fromLatin1(campo))
            .setValue(boletim->value(QString::fromLatin1(campo).toLower()));
    t.post();
}

void Form::btnExcluiBOClick()
{
    excluiComConfirmacao(*RxMemoryBO);
}

// --- cattle orders ------------------------------------------------------------------------------

void Form::btnAdicionaOcAnimaisClick()
{
    foca(this, cxGridOcAnimais());
    // the header's list; no invoice yet, so none is linked to it
    const QVariant escolha = F_PesquisaGlobal5->Open(
        QString::fromUtf8(header::ordenssql::PesquisaOrdemGado), 1, 4, 1, pgWordSearch, QString(),
        {{QStringLiteral("sequencial_nota_entrada"), 0}});
    if (escolha.isNull() || !escolha.isValid())
        return;
    const std::optional<QVariantMap> ordem = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(xmlimport::paineissql::OrdemGadoEscolhida),
        {{QStringLiteral("id_ordem_compra_gado"), escolha}});
    // Unlike the occurrence report, an order that cannot be read back is dropped without a
    // message.
    if (!ordem)
        return;
    db::Query &t = *RxMemoryOcAnimais;
    t.append();
    for (const char *campo : {"ID_ORDEM_COMPRA_GADO", "PECUARISTA", "PROPRIEDADE", "VALOR_TOTAL"})
        t.fieldByName(QString::fromLatin1(campo))
            .setValue(ordem->value(QString::fromLatin1(campo).toLower()));
    t.post();
}

void Form::btnExcluiOcAnimaisClick()
{
    excluiComConfirmacao(*RxMemoryOcAnimais);
}

// --- the expense contract -----------------------------------------------------------------------

namespace {

/// The header's contract statements, for a document not yet written (no invoice holds key 0).
db::Binds binds(std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    // Meant for the statements that take sequencial_nota_entrada. FornecedorContrato and
    // NumeroTitulo are run with their own single bind instead.
    db::Binds b{{QStringLiteral("sequencial_nota_entrada"), 0}};
    for (const auto &[nome, valor] : valores)
        b.insert(QString::fromLatin1(nome), valor);
    return b;
}

// The contract's key as typed, without surrounding blanks. Callers treat zero or less as no
// contract.
double numeroDoContrato(const ui::Edit *edit)
{
    return TextoParaNumero(edit->text().trimmed(), 0);
}

} // namespace

// Empties the contract panel's controls only. NumeroTitulo and SeqTituloPagar keep their values,
// so a caller that drops the contract for good must reset them too, as LimpaPaineisCategoria does.
void Form::limpaContrato()
{
    for (ui::Edit *e : {edtContrato, txtContrato, edtParcela, txtValor})
        e->clear();
    edtDataVencimento->clear();
}

void Form::btnContratoClick()
{
    foca(this, edtContrato);
    // The search is limited to one supplier's contracts, so it cannot start without a supplier
    // code.
    if (codFornec <= 0) {
        limpaContrato();
        sink().recusa(QStringLiteral("É necessário informar o fornecedor!"));
    }
    const QVariant escolha =
        F_PesquisaGlobal5->Open(QString::fromUtf8(header::contratossql::PesquisaContrato), 1, 1, 1,
                                pgWordSearch, QString(), binds({{"codigo_fornecedor", codFornec}}));
    if (escolha.isNull() || !escolha.isValid())
        return;
    // The key is written as an integer, and the exit handler is called by hand so that the picked
    // contract is checked and described at once, without waiting for the user to leave the field.
    edtContrato->setText(QString::number(escolha.toLongLong()));
    edtContratoExit();
}

// Checks the contract typed or picked, shows its description and moves on to the instalment. The
// supplier is tested before the database is asked.
void Form::edtContratoExit()
{
    const double contrato = numeroDoContrato(edtContrato);
    // A blank or zero contract is accepted silently, so the user can leave the field empty; the
    // instalment, value and due date go with it, since they belong to the contract.
    if (contrato <= 0) {
        limpaContrato();
        return;
    }
    if (codFornec <= 0) {
        limpaContrato();
        sink().recusa(QStringLiteral("É necessário informar o fornecedor!"));
    }
    db::Database &base = q_CategoriaEntrada->database();
    // Another supplier's contract would pay another supplier's title (the header's rule).
    const std::optional<QVariantMap> dono =
        base.optionalRow(QString::fromUtf8(header::contratossql::FornecedorContrato),
                         {{QStringLiteral("id_contrato"), contrato}});
    // With supplier 9 on the invoice, a contract owned by supplier 7 is cleared and refused. A
    // contract with no owner row is not refused here; it goes on to the next query.
    if (dono && dono->value(QStringLiteral("codigo_fornecedor")).toDouble() != codFornec) {
        limpaContrato();
        // Scheduled before the refusal, because nothing after recusa would run.
        focoDeVolta(edtContrato);
        sink().recusa(QStringLiteral("Contrato não pertence ao fornecedor da nota!"));
    }
    const std::optional<QVariantMap> pendente = base.optionalRow(
        QString::fromUtf8(header::contratossql::Contrato), binds({{"id_contrato", contrato}}));
    // No row gives an empty description, so the text of the previously shown contract does not
    // remain beside the new number.
    txtContrato->setText(pendente ? pendente->value(QStringLiteral("descricao_contrato")).toString()
                                  : QString());
    foca(this, edtParcela);
}

void Form::btnParcelaClick()
{
    foca(this, edtParcela);
    const double contrato = numeroDoContrato(edtContrato);
    if (contrato <= 0) {
        SeqTituloPagar = 0;
        sink().recusa(
            QStringLiteral("É necessário informar o contrato antes de pesquisar a parcela!"));
    }
    const QVariant escolha = F_PesquisaGlobal5->Open(
        QString::fromUtf8(header::contratossql::PesquisaParcela), 1, 2, 1, pgWordSearch, QString(),
        binds({{"id_contrato", contrato}, {"codigo_fornecedor", codFornec}}));
    if (escolha.isNull() || !escolha.isValid())
        return;
    // The search returns the title's key, but the field shows its number; the query below turns
    // one into the other.
    SeqTituloPagar = escolha.toDouble();
    const std::optional<QVariantMap> titulo = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(header::contratossql::NumeroTitulo),
        {{QStringLiteral("sequencial_titulo_pagar"), escolha}});
    NumeroTitulo = titulo ? titulo->value(QStringLiteral("numero_titulo")).toString() : QString();
    edtParcela->setText(NumeroTitulo);
    // The handler reads the number back from the edit, so the text must be set first. If the
    // title's number was not found the text is empty, and the handler clears the value.
    edtParcelaExit();
}

// Finds the instalment by its number within the contract and supplier, then fills the due date,
// the number and the value. An empty instalment clears the number and the value and leaves the due
// date as it is.
void Form::edtParcelaExit()
{
    const QString parcela = edtParcela->text().trimmed();
    if (parcela.isEmpty()) {
        NumeroTitulo.clear();
        txtValor->clear();
        return;
    }
    const double contrato = numeroDoContrato(edtContrato);
    if (contrato <= 0) {
        NumeroTitulo.clear();
        txtValor->clear();
        sink().recusa(QStringLiteral("É necessário informar o contrato!"));
    }
    // Only the supplier's contract's open titles (the header's rule).
    const std::optional<QVariantMap> titulo = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(header::contratossql::ParcelaPorNumero),
        binds({{"id_contrato", contrato},
               {"codigo_fornecedor", codFornec},
               {"numero_titulo", parcela}}));
    if (!titulo)
        return;
    // These keys are the statement's column titles, with capitals, spaces and accents, unlike the
    // lowercase names used elsewhere; they must match the statement's text exactly.
    edtDataVencimento->setDate(titulo->value(QStringLiteral("Data Vencimento")).toDate());
    NumeroTitulo = titulo->value(QStringLiteral("Número Título")).toString();
    txtValor->setText(text::formatFloat(QStringLiteral(",0.00"),
                                        titulo->value(QStringLiteral("valor")).toDouble()));
    // The browse form gets a copy of the number when it exists and is of this type; otherwise the
    // cast gives null and the number stays in this form only.
    if (auto *browse = qobject_cast<TF_Nota_Entrada_Novo *>(F_Nota_Entrada_Novo))
        browse->v_numero_titulo = NumeroTitulo;
}

void Form::edtDataVencimentoExit()
{
    // The check applies only while the category asks for an expense contract, and needs both
    // dates; with one missing there is nothing to compare.
    if (contrato_despesa != 1 || edtDataVencimento->isEmpty() || edt_Data->isEmpty())
        return;
    // Equal dates pass: for an entry on the 10th, a due date on the 10th is accepted and one on
    // the 9th is refused.
    if (edtDataVencimento->date() < edt_Data->date())
        sink().recusa(QStringLiteral("Atenção! A data de entrada da nota não pode ser maior que a "
                                     "data de vencimento da parcela do título do contrato!"));
}
