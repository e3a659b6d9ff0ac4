// The category of the header and what its exit decides (party side, numbering, model,
// species and series, tabs and groups), and the other document fields: model, series, access
// key, currency, rural property and freight cities.
#include "categoryroom.h"
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/parties/partessql.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/timer.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

// Turns the chosen category's row into the state of the document's header. The category exit is
// the centre: it reads the row and, while the document is being edited or inserted, writes
// defaults into fields, sets member flags and shows or hides tabs and groups. The model, series
// and key exits work on the same document and flags. The last category, model and access key are
// remembered so that a repeated exit can be told from a real change. Lookups end in the exit of
// the field they fill, so a picked value and a typed one take the same path.
bool vazio(const db::Field &f)
{
    // Text made only of spaces counts as empty, so a padded blank code takes the same path as a
    // Null one.
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// The match is on exact text, so a blank model or one with spaces around it is not a transport
// model. The answer decides here whether the transport tab shows and whether its defaults are
// applied.
bool modeloTransporte(const QString &modelo)
{
    return modelo == QLatin1String("57") || modelo == QLatin1String("63") ||
           modelo == QLatin1String("67");
}

/// The city's name; Null when there is none.
QVariant descricaoCidade(db::Database &db, const QVariant &cidade)
{
    // With no row the empty map stands in for it, and looking up the missing key gives an invalid
    // QVariant, which the callers write to the description field.
    return db
        .optionalRow(QString::fromUtf8(header::partessql::Cidade),
                     {{QStringLiteral("codigo"), cidade}})
        .value_or(QVariantMap())
        .value(QStringLiteral("descricao"));
}

} // namespace

// Both fields are cleared before the search opens, so they stay empty even when the user closes it
// without a choice. After a choice the category exit is called directly, because setting the field
// from code does not make the edit lose focus.
void header::CategoryRoom::b_categoriaClick()
{
    if (!ui::control(DBEdit28)->canFocus())
        return;
    emEdicao();
    campo("CODIGO_FUNCIONARIO").clear();
    campo("NOME").clear();
    headerForm()->setActiveControl(DBEdit28);
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(partessql::PesquisaCategoria));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhida = F_PesquisaGlobal->Open();
    if (escolhida.isNull())
        return;
    campo("SEQUENCIAL_CATEGORIA_ENTRADA").setValue(escolhida);
    DBEdit28Exit(b_categoria);
}

// Runs in three stages. The parameters, the category row and three flags are read for a document
// in whatever state. Then, only while editing or inserting, the row's defaults, tabs and groups
// are applied. Last come the steps that depend on the result: panels, energy and transport tabs,
// and the key check. The order matters, because later stages read fields and flags that earlier
// ones wrote.
void header::CategoryRoom::DBEdit28Exit(QObject *)
{
    db::Query *nota = documento();
    db::Database &db = nota->database();
    // The parameters belong to the document's company, so the query is reopened with the current
    // CODIGO_EMPRESA before the steps that take series and species from it.
    auto reabreParametros = [&] {
        Q_Parametros->close();
        Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
            .setValue(campo("CODIGO_EMPRESA").value());
        Q_Parametros->open();
    };
    // A company without a parameter row yields an invalid QVariant here, which reads as 0 through
    // toInt, so the parameter switches count as off.
    auto parametro = [this](const char *coluna) {
        return Q_Parametros->isEmpty()
                   ? QVariant()
                   : Q_Parametros->fieldByName(QString::fromLatin1(coluna)).value();
    };
    // The parameters and the category's row.
    reabreParametros();
    db::Field &categoria = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    const std::optional<QVariantMap> c =
        vazio(categoria) ? std::nullopt
                         : db.optionalRow(QString::fromUtf8(partessql::Categoria),
                                          {{QStringLiteral("categoria"), categoria.value()}});
    // The row's map has lower-case keys, so the upper-case column name is lowered before the
    // lookup. Without a category row the result is an invalid QVariant.
    auto valor = [&c](const char *coluna) {
        return c ? c->value(QString::fromLatin1(coluna).toLower()) : QVariant();
    };
    auto flag = [&valor](const char *coluna) { return valor(coluna).toInt(); };
    // A missing row reads as 0 through flag, so this becomes true when there is no category. These
    // three values are refreshed even while only browsing; everything after the next test needs an
    // editable document.
    v_atualiza_boletim = flag("IMPRIME_NOTA_DEVOLUCAO") == 0;
    NFE_transferenciaICMS = flag("NOTA_TRANSFERENCIA_ICMS");
    NFeEstorno = flag("NFE_ESTORNO");
    if (!emEdicaoOuInsercao())
        return;
    // Nullness is tested beside the value, so a Null and a blank or zero count as different even
    // where the two values compare as equal.
    auto muda = [](db::Field &f, const QVariant &v) {
        // Only a different value is written, so that showing a document changes nothing.
        if (f.value() != v || f.isNull() != v.isNull())
            f.setValue(v);
    };
    // A new or changed category's name and permission.
    tsDocumentosRelacionados->setTabVisible(false);
    // The complement flag stays on the form; the row's column holds the origin's number.
    if (inserting() || categoria.value() != categoria.oldValue()) {
        // This is a second query, separate from the one that filled c. A category it does not
        // return gets a blank name and a complement flag of 0, yet no message; if c has a row, its
        // flags are still applied below.
        const std::optional<QVariantMap> permitida =
            vazio(categoria) ? std::nullopt
                             : db.optionalRow(QString::fromUtf8(partessql::CategoriaPermitida),
                                              {{QStringLiteral("categoria"), categoria.value()}});
        muda(campo("NOME_CATEGORIA"),
             permitida ? permitida->value(QStringLiteral("descricao")) : QVariant(QString()));
        vCategoriaNotaComplemento =
            permitida ? permitida->value(QStringLiteral("nota_complemento")).toInt() : 0;
    } else {
        vCategoriaNotaComplemento = flag("NOTA_COMPLEMENTO");
    }
    // The category's flags, reset first.
    vInformarQtdeAuxMovEstoque = 0;
    // With no category row this block is skipped, so the fields, tabs and groups keep what the
    // previous category left. The panel, energy, transport and key steps after the block still
    // run.
    if (c) {
        vNFE_Produtor_Rural = flag("NFE_PRODUTOR_RURAL");
        utiliza_registroc100 = flag("EFD_REGISTROC100");
        vObrigatorioTituloPagar = flag("OBRIGATORIO_TITULO_PAGAR");
        vRealizaApontamentoRetornoNotaRemessa = flag("REALIZAR_APONTAMENTO_RET_REM");
        utilizaQuantidadeCaixa = flag("UTILIZA_QUANTIDADE_CAIXA");
        valida_comissao = flag("VALIDA_COMISSAO") == 1;
        valida_comissao_compra = flag("VALIDA_COMISSAO_COMPRA") == 1;
        valida_fechamento_frete_compra = flag("VALIDA_FECHAMENTO_FRETE_COMPRA") == 1;
        SetsolicitarBoletimOcorrencia(flag("SOLICITAR_BOLETIM_OCORRENCIA"));
        // A new document takes the category's freight, CIAP and work-order marks.
        if (inserting()) {
            muda(campo("EH_FRETE"), valor("FRETE"));
            muda(campo("CREDITO_CIAP"), valor("CREDITO_CIAP"));
            muda(campo("EXIGE_OS_MNT_APLICACAO_DIRETA"), valor("EXIGE_OS_MNT_APLICACAO_DIRETA"));
        }
        // Written on edits as well as on new documents. It has to come before ExibeChaveAcesso,
        // which reads IMPRIME_NOTA and the model id to decide whether the access key can be typed.
        muda(campo("IMPRIME_NOTA"), valor("IMPRIME_NOTA_DEVOLUCAO"));
        if (inserting()) {
            muda(campo("CODIGO_MODELO_DOCUMENTO"), valor("CODIGO_MODELO_DOCUMENTO_EFD"));
            muda(campo("DESCRICAO_MODELO_DOCUMENTO"), valor("DESC_MODELO_DOCUMENTO_EFD"));
            muda(campo("ID_MODELO_DOCUMENTO_EFD"), valor("ID_MODELO_DOCUMENTO_EFD"));
            muda(campo("SERIE"), valor("SERIE_PADRAO"));
            // The category's model is remembered as already handled, so leaving the model field
            // without changing it does not count as a model change.
            v_codigo_modelo_documento_old = valor("CODIGO_MODELO_DOCUMENTO_EFD").toString();
        }
        // The access key, the fixed-asset credit and a rural producer's species.
        ExibeChaveAcesso();
        v_credito_icms_ativo_permanente = flag("CREDITO_ICMS_ATIVO_PERMANENTE");
        // The rural producer's species and series win over the category's default series set just
        // above. The same pair is written again further down, because the species and series query
        // may replace it in between.
        if (vNFE_Produtor_Rural == 1) {
            reabreParametros();
            muda(campo("ESPECIE"), parametro("especie_nfe_ent_produtor_rural"));
            muda(campo("SERIE"), parametro("serie_nfe_ent_produtor_rural"));
        }
        // A fixed-asset ICMS credit has no totals and no payables of its own; the ICMS ST
        // (DBEdit26) is the items' sum and stays as designed.
        const bool ativoPermanente = v_credito_icms_ativo_permanente == 1;
        // The column to clear is taken from each edit's own dataField, so this follows the binding
        // of the control. Going back to a category without the credit enables the edits again but
        // does not bring the old amounts back.
        for (ui::DBEdit *total : {DBEdit7, DBEdit8, DBEdit9, DBEdit29, DBEdit10}) {
            if (ativoPermanente)
                muda(campo(total->dataField().toLatin1().constData()), 0);
            total->setEnabled(!ativoPermanente);
            total->setColor(ativoPermanente ? ui::clMenu : ui::clWindow);
        }
        // The credit locks the payables; without it they come back, unless the document itself
        // holds them (a reception's origin, a new document under the cost system), so another
        // category does not undo those locks.
        if (ativoPermanente || (v_credito_icms_ativo_permanente == 0 && !titulosPresos())) {
            // With the credit flag at 0 and origin R, titulosPresos is true, the branch is skipped
            // and the buttons keep the state they had. With the flag at 1 they are disabled
            // whatever the origin.
            for (ui::SpeedButton *b :
                 {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
                b->setEnabled(!ativoPermanente);
            for (ui::MenuItem *m : {Adiciona2, Modifica2, Exclui2})
                m->setEnabled(!ativoPermanente);
        }
        // The grid itself is enabled even under the fixed-asset credit; the lock is on the buttons
        // and menu items that add, change and remove rows.
        grd_Titulo_Pagar->setEnabled(true);
        // Reception number, stock and the freight tab.
        PnRecepcao->setVisible(flag("SOLICITA_NUMERO_RECEPCAO") == 1);
        Estoque = flag("ESTOQUE");
        TabSheetFrete->setTabVisible(false);
        if (flag("FRETE") == 1) {
            // The layout's policy picks which of the two panels appears for freight, while the
            // label and the combo box are common to both.
            if (policy().freightShowsPanel9())
                Panel9->setVisible(true);
            else
                pnDistribuicaoFinanceiraTopo->setVisible(true);
            Label63->setVisible(true);
            DBLookupComboBox1->setVisible(true);
            // Closed and opened again so the combo box gets fresh rows. In the other branch the
            // query stays closed and UF_DESTINO is emptied, so a hidden field does not keep a
            // value from an earlier freight category.
            Q_UF->close();
            Q_UF->open();
        } else {
            Label63->setVisible(false);
            DBLookupComboBox1->setVisible(false);
            Q_UF->close();
            if (!campo("UF_DESTINO").isNull())
                campo("UF_DESTINO").clear();
        }
        // The tax, equipment and other tabs the category shows.
        const bool livroFiscal = flag("LIVRO_FISCAL") == 1, contaDebito = flag("CONTA_DEBITO") == 1;
        // The tab opens for either flag and the two groups then divide its content. With
        // LIVRO_FISCAL 0, CONTA_DEBITO 1 and INCLUIR_ESC_PIS_COFINS 0, the tab shows with
        // GrOutrosImpostos only. INCLUIR_ESC_PIS_COFINS alone makes its group visible but does not
        // open the tab.
        TabSheetImpostos->setTabVisible(livroFiscal || contaDebito);
        GrIcmsIpi->setVisible(livroFiscal || flag("INCLUIR_ESC_PIS_COFINS") == 1);
        GrOutrosImpostos->setVisible(contaDebito);
        TabSheetEquipamento->setTabVisible(flag("INFORMAR_EQUIPAMENTO_ITEM") == 1);
        TabInvoice->setTabVisible(flag("UTILIZA_INVOICE") == 1);
        // The right header groups, first match wins.
        if (flag("SOLICITAR_BOLETIM_OCORRENCIA") == 1) {
            // The order of the tests is the priority: a category with both the report and the
            // fuel-order flag ends here. solicita_boletim_ocorrencia set in this chain also
            // decides, near the end of the method, whether SpeedButton8 and SpeedButton9 are
            // enabled.
            GroupBox6->setVisible(true);
            GroupBox1->setVisible(false);
            gbOrdemAbastecimento->setVisible(false);
            solicita_boletim_ocorrencia = 1;
            exige_ordem_abastecimento = 0;
            // Inside this branch the financial rule group also depends on the entry date, which is
            // why DBDateEdit1Exit works out the same condition again.
            GRB_RegraFinanceira->setVisible(novaDevolucaoFinanceira());
        } else if (flag("EXIGE_ORDEM_ABASTECIMENTO") == 1) {
            GroupBox6->setVisible(false);
            GRB_RegraFinanceira->setVisible(false);
            GroupBox1->setVisible(false);
            gbOrdemAbastecimento->setVisible(true);
            solicita_boletim_ocorrencia = 0;
            exige_ordem_abastecimento = 1;
        } else if (flag("CONTRATO_DESPESA") == 1) {
            grbContratoDespesas->setVisible(true);
            // The casts give the list one element type; the group pointers have their own classes,
            // and the loop needs them as QWidget pointers.
            for (QWidget *w :
                 {static_cast<QWidget *>(GroupBox1), static_cast<QWidget *>(GroupBox6),
                  static_cast<QWidget *>(GRB_RegraFinanceira), static_cast<QWidget *>(gbCartaFrete),
                  static_cast<QWidget *>(groupOrdemCompraAnimais),
                  static_cast<QWidget *>(gbOrdemAbastecimento)})
                w->setVisible(false);
            solicita_boletim_ocorrencia = 0;
            exige_ordem_abastecimento = 0;
            contrato_despesa = 1;
        } else {
            grbContratoDespesas->setVisible(false);
            GroupBox1->setVisible(true);
            GroupBox6->setVisible(false);
            GRB_RegraFinanceira->setVisible(false);
            gbOrdemAbastecimento->setVisible(false);
            solicita_boletim_ocorrencia = 0;
            exige_ordem_abastecimento = 0;
            contrato_despesa = 0;
        }
        // Runs after the chain and overrides it. A category that asks for both the occurrence
        // report and the animal purchase order ends with GroupBox6 hidden and
        // solicita_boletim_ocorrencia at 0, so the two report buttons are disabled.
        if (flag("EXIGE_ORDEM_COMPRA_ANIMAIS") == 1) {
            GroupBox6->setVisible(false);
            GRB_RegraFinanceira->setVisible(false);
            GroupBox1->setVisible(false);
            solicita_boletim_ocorrencia = 0;
            groupOrdemCompraAnimais->setVisible(true);
        } else {
            groupOrdemCompraAnimais->setVisible(false);
        }
        // The accounting and transport tabs.
        tbsContabil->setTabVisible(configInt("Utiliza_Objeto_Custo_Entrada") == 1);
        const QString modelo = campo("CODIGO_MODELO_DOCUMENTO").asString();
        // One reason is enough to show the transport tab. Model 55 with the three flags at 0 gives
        // true, which hides the tab and removes the plate mask; model 57 with the same flags gives
        // false, which shows the tab and sets the mask.
        const bool semTransporte = flag("REGISTRO_88_GRF") != 1 && flag("IMPORTACAO") != 1 &&
                                   flag("NFE_ESTORNO") != 1 && !modeloTransporte(modelo) &&
                                   NFeEstorno != 1;
        tbsTransporte->setTabVisible(!semTransporte);
        campo("PLACA_VEICULO").setEditMask(semTransporte ? QString() : QStringLiteral("LLL 0A00"));
        // A transport model alone opens the tab without this panel; the volume panel also needs an
        // import or a reversal.
        PnlQuantVol->setVisible(!semTransporte && (flag("IMPORTACAO") == 1 || NFeEstorno == 1));
        // A shown tab lists the freight modalities of the company's layout and shows its
        // fields; a freight document without the tab keeps only the modalities.
        const bool soModalidade = flag("FRETE") == 1 && semTransporte;
        if (!semTransporte || soModalidade) {
            if (soModalidade)
                PnlTransporte->setVisible(true);
            // The layout version is a parameter of the query and comes from Q_Parametros, so the
            // company's parameters must already be open. The query is closed first so that the new
            // version takes effect.
            Q_ModalidadeFrete->close();
            Q_ModalidadeFrete->paramByName(QStringLiteral("VERSAO_XML_NFE"))
                .setValue(parametro("VERSAO_XML_NFE"));
            Q_ModalidadeFrete->open();
            std::vector<QWidget *> campos{Label18,  DBEdit14, DBEdit15,         DBEdit13,
                                          Label21,  DBText18, b_transportadora, Label20,
                                          DBEdit17, DBText19, b_modalidade};
            if (policy().transportShowsVolumeSpecies())
                campos.push_back(DBEdit18);
            // With FRETE 1 and no tab these controls are hidden and PnlTransporte shows the
            // modality alone. With the tab they are shown. A category with neither does not reach
            // this loop, so their visibility stays as it was.
            for (QWidget *w : campos)
                w->setVisible(!soModalidade);
        }
        // The party side.
        const bool devolucao = flag("DEVOLUCAO") == 1;
        // A return puts the customer in the party field and other categories the supplier. The
        // code of the side not in use is then cleared, so the document does not hold both parties.
        // The null tests avoid writing to a field that is already empty.
        HabilitaFornecedorOuCliente(devolucao ? 1 : 0);
        if (devolucao) {
            if (!campo("CODIGO_FORNECEDOR").isNull())
                campo("CODIGO_FORNECEDOR").clear();
            if (inserting() && flag("IMPRIME_NOTA_DEVOLUCAO") == 1) {
                reabreParametros();
                if (parametro("controla_numeracao_nota").toInt() == 1) {
                    // Series and species are written first because the number query below reads
                    // them back from the fields. The number is asked for only while NOTA_ENTRADA
                    // is blank, so a typed number, or one given by an earlier exit, is kept.
                    campo("SERIE").setValue(parametro("serie_materia_prima"));
                    campo("ESPECIE").setValue(parametro("especie_materia_prima"));
                    if (vazio(campo("NOTA_ENTRADA")))
                        campo("NOTA_ENTRADA")
                            .setValue(
                                db.value(QString::fromUtf8(partessql::ProximoNumeroDevolucao),
                                         {{QStringLiteral("codigo_empresa"),
                                           campo("CODIGO_EMPRESA").value()},
                                          {QStringLiteral("especie"), campo("ESPECIE").asString()},
                                          {QStringLiteral("serie"), campo("SERIE").asString()}}));
                }
            }
        } else if (!campo("CODIGO_CLIENTE").isNull()) {
            campo("CODIGO_CLIENTE").clear();
        }
        // The origin of a complement.
        const bool complemento = vCategoriaNotaComplemento == 1;
        // The three origin controls show only for a complement. For other categories the stored
        // origin number and series are cleared as well, since the user could no longer see or
        // correct them.
        dbNFOrigem->setVisible(complemento);
        b_NF_Origem->setVisible(complemento);
        dbSerieOrigem->setVisible(complemento);
        if (!complemento) {
            for (const char *o : {"NOTA_COMPLEMENTO", "SERIE_COMPLEMENTO"})
                if (!campo(o).isNull())
                    campo(o).clear();
        }
        // An own-issued document gets origin "D" and its number at the save, under the
        // save's lock (drawing it here too would burn a fiscal number per document).
        const bool propria =
            browseContext()->utilizaNfe() == 1 && flag("IMPRIME_NOTA_DEVOLUCAO") == 1;
        // The parameters are read for browsing and editing too, but series, species and origin are
        // set only on a new document, so editing an existing one keeps what it was saved with. A
        // return takes the outgoing return pair, other documents the raw material pair.
        if (propria) {
            reabreParametros();
            if (inserting()) {
                campo("SERIE").setValue(
                    parametro(devolucao ? "serie_devolucao_saida" : "serie_materia_prima"));
                campo("ESPECIE").setValue(
                    parametro(devolucao ? "especie_devolucao_saida" : "especie_materia_prima"));
                campo("ORIGEM").setValue(QStringLiteral("D"));
            }
        } else {
            if (inserting())
                muda(campo("ORIGEM"), QStringLiteral("M"));
            // In situation F the species and series query is not run and both fields stay as they
            // are.
            if (situacao() != QLatin1String("F")) {
                Q_EspecieSerie->close();
                Q_EspecieSerie->paramByName(QStringLiteral("CODIGO"))
                    .setValue(campo("CODIGO_MODELO_DOCUMENTO").value());
                Q_EspecieSerie->open();
                if (!Q_EspecieSerie->isEmpty()) {
                    // The plain default goes in first and the formatted one replaces it when the
                    // model has both a format and a default. The series is brought in line on
                    // edits too, while the species default applies only to a new document.
                    if (!vazio(db::column(*Q_EspecieSerie, "SERIE_PADRAO")))
                        muda(campo("SERIE"), db::column(*Q_EspecieSerie, "SERIE_PADRAO").value());
                    if (!vazio(db::column(*Q_EspecieSerie, "ESPECIE_PADRAO")) && inserting())
                        muda(campo("ESPECIE"),
                             db::column(*Q_EspecieSerie, "ESPECIE_PADRAO").value());
                    if (!vazio(db::column(*Q_EspecieSerie, "FORMATO_SERIE")) &&
                        !vazio(db::column(*Q_EspecieSerie, "SERIE_PADRAO")))
                        muda(campo("SERIE"),
                             db::column(*Q_EspecieSerie, "SERIE_FORMATADA").value());
                }
                // Comes after the model's defaults on purpose: the rural producer's pair must be
                // the last one written in this branch.
                if (vNFE_Produtor_Rural == 1) {
                    muda(campo("ESPECIE"), parametro("especie_nfe_ent_produtor_rural"));
                    muda(campo("SERIE"), parametro("serie_nfe_ent_produtor_rural"));
                }
            }
        }
        // For an own-issued document these edits are locked, among them the series in DBEdit3,
        // because their values come from the parameters and the save rather than from typing.
        for (ui::DBEdit *ed : {DBEdit2, DBEdit3, DBEdit4, DBEdit25, DBEdit30})
            ed->setEnabled(!propria);
        // Related documents and the physical reception.
        tsDocumentosRelacionados->setTabVisible(flag("RELACIONAR_DOCUMENTOS") == 1);
        const bool recepcao = flag("POSSUI_RECEPCAO_FISICA") == 1 ||
                              flag("SOLICITAR_BOLETIM_OCORRENCIA") == 1 ||
                              flag("POSSUI_RECEPCAO_MATERIAL") == 1;
        grpRecepcaoFisica->setVisible(recepcao);
        if (recepcao) {
            // The flag is set before colunasRecepcaoMaterial is called. Three category flags can
            // show the group, but only POSSUI_RECEPCAO_MATERIAL makes it a material reception.
            vRecepcaoMaterial = flag("POSSUI_RECEPCAO_MATERIAL") == 1;
            colunasRecepcaoMaterial();
        }
        v_nf_importacao_cat108 = flag("IMPORTACAO") == 1 && flag("PORTARIA_CAT108_2013") == 1;
    }
    // The purchase-order duty and the requester and commission panels.
    if (c && !valor("OBRIGATORIO_ORDEM_COMPRA").isNull())
        obriga_ordem_compra = flag("OBRIGATORIO_ORDEM_COMPRA");
    applyRequesterPanel();
    // isVisibleTo asks whether the group would show if Panel1 were shown. Plain visibility would
    // report false while the panel or a parent is hidden, and would give the height 220 to a
    // contract that needs 320.
    if (policy().panel1FollowsContractGroup())
        Panel1->setHeight(grbContratoDespesas->isVisibleTo(Panel1) ? 320 : 220);
    applyCommissionPanels();
    SpeedButton8->setEnabled(solicita_boletim_ocorrencia == 1);
    SpeedButton9->setEnabled(solicita_boletim_ocorrencia == 1);
    // Comes after the parameter and model defaults, so a new document with model 55 ends with
    // species NFe whichever of them was written before.
    if (campo("CODIGO_MODELO_DOCUMENTO").asString() == QLatin1String("55") && inserting())
        muda(campo("ESPECIE"), QStringLiteral("NFe"));
    // The focus stays where the user put it.
    // The energy, lower page and transport tabs follow the category.
    configuraAbaEnergia();
    exibePageControlInferior();
    // Must run before the category is remembered on the next line. configuraAbaTransporte compares
    // the current category with the old one to decide whether to fill in defaults; stored earlier,
    // a new category would look unchanged.
    configuraAbaTransporte();
    v_sequencial_categoria_entrada_old = categoria.asFloat();
    // Comes last because the check needs the model and the enabled state of the key edit, both
    // settled above.
    exibeConsultaSefaz();
}

// Tells whether the document itself holds its payables, whatever the category. Origin R counts in
// all states; the start of the cost system counts only while inserting, so an older document
// opened for editing is not held by it.
bool header::CategoryRoom::titulosPresos()
{
    return campo("ORIGEM").asString() == QLatin1String("R") ||
           (inserting() && !inicioSistemaCusto().isNull());
}

// --- transport tab ------------------------------------------------------------------------------

void header::CategoryRoom::configuraAbaTransporte()
{
    // Applies the category's transport defaults, but only for a transport model on a visible tab.
    // Other models get their controls released, even while browsing. Under a transport model the
    // non-classic layout first blocks the whole tab and releases it at the end if the situation
    // allows; the classic one locks one panel for each default.
    if (!tbsTransporte->tabVisible())
        return;
    // The classic tab locks only the modality panel of each default the category fills.
    const bool cadaPadrao = policy().transportLocksEachDefault();
    const QString modelo = campo("CODIGO_MODELO_DOCUMENTO").asString();
    if (!modeloTransporte(modelo)) {
        if (cadaPadrao)
            liberaModalidades();
        else
            liberaTransporte();
        return;
    }
    if (!emEdicaoOuInsercao())
        return;
    if (!cadaPadrao)
        bloqueiaTransporte();
    Q_ModalidadeTransporte->close();
    Q_ModalidadeTransporte->open();
    // Defaults are written only after a change of category or model. Going from category 10 to 12
    // under model 57 gives true and fills them in; leaving the same category a second time gives
    // false, so a saved value is not overwritten.
    const bool mudou =
        campo("SEQUENCIAL_CATEGORIA_ENTRADA").asFloat() != v_sequencial_categoria_entrada_old ||
        modelo != v_codigo_modelo_documento_old;
    // No row means the category has no defaults to enforce, so what was blocked is released,
    // except in situation F in the non-classic layout, where the block stays.
    if (Q_ModalidadeTransporte->isEmpty()) {
        if (cadaPadrao)
            liberaModalidades();
        else if (situacao() != QLatin1String("F"))
            liberaTransporte();
        return;
    }
    const db::Field &tipoFrete = Q_ModalidadeTransporte->fieldByName(QStringLiteral("TIPO_FRETE"));
    const db::Field &modalidade =
        Q_ModalidadeTransporte->fieldByName(QStringLiteral("ID_MODALIDADE_TRANSPORTE"));
    // The freight modality is fixed by the category, so its panel is locked and painted as such.
    // The lookup query is opened if needed, because the combo box can only show the description of
    // a row it has.
    if (!vazio(tipoFrete)) {
        Pn_ModalidadeFrete->setEnabled(false);
        DBLookupComboBox2->setColor(ui::clMenu);
        if (!Q_ModalidadeFrete->isActive())
            Q_ModalidadeFrete->open();
        if (mudou)
            campo("TIPO_FRETE").setValue(tipoFrete.value());
    } else {
        Pn_ModalidadeFrete->setEnabled(true);
        DBLookupComboBox2->setColor(ui::clWindow);
    }
    if (vazio(modalidade)) {
        Pn_ModalidadeTransporte->setEnabled(true);
        Label20->setEnabled(true);
        DBEdit17->setColor(ui::clWindow);
        return;
    }
    if (cadaPadrao) {
        Pn_ModalidadeTransporte->setEnabled(false);
        DBEdit17->setColor(ui::clMenu);
    }
    if (mudou) {
        // The field takes the code, not the id, so it is converted first. DBEdit17Exit is called
        // by hand because writing the field from code does not raise the edit's exit.
        campo("CODIGO_MODALIDADE_TRANSPORTE").setValue(codigoModalidade(modalidade.value()));
        DBEdit17Exit();
    }
    // In the non-classic layout the block set at the start stays only for situations beginning
    // with C, F or R; in the others the transport controls open again with the defaults filled in.
    const QString s = situacao();
    if (!cadaPadrao && !s.startsWith(QLatin1Char('C')) && !s.startsWith(QLatin1Char('F')) &&
        !s.startsWith(QLatin1Char('R')))
        liberaTransporte();
}

QVariant header::CategoryRoom::codigoModalidade(const QVariant &id)
{
    // The category holds the modality's id; the row and the modality exit take its code.
    const std::optional<QVariantMap> m = documento()->database().optionalRow(
        QString::fromUtf8(partessql::CodigoModalidadeTransporte),
        {{QStringLiteral("id_modalidade_transporte"), id}});
    // If the id has no row, the id itself is returned as text, so the field still receives a
    // value.
    return m ? m->value(QStringLiteral("codigo_modalidade_transporte")) : id.toString();
}

// Runs on each open and binds the current category, so callers only close and open the query. Left
// open, it would keep the rows of the category it was opened with.
void header::CategoryRoom::Q_ModalidadeTransporteBeforeOpen(db::Query &q)
{
    q.paramByName(QStringLiteral("sequencial_categoria_entrada"))
        .setValue(campo("SEQUENCIAL_CATEGORIA_ENTRADA").value());
}

void header::CategoryRoom::liberaModalidades()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Pn_ModalidadeFrete, Pn_ModalidadeTransporte, Label20})
        w->setEnabled(true);
    DBLookupComboBox2->setColor(ui::clWindow);
    DBEdit17->setColor(ui::clWindow);
}

// Disabling a Qt parent also disables its children but does not repaint them in the colour used
// here for locked edits, so each edit is coloured by hand. The edits are the same eight that
// liberaTransporte colours back; a control added to one list belongs in the other.
void header::CategoryRoom::bloqueiaTransporte()
{
    PnlTransporte->setEnabled(false);
    Pn_ModalidadeTransporte->setEnabled(false);
    DBLookupComboBox2->setColor(ui::clMenu);
    for (ui::DBEdit *ed :
         {DBEdit17, DBEdit13, DBEdit14, DBEdit15, DBEdit19, DBEdit22, DBEdit12, DBEdit18})
        ed->setColor(ui::clMenu);
    for (ui::SpeedButton *b : {b_modalidade, b_transportadora, btnCidadeOrigem, btnCidadeDestino})
        b->setEnabled(false);
}

void header::CategoryRoom::liberaTransporte()
{
    HabilitaControles(PnlTransporte, true);
    PnlTransporte->setEnabled(true);
    Pn_ModalidadeFrete->setEnabled(true);
    // isEnabled gives the effective state. If a parent of Pn_ModalidadeFrete is disabled it
    // returns false despite the line above, and the transport modality panel follows it.
    Pn_ModalidadeTransporte->setEnabled(Pn_ModalidadeFrete->isEnabled());
    DBLookupComboBox2->setColor(ui::clWindow);
    for (ui::DBEdit *ed :
         {DBEdit17, DBEdit13, DBEdit14, DBEdit15, DBEdit19, DBEdit22, DBEdit12, DBEdit18})
        ed->setColor(ui::clWindow);
}

// --- model, series, access key -------------------------------------------------------------------

void header::CategoryRoom::DBEdtModeloDocumentoExit()
{
    // Checks the typed model, fills in its description and id, and then brings the tabs, species
    // and series query and key check in line with it. While browsing, only the energy tab is
    // updated.
    db::Database &db = documento()->database();
    const QString modelo = campo("CODIGO_MODELO_DOCUMENTO").asString().trimmed();
    if (emEdicaoOuInsercao()) {
        if (modelo.isEmpty()) {
            if (!vazio(campo("DESCRICAO_MODELO_DOCUMENTO")))
                campo("DESCRICAO_MODELO_DOCUMENTO").setValue(QString());
            if (!campo("ID_MODELO_DOCUMENTO_EFD").isNull())
                campo("ID_MODELO_DOCUMENTO_EFD").clear();
        } else {
            const std::optional<QVariantMap> m = db.optionalRow(
                QString::fromUtf8(partessql::Modelo), {{QStringLiteral("codigo"), modelo}});
            if (!m) {
                // The description and id are emptied before the refusal, so a wrong code is not
                // left beside the data of the former model. The lines after this block read m, so
                // they rely on refuse leaving the method.
                campo("DESCRICAO_MODELO_DOCUMENTO").setValue(QString());
                campo("ID_MODELO_DOCUMENTO_EFD").clear();
                ui::refuse(ui::MessageKind::Warning,
                           QStringLiteral("Modelo do Documento inválido ou não "
                                          "cadastrado!"),
                           [&] {
                               // The layout may keep the model on another tab, so that page is
                               // made active first; a control on a hidden page cannot take the
                               // focus.
                               if (const QString aba = policy().modelRefusalTab(); !aba.isEmpty())
                                   PageControl1->setActivePage(control<ui::TabSheet>(aba));
                               headerForm()->setActiveControl(DBEdtModeloDocumento);
                           });
            }
            campo("DESCRICAO_MODELO_DOCUMENTO").setValue(m->value(QStringLiteral("descricao")));
            campo("ID_MODELO_DOCUMENTO_EFD")
                .setValue(m->value(QStringLiteral("id_modelo_documento_efd")));
        }
    }
    configuraAbaEnergia();
    if (!emEdicaoOuInsercao())
        return;
    if (modelo != v_codigo_modelo_documento_old) {
        // Going from 57 to 55 hides the tab and clears the freight type and the transport
        // modality, which no longer apply. Going from 55 to 57 shows the tab and loads the
        // defaults. A reversal keeps the tab, and its fields, whatever the model.
        if (!modeloTransporte(modelo) && NFeEstorno != 1) {
            tbsTransporte->setTabVisible(false);
            if (modeloTransporte(v_codigo_modelo_documento_old)) {
                campo("TIPO_FRETE").clear();
                campo("CODIGO_MODALIDADE_TRANSPORTE").clear();
                campo("DESCRICAO_MODALIDADE_TRANSP").clear();
            }
        } else {
            if (!tbsTransporte->tabVisible())
                tbsTransporte->setTabVisible(true);
            configuraAbaTransporte();
        }
        exibePageControlInferior();
    }
    sugereTransportadora();
    // Stored only after the comparison above and configuraAbaTransporte, since both need the
    // former model to see the change.
    v_codigo_modelo_documento_old = modelo;
    Q_EspecieSerie->close();
    Q_EspecieSerie->paramByName(QStringLiteral("CODIGO")).setValue(modelo);
    Q_EspecieSerie->open();
    chaveDoModelo(modelo);
}

// The order matters: ExibeChaveAcesso enables or disables the key edit, and exibeConsultaSefaz
// reads that state to decide whether the check applies. A model other than 55 ends with the error
// mark at N, so a failure found under the former model does not stay.
void header::CategoryRoom::chaveDoModelo(const QString &modelo)
{
    ExibeChaveAcesso();
    exibeConsultaSefaz();
    if (vConsultaChaveVisivel) {
        // Forgetting the last checked key makes the exit below treat the same key as new. Without
        // this, a key typed under the former model would not be checked again.
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz = QStringLiteral("N");
        DBEdit_ChaveAcessoNFeExit();
    }
    if (modelo != QLatin1String("55"))
        ErroChaveAcessoSefaz = QStringLiteral("N");
}

// Rewrites the typed series in the model's format. It works from the edit's text, and a blank
// series, an unknown model or a model without a format leaves the series as typed.
void header::CategoryRoom::DBEdit3Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    const QString serie = DBEdit3->text().trimmed();
    if (serie.isEmpty())
        return;
    const std::optional<QVariantMap> m = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Modelo),
        {{QStringLiteral("codigo"), campo("CODIGO_MODELO_DOCUMENTO").asString()}});
    if (!m || m->value(QStringLiteral("formato_serie")).toString().isEmpty())
        return;
    // The server would answer a conversion error: a formatted series takes digits only (the
    // classic header leaves that error to the error dialog).
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    // With a model that has a format, 012 passes and 12A is refused, with the focus put back on
    // the series. The text was trimmed above, so spaces around the digits do no harm.
    if (policy().seriesRefusedBeforeTheServer() && !digitos.match(serie).hasMatch()) {
        ui::refuse(ui::MessageKind::Warning, QStringLiteral("Série inválida!"),
                   [&] { headerForm()->setActiveControl(DBEdit3); });
    }
    const QVariant formatada = documento()->database().value(
        QString::fromUtf8(partessql::SerieFormatada),
        {{QStringLiteral("serie"), serie},
         {QStringLiteral("codigo"), campo("CODIGO_MODELO_DOCUMENTO").asString()}});
    campo("SERIE").setValue(formatada);
}

// The key can be typed only when the document is not printed here and its model is marked
// electronic. The enabled state set here is also an input of exibeConsultaSefaz, so this must run
// first whenever the model or IMPRIME_NOTA changes.
void header::CategoryRoom::ExibeChaveAcesso()
{
    const bool eletronico =
        campo("IMPRIME_NOTA").asInteger() == 0 &&
        BuscaValor(QStringLiteral("NORVA_FIS.MODELO_DOCUMENTO_EFD"), QStringLiteral("ELETRONICO"),
                   QStringLiteral("ID_MODELO_DOCUMENTO_EFD"),
                   campo("ID_MODELO_DOCUMENTO_EFD").value())
                .toInt() == 1;
    DBEdit_ChaveAcessoNFe->setEnabled(eletronico);
    DBEdit_ChaveAcessoNFe->setColor(eletronico ? ui::clWindow : ui::clMenu);
}

// The model is tested first, so the company's setting is read from the database only for model 55.
bool header::CategoryRoom::consultaChaveSefazAtiva()
{
    return campo("CODIGO_MODELO_DOCUMENTO").asString() == QLatin1String("55") &&
           documento()
                   ->database()
                   .value(QString::fromUtf8(partessql::ConsultaChaveSefaz),
                          {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}})
                   .toInt() > 0;
}

// Clears the last result and stops the timer before deciding anew, so a document that no longer
// qualifies does not keep another one's answer. The outcome is kept in vConsultaChaveVisivel,
// which the key and model exits read right after calling this.
void header::CategoryRoom::exibeConsultaSefaz()
{
    LblResultadoSefaz->setVisible(false);
    LblResultadoSefaz->setCaption(QString());
    TimerSefaz->setEnabled(false);
    const bool mostra = consultaChaveSefazAtiva() && DBEdit_ChaveAcessoNFe->isEnabled() &&
                        auxT == 0 &&
                        (!policy().keyCheckSkipsImported() || campo("IMPORTADA").asInteger() == 0);
    vConsultaChaveVisivel = mostra;
    if (policy().keyCheckHasPanel())
        PnConsultaChaveAcesso->setVisible(mostra);
    TimerSefaz->setEnabled(mostra);
}

// Starts a status query only for a key that differs from the last one handled, so moving through
// the field again does not repeat it. An empty key, or an imported document in a layout that skips
// those, just resets the error mark.
void header::CategoryRoom::DBEdit_ChaveAcessoNFeExit()
{
    const QString chave = campo("CHAVE_ACESSO_NFE").asString().trimmed();
    if (chave.isEmpty() ||
        (policy().keyCheckSkipsImported() && campo("IMPORTADA").asInteger() != 0)) {
        ErroChaveAcessoSefaz = QStringLiteral("N");
        return;
    }
    SBSinconizaSEFAZ->setEnabled(true);
    SBConsultaSEFAZ->setEnabled(true);
    exibeConsultaSefaz();
    if (vConsultaChaveVisivel && chave != v_ChaveAcessoNfe) {
        SincronizaTecnoSpeed = 0;
        ConsultaSituacaoSefaz();
    }
    // The key is remembered even when the check was not shown, so a later exit with the same text
    // does not query. chaveDoModelo clears it when a query is wanted again.
    v_ChaveAcessoNfe = chave;
}

// The start is inclusive: an entry at exactly that moment already follows the new rule. Without a
// configured start the answer is false.
bool header::novaDevolucaoFinanceiraAtiva(const QVariant &inicio, const QDateTime &entrada)
{
    return !inicio.isNull() && inicio.isValid() && entrada >= inicio.toDateTime();
}

bool header::CategoryRoom::novaDevolucaoFinanceira()
{
    return novaDevolucaoFinanceiraAtiva(
        m_configuracao.value(QStringLiteral("inicio_nova_dev_financeira")),
        campo("DATA_ENTRADA").value().toDateTime());
}

// --- the document's dates ------------------------------------------------------------------------

void header::CategoryRoom::dataComBoletim(ui::DBDateEdit *data, const QString &recusa)
{
    // Called when a date edit gains focus. Categories that do not ask for the occurrence report
    // leave the edit's read-only state untouched.
    if (FsolicitarBoletimOcorrencia != 1)
        return;
    // A printed document keeps the dates its return reports gave it.
    if (Q_BO->isActive() && !Q_BO->isEmpty() && campo("IMPRIME_NOTA").asInteger() == 1) {
        // The message appears on each entry to the field while the reports exist. Once they are
        // gone, the next entry reaches the last line and the date can be changed again.
        ui::dialogs().message(ui::MessageKind::Warning, recusa, ui::Buttons::Ok);
        data->setReadOnly(true);
        return;
    }
    data->setReadOnly(false);
}

void header::CategoryRoom::DBDateEdit1Enter()
{
    dataComBoletim(DBDateEdit1, QStringLiteral("Não é possível alterar a \"Data de Entrada\", "
                                               "pois existe Boletim de Ocorrencia vinculado na "
                                               "Nota de Entrada "));
}

void header::CategoryRoom::dbDataEmissaoEnter()
{
    dataComBoletim(dbDataEmissao, QStringLiteral("Não é possível alterar a \"Data de Emissão\", "
                                                 "pois existe Boletim de Ocorrencia vinculado na "
                                                 "Nota de Entrada "));
}

void header::CategoryRoom::DBDateEdit1Exit()
{
    // The entry date is what novaDevolucaoFinanceira compares, so a changed date can switch the
    // group on or off.
    GRB_RegraFinanceira->setVisible(novaDevolucaoFinanceira());
}

// --- currency, rural property, freight cities ----------------------------------------------------

void header::CategoryRoom::DBEdit31Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    const std::optional<QVariantMap> i = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Indice),
        {{QStringLiteral("codigo"), campo("CODIGO_INDICE").value()}});
    // An unknown or emptied code writes Null, so the old description does not stay beside a code
    // it does not belong to. There is no refusal here.
    campo("DESCRICAO_INDICE").setValue(i ? i->value(QStringLiteral("descricao")) : QVariant());
}

void header::CategoryRoom::DBEdit32Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    if (vazio(campo("ID_PROPRIEDADE_RURAL"))) {
        campo("DESC_PROPRIEDADE_RURAL").clear();
        return;
    }
    const std::optional<QVariantMap> p = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Propriedade),
        {{QStringLiteral("id_propriedade_rural"), campo("ID_PROPRIEDADE_RURAL").value()}});
    if (!p)
        return;
    // The property's uf replaces the one held for the party, so choosing a property affects more
    // than its own description.
    campo("UF_CLIENTE_FORNECEDOR").setValue(p->value(QStringLiteral("uf")));
    campo("DESC_PROPRIEDADE_RURAL").setValue(p->value(QStringLiteral("descricao")));
}

void header::CategoryRoom::DBEdit19Exit()
{
    if (emEdicaoOuInsercao())
        campo("CID_ORIG_DESC")
            .setValue(descricaoCidade(documento()->database(), campo("ORIGEM_FRETE").value()));
}

void header::CategoryRoom::DBEdit22Exit()
{
    if (emEdicaoOuInsercao())
        campo("CID_DEST_DESC")
            .setValue(descricaoCidade(documento()->database(), campo("DESTINO_FRETE").value()));
}

// --- lookups of the rural property, the origin document and the freight cities -------------------

void header::CategoryRoom::b_propriedadeClick()
{
    // The side is read from the column DBEdit1 is bound to, not from the category, so the search
    // matches the party field on screen. The comparison ignores case because the binding's
    // spelling may vary.
    const bool cliente =
        DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) != 0;
    const QVariant parte = campo(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR").value();
    pesquisaCampo(
        DBEdit32,
        [cliente, parte] {
            return F_PesquisaGlobal5->Open(
                QString::fromUtf8(cliente ? partessql::PesquisaPropriedadeCliente
                                          : partessql::PesquisaPropriedadeFornecedor),
                1, 4, 1, pgStyle::pgWordSearch, QString(), {{QStringLiteral("codigo"), parte}});
        },
        [this] { DBEdit32Exit(); });
}

// Uses one SQL text twice: first with chave Null to fill the search window, then with the chosen
// key bound to fetch that document's row. The columns needed here must therefore stay in the text
// that feeds the list.
void header::CategoryRoom::b_NF_OrigemClick()
{
    if (ui::control(dbNFOrigem)->canFocus())
        headerForm()->setActiveControl(dbNFOrigem);
    const bool cliente =
        DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) != 0;
    const char *const texto =
        cliente ? partessql::NotaOrigemCliente : partessql::NotaOrigemFornecedor;
    const db::Field &parte = campo(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR");
    // A blank party is bound as Null rather than as empty text, so the query gets one form for no
    // party.
    db::Binds binds{{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                    {QStringLiteral("codigo"), vazio(parte) ? QVariant() : parte.value()},
                    {QStringLiteral("chave"), QVariant()}};
    const QVariant chave = F_PesquisaGlobal5->Open(QString::fromUtf8(texto), 5, 1, 1,
                                                   pgStyle::pgWordSearch, QString(), binds);
    if (chave.isNull())
        return;
    binds.insert(QStringLiteral("chave"), chave);
    db::Query origem(documento()->database());
    origem.setSql(QString::fromUtf8(texto));
    origem.setParamValues(binds);
    origem.open();
    if (origem.isEmpty())
        return;
    // Reached only once a row has been found, so a cancelled search changes nothing in the
    // document.
    emEdicao();
    // The columns are read by their display names, accents and degree sign included. Renaming a
    // heading in the SQL would break these reads.
    campo("NOTA_COMPLEMENTO").setValue(origem.fieldByName(QStringLiteral("N° NF")).value());
    campo("SERIE_COMPLEMENTO").setValue(origem.fieldByName(QStringLiteral("Série")).value());
    if (cliente) {
        campo("CODIGO_CLIENTE")
            .setValue(origem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value());
    } else {
        campo("CODIGO_FORNECEDOR")
            .setValue(origem.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value());
        campo("CODIGO_FORNECEDOR")
            .setValue(origem.fieldByName(QStringLiteral("Fornecedor")).value());
    }
    // The party code was set from code, so its exit is called by hand, as if the user had typed
    // it.
    DBEdit1Exit(DBEdit1);
}

// Shared by both freight cities: the edit passed in receives the code and also selects the exit
// that loads its name. An edit other than DBEdit19 is treated as the destination.
void header::CategoryRoom::cidadeFreteClick(ui::DBEdit *edit)
{
    pesquisaCampo(
        edit,
        [] {
            return F_PesquisaGlobal5->Open(QString::fromUtf8(partessql::PesquisaCidade), 1, 2, 1,
                                           pgStyle::pgWordSearch);
        },
        [this, edit] {
            if (edit == DBEdit19)
                DBEdit19Exit();
            else
                DBEdit22Exit();
        });
}

void header::CategoryRoom::B_ModeloDocumentoClick()
{
    pesquisaCampo(
        DBEdtModeloDocumento,
        [] {
            F_PesquisaGlobal->Query->setSql(QString::fromUtf8(partessql::PesquisaModelo));
            F_PesquisaGlobal->ResultField = 1;
            F_PesquisaGlobal->WordSearch = true;
            const QVariant codigo = F_PesquisaGlobal->Open();
            // A cancelled search passes its Null on unchanged. A chosen code is turned into text,
            // the form in which the model is compared throughout.
            return codigo.isNull() ? codigo : QVariant(codigo.toString());
        },
        [this] { DBEdtModeloDocumentoExit(); });
}

// --- wiring -------------------------------------------------------------------------------------

void header::CategoryRoom::wireCategoriaEdit()
{
    // Leaving the edit, clicking the button and pressing F3 all lead to DBEdit28Exit, the last two
    // through the search.
    header::aoSair(DBEdit28, [this] { DBEdit28Exit(DBEdit28); });
    b_categoria->onClick = [this] { b_categoriaClick(); };
    header::teclaF3(DBEdit28, b_categoria, [this] { b_categoriaClick(); });
}

void header::CategoryRoom::wireDocumentoTransporte()
{
    header::aoSair(DBEdtModeloDocumento, [this] { DBEdtModeloDocumentoExit(); });
    header::aoSair(DBEdit3, [this] { DBEdit3Exit(); });
    header::aoSair(DBEdit19, [this] { DBEdit19Exit(); });
    header::aoSair(DBEdit22, [this] { DBEdit22Exit(); });
    btnCidadeOrigem->onClick = [this] { cidadeFreteClick(DBEdit19); };
    header::teclaF3(DBEdit19, btnCidadeOrigem, [this] { cidadeFreteClick(DBEdit19); });
    btnCidadeDestino->onClick = [this] { cidadeFreteClick(DBEdit22); };
    header::teclaF3(DBEdit22, btnCidadeDestino, [this] { cidadeFreteClick(DBEdit22); });
    // Must be in place before the query is first opened, since this is where its category
    // parameter gets bound.
    Q_ModalidadeTransporte->beforeOpen = [this](db::Query &q) {
        Q_ModalidadeTransporteBeforeOpen(q);
    };
    // Only the classic layout has the model's lookup; its F3 clicks it, enabled or not.
    if (policy().modelHasLookup()) {
        B_ModeloDocumento->onClick = [this] { B_ModeloDocumentoClick(); };
        DBEdtModeloDocumento->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3)
                B_ModeloDocumentoClick();
        };
    }
}
