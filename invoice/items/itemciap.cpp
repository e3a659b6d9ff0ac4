// The CIAP credit of an item's asset and its monthly instalments: the credit of one unit, the
// number of instalments (48 in an acquisition, chosen in a transfer), the generation by the
// database, the instalments' grid and the check the item's save and the editor's close make.

#include "itemciapsql.h"
#include "itemeditor.h"

#include <invoice/header/items/itemeventssql.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <invoice/header/context/controls/headerexit.h>

namespace items {

namespace {

// Shared by the value column and its footer, so that the instalments and their sum are shown
// alike.
const QString kFormatoParcela = QStringLiteral("R$ ,0.000;-R$ ,0.000");
constexpr int kParcelasAquisicao = 48;

QString valorCiap(double valor)
{
    return ui::formatFloat(QStringLiteral("#,##0.00"), valor);
}

/// Ends the check however it ends: every run of it makes the next one check.
struct ValidaAoFim
{
    // Refers to the editor's own flag, so the destructor sets it on an early return and on an
    // exception as well.
    bool &valida;
    ~ValidaAoFim() { valida = true; }
};

} // namespace

// Finds the page's controls and prepares the instalment query and its grid. The controls, the
// update object and the data source must already exist under the editor. The handlers are attached
// last, after the list and the columns are filled.
void ItemEditor::wireCiap()
{
    cbGerarCIAP = findChild<ui::DBCheckBox *>(QStringLiteral("cbGerarCIAP"));
    DBValorCredito = findChild<ui::DBEdit *>(QStringLiteral("DBValorCredito"));
    cbNumeroParcela = findChild<ui::DBComboBox *>(QStringLiteral("cbNumeroParcela"));
    edtValorParcela = findChild<ui::CalcEdit *>(QStringLiteral("edtValorParcela"));
    dbeValorOriginalCiap = findChild<ui::DBEdit *>(QStringLiteral("dbeValorOriginalCiap"));
    bGerarParcelas = findChild<ui::SpeedButton *>(QStringLiteral("bGerarParcelas"));
    cxgCiap = findChild<ui::GridTableView *>(QStringLiteral("cxgCiap"));
    Q_CiapBem = findChild<db::Query *>(QStringLiteral("Q_CiapBem"), Qt::FindDirectChildrenOnly);

    // The leading empty entry makes an index equal to its number of instalments: index 48 is 48
    // and index 0 is no choice. The handlers below use itemIndex directly as the count, so this
    // entry must stay first.
    QStringList numeros{QString()};
    for (int n = 1; n <= kParcelasAquisicao; ++n)
        numeros << QString::number(n);
    cbNumeroParcela->setItems(numeros);
    cbNumeroParcela->setMaxVisibleItems(13);
    edtValorParcela->setDisplayFormat(QStringLiteral(",0.000"));

    Q_CiapBem->setSql(QString::fromUtf8(ciapsql::Q_CiapBem));
    auto *upd =
        findChild<db::UpdateSql *>(QStringLiteral("upd_CiapBem"), Qt::FindDirectChildrenOnly);
    // Only a modify statement is given, in keeping with rows that can be changed but neither added
    // nor removed here.
    upd->setModifySql(QString::fromUtf8(ciapsql::ParcelaModifica));
    Q_CiapBem->setCachedUpdates(true);
    Q_CiapBem->setUpdateObject(upd);
    // The rows are the generation's: none is added or removed here.
    Q_CiapBem->beforeInsert = [](db::Query &) { throw db::Abort(); };
    Q_CiapBem->beforeDelete = [](db::Query &) { throw db::Abort(); };
    Q_CiapBem->afterOpen = [](db::Query &q) {
        q.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(kFormatoParcela);
    };
    // Updates are cached, so a posted row would otherwise wait for a later write; this sends it as
    // soon as it is posted.
    Q_CiapBem->afterPost = [](db::Query &q) { q.writePendingNow(); };

    cxgCiap->setDataSource(findChild<db::DataSource *>(QStringLiteral("DS_CiapBem")));
    // These columns identify the instalment and stay read-only. The value column is created apart
    // because cbGerarCIAPClick and edicaoValorCiap switch its editing on and off.
    for (const auto &[campo, titulo, largura] :
         {std::tuple{"NUMERO_PARCELA", "Parcela", 60}, std::tuple{"ANO", "Ano", 60},
          std::tuple{"MES", "Mês", 50}})
        cxgCiap
            ->createColumn(QStringLiteral("cxgCiap") + QLatin1String(campo), QLatin1String(campo),
                           QString::fromUtf8(titulo), largura)
            ->setReadOnly(true);
    cxgCiap
        ->createColumn(QStringLiteral("cxgCiapVALOR"), QStringLiteral("VALOR"),
                       QStringLiteral("Valor"), 120)
        ->setFooter(ui::FooterKind::Sum, kFormatoParcela);
    cxgCiap->setFooterVisible(true);
    cxgCiap->setReadOnly(false);
    // The grid starts disabled; cbGerarCIAPClick enables it once the box is checked on an item
    // being edited.
    cxgCiap->setEnabled(false);

    // The box also "clicks" when its column is loaded: only the user's clicks on the shown
    // editor run the handler (the show runs it itself), none while the editor is hidden or
    // being destroyed.
    cbGerarCIAP->onClick = [this] {
        if (isVisible())
            cbGerarCIAPClick(cbGerarCIAP);
    };
    DBValorCredito->onEnter = [this] { DBValorCreditoEnter(DBValorCredito); };
    header::aoSair(DBValorCredito, [this] { DBValorCreditoExit(DBValorCredito); });
    cbNumeroParcela->onChange = [this] { cbNumeroParcelaChange(cbNumeroParcela); };
    cbNumeroParcela->onExit = [this] { cbNumeroParcelaExit(cbNumeroParcela); };
    bGerarParcelas->onClick = [this] { bGerarParcelasClick(bGerarParcelas); };
}

// Reads the instalments again for the current item row and the document's entry date. The query is
// closed first so that the new parameters take effect on opening.
void ItemEditor::reabreCiap()
{
    db::Query &linha = linhaDoItem();
    Q_CiapBem->close();
    Q_CiapBem->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .setValue(linha.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value());
    Q_CiapBem->paramByName(QStringLiteral("DATA_AQUISICAO"))
        .setValue(documento("DATA_ENTRADA").value());
    Q_CiapBem->open();
}

// Brings the page in line with the box. Checked on an item being edited, it shows the controls,
// sets the number of instalments and loads the grid; in any other case it hides and closes them.
// The stored values are zeroed only in the second case, and only under the further conditions
// tested there.
void ItemEditor::cbGerarCIAPClick(QObject *)
{
    // A read-only document's item is not being edited, though its row may be in edit.
    const bool editando = itemAlterado() && !documentoSomenteLeitura();
    // Anything other than T follows the acquisition path below, with its fixed count.
    const bool transferencia = vOperacaoControlePatrimonial == QLatin1String("T");
    auto *valor = cxgCiap->columnByField(QStringLiteral("VALOR"));
    if (cbGerarCIAP->isChecked() && editando) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{DBValorCredito, dbeValorOriginalCiap, bGerarParcelas})
            mostraComRotulo(w, true);
        cxgCiap->setEnabled(true);
        // In a transfer the user picks the count and may edit the single values, so the count is
        // left blank for that choice. Otherwise the count is fixed at 48, the fields for choosing
        // are hidden and the values are locked.
        if (transferencia) {
            mostraComRotulo(cbNumeroParcela, true);
            mostraComRotulo(edtValorParcela, true);
            if (valor->isReadOnly())
                valor->setReadOnly(false);
            item("NUMERO_PARCELA_CIAP_BEM").clear();
        } else {
            for (QWidget *w : std::initializer_list<QWidget *>{cbNumeroParcela, edtValorParcela,
                                                               dbeValorOriginalCiap})
                mostraComRotulo(w, false);
            if (!valor->isReadOnly())
                valor->setReadOnly(true);
            item("NUMERO_PARCELA_CIAP_BEM").setAsFloat(kParcelasAquisicao);
        }
        reabreCiap();
    } else {
        for (QWidget *w :
             std::initializer_list<QWidget *>{DBValorCredito, cbNumeroParcela, edtValorParcela,
                                              dbeValorOriginalCiap, bGerarParcelas})
            mostraComRotulo(w, false);
        edtValorParcela->setValue(0.0);
        // Without the tag at 1, or on an item that is not being edited, unchecking merely hides
        // the page; the stored credit and instalments are left alone.
        if (cbGerarCIAP->tag() == 1 && editando) {
            // The zeroed item and the deletion of its instalments are stored together, inside
            // the unit that is open, if any.
            db::SaveScope unidade(MainTable->database());
            item("GERAR_CIAP_BEM").setAsFloat(0);
            // The credit before and after is noted here as DBValorCreditoEnter and
            // DBValorCreditoExit do, because this change does not pass through that edit.
            valorBaseCiapOld = item("VALOR_BASE_CIAP_BEM").asFloat();
            item("VALOR_BASE_CIAP_BEM").setAsFloat(0);
            valorBaseCiapNew = 0;
            item("VALOR_ORIGINAL_CIAP_BEM").setAsFloat(0);
            item("NUMERO_PARCELA_CIAP_BEM").setAsFloat(0);
            gravaItemSemEventos();
            excluirCiapItem(item("SEQUENCIAL_ITEM_ENTRADA").asFloat());
            // Comes after both writes, so an exception from either of them leaves the unit without
            // reaching the commit.
            unidade.commit();
        }
        Q_CiapBem->close();
        cxgCiap->setEnabled(false);
    }
    if (editando)
        Base_Depreciacao_Bem();
}

// Notes the credit on entry; DBValorCreditoExit recalculates only if the value on leaving differs
// from it.
void ItemEditor::DBValorCreditoEnter(QObject *)
{
    valorBaseCiapOld = item("VALOR_BASE_CIAP_BEM").asFloat();
}

// Keeps the number of instalments and the original value consistent with the credit. A credit of
// 4800 with no count gets 48 instalments and an original value of 4800; a null or zero credit
// clears the count.
void ItemEditor::DBValorCreditoExit(QObject *)
{
    db::Field &credito = item("VALOR_BASE_CIAP_BEM");
    db::Field &numero = item("NUMERO_PARCELA_CIAP_BEM");
    if (!credito.isNull() && credito.asFloat() != 0) {
        if (numero.isNull() || numero.asFloat() == 0)
            numero.setAsFloat(kParcelasAquisicao);
    } else if (!numero.isNull()) {
        numero.clear();
    }
    valorBaseCiapNew = credito.asFloat();
    // Tested after the count has been settled above, so a count just defaulted to 48 also copies
    // the credit.
    if (!numero.isNull() && numero.asFloat() == kParcelasAquisicao)
        item("VALOR_ORIGINAL_CIAP_BEM").setValue(credito.value());
    // The shown instalment belongs to the former credit, so it is reset. In a transfer
    // cbNumeroParcelaChange works it out again from the chosen count; otherwise it stays 0 until
    // bGerarParcelasClick fills it.
    if (valorBaseCiapOld != valorBaseCiapNew) {
        edtValorParcela->setValue(0.0);
        Base_Depreciacao_Bem();
        if (vOperacaoControlePatrimonial == QLatin1String("T"))
            cbNumeroParcelaChange(cbNumeroParcela);
    }
}

void ItemEditor::cbNumeroParcelaChange(QObject *)
{
    const int numero = cbNumeroParcela->itemIndex();
    // The index is the count: a credit of 4800 at index 48 gives 100. No selection or the empty
    // entry gives 0 and avoids the division.
    edtValorParcela->setValue(numero > 0 ? item("VALOR_BASE_CIAP_BEM").asFloat() / numero : 0.0);
}

// With 48 instalments the original value equals the credit and its edit is locked. With another
// count the edit is opened for typing.
void ItemEditor::cbNumeroParcelaExit(QObject *)
{
    const bool quarentaEOito = cbNumeroParcela->itemIndex() == kParcelasAquisicao;
    habilitaBranco(dbeValorOriginalCiap, !quarentaEOito);
    if (!itemAlterado())
        return;
    db::Field &original = item("VALOR_ORIGINAL_CIAP_BEM");
    db::Field &credito = item("VALOR_BASE_CIAP_BEM");
    // A value still equal to the credit is taken as the copy made for 48 instalments and reset to
    // 0, while a different one is kept. Thus, going from 48 to 36 with both at 4800 leaves an
    // original value of 0.
    if (quarentaEOito)
        original.setValue(credito.value());
    else if (original.asFloat() == credito.asFloat())
        original.setAsFloat(0);
}

// Checks the count and the credit, saves the item, has the database generate the instalments and
// loads them. The save comes before the block because the block is given the item's key and has to
// find the current row stored.
void ItemEditor::bGerarParcelasClick(QObject *)
{
    if (!controleAquisicaoOuTransferencia())
        return;
    if (cbNumeroParcela->itemIndex() <= 0)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral(
                       "O número de parcelas do CIAP deve ser informado. Por favor verifique!"));
    if (item("VALOR_BASE_CIAP_BEM").isNull() || item("VALOR_BASE_CIAP_BEM").asFloat() <= 0)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral(
                       "O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!"));
    gravaItemSemEventos();
    const double credito = item("VALOR_BASE_CIAP_BEM").asFloat();
    const double numero = item("NUMERO_PARCELA_CIAP_BEM").asFloat();
    // An instalment value typed in a transfer is passed on as it is. A zero or hidden one is
    // replaced by the plain division, unrounded: 1000 over 48 gives 20.8333...
    if (edtValorParcela->valueOr(0) == 0 || edtValorParcela->isHidden())
        edtValorParcela->setValue(credito / numero);
    MainTable->database().runBlock(
        QString::fromUtf8(ciapsql::GerarParcelas),
        db::Binds{
            {QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), item("SEQUENCIAL_ITEM_ENTRADA").asFloat()},
            {QStringLiteral("NUMERO_PARCELAS"), numero},
            {QStringLiteral("VALOR_CREDITO"), credito},
            {QStringLiteral("VALOR_PARCELA"), edtValorParcela->valueOr(0)}});
    gravaItemSemEventos();
    reabreCiap();
    // Leaves the first instalment in edit, ready for its value to be changed; an empty result has
    // no row to put in edit.
    if (!Q_CiapBem->isEmpty()) {
        Q_CiapBem->first();
        Q_CiapBem->edit();
    }
}

void ItemEditor::edicaoValorCiap()
{
    // Set only when it changes: a changed column lays the grid out again.
    auto *valor = cxgCiap->columnByField(QStringLiteral("VALOR"));
    // The values can be edited only in a transfer, and not while the document's situation is F.
    const bool somenteLeitura = situacaoDocumento() == QLatin1String("F") ||
                                vOperacaoControlePatrimonial != QLatin1String("T");
    if (valor->isReadOnly() != somenteLeitura)
        valor->setReadOnly(somenteLeitura);
}

// Returns true when the caller may go on and false when it must stop, after telling the user why
// in the checks below. The tests run from coarse to fine: instalments exist, their number matches,
// their sum matches the credit.
bool ItemEditor::validaSomaParcelaCIAPBem()
{
    // Returns before the guard exists, so this way out leaves validaBaseCiap as it was.
    if (!responde(QStringLiteral("validaSomaParcelaCIAPBem"), {}))
        return false;
    const bool validar = validaBaseCiap;
    // A false flag therefore skips the check for one run only; the next run checks again unless
    // the flag is cleared once more.
    ValidaAoFim fim{validaBaseCiap};
    if (!controleAquisicaoOuTransferencia())
        return true;
    // Done before the flag is looked at, so the grid shows the stored instalments even when the
    // check itself is skipped.
    reabreCiap();
    db::Query &linha = linhaDoItem();
    if (!validar || linha.fieldByName(QStringLiteral("GERAR_CIAP_BEM")).asFloat() != 1)
        return true;
    if (Q_CiapBem->isEmpty()) {
        ui::showInformation(
            QStringLiteral("As parcelas do CIAP não foram geradas. \n"
                           "Por favor, verifique na aba CIAP dentro da aba Patrimônio!"));
        return false;
    }
    if (Q_CiapBem->recordCount() !=
        linha.fieldByName(QStringLiteral("NUMERO_PARCELA_CIAP_BEM")).asFloat()) {
        ui::showInformation(QStringLiteral(
            "A quantidade de parcelas do CIAP não confere com o número de parcelas informado. \n"
            "Por favor, verifique na aba CIAP dentro da aba Patrimônio!"));
        return false;
    }
    // The statement carries the total as a column of its rows, so the current row is enough and
    // the grid's position is not disturbed by a loop.
    const double soma = Q_CiapBem->fieldByName(QStringLiteral("TOTAL_PARCELAS")).asFloat();
    const double credito = linha.fieldByName(QStringLiteral("VALOR_BASE_CIAP_BEM")).asFloat();
    // Compared at four decimals although the message shows two: 48 instalments of 20.8333 add up
    // to 999.9984 and do not match a credit of 1000, even if both are displayed as the same
    // amount.
    if (Redonda(soma, 4) == Redonda(credito, 4))
        return true;
    ui::showInformation(QStringLiteral("A Soma das parcelas do CIAP (R$ ") + valorCiap(soma) +
                        QStringLiteral(") não confere com o valor do Crédito (R$ ") +
                        valorCiap(credito) +
                        QStringLiteral("). \nPor favor, verifique os valores na aba CIAP dentro "
                                       "da aba Patrimônio!"));
    return false;
}

// Deletes by the item's key through the document's database rather than MainTable's, and takes the
// key as an argument, so it does not depend on the row the editor stands on.
void ItemEditor::excluirCiapItem(double sequencialItemEntrada)
{
    // No commit of its own: the item's delete or the box's unit that calls it carries it.
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    nota->database().exec(QString::fromUtf8(header::itemeventssql::ExcluiCiapItem),
                          {{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), sequencialItemEntrada}});
}

} // namespace items
