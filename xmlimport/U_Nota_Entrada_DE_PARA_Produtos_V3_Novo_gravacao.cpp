// The import save of the unified mapping form ("&Importar"): the opening checks, the invoice
// with its items, cost objects, order links, payables, XML and learned mappings in one unit, the
// commit, then the hand-over to the unified browse and header.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include "deparasql.h"
#include "gravacaoimportacao.h"
#include "gravacaosql.h"
#include "resolucaomaterial.h"

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/importcontext.h>
#include <invoice/header/close/mastersave.h>
#include <invoice/header/context/controls/headerrowcontrols.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <shell/U_Library.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>
#include <shell/rounding.h>

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/text/formats.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/guard.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QApplication>

#include <map>
#include <optional>
#include <vector>

namespace gsql = xmlimport::gravacaosql;

namespace {

const QChar CR(13);

QString texto(const char *sql)
{
    return QString::fromUtf8(sql);
}

// An invalid QVariant stands for a null column value. Returning it from a function gives both
// sides of the conditional expressions below the type QVariant, which a number on one side needs.
QVariant nulo()
{
    return QVariant();
}

/// The date of a date edit at midnight; null when the edit is empty.
QVariant dataDe(const ui::DateEdit *edit)
{
    const QDate d = edit->date();
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

/// A number in the general format (15 significant digits, decimal comma), as the save's
/// distribution message writes its sums and materials.
QString geral(double valor)
{
    return text::formatFloat(QString(), valor);
}

// The cast is not checked: tabela must really be a db::MemoryTable, though the form declares it as
// the more general db::Query. Any other kind of query passed here would be undefined behaviour.
void ordena(db::Query *tabela, const char *campos)
{
    static_cast<db::MemoryTable *>(tabela)->setSortFields(QString::fromLatin1(campos));
}

/// The unified browse, when it exists.
TF_Nota_Entrada_Novo *browseUnificado()
{
    // The cast yields null both when the global is null and when it holds another kind of form, so
    // callers must test the result before using it.
    return qobject_cast<TF_Nota_Entrada_Novo *>(F_Nota_Entrada_Novo);
}

/// The access key as the invoice stores it.
QString chaveDaNota(const TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &f)
{
    // Works on a copy, so the form's own ChaveAcessoNFe keeps its prefix. Every occurrence of
    // "NFe" goes, and a key without it passes unchanged: "NFe123" and "123" both give "123".
    return QString(f.ChaveAcessoNFe).remove(QStringLiteral("NFe"));
}

/// What the unit reads before it writes, in one round trip: the key's lock and its invoice, the
/// entity's supplier or customer and its state, the freight's cities and the document model.
const xmlimport::LeiturasIniciais &leiturasIniciais(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo &f,
                                                    xmlimport::Gravacao &g)
{
    // The first call runs the batch and keeps the result in g; later calls return that same
    // object. The reference therefore lives only as long as g does, and anything the queries
    // depend on, g.devolucao above all, must be set before the first call.
    if (g.leituras)
        return *g.leituras;
    db::Batch lote(g.database);
    const QString chave = chaveDaNota(f);
    // The value -1 marks a query that was not queued. A blank key skips both the lock and the
    // lookup, so chaveCadastrada stays empty and the duplicate check lets the invoice through.
    int chaveCadastrada = -1;
    if (!chave.trimmed().isEmpty()) {
        const db::Binds valores{{QStringLiteral("CODIGO_EMPRESA"), f.CodigoEmpresa},
                                {QStringLiteral("CHAVE_ACESSO_NFE"), chave}};
        // Two attempts on one key wait for each other: the second sees the first one's invoice.
        lote.add(texto(gsql::TravaChave), valores);
        chaveCadastrada = lote.add(texto(gsql::ChaveCadastrada), valores);
    }
    const db::Binds entidade{{QStringLiteral("ID_ENTIDADE"), f.IdEntidade}};
    // One slot serves both kinds of entity: it holds the customer for a return and the supplier
    // otherwise. verificaEntidade tells them apart by the same g.devolucao flag, so the flag must
    // not change in between.
    const int parte = lote.add(texto(g.devolucao ? gsql::Cliente : gsql::Fornecedor), entidade);
    const int ativa = lote.add(texto(gsql::AtivaDaEntidade), entidade);
    // Queues the lookup of one city only when the IBGE code can be read as a number; otherwise it
    // returns -1 and the matching freight field is left unset instead of failing the import.
    auto cidade = [&lote](const QString &ibge) {
        const std::optional<double> codigo = xmlimport::codigoMaterial(ibge);
        return codigo ? lote.add(texto(gsql::CidadeIbge),
                                 {{QStringLiteral("CODIGO_MUNICIPIO_IBGE"), *codigo}})
                      : -1;
    };
    const int origem = cidade(f.cMunicipioOrigem);
    const int destino = cidade(f.cMunicipioDestino);
    static const QString modeloSql = texto(gsql::ModeloDocumento) + QStringLiteral("\n LIMIT 1");
    const int modelo = lote.add(modeloSql, {{QStringLiteral("CODIGO"), f.Especie}});
    // The numbers returned by add are only handles. Their rows can be read once the batch has run,
    // which is why the results are picked out afterwards.
    lote.run();

    xmlimport::LeiturasIniciais l;
    if (chaveCadastrada >= 0)
        l.chaveCadastrada = lote.optionalRow(chaveCadastrada);
    l.parteDaEntidade = lote.column(parte).value(0);
    l.entidadeAtiva = lote.column(ativa).value(0);
    if (origem >= 0)
        l.origemFrete = lote.value(origem);
    if (destino >= 0)
        l.destinoFrete = lote.value(destino);
    l.modelo = lote.optionalRow(modelo);
    return g.leituras.emplace(std::move(l));
}

// Only queues the block and sends nothing, so the caller decides whether it travels alone, as in
// atualizaQtdeCaixas, or with the unit's last statements. g.nota must already hold the invoice's
// number, since its value is bound here.
void pedeQtdeCaixas(db::Batch &lote, const xmlimport::Gravacao &g)
{
    lote.addBlock(texto(gsql::AtualizaQtdeCaixas),
                  {{QStringLiteral("P_SEQUENCIAL_NOTA_ENTRADA"), g.nota}});
}

// Queues the XML under the same rule as pedeQtdeCaixas: g.nota must be known, and nothing is
// written until the caller runs the batch or commits with it.
void pedeArquivoXML(db::Batch &lote, const xmlimport::Gravacao &g, const QString &xml)
{
    lote.add(texto(gsql::GravaXML), {{QStringLiteral("ARQUIVO_XML"), xml},
                                     {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota}});
}

/// A failure after the commit: the invoice stays; the user is told so, so that the document is
/// not imported a second time.
const char *const kNotaGravada =
    "A nota de entrada foi gravada no sistema; consulte-a na lista de notas de entrada.";

} // namespace

// ---- B_GravaClick ------------------------------------------------------------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_GravaClick()
{
    // Rows left half built by a failed engine run are never saved.
    if (!verificaItensMontados())
        return;
    // A typed category is taken over before the checks, because they read it back through
    // SeqCategoriaEntrada. Zero means that none was typed; the current one is then left alone and
    // verificacoesIniciais refuses the save.
    if (const int categoria = categoriaDigitada(); categoria != 0)
        SetSeqCategoriaEntrada(categoria);
    // Runs outside the try block, so a refusal reaches the user with its own text, without the
    // "Erro ao importar nota" prefix, and before a transaction is opened.
    verificacoesIniciais();

    db::Database &database = q_CategoriaEntrada->database();
    xmlimport::Gravacao g(*this, database, xmlimport::PoliticaGravacao::unificada());
    preparaGravacao(g);
    browse::ImportContext &importacao = browse::importContext();
    // each save learns its own first unknown component
    importacao.ParametroCteGravado = false;
    // Tells the handler below on which side of the commit a failure happened: false while the unit
    // can still fail, true once it has ended and only the hand-over remains.
    bool gravada = false;
    try {
        {
            // its BEGIN goes out with the unit's first reads, its COMMIT with the last statements
            db::SaveScope unidade(database, db::SaveScope::Begin::WithFirstStatement);
            // what the statements' success tells, also when the COMMIT itself is refused
            const auto gravouTudo = [this, &g, &importacao] {
                geraCustoMedio = g.geraCustoMedio;
                importacao.ImportadoComInconsistencias = false;
                importacao.FechamentoViaImportacao = true;
            };
            // gravaNaUnidade leaves its last statements here unsent, so that they share a round
            // trip with the COMMIT. It must have filled the optional by the time it returns, as
            // the optional is dereferenced without a test.
            std::optional<db::Batch> ultimos;
            gravaNaUnidade(g, ultimos);
            try {
                // When the COMMIT itself is refused, the flags are still set before the error goes
                // on, but gravada stays false, so the message does not claim that the invoice
                // exists.
                unidade.commitWith(*ultimos);
            } catch (...) {
                if (ultimos->endedTransaction())
                    gravouTudo();
                throw;
            }
            gravouTudo();
        }
        // Set only after the inner block has closed the save scope. The hand-over thus works on a
        // committed invoice, and its failure can no longer undo the import.
        gravada = true;
        if (g.politica.fechaNoCabecalho)
            entregaAoCabecalho(g);
    } catch (const std::exception &e) {
        QString mensagem = QStringLiteral("Erro ao importar nota ") + NumeroNota +
                           QStringLiteral(" - ") + ui::exceptionMessage(e);
        // The batch's report of an inconsistent close is its own text; any other failure after
        // the commit says the invoice is there.
        if (gravada && !(g.semUsuario && importacao.ImportadoComInconsistencias))
            mensagem += CR + QString::fromUtf8(kNotaGravada);
        // Failures of the unit and of the hand-over both leave here as one shell::Error. The form
        // is still open then, because closing it is the last step of entregaAoCabecalho.
        throw shell::Error(mensagem);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaNaUnidade(xmlimport::Gravacao &g,
                                                              std::optional<db::Batch> &fim)
{
    // Comes first because it triggers the initial reads: the lock on the access key is taken, and
    // a duplicate refused, before the other checks and any write.
    recusaChaveCadastrada(g);
    verificaLinhas(g);
    // The header row goes with what is learned, unless cattle orders or occurrence reports need
    // its key before.
    db::Batch cabecalho(g.database);
    // Example: with ordem_compra_animais at 1 and two cattle orders listed, the pointer stays
    // null, gravaCabecalho sends its row at once and gravaOrdensGado finds g.nota filled. With
    // neither kind of row to tie, the insert waits in this local batch. As g keeps only its
    // address, the batch must be sent and g.cabecalhoGravado called before this method returns.
    if ((ordem_compra_animais != 1 || RxMemoryOcAnimais->isEmpty()) &&
        (solicita_boletim_ocorrencia != 1 || RxMemoryBO->isEmpty()))
        g.loteDoCabecalho = &cabecalho;
    // the grid held back from the header row's sort to the merge's: shown again once
    std::optional<db::ControlsDisabled> gradeParada(std::in_place, *RxMemoryData);
    gravaCabecalho(g);
    gravaOrdensGado(g);
    gravaBoletins(g);
    // The item rows, the payables, the box quantities and the XML sent together; the rows are
    // sent first where a step between sends statements of its own.
    fim.emplace(g.database);
    // Sends what has been queued and puts a new batch in its place. The old batch is destroyed by
    // that, so no handle or reference into it may be used after a call.
    const auto enviaItens = [&g, &fim] {
        fim->run();
        fim.emplace(g.database);
    };
    {
        // Many rows, and any failure fails the unit: no savepoint per statement.
        db::AllOrNothing muitas(g.database);
        // Must come before the items: a deferred header row is still waiting in its batch at this
        // point, and the item rows need the invoice's number.
        xmlimport::aprendeEAgrupa(g);
        gradeParada.reset();
        btnVisualizaRegrasImpostos->setVisible(vImpostoEntradaAutomatico);
        xmlimport::gravaItens(g, &*fim);
        // The filter is lifted before the test, so that it looks at all the shares and not at a
        // filtered part. With no shares the item rows stay queued and save a round trip.
        RxMDistribuicaoCusto->setFiltered(false);
        if (!RxMDistribuicaoCusto->isEmpty())
            enviaItens();
        gravaDistribuicao(g);
    }
    // gravaOrdensCompra runs batches of its own and its settlement block is given only the
    // invoice's number, so the item rows must already be in the database when it starts.
    if (!ordensListadas().isEmpty())
        enviaItens();
    gravaOrdensCompra(g);
    // the related documents' rows go before the titles
    if (flagCategoria("RELACIONAR_DOCUMENTOS") == 1)
        enviaItens();
    // Receives the optional itself and not the batch inside it, so the payables step can send the
    // batch and replace it as enviaItens does. A reference to *fim taken earlier must not be used
    // after this call.
    xmlimport::gravaTitulosEm(g, fim);
    gravaDocumentosReferenciados(g.nota);
    // From here on nothing sends the batch: the box quantities, and the XML if the policy wants it
    // in the unit, stay queued until B_GravaClick commits with them.
    pedeQtdeCaixas(*fim, g);
    if (g.politica.xmlNaUnidade)
        pedeArquivoXML(*fim, g, textoArquivoXML());
}

// ---- Opening checks ----------------------------------------------------------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificacoesIniciais()
{
    // Always throws, so the code after a call may rely on the condition having passed. Focus moves
    // only to a field that is visible and enabled; a null foco means that there is no field to
    // point at.
    auto recusa = [this](QWidget *foco, const char *mensagem) {
        if (foco && foco->isVisible() && foco->isEnabled())
            foco->setFocus();
        throw shell::Error(nNF + QString::fromUtf8(mensagem));
    };
    // The workstation's day.
    const QDate hoje = QDate::currentDate();
    const QDate entrada = edt_Data->date();
    const QDate emissao = edt_DataEmi->date();
    // Entry date: given and not in the future.
    if (!entrada.isValid())
        recusa(edt_Data, " - Operação não realizada! Data Entrada deve ser informada.");
    // The entry date may be today itself; only a later day is refused. The comparison uses whole
    // days, so the time of day plays no part.
    if (entrada > hoje)
        recusa(edt_Data,
               " - Operação não realizada! Data Entrada não pode ser superior a data atual.");
    // Issue date: given and not in the future.
    if (!emissao.isValid() || emissao > hoje)
        recusa(edt_DataEmi, " - Operação não realizada! Data Emissão não pode ser superior a data "
                            "atual ou Data Emissão não informada.");
    // The category must be given.
    if (categoriaDigitada() == 0)
        recusa(edt_CategoriaEntrada,
               " - Operação não realizada! Categoria de Entrada deve ser informada.");
    // A purchase order when the category requires one.
    if (gbOrdemCompra->isVisibleTo(this) &&
        CategoriaExigeOrdemCompra(SeqCategoriaEntrada().toDouble()) &&
        RxMemoryOrdemCompra->isEmpty())
        recusa(nullptr, " - Operação não realizada! Ordem de Compra deve ser preenchida, pois na "
                        "Categoria Informada é Obrigatório.");
    // An expense contract when the category requires one.
    if (contrato_despesa == 1) {
        bool inteiro = false;
        // toInt leaves inteiro false for an empty text or one such as "12a", and a contract of 0
        // is refused as well. gravaCabecalho later converts the same text without testing it,
        // relying on this check.
        const int contrato = edtContrato->text().trimmed().toInt(&inteiro);
        if (!inteiro || contrato == 0)
            recusa(nullptr, " - Operação não realizada! Contrato de Despesa deve ser preenchido, "
                            "pois na Categoria Informada é Obrigatório.");
        // an empty due date is earlier than any entry date, as the system compares them
        if (!edtDataVencimento->date().isValid() || edtDataVencimento->date() < entrada)
            recusa(nullptr, " - Operação não realizada! A data de entrada da nota não pode ser "
                            "maior que a data de vencimento da parcela do título do contrato!");
    }
    // Cattle orders and occurrence reports when the category requires them.
    if (ordem_compra_animais == 1 && RxMemoryOcAnimais->isEmpty())
        recusa(nullptr, " - Operação não realizada! Uma Ordem de Compra de Animais deve ser "
                        "informada, pois na Categoria Informada é Obrigatório.");
    // The list must hold at least one report when the flag is 1. gravaBoletins tests the same pair
    // of conditions and returns quietly when they do not hold, so only this check reports a
    // missing report.
    if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->isEmpty())
        recusa(nullptr, " - Operação não realizada! Um Boletim de Ocorrência deve ser informado, "
                        "pois na Categoria Informada é Obrigatório.");
    // A title of another supplier only after a question.
    if (!RxMTitulos->isEmpty() &&
        RxMTitulos->fieldByName(QStringLiteral("Fornecedor")).asFloat() != codFornecNf &&
        !ui::confirm(QStringLiteral("O Fornecedor informado no Título a Pagar é diferente do "
                                    "Fornecedor da Nota de Entrada.") +
                     CR +
                     QStringLiteral("Deseja realmente importar a nota, sendo o fornecedor do "
                                    "título diferente do fornecedor da nota?")))
        recusa(nullptr, " - Operação não realizada!");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::preparaGravacao(xmlimport::Gravacao &g)
{
    // Copies the form's state into g, so that the steps of the unit share one set of values. It
    // runs after the opening checks, when dates and category are known to be given, and before
    // leiturasIniciais, which chooses its entity query by g.devolucao.
    g.codigoEmpresa = CodigoEmpresa;
    g.numeroNota = NumeroNota;
    g.nNF = nNF;
    g.dataEntrada = edt_Data->date();
    g.tipoDocumento = tipoDocumento();
    g.categoria = SeqCategoriaEntrada();
    g.devolucao = flagCategoria("DEVOLUCAO") == 1;
    g.complemento = flagCategoria("NOTA_COMPLEMENTO") == 1;
    g.impostoAutomatico = vImpostoEntradaAutomatico;
    g.apontaNotaRemessa = vRealizaApontamentoRetornoNotaRemessa == 1;
    g.valorTotalNota = xmlimport::valorDoDocumento(ValorTotal);
    g.nValotTotalNF = nValotTotalNF;
    // Provisional: verificaEntidade replaces it with the supplier read from the database, or sets
    // it to 0 when the entity is no supplier. For a return it keeps this value.
    g.codigoFornecedor = codFornec;
    // In a multi CTe import nobody answers dialogs: entregaAoCabecalho then shows neither the
    // waiting panel nor the closing message and reports an inconsistent close by throwing.
    g.semUsuario = browse::importContext().ImportacaoMultiCTe;
    // Starts at false for each save. B_GravaClick copies the final value to the form's own member
    // only after the unit's statements have succeeded, so a failed save leaves that member as it
    // was.
    g.geraCustoMedio = false;
}

// ---- Inside the unit: the checks ---------------------------------------------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::recusaChaveCadastrada(xmlimport::Gravacao &g)
{
    // An empty optional means either that no invoice has this key or that the key was blank and
    // the lookup was not made; both let the import go on.
    const std::optional<QVariantMap> &cadastrada = leiturasIniciais(*this, g).chaveCadastrada;
    if (!cadastrada)
        return;
    // as the system writes a number or a date as text
    const auto campo = [&cadastrada](const char *nome) {
        const QVariant v = cadastrada->value(QString::fromLatin1(nome));
        if (v.typeId() == QMetaType::Double)
            return text::formatFloat(QString(), v.toDouble());
        if (v.typeId() == QMetaType::QDateTime)
            return text::formatDateTime(QString(), v.toDateTime());
        return v.toString();
    };
    throw shell::Error(QStringLiteral("Uma nota de entrada com esta chave de acesso já existe "
                                      "cadastrada no sistema") +
                       CR + CR + QStringLiteral("Documento: ") + campo("nota_entrada") + CR +
                       QStringLiteral("Data de Entrada: ") + campo("data_entrada"));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaLinhas(xmlimport::Gravacao &g)
{
    // Pending edits are posted.
    xmlimport::postaEmEdicao(*RxMemoryData);
    // The shares are posted as well as the mapping rows, because the walks below read stored rows
    // and a value still being typed would be missing from the sums.
    xmlimport::postaEmEdicao(*RxMDistribuicaoCusto);
    // Every mapping row needs its product, CFOP and the rest.
    {
        const db::ControlsDisabled desligados(*RxMemoryData);
        ordena(RxMemoryData, "ProdutoPara; AgruparMaterial");
        const db::Field &agrupar = RxMemoryData->fieldByName(QStringLiteral("AgruparMaterial"));
        const db::Field &remessa = RxMemoryData->fieldByName(QStringLiteral("SequencialNotaSaida"));
        // The order decides which gap is reported when a row has several: without both product and
        // CFOP, the message names the product. The field references follow the current row, so
        // they are looked up once for the whole walk.
        const std::pair<const db::Field *, const char *> campos[] = {
            {&RxMemoryData->fieldByName(QStringLiteral("ProdutoPara")), "produto"},
            {&RxMemoryData->fieldByName(QStringLiteral("CfopPara")), "CFOP"},
            {&RxMemoryData->fieldByName(QStringLiteral("IcmsPara")), "ICMS"},
            {&RxMemoryData->fieldByName(QStringLiteral("IpiPara")), "IPI"},
            {&RxMemoryData->fieldByName(QStringLiteral("CofinsPara")), "Pis/Cofins"},
        };
        for (RxMemoryData->first(); !RxMemoryData->eof(); RxMemoryData->next()) {
            // Rows for which agrupaQuantidade answers true may leave these five fields blank. The
            // outgoing invoice test further down stands outside this condition and applies to them
            // too.
            if (!xmlimport::agrupaQuantidade(agrupar.asString())) {
                for (const auto &[campo, nome] : campos)
                    if (campo->asString().trimmed().isEmpty())
                        throw shell::Error(nNF + QStringLiteral(" - Existe campo Para do ") +
                                           QLatin1String(nome) +
                                           QStringLiteral(" que deve ser informado."));
                // Called without arguments while the table stands on this row, and only after the
                // row's five fields were found filled. Moving it out of the loop would change
                // which row is current when it runs.
                VerificaCFOPOperacao();
            }
            if (g.apontaNotaRemessa && remessa.isNull())
                throw shell::Error(
                    nNF + QStringLiteral(" - Existe campo Nota Remessa que deve ser informado."));
        }
    }
    // Distribution, titles and entity.
    distribuiAutomatico();
    // The copy is taken after the automatic distribution and before the check, since
    // verificaDistribuicao adds up the copy and not the original. Copying earlier would compare
    // the items with old shares.
    copiaDistribuicao();
    verificaDistribuicao();
    verificaTotalTitulos(g);
    // The last check reads the entity rows fetched by the first one, so it costs no further round
    // trip. It also settles codFornec and m_clienteNota, which gravaCabecalho binds next.
    verificaEntidade(g);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::distribuiAutomatico()
{
    DistribuiCustoOrdemCompra();
    DistribuiCustoMultiCTe();
    DistribuiCustoFrete();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::copiaDistribuicao()
{
    auto *copia = static_cast<db::MemoryTable *>(RxMDistribuicaoCustoAux);
    // The copy is rebuilt from nothing on each attempt; without this, the shares of an earlier
    // refused save would be counted twice.
    copia->emptyTable();
    RxMDistribuicaoCusto->setFiltered(false);
    const char *const nomes[] = {
        "id_item",           "ProdutoPara", "CodigoAlmoxarifado", "CodigoContaContabil",
        "CodigoObjetoCusto", "Valor"};
    std::vector<std::pair<const db::Field *, db::Field *>> campos;
    for (const char *nome : nomes)
        campos.emplace_back(&RxMDistribuicaoCusto->fieldByName(QString::fromLatin1(nome)),
                            &copia->fieldByName(QString::fromLatin1(nome)));
    const db::ControlsDisabled desligados(*RxMDistribuicaoCusto);
    for (RxMDistribuicaoCusto->first(); !RxMDistribuicaoCusto->eof();
         RxMDistribuicaoCusto->next()) {
        copia->append();
        // Null values and empty texts are skipped, so the field of the new row stays as append
        // left it. A number that is zero is not empty and is copied as 0.
        for (const auto &[de, para] : campos)
            if (!de->isNull() && !(de->kind() == db::FieldKind::String && de->asString().isEmpty()))
                para->setValue(de->value());
        copia->post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaDistribuicao()
{
    // verificaLinhas sorted the rows on "ProdutoPara; AgruparMaterial"; the distribution left
    // them as they were.
    const db::ControlsDisabled desligados(*RxMemoryData);
    const db::Field &material = RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"));
    const db::Field &direta = RxMemoryData->fieldByName(QStringLiteral("AplicacaoDireta"));
    const db::Field &liquido = RxMemoryData->fieldByName(QStringLiteral("ProdutoValorLiquido"));
    const db::Field &st = RxMemoryData->fieldByName(QStringLiteral("ValorIcmsST"));
    // One walk of each table: the materials of direct application in first-seen order, and per
    // material the items' and the shares' sums (each in its table's order).
    std::vector<double> materiais;
    std::map<double, double> somaItens, somaDistribuicao;
    for (RxMemoryData->first(); !RxMemoryData->eof(); RxMemoryData->next()) {
        const double codigo = material.asFloat();
        if (direta.asInteger() == 1 && somaDistribuicao.emplace(codigo, 0.0).second)
            materiais.push_back(codigo);
        // Counts each row of a material, also those without direct application. With two rows of
        // material 10, one direct worth 60 and one not direct worth 40, the shares of material 10
        // must add up to 100, not 60.
        somaItens[codigo] += liquido.asFloat() + st.asFloat();
    }
    // Without a material of direct application there is nothing to compare, whatever shares have
    // been entered.
    if (materiais.empty())
        return;
    const db::Field &materialCopia =
        RxMDistribuicaoCustoAux->fieldByName(QStringLiteral("ProdutoPara"));
    const db::Field &valorCopia = RxMDistribuicaoCustoAux->fieldByName(QStringLiteral("Valor"));
    for (RxMDistribuicaoCustoAux->first(); !RxMDistribuicaoCustoAux->eof();
         RxMDistribuicaoCustoAux->next()) {
        // Searches without inserting: a share whose material has no direct application is passed
        // over, and the map keeps only the materials to be compared.
        const auto i = somaDistribuicao.find(materialCopia.asFloat());
        if (i != somaDistribuicao.end())
            i->second += valorCopia.asFloat();
    }
    for (const double codigo : materiais) {
        CodigoProdutoAux = codigo;
        // The sums are compared as text of 15 significant digits, which absorbs the noise of
        // binary fractions: 0.1 + 0.2 and 0.3 both read "0,3". A real difference, even below one
        // cent, still shows in the text and refuses the save.
        const QString itens = geral(somaItens[codigo]);
        const QString distribuido = geral(somaDistribuicao[codigo]);
        if (itens != distribuido) {
            RxMDistribuicaoCusto->setFiltered(false);
            throw shell::Error(nNF + QStringLiteral(" - Valor da Distribuição Financeira ") +
                               distribuido +
                               QStringLiteral(" não confere com os itens da nota. Item:") +
                               geral(codigo) + QStringLiteral(" = ") + itens);
        }
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaTotalTitulos(const xmlimport::Gravacao &g)
{
    if (RxMTitulos->isEmpty())
        return;
    const db::Field &valor = RxMTitulos->fieldByName(QStringLiteral("Valor"));
    double soma = 0;
    const db::ControlsDisabled desligados(*RxMTitulos);
    // The walk moves the current row, so the position is remembered and restored before the
    // comparison, which may throw. The user finds the same title selected either way.
    const db::Bookmark atual = RxMTitulos->bookmark();
    for (RxMTitulos->first(); !RxMTitulos->eof(); RxMTitulos->next())
        soma += valor.asFloat();
    RxMTitulos->gotoBookmark(atual);
    // Both sides go through the same rounding before the exact comparison, because a sum of
    // doubles can miss the total in its last bits. Titles of 33.33, 33.33 and 33.34 match an
    // invoice of 100.00. An invoice without titles is accepted before this point.
    if (shell::round2Par(soma) != shell::round2Par(g.valorTotalNota))
        throw shell::Error(QStringLiteral("Valor dos Títulos não confere com os itens da nota."));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaEntidade(xmlimport::Gravacao &g)
{
    const xmlimport::LeiturasIniciais &l = leiturasIniciais(*this, g);
    if (!g.devolucao) {
        const QVariant fornecedor = l.parteDaEntidade;
        if (fornecedor.isNull()) {
            // Both copies are cleared before the refusal, so the supplier of an earlier lookup
            // does not stay behind as if it belonged to this document.
            codFornec = 0;
            g.codigoFornecedor = 0;
            throw shell::Error(nNF + QStringLiteral(" - Atenção! Para notas de entrada a entidade "
                                                    "cadastrada deve ser um Fornecedor."));
        }
        codFornec = fornecedor.toDouble();
        codigo_fornecedor = codFornec;
        g.codigoFornecedor = codFornec;
        // Cleared so that a customer kept from an earlier return does not linger. Exactly one of
        // supplier and customer goes into the header row, chosen by g.devolucao.
        m_clienteNota = QVariant();
    } else {
        const QVariant cliente = l.parteDaEntidade;
        if (cliente.isNull())
            throw shell::Error(nNF + QStringLiteral(" - Atenção! Para notas de devolução a "
                                                    "entidade cadastrada deve ser um Cliente."));
        m_clienteNota = cliente;
    }
    // Only an answer of 0 blocks the import. The test stands after both branches, so it covers the
    // customer of a return as well as a supplier.
    if (xmlimport::entidadeAtiva(l.entidadeAtiva) == 0)
        throw shell::Error(nNF + QStringLiteral(" - Atenção! Esse Fornecedor encontra-se inativado "
                                                "no Sistema. Verificar o Cadastro de Entidades!"));
}

// ---- The header row ----------------------------------------------------------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaCabecalho(xmlimport::Gravacao &g)
{
    // Replaces the two-field sort of the checks. Doing it earlier would break
    // verificaDistribuicao, which relies on that order, and the merge that follows needs the rows
    // by product.
    ordena(RxMemoryData, "ProdutoPara");
    const xmlimport::LeiturasIniciais &leituras = leiturasIniciais(*this, g);
    // When the document model is not found, the empty map makes the lookups below give null:
    // idModelo stays 0 and the two connection fields stay null.
    const QVariantMap servidor = leituras.modelo.value_or(QVariantMap());

    using xmlimport::valorDoDocumento;
    const bool cte = g.tipoDocumento == QLatin1String("CTe");
    const bool servico = vCategoriaServico != 0;
    // Anything not recognised below is stored as NF. Example: "55" and "NFe" both become NFe, "57"
    // and "CTe" both become CTe.
    QString especie = QStringLiteral("NF");
    if (Especie == QLatin1String("55") || Especie == QLatin1String("NFe"))
        especie = QStringLiteral("NFe");
    else if (Especie == QLatin1String("57") || Especie == QLatin1String("CTe"))
        especie = QStringLiteral("CTe");
    QString tipoFrete = QStringLiteral("C");
    // A CTe keeps "C", and thanks to the short circuit its XML is not read with the NFe layout.
    // For other documents freight mode "0" gives "C" and any other mode, a missing one included,
    // gives "F".
    if (!cte && xml::NFe400(DocXML).freightMode() != QLatin1String("0"))
        tipoFrete = QStringLiteral("F");
    // The document model and, for electricity, gas and water bills, the company's connection.
    double idModelo = 0;
    QVariant ligacao, tensao;
    if (const QVariant modelo = servidor.value(QStringLiteral("id_modelo_documento_efd"));
        !modelo.isNull()) {
        idModelo = modelo.toDouble();
        const QString codigo = servidor.value(QStringLiteral("codigo")).toString();
        // Both connection fields are filled only for these three models, and only when the
        // parameters query is open and has a row. In other cases they stay null and the import
        // goes on.
        if ((codigo == QLatin1String("06") || codigo == QLatin1String("28") ||
             codigo == QLatin1String("29")) &&
            Q_ParametrosMateriais->isActive() && !Q_ParametrosMateriais->isEmpty()) {
            ligacao =
                Q_ParametrosMateriais->fieldByName(QStringLiteral("CODIGO_TIPO_LIGACAO")).value();
            tensao =
                Q_ParametrosMateriais->fieldByName(QStringLiteral("CODIGO_GRUPO_TENSAO")).value();
        }
    }
    const bool contrato = contrato_despesa == 1;
    const std::optional<double> numeroNota = xmlimport::codigoMaterial(NumeroNota);
    // A service category moves the amount from products to services. With TotalProdutos at 500 and
    // no CTe, TOTAL_PRODUTOS gets 0 and VALOR_SERVICO gets 500; a CTe takes valorServico instead.
    // In other categories VALOR_SERVICO is 0. The book date repeats the entry date.
    const db::Binds linha{
        {QStringLiteral("CODIGO_FORNECEDOR"), g.devolucao ? nulo() : QVariant(codFornec)},
        {QStringLiteral("CODIGO_CLIENTE"), g.devolucao ? m_clienteNota : nulo()},
        {QStringLiteral("CODIGO_EMPRESA"), CodigoEmpresa},
        {QStringLiteral("NOTA_ENTRADA"), numeroNota ? QVariant(*numeroNota) : nulo()},
        {QStringLiteral("SERIE"), Serie},
        {QStringLiteral("ESPECIE"), especie},
        {QStringLiteral("DATA_EMISSAO"), dataDe(edt_DataEmi)},
        {QStringLiteral("DATA_ENTRADA"), dataDe(edt_Data)},
        {QStringLiteral("DESPESAS_ACESSORIAS"), valorDoDocumento(DespesasAcessorias)},
        {QStringLiteral("VALOR_TOTAL"), valorDoDocumento(ValorTotal)},
        {QStringLiteral("DESCONTOS"), valorDoDocumento(Descontos)},
        {QStringLiteral("TOTAL_PRODUTOS"), servico ? 0.0 : valorDoDocumento(TotalProdutos)},
        {QStringLiteral("VALOR_SERVICO"),
         !servico ? 0.0 : valorDoDocumento(cte ? valorServico : TotalProdutos)},
        // The ICMS the document states is the document's, as its other totals.
        {QStringLiteral("BASE_ICMS"), valorDoDocumento(BaseICMSNota)},
        {QStringLiteral("VALOR_ICMS"), valorDoDocumento(ValorICMSNota)},
        {QStringLiteral("VALOR_IPI"), valorDoDocumento(ValorIPINota)},
        {QStringLiteral("FRETE"), valorDoDocumento(ValorFrete)},
        {QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), g.categoria},
        {QStringLiteral("TIPO_FRETE"), tipoFrete},
        {QStringLiteral("PESO_BRUTO"), valorDoDocumento(PesoBruto)},
        {QStringLiteral("PESO_LIQUIDO"), valorDoDocumento(PesoLiquido)},
        {QStringLiteral("ESPECIE_VOLUMES"), EspVol},
        {QStringLiteral("DATA_LIVRO"), dataDe(edt_Data)},
        {QStringLiteral("SUBSTITUICAO_ICMS"), valorDoDocumento(SubstituicaoICMS)},
        {QStringLiteral("UF"), UF},
        {QStringLiteral("PLACA_VEICULO"), PlacaTransporte},
        {QStringLiteral("UF_PLACA"), UFTransportadora},
        {QStringLiteral("CHAVE_ACESSO_NFE"), chaveDaNota(*this)},
        {QStringLiteral("ID_MODELO_DOCUMENTO_EFD"), idModelo},
        {QStringLiteral("CODIGO_TIPO_LIGACAO"), ligacao},
        {QStringLiteral("CODIGO_GRUPO_TENSAO"), tensao},
        {QStringLiteral("ORIGEM_FRETE"), leituras.origemFrete},
        {QStringLiteral("DESTINO_FRETE"), leituras.destinoFrete},
        {QStringLiteral("ID_MODALIDADE_TRANSPORTE"),
         vIdModalidadeTransporte >= 1 ? QVariant(vIdModalidadeTransporte) : nulo()},
        {QStringLiteral("ID_CONTRATO"),
         contrato ? QVariant(edtContrato->text().trimmed().toDouble()) : nulo()},
        {QStringLiteral("VENCIMENTO_PARCELA"), contrato ? dataDe(edtDataVencimento) : nulo()},
    };
    // the key and the password drawn by the insert itself; the payables' reads in its round trip
    std::optional<db::Batch> proprio;
    // Uses the shared batch when gravaNaUnidade offered one, otherwise a batch of its own held in
    // proprio, which is declared outside so that it lives until the end of the method.
    db::Batch &lote = g.loteDoCabecalho ? *g.loteDoCabecalho : proprio.emplace(g.database);
    const int nota = lote.add(texto(gsql::InsereNotaEntrada), linha);
    // Queues the payables' reads now and returns the function that collects them. That function
    // may be called only after the batch has run.
    const std::function<void()> titulos = xmlimport::pedeLeiturasTitulos(g, lote);
    // Takes the generated number from the insert and only then collects the payables' reads. The
    // batch is captured by reference, so it must still exist when this is called; the handle and
    // the function are copied because the locals may be gone by then.
    auto gravado = [&g, &lote, nota, titulos] {
        g.nota = lote.value(nota).toDouble();
        titulos();
        if (F_Nota_Entrada_Detalhe_Novo)
            F_Nota_Entrada_Detalhe_Novo->SequenceNotaEntradaImportacao = g.nota.toDouble();
    };
    if (g.loteDoCabecalho) {
        // In the deferred case the row is not yet written and g.nota is not yet set when this
        // method returns. Whoever sends the batch must call this function before reading g.nota.
        g.cabecalhoGravado = std::move(gravado);
        return;
    }
    lote.run();
    gravado();
}

// ---- Cattle orders, occurrence reports ---------------------------------------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaOrdensGado(xmlimport::Gravacao &g)
{
    // The same condition kept the header row out of the shared batch in gravaNaUnidade. If one of
    // the two changes, the other must follow, or g.nota would still be empty here.
    if (ordem_compra_animais != 1 || RxMemoryOcAnimais->isEmpty())
        return;
    try {
        const db::Field &ordem =
            RxMemoryOcAnimais->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"));
        const db::ControlsDisabled desligados(*RxMemoryOcAnimais);
        for (RxMemoryOcAnimais->first(); !RxMemoryOcAnimais->eof(); RxMemoryOcAnimais->next())
            g.database.exec(texto(gsql::InsereOrdemCompraGado),
                            {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                             {QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem.value()}});
    } catch (const std::exception &e) {
        throw shell::Error(nNF +
                           QStringLiteral(" - Operação não realizada! Problemas ao adicionar o "
                                          "Ordem de Compra de Animais!") +
                           ui::exceptionMessage(e));
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaBoletins(xmlimport::Gravacao &g)
{
    if (solicita_boletim_ocorrencia != 1 || RxMemoryBO->isEmpty())
        return;
    // Chooses between two pairs of statements. The untying in the handler uses the same flag, so a
    // report is undone by the counterpart of the statement that tied it.
    const bool marca = flagCategoria("IMPRIME_NOTA_DEVOLUCAO") == 0;
    const db::Field &boletim = RxMemoryBO->fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"));
    const db::ControlsDisabled desligados(*RxMemoryBO);
    try {
        for (RxMemoryBO->first(); !RxMemoryBO->eof(); RxMemoryBO->next())
            g.database.exec(texto(marca ? gsql::VinculaBoletimMarca : gsql::VinculaBoletim),
                            {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                             {QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), boletim.value()}});
        // isVisibleTo asks whether the box would show if the form were shown, so the answer holds
        // even while the form itself is hidden. The combo is enabled first and locked again only
        // for a card order, so a lock from an earlier attempt does not remain.
        if (gbRegraFinanceira->isVisibleTo(this)) {
            cxDB_RegraFinanceira->setEnabled(true);
            if (ExisteBOPedidoCartao(g.nota.toDouble())) {
                g.database.exec(texto(gsql::RegraFinanceiraReembolso),
                                {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota}});
                cxDB_RegraFinanceira->setItemIndex(0);
                cxDB_RegraFinanceira->setEnabled(false);
            }
        }
    } catch (const std::exception &e) {
        // The text is kept before the untying is tried, so that a second failure in there cannot
        // replace the cause shown to the user.
        const QString mensagem = ui::exceptionMessage(e);
        // The report current when it failed is untied again (the rollback undoes the rest).
        try {
            // When the failure came after the loop, in the financial rule, the table is at its
            // end; there is no current report and nothing is untied.
            if (!RxMemoryBO->eof())
                g.database.exec(
                    texto(marca ? gsql::DesvinculaBoletimMarca : gsql::DesvinculaBoletim),
                    {{QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), boletim.value()}});
        } catch (const std::exception &) {
            // the unit fails anyway
        }
        throw shell::Error(
            nNF + QStringLiteral(" - Operação não realizada! Problemas ao adicionar o B.O.!") +
            mensagem);
    }
}

// ---- Cost objects, purchase orders, the XML and the box quantities -----------------------------

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaDistribuicao(xmlimport::Gravacao &g)
{
    // A filter left on the table would silently leave shares out of the insert, although
    // verificaDistribuicao had counted them through the copy.
    RxMDistribuicaoCusto->setFiltered(false);
    const db::Field &material = RxMDistribuicaoCusto->fieldByName(QStringLiteral("ProdutoPara"));
    const db::Field &almoxarifado =
        RxMDistribuicaoCusto->fieldByName(QStringLiteral("CodigoAlmoxarifado"));
    const db::Field &objeto =
        RxMDistribuicaoCusto->fieldByName(QStringLiteral("CodigoObjetoCusto"));
    const db::Field &conta =
        RxMDistribuicaoCusto->fieldByName(QStringLiteral("CodigoContaContabil"));
    const db::Field &valor = RxMDistribuicaoCusto->fieldByName(QStringLiteral("Valor"));
    const QString sql = texto(gsql::InsereDistribuicaoCusto);
    const db::ControlsDisabled desligados(*RxMDistribuicaoCusto);
    // every share in one round trip
    db::Batch lote(g.database);
    for (RxMDistribuicaoCusto->first(); !RxMDistribuicaoCusto->eof();
         RxMDistribuicaoCusto->next()) {
        // A code that cannot be read as a number is written as null instead of as 0, which could
        // be taken for a real code. The cost object is treated the same way.
        const std::optional<double> codigoMaterial = xmlimport::codigoMaterial(material.asString());
        const std::optional<double> codigoObjeto = xmlimport::codigoMaterial(objeto.asString());
        // A share without a warehouse reads as 0 and takes g.ultimoAlmoxarifado: a share with
        // warehouse 3 keeps 3, an empty one gets the value held in g.
        const double deposito = almoxarifado.asFloat();
        lote.add(sql, {{QStringLiteral("CODIGO_MATERIAL"),
                        codigoMaterial ? QVariant(*codigoMaterial) : nulo()},
                       {QStringLiteral("CODIGO_ALMOXARIFADO"),
                        deposito != 0 ? deposito : g.ultimoAlmoxarifado},
                       {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                       {QStringLiteral("CODIGO_OBJETO_CUSTO"),
                        codigoObjeto ? QVariant(*codigoObjeto) : nulo()},
                       {QStringLiteral("CODIGO_EMPENHO"), conta.value()},
                       {QStringLiteral("VALOR"), valor.value()}});
    }
    lote.run();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaOrdensCompra(xmlimport::Gravacao &g)
{
    const QStringList linhas = ordensListadas();
    if (linhas.isEmpty())
        return;
    // The orders and the start of their settlement at the close, read together.
    db::Batch leituras(g.database);
    db::Binds valores;
    const int ordens =
        leituras.add(xmlimport::deparasql::comOrdens(gsql::OrdensDoMemo, linhas, valores), valores);
    const int inicioBaixa = leituras.add(texto(gsql::InicioBaixaOrdemCompra));
    leituras.run();
    const std::vector<QVariantMap> encontradas = leituras.rows(ordens);
    // Lines that match no order in the database end the step quietly: no link is written and the
    // import goes on.
    if (encontradas.empty())
        return;
    // Orders are settled here for entries before the settlement at the close began.
    const QVariant inicio = leituras.value(inicioBaixa);
    // Example: with a start of 1 March, an entry of 28 February is settled here and one of 1 March
    // is left to the close. A null start means that the close does not settle yet, so entries of
    // any date are settled here.
    const bool atualiza = inicio.isNull() || g.dataEntrada < inicio.toDateTime().date();
    db::Batch escrita(g.database);
    for (const QVariantMap &ordem : encontradas) {
        escrita.add(
            texto(gsql::InsereOrdemCompra),
            {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
             {QStringLiteral("ANO_ORDEM_COMPRA"), ordem.value(QStringLiteral("ano_ordem_compra"))},
             {QStringLiteral("NUMERO_ORDEM_COMPRA"),
              ordem.value(QStringLiteral("numero_ordem_compra"))}});
        // Queued after each insert and given only the invoice's number. The statements run in the
        // order queued, so each run of the block finds the order just linked.
        if (atualiza)
            escrita.addBlock(texto(gsql::AtualizaOrdemCompra),
                             {{QStringLiteral("P_SEQUENCIAL_NOTA_ENTRADA"), g.nota}});
    }
    escrita.run();
}

void xmlimport::DeParaForm::gravaArquivoXML(xmlimport::Gravacao &g)
{
    // Sends the XML at once in a batch of its own, unlike gravaNaUnidade, which lets it travel
    // with the COMMIT. Both share pedeArquivoXML, so the statement is the same.
    db::Batch lote(g.database);
    pedeArquivoXML(lote, g, textoArquivoXML());
    lote.run();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaQtdeCaixas(xmlimport::Gravacao &g)
{
    // The immediate form of the box quantities: same block, own round trip. The item rows must
    // already have been sent, as those still waiting in another batch would not be seen.
    db::Batch lote(g.database);
    pedeQtdeCaixas(lote, g);
    lote.run();
}

// ---- After the commit: the hand-over -----------------------------------------------------------

namespace {

/// The panel "Aguarde, criando nota!" over the form while the browse re-opens and the header
/// closes the invoice; hidden however that ends.
class PainelGerandoNota
{
public:
    // With mostra false the pointer stays null and the other methods do nothing, so the caller
    // needs no test of its own. The panel is borrowed, not owned, and must outlive this object.
    PainelGerandoNota(ui::Panel *painel, QWidget *sobre, bool mostra)
        : m_painel(mostra ? painel : nullptr)
    {
        if (!m_painel)
            return;
        // Centres the panel in the form: a panel 300 wide over a form 800 wide starts at (800 -
        // 300) / 2 = 250.
        m_painel->move((sobre->width() - m_painel->width()) / 2,
                       (sobre->height() - m_painel->height()) / 2);
        m_painel->setVisible(true);
        m_painel->raise();
        repinta();
    }
    ~PainelGerandoNota()
    {
        if (m_painel)
            m_painel->setVisible(false);
    }
    // Paints at once instead of waiting for the event loop, which does not run during the blocking
    // work that follows; otherwise the panel could stay blank or undrawn.
    void repinta()
    {
        if (m_painel)
            m_painel->repaint();
    }
    // Copying is forbidden because the destructor of a copy would hide the panel while the
    // original still needs it.
    PainelGerandoNota(const PainelGerandoNota &) = delete;
    PainelGerandoNota &operator=(const PainelGerandoNota &) = delete;

private:
    ui::Panel *m_painel;
};

} // namespace

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::entregaAoCabecalho(xmlimport::Gravacao &g)
{
    browse::ImportContext &importacao = browse::importContext();
    TF_Nota_Entrada_Novo *browse = browseUnificado();
    TF_Nota_Entrada_Detalhe_Novo *cabecalho = F_Nota_Entrada_Detalhe_Novo;
    // Without both forms the automatic close is skipped: the invoice stays committed as it is, and
    // the method goes straight to the message.
    if (browse && cabecalho) {
        PainelGerandoNota painel(pnlGerandoNota, this, !g.semUsuario);
        cabecalho->SequenceNotaEntradaImportacao = g.nota.toDouble();
        db::Query *lista = browse->Q_Nota_Entrada;
        lista->close();
        // The date filter is switched off and the six situations are all admitted, so that the
        // invoice is found whatever its date or state. Company and invoice number then narrow the
        // list to it. The query is closed before its parameters change and opened again
        // afterwards.
        lista->paramByName(QStringLiteral("eliminar_filtro_data")).setValue(1);
        for (const char *situacao :
             {"aberta", "divergente", "fechada", "advertencia", "cancelada", "denegada"})
            lista->paramByName(QString::fromLatin1(situacao)).setValue(QStringLiteral("S"));
        lista->paramByName(QStringLiteral("codigo_empresa")).setValue(CodigoEmpresa);
        lista->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(g.nota);
        lista->open();
        cabecalho->MainTable = lista;
        // Opening the list blocks the interface, so the panel is drawn again before the close,
        // which takes its own time.
        painel.repinta();
        // The invoice is already committed, so a failure of the close must not look like a failed
        // import: whatever is thrown becomes the inconsistency flag, and the steps below still
        // run.
        try {
            // The close saves the row several times: each of its messages is read once.
            const header::MensagensUmaVez umaVez;
            cabecalho->b_conferir_notaClick(B_Grava);
        } catch (...) {
            // The invoice stays as the close left it; the report says so.
            importacao.ImportadoComInconsistencias = true;
        }
    }
    const QString documento = QStringLiteral("Documento ") + NumeroNota;
    if (!g.semUsuario) {
        if (importacao.ImportadoComInconsistencias)
            ui::dialogs().message(ui::MessageKind::Warning,
                                  documento + QStringLiteral(" - Importado com inconsistências!"),
                                  ui::Buttons::Ok, QStringLiteral("Atenção"));
        else
            ui::dialogs().message(ui::MessageKind::Information,
                                  documento + QStringLiteral(" - Dados Importados com sucesso."),
                                  ui::Buttons::Ok, QStringLiteral("Informação"));
    } else if (importacao.ImportadoComInconsistencias) {
        // Caught by B_GravaClick, which adds the invoice number and, for this case, leaves out the
        // note that the invoice was saved. The throw also skips the steps below, so the form is
        // not closed here.
        throw shell::Error(QStringLiteral("Multi CTe importado com inconsistências"));
    }
    if (browse && cabecalho) {
        // As the browse's "&Altera" opens it, the import's close flag kept for the header's show.
        db::Query *lista = browse->Q_Nota_Entrada;
        header::disableExistingDocumentControls(cabecalho);
        // A missing column or an empty list counts as 0, the value of an invoice that is not a
        // return, so the header can still be opened.
        const db::Field *devolucao = lista->findField(QStringLiteral("DEVOLUCAO"));
        cabecalho->HabilitaFornecedorOuCliente(
            devolucao && !lista->isEmpty() ? devolucao->asInteger() : 0);
        cabecalho->AlteraRegistro(lista);
    }
    // Comes last, after the header has taken over the invoice, so an error in any step above
    // leaves the import form open.
    close();
}
