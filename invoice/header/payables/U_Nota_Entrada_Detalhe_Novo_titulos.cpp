// The payables of a document on the unified header: adding titles (the carrier's freight
// instalments, or one title through the payables host and its editor), changing and removing them,
// the grid, its menu and the buttons' states.
#include "payablesroom.h"
#include "titulossql.h"
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/tituloadiantamento.h>
#include <invoice/header/context/services/titulopagarhost.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/C_EntryGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/gridtableview.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>

#include <memory>

namespace tsql = header::titulossql;

namespace {

// Decodes an SQL text constant as UTF-8, so that accented letters in it reach the database
// unchanged.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A Null counts as 0, so the callers can compare and subtract totals and sums without testing
// them. A text that is no number also becomes 0.
double asDouble(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// Shows the message and returns. The caller stays responsible for stopping, by its own return or
// by throwing db::Abort.
void aviso(const QString &texto)
{
    ui::dialogs().message(ui::MessageKind::Warning, texto, ui::Buttons::Ok);
}

void informacao(const QString &texto)
{
    ui::dialogs().message(ui::MessageKind::Information, texto, ui::Buttons::Ok);
}

// The host of one payables action, released when the action ends, also on errors (its destructor
// clears the global first).
struct HostDaAcao
{
    std::unique_ptr<header::TituloPagarHost> host;
    HostDaAcao() : host(header::createTituloPagar(nullptr)) {}
    // Gives the host up before the scope ends. The destructor then finds an empty pointer and does
    // nothing, so calling this early is allowed, but operator-> must not be used afterwards.
    void libera() { host.reset(); }
    header::TituloPagarHost *operator->() const { return host.get(); }
};

// The host's title query opened as the header opens it: one title by key (1 only to insert).
void abreTitulos(header::TituloPagarHost &host, double chave)
{
    // The query text is handed to the form as it stands at the start of the action, before
    // gravaTituloAutomatico switches blocks in it.
    host.form()->SQL_INICIAL_Filtro = host.tituloPagar()->sql().text();
    host.empresas()->open();
    db::Query &q = *host.tituloPagar();
    // Closed first, so that the open below runs the query again with the new parameter values.
    q.close();
    q.paramByName(QStringLiteral("chave")).setValue(chave);
    q.paramByName(QStringLiteral("empresa")).setValue(0);
    // The user takes part in the selection. That is why b_modifica_vencimentoClick and
    // b_exclui_vencimentoClick read an empty result for an existing key as a missing right.
    q.paramByName(QStringLiteral("Usuario")).setValue(UsuarioAtual());
    // All three state flags are switched on, so that a title is not left out for its state.
    // Otherwise an empty result could no longer be read as a missing right.
    q.paramByName(QStringLiteral("aberto")).setValue(QStringLiteral("S"));
    q.paramByName(QStringLiteral("liquidado")).setValue(QStringLiteral("S"));
    q.paramByName(QStringLiteral("vencido")).setValue(QStringLiteral("S"));
    q.open();
}

// The editor shown by the header: no new row from it, the origin fixed.
void preparaEditor(header::TituloPagarDetalheServices &d)
{
    TF_DetailGrid2 *editor = d.editor();
    // The button, the menu item and the item's shortcut are each taken out. Hiding alone is not
    // relied on, since a key sequence left in place would be another way to ask for a new row.
    editor->B_Novo->setVisible(false);
    editor->Novo1->setVisible(false);
    editor->Novo1->setEnabled(false);
    editor->Novo1->setShortcut(QKeySequence());
    // The origin group may be missing from the editor, hence the test.
    if (d.RG_Origem) {
        d.RG_Origem->setReadOnly(true);
        d.RG_Origem->setEnabled(false);
    }
}

} // namespace

// --- reading the document -------------------------------------------------------------------

namespace {

// Reads the document's fields by name from the query's current row. It holds only a reference, so
// it must not outlive the query, but a value asked for after a save or a refresh is the current
// one. b_add_vencimentoClick relies on this: it creates the reader before saveAndEdit and reads
// the totals after it.
struct Documento
{
    db::Query &q;
    db::Field &operator()(const char *nome) const
    {
        return q.fieldByName(QString::fromLatin1(nome));
    }
};

} // namespace

// Sets up the buttons, the grid's columns, the popup menu and the query's events. It has to run
// once, before Q_Titulo_Pagar is first opened: a second call would create the columns and the menu
// again, and an open before it would miss the number formats and the button states. The lambdas
// capture this, so the room must live as long as the widgets and the query can fire.
void header::PayablesRoom::wireTitulos()
{
    b_add_vencimento->setHint(QStringLiteral("Adiciona um novo registro"));
    b_modifica_vencimento->setHint(QStringLiteral("Edita o registro corrente"));
    b_exclui_vencimento->setHint(QStringLiteral("Exclui o registro corrente"));
    b_add_vencimento->onClick = [this] { b_add_vencimentoClick(); };
    b_modifica_vencimento->onClick = [this] { b_modifica_vencimentoClick(); };
    b_exclui_vencimento->onClick = [this] { b_exclui_vencimentoClick(); };
    // the grid is its own table view
    view_Titulo_Pagar = grd_Titulo_Pagar;
    // The fields the grid shows, in column order, each with its caption.
    const struct
    {
        const char *campo;
        const char *titulo;
    } colunas[] = {
        {"DATA_VENCIMENTO", "Vencimento"}, {"NUMERO_TITULO", "Título"}, {"CIFRA", "Moeda"},
        {"MORA_DIARIA", "Mora Diária"},    {"MULTA", "Multa"},          {"VALOR_TITULO", "Valor"}};
    // The column's object name is the view's name followed by the field, such as
    // view_Titulo_PagarMULTA. The captions carry accents and are decoded as UTF-8, while the field
    // names are plain ASCII.
    for (const auto &c : colunas)
        view_Titulo_Pagar->createColumn(QStringLiteral("view_Titulo_Pagar") +
                                            QString::fromLatin1(c.campo),
                                        QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    view_Titulo_Pagar->onDblClick = [this] { view_Titulo_PagarDblClick(); };
    PopupMenu3 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu3"));
    Adiciona2 = PopupMenu3->addItem(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Modifica2 = PopupMenu3->addItem(QStringLiteral("Modifica2"), QStringLiteral("Modifica"),
                                    QKeySequence(Qt::Key_Return));
    Exclui2 = PopupMenu3->addItem(QStringLiteral("Exclui2"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Adiciona2->onClick = [this] { Adiciona2Click(); };
    Modifica2->onClick = [this] { Modifica2Click(); };
    Exclui2->onClick = [this] { Exclui2Click(); };
    ui::setPopupMenu(view_Titulo_Pagar, PopupMenu3);
    // The query's events drive the rest: the open sets the formats, each scroll sets the buttons
    // for the current row, an insert fills in defaults and a post checks the company.
    Q_Titulo_Pagar->afterOpen = [this](db::Query &q) { Q_Titulo_PagarAfterOpen(q); };
    Q_Titulo_Pagar->afterScroll = [this](db::Query &q) { Q_Titulo_PagarAfterScroll(q); };
    Q_Titulo_Pagar->afterInsert = [this](db::Query &q) { Q_Titulo_PagarAfterInsert(q); };
    Q_Titulo_Pagar->beforePost = [this](db::Query &q) { Q_Titulo_PagarBeforePost(q); };
}

// Goes through the button instead of calling its handler, so a double click does nothing while
// changing is disabled.
void header::PayablesRoom::view_Titulo_PagarDblClick()
{
    if (ui::ownEnabled(b_modifica_vencimento))
        b_modifica_vencimento->click();
}

// This and the two handlers below press the matching button. The menu's shortcuts (Insert, Return,
// Ctrl+Delete) are thereby bound by the same enabled states, and the rules for them stay in one
// place.
void header::PayablesRoom::Adiciona2Click()
{
    if (ui::ownEnabled(b_add_vencimento))
        b_add_vencimento->click();
}

void header::PayablesRoom::Modifica2Click()
{
    if (ui::ownEnabled(b_modifica_vencimento))
        b_modifica_vencimento->click();
}

void header::PayablesRoom::Exclui2Click()
{
    if (ui::ownEnabled(b_exclui_vencimento))
        b_exclui_vencimento->click();
}

// Gives the amounts grouped thousands and two decimals for display only; the stored values keep
// their precision. findField is used because a field of the list may be absent from the query's
// result, and it is then passed over.
void header::PayablesRoom::Q_Titulo_PagarAfterOpen(db::Query &q)
{
    for (const char *campo : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_TOTAL", "DESPESAS",
                              "ABATIMENTO", "DESCONTO", "MULTA", "MORA_DIARIA"})
        if (db::Field *f = q.findField(QString::fromLatin1(campo)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
}

// Fills a row inserted in the grid's own query from the document. The editor path does not come
// through here: adicionaTituloPeloHost inserts in the host's query and sets the fields itself, so
// a new default may be needed in both places.
void header::PayablesRoom::Q_Titulo_PagarAfterInsert(db::Query &q)
{
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    const Documento doc{nota};
    db::column(q, "SEQUENCIAL_TITULO_PAGAR")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_TITULO_PAGAR")));
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    db::column(q, "CODIGO_EMPRESA").setValue(doc("CODIGO_EMPRESA").value());
    db::column(q, "CODIGO_FORNECEDOR").setValue(doc("CODIGO_FORNECEDOR").value());
    db::column(q, "DATA_EMISSAO").setValue(doc("DATA_ENTRADA").value());
    db::column(q, "CODIGO_INDICE").setValue(1);
    // b_exclui_vencimentoClick branches on this letter: a title of origin M is deleted, while A
    // and T are only unlinked from the document.
    db::column(q, "ORIGEM").setValue(QStringLiteral("M"));
    db::column(q, "VALOR").setValue(doc("VALOR_TOTAL").value());
    // Written without decimals or exponent, as a large number could otherwise turn into something
    // like 1.5e+06. With NOTA_ENTRADA 120 and NUMERO_COMPLEMENTO 125 the title number becomes "120
    // a 125"; without a complement it is "120".
    const QString numero = QString::number(doc("NOTA_ENTRADA").asFloat(), 'f', 0);
    db::column(q, "NUMERO_TITULO")
        .setValue(doc("NUMERO_COMPLEMENTO").isNull()
                      ? numero
                      : numero + QStringLiteral(" a ") +
                            QString::number(doc("NUMERO_COMPLEMENTO").asFloat(), 'f', 0));
    // The bank's number takes the first number alone, never the range.
    db::column(q, "NUMERO_TITULO_BANCO").setValue(numero);
    // Takes the row the query stands on. When delivered orders are loaded, the end of this method
    // writes over this value.
    if (Q_Empenho->isActive() && !Q_Empenho->isEmpty())
        db::column(q, "CODIGO_EMPENHO")
            .setValue(Q_Empenho->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value());
    // The species follows from the document's category and company, so the document must already
    // have both.
    db::column(q, "SEQUENCIAL_ESPECIE_TITULO")
        .setValue(
            database.value(s(tsql::EspecieNovoTitulo),
                           {{QStringLiteral("sequencial_categoria_entrada"),
                             doc("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
                            {QStringLiteral("codigo_empresa"), doc("CODIGO_EMPRESA").value()}}));
    // The request's account of the first delivered order: the function answers for any order.
    db::Query &ordens = *Q_Ordem_Compra_Entregue;
    // Runs after the commitment from Q_Empenho has been set and replaces it, so the order's
    // account has precedence. first() moves the cursor of the shared orders query.
    if (ordens.isActive() && !ordens.isEmpty()) {
        ordens.first();
        db::column(q, "CODIGO_EMPENHO")
            .setValue(database.value(
                s(tsql::EmpenhoSolicitacao),
                {{QStringLiteral("numero_ordem"),
                  db::column(ordens, "NUMERO_ORDEM_COMPRA").value()},
                 {QStringLiteral("ano_ordem"), db::column(ordens, "ANO_ORDEM_COMPRA").value()}}));
    }
}

// Looks the company up again under the user's permission condition and stores the lookup's answer,
// not the value the field held. This makes the permission count at the moment of posting, whatever
// set the field before.
void header::PayablesRoom::Q_Titulo_PagarBeforePost(db::Query &q)
{
    db::Field &empresa = db::column(q, "CODIGO_EMPRESA");
    empresa.setValue(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"),
                                QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                                empresa.value(),
                                QStringLiteral("norva.permissao_empresa(codigo_empresa) = 1")));
}

// Stops the caller when the titles do not add up to the document. Only documents with a total
// other than 0, in a category whose obrigatorio_titulo_pagar is 1, are checked; the others return
// at once.
void header::PayablesRoom::Verifica_Vencimento()
{
    db::Query &nota = *browseContext()->notaEntrada();
    const Documento doc{nota};
    const double total = asDouble(doc("VALOR_TOTAL").value());
    if (total == 0 || BuscaValor(QStringLiteral("NORVA_MAT.Categoria_Nota_Entrada"),
                                 QStringLiteral("obrigatorio_titulo_pagar"),
                                 QStringLiteral("sequencial_categoria_entrada"),
                                 doc("SEQUENCIAL_CATEGORIA_ENTRADA").value())
                              .toInt() != 1)
        return;
    // Both amounts are compared as formatted text, which rounds them to two decimals. A sum such
    // as 0.1 + 0.2 is not exactly 0.3 in a double, yet both give the same text here. The same
    // texts then go into the message, so the user sees exactly the figures that differed.
    const QString formato = QStringLiteral("##,###,###,##0.00");
    const QString valorNota = ui::formatFloat(formato, total);
    const QString valorTitulos = ui::formatFloat(
        formato, asDouble(nota.database().value(
                     s(tsql::TotalVencimentos),
                     {{QStringLiteral("sequencial_nota_entrada"), documentKey()}})));
    if (valorTitulos == valorNota)
        return;
    ui::dialogs().message(ui::MessageKind::Error,
                          QStringLiteral("O total dos vencimentos ( ") + valorTitulos +
                              QStringLiteral(" ) não confere com o \r\nvalor total da nota ( ") +
                              valorNota + QStringLiteral(" ) !"),
                          ui::Buttons::Ok);
    // Has to come before the throw, as nothing after it runs. The Abort is what keeps the caller
    // from going on.
    emEdicao();
    throw db::Abort();
}

// Sets the change and remove buttons for the row just reached. controlaBotoesTitulosPagar may
// narrow these states further, so it has to be called after the query has been opened or moved.
void header::PayablesRoom::Q_Titulo_PagarAfterScroll(db::Query &q)
{
    // In situation F the buttons are left as they are, neither enabled nor disabled.
    if (situacao() == QLatin1String("F"))
        return;
    if (policy().approvalBrowseLocksTitles() && browseContext()->aprovacaoTituloPagar()) {
        b_modifica_vencimento->setEnabled(false);
        b_exclui_vencimento->setEnabled(false);
        return;
    }
    // Any value other than 0 here blocks both changing and removing.
    const bool permitido = v_credito_icms_ativo_permanente == 0;
    if (q.isActive() && !q.isEmpty()) {
        // A title tied to a tax line may be changed but not removed from here, so only the remove
        // button looks at it.
        const bool impostoRetido =
            !q.fieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).isNull();
        b_modifica_vencimento->setEnabled(permitido);
        b_exclui_vencimento->setEnabled(permitido && !impostoRetido);
    } else {
        b_modifica_vencimento->setEnabled(false);
        b_exclui_vencimento->setEnabled(false);
    }
}

// Applies the rules that hold for the whole document on top of the states per row. Value 2 of
// vObrigatorioTituloPagar disables all three buttons. Otherwise contrato_despesa 1 leaves only
// changing, and any other case keeps what the scroll event has set.
void header::PayablesRoom::controlaBotoesTitulosPagar()
{
    if (policy().neutral(Routine::controlaBotoesTitulosPagar))
        return;
    if (vObrigatorioTituloPagar == 2) {
        for (ui::SpeedButton *b : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
            b->setEnabled(false);
        return;
    }
    if (contrato_despesa != 1)
        return;
    // Changing needs a row, so the active and empty tests come first. On an inactive or empty
    // query the button ends up disabled.
    const bool comTitulos = Q_Titulo_Pagar->isActive() && !Q_Titulo_Pagar->isEmpty();
    b_add_vencimento->setEnabled(false);
    b_exclui_vencimento->setEnabled(false);
    b_modifica_vencimento->setEnabled(comTitulos && v_credito_icms_ativo_permanente == 0);
}

// The policy can switch this routine off on its own, and controlaBotoesTitulosPagar has a switch
// of its own. The buttons are touched only when neither is neutral.
void header::PayablesRoom::aplicaRegrasTitulosPagar()
{
    if (policy().neutral(Routine::aplicaRegrasTitulosPagar))
        return;
    controlaBotoesTitulosPagar();
}

// --- adding ------------------------------------------------------------------------------------

void header::PayablesRoom::b_add_vencimentoClick()
{
    // The steps below depend on their order: checks, saving the document, commitments, advances,
    // then the sum of what is covered, and only then new titles. Each sum is read from the
    // database, so it must follow the step that can change it.
    if (!ui::ownEnabled(b_add_vencimento))
        return;
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    const Documento doc{nota};
    // The distribution per item and the retained taxes must allow new titles.
    verificaDivergenciaRateioItem();
    // A false answer ends the action before anything is saved.
    if (!Valida_GeracaoTitPagar_ImpostosRetidos(documentKey().toDouble()))
        return;
    // The document is saved first.
    flag = QStringLiteral("Adiciona");
    // The titles refer to the document by its key and their amounts come from its total, so it has
    // to be stored before either is used.
    saveAndEdit();
    const QVariant chaveNota = documentKey();
    const db::Binds porNota{{QStringLiteral("sequencial_nota_entrada"), chaveNota}};
    // The commitments of the typed supplier.
    Q_Empenho->close();
    // The supplier is taken from the text in the edit. An empty edit is bound as Null, not as 0,
    // because 0 would be a code to search for.
    const QString fornecedorDigitado = DBEdit1->text().trimmed();
    Q_Empenho->paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(fornecedorDigitado.isEmpty() ? QVariant()
                                               : QVariant(fornecedorDigitado.toDouble()));
    Q_Empenho->open();
    // Open advances are offered while the document is not covered.
    const double valorTotal = asDouble(doc("VALOR_TOTAL").value());
    // The picker may link advances to the document, so what the titles cover is summed again after
    // it, by a different text that leaves out the retained taxes.
    if (valorTotal > asDouble(database.value(s(tsql::ValorVinculado), porNota)))
        mostraTitulosAdiantamento();
    // What titles already cover, against the document's total.
    const double vinculado =
        asDouble(database.value(s(tsql::ValorVinculadoSemImpostoRetido), porNota));
    // A document without value and without titles gets its own message. With a total of 0 and
    // something already linked, the next test answers instead.
    if (vinculado == 0 && valorTotal == 0) {
        aviso(QStringLiteral("Atenção! Não é possível adicionar título, pois o valor total da "
                             "nota é igual a zero!"));
        return;
    }
    if (valorTotal < vinculado) {
        aviso(QStringLiteral("Atenção! Não é possível adicionar título, pois a somatória dos "
                             "títulos é superior ao valor total da nota!"));
        return;
    }
    // For a total of 1000.00 with 400.00 covered, 600.00 remains; with 60.00 of retained taxes,
    // titles for 540.00 are still to be made. When the taxes use up the remainder, the block below
    // is skipped without a message and only the list is refreshed.
    const double restante = valorTotal - vinculado;
    // The retained taxes.
    const double retido = asDouble(database.value(s(tsql::ImpostoRetido), porNota));
    // Titles only for what is left after them.
    if (ArredondaDecimais(2, restante) - ArredondaDecimais(2, retido) > 0) {
        // The company the titles are booked to.
        const QVariant empresaNota = doc("CODIGO_EMPRESA").value();
        // Found in three steps: the parameters of the current company, then the billing setup of
        // the document's company, then the current company itself. The first two ask about
        // different companies when the user works on another company's document.
        QVariant empresaLocal;
        if (auto p = database.optionalRow(s(tsql::EmpresaLocalParametros),
                                          {{QStringLiteral("codigo_empresa"), EmpresaAtual()}}))
            empresaLocal = p->value(QStringLiteral("codigo_empresa_local_tit_pagar"));
        // True both when there is no parameter row and when the row holds Null, so either case
        // moves on to the next source.
        if (empresaLocal.isNull()) {
            if (auto p = database.optionalRow(s(tsql::EmpresaLocalCobranca),
                                              {{QStringLiteral("codigo_empresa"), empresaNota}}))
                empresaLocal = p->value(QStringLiteral("codigo_empresa_local"));
        }
        if (empresaLocal.isNull())
            empresaLocal = EmpresaAtual();
        // Without a supplier, the customer's supplier row.
        QVariant fornecedor = doc("CODIGO_FORNECEDOR").value();
        // A supplier code of Null or 0 means that the document is on a customer. The title still
        // needs a supplier, so the customer must also exist as one.
        if (fornecedor.isNull() || fornecedor.toDouble() == 0) {
            const QVariant cliente = doc("CODIGO_CLIENTE").value();
            if (!database.optionalRow(s(tsql::ClienteFornecedor),
                                      {{QStringLiteral("codigo_cliente"), cliente}})) {
                aviso(QStringLiteral("Atenção! Este cliente não é um fornecedor!"));
                throw db::Abort();
            }
            // The customer's code itself is used as the supplier code; the row found above only
            // proves that it exists.
            fornecedor = cliente;
        }
        // A carrier's automatic freight titles, else the payment condition's instalments.
        reopenByKey(Q_VerificaTransportadora);
        // The amounts travel unrounded. geraParcelasFrete rounds each of them before subtracting,
        // and adicionaTituloPeloHost subtracts them as they are.
        const NovosTitulos novos{restante, retido, empresaLocal, fornecedor};
        // The same query, just reopened, also holds one row per instalment, which
        // geraParcelasFrete walks through.
        if (Q_VerificaTransportadora->fieldByName(QStringLiteral("gera_titulo_frete_auto"))
                .asInteger() != 0)
            geraParcelasFrete(novos);
        else
            adicionaTituloPeloHost(novos);
    }
    // The list of titles follows.
    editor().MainTable = &nota;
    // Reopened even when no title was added, because the advance picker may have changed the list.
    reopenByKey(Q_Titulo_Pagar);
    habilitaDesabilitaCampos();
}

// Offers the party's advances for linking. The picker is opened first and shown only if it found
// titles, so the user never gets an empty dialog. It is destroyed when the method ends.
void header::PayablesRoom::mostraTitulosAdiantamento()
{
    db::Query &nota = *browseContext()->notaEntrada();
    std::unique_ptr<header::TituloAdiantamentoServices> picker(
        header::createTituloAdiantamento(*this));
    QVariant cnpj = nota.fieldByName(QStringLiteral("CGC_FORNECEDOR")).value();
    // A blank tax id counts as missing. Only the policy decides whether the customer's id then
    // stands in for it; without that, the picker searches with the blank value.
    if (policy().advancePickerFallsBackToCustomer() && cnpj.toString().trimmed().isEmpty())
        cnpj = nota.fieldByName(QStringLiteral("CGC_CLIENTE")).value();
    picker->abre(cnpj, nota.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    if (picker->temTitulos())
        picker->mostra();
}

// Leaves the numbering to a database block, which gets the document's key, the company's
// complement setting and the complement number, and hands the text back through a parameter. Both
// ways of adding titles use it, so their numbers follow the same rule.
QString header::PayablesRoom::numeroTitulo()
{
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    const std::optional<QVariantMap> complemento = database.optionalRow(
        s(tsql::ComplementoTitulo), {{QStringLiteral("codigo_empresa"),
                                      nota.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    db::Params params;
    params.add(QStringLiteral("P_SEQUENCIAL_NOTA_ENTRADA"), db::DataType::Float,
               db::ParamDirection::Input, documentKey());
    // Without a parameter row for the company the setting goes in as Null.
    params.add(QStringLiteral("P_COMPLEMENTO_TITULO"), db::DataType::String,
               db::ParamDirection::Input,
               complemento ? complemento->value(QStringLiteral("complemento_titulo")) : QVariant());
    params.add(QStringLiteral("p_numero_complemento"), db::DataType::Float,
               db::ParamDirection::Input,
               nota.fieldByName(QStringLiteral("NUMERO_COMPLEMENTO")).value());
    db::Param &numero = params.add(QStringLiteral("P_COMPLEMENTO_TITULO_NUMERO"),
                                   db::DataType::String, db::ParamDirection::InputOutput);
    // The parameter works in both directions, so it is sent explicitly as Null and holds the
    // block's answer afterwards.
    numero.clear();
    database.runBlock(s(tsql::SP_ComplementoTitulo), &params);
    return params.byName(QStringLiteral("P_COMPLEMENTO_TITULO_NUMERO")).value().toString();
}

// The instalments of the carrier's rule, all in one unit. The withheld amount comes off the
// document's remainder once: the rule's shares are taken of R - W and the last instalment takes
// what the earlier ones left, so the titles add up to R - W.
void header::PayablesRoom::geraParcelasFrete(const NovosTitulos &novos)
{
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    const Documento doc{nota};
    // The category must give the user a title species.
    if (!database.optionalRow(s(tsql::EspecieCategoria),
                              {{QStringLiteral("sequencial_categoria_entrada"),
                                doc("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
                               {QStringLiteral("usuario"), UsuarioAtual().trimmed().toUpper()}})) {
        // The document is already saved at this point; the Abort stops only the creation of
        // titles, before the unit is opened.
        aviso(QStringLiteral(
            "Espécie de Título não permitida para o usuário! Por favor, verifique!"));
        throw db::Abort();
    }
    // The instalments of the condition, one unit.
    const double base = ArredondaDecimais(2, novos.restante) - ArredondaDecimais(2, novos.retido);
    const QDateTime entrada = doc("DATA_ENTRADA").asDateTime();
    // Sums the shares handed out so far. It is needed for the last instalment alone.
    double acumulado = 0;
    {
        // Everything up to the commit belongs together. An exception in any instalment leaves the
        // block before the commit, so a partial set of titles is not committed.
        db::SaveScope unit(database);
        db::Query &regra = *Q_VerificaTransportadora;
        // With a base of 100.00 and three instalments at 33.33 percent, the first two get 33.33
        // each and the last 100.00 - 66.66 = 33.34. The row whose numero equals ultima_parcela
        // must therefore come after the others, and its own percentage is not read.
        for (regra.first(); !regra.eof(); regra.next()) {
            const int numero = db::column(regra, "numero").asInteger();
            const int ultima = db::column(regra, "ultima_parcela").asInteger();
            // Fetched ahead of the insert, since the cost block below needs the same key.
            const double chave = ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_TITULO_PAGAR"));
            // The due date by the instalment's days.
            const QDateTime vencimento =
                entrada.addDays(db::column(regra, "dias_vencimento").asInteger());
            // Each share by its percentage; the last takes what is left.
            double valor;
            // A single instalment has numero 1 and ultima_parcela 1, so it goes straight to the
            // else branch and takes the whole base.
            if (ultima != numero) {
                valor =
                    ArredondaDecimais(2, db::column(regra, "percentual").asFloat() * base / 100);
                acumulado += valor;
            } else {
                // Rounded again because subtracting doubles can leave a tiny remainder beyond the
                // cents.
                valor = ArredondaDecimais(2, base - acumulado);
            }
            // The title row.
            Q_GeraTituloPagar->close();
            // Both due dates start out equal. The title number is asked for anew for each
            // instalment, after the earlier ones have been inserted in this unit.
            const db::Binds titulo{
                {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave},
                {QStringLiteral("CODIGO_FORNECEDOR"), novos.fornecedor},
                {QStringLiteral("DATA_EMISSAO"), entrada},
                {QStringLiteral("DATA_VENCIMENTO_ORIGINAL"), vencimento},
                {QStringLiteral("DATA_VENCIMENTO"), vencimento},
                {QStringLiteral("VALOR"), valor},
                {QStringLiteral("NUMERO_TITULO"), numeroTitulo()},
                {QStringLiteral("CODIGO_EMPRESA"), doc("CODIGO_EMPRESA").value()},
                {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()},
                {QStringLiteral("CODIGO_EMPRESA_LOCAL"), novos.empresaLocal}};
            // Only the query's SQL text is used; the statement runs directly on the database,
            // inside the unit.
            database.exec(Q_GeraTituloPagar->sql().text(), titulo);
            // Its cost block; the first of several instalments may be approved by the criterion.
            const bool aprova =
                db::column(regra, "criterio_aprovacao_parcelas").asString() == QLatin1String("S") &&
                numero == 1 && ultima > 1;
            // The approving text is chosen only for the first instalment of several with criterion
            // S: number 1 of 3 qualifies, while 2 of 3 and a sole instalment take the plain text.
            database.runBlock(s(aprova ? tsql::GeraCustoTituloAprovando : tsql::GeraCustoTitulo),
                              db::Binds{{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()},
                                        {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
        }
        unit.commit();
    }
    reopenByKey(Q_Titulo_Pagar);
    Q_Titulo_Pagar->last();
}

// Prepares one title in the payables host, lets the user complete it in the modal editor and, if
// it was stored beforehand, removes it when the editor is left unsaved. The species check comes
// first, so a user without one is turned away before a host is created.
void header::PayablesRoom::adicionaTituloPeloHost(const NovosTitulos &novos)
{
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    const Documento doc{nota};
    const QString usuario = UsuarioAtual().trimmed().toUpper();
    // The category must give the user a title species.
    const std::optional<QVariantMap> especie = database.optionalRow(
        s(tsql::EspecieCategoria), {{QStringLiteral("sequencial_categoria_entrada"),
                                     doc("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
                                    {QStringLiteral("usuario"), usuario}});
    // A missing row and a species of 0 are treated alike: the company's default species for this
    // user is the second chance, and only when that is missing too is the user refused.
    if (!especie || asDouble(especie->value(QStringLiteral("sequencial_especie_titulo"))) == 0) {
        if (!database.optionalRow(
                s(tsql::EspecieDefault),
                {{QStringLiteral("codigo_empresa"), doc("CODIGO_EMPRESA").value()},
                 {QStringLiteral("usuario"), usuario}})) {
            ui::refuse(
                ui::MessageKind::Error,
                QStringLiteral("Espécie de Título não permitida para o usuário! Verifique!"));
        }
    }
    // The number suggested from the occurrence reports.
    QString sugerido;
    // List 70 is cleared before it is filled, as keys of an earlier addition would otherwise take
    // part in the search for the due date.
    LimpaClausulaIn(70);
    if (!Q_BO->isActive())
        reopenByKey(Q_BO);
    // The occurrence reports have precedence; the delivered orders are consulted only when there
    // are no reports. With neither, the suggestion stays empty.
    if (!Q_BO->isEmpty()) {
        for (Q_BO->first(); !Q_BO->eof(); Q_BO->next())
            InsereClausulaIn(70, Q_BO->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
        BuscaVencimentoPedido(0, sugerido);
    } else if (Q_Ordem_Compra_Entregue->isActive() && !Q_Ordem_Compra_Entregue->isEmpty()) {
        BuscaVencimentoPedido(1, sugerido);
    }
    // The payables editor over a new title.
    HostDaAcao host;
    abreTitulos(*host.host, 1);
    host->titulo = true;
    db::Query &titulo = *host->tituloPagar();
    titulo.insert();
    // The document's keys.
    db::column(titulo, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    db::column(titulo, "CODIGO_EMPRESA").setValue(doc("CODIGO_EMPRESA").value());
    db::column(titulo, "CODIGO_EMPRESA_LOCAL").setValue(novos.empresaLocal);
    // The financial parameters of the company at the entry date.
    const QDateTime entrada = doc("DATA_ENTRADA").asDateTime();
    // The query depends on the title's company and the entry date, so it is closed, bound and
    // opened again for each new title.
    Q_ParametrosFinanceiro->close();
    Q_ParametrosFinanceiro->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(db::column(titulo, "CODIGO_EMPRESA").value());
    Q_ParametrosFinanceiro->paramByName(QStringLiteral("data_entrada")).setValue(entrada);
    Q_ParametrosFinanceiro->open();
    double desconto = 0;
    double taxaDesconto = 0;
    // The contractual rate is looked up only if the company has this switched on. Otherwise both
    // discount figures stay 0 and the title gets none.
    if (database
            .value(s(tsql::GeraDescontoAcordo),
                   {{QStringLiteral("codigo_empresa"), doc("CODIGO_EMPRESA").value()}})
            .toInt() == 1) {
        reopenByKey(Q_TaxaDescontoContratual);
        if (!Q_TaxaDescontoContratual->isEmpty() &&
            !Q_TaxaDescontoContratual->fieldByName(QStringLiteral("DESCONTO_CONTRATUAL"))
                 .isNull()) {
            taxaDesconto =
                Q_TaxaDescontoContratual->fieldByName(QStringLiteral("DESCONTO_CONTRATUAL"))
                    .asFloat();
            // The amount only decides whether there is a discount; the title stores the rate. A
            // total of 0.10 at 2 percent rounds to 0.00, so no discount is written.
            desconto =
                ArredondaDecimais(2, asDouble(doc("VALOR_TOTAL").value()) * taxaDesconto / 100);
        }
    }
    // The due date: the minimum days of the parameters when there are.
    QDateTime vencimento = entrada;
    // Without a row, or with minimum days of 0 or less, the entry date itself stays the due date.
    if (!Q_ParametrosFinanceiro->isEmpty() &&
        Q_ParametrosFinanceiro->fieldByName(QStringLiteral("dias_minimo_vencimento")).asFloat() > 0)
        vencimento =
            Q_ParametrosFinanceiro->fieldByName(QStringLiteral("data_vencimento")).asDateTime();
    if (!sugerido.isEmpty()) {
        InsereDataVencimentoTitulo = QStringLiteral("S");
        // The format must match the one BuscaVencimentoPedido writes. A text that cannot be read
        // falls back to today's date on this machine.
        QDate data = QDate::fromString(sugerido, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            data = QDate::currentDate();
        // The suggestion may only postpone the due date. With 15/03 from the parameters, a
        // suggested 10/03 changes nothing, while 20/03 is taken.
        if (QDateTime(data, QTime(0, 0)) > vencimento)
            vencimento = QDateTime(data, QTime(0, 0));
    } else {
        // Emptied, so that a mark left by an earlier title does not apply to this one.
        InsereDataVencimentoTitulo.clear();
    }
    // The title's fields from the document.
    db::column(titulo, "CODIGO_FORNECEDOR").setValue(novos.fornecedor);
    db::column(titulo, "DATA_EMISSAO").setValue(entrada);
    db::column(titulo, "DATA_VENCIMENTO_ORIGINAL").setValue(vencimento);
    db::column(titulo, "DATA_VENCIMENTO").setValue(vencimento);
    db::column(titulo, "ORIGEM").setValue(QStringLiteral("M"));
    // The proposed amount is everything not yet covered, less the retained taxes: 600.00 - 60.00
    // gives 540.00.
    db::column(titulo, "VALOR").setValue(novos.restante - novos.retido);
    db::column(titulo, "NUMERO_TITULO_BANCO").setValue(QStringLiteral("."));
    const QVariant empenho = Q_Empenho->isEmpty()
                                 ? QVariant()
                                 : Q_Empenho->fieldByName(QStringLiteral("CODIGO_EMPENHO")).value();
    // No commitment is stored as 0, not as Null.
    db::column(titulo, "CODIGO_EMPENHO").setValue(empenho.isNull() ? QVariant(0) : empenho);
    db::column(titulo, "CODIGO_INDICE").setValue(doc("CODIGO_INDICE").value());
    // A discount of the condition.
    if (desconto > 0) {
        // The field receives the percentage, so the discount type, where the query has one, is set
        // to "%" along with it.
        db::column(titulo, "DESCONTO").setValue(taxaDesconto);
        if (db::Field *tipo = titulo.findField(QStringLiteral("DESC_TIPO_DESCONTO")))
            tipo->setValue(QStringLiteral("%"));
        const QDateTime servidor(DataHoraServidor().date(), QTime(0, 0));
        // The later of the server's date and the due date, so the discount does not start out
        // expired when the due date has already passed.
        db::column(titulo, "DATA_DESCONTO").setValue(servidor > vencimento ? servidor : vencimento);
    }
    // Index and title number.
    if (db::Field *indice = titulo.findField(QStringLiteral("DESCRICAO_INDICE")))
        indice->setValue(nota.findField(QStringLiteral("DESCRICAO_INDICE"))
                             ? doc("DESCRICAO_INDICE").value()
                             : QVariant());
    db::column(titulo, "NUMERO_TITULO").setValue(numeroTitulo());
    // A display field the query may not have. The name is looked up by the title's supplier, which
    // can be the customer's code and so differ from the document's supplier.
    if (db::Field *razao = titulo.findField(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")))
        razao->setValue(BuscaValor(QStringLiteral("NORVA_MAT.Fornecedor"),
                                   QStringLiteral("Razao_Social"),
                                   QStringLiteral("Codigo_Fornecedor"), novos.fornecedor));
    // Stored at once when the configuration inserts titles automatically.
    QVariant inseridoAntes;
    if (LeConfiguracao(QStringLiteral("insere_titulo_automatico_nf")).toInt() == 1) {
        // A title of 0 or less is not stored automatically. The pending insert is dropped and
        // inseridoAntes stays Null, so the clean-up after the editor has nothing to remove.
        if (db::column(titulo, "VALOR").asFloat() <= 0) {
            titulo.cancel();
        } else {
            inseridoAntes = gravaTituloAutomatico(*host.host);
        }
    }
    // The editor, modal.
    header::TituloPagarDetalheServices &detalhe = *host->detalhe();
    detalhe.AtivaOuDesativa = true;
    // Reset before the editor is shown, because its value is read after the editor closes.
    detalhe.nao_gravou = false;
    preparaEditor(detalhe);
    // Control returns here only when the user closes the editor, so the host has to stay alive
    // until then.
    detalhe.editor()->showModal();
    // Stored before the editor opened: leaving the editor unsaved takes it away again.
    if (!inseridoAntes.isNull() && detalhe.nao_gravou) {
        // The cost rows go before the title they refer to, and both in one unit, so that neither
        // is left without the other.
        db::SaveScope unit(database);
        const db::Binds porTitulo{{QStringLiteral("sequencial_titulo_pagar"), inseridoAntes}};
        database.exec(s(tsql::ExcluiCustoTitulo), porTitulo);
        database.exec(s(tsql::ExcluiTitulo), porTitulo);
        unit.commit();
    }
    host.libera();
}

// The automatic post of a new title: the title, the distribution its post regenerates and, when
// that left none, the document's own cost row, in one unit. Returns the title's key.
QVariant header::PayablesRoom::gravaTituloAutomatico(header::TituloPagarHost &host)
{
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    db::Query &titulo = *host.tituloPagar();
    // Kept from before the post, since the query is closed and reopened on this key below.
    const QVariant chave = titulo.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    {
        db::SaveScope unit(database);
        // The order matters: the row is posted and sent to the database, then aposAplicar
        // regenerates the distribution, and only then can the cost rows be counted. Counting
        // earlier would find none and add the document's own row as well.
        titulo.post();
        titulo.applyUpdates();
        host.aposAplicar();
        const QVariant inicio = LeConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
        const QVariant entrada = nota.fieldByName(QStringLiteral("DATA_ENTRADA")).value();
        const db::Binds porTitulo{{QStringLiteral("sequencial_titulo_pagar"), chave},
                                  {QStringLiteral("sequencial_nota_entrada"), documentKey()}};
        // The cost row is added only from the configured start date on, with the day itself
        // included, for a document with a positive total and a title that still has no cost row. A
        // missing date on either side skips it. Only the days are compared, so the time of entry
        // plays no part.
        if (!inicio.isNull() && !entrada.isNull() &&
            entrada.toDateTime().date() >= inicio.toDateTime().date() &&
            asDouble(nota.fieldByName(QStringLiteral("VALOR_TOTAL")).value()) > 0 &&
            database.value(s(tsql::LinhasCustoTitulo),
                           {{QStringLiteral("sequencial_titulo_pagar"), chave}})
                    .toInt() == 0)
            database.exec(s(tsql::InsereCustoTitulo), porTitulo);
        // The query's pending changes are settled within the unit, just before it commits.
        titulo.commitUpdatesInUnit(unit);
        unit.commit();
    }
    titulo.close();
    // The query was opened on key 1 for the insert. It is now pointed at the stored title, and its
    // SQL is changed while it is closed.
    titulo.paramByName(QStringLiteral("chave")).setValue(chave);
    AlternaBlocosSQL(titulo, {QStringLiteral("CRITERIO-01")}, true);
    titulo.open();
    // Left in edit mode, so the editor works on the stored row instead of inserting a second one.
    titulo.edit();
    return chave;
}

// --- the suggested due date ---------------------------------------------------------------------

void header::PayablesRoom::BuscaVencimentoPedido(int FromOrders, QString &Vencimento)
{
    // Emptied first, since an empty text is how the caller learns that there is no suggestion.
    Vencimento.clear();
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    // The issue date is what the texts receive as data_vencimento, so the parameter's name does
    // not tell where its value comes from.
    const QVariant emissao = nota.fieldByName(QStringLiteral("DATA_EMISSAO")).value();
    // The names must be in lower case here, because the lookup below lowers the parameter's name
    // before searching.
    const db::Binds binds{{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                          {QStringLiteral("data_vencimento"), emissao},
                          {QStringLiteral("codigo_empresa"),
                           nota.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}};
    // Runs one text and returns the first column of its first row as a date text. No row and a
    // Null both give an empty text, which lets the caller try the next source.
    auto primeira = [&database, &binds](const char *sql) -> QString {
        db::Query q(database);
        q.setSql(QString::fromUtf8(sql));
        // Each text takes just the values it names, so the three texts can share one list although
        // their parameters differ.
        for (db::Param &p : q.params())
            p.setValue(binds.value(p.name().toLower()));
        q.open();
        if (q.isEmpty() || q.fields().at(0)->isNull())
            return {};
        return q.fields().at(0)->asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // Value 1 asks the delivered orders and, if they give no date, the minimum days. Any other
    // value asks the orders collected in list 70 and has no second source.
    if (FromOrders == 1) {
        Vencimento = primeira(tsql::VencimentoOrdens);
        if (Vencimento.isEmpty())
            Vencimento = primeira(tsql::VencimentoDiasMinimos);
    } else {
        Vencimento = primeira(tsql::VencimentoPedidos);
    }
}

// --- changing ------------------------------------------------------------------------------------

void header::PayablesRoom::b_modifica_vencimentoClick()
{
    // The test for a row is needed here, because the key of the title is read from the current
    // one.
    if (!ui::ownEnabled(b_modifica_vencimento) || !Q_Titulo_Pagar->isActive() ||
        Q_Titulo_Pagar->isEmpty())
        return;
    db::Query &nota = *browseContext()->notaEntrada();
    flag = QStringLiteral("Modifica");
    importacao().FechamentoViaImportacao = false;
    {
        // The payables editor over the chosen title.
        HostDaAcao host;
        abreTitulos(
            *host.host,
            Q_Titulo_Pagar->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asFloat());
        // A title the user cannot see is a title they cannot change.
        if (host->tituloPagar()->isEmpty()) {
            informacao(
                QStringLiteral("Usuário não possui direitos para alterar este vencimento !"));
        } else {
            // A closed document's title opens read-only.
            header::TituloPagarDetalheServices &detalhe = *host->detalhe();
            preparaEditor(detalhe);
            // This local hides the helper s() for the rest of the block, so an SQL text cannot be
            // converted with it here.
            const QString s = situacao();
            if (s == QLatin1String("C") || s == QLatin1String("F") || s == QLatin1String("R")) {
                detalhe.v_nota_entrada_fechado = true;
            } else {
                // An open document's title is also read-only when the carrier's rule creates its
                // titles, as those amounts come from the rule.
                reopenByKey(Q_VerificaTransportadora);
                detalhe.v_nota_entrada_fechado =
                    Q_VerificaTransportadora->fieldByName(QStringLiteral("gera_titulo_frete_auto"))
                        .asInteger() == 1;
            }
            // The host's own change button opens the editor, so everything set on detalhe has to
            // be in place before this click.
            host->botaoAltera()->click();
        }
    }
    // The list of titles follows.
    editor().MainTable = &nota;
    // Reopened after the host is gone, so the grid shows what the editor stored.
    reopenByKey(Q_Titulo_Pagar);
}

// --- removing ------------------------------------------------------------------------------------

void header::PayablesRoom::b_exclui_vencimentoClick()
{
    if (!ui::ownEnabled(b_exclui_vencimento) || !Q_Titulo_Pagar->isActive() ||
        Q_Titulo_Pagar->isEmpty())
        return;
    // Enabled again by the rule, also after an error
    b_exclui_vencimento->setEnabled(false);
    // Its destructor runs on each way out of the method, including an early return, a No to the
    // question and an exception. The button comes back only if titles are left.
    struct Reabilita
    {
        header::PayablesRoom &h;
        ~Reabilita()
        {
            if (h.Q_Titulo_Pagar->isActive() && !h.Q_Titulo_Pagar->isEmpty())
                h.b_exclui_vencimento->setEnabled(h.v_credito_icms_ativo_permanente == 0);
        }
    } reabilita{*this};
    db::Query &nota = *browseContext()->notaEntrada();
    db::Database &database = nota.database();
    // A carrier's automatic freight titles go together.
    reopenByKey(Q_VerificaTransportadora);
    if (Q_VerificaTransportadora->fieldByName(QStringLiteral("gera_titulo_frete_auto"))
            .asInteger() != 0) {
        // The selected row plays no part here: the block removes by the document's key, and the
        // method ends without opening a host.
        db::SaveScope unit(database);
        database.runBlock(Q_ExcluirTitulos->sql().text(),
                          db::Binds{{QStringLiteral("sequencial_nota_entrada"), documentKey()}});
        unit.commit();
        reopenByKey(Q_Titulo_Pagar);
        return;
    }
    // Origin and key are read while the grid still stands on the chosen row; reopening the query
    // would lose them.
    const QString origem = Q_Titulo_Pagar->fieldByName(QStringLiteral("ORIGEM")).asString();
    const QVariant chave =
        Q_Titulo_Pagar->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    // Origins A and T skip this branch and are unlinked further down, while the rest are deleted
    // through the payables host.
    if (origem != QLatin1String("A") && origem != QLatin1String("T")) {
        // A tax line's title.
        const QVariant tributacao =
            Q_Titulo_Pagar->fieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).value();
        // The removed title's company, read before it goes.
        const QVariant empresa =
            Q_Titulo_Pagar->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        // Declared outside the block because it is needed after the host has been released.
        bool visivel = false;
        {
            HostDaAcao host;
            abreTitulos(*host.host, chave.toDouble());
            visivel = !host->tituloPagar()->isEmpty();
            if (!visivel) {
                informacao(
                    QStringLiteral("Usuário não possui direitos para excluir este vencimento !"));
            } else {
                // Set before the removal, so that it is in effect when the editor deletes the
                // grid's current row.
                host->v_origem = QStringLiteral("O");
                host->detalhe()->editor()->ExcluiRegistro(Q_Titulo_Pagar);
            }
        }
        // Runs after the removal, with the tax line and company saved from the removed row. When
        // the user had no right to the title nothing was deleted, and then only the policy makes
        // it run. A Null company is passed as 0.
        if (visivel || policy().taxUpdateAfterEveryRemoval())
            database.runBlock(
                s(tsql::AtualizaImpostoTitulo),
                db::Binds{{QStringLiteral("p_sequencial_nota_entrada"), documentKey()},
                          {QStringLiteral("p_seq_tributacao_entrada"), tributacao},
                          {QStringLiteral("p_codigo_empresa"),
                           empresa.isNull() ? QVariant(0) : empresa}});
        editor().MainTable = &nota;
        reopenByKey(Q_Titulo_Pagar);
        habilitaDesabilitaCampos();
        return;
    }
    // An advance is unlinked after a question.
    if (origem == QLatin1String("A") && policy().unlinkAsksForAdvance() &&
        ui::dialogs().message(
            ui::MessageKind::Confirmation,
            QStringLiteral("Deseja DESVINCULAR o título de adiantamento da Nota?"),
            ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    {
        // Origin T gets here without a question, and so does A when the policy does not ask. Both
        // statements share one unit, so the title and its due-date entry are unlinked together or
        // not at all.
        db::SaveScope unit(database);
        const db::Binds binds{{QStringLiteral("sequencial_titulo_pagar"), chave},
                              {QStringLiteral("sequencial_nota_entrada"), documentKey()}};
        database.exec(s(tsql::DesvinculaTitulo), binds);
        database.exec(s(tsql::DesvinculaVencimento), binds);
        unit.commit();
    }
    reopenByKey(Q_Titulo_Pagar);
}
