// The tax nature of the tax tab and the apportionment table of the financial tab.
#include "natureroom.h"
#include "naturezasql.h"

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>

#include <QDate>

#include <optional>

// Spaces around the number are accepted and nothing else is: " 5102 " gives 5102, while "5.102",
// "abc", an empty text and a number too large for qlonglong give nothing. Callers then skip the
// database, so such text never reaches a numeric bind.
std::optional<qlonglong> header::NatureRoom::numeroDigitado(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Builds controls at fixed positions inside Panel8 and the strip of the financial tab, which must
// exist already. Each wire method is called after the controls it touches are created, since it
// assigns handlers through their pointers.
void header::NatureRoom::wireNatureza()
{
    SpeedButton1 = new ui::SpeedButton(Panel8, QStringLiteral("SpeedButton1"));
    SpeedButton1->setCaption(QStringLiteral("..."));
    SpeedButton1->setBounds(152, 4, 24, 22);
    // Makes room for the lookup button, which ends at 152 + 24 = 176.
    Label32->setLeft(182);
    b_gera_tributacao = new ui::SpeedButton(Panel8, QStringLiteral("b_gera_tributacao"));
    b_gera_tributacao->setCaption(QStringLiteral("Processar"));
    b_gera_tributacao->setBounds(486, 4, 80, 22);
    wireNaturezaImpostos();

    Label38 = new ui::Label(pnDistribuicaoFinanceiraTopo, QStringLiteral("Label38"));
    Label38->setCaption(QStringLiteral("Tabela"));
    Label38->setBounds(120, 8, 40, 16);
    Edit2 = new ui::Edit(pnDistribuicaoFinanceiraTopo, QStringLiteral("Edit2"));
    Edit2->setBounds(162, 4, 60, 22);
    SpeedButton2 =
        new ui::SpeedButton(pnDistribuicaoFinanceiraTopo, QStringLiteral("SpeedButton2"));
    SpeedButton2->setCaption(QStringLiteral("..."));
    SpeedButton2->setBounds(224, 4, 24, 22);
    Label39 = new ui::Label(pnDistribuicaoFinanceiraTopo, QStringLiteral("Label39"));
    Label39->setBounds(254, 8, 258, 16);
    SpeedButton3 =
        new ui::SpeedButton(pnDistribuicaoFinanceiraTopo, QStringLiteral("SpeedButton3"));
    SpeedButton3->setCaption(QStringLiteral("Aplicar"));
    SpeedButton3->setHint(QStringLiteral("Incluir a Distribuição Financeira com base na Tabela"));
    SpeedButton3->setBounds(516, 4, 70, 22);
    wireTabelaRateio();
}

void header::NatureRoom::wireTabelaRateio()
{
    Edit2->onExit = [this] { Edit2Exit(); };
    Edit2->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) { Edit2KeyDown(key); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
}

// --- nature of operation ------------------------------------------------------------------------

void header::NatureRoom::wireNaturezaImpostos()
{
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    Edit1->onExit = [this] { Edit1Exit(); };
    Edit1->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) { Edit1KeyDown(key); };
}

// The text is read before the list is replaced and put back afterwards, so a refill does not lose
// what was typed. The closing Edit1Exit runs the full check on that text, so this call can also
// end in a message and db::Abort.
void header::NatureRoom::Lista_Natureza(QObject *)
{
    const QString texto = Edit1->text();
    db::Query q(documento()->database());
    q.setSql(QString::fromUtf8(header::naturezasql::NaturezasDaNota));
    q.paramByName(QStringLiteral("nota")).setValue(documentKey());
    q.open();
    QStringList naturezas;
    for (q.first(); !q.eof(); q.next())
        naturezas << q.fields().at(0)->asString();
    Edit1->setItems(naturezas);
    Edit1->setText(texto);
    Edit1Exit();
}

void header::NatureRoom::Edit1Exit()
{
    const QString texto = Edit1->text();
    // The button follows the text alone and is set before any check. An empty text stops here,
    // leaving the name and the tax lines as they were; "0" disables the button too but still goes
    // on to the lookup.
    b_gera_tributacao->setEnabled(!texto.isEmpty() && texto != QLatin1String("0"));
    if (texto.isEmpty())
        return;
    db::Query *nota = documento();
    const bool marcaDivergencia = policy().natureRefusalMarksDivergence();
    const bool focavel = ui::control(Edit1)->canFocus();
    // Shows the message and then normally throws db::Abort. It returns only when the policy marks
    // divergences and Edit1 cannot take the focus; the code after the call then keeps running and
    // the tax lines are still reopened. Callers must therefore not assume that a refusal ends the
    // method.
    auto recusa = [&](const QString &mensagem, bool abreImpostos) {
        ui::dialogs().message(ui::MessageKind::Error, mensagem, ui::Buttons::Ok);
        if (marcaDivergencia) {
            encontrouDivergencia = true;
            if (!focavel)
                return;
            // The tax tab is brought forward before the focus goes to Edit1. Only the out-of-state
            // refusal asks for it.
            if (abreImpostos)
                PageControl1->setActivePage(TabSheetImpostos);
        }
        if (focavel)
            headerForm()->setActiveControl(Edit1);
        throw db::Abort();
    };
    // A text that is no number names no nature.
    const std::optional<qlonglong> cfop = numeroDigitado(texto);
    // A text that is no number skips the query and ends as an unknown CFOP, just like a number
    // without a row.
    const std::optional<QVariantMap> natureza =
        cfop ? nota->database().optionalRow(QString::fromUtf8(naturezasql::Natureza),
                                            {{QStringLiteral("CODIGO_NATUREZA_OPERACAO"), *cfop}})
             : std::nullopt;
    if (!natureza) {
        recusa(QStringLiteral("CFOP inexistente !"), false);
    } else {
        const QString tipo = natureza->value(QStringLiteral("tipo_natureza")).toString();
        const QString ufEmpresa = campo("UF_EMPRESA").asString();
        const QString ufParte = campo("UF_CLIENTE_FORNECEDOR").asString();
        const bool exterior = ufParte == QLatin1String("EX");
        // The kind of nature must match the two states: equal states need "DE", a party in "EX"
        // needs "EI", and two different states need "FE". With a company in SP, a party in SP
        // takes "DE" and one in MG takes "FE". A freight document, or a company whose configured
        // country is 5860, skips the comparison and only needs the nature to exist.
        if (campo("EH_FRETE").asInteger() == 0 && configInt("CODIGO_PAIS_EMPRESA") != 5860) {
            if (ufEmpresa == ufParte && tipo != QLatin1String("DE"))
                recusa(
                    QStringLiteral("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!"),
                    false);
            else if (exterior && tipo != QLatin1String("EI"))
                recusa(QStringLiteral(
                           "Não pode utilizar esta CFOP, pois não é Exportação/Importação !"),
                       false);
            else if (ufEmpresa != ufParte && tipo != QLatin1String("FE") && !exterior)
                recusa(QStringLiteral("Não pode utilizar esta CFOP, pois não é Fora do Estado!"),
                       true);
        }
        Label32->setCaption(natureza->value(QStringLiteral("nome")).toString());
    }
    // Closed first so that the reopening runs with the new frete value.
    Q_Grid_Tributacao->close();
    Q_Grid_Tributacao->paramByName(QStringLiteral("frete")).setValue(campo("EH_FRETE").value());
    reopenByKey(Q_Grid_Tributacao);
    // The masks are set after the reopening, when the result's fields are there to be found; a
    // column the result lacks is passed over. Amounts show two decimals and the rate four.
    for (const auto &[nome, mascara] : {std::pair{"Base_Calculo", "#,###,###,##0.00"},
                                        std::pair{"Imposto_Creditado", "#,###,###,##0.00"},
                                        std::pair{"Aliquota", "#,###,###,##0.0000"}}) {
        if (db::Field *f = Q_Grid_Tributacao->findField(QString::fromLatin1(nome)))
            f->setDisplayFormat(QString::fromLatin1(mascara));
    }
}

void header::NatureRoom::Edit1KeyDown(int &key)
{
    if (key == Qt::Key_F3 && SpeedButton1->isEnabled())
        SpeedButton1Click();
}

QString header::NatureRoom::textoEdit1()
{
    // Empty while the layout has no Edit1, so a caller need not test for the control.
    return Edit1 ? Edit1->text() : QString();
}

// resultado is the position of the column handed back and campoPadrao that of the description: 2
// and 1 for the natures, 1 and 2 for the tables. Reordering the columns of either SELECT means
// changing these numbers in the callers.
QVariant header::NatureRoom::pesquisa(QWidget *caixa, const char *sql, int resultado,
                                      int campoPadrao, const QVariantMap &binds)
{
    if (ui::control(caixa)->canFocus())
        headerForm()->setActiveControl(caixa);
    return F_PesquisaGlobal5->Open(QString::fromUtf8(sql), resultado, campoPadrao, 1,
                                   pgStyle::pgWordSearch, QString(), binds);
}

void header::NatureRoom::SpeedButton1Click()
{
    // A freight document takes any entry nature; the others the kind the states make.
    QVariant tipo;
    if (campo("EH_FRETE").asInteger() != 1) {
        const QString ufParte = campo("UF_CLIENTE_FORNECEDOR").asString();
        if (campo("UF_EMPRESA").asString() == ufParte)
            tipo = QStringLiteral("DE");
        else if (ufParte == QLatin1String("EX"))
            tipo = QStringLiteral("EI");
        else
            tipo = QStringLiteral("FE");
    }
    // tipo stays Null for a freight document, which switches off the filter on the kind in
    // PesquisaNatureza. The three kinds offered here follow the same state rule that Edit1Exit
    // enforces.
    const QVariant escolhido = pesquisa(Edit1, naturezasql::PesquisaNatureza, 2, 1,
                                        {{QStringLiteral("tipo_natureza"), tipo}});
    if (escolhido.isNull())
        return;
    // The chosen code goes through the same checks as a typed one, so picking from the list does
    // not bypass a refusal.
    Edit1->setText(escolhido.toString());
    Edit1Exit();
}

// --- apportionment table ------------------------------------------------------------------------

void header::NatureRoom::Edit2Exit()
{
    const std::optional<qlonglong> id = numeroDigitado(Edit2->text());
    const std::optional<QVariantMap> tabela =
        id ? documento()->database().optionalRow(QString::fromUtf8(naturezasql::TabelaRateio),
                                                 {{QStringLiteral("ID_TABELA_RATEIO"), *id}})
           : std::nullopt;
    Label39->setCaption(tabela ? tabela->value(QStringLiteral("descricao")).toString() : QString());
}

void header::NatureRoom::Edit2KeyDown(int &key)
{
    if (key == Qt::Key_F3 && SpeedButton2->isEnabled())
        SpeedButton2Click();
}

void header::NatureRoom::SpeedButton2Click()
{
    const QVariant escolhido = pesquisa(Edit2, naturezasql::PesquisaTabelaRateio, 1, 2);
    if (escolhido.isNull())
        return;
    Edit2->setText(escolhido.toString());
    Edit2Exit();
}

void header::NatureRoom::SpeedButton3Click()
{
    // An entry on the very day the cost system starts is accepted, because only the dates are
    // compared, not the times. If either date is missing the comparison is skipped.
    const QVariant inicio = inicioSistemaCusto();
    const db::Field &entrada = campo("DATA_ENTRADA");
    if (!inicio.isNull() && !entrada.isNull() && inicio.toDate() > entrada.asDateTime().date())
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Data de Entrada menor que a Data do Sistema de Custo!!!"));
    // The document is saved before the table is looked at, so a click with an empty Edit2 still
    // saves it. The procedure called below receives only the document's key, so pending edits have
    // to be stored first.
    if (emEdicaoOuInsercao())
        saveAndEdit();
    if (Edit2->text().isEmpty())
        return;
    // A table id that is no number names no table: nothing is asked nor written.
    const std::optional<qlonglong> id = numeroDigitado(Edit2->text());
    // The block below dereferences id, so this branch relies on ui::refuse not returning.
    if (!id) {
        Label39->setCaption(QString());
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Tabela de rateio inválida!"));
    }
    // The question names the table by Label39's text, which Edit2Exit fills when the box is left.
    if (!ui::confirm(
            QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") +
            Label39->caption() + QStringLiteral("?")))
        return;
    // The block ends in COMMIT, so a later rollback cannot take the distribution back. The grid is
    // read again because the rows were written behind its dataset.
    documento()->database().runBlock(
        QString::fromUtf8(naturezasql::IncluirNotaEntradaCusto),
        db::Binds{{QStringLiteral("p_id_tabela_rateio"), *id},
                  {QStringLiteral("p_sequencial_nota_entrada"), documentKey()}});
    reopenByKey(Q_DistribuicaoCusto);
}
