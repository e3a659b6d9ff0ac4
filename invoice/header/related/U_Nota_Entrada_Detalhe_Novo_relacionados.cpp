// The related documents of a document: the tab, the row editor's add, change and delete, and the
// checks a reference passes before it is stored.
#include "documentoreferenciado.h"
#include "relacionadossql.h"
#include "relateddocumentsroom.h"

#include <framework/forms/C_DetailGrid5.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>

#include <QScopeGuard>

namespace relacionados {

// Text made only of spaces counts as blank, while a stored 0 counts as a value.
bool semValor(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// For columns the list must have. Optional ones are looked up with `findField()` and tested for
// null.
db::Field &coluna(db::Query &q, const char *name)
{
    return q.fieldByName(QString::fromLatin1(name));
}

// Turns blank text into a real null, so a query sees "not given" rather than an empty string to
// compare with.
QVariant ouNulo(const db::Field &f)
{
    return semValor(f) ? QVariant() : f.value();
}

// Does not return, so callers carry on after it without an else, relying on the checked value
// being present.
[[noreturn]] void informa(const QString &mensagem)
{
    ui::refuse(ui::MessageKind::Information, mensagem);
}

} // namespace relacionados

using namespace relacionados;

// Creates the buttons, the pop-up and the columns, and connects the events of the list and of the
// type controls. It has to run before the list is first opened, or that opening would miss its
// after-open formats.
void header::RelatedDocumentsRoom::wireDocumentosRelacionados()
{
    Panel23 = new ui::Panel(tsDocumentosRelacionados, QStringLiteral("Panel23"));
    Panel23->setAlign(ui::Align::Right);
    Panel23->setWidth(90);
    // The tops 4, 30 and 56 leave a gap of 4 between buttons 22 high; a further one would go at
    // 82.
    auto botao = [this](const char *name, const char *caption, const char *hint, int top) {
        auto *b = new ui::SpeedButton(Panel23, QString::fromLatin1(name));
        b->setCaption(QString::fromUtf8(caption));
        b->setHint(QString::fromUtf8(hint));
        b->setBounds(4, top, 80, 22);
        return b;
    };
    b_addDocumentosRelacionados =
        botao("b_addDocumentosRelacionados", "Adiciona", "Adiciona registro ", 4);
    B_modificaRef = botao("B_modificaRef", "Modifica", "Modifica registro ", 30);
    b_delDocumentosRelacionados =
        botao("b_delDocumentosRelacionados", "Exclui", "Exclui registro ", 56);
    b_addDocumentosRelacionados->onClick = [this] { b_addDocumentosRelacionadosClick(); };
    B_modificaRef->onClick = [this] { B_modificaRefClick(); };
    b_delDocumentosRelacionados->onClick = [this] { b_delDocumentosRelacionadosClick(); };

    // The pop-up's "Modifica" runs the add command, as the tab's own menu always did.
    const QStringList nomes = policy().relatedPopupNames();
    // The policy's names are taken by position: the menu, then the items to add, change and
    // delete. It must supply at least four.
    PopupDocRelacionados = new ui::PopupMenu(view_DocRelacionados, nomes.at(0));
    AdicionaDocRelacionado = PopupDocRelacionados->addItem(nomes.at(1), QStringLiteral("Adiciona"),
                                                           QKeySequence(Qt::Key_Insert));
    ModificaDocRelacionado = PopupDocRelacionados->addItem(nomes.at(2), QStringLiteral("Modifica"),
                                                           QKeySequence(Qt::ALT | Qt::Key_Return));
    ExcluiDocRelacionado = PopupDocRelacionados->addItem(nomes.at(3), QStringLiteral("Exclui"),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AdicionaDocRelacionado->onClick = [this] { b_addDocumentosRelacionadosClick(); };
    ModificaDocRelacionado->onClick = [this] { b_addDocumentosRelacionadosClick(); };
    ExcluiDocRelacionado->onClick = [this] { b_delDocumentosRelacionadosClick(); };
    ui::setPopupMenu(view_DocRelacionados, PopupDocRelacionados);

    const QString rodape = QStringLiteral(" ,0.00;- ,0.00");
    view_DocRelacionadosRateio->setFooter(ui::FooterKind::Sum, rodape);
    const struct
    {
        const char *name;
        const char *field;
        const char *caption;
        int width;
    } colunas[] = {
        {"view_DocRelacionadosEspecie", "ESPECIE", "Espécie", 60},
        {"view_DocRelacionadosSerie", "SERIE", "Série", 50},
        {"view_DocRelacionadosDocumento", "NUMERO_DOCUMENTO", "Documento", 90},
        {"view_DocRelacionadosDataEntrada", "DATA_ENTRADA", "Data Entrada", 90},
        {"view_DocRelacionadosDataEmissao", "DATA_EMISSAO", "Data Emissão", 90},
        {"view_DocRelacionadosCliente", "CLIENTE_FORNECEDOR", "Cliente/Fornecedor", 250},
        {"view_DocRelacionadosValor", "VALOR_TOTAL", "Valor Documento", 110},
        {"view_DocRelacionadosFrete", "VALOR_FRETE", "Valor Frete", 90},
        {"view_DocRelacionadosRomaneio", "SEQUENCIAL_ROMANEIO", "Romaneio", 80},
    };
    for (const auto &c : colunas) {
        ui::GridColumn *coluna = view_DocRelacionados->createColumn(
            QString::fromLatin1(c.name), QString::fromLatin1(c.field), QString::fromUtf8(c.caption),
            c.width);
        // Document value and freight get a footer sum only if the policy asks for it; the
        // apportionment column above has one regardless.
        if (policy().relatedListSumsValues() &&
            (qstrcmp(c.field, "VALOR_TOTAL") == 0 || qstrcmp(c.field, "VALOR_FRETE") == 0))
            coluna->setFooter(ui::FooterKind::Sum, rodape);
    }
    // Shown whatever the policy says, because the apportionment sum needs the footer as well.
    view_DocRelacionados->setFooterVisible(true);

    q_DocumentosRelacionados->afterOpen = [this](db::Query &q) {
        q_DocumentosRelacionadosAfterOpen(q);
    };
    q_DocumentosRelacionados->afterInsert = [this](db::Query &q) {
        q_DocumentosRelacionadosAfterInsert(q);
    };
    q_DocumentosRelacionados->beforePost = [this](db::Query &q) {
        q_DocumentosRelacionadosBeforePost(q);
    };
    dbcomboTipo->onCloseUp = [this] { dbcomboTipoCloseUp(); };
    checkRateioManual->onClick = [this] { checkRateioManualClick(); };
}

// --- the commands -------------------------------------------------------------------------------

void header::RelatedDocumentsRoom::editaReferencia(bool nova)
{
    // Opens the row editor over the list's query, either on a new row or on the current one. While
    // it is open, `m_referencia` lets the before-post event see which page is active and which
    // note was picked.
    DocumentoReferenciadoServices *editor = createDocumentoReferenciado(*this);
    m_referencia = editor;
    // Runs on every way out, also when a refusal is thrown. The pointer is cleared before the form
    // is released, so no later post can reach an editor that is gone.
    const auto libera = qScopeGuard([this, editor] {
        m_referencia = nullptr;
        editor->form()->release();
    });
    if (nova)
        editor->editor()->NovoRegistro(q_DocumentosRelacionados);
    else
        editor->editor()->AlteraRegistro(q_DocumentosRelacionados);
    // The list is read again first, since `travaTipoReferencia()` decides by whether it has rows
    // now.
    reopenByKey(q_DocumentosRelacionados);
    travaTipoReferencia();
}

void header::RelatedDocumentsRoom::b_addDocumentosRelacionadosClick()
{
    // The menu items call this handler directly, so the button's enabled state has to be tested
    // here and not left to the button.
    if (!ui::ownEnabled(b_addDocumentosRelacionados))
        return;
    // A reference row carries the document's key, so a document under edit is saved before the row
    // is created.
    if (emEdicaoOuInsercao())
        saveAndEdit();
    editaReferencia(true);
}

void header::RelatedDocumentsRoom::B_modificaRefClick()
{
    if (!ui::ownEnabled(B_modificaRef) || q_DocumentosRelacionados->isEmpty())
        return;
    // A row marked "Inconsistência" is refused only while the document is being edited; it has to
    // be deleted and entered again.
    if (coluna(*q_DocumentosRelacionados, "DESCRICAO_TIPO").asString() ==
            QStringLiteral("Inconsistência") &&
        editing())
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Operação Não Permitida! Não é possível alterar este registro "
                                  "pois não foi encontrado no sistema após a importação!Por "
                                  "favor, exclua e lance-o novamente!"));
    // Unlike the add command, which saves only if the document is already in edit or insert, this
    // one asks for edit mode first and then always saves.
    emEdicao();
    saveAndEdit();
    editaReferencia(false);
}

void header::RelatedDocumentsRoom::b_delDocumentosRelacionadosClick()
{
    if (!ui::ownEnabled(b_delDocumentosRelacionados) || q_DocumentosRelacionados->isEmpty())
        return;
    // Deletes by key directly in the database, not through the list's query, so the list does not
    // know about it until it is reopened below.
    if (ui::confirm(QStringLiteral("Confirma exclusão do registro?")))
        documento()->database().exec(
            QString::fromUtf8(relacionadossql::ExcluiDocumento),
            {{QStringLiteral("id_nota_entrada_documentos"),
              coluna(*q_DocumentosRelacionados, "ID_NOTA_ENTRADA_DOCUMENTOS").value()}});
    // Also runs when the user declines, which merely refreshes the list. After the last row is
    // deleted, the next call unlocks the type again.
    reopenByKey(q_DocumentosRelacionados);
    travaTipoReferencia();
}

// Type and manual apportionment apply to the whole list, so both are frozen as soon as one row
// exists.
void header::RelatedDocumentsRoom::travaTipoReferencia()
{
    if (!q_DocumentosRelacionados->isEmpty()) {
        dbcomboTipo->setEnabled(false);
        checkRateioManual->setEnabled(false);
        return;
    }
    dbcomboTipo->setEnabled(true);
    // The checkbox is not enabled directly, because that depends on the type: only "NE" allows
    // manual apportionment.
    dbcomboTipoCloseUp();
}

// Applies the chosen type to the tab: whether manual apportionment is offered, and which value
// columns show. `travaTipoReferencia()` also calls it when the list is empty.
void header::RelatedDocumentsRoom::dbcomboTipoCloseUp()
{
    const QString tipo = campo("TIPO_DOCUMENTOS_RELACIONADOS").asString();
    const bool entrada = tipo == QLatin1String("NE");
    checkRateioManual->setVisible(entrada);
    checkRateioManual->setEnabled(entrada);
    // The flag is cleared along with hiding its checkbox. Left at 1, it would make the before-post
    // event demand an apportionment amount for a column the user cannot see.
    if (!entrada && campo("RATEIO_MANUAL").asInteger() != 0) {
        emEdicao();
        campo("RATEIO_MANUAL").setValue(0);
    }
    // Null when the parameters are closed, empty or lack the column; the freight column then stays
    // hidden.
    const db::Field *fechamento =
        Q_Parametros->isActive() && !Q_Parametros->isEmpty()
            ? Q_Parametros->findField(QStringLiteral("FECHAMENTO_FRETE_FATURAMENTO"))
            : nullptr;
    // Freight shows only when all three hold: outgoing notes as the type, a freight document, and
    // the parameter switched on.
    if (ui::GridColumn *frete = view_DocRelacionados->columnByField(QStringLiteral("VALOR_FRETE")))
        frete->setVisible(tipo == QLatin1String("NS") && campo("EH_FRETE").asInteger() == 1 &&
                          fechamento && fechamento->asInteger() == 1);
    // Called last because the flag may just have been reset above, and the apportionment column
    // follows it.
    checkRateioManualClick();
}

void header::RelatedDocumentsRoom::checkRateioManualClick()
{
    view_DocRelacionadosRateio->setVisible(campo("RATEIO_MANUAL").asInteger() == 1);
}

// --- the list's events --------------------------------------------------------------------------

void header::RelatedDocumentsRoom::q_DocumentosRelacionadosAfterOpen(db::Query &q)
{
    // Columns are looked up leniently, so a list query without one of them still opens.
    for (const char *valor : {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_RATEIO"}) {
        if (db::Field *f = q.findField(QString::fromLatin1(valor)))
            f->setDisplayFormat(QStringLiteral("0.00"));
    }
    // The groups hold 2+4+14+2+3+9+9+1 = 44 digits. The third is the tax id that
    // `verificaNotaProdutor()` cuts out after the first 6 characters, which works only if the
    // field keeps the digits without the separators.
    if (db::Field *chave = q.findField(QStringLiteral("CHAVE_ACESSO")))
        chave->setEditMask(
            QStringLiteral("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_"));
}

void header::RelatedDocumentsRoom::q_DocumentosRelacionadosAfterInsert(db::Query &q)
{
    // The key is drawn at insert, not at post, so the row already has one when
    // `validaValorRateioDocRel()` passes it to its query.
    coluna(q, "ID_NOTA_ENTRADA_DOCUMENTOS")
        .setValue(ProximoSequencial(QStringLiteral("norva_mat.sq_nota_entrada_documentos")));
    // Suggests what is still open of the document's value; the user may change it, and the post
    // checks the sum.
    if (campo("RATEIO_MANUAL").asInteger() == 1)
        coluna(q, "VALOR_RATEIO").setValue(retornaValorPendenteRel());
    // The defaults below are for typed producer notes; for other types the before-post event or
    // the user fills the row.
    if (campo("TIPO_DOCUMENTOS_RELACIONADOS").asString() != QLatin1String("NP"))
        return;
    coluna(q, "ESPECIE").setValue(QStringLiteral("NFP"));
    // Supplier and rural property are taken over only as a pair. If either is missing on the
    // document, the row starts without both.
    if (semValor(campo("CODIGO_FORNECEDOR")) || semValor(campo("ID_PROPRIEDADE_RURAL"))) {
        for (const char *c : {"CODIGO_FORNECEDOR", "CLIENTE_FORNECEDOR", "NP_ID_PROPRIEDADE_RURAL",
                              "DESC_PROPRIEDADE_RURAL"})
            coluna(q, c).clear();
    } else {
        coluna(q, "CODIGO_ENTIDADE").setValue(campo("CODIGO_FORNECEDOR").value());
        coluna(q, "CLIENTE_FORNECEDOR").setValue(campo("RAZAO_SOCIAL_FORNECEDOR").value());
        coluna(q, "NP_ID_PROPRIEDADE_RURAL").setValue(campo("ID_PROPRIEDADE_RURAL").value());
        coluna(q, "DESC_PROPRIEDADE_RURAL").setValue(campo("DESC_PROPRIEDADE_RURAL").value());
    }
    coluna(q, "DATA_EMISSAO").setValue(campo("DATA_EMISSAO").value());
    coluna(q, "TIPO").setValue(QStringLiteral("P"));
    coluna(q, "NP_MODELO_DOCUMENTO_FISCAL").setValue(4);
}

void header::RelatedDocumentsRoom::q_DocumentosRelacionadosBeforePost(db::Query &q)
{
    // Completes and checks a row before it is stored. The editor's active page decides what kind
    // of reference it is; then come the apportionment and the producer-note checks, which look at
    // the document instead. Any refusal throws, and the row is not stored.
    coluna(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    // A post without an open editor has no page and goes to the producer-note branch.
    const ui::TabSheet *pagina = m_referencia ? m_referencia->pc_Notas->activePage() : nullptr;
    const bool nova = q.state() == db::DataSetState::Insert;
    if (pagina && pagina == m_referencia->ts_nota_entrada) {
        // A typed number or a note picked in the editor is enough; only when both are missing is
        // the row refused.
        if (semValor(coluna(q, "NUMERO_DOCUMENTO")) &&
            m_referencia->nota_entrada_relacionada.isNull())
            informa(
                QStringLiteral("Operação não permitida! Uma nota de entrada deve ser informada!"));
        // A picked note already has its key. A typed number must first be resolved to one.
        if (m_referencia->nota_entrada_relacionada.isNull()) {
            // -1 means that `sequencial_nota()` has already shown the reason, so the post is
            // aborted without a second message.
            const double nota = sequencial_nota(TTipo_Nota::tn_Entrada);
            if (nota == -1)
                throw db::Abort();
            m_referencia->nota_entrada_relacionada = nota;
        }
        // Only a new row is tested for duplicates. A changed one would find itself, and its
        // reference is not rewritten below either.
        if (nova && !verificaNotaRelacionada(m_referencia->nota_entrada_relacionada))
            throw db::Abort();
        coluna(q, "TIPO").setValue(QStringLiteral("E"));
        if (nova)
            coluna(q, "NOTA_ENTRADA_RELACIONADA").setValue(m_referencia->nota_entrada_relacionada);
        // The unused side is stored as 0, so the row points to one kind of note only.
        coluna(q, "NOTA_SAIDA_RELACIONADA").setValue(0);
    } else if (pagina && pagina == m_referencia->ts_nota_saida) {
        const bool semRomaneio = semValor(coluna(q, "SEQUENCIAL_ROMANEIO"));
        const bool semNumero = semValor(coluna(q, "NUMERO_DOCUMENTO"));
        if (semRomaneio && semNumero)
            informa(QStringLiteral("Operação não permitida! Um romaneio ou uma nota de saída deve "
                                   "ser informada!"));
        // With only a manifest given, the notes come from it and one typed row may become several.
        // A typed note number takes precedence over that.
        if (semNumero) {
            relacionaRomaneio(q);
        } else {
            if (m_referencia->nota_saida_relacionada.isNull()) {
                const double nota = sequencial_nota(TTipo_Nota::tn_Saida);
                if (nota == -1)
                    throw db::Abort();
                m_referencia->nota_saida_relacionada = nota;
            }
            const QVariant nota = m_referencia->nota_saida_relacionada;
            // A changed row may keep its own note.
            const bool outraNota =
                nova || coluna(q, "NOTA_SAIDA_RELACIONADA").asFloat() != nota.toDouble();
            // A changed row is tested only if it now points to another note; otherwise its own
            // stored reference would count as a duplicate.
            if (outraNota && !verificaNotaRelacionada(nota))
                throw db::Abort();
            verificaRomaneioRelacionado(nota, coluna(q, "SEQUENCIAL_ROMANEIO").value());
            coluna(q, "TIPO").setValue(QStringLiteral("S"));
            coluna(q, "NOTA_SAIDA_RELACIONADA").setValue(nota);
            coluna(q, "NOTA_ENTRADA_RELACIONADA").setValue(0);
        }
    } else if (!semValor(coluna(q, "ID_NOTA_FISCAL_PRODUTOR"))) {
        // Marks a reference to a registered producer note. A row that fits none of the branches
        // keeps its TIPO, such as the "P" that the insert event gives a typed producer note.
        coluna(q, "TIPO").setValue(QStringLiteral("R"));
        coluna(q, "NOTA_ENTRADA_RELACIONADA").setValue(0);
        coluna(q, "NOTA_SAIDA_RELACIONADA").setValue(0);
    }
    // The apportionment.
    if (campo("RATEIO_MANUAL").asInteger() == 1) {
        // Zero is refused here because the sum check that follows would accept it.
        if (coluna(q, "VALOR_RATEIO").asFloat() == 0)
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Atenção! Quando a opção Rateio Manual estiver selecionada "
                                      "para os documentos referenciados é obrigatório preencher o "
                                      "Valor de Rateio!"));
        validaValorRateioDocRel();
    }
    // A typed producer note.
    if (campo("TIPO_DOCUMENTOS_RELACIONADOS").asString() != QLatin1String("NP")) {
        // Clears the producer columns for other types, so values left from earlier input are not
        // stored with the row.
        coluna(q, "NP_ID_PROPRIEDADE_RURAL").clear();
        coluna(q, "NP_MODELO_DOCUMENTO_FISCAL").clear();
    } else {
        verificaNotaProdutor(q);
    }
}

// Expands a manifest into one reference per outgoing note. For a manifest with three available
// notes, the row being posted takes the first and two more are inserted by
// `Q_InsereNotasRomaneioRef`.
void header::RelatedDocumentsRoom::relacionaRomaneio(db::Query &q)
{
    // The notes are stored in the row's own unit: a later refusal leaves none of them. The row
    // itself becomes the first note's reference.
    db::Database &db = documento()->database();
    const QVariant romaneio = coluna(q, "SEQUENCIAL_ROMANEIO").value();
    db::Query notas(db);
    notas.setSql(QString::fromUtf8(relacionadossql::NotasDoRomaneio));
    notas.setParamValues({{QStringLiteral("sequencial_romaneio"), romaneio},
                          {QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    notas.open();
    if (notas.isEmpty())
        informa(QStringLiteral("Não existem notas disponíveis para o romaneio informado!"));
    bool primeira = true;
    for (; !notas.eof(); notas.next()) {
        const QVariant nota = notas.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).value();
        const QVariant registro = notas.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).value();
        if (!verificaRomaneioRelacionado(nota, romaneio))
            throw db::Abort();
        if (primeira) {
            coluna(q, "TIPO").setValue(QStringLiteral("S"));
            coluna(q, "NOTA_SAIDA_RELACIONADA").setValue(nota);
            coluna(q, "NOTA_ENTRADA_RELACIONADA").setValue(0);
            // Takes the manifest key from the query's row in place of what was typed, the same
            // source the inserted rows use.
            coluna(q, "SEQUENCIAL_ROMANEIO").setValue(registro);
            primeira = false;
            // Skips the insert for the first note, which would otherwise be stored twice: once by
            // the post and once here.
            continue;
        }
        Q_InsereNotasRomaneioRef->close();
        Q_InsereNotasRomaneioRef->setParamValues(
            {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
             {QStringLiteral("sequencial_nota_saida"), nota},
             {QStringLiteral("sequencial_romaneio"), registro}});
        Q_InsereNotasRomaneioRef->execSql();
    }
}

// Checks a typed producer note in three steps: the property belongs to the producer, the required
// fields are filled, and for species NFe the access key agrees with the row. The first failure
// stops the post.
void header::RelatedDocumentsRoom::verificaNotaProdutor(db::Query &q)
{
    db::Database &db = documento()->database();
    if (!db.optionalRow(QString::fromUtf8(relacionadossql::PropriedadeDoPecuarista),
                        {{QStringLiteral("codigo_entidade"), ouNulo(coluna(q, "CODIGO_ENTIDADE"))},
                         {QStringLiteral("id_propriedade_rural"),
                          ouNulo(coluna(q, "NP_ID_PROPRIEDADE_RURAL"))}})) {
        // The rejected property is emptied before the message, so the user has to choose again and
        // cannot post it unchanged.
        coluna(q, "NP_ID_PROPRIEDADE_RURAL").clear();
        informa(QStringLiteral("Propriedade Rural inválida para o Pecuarista informado ! "));
    }
    // Checked from top to bottom with one message at a time, so the order of the entries decides
    // which blank field the user hears about first.
    const struct
    {
        const char *field;
        const char *message;
    } obrigatorios[] = {
        {"NP_MODELO_DOCUMENTO_FISCAL", "O modelo do documento fiscal deve ser informado ! "},
        {"ESPECIE", "A Espécie deve ser informada ! "},
        {"NUMERO_DOCUMENTO", "O número do documento fiscal deve ser informado ! "},
        {"SERIE", "A Série deve ser informada ! "},
        {"CODIGO_ENTIDADE", "O Pecuarista deve ser informado ! "},
        {"NP_ID_PROPRIEDADE_RURAL", "A Propriedade Rural deve ser informada ! "},
        {"DATA_EMISSAO", "A Data de Emissão deve ser informada ! "},
    };
    for (const auto &o : obrigatorios) {
        if (semValor(coluna(q, o.field)))
            informa(QString::fromUtf8(o.message));
    }
    // Only electronic notes carry an access key; other species are done at this point.
    if (coluna(q, "ESPECIE").asString() != QLatin1String("NFe"))
        return;
    const QString chave = coluna(q, "CHAVE_ACESSO").asString().trimmed();
    if (chave.isEmpty())
        informa(QStringLiteral("A chave de acesso deve ser informada quando espécie for NFe! "));
    // If the property has no row, the map is empty and the comparison below works with no digits
    // of its own.
    const QVariantMap propriedade =
        db.optionalRow(QString::fromUtf8(relacionadossql::CnpjPropriedade),
                       {{QStringLiteral("id_propriedade_rural"),
                         coluna(q, "NP_ID_PROPRIEDADE_RURAL").value()}})
            .value_or(QVariantMap());
    const QString cnpj = propriedade.value(QStringLiteral("cnpj_cpf")).toString();
    // The key carries the tax id's 14 digits: a CPF of 11 padded with zeros, a formatted one
    // without its separators.
    QString digitos;
    for (QChar c : cnpj)
        if (c.isDigit())
            digitos += c;
    // Skips the key's first 2 + 4 digits and takes the next 14. An 11-digit id such as 11122233344
    // has to appear there as 00011122233344.
    const QString daChave = chave.mid(6, 14);
    if (daChave != AlinhaDireitaZeros(digitos, 14))
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("O CNPJ ") + daChave +
                       QStringLiteral(" informado na chave de acesso diverge do CNPJ cadastrado "
                                      "na Propriedade rural ou Entidade ") +
                       cnpj + QStringLiteral(" !"));
    QString mensagens;
    // Compares the key with the row's number, series and emission date as well. Problems are
    // collected in `mensagens`; an empty text means that the key was accepted. The id goes in as
    // bare digits, without the zero padding used above.
    ValidaChaveAcesso(chave, propriedade.value(QStringLiteral("codigo_orgao_sefaz")).toInt(),
                      digitos, mensagens, QString(), coluna(q, "NUMERO_DOCUMENTO").asInteger(),
                      coluna(q, "SERIE").asString().toInt(), 55,
                      coluna(q, "DATA_EMISSAO").asDateTime().date());
    if (!mensagens.isEmpty())
        ui::refuse(ui::MessageKind::Error, mensagens);
}

// --- the checks ---------------------------------------------------------------------------------

double header::RelatedDocumentsRoom::sequencial_nota(TTipo_Nota tipo_nota)
{
    // Resolves the typed number, series, species and supplier to a note's key. When that fails, it
    // shows the reason itself and returns -1, so callers only have to abort.
    db::Query &q = *q_DocumentosRelacionados;
    const bool entrada = tipo_nota == TTipo_Nota::tn_Entrada;
    // Criteria left blank are bound as null, so they count as not given. The number is bound as it
    // stands, since both callers get here only with a number or a picked note.
    db::Binds binds{{entrada ? QStringLiteral("nota_entrada") : QStringLiteral("nota_saida"),
                     coluna(q, "NUMERO_DOCUMENTO").value()},
                    {QStringLiteral("serie"), ouNulo(coluna(q, "SERIE"))},
                    {QStringLiteral("especie"), ouNulo(coluna(q, "ESPECIE"))},
                    {QStringLiteral("codigo_fornecedor"), ouNulo(coluna(q, "CODIGO_FORNECEDOR"))}};
    // Only the outgoing-note query is given the manifest, which narrows the search when one was
    // typed.
    if (!entrada)
        binds.insert(QStringLiteral("sequencial_romaneio"),
                     ouNulo(coluna(q, "SEQUENCIAL_ROMANEIO")));
    const std::optional<QVariantMap> nota = documento()->database().optionalRow(
        QString::fromUtf8(entrada ? relacionadossql::NotaEntradaDigitada
                                  : relacionadossql::NotaSaidaDigitada),
        binds);
    const QString tipo = entrada ? QStringLiteral("entrada") : QStringLiteral("saída");
    QString recusa;
    // `recusa` holds the first problem found; each later test runs only while it is empty, so the
    // user sees a single message.
    if (!nota) {
        recusa = QStringLiteral("A nota de ") + tipo +
                 QStringLiteral(" informada não foi localizada. Por favor, verifique os dados!");
    } else if (nota->value(QStringLiteral("quantidade")).toInt() > 1) {
        // Several matches leave no way to choose, so the user is sent to the search button, which
        // supplies the key directly.
        recusa = QStringLiteral("Existe mais de uma nota de ") + tipo +
                 QStringLiteral(" cadastrada com os parametros informados. \rPor favor, localize "
                                "a nota desejada pelo botão de pesquisa!");
    }
    const double chave = nota ? nota->value(entrada ? QStringLiteral("sequencial_nota_entrada")
                                                    : QStringLiteral("sequencial_nota_saida"))
                                    .toDouble()
                              : -1;
    const QString situacao = nota ? nota->value(QStringLiteral("situacao")).toString() : QString();
    // Only an incoming note can be the document itself; an outgoing key may have the same number
    // without being the same note.
    if (recusa.isEmpty() && entrada && chave == documentKey().toDouble())
        recusa = QStringLiteral("Operação não permitida! A Nota Fiscal que está sendo editada não "
                                "pode ser relacionada a ela mesma!");
    // C and R are the states that the message calls cancelled or denied.
    if (recusa.isEmpty() && (situacao == QLatin1String("C") || situacao == QLatin1String("R")))
        recusa = QStringLiteral("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
    if (recusa.isEmpty())
        return chave;
    ui::dialogs().message(ui::MessageKind::Information, recusa, ui::Buttons::Ok);
    return -1;
}

// Returns true when the note is still free to be related, and shows the message itself when it is
// not.
bool header::RelatedDocumentsRoom::verificaNotaRelacionada(const QVariant &key)
{
    const bool entrada =
        m_referencia && m_referencia->pc_Notas->activePage() == m_referencia->ts_nota_entrada;
    // The key is bound on the side of the active page and the other side is null, so an incoming
    // and an outgoing note with equal keys are not confused. A row found means that the note is
    // already related.
    const bool relacionada =
        documento()
            ->database()
            .optionalRow(QString::fromUtf8(relacionadossql::NotaJaRelacionada),
                         {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                          {QStringLiteral("nota_entrada"), entrada ? key : QVariant()},
                          {QStringLiteral("nota_saida"), entrada ? QVariant() : key}})
            .has_value();
    if (relacionada)
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("Documento já relacionado!"), ui::Buttons::Ok);
    return !relacionada;
}

bool header::RelatedDocumentsRoom::verificaRomaneioRelacionado(const QVariant &,
                                                               const QVariant &romaneio)
{
    // What this should refuse is not settled: it reads what a refusal would weigh and accepts.
    (void)documento()->database().optionalRow(
        QString::fromUtf8(relacionadossql::RomaneioRelacionado),
        {{QStringLiteral("sequencial_romaneio"), romaneio},
         {QStringLiteral("sequencial_categoria_entrada"),
          campo("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    return true;
}

// Works out the part of the document's value not yet apportioned, as the suggestion for a new row.
// A value of 1000 with 650 apportioned gives 350; with 1100 apportioned it gives 0, never a
// negative amount.
double header::RelatedDocumentsRoom::retornaValorPendenteRel()
{
    // No row key is passed, as the new row is not stored yet and there is nothing to leave out.
    const std::optional<QVariantMap> valores = documento()->database().optionalRow(
        QString::fromUtf8(relacionadossql::ValorRateio),
        {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
         {QStringLiteral("id_nota_entrada_documentos"), QVariant()}});
    if (!valores)
        return 0;
    const double pendente = valores->value(QStringLiteral("valor_total")).toDouble() -
                            valores->value(QStringLiteral("rateado")).toDouble();
    return pendente < 0 ? 0 : pendente;
}

// Refuses the post when the apportioned amounts together exceed the document's value.
void header::RelatedDocumentsRoom::validaValorRateioDocRel()
{
    db::Query &q = *q_DocumentosRelacionados;
    // Passes the row's own key. The amount on screen is added below, so the sum is right only if
    // the query leaves this row's stored amount out of `rateado`.
    const QVariantMap valores =
        documento()
            ->database()
            .optionalRow(QString::fromUtf8(relacionadossql::ValorRateio),
                         {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                          {QStringLiteral("id_nota_entrada_documentos"),
                           coluna(q, "ID_NOTA_ENTRADA_DOCUMENTOS").value()}})
            .value_or(QVariantMap());
    // Without a row the total is 0, so any positive apportionment is refused.
    const double total = valores.value(QStringLiteral("valor_total")).toDouble();
    const double soma =
        valores.value(QStringLiteral("rateado")).toDouble() + coluna(q, "VALOR_RATEIO").asFloat();
    // Reaching the total exactly is allowed: of 1000 with 700 on other rows, 300 passes and 300.01
    // is refused.
    if (total < soma)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de "
                                  "Entrada R$ ") +
                       ui::formatFloat(QString(), soma) +
                       QStringLiteral(" ultrapassou o valor da nota Fiscal R$ ") +
                       ui::formatFloat(QString(), total) +
                       QStringLiteral("! Por Favor Verifique!"));
}
