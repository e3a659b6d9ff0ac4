/*
 * Carries one NF-e or CT-e from the import dialog into the mapping form and through to the saved
 * invoice's item costs. The dialog works through an adapter, which it obtains from the registered
 * factory: it stores the document as text or bytes, then `ExecutaWS` parses it, reports the
 * recipient to the dialog and keeps the parsed tree. Accepting an entry category drives the rest:
 * its record is read, the rows are built, purchase orders are applied and titles are proposed. The
 * cost recalculation runs separately and needs the classic browse and header to exist.
 */
#include "U_Nota_Entrada_DE_PARA_Produtos_V3.h"
#include "cargacte.h"
#include "carganfe.h"
#include "deparasql.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <shell/U_Library.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QPointer>

TF_Nota_Entrada_DE_PARA_Produtos_V3 *F_Nota_Entrada_DE_PARA_Produtos_V3 = nullptr;

namespace xmlimport {

namespace {

/// The form and its window for the import dialog; the window goes with it.
class MappingFormV3 : public MappingForm
{
public:
    MappingFormV3(QWidget *owner, ImportDialogServices &dialogo)
        : m_form(ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>(owner, &dialogo))
    {
        // The global follows the form created last, so a second import form takes it over while
        // the first may still exist.
        F_Nota_Entrada_DE_PARA_Produtos_V3 = m_form;
    }
    // The form may already be gone, for instance destroyed with its owner; the QPointer is then
    // null and the delete does nothing.
    ~MappingFormV3() override { delete m_form.data(); }

    ui::Form *form() override { return m_form; }
    void setXMLDocument1(const QString &text) override
    {
        m_form->XMLDocument1 = text;
        // `documentoXML` prefers the bytes whenever they are not empty, so bytes left from an
        // earlier document would hide this text.
        m_form->XMLBytes.clear();
    }
    void setXMLBytes(const QByteArray &bytes) override
    {
        m_form->XMLBytes = bytes;
        m_form->XMLDocument1.clear();
    }
    QString XMLDocument1() const override { return m_form->documentoXML(); }
    void ExecutaWS() override { m_form->ExecutaWS(); }
    QString CNPJEmitente() const override { return m_form->CNPJEmitente; }
    QString CNPJEmitenteCTe() const override { return m_form->CNPJEmitenteCTe; }
    QString CNPJTipoCTe() const override { return m_form->CNPJTipoCTe; }
    void setCodigoFornecedor(double codigo) override { m_form->codigo_fornecedor = codigo; }
    double codigoFornecedor() const override { return m_form->codigo_fornecedor; }

private:
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3> m_form;
};

} // namespace

// Finds the payer in two steps: the toma code first, then the party it points to. An empty toma3
// falls through to the next element, but a toma03 that is present ends the search even when its
// code is empty. With toma3 holding "3", the result is the CNPJ at dest/CNPJ and the role
// "Destinatario". A payer without a CNPJ still gets its role.
Tomador retornaTomador(const xml::Node &infCte)
{
    const xml::Node ide = infCte.child("ide");
    QString codigo;
    if (const xml::Node toma3 = ide.child("toma3"); toma3 && !toma3.text("toma").isEmpty())
        codigo = toma3.text("toma");
    else if (const xml::Node toma03 = ide.child("toma03"))
        codigo = toma03.text("toma");
    else if (const xml::Node toma4 = ide.child("toma4"))
        codigo = toma4.text("toma");
    codigo = codigo.trimmed();
    struct Papel
    {
        const char *codigo, *caminho, *tipo;
    };
    // The paths start at infCte. Code "4" reads its CNPJ from ide/toma4, whichever element
    // supplied the code.
    static const Papel papeis[] = {
        {"1", "exped/CNPJ", "Expedidor"},
        {"2", "receb/CNPJ", "Recebedor"},
        {"3", "dest/CNPJ", "Destinatario"},
        {"4", "ide/toma4/CNPJ", "Tomador"},
    };
    for (const Papel &p : papeis)
        if (codigo == QLatin1String(p.codigo))
            return {infCte.text(p.caminho), QString::fromLatin1(p.tipo)};
    // "0", any other code and none: the sender.
    return {infCte.text("rem/CNPJ"), QStringLiteral("Remetente")};
}

void registerMappingFormV3()
{
    registerMappingForm(LayoutMapeamento::Atual, [](QWidget *owner, ImportDialogServices &dialogo) {
        return std::make_unique<MappingFormV3>(owner, dialogo);
    });
}

} // namespace xmlimport

TF_Nota_Entrada_DE_PARA_Produtos_V3::TF_Nota_Entrada_DE_PARA_Produtos_V3(
    QWidget *owner, xmlimport::ImportDialogServices *dialogo)
    : xmlimport::DeParaForm(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_V3"),
                            xmlimport::Geracao::Classic),
      m_dialogo(dialogo)
{
    if (m_dialogo)
        codEmpresa = m_dialogo->codigoEmpresa();
    // The kind is asked for when the callback runs, not here, so a `tipoDialogo` assigned after
    // construction still decides the loader.
    carregaDocumento = [this] {
        if (tipoDocumento() == QLatin1String("NFe"))
            xmlimport::carregaNFe(*this);
        else
            xmlimport::carregaCTe(*this);
    };
    edt_CategoriaEntrada->onExit = [this] { edt_CategoriaEntradaExit(edt_CategoriaEntrada); };
    edt_CategoriaEntrada->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            b_Pesquisa->click();
    };
    b_Pesquisa->onClick = [this] { b_PesquisaClick(b_Pesquisa); };
    B_OrdemCompra->onClick = [this] { B_OrdemCompraClick(); };
    B_LimpaOC->onClick = [this] { B_LimpaOCClick(); };
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::b_PesquisaClick(QObject *)
{
    if (escolheCategoria(xmlimport::deparasql::CategoriasEntrada))
        edt_CategoriaEntradaExit(this);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::edt_CategoriaEntradaExit(QObject *)
{
    // The category's marks start over.
    vRealizaApontamentoRetornoNotaRemessa = 0;
    // Both marks are cleared before anything can return, so an empty or refused category never
    // keeps those of the previous one.
    vCategoriaServico = 0;
    const int categoria = categoriaDigitada();
    mostraDescricaoCategoria(categoria);
    if (categoria > 0) {
        // A changed category is read.
        if (categoria != old_Categoria && !leCategoria(categoria))
            return;
        // The category's mappings and the orders of the XML, once.
        SetSeqCategoriaEntrada(categoria);
        // The rows are built only while `old_Categoria` is still 0: going from category 5 to 7
        // reads the new record and its marks but does not run the engine again. The orders come
        // second because they refresh rows that must already exist.
        if (old_Categoria == 0) {
            buscaDeParaCategoria();
            aplicaOrdensCompraXML();
        }
        // Its marks.
        vRealizaApontamentoRetornoNotaRemessa =
            q_CategoriaEntrada->fieldByName(QStringLiteral("REALIZAR_APONTAMENTO_RET_REM"))
                .asInteger();
        // The marks are fetched even for an unchanged category, since they were zeroed above; this
        // relies on `q_CategoriaEntrada` still standing on that category's record.
        vCategoriaServico = q_CategoriaEntrada->fieldByName(QStringLiteral("SERVICOS")).asInteger();
        // The automatic titles.
        geraTitulosAutomaticos();
    }
    // The remittance column and the reduction column.
    exibeColunaNotaRemessa();
    if (!RxMemoryData->isEmpty())
        ajustaColunaReducao(QStringLiteral("ALIQUOTA_RED_ICMS_ST_RETIDO"));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::exibeColunaNotaRemessa()
{
    if (ui::GridColumn *c = cxGrid1DBBandedTableView1->columnByField(QStringLiteral("NotaRemessa")))
        c->setVisible(vRealizaApontamentoRetornoNotaRemessa == 1);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::buscaDeParaCategoria()
{
    // Set before the engine starts, because the engine receives this form and works from its
    // state.
    calcula_qtd =
        q_CategoriaEntrada->fieldByName(QStringLiteral("INFORMAR_QTDE_AUX_MOV_ESTOQUE")).asFloat();
    xmlimport::executaMotor(*this, politicaMotor());
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::B_OrdemCompraClick()
{
    const QString ordem = escolheOrdemCompra();
    if (ordem.isEmpty())
        return;
    Memo_OrdemCompra->addLine(ordem);
    atualizaMateriaisDasOrdens();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::B_LimpaOCClick()
{
    Memo_OrdemCompra->clear();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::aplicaOrdensCompraXML()
{
    consolidaOrdensCompra();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::geraTitulosAutomaticos()
{
    propoeTitulosDaCategoria();
}

TF_Nota_Entrada_DE_PARA_Produtos_V3::~TF_Nota_Entrada_DE_PARA_Produtos_V3()
{
    // A newer form may have taken the global over; destroying an older one must not clear the
    // newer one's pointer.
    if (F_Nota_Entrada_DE_PARA_Produtos_V3 == this)
        F_Nota_Entrada_DE_PARA_Produtos_V3 = nullptr;
}

QString TF_Nota_Entrada_DE_PARA_Produtos_V3::tipoDocumento() const
{
    // The dialog's choice wins when there is one, and `tipoDialogo` is then ignored.
    const bool nfe =
        m_dialogo ? m_dialogo->tipoDocumento() == xmlimport::TipoDocumento::NFe : tipoDialogo == 0;
    return nfe ? QStringLiteral("NFe") : QStringLiteral("CTe");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::ExecutaWS()
{
    const xml::Document doc =
        xmlimport::documentoDaImportacao(Q_FormatoST->database(), XMLDocument1, XMLBytes);
    QString destinatario;
    if (tipoDocumento() == QLatin1String("NFe")) {
        const xml::Parties partes = xml::NFe400(doc).parties();
        destinatario = partes.recipient;
        CNPJEmitente = partes.emitter;
    } else {
        const xml::CTe cte(doc);
        const xml::Parties partes = cte.parties();
        destinatario = partes.recipient;
        CNPJEmitente = partes.emitter;
        const xmlimport::Tomador tomador = xmlimport::retornaTomador(cte.inf());
        CNPJEmitenteCTe = tomador.cnpj;
        CNPJTipoCTe = tomador.tipo;
    }
    if (m_dialogo)
        m_dialogo->SetCNPJDestinatario(destinatario);
    // Assigned last, so a document that fails to parse leaves the previous tree in place.
    DocXML = doc;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3::atualizaDadosCustoMedioUnitario(double SQ_NotaEntrada)
{
    // The global may hold another kind of browse; the cast then gives null and the recalculation
    // is silently skipped.
    auto *browse = qobject_cast<TF_Nota_Entrada *>(F_Nota_Entrada);
    TF_Nota_Entrada_Detalhe *cabecalho = F_Nota_Entrada_Detalhe;
    // the classic header exists only under its browse
    if (!geraCustoMedio || !browse || !cabecalho)
        return;
    if (browse->telaChamadaNotaEntrada)
        browse->restringeEmpresaAtual();
    // Each item's cost reads the totals of the document the list stands on and copies them into
    // the item: it must be this invoice.
    if (!browse->posicionaNota(SQ_NotaEntrada))
        throw shell::Error(QStringLiteral("A nota de entrada ") + NumeroNota +
                           QStringLiteral(" não está na lista de notas de entrada: o custo médio "
                                          "unitário dos itens não foi recalculado."));
    db::Query &itens = *cabecalho->Q_Item_Entrada;
    itens.close();
    itens.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(SQ_NotaEntrada);
    itens.open();
    cabecalho->solicita_boletim_ocorrencia = 0;
    try {
        // The scope lies inside the try block, so on a failure it is left uncommitted before the
        // handler discards the header's pending items. The exception is then passed on, so the
        // caller learns that the costs were not updated.
        db::SaveScope unidade(itens.database());
        cabecalho->repostaItensPeloValorUnitario(this);
        unidade.commit();
    } catch (...) {
        // the items re-posted before the failure are pending again: a later save of the header
        // would write them
        itens.cancelUpdates();
        throw;
    }
}
