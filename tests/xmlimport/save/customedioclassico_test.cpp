// The classic mapping form's average-cost refresh after its save, as it finds the screens: the
// classic browse on screen with the classic header it made, invoice 1 of three items stored with
// a spoilt unit cost. The costs, the browse's company box and its list are read as the user sees
// them and the rows back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/browse/U_Nota_Entrada.h>
#include <shell/U_Library.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Invoice 1 of company 1 (products 160, discount 16) with three items whose saves pass the item
// checks, each cost spoilt to 999: the discount's shares make them 4.50, 18.00 and 5.40. Invoice
// 2, listed beside it, has other totals (1000, discount 500), which would give other costs.
const char *const kNota = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0;
UPDATE norva_mat.nota_entrada SET total_produtos = 160, descontos = 16, despesas_acessorias = 0
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.nota_entrada SET total_produtos = 1000, descontos = 500 WHERE sequencial_nota_entrada = 2;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Boi gordo')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, valor_mercadoria, valor_unitario, codigo_natureza_operacao,
       codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis)
VALUES (961, 1, 501, 7, 10, 50, 999, 1102, '000', '49', '72'),
       (962, 1, 501, 7, 4, 80, 999, 1102, '000', '49', '72'),
       (963, 1, 501, 7, 5, 30, 999, 1102, '000', '49', '72');
)SQL";

const char *const kRecalculados = "961:4.50 962:18.00 963:5.40";
const char *const kComoGravados = "961:999.00 962:999.00 963:999.00";

class CustoMedioClassico : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kNota));
        acceptItemTaxes();
        m_form = ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>();
        m_form->NumeroNota = QStringLiteral("120");
        m_form->geraCustoMedio = true;
    }
    void TearDown() override
    {
        delete m_form.data();
        fechaBrowse();
        HeaderScreen::TearDown();
    }

    /// The classic browse on screen, as the import finds it, with the header it makes.
    void abreBrowse()
    {
        fechaBrowse();
        m_browse = ui::createForm<TF_Nota_Entrada>(nullptr);
        showAndActivate(m_browse);
        F_Nota_Entrada = m_browse;
    }
    void fechaBrowse()
    {
        F_Nota_Entrada = nullptr;
        delete m_browse.data();
    }
    /// The user picks the company box's row that reads name.
    void escolheEmpresa(const QString &name)
    {
        ui::DBLookupComboBox *box = m_browse->Combo_Empresa;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).contains(name))
                return chooseItem(box, i);
        ADD_FAILURE() << "no company " << name.toStdString();
    }
    /// The user clicks the list's row of invoice key.
    void clicaNota(double key)
    {
        db::Query &q = *m_browse->Q_Nota_Entrada;
        const int chave = q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).index();
        for (int row = 0; row < q.recordCount(); ++row)
            if (q.valueAt(row, chave).toDouble() == key)
                return clickCell(m_browse->DBGrid1, row, 0);
        ADD_FAILURE() << "invoice " << key << " not listed";
    }
    /// The company box's rows as it shows them.
    QString empresas() const
    {
        QStringList s;
        for (int i = 0; i < m_browse->Combo_Empresa->count(); ++i)
            s << m_browse->Combo_Empresa->itemText(i);
        return s.join(QLatin1String(" | "));
    }
    /// The listed invoices' keys, the one the list stands on in brackets.
    QString lista() const
    {
        db::Query &q = *m_browse->Q_Nota_Entrada;
        const int chave = q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).index();
        QStringList s;
        for (int row = 0; row < q.recordCount(); ++row) {
            const QString k = q.valueAt(row, chave).toString();
            s << (row + 1 == q.recNo() ? u'[' + k + u']' : k);
        }
        return s.join(u',');
    }
    /// The stored unit costs of invoice 1's items.
    QString custos()
    {
        return value(QStringLiteral("SELECT string_agg(sequencial_item_entrada || ':' || "
                                    "round(valor_unitario, 2), ' ' ORDER BY "
                                    "sequencial_item_entrada) FROM norva_mat.item_entrada WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    /// The stored totals of invoices 1 and 2, which the refresh only reads.
    QString totais()
    {
        return value(QStringLiteral("SELECT string_agg(sequencial_nota_entrada || ':' || "
                                    "total_produtos || '/' || descontos, ' ' ORDER BY "
                                    "sequencial_nota_entrada) FROM norva_mat.nota_entrada WHERE "
                                    "sequencial_nota_entrada IN (1, 2)"))
            .toString();
    }

    QPointer<TF_Nota_Entrada> m_browse;
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3> m_form;
};

// With a tax credited every item's cost is computed again on its own invoice, wherever the user
// left the list, which then stands on the invoice. Opened from the invoice screen, the box keeps
// only the session's company and the list shows that company's invoices; otherwise both stay as
// the user left them. An invoice the list does not hold, even read again, is refused with nothing
// written; without a tax credited nothing is touched.
TEST_F(CustoMedioClassico, RefreshesTheItemsOnTheirOwnInvoice)
{
    const QString naoListada =
        QStringLiteral("A nota de entrada 120 não está na lista de notas de entrada: o custo "
                       "médio unitário dos itens não foi recalculado.");
    const struct
    {
        const char *name;
        bool geraCustoMedio;
        bool telaChamada;
        const char *empresa;  // the company the user picks in the box
        const char *empresas; // the box afterwards; empty: as it was
        const char *lista;    // the list afterwards
        bool recusada;
        const char *custos;
    } cases[] = {
        {"from the browse", true, false, "Um", "", "[1],11,9,5,4,2", false, kRecalculados},
        {"from the invoice screen", true, true, "Dois", "( 01) Frigorífico Um", "[1],11,9,5,4,2",
         false, kRecalculados},
        {"the list on another company", true, false, "Dois", "", "[6],3", true, kComoGravados},
        {"no tax credited", false, true, "Dois", "", "[6],3", false, kComoGravados},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET valor_unitario = 999"));
        abreBrowse();
        escolheEmpresa(QString::fromUtf8(c.empresa));
        // the list left on an invoice of other totals
        if (QLatin1String(c.empresa) == QLatin1String("Um"))
            clicaNota(2);
        const QString antes = empresas();
        m_browse->telaChamadaNotaEntrada = c.telaChamada;
        m_form->geraCustoMedio = c.geraCustoMedio;
        F_Nota_Entrada_Detalhe->solicita_boletim_ocorrencia = 1;
        QString erro;
        try {
            m_form->atualizaDadosCustoMedioUnitario(1);
        } catch (const shell::Error &e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, c.recusada ? naoListada : QString());
        const QString empresasDepois = *c.empresas ? QString::fromUtf8(c.empresas) : antes;
        EXPECT_EQ(empresas(), empresasDepois);
        EXPECT_EQ(lista(), QString::fromUtf8(c.lista));
        EXPECT_EQ(custos(), QString::fromUtf8(c.custos));
        EXPECT_EQ(F_Nota_Entrada_Detalhe->solicita_boletim_ocorrencia,
                  c.geraCustoMedio && !c.recusada ? 0 : 1);
        EXPECT_EQ(totais(), QStringLiteral("1:160.00/16.00 2:1000.00/500.00"));
        // the box as the browse shows it again
        m_browse->hide();
        showAndActivate(m_browse);
        EXPECT_EQ(empresas(), empresasDepois);
    }
}

// The refresh is one unit: an item its checks refuse (after its box) or the database refuses
// raises out, and every item keeps the cost it had, those re-posted before it too.
TEST_F(CustoMedioClassico, AFailingItemLeavesEveryItemAsStored)
{
    const struct
    {
        const char *name;
        const char *sql;
        const char *aviso; // the refusal's box
        const char *erro;  // the database's message
    } cases[] = {
        {"refused by its checks",
         "UPDATE norva_mat.item_entrada SET uf_desembaraco = 'EX' WHERE sequencial_item_entrada = "
         "963",
         "UF do desembaraço deve ser diferente de EX!", nullptr},
        {"refused by the database",
         "CREATE FUNCTION norva_mat.custo_bloqueado() RETURNS trigger LANGUAGE plpgsql AS $$ "
         "BEGIN RAISE EXCEPTION 'Custo bloqueado'; END $$;"
         "CREATE TRIGGER custo_bloqueado BEFORE UPDATE OF valor_unitario ON norva_mat.item_entrada "
         "FOR EACH ROW WHEN (NEW.sequencial_item_entrada = 963) EXECUTE FUNCTION "
         "norva_mat.custo_bloqueado()",
         nullptr, "Custo bloqueado"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(c.sql));
        abreBrowse();
        if (c.aviso)
            dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.aviso));
        QString erro;
        bool levantou = false;
        try {
            m_form->atualizaDadosCustoMedioUnitario(1);
        } catch (const db::Error &e) {
            levantou = true;
            erro = e.message();
        } catch (const db::Abort &) {
            levantou = true;
        }
        dialogs().verifyAllShown();
        EXPECT_TRUE(levantou);
        EXPECT_EQ(erro.contains(QLatin1String(c.erro ? c.erro : "-")), c.erro != nullptr)
            << erro.toStdString();
        EXPECT_EQ(custos(), QString::fromUtf8(kComoGravados));
        // nor does the header hold a cost to write later
        db::Query &itens = *F_Nota_Entrada_Detalhe->Q_Item_Entrada;
        EXPECT_FALSE(itens.updatesPending());
        QStringList naTela;
        for (itens.first(); !itens.eof(); itens.next())
            naTela << itens.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asString() +
                          u':' +
                          QString::number(
                              itens.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat(), 'f',
                              2);
        EXPECT_EQ(naTela.join(u' '), QString::fromUtf8(kComoGravados));
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.item_entrada SET uf_desembaraco = NULL; DROP TRIGGER IF EXISTS "
            "custo_bloqueado ON norva_mat.item_entrada; DROP FUNCTION IF EXISTS "
            "norva_mat.custo_bloqueado()"));
    }
}

} // namespace
