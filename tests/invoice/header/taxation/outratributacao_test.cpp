// The other-tax editor of both headers, opened by the tax tab's "Adiciona" and "Modifica": the tax
// type typed and left (fixed rate, retention panel, category, the types of a freight document),
// the retention code, the value from base and rate or typed, a stored line, the documents whose
// taxes are final, and the header's save check reached through it. Rows are read back from the
// database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/outratributacaoeditor.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/editlook.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace headertest {
namespace {

using namespace ui::test;
using ui::EditLook;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, Brazil as country 55, category 1, total 200.00) without items or tax
// lines. Tax types of the country: the tax lines' 1, 2, 3 PIS, 4 COFINS, 8 and 11 ISS; 6550 at the
// fixed rate 4.65; 6551 of the withholding declaration permitting the codes 1708 and 3280 (not
// 5952); 6552 only for category 2; 6553 with a cumulative base; 6554 withheld at source.
const char *const kOutras = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL, codigo_pais_empresa = 55;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET frete = 0 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET importada = 0, situacao = 'A', total_produtos = 200, descontos = 0,
       despesas_acessorias = 0, valor_servico = 0, valor_total = 200 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
TRUNCATE norva_fis.tipo_imposto, norva_fis.pais_tipo_imposto, norva_fis.tipo_imposto_categoria_entrada,
         norva_fis.tipo_retencao_irrf, norva_fis.tipo_imposto_ret_permitido, norva_fis.tipo_imposto_titulo;
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, base_calculo_cumulativa,
       tipo_aliquota_imp_retencao, aliquota_fixa_imp_retencao, incluir_dirf, entrada, permitir_todas_categorias)
VALUES (1, 'ICMS', 0, 0, 'V', NULL, 0, 1, 1), (2, 'IPI', 0, 0, 'V', NULL, 0, 1, 1),
       (3, 'PIS', 0, 0, 'V', NULL, 0, 1, 1), (4, 'COFINS', 0, 0, 'V', NULL, 0, 1, 1),
       (8, 'CIDE', 0, 0, 'V', NULL, 0, 1, 1), (11, 'ISS', 0, 0, 'V', NULL, 0, 1, 1),
       (6550, 'CSRF', 0, 0, 'F', 4.65, 0, 1, 1), (6551, 'IRRF', 0, 0, 'V', NULL, 1, 1, 1),
       (6552, 'FUNRURAL', 0, 0, 'V', NULL, 0, 1, 0), (6553, 'ISSQN', 0, 1, 'V', NULL, NULL, 1, NULL),
       (6554, 'INSS', 1, 0, 'V', NULL, 0, 1, 1);
INSERT INTO norva_fis.pais_tipo_imposto (id_pais, codigo_tipo_imposto)
SELECT 1, codigo_tipo_imposto FROM norva_fis.tipo_imposto;
INSERT INTO norva_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto) VALUES (2, 6552);
INSERT INTO norva_fis.tipo_retencao_irrf (id_tipo_retencao_irrf, codigo_retencao, descricao)
VALUES (6550, '1708', 'Serviços profissionais'), (6551, '3280', 'Cooperativas'), (6552, '5952', 'CSRF');
INSERT INTO norva_fis.tipo_imposto_ret_permitido (codigo_tipo_imposto, id_tipo_retencao_irrf)
VALUES (6551, 6550), (6551, 6551);
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL";

const QString kCategoria = QStringLiteral(
    "Atenção! Este tipo de imposto não é permitido para esta operação de entrada! Verifique o "
    "cadastro de Tipo Imposto!");
const QString kRetencaoNaoLocalizada =
    QStringLiteral("Atenção! Código Retenção não localizado. Por favor verifique.");
const QString kRetencaoNaoPermitida =
    QStringLiteral("Atenção! Este tipo de retenção não é permitido para este imposto! Verifique "
                   "o cadastro de Tipo Imposto!");
const QString kTipoInvalido = QStringLiteral("Tipo imposto inválido !");

std::optional<EditLook> look(QWidget *edit)
{
    return ui::editLook(*ui::control(edit));
}

/// Types text over the edit and leaves it by a click on next.
void typeAndLeave(QWidget *edit, const QString &text, QWidget *next)
{
    retype(edit, text);
    click(next);
}

/// The global lookup the editor opens, made for a test when there is none.
class GlobalLookup
{
public:
    GlobalLookup()
    {
        if (!F_PesquisaGlobal) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
            F_PesquisaGlobal = m_lookup.get();
        }
    }
    ~GlobalLookup()
    {
        if (m_lookup)
            F_PesquisaGlobal = nullptr;
    }

private:
    std::unique_ptr<TF_PesquisaGlobal> m_lookup;
};

class OutraTributacao : public HeaderScreen,
                        public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kOutras));
        m_lookup = std::make_unique<GlobalLookup>();
    }
    void TearDown() override
    {
        m_lookup.reset();
        HeaderScreen::TearDown();
    }

    /// The control the editor's window gives the focus to.
    QString focused()
    {
        QWidget *w = ed()->focusWidget();
        return w ? w->objectName() : QStringLiteral("-");
    }
    subforms::OutraTributacaoEditor *ed()
    {
        return dynamic_cast<subforms::OutraTributacaoEditor *>(
            rooms().subForms()->outraTributacao());
    }
    db::Field &campo(const char *name)
    {
        return rooms().Q_Outra_Tributacao->fieldByName(QLatin1String(name));
    }
    /// Document 1 on the tax tab of the header of the test's generation, then steps.
    void onTaxes(std::vector<Step> steps)
    {
        listCompany(1, GetParam());
        alter(1, {[this] { clickTab(rooms().TabSheetImpostos); }}, std::move(steps));
    }
    /// "Adiciona", then inEditor inside the other-tax editor.
    void onNewLine(const std::function<void()> &inEditor)
    {
        onTaxes({[this] { click(rooms().b_add_tributacao); }, [&] { inEditor(); }});
    }
    /// "Modifica" on the stored line of tax type, then inEditor inside the editor. Where the
    /// header's screen is read-only (the unified header while a document awaits analysis) its
    /// button cannot be clicked: the editor is opened on the line as the button opens it.
    void onStoredLine(int tipo, bool headerReadOnly, const std::function<void()> &inEditor)
    {
        onTaxes({[this, tipo, headerReadOnly, inEditor] {
            ASSERT_TRUE(
                rooms().Q_Outra_Tributacao->locate(QStringLiteral("CODIGO_TIPO_IMPOSTO"), tipo));
            EXPECT_EQ(rooms().b_modifica_tributacao->isEnabled(), !headerReadOnly);
            duringModal(
                [this, headerReadOnly] {
                    if (headerReadOnly)
                        ed()->AlteraRegistro(rooms().Q_Outra_Tributacao);
                    else
                        click(rooms().b_modifica_tributacao);
                },
                {inEditor});
        }});
    }
    /// Closes the editor with "&Sair", declining to save what was typed.
    void leaveUnsaved()
    {
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(ed()->B_Sair);
    }
    /// The other taxes of document 1 as "type/base/rate/value/released/stated/retention type".
    QString stored()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', codigo_tipo_imposto, "
                         "base_calculo, aliquota, imposto_creditado, liberado_imposto_creditado, "
                         "destacado, coalesce(CAST(id_tipo_retencao_irrf AS text), '')), '|' "
                         "ORDER BY codigo_tipo_imposto), '-') FROM norva_mat.tributacao_entrada "
                         "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }

    std::unique_ptr<GlobalLookup> m_lookup;
};

// Leaving the type of a new line: its name, the fixed rate set and locked, the retention panel
// shown with the focus in it or hidden with the code cleared, the category's refusal with the
// focus kept; a type of the tax lines is not taken and says nothing (the save refuses it).
TEST_P(OutraTributacao, TheTypeOfANewLineSetsRateAndRetention)
{
    const struct
    {
        const char *name;
        const char *tipo;
        QString message;
        QString nome;
        QString aliquota;
        std::optional<EditLook> rate;
        bool panel;
        const char *focus;
    } cases[] = {
        {"fixed rate", "6550", {}, "CSRF", "4,6500", EditLook::RateDisabled, false, "DBEdit1"},
        {"withholding declaration", "6551", {}, "IRRF", "", EditLook::RateEnabled, true, "DBEdit5"},
        {"variable rate", "6553", {}, "ISSQN", "", EditLook::RateEnabled, false, "DBEdit1"},
        {"other category", "6552", kCategoria, "FUNRURAL", "", EditLook::RateEnabled, false,
         "DBEdit4"},
        {"a tax line's type", "3", {}, "", "", EditLook::RateEnabled, false, "DBEdit1"},
        {"no type", "99", {}, "", "", EditLook::RateEnabled, false, "DBEdit1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOutras));
        onNewLine([&] {
            subforms::OutraTributacaoEditor *f = ed();
            EXPECT_EQ(f->caption(), QStringLiteral("Detalhes Imposto"));
            EXPECT_EQ(focused(), QStringLiteral("DBEdit4"));
            if (!c.message.isEmpty())
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, c.message);
            typeAndLeave(f->DBEdit4, QString::fromUtf8(c.tipo), f->DBEdit1);
            dialogs().verifyAllShown();
            EXPECT_EQ(campo("NOME_IMPOSTO").asString(), c.nome);
            EXPECT_EQ(f->DBEdit2->text(), c.aliquota);
            EXPECT_EQ(look(f->DBEdit2), c.rate);
            EXPECT_EQ(f->PanelCodigoRetencao->isVisibleTo(f), c.panel);
            EXPECT_EQ(focused(), QString::fromUtf8(c.focus));
            // the value follows the base at the rate set
            if (c.message.isEmpty() && !c.panel) {
                typeAndLeave(f->DBEdit1, QStringLiteral("100"), f->DBEdit3);
                EXPECT_EQ(f->DBEdit3->text(),
                          c.aliquota.isEmpty() ? QString() : QStringLiteral("4,65"));
            }
            leaveUnsaved();
        });
        EXPECT_EQ(stored(), QStringLiteral("-"));
    }
}

// The retention code of a declared type: above 0 and permitted for the type, or refused with the
// focus kept (a quote or a percent sign is looked up as typed and finds nothing); the lookup
// offers the permitted codes and its choice passes the same check; a type that is not declared
// afterwards hides the panel and clears the code.
TEST_P(OutraTributacao, TheRetentionCodeIsOneTheTypePermits)
{
    const struct
    {
        const char *codigo;
        QString message;
        QString descricao;
    } cases[] = {
        {"1708", {}, QStringLiteral("Serviços profissionais")},
        {"5952", kRetencaoNaoPermitida, {}},
        {"0", kRetencaoNaoLocalizada, {}},
        {"-3", kRetencaoNaoLocalizada, {}},
        {"", kRetencaoNaoLocalizada, {}},
        {"17'08", kRetencaoNaoPermitida, {}},
        {"1708%", kRetencaoNaoPermitida, {}},
    };
    onNewLine([&] {
        subforms::OutraTributacaoEditor *f = ed();
        typeAndLeave(f->DBEdit4, QStringLiteral("6551"), f->DBEdit1);
        ASSERT_EQ(focused(), QStringLiteral("DBEdit5"));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.codigo);
            campo("DESCRICAO_CODIGO_RETENCAO").clear();
            if (!c.message.isEmpty())
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, c.message);
            retype(f->DBEdit5, QString::fromUtf8(c.codigo));
            if (!*c.codigo)
                pressKey(f->DBEdit5, Qt::Key_Backspace);
            click(f->DBEdit1);
            dialogs().verifyAllShown();
            EXPECT_EQ(campo("DESCRICAO_CODIGO_RETENCAO").asString(), c.descricao);
            EXPECT_EQ(focused(),
                      c.message.isEmpty() ? QStringLiteral("DBEdit1") : QStringLiteral("DBEdit5"));
        }
        // the lookup, by F3
        focus(f->DBEdit5);
        duringModal([&] { pressKey(f->DBEdit5, Qt::Key_F3); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                        QStringList offered;
                        db::Query *q = F_PesquisaGlobal->Query;
                        for (q->first(); !q->eof(); q->next())
                            offered << q->fieldByName(QStringLiteral("Código Retenção")).asString();
                        EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("1708 3280"));
                        ASSERT_TRUE(
                            q->locate(QStringLiteral("Código Retenção"), QStringLiteral("3280")));
                        click(F_PesquisaGlobal->B_OK);
                    }});
        EXPECT_EQ(campo("CODIGO_RETENCAO").asString(), QStringLiteral("3280"));
        EXPECT_EQ(campo("DESCRICAO_CODIGO_RETENCAO").asString(), QStringLiteral("Cooperativas"));
        // another type
        typeAndLeave(f->DBEdit4, QStringLiteral("6553"), f->DBEdit1);
        EXPECT_FALSE(f->PanelCodigoRetencao->isVisibleTo(f));
        EXPECT_TRUE(campo("CODIGO_RETENCAO").isNull());
        EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
        // declared again, the code given by the lookup is stored with its type
        typeAndLeave(f->DBEdit4, QStringLiteral("6551"), f->DBEdit1);
        duringModal([&] { click(f->b_CodigoRetencao); }, {[&] {
                        ASSERT_TRUE(F_PesquisaGlobal->Query->locate(
                            QStringLiteral("Código Retenção"), QStringLiteral("1708")));
                        click(F_PesquisaGlobal->B_OK);
                    }});
        typeAndLeave(f->DBEdit1, QStringLiteral("50"), f->DBEdit2);
        typeAndLeave(f->DBEdit2, QStringLiteral("1,5"), f->DBEdit1);
        click(f->B_Grava);
    });
    EXPECT_EQ(stored(), QStringLiteral("6551/50.00/1.5000/0.75/0/1/6550"));
}

// The value follows base and rate while it is not released; released, it is typed in light
// yellow; a new base or rate withdraws it and computes it again, the same base keeps it; a rate
// of 0 leaves it as it is. The row is stored as the editor shows it.
TEST_P(OutraTributacao, TheValueFollowsBaseAndRateUntilTyped)
{
    enum Acao { Base, Aliquota, Valor, Libera };
    const struct
    {
        const char *name;
        Acao acao;
        const char *texto;
        const char *valor;
        bool liberado;
    } steps[] = {
        {"base", Base, "100", "", false},
        {"rate", Aliquota, "5", "5,00", false},
        {"released", Libera, "", "5,00", true},
        {"typed", Valor, "7,5", "7,50", true},
        {"the same base", Base, "100", "7,50", true},
        {"another base", Base, "300", "15,00", false},
        {"released again", Libera, "", "15,00", true},
        {"typed again", Valor, "9", "9,00", true},
        {"another rate", Aliquota, "2", "6,00", false},
        {"released once more", Libera, "", "6,00", true},
        {"typed once more", Valor, "4", "4,00", true},
        {"withdrawn", Libera, "", "6,00", false},
        {"rate 0", Aliquota, "0", "6,00", false},
        {"base at rate 0", Base, "50", "6,00", false},
    };
    onNewLine([&] {
        subforms::OutraTributacaoEditor *f = ed();
        typeAndLeave(f->DBEdit4, QStringLiteral("6553"), f->DBEdit1);
        EXPECT_EQ(look(f->DBEdit3), EditLook::ComputedValue);
        EXPECT_FALSE(f->chkLiberadoImposto->tabStop());
        EXPECT_EQ(f->chkLiberadoImposto->hint(), QStringLiteral("Alterar o valor do imposto"));
        for (const auto &s : steps) {
            SCOPED_TRACE(s.name);
            switch (s.acao) {
            case Base:
                typeAndLeave(f->DBEdit1, QString::fromUtf8(s.texto), f->DBEdit2);
                break;
            case Aliquota:
                typeAndLeave(f->DBEdit2, QString::fromUtf8(s.texto), f->DBEdit1);
                break;
            case Valor:
                typeAndLeave(f->DBEdit3, QString::fromUtf8(s.texto), f->DBEdit1);
                break;
            case Libera:
                click(f->chkLiberadoImposto);
                if (s.liberado) {
                    EXPECT_EQ(focused(), QStringLiteral("DBEdit3"));
                }
                break;
            }
            EXPECT_EQ(campo("IMPOSTO_CREDITADO").displayText(), QString::fromUtf8(s.valor));
            EXPECT_EQ(f->chkLiberadoImposto->isChecked(), s.liberado);
            EXPECT_EQ(look(f->DBEdit3),
                      s.liberado ? EditLook::TypedValue : EditLook::ComputedValue);
            EXPECT_EQ(campo("LIBERADO_IMPOSTO_CREDITADO").asString(),
                      s.liberado ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // released again to be stored so, in light yellow RGB(255, 255, 128)
        click(f->chkLiberadoImposto);
        EXPECT_EQ(ui::control(f->DBEdit3)->color(), 0x80FFFF);
        click(f->B_Grava);
    });
    EXPECT_EQ(stored(), QStringLiteral("6553/50.00/0.0000/6.00/1/1/"));
}

// A stored line keeps its type and retention code (and a fixed rate its rate); a closed, a
// cancelled or a denied document shows its line with nothing to change or save and leaves it as
// stored; the unified header's documents awaiting analysis or released stay editable here.
TEST_P(OutraTributacao, AStoredLineAndTheDocumentsWhoseTaxesAreFinal)
{
    const struct
    {
        const char *name;
        const char *situacao;
        int tipo;
        bool editable;
        bool fixedRate;
        bool unifiedOnly;
        bool headerReadOnly;
    } cases[] = {
        {"open, declared type", "A", 6551, true, false, false, false},
        {"open, fixed rate", "A", 6550, true, true, false, false},
        {"closed", "F", 6551, false, false, false, false},
        {"cancelled", "C", 6551, false, false, false, false},
        {"denied", "R", 6551, false, false, false, false},
        {"awaiting analysis", "O", 6551, true, false, true, true},
        {"released", "L", 6551, true, false, true, false},
    };
    for (const auto &c : cases) {
        if (c.unifiedOnly && GetParam() == browse::Generation::Classic)
            continue;
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOutras) +
            QStringLiteral("INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_"
                           "entrada, sequencial_nota_entrada, codigo_tipo_imposto, "
                           "codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado, "
                           "liberado_imposto_creditado, destacado, id_tipo_retencao_irrf, origem) "
                           "VALUES (6560, 1, %1, 1, 100, 4.65, 4.65, 0, 1, %2, 'M');"
                           "UPDATE norva_mat.nota_entrada SET situacao = '%3' WHERE "
                           "sequencial_nota_entrada = 1;")
                .arg(c.tipo)
                .arg(c.tipo == 6551 ? QStringLiteral("6550") : QStringLiteral("NULL"),
                     QLatin1String(c.situacao)));
        const QString antes = stored();
        onStoredLine(c.tipo, c.headerReadOnly, [&] {
            subforms::OutraTributacaoEditor *f = ed();
            EXPECT_FALSE(ui::ownEnabled(f->DBEdit4));
            EXPECT_FALSE(ui::ownEnabled(f->b_imposto));
            EXPECT_FALSE(ui::ownEnabled(f->DBEdit5));
            EXPECT_FALSE(ui::ownEnabled(f->b_CodigoRetencao));
            EXPECT_EQ(look(f->DBEdit4), EditLook::RateDisabled);
            EXPECT_EQ(f->PanelCodigoRetencao->isVisibleTo(f), c.tipo == 6551);
            EXPECT_EQ(f->DBEdit5->text(), c.tipo == 6551 ? QStringLiteral("1708") : QString());
            EXPECT_EQ(ui::ownEnabled(f->DBEdit1), c.editable);
            EXPECT_EQ(ui::ownEnabled(f->DBEdit2), c.editable && !c.fixedRate);
            EXPECT_EQ(ui::ownEnabled(f->DBEdit3), c.editable);
            EXPECT_EQ(ui::ownEnabled(f->chkLiberadoImposto), c.editable);
            EXPECT_EQ(ui::ownEnabled(f->B_Grava), c.editable);
            EXPECT_EQ(ui::ownEnabled(f->B_Novo), c.editable);
            for (ui::MenuItem *item : {f->Adiciona1, f->Novo1, f->Grava1, f->Modifica1}) {
                EXPECT_EQ(item->isEnabled(), c.editable) << item->objectName().toStdString();
            }
            if (!c.editable) {
                EXPECT_EQ(look(f->DBEdit1), EditLook::RateDisabled);
                click(f->B_Sair); // nothing changed: no question
                return;
            }
            EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
            typeAndLeave(f->DBEdit1, QStringLiteral("120"), f->DBEdit3);
            click(f->B_Grava);
        });
        EXPECT_FALSE(ed()->isShowingModal());
        dialogs().verifyAllShown();
        QString depois = antes;
        if (c.editable)
            depois.replace(QStringLiteral("/100.00/4.6500/4.65/"),
                           QStringLiteral("/120.00/4.6500/5.58/"));
        EXPECT_EQ(stored(), depois);
    }
}

// A freight document's editor offers and accepts PIS, COFINS, type 8 and ISS besides the other
// taxes; its header's save then keeps only ISS of them. Any other document neither offers nor
// accepts them.
TEST_P(OutraTributacao, TheTaxesOfAFreightDocument)
{
    const struct
    {
        int frete;
        const char *tipo;
        QString nome;
        QString message;
        QString stored;
    } cases[] = {
        {1, "3", "PIS", kTipoInvalido, "-"},  {1, "4", "COFINS", kTipoInvalido, "-"},
        {1, "8", "CIDE", kTipoInvalido, "-"}, {1, "11", "ISS", {}, "11/10.00/0.0000/0.00/0/1/"},
        {1, "1", "", kTipoInvalido, "-"},     {0, "3", "", kTipoInvalido, "-"},
        {0, "8", "", kTipoInvalido, "-"},     {0, "11", "", kTipoInvalido, "-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.frete ? "freight " : "goods ") + c.tipo);
        tests::adminExec(
            QString::fromUtf8(kOutras) +
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET frete = %1 WHERE "
                           "sequencial_categoria_entrada = 1;")
                .arg(c.frete));
        onNewLine([&] {
            subforms::OutraTributacaoEditor *f = ed();
            duringModal([&] { pressKey(f->DBEdit4, Qt::Key_F3); }, {[&] {
                            ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                            QStringList offered;
                            db::Query *q = F_PesquisaGlobal->Query;
                            for (q->first(); !q->eof(); q->next())
                                offered << q->fieldByName(QStringLiteral("Código")).asString();
                            EXPECT_EQ(offered.join(QLatin1Char(' ')),
                                      c.frete ? QStringLiteral("3 4 8 11 6550 6551 6553 6554")
                                              : QStringLiteral("6550 6551 6553 6554"));
                            click(F_PesquisaGlobal->B_Cancela);
                        }});
            EXPECT_TRUE(campo("CODIGO_TIPO_IMPOSTO").isNull());
            typeAndLeave(f->DBEdit4, QString::fromUtf8(c.tipo), f->DBEdit1);
            EXPECT_EQ(campo("NOME_IMPOSTO").asString(), c.nome);
            typeAndLeave(f->DBEdit1, QStringLiteral("10"), f->DBEdit2);
            if (!c.message.isEmpty())
                dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, c.message);
            click(f->B_Grava);
            dialogs().verifyAllShown();
            if (!c.message.isEmpty()) {
                EXPECT_EQ(focused(), QStringLiteral("DBEdit4"));
                leaveUnsaved();
            }
        });
        EXPECT_EQ(stored(), c.stored);
    }
}

// The header's save through the editor: a base above the document's total refused with the focus
// on the base (both rounded to the cent), a withheld tax stored as not stated on the document.
TEST_P(OutraTributacao, TheSaveChecksTheBaseAndStatesNoWithheldTax)
{
    const struct
    {
        const char *name;
        const char *tipo;
        const char *base;
        QString message;
        QString stored;
    } cases[] = {
        {"withheld, base above by 0.004", "6554", "200,004", {}, "6554/200.00/0.0000/0.00/0/0/"},
        {"withheld, base above by 0.006", "6554", "200,006",
         QStringLiteral("ATENÇÃO: a base de cálculo informada (200,01) está maior que o total da "
                        "nota (200,00)"),
         "-"},
        {"cumulative base above the total", "6553", "500", {}, "6553/500.00/0.0000/0.00/0/1/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOutras));
        onNewLine([&] {
            subforms::OutraTributacaoEditor *f = ed();
            typeAndLeave(f->DBEdit4, QString::fromUtf8(c.tipo), f->DBEdit1);
            typeAndLeave(f->DBEdit1, QString::fromUtf8(c.base), f->DBEdit2);
            if (!c.message.isEmpty())
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, c.message);
            click(f->B_Grava);
            dialogs().verifyAllShown();
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(f->isShowingModal());
                EXPECT_EQ(focused(), QStringLiteral("DBEdit1"));
                leaveUnsaved();
            }
        });
        EXPECT_EQ(stored(), c.stored);
    }
}

// The editor with its retention panel shown: laid out on a small screen, and as it looks.
TEST_P(OutraTributacao, IsLaidOut)
{
    onNewLine([&] {
        subforms::OutraTributacaoEditor *f = ed();
        typeAndLeave(f->DBEdit4, QStringLiteral("6551"), f->DBEdit1);
        expectLaidOut(f, f->objectName());
        if (GetParam() == browse::Generation::Unified)
            expectLooksLike(f, QStringLiteral("invoice/header"),
                            QStringLiteral("outra_tributacao"));
        leaveUnsaved();
    });
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, OutraTributacao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

class OutraTributacaoDemo : public tests::OnDemoDatabase<HeaderScreen>
{
protected:
    void SetUp() override { setUpOnDemo(demoName(), QStringLiteral("maria")); }
    GlobalLookup m_lookup;
};

// The demo user records on document 1001 a withholding of the declaration, its code chosen in
// the lookup, as the editor shows it on the demo data.
TEST_F(OutraTributacaoDemo, TheDemoUserRecordsAWithholdingOfTheDeclaration)
{
    const double key = value(QStringLiteral("SELECT sequencial_nota_entrada FROM "
                                            "norva_mat.nota_entrada WHERE codigo_empresa = 1 AND "
                                            "nota_entrada = 1001"))
                           .toDouble();
    listCompany(1);
    alter(key, {[this] { clickTab(e->TabSheetImpostos); }, [this] { click(e->b_add_tributacao); },
                [this] {
                    auto *f = dynamic_cast<subforms::OutraTributacaoEditor *>(
                        e->subForms()->outraTributacao());
                    ASSERT_TRUE(f);
                    typeAndLeave(f->DBEdit4, QStringLiteral("6551"), f->DBEdit1);
                    duringModal([&] { click(f->b_CodigoRetencao); }, {[&] {
                                    ASSERT_TRUE(F_PesquisaGlobal->Query->locate(
                                        QStringLiteral("Código Retenção"), QStringLiteral("1708")));
                                    click(F_PesquisaGlobal->B_OK);
                                }});
                    typeAndLeave(f->DBEdit1, QStringLiteral("1000"), f->DBEdit2);
                    typeAndLeave(f->DBEdit2, QStringLiteral("1,5"), f->DBEdit1);
                    expectLooksLike(f, QStringLiteral("invoice/header"),
                                    QStringLiteral("outra_tributacao_demo"));
                    click(f->B_Grava);
                }});
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', codigo_tipo_imposto, base_calculo, "
                                   "aliquota, imposto_creditado, destacado, id_tipo_retencao_irrf) "
                                   "FROM norva_mat.tributacao_entrada WHERE "
                                   "sequencial_nota_entrada = %1 AND codigo_tipo_imposto = 6551")
                        .arg(key))
                  .toString(),
              QStringLiteral("6551/1000.00/1.5000/15.00/0/6550"));
}

} // namespace
} // namespace headertest
