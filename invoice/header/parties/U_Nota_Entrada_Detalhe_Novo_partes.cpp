// The parties of the header: supplier or customer (by code or tax id), the rural-property
// panel, the carrier a CT-e proposes, and the company, requester, carrier, transport modality and
// reception exits.
#include "partessql.h"
#include "partiesroom.h"
#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerexit.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <shell/U_NORVA.h>

#include <QScopeGuard>

namespace {

// A field of blanks counts as empty, but a zero does not. Callers for which code 0 means no party
// or carrier test the number as well.
bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

/// A word search of the generation-1 lookup; Null on cancel.
QVariant pesquisaGlobal(const char *sql, int resultado, bool porPalavra)
{
    // The lookup form is one shared object that keeps its settings between uses. Text, result
    // column and search mode are therefore all set before each opening, or the previous lookup's
    // values would still apply.
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(sql));
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = porPalavra;
    return F_PesquisaGlobal->Open();
}

// Used by the requester, carrier and modality lookups; `resultado` is the column whose value comes
// back.
QVariant pesquisaPalavra(const char *sql, int resultado)
{
    return pesquisaGlobal(sql, resultado, true);
}

// The same lookup without word search, used for company and currency.
QVariant pesquisaLista(const char *sql, int resultado)
{
    return pesquisaGlobal(sql, resultado, false);
}

} // namespace

// --- party --------------------------------------------------------------------------------------

void header::PartiesRoom::DBEdit1Enter()
{
    // Remembers the supplier code held on entry. carregaFornecedor compares it with the current
    // code and skips the reload when they match.
    vCGCFornecedorold = campo("CODIGO_FORNECEDOR").asString();
    alternaCamposTransparentes();
}

// Shared exit of the code and tax-id edits, with the sender telling them apart. It empties the
// pair if the edit left is empty, loads the customer or supplier, applies the rural property's
// state and then proposes a carrier. A refusal in a loader leaves by exception, so the later steps
// do not run.
void header::PartiesRoom::DBEdit1Exit(QObject *Sender)
{
    // The focus only passed through the code edit on its way back to a refused tax id.
    if (const auto *cnpj = dynamic_cast<const header::DBEditCpfCnpj *>(DBEdtCNPJPessoa);
        Sender == DBEdit1 && cnpj && cnpj->devolvendoFoco())
        return;
    db::Query *nota = documento();
    // Runs on each way out from here on, including a refusal thrown by a loader, so the remembered
    // code, the lookup's code and the placeholders always match what the fields hold. It stands
    // after the focus test above, so a mere pass of the focus leaves that state alone.
    auto fim = qScopeGuard([this] {
        vCGCFornecedorold = campo("CODIGO_FORNECEDOR").asString();
        codigo_fornecedor_pesquisa_lupa = 0;
        alternaCamposTransparentes();
    });
    if (!emEdicaoOuInsercao())
        return;
    // Any sender other than the tax-id edit counts as the code edit.
    ui::DBEdit *deixado = Sender == DBEdtCNPJPessoa ? DBEdtCNPJPessoa : DBEdit1;
    ui::DBEdit *outro = deixado == DBEdit1 ? DBEdtCNPJPessoa : DBEdit1;
    // Code and tax id describe one party. Clearing one clears the other, so that the pair cannot
    // keep half of the party that was removed.
    if (deixado->field() && vazio(*deixado->field()) && outro->field())
        outro->field()->clear();
    // Must be set before the loaders: they compare `ctrl` with the tax-id edit to decide which of
    // the two keys to search by.
    ctrl = deixado;
    // The column bound to the code edit tells whether the document's party is a supplier or a
    // customer.
    if (DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) != 0)
        carregaCliente();
    else
        carregaFornecedor();
    // Comes after the loaders because they write the party's own state into the same field. With a
    // property chosen its state wins; if the property is not found, the party's state stays.
    if (!vazio(campo("ID_PROPRIEDADE_RURAL"))) {
        const std::optional<QVariantMap> p = nota->database().optionalRow(
            QString::fromUtf8(partessql::UfPropriedade),
            {{QStringLiteral("id_propriedade_rural"), campo("ID_PROPRIEDADE_RURAL").value()}});
        if (p)
            campo("UF_CLIENTE_FORNECEDOR").setValue(p->value(QStringLiteral("uf")));
    }
    // Either code changing is enough. A document whose party stayed the same gets no new proposal,
    // so a carrier chosen by hand survives a plain pass through the edit.
    if (campo("CODIGO_CLIENTE").asFloat() != v_codigo_cliente_old ||
        campo("CODIGO_FORNECEDOR").asFloat() != v_codigo_fornecedor_old)
        sugereTransportadora();
    // Updated last, since sugereTransportadora compares the fields with these values and would do
    // nothing if they already matched. When a refusal is thrown earlier, the old codes remain and
    // the next exit still sees a change.
    v_codigo_cliente_old = campo("CODIGO_CLIENTE").asFloat();
    v_codigo_fornecedor_old = campo("CODIGO_FORNECEDOR").asFloat();
}

// Reloads the supplier from the code or the tax id, whichever edit was left. The old party's data
// is emptied first, then one match is copied, several are put to the user and none leaves the
// supplier empty. Afterwards the property panel and the masks of plate and document number follow
// the supplier found.
void header::PartiesRoom::carregaFornecedor()
{
    if (!emEdicaoOuInsercao())
        return;
    db::Field &codigo = campo("CODIGO_FORNECEDOR");
    // The same code as on entry keeps what is already loaded, including the contract and
    // instalment fields cleared below. Zero and empty do not count as a kept code.
    if (codigo.asString() == vCGCFornecedorold && !vazio(codigo) && codigo.asFloat() != 0)
        return;
    // The customer, contract and instalment belong to the previous party. They go before the
    // search, so they are gone even if no supplier is found.
    for (const char *c :
         {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR",
          "NOME_CLIENTE_FORNECEDOR", "UF_CLIENTE_FORNECEDOR", "ID_CONTRATO", "DESCRICAO_CONTRATO",
          "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA"})
        campo(c).clear();
    const bool porCnpj = ctrl == DBEdtCNPJPessoa;
    db::Query q(documento()->database());
    q.setSql(QString::fromUtf8(partessql::Fornecedor));
    // One statement serves both searches, and the key not in use is neutralised. Leaving the code
    // edit with 123 binds 123 and an empty tax id; leaving the tax-id edit binds 0 and the typed
    // id.
    q.paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(porCnpj ? QVariant(0) : QVariant(codigo.asFloat()));
    q.paramByName(QStringLiteral("CGC_FORNECEDOR"))
        .setValue(porCnpj ? campo("CGC_FORNECEDOR").asString() : QString());
    q.open();
    // Has to wait until the query is open, because the typed code and tax id that were bound above
    // are among the fields emptied here.
    for (const char *c : {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR",
                          "CODIGO_CLIENTE_FORNECEDOR", "UF_CLIENTE_FORNECEDOR", "CGC_FORNECEDOR"})
        campo(c).clear();
    // No message for an unknown supplier: the fields just stay empty. The property panel is still
    // refreshed when called from DBEdit1Exit, through the guard that ends it.
    if (q.isEmpty())
        return;
    if (q.recordCount() == 1) {
        // Tested before anything is copied. The refusal throws, so an inactive supplier leaves the
        // fields emptied above as they are.
        if (EntidadeAtiva(q.fieldByName(QStringLiteral("ID_ENTIDADE")).asFloat()) == 0)
            recusaParteInativa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                              "Sistema. Verificar o Cadastro de Entidades! "));
        campo("CODIGO_FORNECEDOR").setValue(db::column(q, "CODIGO_FORNECEDOR").value());
        campo("CODIGO_CLIENTE_FORNECEDOR").setValue(db::column(q, "CODIGO_FORNECEDOR").value());
        campo("RAZAO_SOCIAL_FORNECEDOR").setValue(db::column(q, "RAZAO_SOCIAL").value());
        campo("NOME_CLIENTE_FORNECEDOR").setValue(db::column(q, "RAZAO_SOCIAL").value());
        campo("UF_CLIENTE_FORNECEDOR").setValue(db::column(q, "UF").value());
        campo("CGC_FORNECEDOR").setValue(db::column(q, "CGC").value());
    } else {
        // Several suppliers came back, so the user picks one among those with the first row's tax
        // id. On cancel, code, name and state are written as null while the tax id is kept, ready
        // for another try.
        const QString cnpj = q.fieldByName(QStringLiteral("CGC")).asString();
        QVariant escolhido, uf, nome;
        escolheFornecedorCNPJ(cnpj, escolhido, uf, nome);
        campo("CODIGO_FORNECEDOR").setValue(escolhido);
        campo("CODIGO_CLIENTE_FORNECEDOR").setValue(escolhido);
        campo("RAZAO_SOCIAL_FORNECEDOR").setValue(nome);
        campo("NOME_CLIENTE_FORNECEDOR").setValue(nome);
        campo("UF_CLIENTE_FORNECEDOR").setValue(uf);
        campo("CGC_FORNECEDOR").setValue(cnpj);
    }
    // Read by the code just stored, not by the typed key, so it also works for a search by tax id
    // and after a choice among several.
    const std::optional<QVariantMap> dados = documento()->database().optionalRow(
        QString::fromUtf8(partessql::DadosFornecedor),
        {{QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    habilitaPropriedadeRural(dados &&
                             !dados->value(QStringLiteral("id_propriedade_rural")).isNull());
    if (!dados)
        return;
    db::Field &placa = campo("PLACA_VEICULO");
    // The mask is set in both cases, because a field keeps its mask: without the empty one, a
    // supplier from another country would inherit the mask of the one before.
    placa.setEditMask(dados->value(QStringLiteral("codigo_pais")).toInt() == 55
                          ? QStringLiteral("LLL 0A00")
                          : QString());
    db::Field &numero = campo("NOTA_ENTRADA");
    // Type "E" takes the number without a mask; other types use the one of the document's company.
    // Display and edit formats change together, so the number looks the same while it is typed and
    // afterwards.
    if (dados->value(QStringLiteral("tipo_entidade")).toString() == QLatin1String("E")) {
        numero.setDisplayFormat(QString());
        numero.setEditMask(QString());
    } else {
        // A company without a parameter row falls through the empty map to an empty text, which
        // removes the mask just as for type "E".
        const QString mascara =
            documento()
                ->database()
                .optionalRow(QStringLiteral("SELECT /*PRG #1754*/ P.MASCARA_NUMERO_DOCUMENTO FROM "
                                            "NORVA_MAT.NOTA_ENTRADA_PARAMETROS P WHERE "
                                            "P.CODIGO_EMPRESA = :codigo_empresa"),
                             {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}})
                .value_or(QVariantMap())
                .value(QStringLiteral("mascara_numero_documento"))
                .toString();
        numero.setDisplayFormat(mascara);
        numero.setEditMask(mascara);
    }
}

// Customer counterpart of carregaFornecedor. It takes the first match without asking, and an
// unknown customer also loses the typed key. While V_Carrega_CPF_CNPJ is off it does nothing, not
// even the check of the rural property.
void header::PartiesRoom::carregaCliente()
{
    if (!V_Carrega_CPF_CNPJ)
        return;
    // These include the fields shared by both kinds of party, so nothing of a former supplier
    // shows beside the customer.
    for (const char *c : {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR",
                          "CODIGO_CLIENTE_FORNECEDOR", "UF_CLIENTE_FORNECEDOR"})
        campo(c).clear();
    const bool porCnpj = ctrl == DBEdtCNPJPessoa;
    // The row is copied into a map so the query ends with the lambda, before any document field is
    // written. The optional separates no match from a match with null columns.
    const std::optional<QVariantMap> c = [&]() -> std::optional<QVariantMap> {
        db::Query q(documento()->database());
        q.setSql(QString::fromUtf8(partessql::Cliente));
        q.paramByName(QStringLiteral("codigo_cliente"))
            .setValue(porCnpj ? QVariant(0) : QVariant(campo("CODIGO_CLIENTE").asFloat()));
        q.paramByName(QStringLiteral("CGC_CLIENTE"))
            .setValue(porCnpj ? campo("CGC_CLIENTE").asString() : QString());
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        QVariantMap m;
        for (const char *k : {"codigo_cliente", "razao_social", "uf", "cgc", "id_entidade"})
            m.insert(QString::fromLatin1(k), q.fieldByName(QString::fromLatin1(k)).value());
        return m;
    }();
    if (c) {
        // Stops before the customer is copied. The key fields are not emptied beforehand here, so
        // the refused code or tax id is still in its edit.
        if (EntidadeAtiva(c->value(QStringLiteral("id_entidade")).toDouble()) == 0)
            recusaParteInativa(QStringLiteral("Atenção! Esse Cliente encontra-se inativado no "
                                              "Sistema. Verificar o Cadastro de Entidades! "));
        campo("CODIGO_CLIENTE").setValue(c->value(QStringLiteral("codigo_cliente")));
        campo("CODIGO_CLIENTE_FORNECEDOR").setValue(c->value(QStringLiteral("codigo_cliente")));
        campo("RAZAO_SOCIAL_CLIENTE").setValue(c->value(QStringLiteral("razao_social")));
        campo("NOME_CLIENTE_FORNECEDOR").setValue(c->value(QStringLiteral("razao_social")));
        campo("UF_CLIENTE_FORNECEDOR").setValue(c->value(QStringLiteral("uf")));
        campo("CGC_CLIENTE").setValue(c->value(QStringLiteral("cgc")));
    } else {
        for (const char *k : {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR",
                              "CODIGO_CLIENTE_FORNECEDOR", "UF_CLIENTE_FORNECEDOR", "CGC_CLIENTE"})
            campo(k).clear();
    }
    // Runs after a match and after none, since it reads the customer code left by the branches
    // above.
    verificaPropriedadeRuralCliente();
}

// Does not return: it shows the message, moves the focus to the code edit and throws db::Abort.
// Callers rely on that and go straight on to copying the party after the call.
void header::PartiesRoom::recusaParteInativa(const QString &texto)
{
    ui::dialogs().message(ui::MessageKind::Error, texto, ui::Buttons::Ok);
    if (ui::control(DBEdit1)->canFocus())
        headerForm()->setActiveControl(DBEdit1);
    throw db::Abort();
}

// Lets the user choose among suppliers that share a tax id. The results are nulled first, so a
// cancelled lookup hands back nulls instead of what the caller's variables held. If the chosen
// supplier's row cannot be read, the code is still returned, without name or state.
void header::PartiesRoom::escolheFornecedorCNPJ(const QString &CNPJ, QVariant &codigo, QVariant &uf,
                                                QVariant &nome)
{
    codigo = uf = nome = QVariant();
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(QString::fromUtf8(partessql::EscolheFornecedorCnpj), 1, 2, 3,
                                pgStyle::pgWordSearch, QString(), {{QStringLiteral("cgc"), CNPJ}});
    if (escolhido.isNull())
        return;
    const std::optional<QVariantMap> f =
        documento()->database().optionalRow(QString::fromUtf8(partessql::NomeUfFornecedor),
                                            {{QStringLiteral("codigo_fornecedor"), escolhido}});
    codigo = escolhido;
    if (f) {
        nome = f->value(QStringLiteral("razao_social"));
        uf = f->value(QStringLiteral("uf"));
    }
}

// The lookup button fills the code and then runs the code edit's own exit, so a picked party goes
// through the same loading and checks as a typed one.
void header::PartiesRoom::b_fornecedorClick()
{
    // Restores the panel height on each way out, a cancel or a refusal included: 320 with the
    // contract group visible, 220 without it. Policies that do not tie the panel to that group
    // leave the height alone.
    auto altura = qScopeGuard([this] {
        if (policy().panel1FollowsContractGroup())
            Panel1->setHeight(grbContratoDespesas->isVisible() ? 320 : 220);
    });
    if (!ui::control(DBEdit1)->canFocus())
        return;
    headerForm()->setActiveControl(DBEdit1);
    // Set after the focus has moved, because entering the edit stores the current code in this
    // same variable. With "0" here carregaFornecedor cannot take the pick for an unchanged code,
    // so choosing the same supplier again reloads it.
    vCGCFornecedorold = QStringLiteral("0");
    const bool cliente =
        DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) != 0;
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        QString::fromUtf8(cliente ? partessql::PesquisaCliente : partessql::PesquisaFornecedor), 2,
        1, 1, pgStyle::pgWordSearch);
    if (escolhido.isNull())
        return;
    // Holds the picked code while the exit below runs; the guard in DBEdit1Exit sets it back to 0.
    codigo_fornecedor_pesquisa_lupa = escolhido.toDouble();
    const std::optional<QVariantMap> lido = documento()->database().optionalRow(
        QString::fromUtf8(cliente ? partessql::EntidadeCliente : partessql::EntidadeFornecedor),
        {{QStringLiteral("codigo"), escolhido}});
    // The code comes from the row read back, not from the lookup, so a party that can no longer be
    // read gives null and empties the field.
    const QVariant valor = lido ? lido->value(QStringLiteral("codigo")) : QVariant();
    emEdicao();
    campo("ID_ENTIDADE").setValue(lido ? lido->value(QStringLiteral("id_entidade")) : QVariant());
    // Taken before the new code is stored, because the edit is bound to that field and would show
    // the new one afterwards.
    const QString mostrado = DBEdit1->text();
    // Warns when a different code was already shown and the origin document is visible: with 120
    // shown and 345 picked, the number and series of the origin document are dropped. An empty
    // edit or the same code loads the party without a word.
    if (!valor.isNull() && valor.toString() != mostrado && !mostrado.isEmpty() &&
        dbNFOrigem->isVisible()) {
        ui::dialogs().message(
            ui::MessageKind::Warning,
            QStringLiteral("A Nota Fiscal de origem informada não pertence a esse fornecedor!"),
            ui::Buttons::Ok);
        campo(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR").setValue(valor);
        DBEdit1Exit(DBEdit1);
        // Cleared after the exit, so a party refused there by exception leaves the origin document
        // as it was.
        campo("NOTA_COMPLEMENTO").clear();
        campo("SERIE_COMPLEMENTO").clear();
    } else {
        campo(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR").setValue(valor);
        DBEdit1Exit(DBEdit1);
    }
}

void header::PartiesRoom::DBEdit1Change()
{
    // The focus test keeps values that arrive from the dataset, as when a document is shown, from
    // clearing anything.
    if (!DBEdit1->hasFocus() || !emEdicaoOuInsercao())
        return;
    // The settlement chosen belongs to the former party, so a change of party drops it. The
    // agent's account goes with one check and the entity's with the two purchase checks, each
    // cleared only when filled.
    if (valida_comissao && !vazio(campo("ID_CONTA_CORRENTE_AGENTE")))
        campo("ID_CONTA_CORRENTE_AGENTE").clear();
    if ((valida_comissao_compra || valida_fechamento_frete_compra) &&
        !vazio(campo("ID_CONTA_CORRENTE_ENTIDADE")))
        campo("ID_CONTA_CORRENTE_ENTIDADE").clear();
}

void header::PartiesRoom::alternaCamposTransparentes()
{
    // The party edits show "Código" and "CNPJ" while both are empty and neither has the focus.
    const bool vazios = vazio(campo(DBEdit1->dataField().toLatin1().constData())) &&
                        vazio(campo(DBEdtCNPJPessoa->dataField().toLatin1().constData()));
    // An edit with the focus must be blank to type in, and one filled edit is enough to identify
    // the party, so both texts appear and vanish together.
    const bool placeholders = vazios && !DBEdit1->hasFocus() && !DBEdtCNPJPessoa->hasFocus();
    DBEdit1->setPlaceholderText(placeholders ? QStringLiteral("Código") : QString());
    DBEdtCNPJPessoa->setPlaceholderText(placeholders ? QStringLiteral("CNPJ") : QString());
    // The panel follows the party here too, so entering or leaving either edit reads the database
    // again.
    verificaPropriedadeRural();
}

// --- rural property -----------------------------------------------------------------------------

void header::PartiesRoom::verificaPropriedadeRural()
{
    if (DBEdit1->dataField().compare(QLatin1String("CODIGO_FORNECEDOR"), Qt::CaseInsensitive) == 0)
        verificaPropriedadeRuralFornecedor();
    else
        verificaPropriedadeRuralCliente();
}

void header::PartiesRoom::verificaPropriedadeRuralFornecedor()
{
    // The property id sits on the supplier's own row. No supplier, or one without a property,
    // hides the panel.
    const std::optional<QVariantMap> dados = documento()->database().optionalRow(
        QString::fromUtf8(partessql::DadosFornecedor),
        {{QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    habilitaPropriedadeRural(dados &&
                             !dados->value(QStringLiteral("id_propriedade_rural")).isNull());
}

void header::PartiesRoom::verificaPropriedadeRuralCliente()
{
    // A null from the query becomes 0 and hides the panel, so a document without a customer needs
    // no test of its own.
    habilitaPropriedadeRural(
        documento()
            ->database()
            .value(QString::fromUtf8(partessql::PropriedadeCliente),
                   {{QStringLiteral("codigo_cliente"), campo("CODIGO_CLIENTE").value()}})
            .toInt() > 0);
}

// Hiding the panel while the document is being edited also empties the property, since otherwise a
// value nobody can see would be saved and would go on deciding the state in DBEdit1Exit.
void header::PartiesRoom::habilitaPropriedadeRural(bool visible)
{
    if (!visible && emEdicaoOuInsercao()) {
        // Only a stored value is cleared, so that showing a document changes nothing.
        for (const char *c : {"ID_PROPRIEDADE_RURAL", "DESC_PROPRIEDADE_RURAL"})
            if (!campo(c).isNull())
                campo(c).clear();
    }
    panel_propriedade->setVisible(visible);
    DBEdit32->setEnabled(visible);
    DBEdit32->setReadOnly(!visible);
}

// --- carrier proposed by a CT-e party ------------------------------------------------------------

void header::PartiesRoom::sugereTransportadora()
{
    // Applies to model 57 alone, and only while the transport tab is on show, so the user can see
    // the carrier that changes.
    if (campo("CODIGO_MODELO_DOCUMENTO").asString() != QLatin1String("57") ||
        !tbsTransporte->tabVisible())
        return;
    // Depends on DBEdit1Exit refreshing the old codes after this call, not before it.
    if (campo("CODIGO_FORNECEDOR").asFloat() == v_codigo_fornecedor_old &&
        campo("CODIGO_CLIENTE").asFloat() == v_codigo_cliente_old)
        return;
    // The customer wins when both codes are filled.
    const bool cliente = !vazio(campo("CODIGO_CLIENTE"));
    const double codigo =
        cliente ? campo("CODIGO_CLIENTE").asFloat() : campo("CODIGO_FORNECEDOR").asFloat();
    db::Database &db = documento()->database();
    // With no party left, a new document loses the proposed carrier. One already stored keeps its
    // carrier, since it may have been saved on purpose.
    if (codigo <= 0) {
        if (inserting() && !vazio(campo("SEQUENCIAL_TRANSPORTADORA"))) {
            campo("SEQUENCIAL_TRANSPORTADORA").clear();
            campo("RAZAO_SOCIAL").clear();
        }
        return;
    }
    // The carrier is the party's entity: its ID_ENTIDADE read from its own table, not the party
    // code (the two numbers differ).
    const QVariant entidade =
        db.optionalRow(QString::fromUtf8(cliente ? partessql::IdEntidadeCliente
                                                 : partessql::IdEntidadeFornecedor),
                       {{QStringLiteral("codigo"), codigo}})
            .value_or(QVariantMap())
            .value(QStringLiteral("id_entidade"));
    // Without an entity the query is skipped and the party counts as not being a carrier.
    const std::optional<QVariantMap> t =
        entidade.isNull() ? std::nullopt
                          : db.optionalRow(QString::fromUtf8(partessql::TransportadoraDaEntidade),
                                           {{QStringLiteral("id_entidade"), entidade}});
    db::Field &transportadora = campo("SEQUENCIAL_TRANSPORTADORA");
    if (t) {
        // An equal carrier changes nothing. A stored document that already has one asks first:
        // with 12 filled and 30 found, No keeps 12. A new document, or an empty field, takes 30
        // without a question.
        const double achada = t->value(QStringLiteral("sequencial_transportadora")).toDouble();
        if (achada != transportadora.asFloat()) {
            if (editing() && !vazio(transportadora)) {
                if (ui::dialogs().message(
                        ui::MessageKind::Confirmation,
                        QStringLiteral("Deseja alterar a Transportadora da aba de Transporte ?"),
                        ui::Buttons::YesNo) == ui::ModalResult::Yes)
                    transportadora.setValue(achada);
            } else {
                transportadora.setValue(achada);
            }
        }
    } else {
        // The party is no carrier, so the field is emptied, even on a stored document.
        transportadora.clear();
    }
    // Loads name and plate for the carrier now in the field, or clears the name when it is empty.
    // The exit can refuse the carrier by exception, which also ends the caller.
    DBEdit13Exit();
}

// --- company, requester, carrier, modality, reception --------------------------------------------

void header::PartiesRoom::DBEdit5Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    const std::optional<QVariantMap> e = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Empresa),
        {{QStringLiteral("CODIGO_EMPRESA"), campo("CODIGO_EMPRESA").value()}});
    if (!e) {
        // The refusal has to leave the method, because the row is read right below without another
        // test. Its callback empties the code and puts the focus back on it.
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Empresa não permitida ou não cadastrada!"), [&] {
                       campo("CODIGO_EMPRESA").clear();
                       headerForm()->setActiveControl(DBEdit5);
                   });
    }
    campo("RAZAO_SOCIAL_EMPRESA").setValue(e->value(QStringLiteral("razao_social")));
    campo("UF_EMPRESA").setValue(e->value(QStringLiteral("uf")));
    campo("CODIGO_PAIS").setValue(e->value(QStringLiteral("codigo_pais")));
    // Called once the company's state and country are stored, so it works with the new company's
    // data.
    exibeConsultaSefaz();
    // A key typed earlier was handled under the former company. The remembered key and the error
    // flag are reset first, then the key's own exit runs again as if it had just been typed.
    if (!vazio(campo("CHAVE_ACESSO_NFE"))) {
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz = QStringLiteral("N");
        DBEdit_ChaveAcessoNFeExit();
    }
}

// Has no test for edit mode, so it also runs on a document that is only being shown. An unknown
// requester gives an empty name without a message.
void header::PartiesRoom::DBEdit11Exit()
{
    const std::optional<QVariantMap> f = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Funcionario),
        {{QStringLiteral("codigo_funcionario"), campo("CODIGO_FUNCIONARIO").value()}});
    const QVariant nome = f ? f->value(QStringLiteral("nome")) : QVariant();
    // Puts the document in edit only when the name differs, so passing through the field does not
    // mark an unchanged document as modified.
    if (campo("NOME").value() != nome) {
        emEdicao();
        campo("NOME").setValue(nome);
    }
    // A name that is not null proves that a row was found, which is what allows reading `f` here.
    // The check follows the writing of the name, so the refused requester's name is already in
    // place.
    if (!nome.isNull() && EntidadeAtiva(f->value(QStringLiteral("id_entidade")).toDouble()) == 0) {
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Atenção! Esse Solicitante encontra-se inativado no "
                                  "Sistema. Verificar o Cadastro de Entidades! "));
    }
}

void header::PartiesRoom::DBEdit13Exit()
{
    // The state of the lookup button doubles as permission: while it is disabled, the carrier's
    // data is left as it is.
    if (!emEdicaoOuInsercao() || !b_transportadora->isEnabled())
        return;
    db::Field &seq = campo("SEQUENCIAL_TRANSPORTADORA");
    // Zero and negative numbers count as no carrier. The name is emptied, while plate and plate
    // state stay, since they may have been typed by hand.
    if (vazio(seq) || seq.asFloat() <= 0) {
        campo("RAZAO_SOCIAL").clear();
        return;
    }
    const std::optional<QVariantMap> t = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Transportadora),
        {{QStringLiteral("Sequencial_Transportadora"), seq.value()}});
    // An unknown carrier keeps the typed code for correction; name and plate still belong to the
    // previous carrier, because nothing was written yet.
    if (!t) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Tranportadora não encontrada ou não cadastrada!"),
                              ui::Buttons::Ok);
        if (ui::control(DBEdit13)->canFocus())
            headerForm()->setActiveControl(DBEdit13);
        throw db::Abort();
    }
    // Overwrites plate and state each time the field is left with a valid carrier, so a plate
    // typed over the carrier's own is replaced on the next exit.
    campo("PLACA_VEICULO").setValue(t->value(QStringLiteral("placa_veiculo")));
    campo("UF_PLACA").setValue(t->value(QStringLiteral("uf_placa")));
    campo("RAZAO_SOCIAL").setValue(t->value(QStringLiteral("razao_social")));
    // Comes after the fields are filled, so the refused carrier's name and plate are already
    // showing.
    if (EntidadeAtiva(t->value(QStringLiteral("id_entidade")).toDouble()) == 0) {
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no "
                                  "Sistema. Verificar o Cadastro de Entidades! "));
    }
}

void header::PartiesRoom::DBEdit17Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    db::Field &codigo = campo("CODIGO_MODALIDADE_TRANSPORTE");
    // An empty code resets what depended on it, with UTILIZA_PLACA at 0 so that no plate use is
    // left over from the previous modality.
    if (vazio(codigo)) {
        campo("ID_MODALIDADE_TRANSPORTE").clear();
        campo("DESCRICAO_MODALIDADE_TRANSP").setValue(QString());
        campo("UTILIZA_PLACA").setValue(0);
        return;
    }
    const std::optional<QVariantMap> m = documento()->database().optionalRow(
        QString::fromUtf8(partessql::ModalidadeTransporte),
        {{QStringLiteral("codigo_modalidade_transporte"), codigo.asString()}});
    // The abort comes before any field is written, so id and description still belong to the
    // previous modality while the edit holds the unknown code.
    if (!m) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Modalidade de Transporte não encontrada!"),
                              ui::Buttons::Ok);
        if (ui::control(DBEdit17)->canFocus())
            headerForm()->setActiveControl(DBEdit17);
        throw db::Abort();
    }
    campo("ID_MODALIDADE_TRANSPORTE")
        .setValue(m->value(QStringLiteral("id_modalidade_transporte")));
    campo("DESCRICAO_MODALIDADE_TRANSP")
        .setValue(m->value(QStringLiteral("descricao_modalidade_transp")));
    campo("UTILIZA_PLACA").setValue(m->value(QStringLiteral("utiliza_placa")));
    // Only a value of 1 shows the plate; null converts to 0 and hides it.
    exibePlacaVeiculo(m->value(QStringLiteral("utiliza_placa")).toInt() == 1);
}

// Null when the supplier has no row or no entity. The caller sees no difference between the two.
QVariant header::entidadeDoFornecedor(db::Database &db, const QVariant &codigo)
{
    return db
        .optionalRow(QString::fromUtf8(partessql::IdEntidadeFornecedor),
                     {{QStringLiteral("codigo"), codigo}})
        .value_or(QVariantMap())
        .value(QStringLiteral("id_entidade"));
}

QVariant header::entidadeDaRecepcao(db::Database &db, const GenerationPolicy &policy,
                                    const QVariant &fornecedor, const QVariant &cliente)
{
    // A null code converts to 0. Under a policy with the fallback, supplier 15 gives its own
    // entity, and 0 or null gives the customer's. Without the fallback the supplier is used even
    // when empty, and the result is then usually null.
    if (!policy.receptionFallsBackToCustomer() || fornecedor.toDouble() > 0)
        return entidadeDoFornecedor(db, fornecedor);
    return db
        .optionalRow(QString::fromUtf8(partessql::IdEntidadeCliente),
                     {{QStringLiteral("codigo"), cliente}})
        .value_or(QVariantMap())
        .value(QStringLiteral("id_entidade"));
}

// An empty reception is accepted. A filled one is searched together with the party's entity and
// the company, so it depends on both being loaded before this exit.
void header::PartiesRoom::DBEdit16Exit()
{
    db::Field &recepcao = campo("ID_RECEPCAO_PRODUTO");
    if (vazio(recepcao))
        return;
    db::Database &db = documento()->database();
    const QVariant entidade = entidadeDaRecepcao(db, policy(), campo("CODIGO_FORNECEDOR").value(),
                                                 campo("CODIGO_CLIENTE").value());
    const bool trocada = recepcao.value() != recepcao.oldValue();
    // Use is checked for a new document or a changed reception. The reception already stored with
    // this document is looked up with the check off, so reopening the document does not question
    // its own link.
    const bool checaUso = inserting() || (editing() && trocada);
    const std::optional<QVariantMap> r =
        db.optionalRow(QString::fromUtf8(partessql::Recepcao),
                       {{QStringLiteral("id_recepcao_produto"), recepcao.value()},
                        {QStringLiteral("id_entidade"), entidade},
                        {QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                        {QStringLiteral("checa_uso"), checaUso ? 1 : 0}});
    // Unlike the carrier's refusal, this one empties the field as well. Focus and clearing come
    // before the throw, because nothing after it would run.
    if (!r) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Recepção do Produto não informada no Sistema!"),
                              ui::Buttons::Ok);
        recepcao.clear();
        if (ui::control(DBEdit16)->canFocus())
            headerForm()->setActiveControl(DBEdit16);
        throw db::Abort();
    }
}

// --- lookups of the requester, carrier and modality
// ------------------------------------------------

void header::PartiesRoom::b_solicitanteClick()
{
    // The lookup and the exit are passed as callables, and the exit is the one that leaving the
    // edit runs, so a picked requester is resolved like a typed one. The numbers given to the
    // searches pick the result column, 2 here and 1 for the modality, so they must follow the
    // column order of each text.
    pesquisaCampo(
        DBEdit11, [] { return pesquisaPalavra(partessql::PesquisaSolicitante, 2); },
        [this] { DBEdit11Exit(); });
}

void header::PartiesRoom::b_transportadoraClick()
{
    pesquisaCampo(
        DBEdit13, [] { return pesquisaPalavra(partessql::PesquisaTransportadora, 2); },
        [this] { DBEdit13Exit(); });
}

void header::PartiesRoom::b_modalidadeClick()
{
    pesquisaCampo(
        DBEdit17, [] { return pesquisaPalavra(partessql::PesquisaModalidade, 1); },
        [this] { DBEdit17Exit(); });
}

void header::PartiesRoom::b_empresaClick()
{
    pesquisaCampo(
        DBEdit5, [] { return pesquisaLista(partessql::PesquisaEmpresa, 1); },
        [this] { DBEdit5Exit(); });
}

void header::PartiesRoom::b_moedaClick()
{
    pesquisaCampo(
        DBEdit31, [] { return pesquisaLista(partessql::PesquisaMoeda, 2); },
        [this] { DBEdit31Exit(); });
}

// --- commission or freight settlement ------------------------------------------------------------

void header::PartiesRoom::b_comissaoentidadeClick()
{
    // The settlement is searched within the supplier's own, so the supplier has to come first. The
    // focus goes to the party's code to help with that.
    if (vazio(campo("CODIGO_FORNECEDOR"))) {
        ui::dialogs().message(ui::MessageKind::Warning, QStringLiteral("Informe o Fornecedor!"),
                              ui::Buttons::Ok);
        if (DBEdit1->isEnabled() && ui::control(DBEdit1)->canFocus())
            headerForm()->setActiveControl(DBEdit1);
        return;
    }
    // With neither purchase check on there is no kind of settlement to search for.
    if (!valida_comissao_compra && !valida_fechamento_frete_compra)
        return;
    // The kind is bound, never put into the text.
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        QString::fromUtf8(partessql::PesquisaFechamento), 4, 1, 1, pgStyle::pgWordSearch, QString(),
        {{QStringLiteral("tipo"),
          valida_comissao_compra ? QStringLiteral("CG") : QStringLiteral("FG")},
         {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("sequencial_nota_entrada"), campo("SEQUENCIAL_NOTA_ENTRADA").value()}});
    if (escolhido.isNull())
        return;
    // A picked settlement is stored and then validated exactly like a typed one, so the search and
    // the exit must go on binding the same kind. When both checks are on, the commission wins in
    // each of them.
    emEdicao();
    campo("ID_CONTA_CORRENTE_ENTIDADE").setValue(escolhido);
    DBE_ComissaoEntidadeExit();
}

// Looks the settlement up by account, kind, document and supplier, and returns quietly when it is
// found with the right supplier. The two failures have their own messages and share the ending.
void header::PartiesRoom::DBE_ComissaoEntidadeExit()
{
    db::Field &conta = campo("ID_CONTA_CORRENTE_ENTIDADE");
    if (vazio(conta) || (!valida_comissao_compra && !valida_fechamento_frete_compra))
        return;
    const std::optional<QVariantMap> f = documento()->database().optionalRow(
        QString::fromUtf8(partessql::Fechamento),
        {{QStringLiteral("id_conta_corrente_entidade"), conta.value()},
         {QStringLiteral("tipo"),
          valida_comissao_compra ? QStringLiteral("CG") : QStringLiteral("FG")},
         {QStringLiteral("sequencial_nota_entrada"), campo("SEQUENCIAL_NOTA_ENTRADA").value()},
         {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    QString mensagem;
    if (!f) {
        // Not found has several possible causes that cannot be told apart here, so the message
        // lists them, worded for commission or freight by the same flag that chose the kind.
        mensagem =
            QStringLiteral("Código de Fechamento não Localizado!\rVerifique se ") +
            (valida_comissao_compra ? QStringLiteral("a Comissão Compra foi fechada ou ")
                                    : QStringLiteral("o Frete Compra foi fechado ou ")) +
            QStringLiteral("\rSe este fechamento já foi relacionado a um outra Nota Entrada ou "
                           "\rSe está setado a Data de Início do Processo de Fechamento de ") +
            (valida_comissao_compra ? QStringLiteral("Comissão de Compra")
                                    : QStringLiteral("Frete Compra")) +
            QStringLiteral(" no Config do Sistema ou \rSe a Espécie de Comissão de Fechamento "
                           "está configurada para gerar título a pagar!");
    } else if (f->value(QStringLiteral("codigo_fornecedor")).toDouble() !=
               campo("CODIGO_FORNECEDOR").asFloat()) {
        mensagem = QStringLiteral("Fornecedor informado na nota diferente da entidade informada "
                                  "no fechamento da comissão!");
    } else {
        return;
    }
    // Neither refusal aborts: the field is emptied and the focus goes back to it.
    ui::dialogs().message(ui::MessageKind::Warning, mensagem, ui::Buttons::Ok);
    conta.clear();
    if (ui::control(DBE_ComissaoEntidade)->canFocus())
        headerForm()->setActiveControl(DBE_ComissaoEntidade);
}

// --- wiring -------------------------------------------------------------------------------------

void header::PartiesRoom::wireIdentificacao()
{
    // Both edits share the handlers. `parte` is captured by value because it changes with each
    // round of the loop, and it is handed to the exit so that DBEdit1Exit knows which edit was
    // left.
    for (ui::DBEdit *parte : {DBEdit1, DBEdtCNPJPessoa}) {
        header::aoSair(parte, [this, parte] { DBEdit1Exit(parte); });
        parte->onEnter = [this] { DBEdit1Enter(); };
        parte->onChange = [this] { DBEdit1Change(); };
        // F3 runs the same method as the button, which is also passed along.
        header::teclaF3(parte, b_fornecedor, [this] { b_fornecedorClick(); });
    }
    b_fornecedor->onClick = [this] { b_fornecedorClick(); };
    header::aoSair(DBEdit5, [this] { DBEdit5Exit(); });
    b_empresa->onClick = [this] { b_empresaClick(); };
    header::teclaF3(DBEdit5, b_empresa, [this] { b_empresaClick(); });
    header::aoSair(DBEdit11, [this] { DBEdit11Exit(); });
    b_solicitante->onClick = [this] { b_solicitanteClick(); };
    header::teclaF3(DBEdit11, b_solicitante, [this] { b_solicitanteClick(); });
}

void header::PartiesRoom::wireTransportadora()
{
    // These callbacks hold a plain pointer to the room, so it has to outlive the controls that
    // keep them.
    header::aoSair(DBEdit13, [this] { DBEdit13Exit(); });
    header::aoSair(DBEdit17, [this] { DBEdit17Exit(); });
    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    header::teclaF3(DBEdit13, b_transportadora, [this] { b_transportadoraClick(); });
    b_modalidade->onClick = [this] { b_modalidadeClick(); };
    header::teclaF3(DBEdit17, b_modalidade, [this] { b_modalidadeClick(); });
}
