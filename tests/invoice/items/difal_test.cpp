// DIFAL as the user meets it in the item editor of both generations: the rates of the ICMS
// page's group "Diferencial de Alíquota" typed and left (the rate difference, the DIFAL base and
// value by the form of calculation), the base typed under its release box, what a closed document
// leaves; the page "DIFAL" and its "Calcular" (single and double base, the sharing between the
// states, the poverty fund, the refusals); the item saved and read back from the database. Also
// the DIFAL routines shared by the editors against the database, and the page's look.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_NotaEntradaRotinas.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/notaentradadifalsql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ui::test;
using browse::Generation;

// Company 1 (MS) buys from supplier 10 (SP, single base unless a case says otherwise): item 7051
// of the open document 1 and item 7054 of the closed document 4, material 7050 of
// classification 7050 under the interstate CFOP 2102 and the taxed ICMS situation "000", 1000.00
// of merchandise on an ICMS base of 1000.00.
const char *const kDifal = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL,
       ativa_nota_entrada_unificada = 0, inicio_imposto_entrada_auto = NULL;
DELETE FROM norva.permissao_usuario;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_fis.empresa SET uf = 'MS' WHERE codigo_empresa = 1;
UPDATE norva_mat.fornecedor SET uf = 'SP', forma_calculo_difal = 'U', liminar_excluir_icms_base_pis = 0
 WHERE codigo_fornecedor IN (10, 11);
UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 10, importada = 0 WHERE sequencial_nota_entrada IN (1, 4);
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0, controle_patrimonial = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (2102, 'Compra de outro estado', 'FE', 'E')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET tipo_natureza = 'FE', operacao = 'E';
DELETE FROM norva_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 7050;
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao, codigo_ncm)
VALUES (7050, '02013000', 'Carnes desossadas', '0201.30.00');
INSERT INTO norva_mat.material (codigo_material, nome, id_classificacao_fiscal, utiliza_lote_validade)
VALUES (7050, 'Boi gordo', 7050, 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome, id_classificacao_fiscal = 7050,
       utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7050, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (7050, 7050, 1)
    ON CONFLICT (codigo_material, codigo_almoxarifado) DO UPDATE SET ativo = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (1, 4);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade, quantidade_conversao, quantidade_und, valor_unitario_item,
       valor_mercadoria, valor_total, valor_frete, valor_ipi, base_calculo_icms, icms, valor_icms_nfe,
       valor_icms_destacado_nfe, codigo_situacao_tributaria, situacao_tributaria_pis,
       situacao_tributaria_ipi, codigo_natureza_operacao, utilizacao, aliquota_desoneracao,
       valor_desoneracao, diferencial_aliquota, valor_diferencial_aliquota,
       base_diferencial_aliquota, libera_base_dif_aliquota, credita_diferencial_aliquota)
SELECT 7050 + d.k, d.k, 7050, 7050, 10, 10, 10, 100, 1000, 1000, 0, 0, 1000, 12, 120, 120, '000', '72',
       '49', 2102, 'C', 0, 0, 5, 7, 0, 0, 0
  FROM (VALUES (1), (4)) AS d(k);
)SQL";

class Difal : public headertest::HeaderScreen, public ::testing::WithParamInterface<Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kDifal));
        acceptItemTaxes();
    }

    items::ItemEditor *editor() const
    {
        return classic ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                       : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    /// "&Altera" on document key of the generation under test, "Modifica" on its item, inside
    /// run in the item editor, shown and active, its records cleared; then "&Grava" when save
    /// (and the editor can save), else "&Sair" answering No.
    void noItem(double key, const std::function<void(items::ItemEditor &)> &inside,
                bool save = false)
    {
        listCompany(1, GetParam());
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
        TF_DetailGrid2 *header = classic ? static_cast<TF_DetailGrid2 *>(classic) : e;
        std::vector<Step> steps{
            [this] {
                clickTab(classic ? classic->TabSheetItens : e->TabSheetItens);
                click(classic ? classic->b_modifica_item : e->b_modifica_item);
            },
            [this, inside, save] {
                items::ItemEditor *f = editor();
                ASSERT_TRUE(f && f->isShowingModal());
                showAndActivate(f);
                QCoreApplication::processEvents();
                f->chamadas.clear();
                inside(*f);
                if (!f->B_Grava->isEnabled()) {
                    click(f->B_Sair);
                } else if (save) {
                    click(f->B_Grava);
                } else {
                    dialogs().expectMessage(
                        ui::MessageKind::Confirmation, ui::ModalResult::No,
                        QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                    click(f->B_Sair);
                }
            },
            [header] {
                if (header->isShowingModal())
                    click(header->B_Sair);
            }};
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    /// The stored item's columns, "name=value" (numbers with two decimals), in the order given.
    std::string stored(double item, std::initializer_list<const char *> columns)
    {
        QStringList parts;
        for (const char *c : columns) {
            const QVariant v = value(QStringLiteral("SELECT %1 FROM norva_mat.item_entrada WHERE "
                                                    "sequencial_item_entrada = %2")
                                         .arg(QString::fromLatin1(c))
                                         .arg(item));
            parts << QStringLiteral("%1=%2").arg(QString::fromLatin1(c), shown(v));
        }
        return parts.join(QLatin1Char(' ')).toStdString();
    }

    static QString shown(const QVariant &v)
    {
        if (v.isNull())
            return QStringLiteral("null");
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                               : v.toString();
    }

    /// The row's columns as the editor holds them, as `stored` writes them.
    static std::string inRow(items::ItemEditor &f, std::initializer_list<const char *> columns)
    {
        QStringList parts;
        for (const char *c : columns)
            parts << QStringLiteral("%1=%2").arg(
                QString::fromLatin1(c),
                shown(f.MainTable->fieldByName(QString::fromLatin1(c)).value()));
        return parts.join(QLatin1Char(' ')).toStdString();
    }
};

/// Types text over what the edit the caption names shows and leaves it with Tab.
void typeAndLeave(QWidget *root, const char *caption, const QString &text)
{
    QWidget *edit = fieldByCaption(root, QString::fromUtf8(caption));
    ASSERT_TRUE(edit) << caption;
    focus(edit);
    retype(edit, text);
    if (text.isEmpty()) // nothing typed over the selection: the user deletes it
        pressKey(edit, Qt::Key_Delete);
    pressKey(edit, Qt::Key_Tab);
}

/// Enters the edit the caption names and leaves it with Tab, typing nothing.
void enterAndLeave(QWidget *root, const char *caption)
{
    QWidget *edit = fieldByCaption(root, QString::fromUtf8(caption));
    ASSERT_TRUE(edit) << caption;
    focus(edit);
    pressKey(edit, Qt::Key_Tab);
}

// The rates typed in the group "Diferencial de Alíquota": the difference is absolute, an empty
// origin rate counts as 0, and the DIFAL follows by the supplier's form of calculation; the saved
// item carries them.
TEST_P(Difal, TheRatesTypedGiveTheDifferenceAndTheDifalTheItemKeeps)
{
    const struct
    {
        const char *name;
        const char *internal, *origin;
        const char *form;
        const char *saved;
    } cases[] = {
        {"internal 18, origin 12", "18", "12", "U",
         "diferencial_aliquota=6.00 base_diferencial_aliquota=1000.00 "
         "valor_diferencial_aliquota=60.00 forma_calculo_difal=U"},
        {"internal 12, origin 18: the difference is absolute", "12", "18", "U",
         "diferencial_aliquota=6.00 base_diferencial_aliquota=1000.00 "
         "valor_diferencial_aliquota=60.00 forma_calculo_difal=U"},
        {"origin empty: the difference is the internal rate", "18", "", "U",
         "diferencial_aliquota=18.00 base_diferencial_aliquota=1000.00 "
         "valor_diferencial_aliquota=180.00 forma_calculo_difal=U"},
        // (1000 - 120) / 0.82 = 1073.17, of which 18 % less the 120 of the origin
        {"double base", "18", "12", "D",
         "diferencial_aliquota=6.00 base_diferencial_aliquota=1073.17 "
         "valor_diferencial_aliquota=73.17 forma_calculo_difal=D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET forma_calculo_difal = "
                                        "'%1' WHERE codigo_fornecedor = 10")
                             .arg(QString::fromLatin1(c.form)));
        noItem(
            1,
            [&](items::ItemEditor &f) {
                clickTab(f.TabSheet10);
                typeAndLeave(&f, "Aliq. ICMS Interno", QString::fromLatin1(c.internal));
                typeAndLeave(&f, "Alíquota Origem", QString::fromLatin1(c.origin));
            },
            true);
        EXPECT_EQ(stored(7051, {"diferencial_aliquota", "base_diferencial_aliquota",
                                "valor_diferencial_aliquota", "forma_calculo_difal"}),
                  c.saved);
    }
}

// A category that asks for an occurrence report keeps the form the item has, whatever its
// sources say (its item is not saved here: it would need the report).
TEST_P(Difal, AnOccurrenceReportCategoryKeepsTheStoredForm)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1 WHERE "
        "sequencial_categoria_entrada = 1; UPDATE norva_mat.item_entrada SET "
        "forma_calculo_difal = 'D' WHERE sequencial_item_entrada = 7051"));
    noItem(1, [&](items::ItemEditor &f) {
        clickTab(f.TabSheet10);
        typeAndLeave(&f, "Aliq. ICMS Interno", QStringLiteral("18"));
        typeAndLeave(&f, "Alíquota Origem", QStringLiteral("12"));
        EXPECT_EQ(inRow(f, {"DIFERENCIAL_ALIQUOTA", "BASE_DIFERENCIAL_ALIQUOTA",
                            "VALOR_DIFERENCIAL_ALIQUOTA", "FORMA_CALCULO_DIFAL"}),
                  "DIFERENCIAL_ALIQUOTA=6.00 BASE_DIFERENCIAL_ALIQUOTA=1073.17 "
                  "VALOR_DIFERENCIAL_ALIQUOTA=73.17 FORMA_CALCULO_DIFAL=D");
    });
}

// Leaving a rate edit without a change recomputes nothing; leaving the DIFAL base always does,
// and a base typed under its release box is the DIFAL's base; clearing the box gives the
// computed base back.
TEST_P(Difal, OnlyAChangedRateRecomputesTheBaseExitAlways)
{
    noItem(1, [&](items::ItemEditor &f) {
        clickTab(f.TabSheet10);
        typeAndLeave(&f, "Aliq. ICMS Interno", QStringLiteral("18"));
        typeAndLeave(&f, "Alíquota Origem", QStringLiteral("12"));
        f.chamadas.clear();
        enterAndLeave(&f, "Alíquota Origem");
        enterAndLeave(&f, "Aliq. ICMS Interno");
        EXPECT_FALSE(f.chamadas.contains(QStringLiteral("AtualizaDiferencialAliquota()")))
            << f.chamadas.join(QLatin1Char(' ')).toStdString();

        auto *libera = f.findChild<ui::DBCheckBox *>(QStringLiteral("CKLIBERABASEDIF"));
        ASSERT_TRUE(libera);
        click(libera);
        auto *base = qobject_cast<QLineEdit *>(
            fieldByCaption(f.findChild<QWidget *>(QStringLiteral("gbDiferencialAliquota")),
                           QStringLiteral("Base Cálculo")));
        ASSERT_TRUE(base);
        EXPECT_FALSE(ui::control(base)->isReadOnly());
        typeAndLeave(f.findChild<QWidget *>(QStringLiteral("gbDiferencialAliquota")),
                     "Base Cálculo", QStringLiteral("500"));
        EXPECT_EQ(inRow(f, {"BASE_DIFERENCIAL_ALIQUOTA", "VALOR_DIFERENCIAL_ALIQUOTA"}),
                  "BASE_DIFERENCIAL_ALIQUOTA=500.00 "
                  "VALOR_DIFERENCIAL_ALIQUOTA=30.00");
        f.chamadas.clear();
        enterAndLeave(f.findChild<QWidget *>(QStringLiteral("gbDiferencialAliquota")),
                      "Base Cálculo");
        EXPECT_TRUE(f.chamadas.contains(QStringLiteral("AtualizaDifalItem()")))
            << f.chamadas.join(QLatin1Char(' ')).toStdString();

        click(libera);
        EXPECT_TRUE(ui::control(base)->isReadOnly());
        EXPECT_EQ(inRow(f, {"LIBERA_BASE_DIF_ALIQUOTA", "BASE_DIFERENCIAL_ALIQUOTA",
                            "VALOR_DIFERENCIAL_ALIQUOTA"}),
                  "LIBERA_BASE_DIF_ALIQUOTA=0.00 BASE_DIFERENCIAL_ALIQUOTA=1000.00 "
                  "VALOR_DIFERENCIAL_ALIQUOTA=60.00");
    });
}

// A closed document's item: leaving the base or a rate edit recomputes nothing, and nothing of
// what the opening showed is stored.
TEST_P(Difal, AClosedDocumentRecomputesNothing)
{
    noItem(4, [&](items::ItemEditor &f) {
        clickTab(f.TabSheet10);
        const std::string opened = inRow(f, {"DIFERENCIAL_ALIQUOTA", "VALOR_DIFERENCIAL_ALIQUOTA"});
        f.chamadas.clear();
        enterAndLeave(f.findChild<QWidget *>(QStringLiteral("gbDiferencialAliquota")),
                      "Base Cálculo");
        enterAndLeave(&f, "Alíquota Origem");
        EXPECT_EQ(inRow(f, {"DIFERENCIAL_ALIQUOTA", "VALOR_DIFERENCIAL_ALIQUOTA"}), opened);
        EXPECT_FALSE(f.chamadas.contains(QStringLiteral("AtualizaDifalItem()")))
            << f.chamadas.join(QLatin1Char(' ')).toStdString();
    });
    EXPECT_EQ(stored(7054, {"diferencial_aliquota", "valor_diferencial_aliquota"}),
              "diferencial_aliquota=5.00 valor_diferencial_aliquota=7.00");
}

// "Calcular" on the page "DIFAL" with what the user types there, by the supplier's form of
// calculation; the saved item carries what it gave.
TEST_P(Difal, CalcularSharesTheDifferenceBetweenTheStates)
{
    const struct
    {
        const char *name;
        const char *form;
        /// Typed: destination rate, interstate rate, sharing, reduction, poverty fund.
        const char *dest, *inter, *part, *red, *fcp;
        /// Run before the opening.
        const char *sql;
        const char *message;
        const char *saved;
        const char *focus = nullptr;
    } cases[] = {
        // 120 from the origin; h 880; k 0.2; base 880 / 0.8; 1100 x 0.2 - 120 = 100, of which
        // the fund's 2 % of 1000
        {"double base with the poverty fund", "D", "18", "12", "100", "0", "2", "", nullptr,
         "difal_base_icms_destino=1100.00 difal_valor_icms_destino=80.00 "
         "difal_valor_icms_inicio=0.00 difal_valor_combate_pobreza=20.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=2.00 forma_calculo_difal=D"},
        {"double base alone: the database's base and value", "D", "18", "12", "100", "0", "0", "",
         nullptr,
         "difal_base_icms_destino=1073.17 difal_valor_icms_destino=73.17 "
         "difal_valor_icms_inicio=0.00 difal_valor_combate_pobreza=0.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=0.00 forma_calculo_difal=D"},
        {"single base, sharing empty: all to the destination", "U", "18", "12", "", "0", "0", "",
         nullptr,
         "difal_base_icms_destino=1000.00 difal_valor_icms_destino=60.00 "
         "difal_valor_icms_inicio=0.00 difal_valor_combate_pobreza=0.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=0.00 forma_calculo_difal=U"},
        {"single base shared 60/40", "U", "18", "12", "60", "0", "0", "", nullptr,
         "difal_base_icms_destino=1000.00 difal_valor_icms_destino=36.00 "
         "difal_valor_icms_inicio=24.00 difal_valor_combate_pobreza=0.00 "
         "difal_percentual_partilha=60.00 difal_percentual_pobreza=0.00 forma_calculo_difal=U"},
        // reduced base 900: 162 - 120; the fund on the reduced base; the stored base unreduced
        {"single base with a reduction", "U", "18", "12", "100", "10", "2", "", nullptr,
         "difal_base_icms_destino=1000.00 difal_valor_icms_destino=42.00 "
         "difal_valor_icms_inicio=0.00 difal_valor_combate_pobreza=18.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=2.00 forma_calculo_difal=U"},
        {"no merchandise value: only the defaults", "U", "18", "12", "", "0", "",
         "UPDATE norva_mat.item_entrada SET valor_mercadoria = 0, valor_total = 0, "
         "valor_unitario_item = 0, difal_base_icms_destino = 5, difal_valor_icms_destino = 6, "
         "difal_valor_icms_inicio = 7, difal_valor_combate_pobreza = 8 "
         "WHERE sequencial_item_entrada = 7051",
         nullptr,
         "difal_base_icms_destino=5.00 difal_valor_icms_destino=6.00 "
         "difal_valor_icms_inicio=7.00 difal_valor_combate_pobreza=8.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=0.00 forma_calculo_difal=U"},
        {"no destination rate", "U", "", "12", "100", "0", "2",
         "UPDATE norva_mat.item_entrada SET difal_base_icms_destino = 5, "
         "difal_valor_icms_destino = 6, difal_valor_icms_inicio = 7, "
         "difal_valor_combate_pobreza = 8 WHERE sequencial_item_entrada = 7051",
         "A Alíquota UF Término não foi informada.\rPor Favor Verifique!",
         "difal_base_icms_destino=0.00 difal_valor_icms_destino=0.00 "
         "difal_valor_icms_inicio=0.00 difal_valor_combate_pobreza=0.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=2.00 forma_calculo_difal=U",
         "edtDifaAliquotaUFDestino"},
        {"double base at a destination rate of 100", "D", "100", "12", "100", "0", "2",
         "UPDATE norva_mat.item_entrada SET difal_base_icms_destino = 5, "
         "difal_valor_icms_destino = 6, difal_valor_icms_inicio = 7, "
         "difal_valor_combate_pobreza = 8 WHERE sequencial_item_entrada = 7051",
         "A Alíquota UF Término deve ser menor que 100% no cálculo por Base Dupla. Por Favor "
         "Verifique!",
         "difal_base_icms_destino=5.00 difal_valor_icms_destino=6.00 "
         "difal_valor_icms_inicio=7.00 difal_valor_combate_pobreza=8.00 "
         "difal_percentual_partilha=100.00 difal_percentual_pobreza=2.00 forma_calculo_difal=D",
         "edtDifaAliquotaUFDestino"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kDifal));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET forma_calculo_difal = "
                                        "'%1' WHERE codigo_fornecedor = 10")
                             .arg(QString::fromLatin1(c.form)));
        sql(QString::fromUtf8(c.sql));
        QString focused;
        noItem(
            1,
            [&](items::ItemEditor &f) {
                ASSERT_TRUE(f.tbDifal->tabVisible());
                clickTab(f.tbDifal);
                const struct
                {
                    const char *caption, *text;
                } typed[] = {{"Alíquota UF Término", c.dest},
                             {"Alíquota InterEstadual", c.inter},
                             {"Percentual Partilha", c.part},
                             {"Alíq. Redução UF Término", c.red},
                             {"% Combate Pobreza", c.fcp}};
                for (const auto &t : typed)
                    typeAndLeave(f.tbDifal, t.caption, QString::fromUtf8(t.text));
                if (c.message)
                    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                            QString::fromUtf8(c.message));
                click(f.btnCalculoDifal);
                const QWidget *w = QApplication::focusWidget();
                focused = w ? w->objectName() : QString();
            },
            true);
        dialogs().verifyAllShown();
        if (c.focus) {
            EXPECT_EQ(focused.toStdString(), c.focus);
        }
        EXPECT_EQ(stored(7051, {"difal_base_icms_destino", "difal_valor_icms_destino",
                                "difal_valor_icms_inicio", "difal_valor_combate_pobreza",
                                "difal_percentual_partilha", "difal_percentual_pobreza",
                                "forma_calculo_difal"}),
                  c.saved);
    }
}

// "Calcular" and leaving the poverty fund's value refresh PIS/COFINS (their base, and their
// values while not released) only for a supplier under the injunction whose item states its ICMS.
TEST_P(Difal, ThePisCofinsRefreshFollowsTheInjunction)
{
    const struct
    {
        const char *name;
        int liminar;
        const char *expected;
    } cases[] = {
        {"under the injunction", 1,
         "verifica_situacao(000, 49, 72, 0, 0000101100) verifica_situacao(000, 49, 72, 0, "
         "0000101100)"},
        {"no injunction", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET "
                                        "liminar_excluir_icms_base_pis = %1 WHERE "
                                        "codigo_fornecedor = 10")
                             .arg(c.liminar));
        QStringList seen;
        noItem(1, [&](items::ItemEditor &f) {
            clickTab(f.tbDifal);
            typeAndLeave(f.tbDifal, "Alíquota UF Término", QStringLiteral("18"));
            typeAndLeave(f.tbDifal, "Alíquota InterEstadual", QStringLiteral("12"));
            f.chamadas.clear();
            click(f.btnCalculoDifal);
            enterAndLeave(f.tbDifal, "Valor Combate Pobreza");
            seen = f.chamadas.filter(QStringLiteral("verifica_situacao("));
        });
        EXPECT_EQ(seen.join(QLatin1Char(' ')).toStdString(), c.expected);
    }
}

// The page "DIFAL" as the user sees it after "Calcular" (its first edit focused when it was
// chosen), every control of the page at its size.
TEST_P(Difal, ThePageShowsEveryControlAtItsSize)
{
    // the category of the editor's own layout check: every lower page shown, the window at
    // its full height
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.fornecedor SET forma_calculo_difal = 'D' WHERE codigo_fornecedor = 10; "
        "UPDATE norva_mat.categoria_nota_entrada SET utiliza_quantidade_caixa = 1, "
        "importacao = 1, controle_patrimonial = 1, operacao_controle_patrimonial = 'A' "
        "WHERE sequencial_categoria_entrada = 1"));
    noItem(1, [&](items::ItemEditor &f) {
        clickTab(f.tbDifal);
        EXPECT_EQ(QApplication::focusWidget(),
                  f.findChild<QWidget *>(QStringLiteral("edtDifaBaseCalcUFTermino")));
        typeAndLeave(f.tbDifal, "Alíquota UF Término", QStringLiteral("18"));
        typeAndLeave(f.tbDifal, "Alíquota InterEstadual", QStringLiteral("12"));
        typeAndLeave(f.tbDifal, "% Combate Pobreza", QStringLiteral("2"));
        click(f.btnCalculoDifal);
        QCoreApplication::processEvents();
        const QStringList faults = checkLayout(f.tbDifal);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        const int flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        expectLooksLike(f.tbDifal, QStringLiteral("invoice/items"),
                        QStringLiteral("itemdifal_") + (GetParam() == Generation::Classic
                                                            ? QStringLiteral("classic")
                                                            : QStringLiteral("unified")));
        QApplication::setCursorFlashTime(flash);
    });
}

// The form of calculation by its sources: the entry-tax rules (only with the unified entry and a
// start date), the most specific first; the classification's exception; the supplier.
class FormaCalculoDifal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = tests::openDatabase(); // the routines' "Data_Base"
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva.config_norva;
INSERT INTO norva.config_norva (ativa_nota_entrada_unificada, inicio_imposto_entrada_auto)
VALUES (1, DATE '2026-01-01');
DELETE FROM norva_fis.parametro_imp_ent_icms WHERE sequencial_categoria_entrada = 7050;
DELETE FROM norva_fis.classificacao_fiscal WHERE id_classificacao_fiscal IN (7050, 7051);
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, descricao, possui_excecao_regra_difal,
       forma_calculo_difal)
VALUES (7050, 'Com exceção', 1, 'D'), (7051, 'Sem exceção', 0, 'D');
INSERT INTO norva_mat.material (codigo_material, nome, id_classificacao_fiscal) VALUES (7050, 'Boi gordo', 7050),
       (7051, 'Vaca magra', 7051)
    ON CONFLICT (codigo_material) DO UPDATE SET id_classificacao_fiscal = EXCLUDED.id_classificacao_fiscal;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (7050, 7051);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, forma_calculo_difal)
VALUES (7050, 'Única', 'U'), (7051, 'Sem forma', NULL);
)SQL"));
    }

    std::unique_ptr<db::Database> m_db;
};

TEST_F(FormaCalculoDifal, TheMostSpecificSourceGivesTheForm)
{
    // a rule of category 7050 from SP to MS: the qualifiers given (nature, framing,
    // classification, CFOP, situation), its validity and its form
    const char *const regra = "INSERT INTO norva_fis.parametro_imp_ent_icms "
                              "(sequencial_categoria_entrada, uf_origem, uf_destino, "
                              "natureza_estabelecimento, enquadramento_estabelecimento, "
                              "id_classificacao_fiscal, codigo_natureza_operacao, "
                              "codigo_situacao_tributaria, data_inicial, data_final, "
                              "difal_forma_calculo) VALUES (7050, 'SP', 'MS', %1);";
    const struct
    {
        const char *name;
        std::vector<const char *> rules; // the values after the states
        const char *sql = "";
        double supplier = 7050, material = 7051;
        const char *expected = "";
    } cases[] = {
        {"no rule, no exception: the supplier's", {}, "", 7050, 7051, "U"},
        {"the supplier without a form: empty", {}, "", 7051, 7051, ""},
        {"no supplier: single base", {}, "", 0, 7051, "U"},
        {"the classification's exception before the supplier", {}, "", 7050, 7050, "D"},
        {"a rule before the exception",
         {"0, 0, 0, 0, '0', DATE '2026-01-01', NULL, 'U'"},
         "",
         7050,
         7050,
         "U"},
        {"nature, framing and classification before nature and framing",
         {"1, 1, 0, 0, NULL, NULL, NULL, 'U'", "1, 1, 70, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"nature and framing before nature and classification",
         {"1, 0, 70, 0, NULL, NULL, NULL, 'U'", "1, 1, 0, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"nature and classification before framing and classification",
         {"0, 1, 70, 0, NULL, NULL, NULL, 'U'", "1, 0, 70, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"framing and classification before nature alone",
         {"1, 0, 0, 0, NULL, NULL, NULL, 'U'", "0, 1, 70, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"nature before classification",
         {"0, 0, 70, 0, NULL, NULL, NULL, 'U'", "1, 0, 0, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"classification before framing",
         {"0, 1, 0, 0, NULL, NULL, NULL, 'U'", "0, 0, 70, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"framing before none",
         {"0, 0, 0, 0, NULL, NULL, NULL, 'U'", "0, 1, 0, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "D"},
        {"a rule of another nature does not match",
         {"2, 0, 0, 0, NULL, NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "U"},
        {"a rule of another CFOP or situation does not match",
         {"0, 0, 0, 2101, NULL, NULL, NULL, 'D'", "0, 0, 0, 0, '040', NULL, NULL, 'D'"},
         "",
         7050,
         7051,
         "U"},
        {"valid from the entry day to the entry day, by whole days",
         {"0, 0, 0, 0, NULL, TIMESTAMP '2026-06-10 18:00:00', TIMESTAMP '2026-06-10 08:00:00', "
          "'D'"},
         "",
         7050,
         7051,
         "D"},
        {"ended the day before, starting the day after: neither",
         {"0, 0, 0, 0, NULL, NULL, DATE '2026-06-09', 'D'",
          "0, 0, 0, 0, NULL, DATE '2026-06-11', NULL, 'D'"},
         "",
         7050,
         7051,
         "U"},
        {"a rule without a form: empty",
         {"0, 0, 0, 0, NULL, NULL, NULL, NULL"},
         "",
         7050,
         7051,
         ""},
        {"rules off without a start date",
         {"0, 0, 0, 0, NULL, NULL, NULL, 'D'"},
         "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = NULL",
         7050,
         7051,
         "U"},
        {"rules off without the unified entry",
         {"0, 0, 0, 0, NULL, NULL, NULL, 'D'"},
         "UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 0",
         7050,
         7051,
         "U"},
        // the start date is the rules' switch, not a limit of the entry date here
        {"an entry before the start date still takes the rule",
         {"0, 0, 0, 0, NULL, NULL, NULL, 'D'"},
         "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = DATE '2026-12-01'",
         7050,
         7051,
         "D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString sql = QStringLiteral(
            "DELETE FROM norva_fis.parametro_imp_ent_icms WHERE sequencial_categoria_entrada = "
            "7050; UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 1, "
            "inicio_imposto_entrada_auto = DATE '2026-01-01';");
        for (const char *r : c.rules)
            sql += QString::fromLatin1(regra).arg(QString::fromLatin1(r));
        tests::adminExec(sql + QString::fromLatin1(c.sql));
        // an item of classification 70 under CFOP 2102 and situation "000" of a distributor (1)
        // that is a consumer (1)
        EXPECT_EQ(BuscaFormaCalculoDifal(QStringLiteral("000"), QStringLiteral("SP"),
                                         QStringLiteral("MS"), c.supplier, c.material, 7050, 1, 1,
                                         70, 2102, QDate(2026, 6, 10))
                      .toStdString(),
                  c.expected);
    }
}

// The rate difference is absolute, a missing rate 0; the base and value functions by form.
TEST_F(FormaCalculoDifal, TheDifferenceBaseAndValueOfTheDatabase)
{
    EXPECT_EQ(CalculaDiferencaAliquota(18.0, 12.0), 6);
    EXPECT_EQ(CalculaDiferencaAliquota(12.0, 18.0), 6);
    EXPECT_EQ(CalculaDiferencaAliquota(18.0, QVariant()), 18);
    const struct
    {
        const char *form;
        int released;
        double typed, base, value;
    } cases[] = {
        {"U", 0, 0, 1000, 60},  {"D", 0, 0, 1073.17, 73.17}, {"", 0, 0, 1073.17, 73.17},
        {"U", 1, 500, 500, 30}, {"D", 1, 500, 500, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " released " + std::to_string(c.released));
        double valor = -1, base = -1;
        CalculaDifAliquota(QString::fromLatin1(c.form), 1000, 6, 12, 18, c.released, c.typed, valor,
                           base);
        EXPECT_DOUBLE_EQ(base, c.base);
        EXPECT_DOUBLE_EQ(valor, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Difal,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

TEST(DifalSql, EveryTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::difalsql::allTexts());
}

} // namespace
