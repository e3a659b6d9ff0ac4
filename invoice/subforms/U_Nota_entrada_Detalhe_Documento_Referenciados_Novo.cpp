/*
 * Edits the row that relates the document to another one, with a page for entry notes, exit notes,
 * cattle receipts, producer notes and CT-e. FormShow chooses the page from the header's document
 * type. On a page, a key field's Exit pushes the typed text into MainTable, looks the key up and
 * copies what it finds into the row; several fields also keep their old text on Enter to tell a
 * change. Lookup buttons end in those same Exit methods, so picked and typed values share one
 * path. The pages reuse the same columns, and the base form saves the row.
 */
#include "U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "U_Nota_Entrada_Detalhe_Documento_Referenciados.h"
#include <invoice/header/related/referenciadosql.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/items/formcontrols.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/editlook.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

// Both globals are defined beside the factory at the end of the file, which creates one form or
// the other and sets the matching pointer.
TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    *F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;
TF_Nota_entrada_Detalhe_Documento_Referenciados *F_Nota_entrada_Detalhe_Documento_Referenciados =
    nullptr;

namespace {

using Self = TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
namespace sqlr = header::referenciadosql;

// Null, empty text and blanks count as empty, but a zero does not: "0" returns false. Callers for
// which zero also means no value test it themselves, as FormShow and edtfornExit do.
bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

/// A typed text bound as NULL when empty (where NULL matches every row).
QVariant textoOuNulo(const QString &texto)
{
    // Blanks around the text are dropped first, so " 12 " is bound as "12" and "   " as NULL.
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

/// One captioned row: the control, then what sits beside it (lookup button, shown text).
template <typename Control>
Control *linha(QWidget *page, const char *name, const char *caption, db::DataSource *source,
               const char *field)
{
    // The control gets a row widget of its own, and lupa and ao_lado later add to that row through
    // control->parentWidget(). The page must already have a QFormLayout, since the cast below is
    // used without a test.
    auto *row = new QWidget(page);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    auto *control = new Control(row, QString::fromLatin1(name));
    control->setDataSource(source);
    control->setDataField(QString::fromLatin1(field));
    box->addWidget(control);
    auto *label = new ui::Label(page, {}, QString::fromUtf8(caption));
    label->setBuddy(control);
    qobject_cast<QFormLayout *>(page->layout())->addRow(label, row);
    return control;
}

// Works on a row made by linha and has to run before ao_lado, which relies on the stretch appended
// here.
ui::SpeedButton *lupa(QWidget *control, const char *name, const char *hint = "")
{
    auto *b = new ui::SpeedButton(control->parentWidget(), QString::fromLatin1(name),
                                  QStringLiteral("..."));
    b->setHint(QString::fromUtf8(hint));
    // Clicking the button does not take the focus by itself; the click handlers move it to the
    // edit they serve, so that its Enter runs first.
    b->setFocusPolicy(Qt::NoFocus);
    // a code with its lookup keeps a code's width; what it names follows it
    control->setMaximumWidth(170);
    auto *box = static_cast<QHBoxLayout *>(control->parentWidget()->layout());
    box->addWidget(b);
    box->addStretch(1);
    return b;
}

ui::DBText *ao_lado(QWidget *control, const char *name, db::DataSource *source, const char *field)
{
    auto *t = new ui::DBText(control->parentWidget(), QString::fromLatin1(name));
    t->setDataSource(source);
    t->setDataField(QString::fromLatin1(field));
    t->setMinimumWidth(160);
    auto *box = static_cast<QHBoxLayout *>(control->parentWidget()->layout());
    // After lupa the row holds edit, button and stretch, so count() - 1 is 2 and the text lands
    // between button and stretch. Without lupa the count would be 1 and the text would go to the
    // left of the edit.
    box->insertWidget(box->count() - 1, t, 1);
    return t;
}

// The callers pass the header's document source here and not the link row's, so the company shown
// is that of the document being edited.
ui::DBText *empresa(QWidget *page, const char *name, db::DataSource *source)
{
    auto *t = new ui::DBText(page, QString::fromLatin1(name));
    t->setDataSource(source);
    t->setDataField(QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    t->setFontColor(ui::clNavy);
    t->setFontBold(true);
    items::addRow(page, QStringLiteral("Empresa"), t);
    return t;
}

/// F3 clicks the lookup button of its field.
void f3(ui::DBEdit *edit, ui::SpeedButton *button)
{
    edit->onKeyDown = [button](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            button->click();
    };
}

} // namespace

Self::TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(header::HeaderContext &context,
                                                           QWidget *owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo")),
      m_context(context)
{
    setCaption(QStringLiteral("Detalhes Documentos Relacionados"));
    resize(640, 330);
    m_source = context.dataSource(QStringLiteral("ds_DocumentosRelacionados"));
    db::DataSource *nota = context.dsDocumento();
    db::DataSource *ds = m_source;
    pc_Notas = new ui::PageControl(this, QStringLiteral("pc_Notas"));
    pc_Notas->setAlign(ui::Align::Client);
    // Stores the new sheet in the member passed by reference and returns its client panel, the
    // page on which linha and empresa build their rows.
    auto pagina = [this](ui::TabSheet *&sheet, const char *name, const char *caption) {
        sheet = new ui::TabSheet(pc_Notas, QString::fromLatin1(name), QString::fromUtf8(caption));
        return items::addClientPanel(sheet);
    };

    QWidget *ne = pagina(ts_nota_entrada, "ts_nota_entrada", "Nota Entrada");
    DBTextEmpresaEntrada = empresa(ne, "DBTextEmpresaEntrada", nota);
    edt_fornecedor_cliente_ne = linha<ui::DBEdit>(ne, "edt_fornecedor_cliente_ne",
                                                  "Fornecedor/Cliente", ds, "CODIGO_FORNECEDOR");
    b_fornecedor_cliente_ne = lupa(edt_fornecedor_cliente_ne, "b_fornecedor_cliente_ne");
    DBTextFornClienteEntrada =
        ao_lado(edt_fornecedor_cliente_ne, "DBTextFornClienteEntrada", ds, "CLIENTE_FORNECEDOR");
    edt_numero_nota_ne =
        linha<ui::DBEdit>(ne, "edt_numero_nota_ne", "Nº Nota", ds, "NUMERO_DOCUMENTO");
    b_numero_nota_ne = lupa(edt_numero_nota_ne, "b_numero_nota_ne");
    edt_especie_ne = linha<ui::DBEdit>(ne, "edt_especie_ne", "Espécie", ds, "ESPECIE");
    edt_serie_ne = linha<ui::DBEdit>(ne, "edt_serie_ne", "Série", ds, "SERIE");
    DBTextDataEntrada =
        linha<ui::DBText>(ne, "DBTextDataEntrada", "Data Entrada", ds, "DATA_ENTRADA");
    DBEditChaveAcessoNE =
        linha<ui::DBEdit>(ne, "DBEditChaveAcessoNE", "Chave de Acesso", ds, "CHAVE_ACESSO");
    DBEditValorRateio =
        linha<ui::DBEdit>(ne, "DBEditValorRateio", "Valor Rateio", ds, "VALOR_RATEIO");
    // linha does not hand back its label, so it is found again through the row widget, which is
    // what the form layout knows as the field. FormShow needs the label to hide it along with the
    // edit.
    lblValorRateio =
        static_cast<ui::Label *>(qobject_cast<QFormLayout *>(ne->layout())
                                     ->labelForField(DBEditValorRateio->parentWidget()));
    lblValorRateio->setObjectName(QStringLiteral("lblValorRateio"));

    QWidget *ns = pagina(ts_nota_saida, "ts_nota_saida", "Nota Saída");
    DBTextEmpresaSaida = empresa(ns, "DBTextEmpresaSaida", nota);
    edt_romaneio_ns =
        linha<ui::DBEdit>(ns, "edt_romaneio_ns", "Romaneio", ds, "SEQUENCIAL_ROMANEIO");
    b_romaneio_ns = lupa(edt_romaneio_ns, "b_romaneio_ns");
    edt_numero_nota_ns =
        linha<ui::DBEdit>(ns, "edt_numero_nota_ns", "Nº Nota", ds, "NUMERO_DOCUMENTO");
    b_numero_nota_ns = lupa(edt_numero_nota_ns, "b_numero_nota_ns");
    txt_numero_documento_ns =
        ao_lado(edt_numero_nota_ns, "txt_numero_documento_ns", ds, "CLIENTE_FORNECEDOR");
    edt_especie_ns = linha<ui::DBEdit>(ns, "edt_especie_ns", "Espécie", ds, "ESPECIE");
    edt_serie_ns = linha<ui::DBEdit>(ns, "edt_serie_ns", "Série", ds, "SERIE");
    dbeditChaveAcessoNS =
        linha<ui::DBEdit>(ns, "dbeditChaveAcessoNS", "Chave de Acesso", ds, "CHAVE_ACESSO");

    QWidget *nfp = pagina(TabNFP, "TabNFP", "Recebimento de Gado");
    DBTextEmpresaNFP = empresa(nfp, "DBTextEmpresaNFP", nota);
    edtforn = linha<ui::DBEdit>(nfp, "edtforn", "Fornecedor", ds, "CODIGO_FORNECEDOR");
    B_FORN = lupa(edtforn, "B_FORN");
    DBTextFornecedor = ao_lado(edtforn, "DBTextFornecedor", ds, "DESCRICAO_FORNECEDOR");
    EDTnfp = linha<ui::DBEdit>(nfp, "EDTnfp", "Nota", ds, "ID_NOTA_FISCAL_PRODUTOR");
    BT_NFP = lupa(EDTnfp, "BT_NFP");
    DBTextNotaFP = ao_lado(EDTnfp, "DBTextNotaFP", ds, "DESCRICAO_NOTA");
    edtSerie = linha<ui::DBEdit>(nfp, "edtSerie", "Série", ds, "SERIE");
    Editvalor = linha<ui::DBEdit>(nfp, "Editvalor", "Valor", ds, "VALOR_TOTAL");
    edtRecebimento =
        linha<ui::DBEdit>(nfp, "edtRecebimento", "Recebimento", ds, "ID_RECEBIMENTO_GADO");
    b_recebimento = lupa(edtRecebimento, "b_recebimento");
    DBTextValor = ao_lado(edtRecebimento, "DBTextValor", ds, "VALOR_FRETE");

    QWidget *np = pagina(TabNP, "TabNP", "Nota Fiscal Produtor");
    // Prepared on the document's connection but left closed; FormShow opens it when the document
    // type is NP, so the other types do not run it.
    Q_modeloDocumentoFiscal = new db::Query(context.documento()->database(), this);
    Q_modeloDocumentoFiscal->setObjectName(QStringLiteral("Q_modeloDocumentoFiscal"));
    Q_modeloDocumentoFiscal->setSql(QString::fromUtf8(sqlr::Q_modeloDocumentoFiscal));
    DS_DocumentoFiscal = new db::DataSource(this);
    DS_DocumentoFiscal->setObjectName(QStringLiteral("DS_DocumentoFiscal"));
    DS_DocumentoFiscal->setDataSet(Q_modeloDocumentoFiscal);
    DBLookupComboBox1 = linha<ui::DBLookupComboBox>(
        np, "DBLookupComboBox1", "Modelo Documento Fiscal", ds, "NP_MODELO_DOCUMENTO_FISCAL");
    DBLookupComboBox1->setListSource(DS_DocumentoFiscal);
    DBLookupComboBox1->setKeyField(QStringLiteral("MODELO_DOCUMENTO_FISCAL"));
    DBLookupComboBox1->setListField(QStringLiteral("DESCRICAO_DOCUMENTO_FISCAL"));
    DBComboBox1 = linha<ui::DBComboBox>(np, "DBComboBox1", "Espécie", ds, "ESPECIE");
    DBComboBox1->setItems({QStringLiteral("NF"), QStringLiteral("NFe"), QStringLiteral("NFP")});
    DBEdit10ChaveAcesso =
        linha<ui::DBEdit>(np, "DBEdit10ChaveAcesso", "Chave de Acesso", ds, "CHAVE_ACESSO");
    DBEdit1 = linha<ui::DBEdit>(np, "DBEdit1", " Número", ds, "NUMERO_DOCUMENTO");
    DBEdit1->setMaxLength(9);
    DBEdit8 = linha<ui::DBEdit>(np, "DBEdit8", "Série / Sub-Série", ds, "SERIE");
    DBEdit8->setCharCase(ui::Edit::CharCase::Upper);
    DBEdit2 = linha<ui::DBEdit>(np, "DBEdit2", "Pecuarista", ds, "CODIGO_ENTIDADE");
    SpeedButton3 = lupa(DBEdit2, "SpeedButton3", "Pesquisa Proprietários");
    DBText1 = ao_lado(DBEdit2, "DBText1", ds, "CLIENTE_FORNECEDOR");
    DBEdit3 = linha<ui::DBEdit>(np, "DBEdit3", "Propriedade Rural", ds, "NP_ID_PROPRIEDADE_RURAL");
    SpeedButton12 = lupa(DBEdit3, "SpeedButton12", "Pesquisa Propriedades Rurais");
    DBText2 = ao_lado(DBEdit3, "DBText2", ds, "DESC_PROPRIEDADE_RURAL");
    AdrockDBDateTimeEdit2 =
        linha<ui::DBDateEdit>(np, "AdrockDBDateTimeEdit2", "Data Emissão", ds, "DATA_EMISSAO");

    QWidget *cte = pagina(TabCTe, "TabCTe", "CT-e");
    edtNumeroCTe = linha<ui::DBEdit>(cte, "edtNumeroCTe", "CT-e", ds, "ID_CTE");
    spbBuscaCTe = lupa(edtNumeroCTe, "spbBuscaCTe");
    edtEspecieCTe = linha<ui::DBEdit>(cte, "edtEspecieCTe", "Espécie", ds, "ESPECIE");
    edtSerieCTe = linha<ui::DBEdit>(cte, "edtSerieCTe", "Série", ds, "SERIE");
    dbTextDataEmissao =
        linha<ui::DBText>(cte, "dbTextDataEmissao", "Data Emissão", ds, "DATA_EMISSAO");
    edtChaveAcessoCTe =
        linha<ui::DBEdit>(cte, "edtChaveAcessoCTe", "Chave de Acesso", ds, "CHAVE_ACESSO");

    // These columns are filled by the lookups, so their edits only show them. The producer note's
    // DBEdit10ChaveAcesso is absent from the list because its state follows the chosen model.
    for (ui::DBEdit *fixo :
         {edt_especie_ne, edt_serie_ne, DBEditChaveAcessoNE, edt_especie_ns, edt_serie_ns,
          dbeditChaveAcessoNS, edtSerie, Editvalor, edtEspecieCTe, edtSerieCTe, edtChaveAcessoCTe})
        habilita(fixo, false);
    habilita(DBComboBox1, false);

    // The handlers of the pages.
    pc_Notas->onChange = [this] { pc_NotasChange(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    onShow = [this] { FormShow(); };

    edt_fornecedor_cliente_ne->onEnter = [this] { edt_fornecedor_cliente_neEnter(); };
    edt_fornecedor_cliente_ne->onExit = [this] { edt_fornecedor_cliente_neExit(); };
    b_fornecedor_cliente_ne->onClick = [this] { b_fornecedor_cliente_neClick(); };
    edt_numero_nota_ne->onEnter = [this] { edt_numero_nota_neEnter(); };
    edt_numero_nota_ne->onExit = [this] { edt_numero_nota_neExit(); };
    b_numero_nota_ne->onClick = [this] { b_numero_nota_neClick(); };
    edt_romaneio_ns->onEnter = [this] { edt_romaneio_nsEnter(); };
    edt_romaneio_ns->onExit = [this] { edt_romaneio_nsExit(); };
    b_romaneio_ns->onClick = [this] { b_romaneio_nsClick(); };
    edt_numero_nota_ns->onEnter = [this] { edt_numero_nota_nsEnter(); };
    edt_numero_nota_ns->onExit = [this] { edt_numero_nota_nsExit(nullptr); };
    b_numero_nota_ns->onClick = [this] { b_numero_nota_nsClick(); };
    edtforn->onExit = [this] { edtfornExit(); };
    B_FORN->onClick = [this] { B_FORNClick(); };
    EDTnfp->onExit = [this] { EDTnfpExit(); };
    BT_NFP->onClick = [this] { BT_NFPClick(); };
    edtRecebimento->onExit = [this] { edtRecebimentoExit(); };
    b_recebimento->onClick = [this] { b_recebimentoClick(); };
    DBLookupComboBox1->onCloseUp = [this] { DBLookupComboBox1CloseUp(); };
    // Leaving the combo runs the same handler as choosing from its list, so a value changed by
    // keyboard also sets the species and the access key's state. The handler must therefore stand
    // being run twice for one choice.
    DBLookupComboBox1->onExit = [this] { DBLookupComboBox1CloseUp(); };
    DBEdit2->onEnter = [this] { DBEdit2Enter(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
    edtNumeroCTe->onEnter = [this] { edtNumeroCTeEnter(); };
    edtNumeroCTe->onExit = [this] { edtNumeroCTeExit(); };
    spbBuscaCTe->onClick = [this] { spbBuscaCTeClick(); };
    // Each edit is paired with the button of its own row, so F3 takes exactly the route of a
    // click.
    for (auto [edit, button] : {std::pair{edt_fornecedor_cliente_ne, b_fornecedor_cliente_ne},
                                {edt_numero_nota_ne, b_numero_nota_ne},
                                {edt_romaneio_ns, b_romaneio_ns},
                                {edt_numero_nota_ns, b_numero_nota_ns},
                                {edtforn, B_FORN},
                                {EDTnfp, BT_NFP},
                                {edtRecebimento, b_recebimento},
                                {DBEdit2, SpeedButton3},
                                {DBEdit3, SpeedButton12},
                                {edtNumeroCTe, spbBuscaCTe}})
        f3(edit, button);
}

Self::~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo()
{
    // The factory may have replaced the global with a newer instance, which must not lose its
    // pointer.
    if (F_Nota_entrada_Detalhe_Documento_Referenciados_Novo == this)
        F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;
}

// --- helpers ------------------------------------------------------------------------------------

db::Field &Self::coluna(const char *name)
{
    return MainTable->fieldByName(QString::fromLatin1(name));
}

db::Field &Self::documentoCampo(const char *name)
{
    return m_context.documento()->fieldByName(QString::fromLatin1(name));
}

db::Database &Self::database()
{
    return m_context.documento()->database();
}

// Read from the header's document at each call and not cached. NE, NS, RG, NP and CT are the
// values FormShow maps to a page; B_GravaClick tests for NS.
QString Self::tipoDocumento()
{
    return documentoCampo("TIPO_DOCUMENTOS_RELACIONADOS").asString();
}

void Self::habilita(QWidget *edit, bool enabled)
{
    // A widget that is no ui::Control is passed over, so the call has no effect on it.
    if (ui::Control *c = ui::control(edit))
        ui::applyEditLook(*c, enabled ? ui::EditLook::RateEnabled : ui::EditLook::RateDisabled);
}

// The same value filters the CT-e list and the check of a typed CT-e, so both work for the same
// party. The client column may be absent from the header's dataset, hence findField before reading
// it; NULL is bound instead. When no entity is found the answer is 0, not NULL.
QVariant Self::entidadeDaParte()
{
    const QVariant entidade = database().value(
        QString::fromUtf8(sqlr::EntidadeDaParte),
        {{QStringLiteral("codigo_fornecedor"), documentoCampo("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("codigo_cliente"),
          m_context.documento()->findField(QStringLiteral("CODIGO_CLIENTE"))
              ? documentoCampo("CODIGO_CLIENTE").value()
              : QVariant()}});
    return entidade.isNull() ? QVariant(0) : entidade;
}

// --- the form -----------------------------------------------------------------------------------

void Self::FormShow()
{
    TF_DetailGrid5::FormShow();
    // Changing the active page below can raise pc_NotasChange, which blanks the row. The flag
    // holds that off while the form sets itself up, and the scope guard lowers it again even when
    // an exception leaves the method.
    m_mostrando = true;
    const auto fim = qScopeGuard([this] { m_mostrando = false; });
    for (ui::TabSheet *t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe})
        t->setTabVisible(false);
    db::Query &q = *MainTable;
    const QString tipo = tipoDocumento();
    auto mostra = [this](ui::TabSheet *t) {
        t->setTabVisible(true);
        pc_Notas->setActivePage(t);
    };
    // A stored row is recognised by the link it carries, and a branch applies when its link is the
    // sole one. For example, NOTA_SAIDA_RELACIONADA = 812 with the other two empty or zero opens
    // the exit-note page.
    if (q.state() == db::DataSetState::Edit) {
        const bool produtor = !vazio(coluna("ID_NOTA_FISCAL_PRODUTOR"));
        const bool saida = !vazio(coluna("NOTA_SAIDA_RELACIONADA")) &&
                           coluna("NOTA_SAIDA_RELACIONADA").asFloat() != 0;
        const bool entrada = !vazio(coluna("NOTA_ENTRADA_RELACIONADA")) &&
                             coluna("NOTA_ENTRADA_RELACIONADA").asFloat() != 0;
        if (produtor && !saida && !entrada) {
            mostra(TabNFP);
            B_Grava->setEnabled(true);
            B_Novo->setEnabled(true);
        } else if (saida && !produtor && !entrada) {
            mostra(ts_nota_saida);
            // A stored exit-note link can be looked at but not changed: saving, starting a new
            // row, both key edits and their buttons are switched off.
            B_Grava->setEnabled(false);
            B_Novo->setEnabled(false);
            for (ui::DBEdit *w : {edt_romaneio_ns, edt_numero_nota_ns})
                habilita(w, false);
            b_romaneio_ns->setEnabled(false);
            b_numero_nota_ns->setEnabled(false);
        } else if (entrada && !produtor && !saida) {
            mostra(ts_nota_entrada);
            // The party and the note number that identify the link are locked, while the
            // apportioned value's edit is left alone.
            B_Novo->setEnabled(false);
            for (ui::DBEdit *w : {edt_fornecedor_cliente_ne, edt_numero_nota_ne})
                habilita(w, false);
            b_fornecedor_cliente_ne->setEnabled(false);
            b_numero_nota_ne->setEnabled(false);
        } else if (tipo == QLatin1String("NP")) {
            mostra(TabNP);
            B_Grava->setEnabled(true);
            B_Novo->setEnabled(true);
        }
    } else {
        // Undoes the locks that the Edit branch sets, in case this instance showed a stored row
        // before.
        for (ui::TabSheet *t : {ts_nota_entrada, ts_nota_saida, TabNFP})
            t->setTabVisible(true);
        B_Grava->setEnabled(true);
        B_Novo->setEnabled(true);
        for (ui::DBEdit *w : {edt_romaneio_ns, edt_numero_nota_ns, edt_fornecedor_cliente_ne,
                              edt_numero_nota_ne, DBEditValorRateio})
            habilita(w, true);
        for (ui::SpeedButton *b :
             {b_romaneio_ns, b_numero_nota_ns, b_fornecedor_cliente_ne, b_numero_nota_ne})
            b->setEnabled(true);
        // A new row must not start with values of another document, so the columns shared by the
        // pages are emptied.
        for (const char *c : {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO",
                              "CODIGO_FORNECEDOR", "SERIE", "CHAVE_ACESSO", "ESPECIE"})
            coluna(c).clear();
    }
    // The document's type has the last word on the page: a matching code below leaves one tab
    // visible, whatever was shown above. The button and edit states set above are kept.
    auto somente = [&](ui::TabSheet *unica) {
        for (ui::TabSheet *t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe})
            t->setTabVisible(t == unica);
        pc_Notas->setActivePage(unica);
    };
    if (tipo == QLatin1String("NE")) {
        somente(ts_nota_entrada);
        // The apportioned value is shown just for documents with RATEIO_MANUAL = 1; the label and
        // the edit are hidden together.
        const bool rateio = documentoCampo("RATEIO_MANUAL").asInteger() == 1;
        lblValorRateio->setVisible(rateio);
        DBEditValorRateio->setVisible(rateio);
    } else if (tipo == QLatin1String("NS")) {
        somente(ts_nota_saida);
    } else if (tipo == QLatin1String("RG")) {
        somente(TabNFP);
    } else if (tipo == QLatin1String("NP")) {
        somente(TabNP);
        // Closed and opened at each show, so the combo offers the models as they are stored now.
        Q_modeloDocumentoFiscal->close();
        Q_modeloDocumentoFiscal->open();
        vPecuaristaOld = 0;
        if (q.state() == db::DataSetState::Insert) {
            // The day comes from the server and not from the workstation. An invalid QTime with a
            // valid date makes QDateTime use midnight, so the default carries no time of day.
            coluna("DATA_EMISSAO").setValue(QDateTime(DataHoraServidor().date(), QTime()));
            // Model 4 goes to both the combo and the column, with species NFP and a locked access
            // key. That is the state DBLookupComboBox1CloseUp gives for model 4, so leaving the
            // combo untouched changes nothing.
            DBLookupComboBox1->setKeyValue(4);
            habilita(DBEdit10ChaveAcesso, false);
            coluna("ESPECIE").setValue(QStringLiteral("NFP"));
            coluna("NP_MODELO_DOCUMENTO_FISCAL").setValue(4);
        } else {
            // The stored species tells whether the access key may be typed, matching the rule of
            // the model combo, where NFe alone unlocks it.
            habilita(DBEdit10ChaveAcesso, coluna("ESPECIE").asString() == QLatin1String("NFe"));
            if (q.state() != db::DataSetState::Edit)
                q.edit();
        }
    } else if (tipo == QLatin1String("CT")) {
        somente(TabCTe);
    }
    // The focus goes to the active page's first key field, if it can take it; a locked field on a
    // stored row is skipped. NP and CT are not listed, so their focus is left as the form set it.
    for (auto [pagina, edit] : {std::pair{ts_nota_entrada, edt_fornecedor_cliente_ne},
                                {ts_nota_saida, edt_romaneio_ns},
                                {TabNFP, edtforn}}) {
        if (pagina->tabVisible() && pc_Notas->activePage() == pagina &&
            ui::control(edit)->canFocus()) {
            setActiveControl(edit);
            break;
        }
    }
}

// Empties what the pages write into the row, because they share columns: NUMERO_DOCUMENTO, for
// instance, is a note's number on one page and a CT-e's on another.
void Self::limparCampos()
{
    for (const char *c :
         {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR",
          "SERIE", "CHAVE_ACESSO", "ESPECIE", "ID_RECEBIMENTO_GADO", "DESCRICAO_FORNECEDOR",
          "DESCRICAO_NOTA", "VALOR_FRETE", "CLIENTE_FORNECEDOR", "DATA_ENTRADA", "ID_CTE"})
        coluna(c).clear();
    // These two keys are kept outside the row, so clearing its columns would leave them pointing
    // at the former document.
    nota_entrada_relacionada = QVariant();
    nota_saida_relacionada = QVariant();
}

void Self::pc_NotasChange()
{
    // Without the flag, showing a stored row would blank it as its page becomes active. A table
    // that is missing or closed has no row to clear.
    if (!m_mostrando && MainTable && MainTable->isActive())
        limparCampos();
}

void Self::B_NovoClick()
{
    // The focus moves before the base form acts, so a field being left runs its Exit and its text
    // reaches the row first. Pages that are hidden or whose key edit is locked are passed over.
    for (auto [pagina, edit] : {std::pair{ts_nota_entrada, edt_fornecedor_cliente_ne},
                                {ts_nota_saida, edt_romaneio_ns},
                                {TabNFP, edtforn}})
        if (pagina->tabVisible() && edit->isEnabled() && ui::control(edit)->canFocus())
            setActiveControl(edit);
    TF_DetailGrid5::B_NovoClick();
}

void Self::B_GravaClick()
{
    // The save comes first: if it throws, the cleanup below is not reached and the stored links
    // stay as they were.
    TF_DetailGrid5::B_GravaClick();
    // What a whole load list left behind: the row that carried only the load list.
    if (tipoDocumento() == QLatin1String("NS"))
        database().exec(QString::fromUtf8(sqlr::LimpaSemNotaSaida),
                        {{QStringLiteral("sequencial_nota_entrada"),
                          documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value()}});
}

// The search shared by most lookup buttons: it opens the list, writes the answer to the edit's
// field and runs that edit's Exit. The sender is passed on to the exit-note handler alone, which
// uses it to tell a picked key from a typed number. The answer also stays in `result`, where
// edt_numero_nota_neExit finds it.
void Self::b_pesquisaClick(ui::DBEdit *edit, const QString &sql, int resultado, QObject *sender,
                           const db::Binds &binds)
{
    sql_busca = sql;
    result = F_PesquisaGlobal2->Open(sql, resultado, 1, 1, pgWordSearch, binds);
    db::Field *f = edit->field();
    // Closing the list without a choice empties the field and runs no Exit. Handlers that call the
    // search form themselves, such as SpeedButton3Click, keep the old value in that case.
    if (result.isNull()) {
        if (f)
            f->clear();
        return;
    }
    if (f)
        f->setValue(result);
    // Writing to the field is no focus event, so the Exit that loads the dependent columns is
    // called here by hand.
    if (edit == edt_numero_nota_ne)
        edt_numero_nota_neExit();
    else if (edit == edt_romaneio_ns)
        edt_romaneio_nsExit();
    else if (edit == edt_numero_nota_ns)
        edt_numero_nota_nsExit(sender);
    else if (edit == edtforn)
        edtfornExit();
    else if (edit == EDTnfp)
        EDTnfpExit();
    else if (edit == edtRecebimento)
        edtRecebimentoExit();
    else if (edit == edtNumeroCTe)
        edtNumeroCTeExit();
}

// --- "Nota Entrada" -----------------------------------------------------------------------------

void Self::edt_fornecedor_cliente_neEnter()
{
    // The old text lets Exit tell a change from a mere pass through the field. A key left in
    // `result` by an earlier search is dropped.
    cgc_anterior = edt_fornecedor_cliente_ne->text();
    result = QVariant();
}

void Self::edt_fornecedor_cliente_neExit()
{
    // The typed text is pushed into the row first; reading the columns without this would give the
    // value from before the edit.
    edt_fornecedor_cliente_ne->updateRecord();
    cgc_atual = edt_fornecedor_cliente_ne->text();
    // Tabbing through an unchanged party returns here, so the note already chosen keeps its data.
    if (cgc_atual == cgc_anterior)
        return;
    // The note belonged to the former party, so its columns go before the new name is read. If the
    // number is not found, the name stays empty and the typed number remains.
    coluna("CLIENTE_FORNECEDOR").setValue(QString());
    for (const char *c : {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"})
        coluna(c).clear();
    if (cgc_atual.trimmed().isEmpty())
        return;
    const std::optional<QVariantMap> razao = database().optionalRow(
        QString::fromUtf8(sqlr::RazaoSocialPorCnpj), {{QStringLiteral("cgc"), cgc_atual}});
    if (razao)
        coluna("CLIENTE_FORNECEDOR").setValue(razao->value(QStringLiteral("razao_social")));
}

void Self::b_fornecedor_cliente_neClick()
{
    // Focus comes first so that Enter has recorded the old party before the column changes.
    // Picking the same party again then compares equal, and the note is not cleared.
    setActiveControl(edt_fornecedor_cliente_ne);
    sql_busca = QString::fromUtf8(sqlr::ListaPartes);
    const QVariant cnpj = F_PesquisaGlobal2->Open(sql_busca, 2, 1, 1, pgWordSearch);
    if (cnpj.isNull())
        return;
    coluna("CODIGO_FORNECEDOR").setValue(cnpj);
    edt_fornecedor_cliente_neExit();
}

void Self::edt_numero_nota_neEnter()
{
    result = QVariant();
    seq_anterior = edt_numero_nota_ne->text();
}

void Self::b_numero_nota_neClick()
{
    // Enter resets `result` and keeps the old number, so it has to run before the search fills
    // `result`; afterwards it would discard the chosen key.
    setActiveControl(edt_numero_nota_ne);
    b_pesquisaClick(edt_numero_nota_ne, QString::fromUtf8(sqlr::ListaNotasEntrada), 5, nullptr,
                    {{QStringLiteral("cgc"), textoOuNulo(edt_fornecedor_cliente_ne->text())},
                     {QStringLiteral("sequencial_nota_entrada"),
                      documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value()}});
}

void Self::edt_numero_nota_neExit()
{
    edt_numero_nota_ne->updateRecord();
    seq_atual = edt_numero_nota_ne->text();
    // A key chosen in the list is already in `result` and skips this query. A typed number is
    // searched together with the party and the current document.
    if (result.isNull() && !vazio(coluna("NUMERO_DOCUMENTO"))) {
        const std::optional<QVariantMap> nota = database().optionalRow(
            QString::fromUtf8(sqlr::Q_BuscaNota),
            {{QStringLiteral("sequencial_nota_entrada"),
              documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value()},
             {QStringLiteral("cgc"), edt_fornecedor_cliente_ne->text()},
             {QStringLiteral("nota_entrada"), coluna("NUMERO_DOCUMENTO").value()}});
        if (nota)
            result = nota->value(QStringLiteral("Sequencial"));
    }
    if (seq_atual == seq_anterior)
        return;
    // Assigned even when `result` is null, so a number that finds nothing also drops the link to
    // the former note.
    nota_entrada_relacionada = result;
    if (result.isNull()) {
        for (const char *c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"})
            coluna(c).clear();
        return;
    }
    // The note is read by its key and its own values replace what was typed. After a pick,
    // NUMERO_DOCUMENTO holds the key for a moment: 98765, put there by b_pesquisaClick, gives way
    // here to the note's number, say 4501.
    const std::optional<QVariantMap> nota =
        database().optionalRow(QString::fromUtf8(sqlr::NotaEntrada),
                               {{QStringLiteral("sequencial_nota_entrada_relacionada"), result}});
    if (!nota)
        return;
    coluna("CODIGO_FORNECEDOR").setValue(nota->value(QStringLiteral("cgc")));
    coluna("CLIENTE_FORNECEDOR").setValue(nota->value(QStringLiteral("razao_social")));
    coluna("NUMERO_DOCUMENTO").setValue(nota->value(QStringLiteral("nota_entrada")));
    coluna("SERIE").setValue(nota->value(QStringLiteral("serie")));
    coluna("ESPECIE").setValue(nota->value(QStringLiteral("especie")));
    coluna("CHAVE_ACESSO").setValue(nota->value(QStringLiteral("chave_acesso")));
    coluna("DATA_ENTRADA").setValue(nota->value(QStringLiteral("data_entrada")));
    // Takes the text just loaded as the old one, so when the focus really leaves the field, the
    // comparison finds no change and the note is not read again.
    seq_anterior = edt_numero_nota_ne->text();
}

// --- "Nota Saída" -------------------------------------------------------------------------------

void Self::edt_romaneio_nsEnter()
{
    rom_anterior = edt_romaneio_ns->text();
}

void Self::edt_romaneio_nsExit()
{
    edt_romaneio_ns->updateRecord();
    rom_atual = edt_romaneio_ns->text();
    // A filled load list is checked at each exit, changed or not, because it must fit the
    // document's supplier. An empty one is allowed and skips the query.
    if (!rom_atual.trimmed().isEmpty() && !vazio(coluna("SEQUENCIAL_ROMANEIO"))) {
        const bool doFornecedor = database()
                                      .optionalRow(QString::fromUtf8(sqlr::RomaneioDoFornecedor),
                                                   {{QStringLiteral("codigo_fornecedor"),
                                                     documentoCampo("CODIGO_FORNECEDOR").value()},
                                                    {QStringLiteral("sequencial_romaneio"),
                                                     coluna("SEQUENCIAL_ROMANEIO").value()}})
                                      .has_value();
        if (!doFornecedor) {
            ui::dialogs().message(
                ui::MessageKind::Error,
                QStringLiteral("O Romaneio informado não foi transportado pela transportadora "
                               "informada na nota \rou não possue nenhum nota saída para o "
                               "fornecedor informado na nota! Por Favor verifique!"),
                ui::Buttons::Ok);
            // The rejected number is removed and the focus given back before the exception. The
            // throw stops whatever called this method, b_pesquisaClick included, and the columns
            // below are not touched.
            coluna("SEQUENCIAL_ROMANEIO").clear();
            if (ui::control(edt_romaneio_ns)->canFocus())
                setActiveControl(edt_romaneio_ns);
            throw db::Abort();
        }
    }
    // The note was chosen within the former load list, so its columns are emptied when that list
    // changes and kept when it does not.
    if (rom_atual != rom_anterior) {
        for (const char *c : {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"})
            coluna(c).clear();
    }
}

void Self::b_romaneio_nsClick()
{
    setActiveControl(edt_romaneio_ns);
    sql_busca.clear();
    b_pesquisaClick(
        edt_romaneio_ns, QString::fromUtf8(sqlr::ListaRomaneios), 1, nullptr,
        {{QStringLiteral("codigo_fornecedor"), documentoCampo("CODIGO_FORNECEDOR").value()}});
}

void Self::edt_numero_nota_nsEnter()
{
    seq_anterior = edt_numero_nota_ns->text();
}

void Self::b_numero_nota_nsClick()
{
    // Both the row and the edit are asked, since typed text may not have reached the row yet.
    // Without a load list the notes offered are filtered by supplier; with one, by that list.
    const bool semRomaneio =
        vazio(coluna("SEQUENCIAL_ROMANEIO")) && edt_romaneio_ns->text().trimmed().isEmpty();
    const QVariant documento = documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value();
    setActiveControl(edt_numero_nota_ns);
    if (semRomaneio)
        b_pesquisaClick(
            edt_numero_nota_ns, QString::fromUtf8(sqlr::ListaNotasSaidaFornecedor), 6,
            b_numero_nota_ns,
            {{QStringLiteral("codigo_fornecedor"), documentoCampo("CODIGO_FORNECEDOR").value()},
             {QStringLiteral("sequencial_nota_entrada"), documento}});
    else
        b_pesquisaClick(
            edt_numero_nota_ns, QString::fromUtf8(sqlr::ListaNotasSaidaRomaneio), 6,
            b_numero_nota_ns,
            {{QStringLiteral("sequencial_romaneio"), vazio(coluna("SEQUENCIAL_ROMANEIO"))
                                                         ? textoOuNulo(edt_romaneio_ns->text())
                                                         : coluna("SEQUENCIAL_ROMANEIO").value()},
             {QStringLiteral("sequencial_nota_entrada"), documento}});
}

// Serves two routes. From the button, `result` is the key of the chosen note and the
// unchanged-text test is skipped; from a real exit, the typed number is used. The query is told
// which one it gets by por_chave, 1 for the key and 0 for the number.
void Self::edt_numero_nota_nsExit(QObject *sender)
{
    edt_numero_nota_ns->updateRecord();
    const bool doBotao = sender == b_numero_nota_ns;
    seq_atual = edt_numero_nota_ns->text();
    if (seq_atual == seq_anterior && !doBotao)
        return;
    // Enter does not reset `result` on this page, so it is always taken afresh from the column
    // here; a key from an earlier search would otherwise be read as a note number.
    if (!doBotao)
        result =
            vazio(coluna("NUMERO_DOCUMENTO")) ? QVariant() : coluna("NUMERO_DOCUMENTO").value();
    if (result.isNull()) {
        for (const char *c : {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"})
            coluna(c).clear();
        return;
    }
    // The row's load list goes before the edit's text, the same precedence the search button uses.
    // If both are blank, NULL is bound.
    const QVariant romaneio = vazio(coluna("SEQUENCIAL_ROMANEIO"))
                                  ? textoOuNulo(edt_romaneio_ns->text())
                                  : coluna("SEQUENCIAL_ROMANEIO").value();
    const std::optional<QVariantMap> nota = database().optionalRow(
        QString::fromUtf8(sqlr::NotaSaida),
        {{QStringLiteral("por_chave"), doBotao ? 1 : 0},
         {QStringLiteral("nota_saida"), result},
         {QStringLiteral("sequencial_romaneio"), romaneio},
         {QStringLiteral("codigo_fornecedor"), documentoCampo("CODIGO_FORNECEDOR").asString()}});
    if (!nota)
        return;
    nota_saida_relacionada = nota->value(QStringLiteral("sequencial_nota_saida"));
    // The load list comes back from the note itself, so a note found without one fills it in. The
    // number is also rewritten, replacing the key that a pick leaves in the column.
    coluna("SEQUENCIAL_ROMANEIO").setValue(nota->value(QStringLiteral("sequencial_romaneio")));
    coluna("NUMERO_DOCUMENTO").setValue(nota->value(QStringLiteral("nota_saida")));
    coluna("SERIE").setValue(nota->value(QStringLiteral("serie")));
    coluna("ESPECIE").setValue(nota->value(QStringLiteral("especie")));
    coluna("CHAVE_ACESSO").setValue(nota->value(QStringLiteral("chave_acesso")));
    coluna("CLIENTE_FORNECEDOR").setValue(nota->value(QStringLiteral("razao_social")));
    // Updated from the loaded note, so the later loss of focus compares equal and does not treat
    // the number as newly typed.
    seq_anterior = nota->value(QStringLiteral("nota_saida")).toString();
}

// --- "Recebimento de Gado" ----------------------------------------------------------------------

void Self::B_FORNClick()
{
    setActiveControl(edtforn);
    b_pesquisaClick(edtforn, QString::fromUtf8(sqlr::ListaFornecedores), 1, nullptr, {});
}

void Self::edtfornExit()
{
    edtforn->updateRecord();
    db::Field &codigo = coluna("CODIGO_FORNECEDOR");
    if (!vazio(codigo) && codigo.asString().trimmed() != QLatin1String("0")) {
        bool numero = false;
        const double fornecedor = codigo.asString().trimmed().toDouble(&numero);
        const QVariant razao = numero ? BuscaValor(QStringLiteral("NORVA_MAT.FORNECEDOR"),
                                                   QStringLiteral("RAZAO_SOCIAL"),
                                                   QStringLiteral("CODIGO_FORNECEDOR"), fornecedor)
                                      : QVariant();
        coluna("DESCRICAO_FORNECEDOR").setValue(razao.isNull() ? QString() : razao.toString());
        return;
    }
    codigo.setValue(QStringLiteral("0"));
    coluna("DESCRICAO_FORNECEDOR").setValue(QStringLiteral("<Todos>"));
}

void Self::BT_NFPClick()
{
    setActiveControl(EDTnfp);
    // An empty code is every supplier's; a code no supplier can have finds none.
    const QString texto = coluna("CODIGO_FORNECEDOR").asString().trimmed();
    bool numero = false;
    const double fornecedor = texto.isEmpty() ? 0 : texto.toDouble(&numero);
    b_pesquisaClick(
        EDTnfp, QString::fromUtf8(sqlr::ListaNotasProdutor), 1, nullptr,
        {{QStringLiteral("codigo_fornecedor"), texto.isEmpty() || numero ? fornecedor : -1.0},
         {QStringLiteral("id_recebimento_gado"), vazio(coluna("ID_RECEBIMENTO_GADO"))
                                                     ? QVariant()
                                                     : coluna("ID_RECEBIMENTO_GADO").value()}});
}

void Self::EDTnfpExit()
{
    EDTnfp->updateRecord();
    if (vazio(coluna("ID_NOTA_FISCAL_PRODUTOR")))
        return;
    const std::optional<QVariantMap> nota = database().optionalRow(
        QString::fromUtf8(sqlr::NotaProdutor),
        {{QStringLiteral("id_nota_fiscal_produtor"), coluna("ID_NOTA_FISCAL_PRODUTOR").value()}});
    if (!nota)
        return;
    // Shown as number, dash and date with the day first, built here because the row has one text
    // column for the pair.
    coluna("DESCRICAO_NOTA")
        .setValue(nota->value(QStringLiteral("numero_nota")).toString() + QStringLiteral(" - ") +
                  nota->value(QStringLiteral("data_emissao"))
                      .toDateTime()
                      .date()
                      .toString(QStringLiteral("dd/MM/yyyy")));
    coluna("SERIE").setValue(nota->value(QStringLiteral("serie")));
    habilita(edtSerie, false);
    coluna("VALOR_TOTAL").setValue(nota->value(QStringLiteral("valor_frete")));
    coluna("VALOR_FRETE").setValue(nota->value(QStringLiteral("valor_frete")));
    habilita(Editvalor, false);
    // A receipt already chosen is kept; an empty one is taken from the note. After that the
    // receipt's search button is switched off, as the note now settles it.
    if (vazio(coluna("ID_RECEBIMENTO_GADO")))
        coluna("ID_RECEBIMENTO_GADO").setValue(nota->value(QStringLiteral("id_recebimento_gado")));
    b_recebimento->setEnabled(false);
}

void Self::b_recebimentoClick()
{
    setActiveControl(edtRecebimento);
    // The chosen producer note narrows the list of receipts, and with none yet NULL is bound. The
    // search for notes does the same with the receipt, so either can be chosen first.
    b_pesquisaClick(
        edtRecebimento, QString::fromUtf8(sqlr::ListaRecebimentos), 1, nullptr,
        {{QStringLiteral("id_nota_fiscal_produtor"),
          vazio(coluna("ID_NOTA_FISCAL_PRODUTOR")) ? QVariant()
                                                   : coluna("ID_NOTA_FISCAL_PRODUTOR").value()}});
}

void Self::edtRecebimentoExit()
{
    edtRecebimento->updateRecord();
    if (vazio(coluna("ID_RECEBIMENTO_GADO")))
        return;
    // The freight is read at each exit with a receipt filled in. When the receipt has none the
    // column is cleared, so the amount of a former receipt does not stay beside the new one.
    const QVariant frete =
        BuscaValor(QStringLiteral("NORVA_PEC.RECEBIMENTO_GADO"), QStringLiteral("VALOR_FRETE"),
                   QStringLiteral("ID_RECEBIMENTO_GADO"), coluna("ID_RECEBIMENTO_GADO").value());
    if (frete.isNull())
        coluna("VALOR_FRETE").clear();
    else
        coluna("VALOR_FRETE").setValue(frete);
}

// --- "Nota Fiscal Produtor" ---------------------------------------------------------------------

void Self::DBLookupComboBox1CloseUp()
{
    // The combo's events may arrive while no table is open, and then there is no row to read or
    // write.
    if (!MainTable || !MainTable->isActive())
        return;
    // The model fixes the species: 5 gives NFe, 6 NF, 7 GTA and another value NFP. Model 5 alone
    // has an access key to type, so its edit is unlocked and given the focus.
    const int modelo = coluna("NP_MODELO_DOCUMENTO_FISCAL").asInteger();
    if (modelo == 5) {
        habilita(DBEdit10ChaveAcesso, true);
        coluna("ESPECIE").setValue(QStringLiteral("NFe"));
        if (ui::control(DBEdit10ChaveAcesso)->canFocus())
            setActiveControl(DBEdit10ChaveAcesso);
        return;
    }
    // A key typed under model 5 must not stay in the row once the model is another, since the user
    // can no longer reach the edit to remove it.
    coluna("CHAVE_ACESSO").clear();
    habilita(DBEdit10ChaveAcesso, false);
    coluna("ESPECIE").setValue(modelo == 6   ? QStringLiteral("NF")
                               : modelo == 7 ? QStringLiteral("GTA")
                                             : QStringLiteral("NFP"));
}

void Self::SpeedButton3Click()
{
    // Focusing the edit lets DBEdit2Enter record the old code before the search changes the
    // column. DBEdit2Exit needs it to know whether to look for a property.
    setActiveControl(DBEdit2);
    sql_busca = QString::fromUtf8(sqlr::ListaPecuaristas);
    const QVariant codigo = F_PesquisaGlobal2->Open(sql_busca, 1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    coluna("CODIGO_ENTIDADE").setValue(codigo);
    DBEdit2Exit();
}

void Self::DBEdit2Enter()
{
    vPecuaristaOld = coluna("CODIGO_ENTIDADE").asFloat();
}

void Self::DBEdit2Exit()
{
    DBEdit2->updateRecord();
    // The focus given back to the edit after a box enters it again: the code it was entered
    // with is the one read now.
    const double anterior = vPecuaristaOld;
    db::Field &codigo = coluna("CODIGO_ENTIDADE");
    // Without a code, blank or zero, the name is emptied and no query or message follows, so the
    // field can be left empty.
    if (vazio(codigo) || codigo.asFloat() == 0) {
        coluna("CLIENTE_FORNECEDOR").setValue(QString());
        return;
    }
    const db::Binds pecuarista{{QStringLiteral("codigo_pecuarista"), codigo.value()}};
    const std::optional<QVariantMap> entidade =
        database().optionalRow(QString::fromUtf8(sqlr::Pecuarista), pecuarista);
    if (entidade) {
        coluna("CLIENTE_FORNECEDOR").setValue(entidade->value(QStringLiteral("nome")));
        // The entity key is kept in the row because the property search and the property's
        // description are both filtered by it.
        coluna("NP_ID_ENTIDADE").setValue(entidade->value(QStringLiteral("id_entidade")));
    } else {
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("O Código selecionado não é um pecuarista válido! "),
                              ui::Buttons::Ok);
        setActiveControl(DBEdit2);
        coluna("CLIENTE_FORNECEDOR").clear();
    }
    // A property is proposed just for a new row whose code has changed. Entered with 120 and left
    // with 120, the field keeps a property chosen by hand; changed to 135, it gets the one found
    // for 135.
    if (MainTable->state() != db::DataSetState::Insert || codigo.asFloat() == anterior)
        return;
    const std::optional<QVariantMap> propriedade =
        database().optionalRow(QString::fromUtf8(sqlr::PropriedadeDoPecuarista), pecuarista);
    if (propriedade) {
        coluna("NP_ID_PROPRIEDADE_RURAL")
            .setValue(propriedade->value(QStringLiteral("id_propriedade_rural")));
        coluna("DESC_PROPRIEDADE_RURAL").setValue(propriedade->value(QStringLiteral("descricao")));
    } else {
        // With no property found, the key and description of the former one are cleared, so the
        // row does not join the new code with another's property.
        ui::dialogs().message(
            ui::MessageKind::Information,
            QStringLiteral("Não existe Propriedade Rural cadastrada para o Pecuarista! "),
            ui::Buttons::Ok);
        setActiveControl(DBEdit2);
        coluna("CLIENTE_FORNECEDOR").clear();
        coluna("DESC_PROPRIEDADE_RURAL").clear();
        coluna("NP_ID_PROPRIEDADE_RURAL").clear();
    }
}

void Self::SpeedButton12Click()
{
    setActiveControl(DBEdit3);
    sql_busca = QString::fromUtf8(sqlr::ListaPropriedades);
    // The list is limited to the entity DBEdit2Exit stored in the row; while there is none, 0 is
    // bound. Cancelling leaves the current property in place.
    const QVariant propriedade = F_PesquisaGlobal2->Open(
        sql_busca, 1, 2, 3, pgWordSearch,
        {{QStringLiteral("id_entidade"),
          vazio(coluna("NP_ID_ENTIDADE")) ? QVariant(0) : coluna("NP_ID_ENTIDADE").value()}});
    if (propriedade.isNull())
        return;
    coluna("NP_ID_PROPRIEDADE_RURAL").setValue(propriedade);
    DBEdit3Exit();
}

void Self::DBEdit3Exit()
{
    DBEdit3->updateRecord();
    if (coluna("NP_ID_PROPRIEDADE_RURAL").isNull())
        return;
    // The description is looked up by property and entity together. When the pair gives no row the
    // description is emptied, while the typed key stays in the field.
    const std::optional<QVariantMap> descricao = database().optionalRow(
        QString::fromUtf8(sqlr::DescricaoPropriedade),
        {{QStringLiteral("id_propriedade_rural"), coluna("NP_ID_PROPRIEDADE_RURAL").value()},
         {QStringLiteral("id_entidade"), coluna("NP_ID_ENTIDADE").value()}});
    if (descricao)
        coluna("DESC_PROPRIEDADE_RURAL").setValue(descricao->value(QStringLiteral("descricao")));
    else
        coluna("DESC_PROPRIEDADE_RURAL").clear();
}

// --- "CT-e" -------------------------------------------------------------------------------------

void Self::edtNumeroCTeEnter()
{
    seq_anterior = edtNumeroCTe->text();
}

void Self::spbBuscaCTeClick()
{
    // The edit is focused first, so its Enter keeps the old number before the search overwrites
    // it; edtNumeroCTeExit would otherwise have an outdated text to compare with.
    setActiveControl(edtNumeroCTe);
    b_pesquisaClick(
        edtNumeroCTe, QString::fromUtf8(sqlr::ListaCte), 1, nullptr,
        {{QStringLiteral("id_entidade"), entidadeDaParte()},
         {QStringLiteral("seq_nota_entrada"), documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value()}});
}

void Self::edtNumeroCTeExit()
{
    edtNumeroCTe->updateRecord();
    seq_atual = edtNumeroCTe->text();
    // An unchanged number returns before any query, so passing through the field keeps the loaded
    // CT-e data.
    if (seq_atual == seq_anterior)
        return;
    // Emptying the number also empties what was loaded with it, TIPO included.
    if (vazio(coluna("ID_CTE"))) {
        for (const char *c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO", "TIPO"})
            coluna(c).clear();
        return;
    }
    // Bound to the same entity and document as the list behind the button, so a typed CT-e is
    // looked up in the same context as a picked one.
    const std::optional<QVariantMap> cte = database().optionalRow(
        QString::fromUtf8(sqlr::Cte),
        {{QStringLiteral("id_entidade"), entidadeDaParte()},
         {QStringLiteral("seq_nota_entrada"), documentoCampo("SEQUENCIAL_NOTA_ENTRADA").value()},
         {QStringLiteral("id_cte"), coluna("ID_CTE").value()}});
    if (!cte)
        return;
    coluna("CLIENTE_FORNECEDOR").setValue(cte->value(QStringLiteral("razao_social")));
    coluna("NUMERO_DOCUMENTO").setValue(cte->value(QStringLiteral("numero_documento")));
    coluna("SERIE").setValue(cte->value(QStringLiteral("serie")));
    coluna("ESPECIE").setValue(cte->value(QStringLiteral("especie")));
    coluna("CHAVE_ACESSO").setValue(cte->value(QStringLiteral("chave_acesso")));
    coluna("DATA_EMISSAO").setValue(cte->value(QStringLiteral("data_emissao")));
    coluna("TIPO").setValue(QStringLiteral("C"));
}

namespace subforms {

void registerDocumentoReferenciado()
{
    header::registerDocumentoReferenciadoFactory(
        [](header::HeaderContext &context) -> header::DocumentoReferenciadoServices * {
            // The header's policy decides at each creation: the Classic generation gets the
            // classic form, any other gets this one. Either is returned through the common
            // services interface, and the global of the form not created is left as it was.
            if (context.policy().generation() == browse::Generation::Classic) {
                F_Nota_entrada_Detalhe_Documento_Referenciados =
                    ui::createForm<TF_Nota_entrada_Detalhe_Documento_Referenciados>(context);
                return F_Nota_entrada_Detalhe_Documento_Referenciados;
            }
            F_Nota_entrada_Detalhe_Documento_Referenciados_Novo =
                ui::createForm<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(context,
                                                                                     nullptr);
            return F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
        });
}

} // namespace subforms
