/*
 * Relates incoming or outgoing notes to the header's document by inserting rows directly, without
 * data-bound edits. A lookup leaves the chosen key in result; the edit's exit handler moves it
 * into the page's related key and fills the other fields. The save uses that key or, when a number
 * was typed, searches for the note from the fields, then runs its checks and inserts. The handlers
 * depend on their order: entering an edit records its old text, and leaving it does work only if
 * the text changed.
 */
#include "documentosform.h"

#include "documentossql.h"

#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/items/formcontrols.h>

#include <framework/forms/editorcycle.h>
#include <framework/forms/formframe.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <QHBoxLayout>

namespace docsql = subforms::documentossql;

namespace {

/// A key or a number as the user reads it (no decimals for a whole number).
QString texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    bool numero = false;
    const double d = v.toDouble(&numero);
    // A key read as 1234.0 becomes "1234", while 12.5 falls through to the plain text. A value
    // that is already text is left alone, so "007" keeps its zeros.
    if (numero && v.typeId() != QMetaType::QString && d == double(qlonglong(d)))
        return QString::number(qlonglong(d));
    return v.toString();
}

void informa(const QString &text)
{
    ui::dialogs().message(ui::MessageKind::Information, text, ui::Buttons::Ok);
}

/// F3 clicks button; other keys pass.
void TeclaPesquisa(int key, ui::SpeedButton *button)
{
    if (key == Qt::Key_F3)
        button->click();
}

} // namespace

subforms::DocumentosForm::DocumentosForm(header::HeaderContext &context, QWidget *owner,
                                         const QString &name)
    : TF_Single_Form5(owner, name), m_context(context)
{
    setCaption(QStringLiteral("Detalhes Documentos Relacionados"));
    B_Novo =
        framework::addToolBarButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                    QStringLiteral("Grava e inclui um novo registro"));
    B_Grava =
        framework::addToolBarButton(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                    QStringLiteral("Grava o registro"));

    QWidget *client = items::addClientPanel(this);
    pc_Notas = new ui::PageControl(client, QStringLiteral("pc_Notas"));
    items::addRow(client, QString(), pc_Notas);
    // The edits are made without a parent; items::inRow then receives them together with the panel
    // they belong to.
    auto novaEdit = [](const char *nome) {
        auto *e = new ui::Edit(nullptr, QString::fromLatin1(nome));
        e->setMinimumWidth(140);
        return e;
    };
    auto novoBotao = [](const char *nome) {
        return new ui::SpeedButton(nullptr, QString::fromLatin1(nome), QStringLiteral("..."));
    };
    auto nome = [](const char *objeto) {
        auto *l = new ui::Label(nullptr, QString::fromLatin1(objeto));
        l->setFontColor(ui::clNavy);
        l->setFontBold(true);
        l->setMinimumWidth(260);
        return l;
    };

    ts_nota_entrada = header::layout::sheet(pc_Notas, "ts_nota_entrada", "Nota Entrada");
    QWidget *ne = items::addClientPanel(ts_nota_entrada);
    txt_empresa_ne = nome("txt_empresa_ne");
    items::addRow(ne, QStringLiteral("Empresa"), items::inRow(ne, {txt_empresa_ne}));
    edt_fornecedor_cliente_ne = novaEdit("edt_fornecedor_cliente_ne");
    b_fornecedor_cliente_ne = novoBotao("b_fornecedor_cliente_ne");
    txt_fornecedor_cliente_ne = nome("txt_fornecedor_cliente_ne");
    items::addRow(ne, QStringLiteral("Fornecedor/Cliente"),
                  items::inRow(ne, {edt_fornecedor_cliente_ne, b_fornecedor_cliente_ne,
                                    txt_fornecedor_cliente_ne}));
    edt_numero_nota_ne = novaEdit("edt_numero_nota_ne");
    b_numero_nota_ne = novoBotao("b_numero_nota_ne");
    items::addRow(ne, QStringLiteral("Nº Nota"),
                  items::inRow(ne, {edt_numero_nota_ne, b_numero_nota_ne}));
    edt_especie_ne = novaEdit("edt_especie_ne");
    edt_especie_ne->setCharCase(ui::Edit::CharCase::Upper);
    items::addRow(ne, QStringLiteral("Espécie"), items::inRow(ne, {edt_especie_ne}));
    edt_serie_ne = novaEdit("edt_serie_ne");
    items::addRow(ne, QStringLiteral("Série"), items::inRow(ne, {edt_serie_ne}));

    ts_nota_saida = header::layout::sheet(pc_Notas, "ts_nota_saida", "Nota Saída");
    QWidget *ns = items::addClientPanel(ts_nota_saida);
    txt_empresa_ns = nome("txt_empresa_ns");
    items::addRow(ns, QStringLiteral("Empresa"), items::inRow(ns, {txt_empresa_ns}));
    edt_romaneio_ns = novaEdit("edt_romaneio_ns");
    b_romaneio_ns = novoBotao("b_romaneio_ns");
    items::addRow(ns, QStringLiteral("Romaneio"),
                  items::inRow(ns, {edt_romaneio_ns, b_romaneio_ns}));
    edt_numero_nota_ns = novaEdit("edt_numero_nota_ns");
    b_numero_nota_ns = novoBotao("b_numero_nota_ns");
    txt_numero_documento_ns = nome("txt_numero_documento_ns");
    items::addRow(
        ns, QStringLiteral("Nº Nota"),
        items::inRow(ns, {edt_numero_nota_ns, b_numero_nota_ns, txt_numero_documento_ns}));
    edt_especie_ns = novaEdit("edt_especie_ns");
    edt_especie_ns->setCharCase(ui::Edit::CharCase::Upper);
    items::addRow(ns, QStringLiteral("Espécie"), items::inRow(ns, {edt_especie_ns}));
    edt_serie_ns = novaEdit("edt_serie_ns");
    items::addRow(ns, QStringLiteral("Série"), items::inRow(ns, {edt_serie_ns}));
    // party, number, species, series
    QWidget::setTabOrder(edt_fornecedor_cliente_ne, edt_numero_nota_ne);
    QWidget::setTabOrder(edt_numero_nota_ne, edt_especie_ne);
    QWidget::setTabOrder(edt_especie_ne, edt_serie_ne);
    resize(620, 300);

    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    pc_Notas->onChange = [this] { pc_NotasChange(); };
    onClose = [this](QObject *, ui::CloseAction &) { FormClose(); };
    b_fornecedor_cliente_ne->onClick = [this] { b_fornecedor_cliente_neClick(); };
    b_numero_nota_ne->onClick = [this] { b_numero_nota_neClick(); };
    b_romaneio_ns->onClick = [this] { b_romaneio_nsClick(); };
    b_numero_nota_ns->onClick = [this] { b_numero_nota_nsClick(); };
    edt_fornecedor_cliente_ne->onEnter = [this] { edt_fornecedor_cliente_neEnter(); };
    edt_fornecedor_cliente_ne->onExit = [this] { edt_fornecedor_cliente_neExit(); };
    edt_numero_nota_ne->onEnter = [this] { edt_numero_nota_neEnter(); };
    edt_numero_nota_ne->onExit = [this] { edt_numero_nota_neExit(); };
    edt_romaneio_ns->onEnter = [this] { edt_romaneio_nsEnter(); };
    edt_romaneio_ns->onExit = [this] { edt_romaneio_nsExit(); };
    edt_numero_nota_ns->onEnter = [this] { edt_numero_nota_nsEnter(); };
    edt_numero_nota_ns->onExit = [this] { edt_numero_nota_nsExit(); };
    // The lambda copies the button pointer, because the pairs of this list are gone once the loop
    // ends.
    for (const auto &[edit, button] :
         {std::pair{edt_fornecedor_cliente_ne, b_fornecedor_cliente_ne},
          std::pair{edt_numero_nota_ne, b_numero_nota_ne},
          std::pair{edt_romaneio_ns, b_romaneio_ns},
          std::pair{edt_numero_nota_ns, b_numero_nota_ns}})
        edit->onKeyDown = [button](QObject *, int &key, Qt::KeyboardModifiers) {
            TeclaPesquisa(key, button);
        };
}

// Read from the header's dataset at each call and not stored, so it follows the header's current
// row.
QVariant subforms::DocumentosForm::documento() const
{
    return m_context.documento()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
}

// The inserts and checks run on the connection of the header's dataset, not on one of their own.
db::Database &subforms::DocumentosForm::database() const
{
    return m_context.documento()->database();
}

// Any page other than the incoming one gives the romaneio edit. Page changes and the save that
// keeps the form open both use this choice.
QWidget *subforms::DocumentosForm::primeiroCampo() const
{
    return pc_Notas->activePage() == ts_nota_entrada
               ? static_cast<QWidget *>(edt_fornecedor_cliente_ne)
               : edt_romaneio_ns;
}

void subforms::DocumentosForm::FormShow()
{
    TF_Single_Form5::FormShow();
    // "&Novo" at the left edge, "&Grava" after it, "&Sair" after both.
    B_Novo->setTag(0);
    B_Grava->setTag(1);
    B_Sair->setTag(2);
    ToolBar1->arrangeByTag();
    const QVariant empresa = EmpresaAtual();
    // The company number is padded to two digits before the name: 7 gives "07 " and 12 gives "12
    // ".
    const QString nomeEmpresa =
        QStringLiteral("%1 ").arg(qlonglong(empresa.toDouble()), 2, 10, QLatin1Char('0')) +
        BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                   QStringLiteral("CODIGO_EMPRESA"), empresa)
            .toString();
    txt_empresa_ne->setCaption(nomeEmpresa);
    txt_empresa_ns->setCaption(nomeEmpresa);
    txt_fornecedor_cliente_ne->setCaption(QString());
    txt_numero_documento_ns->setCaption(QString());
    // Closing clears only the texts, so the keys are reset here; otherwise a form shown again
    // would start with the keys of its last use.
    result = QVariant();
    nota_entrada_relacionada = QVariant();
    nota_saida_relacionada = QVariant();
    // The page comes before the control, because the edit that gets the focus lies on it.
    pc_Notas->setActivePage(ts_nota_entrada);
    setActiveControl(edt_fornecedor_cliente_ne);
}

void subforms::DocumentosForm::FormClose()
{
    LimpaCampos();
}

void subforms::DocumentosForm::B_NovoClick()
{
    // GravaDocumento returns nothing, so the list is read again after a refused save too. An
    // exception from the save skips the refresh.
    GravaDocumento(false);
    db::Query *lista = m_context.query(QStringLiteral("q_DocumentosRelacionados"));
    if (!lista)
        return;
    // The list is closed and opened again so that it runs with the current document key and shows
    // the rows just inserted. A header without this query simply gets no refresh.
    lista->close();
    lista->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documento());
    lista->open();
}

void subforms::DocumentosForm::B_GravaClick()
{
    // The form closes only after a successful insert; a refused save leaves it open with the typed
    // fields for correction.
    GravaDocumento(true);
}

void subforms::DocumentosForm::pc_NotasChange()
{
    setActiveControl(primeiroCampo());
}

// Shared by the four search buttons. resultColumn says which column of the list becomes the
// result, and exit is the exit handler of the edit that receives it.
void subforms::DocumentosForm::AbrePesquisa(ui::Edit *edit, const QString &statement,
                                            int resultColumn, const db::Binds &binds,
                                            const std::function<void()> &exit)
{
    sql_busca = statement;
    result = F_PesquisaGlobal2->Open(statement, resultColumn, 1, 1, pgWordSearch, binds);
    // A cancelled search empties the edit without running exit here; the emptied text is handled
    // when the focus leaves the edit.
    if (result.isNull()) {
        edit->setText(QString());
        return;
    }
    // The text must be set before exit runs, since the handler compares it with the text recorded
    // on entry. For the two note edits this text is the internal key, which the handler then
    // replaces with the note's number.
    edit->setText(texto(result));
    exit();
}

void subforms::DocumentosForm::b_fornecedor_cliente_neClick()
{
    // The focus moves to the edit first, so that its enter handler records the old text before the
    // lookup changes it. The other three search buttons do the same.
    setActiveControl(edt_fornecedor_cliente_ne);
    AbrePesquisa(edt_fornecedor_cliente_ne, QString::fromUtf8(docsql::PesquisaParte), 2, {},
                 [this] { edt_fornecedor_cliente_neExit(); });
}

void subforms::DocumentosForm::b_numero_nota_neClick()
{
    setActiveControl(edt_numero_nota_ne);
    // The list gets the party as it stands in the edit, even when empty, and the key of the
    // document being edited.
    AbrePesquisa(edt_numero_nota_ne, QString::fromUtf8(docsql::PesquisaEntrada), 5,
                 {{QStringLiteral("cgc"), edt_fornecedor_cliente_ne->text().trimmed()},
                  {QStringLiteral("sequencial_nota_entrada"), documento()}},
                 [this] { edt_numero_nota_neExit(); });
}

void subforms::DocumentosForm::b_romaneio_nsClick()
{
    setActiveControl(edt_romaneio_ns);
    AbrePesquisa(edt_romaneio_ns, QString::fromUtf8(docsql::PesquisaRomaneio), 1, {},
                 [this] { edt_romaneio_nsExit(); });
}

void subforms::DocumentosForm::b_numero_nota_nsClick()
{
    setActiveControl(edt_numero_nota_ns);
    AbrePesquisa(edt_numero_nota_ns, QString::fromUtf8(docsql::PesquisaSaida), 6,
                 {{QStringLiteral("sequencial_romaneio"), edt_romaneio_ns->text().trimmed()},
                  {QStringLiteral("sequencial_nota_entrada"), documento()}},
                 [this] { edt_numero_nota_nsExit(); });
}

void subforms::DocumentosForm::edt_fornecedor_cliente_neEnter()
{
    cgc_anterior = edt_fornecedor_cliente_ne->text();
    // Forgets an earlier choice, so that a key from another lookup is not taken for one made here.
    result = QVariant();
}

void subforms::DocumentosForm::edt_fornecedor_cliente_neExit()
{
    cgc_atual = edt_fornecedor_cliente_ne->text();
    if (cgc_atual == cgc_anterior)
        return;
    // The note fields described a note of the former party, so they go with it.
    // nota_entrada_relacionada is left as it is: the save refuses an empty number, and entering a
    // new one makes that edit's exit replace the key.
    txt_fornecedor_cliente_ne->setCaption(QString());
    edt_numero_nota_ne->setText(QString());
    edt_serie_ne->setText(QString());
    edt_especie_ne->setText(QString());
    const QString cgc = cgc_atual.trimmed();
    if (cgc.isEmpty())
        return;
    const std::optional<QVariantMap> parte = database().optionalRow(
        QString::fromUtf8(docsql::NomeDaParte), {{QStringLiteral("cgc"), cgc}});
    // An unknown party leaves the name blank and shows no message; the typed code stays in the
    // edit.
    if (parte)
        txt_fornecedor_cliente_ne->setCaption(
            parte->value(QStringLiteral("razao_social")).toString());
}

void subforms::DocumentosForm::edt_numero_nota_neEnter()
{
    // Without this, a number typed after a lookup would inherit the key of the note chosen before.
    // seq_anterior is shared with the outgoing page's number edit, which works because only one of
    // them has the focus at a time.
    result = QVariant();
    seq_anterior = edt_numero_nota_ne->text();
}

// Example: the edit is empty on entry and the lookup returns key 5012 for note 88. The text
// becomes "5012", this handler loads the row and the text becomes "88". When the focus leaves
// later, "88" still differs from the empty text, but result still holds 5012, so the same note is
// loaded again and the key survives.
void subforms::DocumentosForm::edt_numero_nota_neExit()
{
    seq_atual = edt_numero_nota_ne->text();
    if (seq_atual == seq_anterior)
        return;
    // A typed number has no result, so the key becomes null and the save has to search for the
    // note.
    nota_entrada_relacionada = result;
    if (result.isNull()) {
        // Series and species belonged to the former note. They have to be typed after the number,
        // which is the order the tab keys follow on this page.
        edt_serie_ne->setText(QString());
        edt_especie_ne->setText(QString());
        return;
    }
    const std::optional<QVariantMap> nota =
        database().optionalRow(QString::fromUtf8(docsql::DadosEntrada),
                               {{QStringLiteral("sequencial_nota_entrada"), result}});
    if (!nota)
        return;
    edt_fornecedor_cliente_ne->setText(nota->value(QStringLiteral("cgc")).toString());
    // The party was filled by code, so the recorded text is brought up to date; the party's exit
    // then sees no change and does not clear the note just filled in.
    cgc_anterior = edt_fornecedor_cliente_ne->text();
    txt_fornecedor_cliente_ne->setCaption(nota->value(QStringLiteral("razao_social")).toString());
    edt_numero_nota_ne->setText(texto(nota->value(QStringLiteral("nota_entrada"))));
    edt_serie_ne->setText(nota->value(QStringLiteral("serie")).toString());
    edt_especie_ne->setText(nota->value(QStringLiteral("especie")).toString());
}

void subforms::DocumentosForm::edt_romaneio_nsEnter()
{
    rom_anterior = edt_romaneio_ns->text();
}

void subforms::DocumentosForm::edt_romaneio_nsExit()
{
    rom_atual = edt_romaneio_ns->text();
    if (rom_atual == rom_anterior)
        return;
    // The invoice shown belonged to the former romaneio. With the number left empty, the save
    // takes the invoices of the whole romaneio instead, so a leftover number would change what is
    // inserted.
    edt_numero_nota_ns->setText(QString());
    edt_serie_ns->setText(QString());
    edt_especie_ns->setText(QString());
    txt_numero_documento_ns->setCaption(QString());
}

void subforms::DocumentosForm::edt_numero_nota_nsEnter()
{
    // After a romaneio lookup, result holds the romaneio's key; it must be dropped before this
    // edit could take it for an invoice key.
    result = QVariant();
    seq_anterior = edt_numero_nota_ns->text();
}

void subforms::DocumentosForm::edt_numero_nota_nsExit()
{
    seq_atual = edt_numero_nota_ns->text();
    if (seq_atual == seq_anterior)
        return;
    nota_saida_relacionada = result;
    // A typed number has no key, so the database is not asked and the row counts as not found.
    // Series, species and party name are then cleared, and the save searches with what is typed
    // into them afterwards.
    const std::optional<QVariantMap> nota =
        result.isNull()
            ? std::nullopt
            : database().optionalRow(QString::fromUtf8(docsql::DadosSaida),
                                     {{QStringLiteral("sequencial_nota_saida"), result}});
    if (!nota) {
        edt_serie_ns->setText(QString());
        edt_especie_ns->setText(QString());
        txt_numero_documento_ns->setCaption(QString());
        return;
    }
    edt_romaneio_ns->setText(texto(nota->value(QStringLiteral("sequencial_romaneio"))));
    // Keeps the romaneio filled by code from looking like a change, which would make its exit
    // clear this invoice.
    rom_anterior = edt_romaneio_ns->text();
    edt_numero_nota_ns->setText(texto(nota->value(QStringLiteral("nota_saida"))));
    edt_serie_ns->setText(nota->value(QStringLiteral("serie")).toString());
    edt_especie_ns->setText(nota->value(QStringLiteral("especie")).toString());
    txt_numero_documento_ns->setCaption(nota->value(QStringLiteral("razao_social")).toString());
}

// Finds the note from the typed fields: kind 0 is an incoming note, 1 an outgoing one. The result
// is its key, or -1 after the user has been told why it was refused, so callers add no message of
// their own. Any other kind gives 0 without a search.
double subforms::DocumentosForm::LocalizaNota(int kind)
{
    if (kind != 0 && kind != 1)
        return 0;
    const bool entrada = kind == 0;
    ui::Edit *numero = entrada ? edt_numero_nota_ne : edt_numero_nota_ns;
    db::Query q(database());
    if (entrada) {
        q.setSql(QString::fromUtf8(docsql::LocalizaEntrada));
        // The values are bound as trimmed text; a field left blank goes to the statement as an
        // empty text, not as null.
        q.setParamValues({{QStringLiteral("nota_entrada"), edt_numero_nota_ne->text().trimmed()},
                          {QStringLiteral("serie"), edt_serie_ne->text().trimmed()},
                          {QStringLiteral("especie"), edt_especie_ne->text().trimmed()},
                          {QStringLiteral("cgc"), edt_fornecedor_cliente_ne->text().trimmed()}});
    } else {
        q.setSql(QString::fromUtf8(docsql::LocalizaSaida));
        q.setParamValues(
            {{QStringLiteral("nota_saida"), edt_numero_nota_ns->text().trimmed()},
             {QStringLiteral("sequencial_romaneio"), edt_romaneio_ns->text().trimmed()},
             {QStringLiteral("serie"), edt_serie_ns->text().trimmed()},
             {QStringLiteral("especie"), edt_especie_ns->text().trimmed()}});
        setActiveControl(numero);
    }
    q.open();
    const QString tipo = entrada ? QStringLiteral("entrada") : QStringLiteral("saída");
    if (q.isEmpty()) {
        informa(QStringLiteral("A nota de %1 informada não foi localizada. Por favor, verifique os "
                               "dados!")
                    .arg(tipo));
        return -1;
    }
    // The row carries the number of matches. With two notes of the same number, its key would
    // stand for just one of them, so the user is sent to the lookup, where the choice gives an
    // exact key.
    if (q.fieldByName(QStringLiteral("quantidade")).asInteger() > 1) {
        setActiveControl(numero);
        informa(QStringLiteral("Existe mais de uma nota de %1 cadastrada com os parametros "
                               "informados. \rPor favor, localize a nota desejada pelo botão de "
                               "pesquisa!")
                    .arg(tipo));
        return -1;
    }
    const QVariant chave = q.fieldByName(entrada ? QStringLiteral("sequencial_nota_entrada")
                                                 : QStringLiteral("sequencial_nota_saida"))
                               .value();
    // Compared as numbers, because the two values may arrive in different variant types. This
    // refusal also empties the fields, unlike the others here.
    if (entrada && chave.toDouble() == documento().toDouble()) {
        informa(QStringLiteral("Operação não permitida! A Nota Fiscal que está sendo editada não "
                               "pode ser relacionada a ela mesma!"));
        LimpaCampos();
        return -1;
    }
    const QString situacao = q.fieldByName(QStringLiteral("situacao")).asString();
    // Only the first letter counts, and an empty status passes.
    if (situacao.startsWith(QLatin1Char('C')) || situacao.startsWith(QLatin1Char('R'))) {
        informa(QStringLiteral("Operação não permitida! Nota Fiscal Cancelada ou Denegada!"));
        return -1;
    }
    return chave.toDouble();
}

// The active page decides which statement runs, so key must belong to the page being shown. The
// answer is true when no relation to that note exists yet.
bool subforms::DocumentosForm::VerificaDocumentoRelacionado(const QVariant &key)
{
    const bool entrada = pc_Notas->activePage() == ts_nota_entrada;
    const QVariant quantos = database().value(
        QString::fromUtf8(entrada ? docsql::EntradaRelacionada : docsql::SaidaRelacionada),
        {{QStringLiteral("sequencial_nota_entrada"), documento()}, {QStringLiteral("chave"), key}});
    if (quantos.toInt() == 0)
        return true;
    informa(QStringLiteral("Documento já relacionado!"));
    return false;
}

// Exactly one of the two arguments is meant to be set: with a romaneio the outgoing key is
// ignored, and without one the single invoice is tested. True means the relation may be made.
bool subforms::DocumentosForm::VerificaNotaSaidaLancada(const QVariant &notaSaida,
                                                        const QVariant &romaneio)
{
    const std::optional<QVariantMap> categoria =
        database().optionalRow(QString::fromUtf8(docsql::PermiteRelacionarRomaneio),
                               {{QStringLiteral("sequencial_categoria_entrada"),
                                 m_context.documento()
                                     ->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
                                     .value()}});
    // A category with permission skips the test altogether. A missing category row or a null value
    // does not count as permission, since null converts to 0.
    if (categoria && categoria->value(QStringLiteral("permite_relacionar_romaneio")).toInt() == 1)
        return true;
    db::Query q(database());
    if (!romaneio.isNull()) {
        q.setSql(QString::fromUtf8(docsql::RomaneioLancado));
        q.setParamValues({{QStringLiteral("sequencial_romaneio"), romaneio},
                          {QStringLiteral("sequencial_nota_entrada"), documento()}});
    } else {
        q.setSql(QString::fromUtf8(docsql::SaidaLancada));
        q.setParamValues({{QStringLiteral("sequencial_nota_saida"), notaSaida}});
    }
    q.open();
    if (q.isEmpty())
        return true;
    // When several incoming notes match, the message names the one in the first row.
    const QString numero = texto(q.fieldByName(QStringLiteral("nota_entrada")).value());
    ui::dialogs().message(
        ui::MessageKind::Error,
        !romaneio.isNull()
            ? QStringLiteral("Operação não permitida: Uma ou mais Notas Saída do Romaneio %1 já "
                             "está(ão) lançada(s) na Nota Entrada %2 !")
                  .arg(texto(romaneio), numero)
            : QStringLiteral("Operação não permitida: A Nota Saída Informada já está lançada na "
                             "Nota Entrada %1 !")
                  .arg(numero),
        ui::Buttons::Ok);
    return false;
}

void subforms::DocumentosForm::InsereDocumentoRelacionado(bool fechar, const QVariant &documento,
                                                          const QVariant &notaEntrada,
                                                          const QVariant &notaSaida)
{
    // A single relation is a list of one, so it goes through the same transaction as a whole
    // romaneio. 0 marks the side that has no note.
    insere(fechar, documento, notaEntrada, {notaSaida});
}

void subforms::DocumentosForm::insere(bool fechar, const QVariant &documento,
                                      const QVariant &notaEntrada, const QVariantList &notasSaida)
{
    {
        // A database error on any row leaves none of them.
        db::SaveScope unidade(database());
        {
            db::AllOrNothing linhas(database());
            // The incoming note is the same for the whole list, and each outgoing key adds one
            // row: three keys with notaEntrada 0 insert three rows.
            for (const QVariant &notaSaida : notasSaida)
                (void)database().exec(QString::fromUtf8(docsql::InsereDocumento),
                                      {{QStringLiteral("sequencial_nota_entrada"), documento},
                                       {QStringLiteral("nota_entrada_relacionada"), notaEntrada},
                                       {QStringLiteral("nota_saida_relacionada"), notaSaida}});
        }
        // The inner scope has ended before the commit. An exception in the loop skips this line
        // and the clearing below, so the typed fields stay for another attempt.
        unidade.commit();
    }
    LimpaCampos();
    if (fechar)
        close();
    else
        setActiveControl(primeiroCampo());
}

void subforms::DocumentosForm::GravaDocumento(bool fechar)
{
    // What was just typed reaches the save, as when the field is left.
    framework::runExitOnce(*this, true);
    // Read once, so the rows inserted below carry the same document key.
    const QVariant doc = documento();
    if (pc_Notas->activePage() == ts_nota_entrada) {
        if (edt_numero_nota_ne->text().trimmed().isEmpty()) {
            informa(QStringLiteral("Operação não permitida! Uma nota de entrada deve ser "
                                   "informada!"));
            return;
        }
        // A key searched from the typed fields serves this save only: the next save searches
        // what is typed then.
        const double chave = nota_entrada_relacionada.isNull()
                                 ? LocalizaNota(0)
                                 : nota_entrada_relacionada.toDouble();
        // The test for -1 comes first, so a refused search does not run the duplicate check with a
        // false key or show a second message.
        if (chave == -1 || !VerificaDocumentoRelacionado(chave))
            return;
        InsereDocumentoRelacionado(fechar, doc, chave, 0);
        return;
    }
    const QString romaneio = edt_romaneio_ns->text().trimmed();
    const QString numero = edt_numero_nota_ns->text().trimmed();
    if (romaneio.isEmpty() && numero.isEmpty()) {
        informa(QStringLiteral("Operação não permitida! Um romaneio ou uma nota de saída deve ser "
                               "informada!"));
        return;
    }
    // A romaneio without an invoice number stands for its invoices as a group, and the rows come
    // from the database rather than from the fields.
    if (numero.isEmpty()) {
        bool inteiro = false;
        const int lista = romaneio.toInt(&inteiro);
        // Text such as "12a" or "1.5", or a number beyond the range of int, stops the save with an
        // error instead of searching for romaneio 0.
        if (!inteiro)
            throw shell::Error(QStringLiteral("Romaneio inválido!"));
        // The null invoice and the set romaneio select the romaneio test in
        // VerificaNotaSaidaLancada.
        if (!VerificaNotaSaidaLancada(QVariant(), lista))
            return;
        db::Query q(database());
        q.setSql(QString::fromUtf8(docsql::SaidasDoRomaneio));
        q.setParamValues({{QStringLiteral("sequencial_romaneio"), lista},
                          {QStringLiteral("sequencial_nota_entrada"), doc}});
        q.open();
        QVariantList saidas;
        // The keys are collected before anything is inserted, so the inserts do not run while this
        // result is being read.
        for (q.first(); !q.eof(); q.next())
            saidas << q.fieldByName(QStringLiteral("sequencial_nota_saida")).value();
        if (saidas.isEmpty()) {
            informa(QStringLiteral("Não existem notas disponíveis para o romaneio informado!"));
            return;
        }
        // The whole list is one unit: if the second of three inserts fails, the first is undone as
        // well.
        insere(fechar, doc, 0, saidas);
        return;
    }
    // A note chosen in the lookup is used by its key, without searching the typed number, series
    // and species.
    const double chave =
        nota_saida_relacionada.isNull() ? LocalizaNota(1) : nota_saida_relacionada.toDouble();
    // The checks run from left to right and stop at the first refusal, so the user sees one
    // message: search, duplicate relation, then an invoice already entered in an incoming note.
    if (chave == -1 || !VerificaDocumentoRelacionado(chave) ||
        !VerificaNotaSaidaLancada(chave, QVariant()))
        return;
    InsereDocumentoRelacionado(fechar, doc, 0, chave);
}

// Clears both pages, whichever is active, but not the chosen keys. Those are reset by FormShow or
// replaced when a new number is entered, and an empty number does not get as far as using them.
void subforms::DocumentosForm::LimpaCampos()
{
    for (ui::Edit *e : {edt_fornecedor_cliente_ne, edt_numero_nota_ne, edt_serie_ne, edt_especie_ne,
                        edt_romaneio_ns, edt_numero_nota_ns, edt_serie_ns, edt_especie_ns})
        e->setText(QString());
    txt_fornecedor_cliente_ne->setCaption(QString());
    txt_numero_documento_ns->setCaption(QString());
}
