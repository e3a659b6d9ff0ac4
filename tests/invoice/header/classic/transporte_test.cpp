// The classic header's model, series, transport and energy fields, typed as the user types them:
// the model's exit and its lookup, the category's transport defaults and the panels they lock, the
// freight modalities of the company's layout, the modality's plate, the carrier a CT-e's party
// proposes, an inactive carrier and the formatted series.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Beside the browse's fixture: an energy model and the company's energy defaults, two transport
// modalities whose codes are not their ids (the category defaults to the road one), the freight
// modalities of both layouts, and carriers of the entities of suppliers 10 and 11 and of an
// inactive entity.
const char *const transporte = R"SQL(
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (6903, '06', 'ENERGIA ELETRICA');
INSERT INTO norva_fis.v_tipo_ligacao (codigo_tipo_ligacao, descricao) VALUES (2, 'Trifásica') ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.v_grupo_tensao (codigo_grupo_tensao, descricao) VALUES (3, 'B1') ON CONFLICT DO NOTHING;
DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1;
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, codigo_tipo_ligacao, codigo_grupo_tensao) VALUES (1, 2, 3);
DELETE FROM norva_mat.modalidade_transporte WHERE id_modalidade_transporte IN (6901, 6902);
INSERT INTO norva_mat.modalidade_transporte (id_modalidade_transporte, codigo_modalidade_transporte, descricao_modalidade_transp, utiliza_placa)
VALUES (6901, 'RD', 'RODOVIARIO', 1), (6902, 'AQ', 'AQUAVIARIO', 0);
UPDATE norva_mat.categoria_nota_entrada SET tipo_frete = 'C', id_modalidade_transporte = 6901 WHERE sequencial_categoria_entrada = 1;
DELETE FROM norva_fis.modalidade_frete_nfe;
INSERT INTO norva_fis.modalidade_frete_nfe VALUES (0, 'EMITENTE'), (1, 'DESTINATARIO'), (2, 'TERCEIROS'),
  (3, 'PROPRIO REMETENTE'), (4, 'PROPRIO DESTINATARIO'), (5, 'OUTRA'), (9, 'SEM FRETE');
DELETE FROM norva_ven.entidade WHERE id_entidade = 6908;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (6908, 6908, 'TRANSPORTES PARADOS', '0');
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora IN (6905, 6906, 6907);
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade, placa_veiculo, uf_placa) VALUES
  (6905, 'TRANSPORTES DEZ', 1110, 'AAA1B23', 'MS'), (6906, 'TRANSPORTES ONZE', 1111, 'BBB2C34', 'MT'),
  (6907, 'TRANSPORTES PARADOS', 6908, 'CCC3D45', 'GO');
)SQL";

class ClassicTransport : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(transporte));
    }
    void type(ui::DBEdit *edit, const QString &typed)
    {
        // an empty text is typed by erasing what the edit shows
        retype(edit, typed.isEmpty() ? QStringLiteral("0") : typed);
        if (typed.isEmpty())
            pressKey(edit, Qt::Key_Backspace);
        pressKey(edit, Qt::Key_Tab);
    }
    /// Document 1 stored with the SET list, shown in edit on the classic header.
    void alterClassic(const QString &set, std::vector<Step> steps)
    {
        if (!set.isEmpty())
            tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET %1 WHERE "
                                            "sequencial_nota_entrada = 1")
                                 .arg(set));
        listCompany(1, browse::Generation::Classic);
        steps.push_back([this] {
            if (!classic->isShowingModal())
                return;
            m_data->notaEntrada().cancel();
            click(classic->B_Sair);
        });
        alter(1, steps);
    }
    static QString locked(QWidget *panel, QWidget *box)
    {
        return QStringLiteral("%1/%2").arg(
            panel->isEnabled() ? QStringLiteral("free") : QStringLiteral("locked"),
            ui::control(box)->color() == ui::clMenu ? QStringLiteral("menu")
                                                    : QStringLiteral("window"));
    }
};

// The model's exit on a stored document: an empty model clears its description, an unknown one
// is refused on "&Dados"; leaving a CT-e hides the transport tab and clears freight type and
// modality, becoming one shows it with the category's defaults (the modality's code); an energy
// bill takes the company's defaults, any other model zeroes both.
TEST_F(ClassicTransport, ModelExit)
{
    const struct
    {
        const char *name;
        const char *stored; // SET list of document 1
        const char *typed;
        const char *refusal;
        const char *shown; // transport tab, energy tab, then columns
    } cases[] = {
        {"empty", "", "", nullptr, "transporte=0 energia=0 desc=<null> modelo=<null>"},
        {"unknown", "", "99", "Modelo do Documento inválido ou não cadastrado!",
         "transporte=0 energia=0 desc=<null> modelo=<null>"},
        {"57 to 55",
         "id_modelo_documento_efd = 2, tipo_frete = 'F', id_modalidade_transporte = 6902", "55",
         nullptr,
         "transporte=0 energia=0 frete=<null> modalidade=<null> desc=NOTA FISCAL ELETRÔNICA"},
        {"55 to 57", "tipo_frete = NULL", "57", nullptr,
         "transporte=1 energia=0 frete=C modalidade=RD id=6901 descModalidade=RODOVIARIO"},
        {"energy bill takes the defaults", "codigo_tipo_ligacao = 0", "06", nullptr,
         "transporte=0 energia=1 ligacao=2 tensao=3"},
        {"another model zeroes both",
         "id_modelo_documento_efd = 6903, codigo_tipo_ligacao = 5, "
         "codigo_grupo_tensao = 4",
         "55", nullptr, "transporte=0 energia=0 ligacao=0 tensao=0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.nota_entrada SET id_modelo_documento_efd = 1, tipo_frete = NULL, "
            "id_modalidade_transporte = NULL, codigo_tipo_ligacao = NULL, codigo_grupo_tensao = "
            "NULL WHERE sequencial_nota_entrada = 1"));
        if (c.refusal)
            dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.refusal));
        alterClassic(
            QString::fromUtf8(c.stored), {[&] {
                classic->PageControl1->setActivePage(classic->TabSheetItens);
                classic->PageControl1->setActivePage(classic->TabSheetDados);
                type(classic->DBEdtModeloDocumento, QString::fromUtf8(c.typed));
                QStringList shown{
                    QStringLiteral("transporte=%1").arg(classic->tbsTransporte->tabVisible()),
                    QStringLiteral("energia=%1").arg(classic->tbsEnergia->tabVisible())};
                const QString esperado = QString::fromUtf8(c.shown);
                const struct
                {
                    const char *key, *column;
                } columns[] = {{"frete", "TIPO_FRETE"},
                               {"modalidade", "CODIGO_MODALIDADE_TRANSPORTE"},
                               {"id", "ID_MODALIDADE_TRANSPORTE"},
                               {"descModalidade", "DESCRICAO_MODALIDADE_TRANSP"},
                               {"ligacao", "CODIGO_TIPO_LIGACAO"},
                               {"tensao", "CODIGO_GRUPO_TENSAO"},
                               {"desc", "DESCRICAO_MODELO_DOCUMENTO"},
                               {"modelo", "ID_MODELO_DOCUMENTO_EFD"}};
                for (const auto &col : columns)
                    if (esperado.contains(QLatin1Char(' ') + QLatin1String(col.key) +
                                          QLatin1Char('=')))
                        shown << QLatin1String(col.key) + QLatin1Char('=') + text(col.column);
                EXPECT_EQ(shown.join(QLatin1Char(' ')), esperado);
                if (c.refusal) {
                    EXPECT_EQ(classic->PageControl1->activePage(), classic->TabSheetDados);
                    EXPECT_TRUE(classic->DBEdtModeloDocumento->hasFocus());
                }
                EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Edit);
            }});
        dialogs().verifyAllShown();
    }
}

// The category's defaults lock each its own modality panel (menu colour) and leave the other free
// (window colour); a document shown with other values keeps them, since neither its category nor
// its model changed.
TEST_F(ClassicTransport, EachCategoryDefaultLocksItsPanel)
{
    const struct
    {
        const char *tipoFrete, *modalidade;
        const char *shown; // freight panel, modality panel, carrier, stored values kept
    } cases[] = {
        {"NULL", "NULL", "free/window free/window carrier=free F AQ"},
        {"'C'", "NULL", "locked/menu free/window carrier=free F AQ"},
        {"NULL", "6901", "free/window locked/menu carrier=free F AQ"},
        {"'C'", "6901", "locked/menu locked/menu carrier=free F AQ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tipoFrete) + " " + c.modalidade);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET tipo_frete = "
                                        "%1, id_modalidade_transporte = %2")
                             .arg(QLatin1String(c.tipoFrete), QLatin1String(c.modalidade)));
        alterClassic(
            QStringLiteral("id_modelo_documento_efd = 2, tipo_frete = 'F', "
                           "id_modalidade_transporte = 6902"),
            {[&] {
                EXPECT_TRUE(classic->tbsTransporte->tabVisible());
                EXPECT_EQ(
                    QStringList({locked(classic->Pn_ModalidadeFrete, classic->DBLookupComboBox2),
                                 locked(classic->Pn_ModalidadeTransporte, classic->DBEdit17),
                                 QStringLiteral("carrier=") +
                                     (classic->DBEdit13->isEnabled() &&
                                              classic->b_transportadora->isEnabled()
                                          ? QStringLiteral("free")
                                          : QStringLiteral("locked")),
                                 text("TIPO_FRETE"), text("CODIGO_MODALIDADE_TRANSPORTE")})
                        .join(QLatin1Char(' ')),
                    QString::fromUtf8(c.shown));
            }});
    }
}

// The freight modalities of a CT-e follow the company's NF-e layout: "3.10" lists 0, 1, 2, 3, 4
// and 9 only, "4.00" every one.
TEST_F(ClassicTransport, FreightModalitiesOfTheLayout)
{
    const struct
    {
        const char *versao, *codes;
    } cases[] = {{"3.10", "C F 2 3 4 9"}, {"4.00", "C F 2 3 4 5 9"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.versao);
        tests::adminExec(
            QStringLiteral("DELETE FROM norva_ven.parametros WHERE codigo_empresa = 1; "
                           "INSERT INTO norva_ven.parametros (codigo_empresa, "
                           "versao_xml_nfe) VALUES (1, '%1')")
                .arg(QLatin1String(c.versao)));
        alterClassic(QStringLiteral("id_modelo_documento_efd = 2"), {[&] {
                         db::Query *q = classic->Q_ModalidadeFrete;
                         ASSERT_TRUE(q->isActive());
                         QStringList codes;
                         for (q->first(); !q->eof(); q->next())
                             codes << q->fieldByName(QStringLiteral("CODIGO")).asString();
                         EXPECT_EQ(codes.join(QLatin1Char(' ')), QString::fromUtf8(c.codes));
                     }});
    }
}

// A typed modality shows the plate only when it asks for one; an unknown one is refused and the
// row keeps its modality. The freight cities take their names.
TEST_F(ClassicTransport, ModalityPlateAndCities)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET id_modalidade_transporte = NULL;"
        "DELETE FROM norva_fin.cidade WHERE id_cidade = 6909;"
        "INSERT INTO norva_fin.cidade (id_cidade, descricao, uf) VALUES (6909, 'DOURADOS', 'MS')"));
    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                            QStringLiteral("Modalidade de Transporte não encontrada!"));
    alterClassic(QStringLiteral("id_modelo_documento_efd = 2"), {[&] {
                     classic->PageControl2->setActivePage(classic->tbsTransporte);
                     type(classic->DBEdit19, QStringLiteral("6909"));
                     EXPECT_EQ(text("CID_ORIG_DESC"), QStringLiteral("DOURADOS"));
                     type(classic->DBEdit22, QStringLiteral("6910"));
                     EXPECT_EQ(text("CID_DEST_DESC"), QStringLiteral("<null>"));
                     auto placa = [&] {
                         return classic->Label18->isVisibleTo(classic->PnlTransporte) &&
                                classic->DBEdit14->isVisibleTo(classic->PnlTransporte) &&
                                classic->DBEdit15->isVisibleTo(classic->PnlTransporte);
                     };
                     type(classic->DBEdit17, QStringLiteral("AQ"));
                     EXPECT_EQ(text("ID_MODALIDADE_TRANSPORTE"), QStringLiteral("6902"));
                     EXPECT_FALSE(placa());
                     type(classic->DBEdit17, QStringLiteral("RD"));
                     EXPECT_EQ(text("DESCRICAO_MODALIDADE_TRANSP"), QStringLiteral("RODOVIARIO"));
                     EXPECT_TRUE(placa());
                     type(classic->DBEdit17, QStringLiteral("ZZ"));
                     EXPECT_TRUE(classic->DBEdit17->hasFocus());
                     EXPECT_EQ(text("ID_MODALIDADE_TRANSPORTE"), QStringLiteral("6901"));
                     m_data->notaEntrada().cancel();
                 }});
    dialogs().verifyAllShown();
}

// A CT-e's new party proposes the carrier of its entity: on a stored document with another carrier
// only after the question, on a new document at once. An inactive carrier is refused even though
// it is found, and nothing is written.
TEST_F(ClassicTransport, CarrierProposalAndInactiveCarrier)
{
    const QString gravado = stored();
    for (const auto answer : {ui::ModalResult::No, ui::ModalResult::Yes}) {
        SCOPED_TRACE(answer == ui::ModalResult::Yes ? "Yes" : "No");
        dialogs().expectMessage(
            ui::MessageKind::Confirmation, answer,
            QStringLiteral("Deseja alterar a Transportadora da aba de Transporte ?"));
        alterClassic(
            QStringLiteral("id_modelo_documento_efd = 2, sequencial_transportadora = 6905"), {[&] {
                type(classic->DBEdit1, QStringLiteral("11"));
                EXPECT_EQ(text("SEQUENCIAL_TRANSPORTADORA"), answer == ui::ModalResult::Yes
                                                                 ? QStringLiteral("6906")
                                                                 : QStringLiteral("6905"));
                EXPECT_EQ(text("RAZAO_SOCIAL"), answer == ui::ModalResult::Yes
                                                    ? QStringLiteral("TRANSPORTES ONZE")
                                                    : QStringLiteral("TRANSPORTES DEZ"));
            }});
        dialogs().verifyAllShown();
    }
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no "
                                           "Sistema. Verificar o Cadastro de Entidades! "));
    alterClassic(QString(), {[&] {
                     classic->PageControl2->setActivePage(classic->tbsTransporte);
                     type(classic->DBEdit13, QStringLiteral("6907"));
                     EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Edit);
                     m_data->notaEntrada().cancel();
                 }});
    dialogs().verifyAllShown();
    m_header->enableNewDocumentControls();
    duringModal([&] { classic->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    type(classic->DBEdit28, QStringLiteral("1"));
                    type(classic->DBEdtModeloDocumento, QStringLiteral("57"));
                    ASSERT_TRUE(classic->tbsTransporte->tabVisible());
                    type(classic->DBEdit1, QStringLiteral("10"));
                    EXPECT_EQ(text("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("6905"));
                    EXPECT_EQ(text("PLACA_VEICULO"), QStringLiteral("AAA1B23"));
                    m_data->notaEntrada().cancel();
                    click(classic->B_Sair);
                }});
    EXPECT_EQ(stored(), gravado);
}

// The series under a model whose format has three zero digits: "7" is shown and stored "007".
TEST_F(ClassicTransport, SeriesOfAFormattedModel)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_fis.modelo_documento_efd SET formato_serie = '000' WHERE codigo = '55'"));
    alterClassic(QString(), {[&] {
                     type(classic->DBEdit3, QStringLiteral("7"));
                     EXPECT_EQ(classic->DBEdit3->text(), QStringLiteral("007"));
                     click(classic->B_Grava);
                 }});
    EXPECT_EQ(value(QStringLiteral("SELECT serie FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("007"));
}

// A series with a letter under a formatted model is the server's conversion error, shown by the
// error dialog (the installation's text "Número inválido."); nothing is written and the row stays
// in edit.
TEST_F(ClassicTransport, SeriesWithALetterGoesToTheErrorDialog)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_fis.modelo_documento_efd SET formato_serie = '000' WHERE codigo = '55'"));
    const QVariant antes = value(QStringLiteral(
        "SELECT serie FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"));
    alterClassic(QString(), {[&] {
                     dialogs().expectMessage(
                         ui::MessageKind::Error, ui::ModalResult::Ok,
                         QStringLiteral("invalid input syntax for type numeric: \"7A\""));
                     type(classic->DBEdit3, QStringLiteral("7A"));
                     dialogs().verifyAllShown();
                     EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Edit);
                     m_data->notaEntrada().cancel();
                 }});
    EXPECT_EQ(value(QStringLiteral("SELECT serie FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1")),
              antes);
}

// The model's lookup: F3 in the model edit opens it even while its button is disabled, and the
// chosen model passes the exit like a typed one.
TEST_F(ClassicTransport, ModelLookupWithF3)
{
    useGeneration1Lookup();
    alterClassic(QString(),
                 {[&] {
                      classic->B_ModeloDocumento->setEnabled(false);
                      click(classic->DBEdtModeloDocumento);
                      pressKey(classic->DBEdtModeloDocumento, Qt::Key_F3);
                  },
                  [&] {
                      ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                      ASSERT_TRUE(F_PesquisaGlobal->Query->locate(QStringLiteral("Código"),
                                                                  QStringLiteral("57")));
                      click(F_PesquisaGlobal->B_OK);
                  },
                  [&] {
                      EXPECT_EQ(text("CODIGO_MODELO_DOCUMENTO"), QStringLiteral("57"));
                      EXPECT_EQ(text("ID_MODELO_DOCUMENTO_EFD"), QStringLiteral("2"));
                      EXPECT_TRUE(classic->tbsTransporte->tabVisible());
                      EXPECT_EQ(text("CODIGO_MODALIDADE_TRANSPORTE"), QStringLiteral("RD"));
                  }});
}

} // namespace
