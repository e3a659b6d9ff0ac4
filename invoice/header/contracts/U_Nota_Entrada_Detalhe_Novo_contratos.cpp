// The expense-contract instalment and the sales-commission closing a document settles, on the
// unified header.

#include "contractsroom.h"
#include "contratossql.h"
#include <invoice/header/context/controls/headerexit.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <optional>

namespace {

// Handles the contract, instalment and commission-closing fields of the document header: lookup
// clicks, F3 and field exits fill or clear document fields from database rows. Each lookup stores
// the chosen key and then calls the matching exit handler, so a picked value and a typed one go
// through the same checks. The contract comes first, because the instalment lookup and exit need
// ID_CONTRATO, and contract, instalment lookup and commission lookup all need CODIGO_FORNECEDOR.
// Queries take the document key where the text depends on the current document.
QString contratoSql(const char *sql)
{
    return QString::fromUtf8(sql);
}

// A number field holding only blanks counts as empty, just like null: "  " trims to "" and gives
// true.
bool semValor(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

} // namespace

// Must run after the buttons and edits exist, since their pointers are dereferenced here. The
// handlers capture this, so the room has to outlive the controls that can still fire them.
void header::ContractsRoom::wireContratos()
{
    btnContrato->onClick = [this] { btnContratoClick(); };
    btnParcela->onClick = [this] { btnParcelaClick(); };
    SbtContaCorrente->onClick = [this] { SbtContaCorrenteClick(); };
    aoSair(edtContrato, [this] { edtContratoExit(); });
    aoSair(edtParcela, [this] { edtParcelaExit(); });
    aoSair(edtDataVencimento, [this] { edtDataVencimentoExit(); });
    aoSair(DBContaCorrente, [this] { DBContaCorrenteExit(); });
    teclaF3(edtContrato, btnContrato, [this] { btnContrato->click(); });
    teclaF3(edtParcela, btnParcela, [this] { btnParcela->click(); });
    // F3 clicks the commission lookup whatever its state.
    DBContaCorrente->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            SbtContaCorrenteClick();
    };
}

// Clears the contract together with the instalment data shown for it, but not
// SEQUENCIAL_TITULO_PAGAR; the empty-contract path of edtContratoExit clears that link itself.
// Callers enter edit mode first.
void header::ContractsRoom::limpaContrato()
{
    for (const char *nome : {"ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO",
                             "VENCIMENTO_PARCELA"})
        campo(nome).clear();
}

// --- the contract ----------------------------------------------------------------------------

void header::ContractsRoom::btnContratoClick()
{
    if (ui::control(edtContrato)->canFocus())
        headerForm()->setActiveControl(edtContrato);
    emEdicao();
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        limpaContrato();
        ui::refuse(ui::MessageKind::Warning, QStringLiteral("É necessário informar o fornecedor!"));
    }
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        contratoSql(contratossql::PesquisaContrato), 1, 1, 1, pgStyle::pgWordSearch, QString(),
        {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
         {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    // A null result means nothing was chosen, so the contract already in the document stays.
    if (escolhido.isNull())
        return;
    campo("ID_CONTRATO").setValue(escolhido);
    edtContratoExit();
}

// Validates the contract against the supplier, fills its description and moves on to the
// instalment. Runs both on leaving the field and after a lookup, and does nothing unless the
// document's situation is A or D.
void header::ContractsRoom::edtContratoExit()
{
    const QString s = situacao();
    if (s != QLatin1String("A") && s != QLatin1String("D"))
        return;
    emEdicao();
    db::Field &contrato = campo("ID_CONTRATO");
    // Emptying the contract also drops the linked title; otherwise the document would keep a title
    // whose contract is no longer shown.
    if (contrato.isNull()) {
        limpaContrato();
        campo("SEQUENCIAL_TITULO_PAGAR").clear();
        return;
    }
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        limpaContrato();
        ui::refuse(ui::MessageKind::Warning, QStringLiteral("É necessário informar o fornecedor!"));
    }
    db::Database &database = documento()->database();
    const db::Binds porContrato{{QStringLiteral("id_contrato"), contrato.value()}};
    // Another supplier's contract would link another supplier's title to the document.
    const std::optional<QVariantMap> dono =
        database.optionalRow(contratoSql(contratossql::FornecedorContrato), porContrato);
    // Codes are compared as numbers, so the variant type the database returns does not matter. A
    // contract for which the query finds no row passes this test and is left to the next query.
    if (dono && dono->value(QStringLiteral("codigo_fornecedor")).toDouble() !=
                    campo("CODIGO_FORNECEDOR").asFloat()) {
        limpaContrato();
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Contrato não pertence ao fornecedor da nota!"), [this] {
                       if (ui::control(edtContrato)->canFocus())
                           headerForm()->setActiveControl(edtContrato);
                   });
    }
    const std::optional<QVariantMap> pendente =
        database.optionalRow(contratoSql(contratossql::Contrato),
                             {{QStringLiteral("id_contrato"), contrato.value()},
                              {QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    // This query also depends on the document key, so it can find no row for a contract that
    // passed the supplier check; the description is then emptied while ID_CONTRATO stays.
    if (pendente)
        campo("DESCRICAO_CONTRATO").setValue(pendente->value(QStringLiteral("descricao_contrato")));
    else
        campo("DESCRICAO_CONTRATO").clear();
    if (ui::control(edtParcela)->canFocus())
        headerForm()->setActiveControl(edtParcela);
}

// --- the instalment --------------------------------------------------------------------------

void header::ContractsRoom::btnParcelaClick()
{
    if (ui::control(edtParcela)->canFocus())
        headerForm()->setActiveControl(edtParcela);
    emEdicao();
    if (campo("ID_CONTRATO").isNull()) {
        campo("NUMERO_TITULO").clear();
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("É necessário informar o contrato antes de pesquisar a "
                                  "parcela!"));
    }
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        contratoSql(contratossql::PesquisaParcela), 1, 2, 1, pgStyle::pgWordSearch, QString(),
        {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
         {QStringLiteral("id_contrato"), campo("ID_CONTRATO").value()},
         {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    if (escolhido.isNull())
        return;
    // The title key is stored before edtParcelaExit runs, which makes that handler search by title
    // instead of by number.
    campo("SEQUENCIAL_TITULO_PAGAR").setValue(escolhido);
    const std::optional<QVariantMap> titulo = documento()->database().optionalRow(
        contratoSql(contratossql::NumeroTitulo),
        {{QStringLiteral("sequencial_titulo_pagar"), escolhido}});
    // If the title has no row, the number becomes an empty string, and edtParcelaExit then treats
    // the instalment as emptied and clears the title key as well.
    campo("NUMERO_TITULO")
        .setValue(titulo ? titulo->value(QStringLiteral("numero_titulo")) : QVariant(QString()));
    edtParcelaExit();
}

// Completes the instalment's due date, number and value from the chosen title or, when there is
// none, from contract plus typed number. Like the contract exit, it acts only in situations A and
// D.
void header::ContractsRoom::edtParcelaExit()
{
    const QString s = situacao();
    if (s != QLatin1String("A") && s != QLatin1String("D"))
        return;
    emEdicao();
    auto limpaParcela = [this] {
        for (const char *nome : {"SEQUENCIAL_TITULO_PAGAR", "NUMERO_TITULO", "VALOR_TITULO"})
            campo(nome).clear();
    };
    // Blanking the number is how the user undoes a chosen title, so this test has to come before
    // the one that gives the title key precedence.
    if (semValor(campo("NUMERO_TITULO"))) {
        limpaParcela();
        return;
    }
    if (campo("ID_CONTRATO").isNull()) {
        limpaParcela();
        ui::refuse(ui::MessageKind::Warning, QStringLiteral("É necessário informar o contrato!"));
    }
    // A chosen title decides, not the number typed after it.
    const bool escolhido = !campo("SEQUENCIAL_TITULO_PAGAR").isNull();
    // These two binds serve both texts; the branches add only what the selected text needs. With
    // title 50 chosen and "7" typed, the search uses 50; with no title, " 7 " is searched as "7"
    // within the contract.
    db::Binds binds{{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                    {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}};
    if (escolhido) {
        binds.insert(QStringLiteral("sequencial_titulo_pagar"),
                     campo("SEQUENCIAL_TITULO_PAGAR").value());
    } else {
        binds.insert(QStringLiteral("id_contrato"), campo("ID_CONTRATO").value());
        binds.insert(QStringLiteral("numero_titulo"), campo("NUMERO_TITULO").asString().trimmed());
    }
    const std::optional<QVariantMap> parcela = documento()->database().optionalRow(
        contratoSql(escolhido ? contratossql::ParcelaPorTitulo : contratossql::ParcelaPorNumero),
        binds);
    if (!parcela)
        return;
    // When the policy says no, a title found by number is not linked here, so the key stays null
    // and the next exit searches by number again.
    if (policy().instalmentExitSetsTitle())
        campo("SEQUENCIAL_TITULO_PAGAR")
            .setValue(parcela->value(QStringLiteral("sequencial_titulo_pagar")));
    // The keys are the column names of the query, accents and spaces included, and both instalment
    // texts must return them. QVariantMap gives an invalid value for an unknown key instead of
    // failing, so a renamed column would silently lose its data.
    campo("VENCIMENTO_PARCELA").setValue(parcela->value(QStringLiteral("Data Vencimento")));
    campo("NUMERO_TITULO").setValue(parcela->value(QStringLiteral("Número Título")));
    campo("VALOR_TITULO").setValue(parcela->value(QStringLiteral("valor")));
}

void header::ContractsRoom::edtDataVencimentoExit()
{
    // The due-date rule applies only when contrato_despesa is 1.
    if (contrato_despesa != 1)
        return;
    const db::Field &vencimento = campo("VENCIMENTO_PARCELA");
    const db::Field &entrada = campo("DATA_ENTRADA");
    // Only the dates count, not the times: an instalment due on the 10th passes with entry on the
    // 10th and is refused with entry on the 11th. A missing entry date passes; for a missing due
    // date the policy decides.
    const bool antes = vencimento.isNull() ? policy().emptyDueDateIsEarlier()
                                           : !entrada.isNull() && vencimento.asDateTime().date() <
                                                                      entrada.asDateTime().date();
    if (antes)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Atenção! A data de entrada da nota não pode ser maior que a "
                                  "data de vencimento da parcela do título do contrato!"),
                   [this] {
                       if (ui::control(edtDataVencimento)->canFocus())
                           headerForm()->setActiveControl(edtDataVencimento);
                   });
}

// --- the commission closing ------------------------------------------------------------------

void header::ContractsRoom::SbtContaCorrenteClick()
{
    if (campo("CODIGO_FORNECEDOR").isNull()) {
        ui::dialogs().message(ui::MessageKind::Warning, QStringLiteral("Informe o Fornecedor!"),
                              ui::Buttons::Ok);
        if (DBEdit1->isEnabled() && ui::control(DBEdit1)->canFocus())
            headerForm()->setActiveControl(DBEdit1);
        return;
    }
    // Tested after the supplier, so a missing supplier is reported even when commission validation
    // is off; with it off, the click otherwise does nothing.
    if (!valida_comissao)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        contratoSql(contratossql::PesquisaFechamentoComissao), 4, 1, 1, pgStyle::pgWordSearch,
        QString(),
        {{QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    if (escolhido.isNull())
        return;
    // Edit mode starts only once something was chosen, so cancelling this lookup does not put the
    // document into editing, unlike the contract and instalment lookups.
    emEdicao();
    campo("ID_CONTA_CORRENTE_AGENTE").setValue(escolhido);
    DBContaCorrenteExit();
}

// Checks that the closing exists for this document and belongs to its supplier. There is no
// situation test here; empty text or valida_comissao being off ends it early.
void header::ContractsRoom::DBContaCorrenteExit()
{
    if (DBContaCorrente->text().trimmed().isEmpty() || !valida_comissao)
        return;
    db::Field &conta = campo("ID_CONTA_CORRENTE_AGENTE");
    // Shared rejection: warns, clears the closing and returns the focus to its field. It enters
    // edit mode itself because the handler may run on a document that is not being edited.
    auto recusa = [this, &conta](const QString &texto) {
        ui::dialogs().message(ui::MessageKind::Warning, texto, ui::Buttons::Ok);
        emEdicao();
        conta.clear();
        if (ui::control(DBContaCorrente)->canFocus())
            headerForm()->setActiveControl(DBContaCorrente);
    };
    const std::optional<QVariantMap> fechamento = documento()->database().optionalRow(
        contratoSql(contratossql::FechamentoComissao),
        {{QStringLiteral("id_conta_corrente_agente"), conta.value()},
         {QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    if (!fechamento) {
        recusa(QStringLiteral("Comissão de Fechamento inválida ou não foi fechada a comissão!"));
        // Needed because the supplier check below dereferences the row.
        return;
    }
    if (fechamento->value(QStringLiteral("codigo_fornecedor")).toDouble() !=
        campo("CODIGO_FORNECEDOR").asFloat())
        recusa(QStringLiteral("Fornecedor informado na nota diferente do representante "
                              "informado no fechamento da comissão!"));
}
