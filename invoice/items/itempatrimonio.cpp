// The asset page of the item editor and the asset routines the header's item save calls: the
// intermediate post the asset and CIAP actions store the item with.
#include "itemeditor.h"
#include "itempatrimoniosql.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/parkedevents.h>
#include <platform/db/query.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <framework/lookups/C_PesquisaGlobal2.h>

namespace items {

namespace {

/// A figure of the CIAP refusal: thousands grouped, two decimals.
QString numeroCiap(double valor)
{
    return ui::formatFloat(QStringLiteral("#,##0.00"), valor);
}

/// A number parameter: an empty column goes as 0.
QVariant numero(db::Field &f)
{
    return f.isNull() ? QVariant(0.0) : QVariant(f.asFloat());
}

/// A text parameter: an empty column goes as NULL.
QVariant texto(db::Field &f)
{
    const QString t = f.asString();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// MainTable comes first and the data source's data set is the fallback, so the asset routines also
// work when only the data source is set. With neither it throws, which lets callers use the
// reference without a null test.
db::Query &ItemEditor::linhaDoItem()
{
    db::Query *linha =
        MainTable ? MainTable : (DS_Item_Entrada ? DS_Item_Entrada->dataSet() : nullptr);
    if (!linha)
        throw db::UsageError(QStringLiteral("O editor de itens não tem o item"));
    return *linha;
}

// Both parts must hold. With the control off or any other operation letter, GerarBem returns
// before it touches the database.
bool ItemEditor::controleAquisicaoOuTransferencia() const
{
    return controle_patrimonial == 1 && (vOperacaoControlePatrimonial == QLatin1String("A") ||
                                         vOperacaoControlePatrimonial == QLatin1String("T"));
}

// This only reads the next code and does not reserve it. Two editors can be offered the same one,
// which is why GerarBem checks the code again under the register's lock.
QString ItemEditor::proximoCodigoBem()
{
    return m_header.documento()
        ->database()
        .value(QString::fromUtf8(patrimoniosql::ProximoCodigo))
        .toString();
}

// Returns true at each of its exits, whether it had work to do or not; a failure reaches the
// caller as an exception. The database blocks must run in the order written, because the lock has
// to be held before the code is checked.
bool ItemEditor::GerarBem()
{
    chamadas.append(QStringLiteral("GerarBem()"));
    db::Query &linha = linhaDoItem();
    if (!controleAquisicaoOuTransferencia())
        return true;
    // A control that is not found reads as empty text, so it counts as not filled in the test
    // below.
    auto textoDe = [this](const char *nome) {
        auto *w = controle<ui::DBEdit>(nome);
        return w ? w->text() : QString();
    };
    // With the four edits empty and the CIAP box unchecked, the item has no asset data, and the
    // routine leaves before the block that deletes assets. One filled edit, or the box alone, is
    // enough to go on.
    if (textoDe("DBEdit21").isEmpty() && textoDe("DBEdit22").isEmpty() &&
        textoDe("DBEdit25").isEmpty() && textoDe("DBEdit24").isEmpty() &&
        !(cbGerarCIAP && cbGerarCIAP->isChecked()))
        return true;
    db::Database &banco = m_header.documento()->database();
    const QVariant chave = linha.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
    // The query is closed before its parameter changes and opened again after, so that it fetches
    // the rows of this item. It runs on the success path and before a rethrow, so the list is
    // reread after a failure too. A query that has no text yet is left alone.
    auto releSeries = [this, &chave] {
        if (Q_SeriePlaca && !Q_SeriePlaca->sql().isEmpty()) {
            Q_SeriePlaca->close();
            Q_SeriePlaca->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).setValue(chave);
            Q_SeriePlaca->open();
        }
    };
    try {
        banco.runBlock(QString::fromUtf8(patrimoniosql::GeraItemEntradaBem),
                       db::Binds{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave},
                                 {QStringLiteral("QUANTIDADE_NEW"),
                                  numero(linha.fieldByName(QStringLiteral("QUANTIDADE_UND")))}});
        banco.runBlock(QString::fromUtf8(patrimoniosql::ExcluirBem),
                       db::Binds{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave}});
        // The check and the creation under the register's lock: no other save takes the code
        // in between.
        banco.runBlock(QString::fromUtf8(patrimoniosql::BloqueiaRegistro));
        const int usados =
            banco
                .value(QString::fromUtf8(patrimoniosql::CodigoEmOutroItem),
                       {{QStringLiteral("codigo_bem"),
                         codBemNew.isEmpty() ? QVariant() : QVariant(codBemNew.toDouble())},
                        {QStringLiteral("sequencial_item_entrada"), chave}})
                .toInt();
        if (usados > 0) {
            codBemNew = proximoCodigoBem();
            db::Binds p;
            // n and t copy one column of the row into one parameter: n sends an empty column as 0,
            // t sends it as NULL. Parameter and column are named separately because they differ in
            // places, as with QUANTIDADE, which is filled from QUANTIDADE_UND.
            auto n = [&](const char *param, const char *coluna) {
                p.insert(QLatin1String(param), numero(linha.fieldByName(QLatin1String(coluna))));
            };
            auto t = [&](const char *param, const char *coluna) {
                p.insert(QLatin1String(param), texto(linha.fieldByName(QLatin1String(coluna))));
            };
            n("SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA");
            n("QUANTIDADE", "QUANTIDADE_UND");
            p.insert(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave);
            t("DESCRICAO_BEM", "DESCRICAO_BEM");
            t("COMPLEMENTO_BEM", "COMPLEMENTO_BEM");
            n("ID_CATEGORIA_BEM", "ID_CATEGORIA_BEM");
            n("ID_MARCA_BEM", "ID_MARCA_BEM");
            n("ID_MODELO_BEM", "ID_MODELO_BEM");
            n("VALOR_TOTAL", "VALOR_UNITARIO_ITEM");
            n("VALOR_BASE_DEPRECIACAO_BEM", "VALOR_BASE_DEPRECIACAO_BEM");
            n("VIDA_UTIL_BEM", "VIDA_UTIL_BEM");
            n("TAXA_DEPRECIACAO_BEM", "TAXA_DEPRECIACAO_BEM");
            n("VALOR_DEPRECIACAO_ACUMULADA", "VALOR_DEPRECIACAO_ACUMULADA");
            t("CODIGO_OBJETO_CUSTO_BEM", "CODIGO_OBJETO_CUSTO_BEM");
            // The place goes through t, as ID_AGREGADO does further down, so an empty one arrives
            // as NULL; through n it would arrive as the id 0.
            t("ID_LOCAL_BEM", "ID_LOCAL_BEM");
            t("RESPONSAVEL_BEM", "RESPONSAVEL_BEM");
            n("ID_BEM", "ID_BEM");
            t("OBSERVACAO_LOCAL_BEM", "OBSERVACAO_LOCAL_BEM");
            p.insert(QStringLiteral("CODIGO_BEM_INICIAL"),
                     codBemNew.isEmpty() ? QVariant() : QVariant(codBemNew));
            n("VALOR_BASE_CIAP", "VALOR_BASE_CIAP_BEM");
            n("CREDITA_PIS", "CREDITA_PIS");
            n("ALIQUOTA_PIS", "ALIQUOTA_PIS");
            n("CREDITA_COFINS", "CREDITA_COFINS");
            n("ALIQUOTA_COFINS", "ALIQUOTA_COFINS");
            t("ID_AGREGADO", "ID_AGREGADO");
            n("NUMERO_PARCELA_CIAP_BEM", "NUMERO_PARCELA_CIAP_BEM");
            n("VALOR_ORIGINAL_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM");
            banco.runBlock(QString::fromUtf8(patrimoniosql::IncluirBem), p);
            // The code is written back only while the row is being edited or inserted. In any
            // other state the row keeps its value, and the new code is found in codBemNew alone.
            if (linha.state() == db::DataSetState::Edit ||
                linha.state() == db::DataSetState::Insert)
                linha.fieldByName(QStringLiteral("CODIGO_BEM_INICIAL"))
                    .setAsFloat(codBemNew.toDouble());
        }
    } catch (...) {
        releSeries();
        throw;
    }
    releSeries();
    return true;
}

// An asset is sought by company and code together. When none is found the result is 0, so 0 has to
// be read as "no asset" and not as an id.
double ItemEditor::BuscaIdBem(double codigoBem, double codigoEmpresa)
{
    const std::optional<QVariantMap> bem = m_header.documento()->database().optionalRow(
        QString::fromUtf8(patrimoniosql::BuscaIdBem),
        {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa},
         {QStringLiteral("CODIGO_BEM"), codigoBem}});
    return bem ? bem->value(QStringLiteral("id_bem")).toDouble() : 0;
}

// Sends the item's asset columns to the asset already registered under the item's first code. The
// values are those in the row now, posted or not, and the row itself is not changed. All
// parameters are sent each time: an emptied number goes as 0 and an emptied text as NULL.
void ItemEditor::atualizaDadosBemPatrimonio()
{
    chamadas.append(QStringLiteral("atualizaDadosBemPatrimonio()"));
    db::Query &linha = linhaDoItem();
    db::Binds p;
    auto n = [&](const char *param, const char *coluna) {
        p.insert(QLatin1String(param), numero(linha.fieldByName(QLatin1String(coluna))));
    };
    auto t = [&](const char *param, const char *coluna) {
        p.insert(QLatin1String(param), texto(linha.fieldByName(QLatin1String(coluna))));
    };
    // The id is looked up from the code and company and not taken from the item's ID_BEM column.
    // If no asset has that code, the statement receives the id 0.
    p.insert(QStringLiteral("id_bem"),
             BuscaIdBem(linha.fieldByName(QStringLiteral("CODIGO_BEM_INICIAL")).asFloat(),
                        linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()));
    t("descricao", "DESCRICAO_BEM");
    t("complemento", "COMPLEMENTO_BEM");
    n("id_categoria", "ID_CATEGORIA_BEM");
    n("id_marca_bem", "ID_MARCA_BEM");
    n("id_modelo_bem", "ID_MODELO_BEM");
    n("valor_aquisicao", "VALOR_UNITARIO_ITEM");
    n("valor_base_depreciacao", "VALOR_BASE_DEPRECIACAO_BEM");
    n("valor_depreciacao_acumulada", "VALOR_DEPRECIACAO_ACUMULADA");
    n("vida_util", "VIDA_UTIL_BEM");
    n("taxa_depreciacao", "TAXA_DEPRECIACAO_BEM");
    t("codigo_objeto_custo", "CODIGO_OBJETO_CUSTO_BEM");
    t("id_local", "ID_LOCAL_BEM");
    t("responsavel", "RESPONSAVEL_BEM");
    t("observacao_local", "OBSERVACAO_LOCAL_BEM");
    n("valor_base_ciap", "VALOR_BASE_CIAP_BEM");
    n("credita_pis", "CREDITA_PIS");
    n("aliquota_pis", "ALIQUOTA_PIS");
    n("credita_cofins", "CREDITA_COFINS");
    n("aliquota_cofins", "ALIQUOTA_COFINS");
    n("numero_parcela_ciap", "NUMERO_PARCELA_CIAP_BEM");
    n("valor_original_ciap", "VALOR_ORIGINAL_CIAP_BEM");
    m_header.documento()->database().exec(QString::fromUtf8(patrimoniosql::AtualizaBem), p);
}

namespace {

/// A lookup of the asset page: the button, the edit it serves, the list offered, the result and
/// default search columns (1-based), the item column it fills and how, and the exit it runs.
struct PesquisaPatrimonio
{
    const char *botao;
    const char *edit;
    int resultado;
    int padrao;
    const char *coluna;
    bool numero;                          // the column takes the result as a number
    void (ItemEditor::*saida)(QObject *); // none: the lookup only fills
};

// For B_Marca, result column 1 goes as text into CODIGO_MARCA_BEM, the search starts on column 2,
// and DBEdit25Exit then finds the brand's id and description. The click handlers keep references
// to these entries, so the table must live as long as the editor does. A new entry also needs its
// own branch in pesquisaPatrimonio, which chooses the SQL by button name.
const PesquisaPatrimonio pesquisas[] = {
    {"SpeedButton8", "DBEdit29", 2, 1, "CODIGO_BEM", false, &ItemEditor::DBEdit29Exit},
    {"SpeedButton9", "DBEdit35", 2, 1, "CODIGO_AGREGADO", false, &ItemEditor::DBEdit35Exit},
    {"SpeedButton3", "DBEdit22", 1, 2, "ID_CATEGORIA_BEM", true, &ItemEditor::DBEdit22Exit},
    {"B_Marca", "DBEdit25", 1, 2, "CODIGO_MARCA_BEM", false, &ItemEditor::DBEdit25Exit},
    {"SpeedButton4", "DBEdit24", 1, 2, "CODIGO_MODELO_BEM", false, &ItemEditor::DBEdit24Exit},
    {"SpeedButton7", "DBEdit23", 2, 1, "CODIGO_OBJETO_CUSTO_BEM", true, &ItemEditor::DBEdit23Exit},
    {"SpeedButton5", "DBEdit28", 2, 1, "ID_LOCAL_BEM", true, &ItemEditor::DBEdit28Exit},
    {"SpeedButton6", "DBEdit33", 2, 2, "RESPONSAVEL_BEM", false, nullptr},
};

} // namespace

// A null widget is accepted, so callers can pass the result of a search by name directly. The
// colour follows the enabled state: white when open, the menu colour when closed.
void ItemEditor::habilitaBranco(QWidget *w, bool habilita)
{
    if (!w)
        return;
    w->setEnabled(habilita);
    if (ui::Control *c = ui::control(w))
        c->setColor(habilita ? ui::clWhite : ui::clMenu);
}

// Connects the page's controls, found by name, to their handlers. A control that is not found is
// passed over without an error, so the form's controls must exist before this runs, and renaming
// one silently disconnects it.
void ItemEditor::wirePatrimonio()
{
    if (auto *codigo = controle<ui::DBEdit>("DBEdit34")) {
        codigo->onEnter = [this, codigo] { DBEdit34Enter(codigo); };
        header::aoSair(codigo, [this, codigo] { DBEdit34Exit(codigo); });
    }
    if (auto *pagina = controle<ui::TabSheet>("TabSheet1"))
        header::aoEntrarNoPainel(pagina, [this, pagina] { TabSheet1Enter(pagina); });
    SpeedButton3 = controle<ui::SpeedButton>("SpeedButton3");
    SpeedButton4 = controle<ui::SpeedButton>("SpeedButton4");
    SpeedButton5 = controle<ui::SpeedButton>("SpeedButton5");
    SpeedButton6 = controle<ui::SpeedButton>("SpeedButton6");
    SpeedButton7 = controle<ui::SpeedButton>("SpeedButton7");
    SpeedButton9 = controle<ui::SpeedButton>("SpeedButton9");
    B_Marca = controle<ui::SpeedButton>("B_Marca");
    for (const PesquisaPatrimonio &p : pesquisas) {
        auto *botao = controle<ui::SpeedButton>(p.botao);
        auto *edit = controle<ui::DBEdit>(p.edit);
        if (!botao || !edit)
            continue;
        // p refers to the entry in the static table, not to a copy made for this turn of the loop,
        // so the handler can still use it after the loop ends.
        botao->onClick = [this, &p, edit] { pesquisaPatrimonio(p.botao, edit); };
        // F3 clicks the button instead of calling the lookup itself, so key and mouse take the
        // same path.
        header::teclaF3(edit, botao, [botao] { botao->click(); });
        // The same exit runs when the user leaves the edit after typing and when
        // pesquisaPatrimonio fills the column, so both ways end with the same ids and
        // descriptions.
        if (p.saida)
            header::aoSair(edit, [this, edit, saida = p.saida] { (this->*saida)(edit); });
    }
    // The rate has no lookup and so no entry in the table; its exit is connected separately.
    if (auto *taxa = controle<ui::DBEdit>("DBEdit31"))
        header::aoSair(taxa, [this, taxa] { DBEdit31Exit(taxa); });
}

// Runs one lookup from start to end: finds the table entry by the button's name, picks the SQL and
// its parameters, lets the user choose, writes the choice to the entry's column and runs its exit.
// An unknown button name does nothing.
void ItemEditor::pesquisaPatrimonio(const char *botao, ui::DBEdit *edit)
{
    const PesquisaPatrimonio *p = nullptr;
    for (const PesquisaPatrimonio &candidata : pesquisas)
        if (qstrcmp(candidata.botao, botao) == 0)
            p = &candidata;
    if (!p)
        return;
    const bool modelo = qstrcmp(botao, "SpeedButton4") == 0;
    // The model list is bound to the brand's id, so the brand has to be chosen first.
    if (modelo && item("ID_MARCA_BEM").isNull())
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Informe a Marca do Bem antes do Modelo!"));
    setActiveControl(edit);
    const char *sql = nullptr;
    db::Binds binds;
    // Both buttons offer the same asset list; the table entry decides whether the choice goes to
    // CODIGO_BEM or to CODIGO_AGREGADO.
    if (qstrcmp(botao, "SpeedButton8") == 0 || qstrcmp(botao, "SpeedButton9") == 0) {
        sql = patrimoniosql::PesquisaBem;
    } else if (qstrcmp(botao, "SpeedButton3") == 0) {
        sql = patrimoniosql::PesquisaCategoria;
    } else if (qstrcmp(botao, "B_Marca") == 0) {
        sql = patrimoniosql::PesquisaMarca;
    } else if (modelo) {
        sql = patrimoniosql::PesquisaModelo;
        binds.insert(QStringLiteral("ID_MARCA_BEM"), item("ID_MARCA_BEM").value());
    } else if (qstrcmp(botao, "SpeedButton7") == 0) {
        sql = patrimoniosql::PesquisaObjetoCusto;
    } else if (qstrcmp(botao, "SpeedButton5") == 0) {
        // While the cost object of "Geral" is open (return from repair) the places of that
        // cost object; otherwise of the cost objects the item's locations name.
        auto *objeto = controle<QWidget>("DBEdit23");
        // A missing edit counts as closed, so the places then come from the item's locations.
        if (objeto && objeto->isEnabled()) {
            sql = patrimoniosql::PesquisaLocalDoObjeto;
            binds.insert(QStringLiteral("CODIGO_OBJETO_CUSTO"),
                         item("CODIGO_OBJETO_CUSTO_BEM").asFloat());
        } else {
            sql = patrimoniosql::PesquisaLocalDasLocalizacoes;
            binds.insert(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"),
                         item("SEQUENCIAL_ITEM_ENTRADA").value());
        }
    } else {
        // Reached by SpeedButton6, and by any table entry that has no branch of its own above.
        sql = patrimoniosql::PesquisaResponsavel;
    }
    const QVariant escolhido = F_PesquisaGlobal2->Open(QString::fromUtf8(sql), p->resultado,
                                                       p->padrao, 1, pgWordSearch, binds);
    // Without a choice the column keeps its value and the exit does not run.
    if (escolhido.isNull())
        return;
    db::Field &coluna = item(p->coluna);
    if (p->numero)
        coluna.setAsFloat(escolhido.toDouble());
    else
        coluna.setAsString(escolhido.toString());
    // The column was filled by code, so the exit is called here and not left to a later change of
    // focus. It must come after the assignment, because the exits read the code from the row.
    if (p->saida)
        (this->*(p->saida))(edit);
}

// Saves a new item the first time its still empty asset page is entered, so that the asset actions
// have a stored item to work on. A row that is not being inserted leaves at the first test.
void ItemEditor::TabSheet1Enter(QObject *)
{
    if (!MainTable || MainTable->state() != db::DataSetState::Insert)
        return;
    // One filled column of the five is enough to skip the save.
    for (const char *coluna : {"CODIGO_BEM_INICIAL", "DESCRICAO_BEM", "ID_CATEGORIA_BEM",
                               "CODIGO_MARCA_BEM", "CODIGO_MODELO_BEM"})
        if (!item(coluna).isNull())
            return;
    Grava();
    voltaParaEdicao();
}

// Brings the category's description and depreciation rules into the item and shows or hides the
// depreciation page accordingly.
void ItemEditor::DBEdit22Exit(QObject *)
{
    if (!itemAlterado() || item("ID_CATEGORIA_BEM").isNull())
        return;
    const std::optional<QVariantMap> categoria = m_header.documento()->database().optionalRow(
        QString::fromUtf8(patrimoniosql::Categoria),
        {{QStringLiteral("id_categoria"), item("ID_CATEGORIA_BEM").value()}});
    // An unknown category becomes an empty map: the description is cleared, the depreciation flag
    // becomes 0 and the page is hidden.
    const QVariantMap c = categoria.value_or(QVariantMap());
    item("DESC_CATEGORIA").setValue(c.value(QStringLiteral("descricao")));
    const double calcula = c.value(QStringLiteral("calcular_depreciacao")).toDouble();
    item("CALCULAR_DEPRECIACAO").setAsFloat(calcula);
    mostraPagina("tsDepreciacao", calcula == 1);
    if (calcula != 1)
        return;
    const double taxa = c.value(QStringLiteral("taxa_depreciacao")).toDouble();
    // The useful life follows from the yearly percentage: a rate of 20 gives 100 / 20 = 5. A
    // category without a rate leaves both columns as they are, which also avoids dividing by zero.
    if (taxa != 0) {
        item("TAXA_DEPRECIACAO_BEM").setAsFloat(taxa);
        item("VIDA_UTIL_BEM").setAsFloat(100 / taxa);
    }
    // The two edits are open only when the category brings no rate of its own; otherwise its
    // figures cannot be typed over here.
    for (const char *nome : {"DBEdit31", "DBEdit27"})
        habilitaBranco(controle<QWidget>(nome), taxa == 0);
}

// Derives the useful life from a typed rate: 25 gives 4. A rate of 0 gives a life of 0, whereas
// DBEdit22Exit leaves the life alone when the category has no rate.
void ItemEditor::DBEdit31Exit(QObject *)
{
    if (!itemAlterado())
        return;
    const double taxa = item("TAXA_DEPRECIACAO_BEM").asFloat();
    item("VIDA_UTIL_BEM").setAsFloat(taxa != 0 ? 100 / taxa : 0);
}

void ItemEditor::DBEdit25Exit(QObject *)
{
    if (!itemAlterado())
        return;
    // An emptied code takes its brand with it: a stale id would be saved under no code.
    QVariantMap marca;
    if (!item("CODIGO_MARCA_BEM").isNull())
        marca = m_header.documento()
                    ->database()
                    .optionalRow(QString::fromUtf8(patrimoniosql::Marca),
                                 {{QStringLiteral("codigo"), item("CODIGO_MARCA_BEM").value()}})
                    .value_or(QVariantMap());
    // An empty code and a code that is not found both leave the map empty, so id and description
    // are cleared together.
    item("ID_MARCA_BEM").setValue(marca.value(QStringLiteral("id_marca_bem")));
    item("DESC_MARCA_BEM").setValue(marca.value(QStringLiteral("descricao")));
}

// A model is sought by its code and the brand's id together. An emptied or unknown code clears the
// model's id and description; a code typed while no brand is set changes nothing.
void ItemEditor::DBEdit24Exit(QObject *)
{
    if (!itemAlterado())
        return;
    QVariantMap modelo;
    if (!item("CODIGO_MODELO_BEM").isNull()) {
        if (item("ID_MARCA_BEM").isNull())
            return;
        modelo = m_header.documento()
                     ->database()
                     .optionalRow(QString::fromUtf8(patrimoniosql::Modelo),
                                  {{QStringLiteral("codigo"), item("CODIGO_MODELO_BEM").value()},
                                   {QStringLiteral("id_marca_bem"), item("ID_MARCA_BEM").value()}})
                     .value_or(QVariantMap());
    }
    item("ID_MODELO_BEM").setValue(modelo.value(QStringLiteral("id_modelo_bem")));
    item("DESC_MODELO_BEM").setValue(modelo.value(QStringLiteral("descricao")));
}

// Shared by the exits whose column already holds the key, so that just a description has to be
// fetched. The SQL passed in must take :codigo and return a column descricao. A code that is not
// found clears the description and stays in its own column.
void ItemEditor::descricaoPeloCodigo(const char *coluna, const char *descricao, const char *sql)
{
    if (!itemAlterado() || item(coluna).isNull())
        return;
    const std::optional<QVariantMap> linha = m_header.documento()->database().optionalRow(
        QString::fromUtf8(sql), {{QStringLiteral("codigo"), item(coluna).value()}});
    item(descricao).setValue(linha ? linha->value(QStringLiteral("descricao")) : QVariant());
}

void ItemEditor::DBEdit23Exit(QObject *)
{
    descricaoPeloCodigo("CODIGO_OBJETO_CUSTO_BEM", "DESC_OBJETO_CUSTO",
                        patrimoniosql::ObjetoCustoAtivo);
}

void ItemEditor::DBEdit28Exit(QObject *)
{
    descricaoPeloCodigo("ID_LOCAL_BEM", "DESC_LOCAL", patrimoniosql::Local);
}

// Opens Q_Bem on one asset code and tells whether it was found. Text that is not a number, such as
// "12A" or an empty string, returns false before the query is touched, so Q_Bem may still hold an
// earlier asset. Callers must read it only after a true result.
bool ItemEditor::abreBem(const QString &codigo)
{
    bool numero = false;
    const double valor = codigo.toDouble(&numero);
    if (!numero)
        return false;
    Q_Bem->close();
    Q_Bem->paramByName(QStringLiteral("CODIGO_BEM")).setValue(valor);
    Q_Bem->open();
    return !Q_Bem->isEmpty();
}

void ItemEditor::DBEdit35Exit(QObject *)
{
    if (!itemAlterado())
        return;
    const QString codigo = item("CODIGO_AGREGADO").asString();
    // Emptying the code also clears the id, so GerarBem then sends ID_AGREGADO as NULL.
    if (codigo.isEmpty()) {
        item("DESC_AGREGADO").setAsString(QString());
        item("ID_AGREGADO").clear();
        return;
    }
    if (!abreBem(codigo))
        return;
    item("DESC_AGREGADO").setValue(Q_Bem->fieldByName(QStringLiteral("DESCRICAO")).value());
    item("ID_AGREGADO").setValue(Q_Bem->fieldByName(QStringLiteral("ID_BEM")).value());
}

void ItemEditor::DBEdit29Exit(QObject *)
{
    const QString codigo = item("CODIGO_BEM").asString();
    // The order of the tests matters: abreBem runs before the edit state is checked, so Q_Bem
    // moves to the asset even when the item is not being edited and nothing is copied.
    if (codigo.isEmpty() || !abreBem(codigo) || !itemAlterado())
        return;
    // Asset column on the left, item column on the right. Ids, codes and descriptions are copied
    // together, so the exits of category, brand, model, cost object and place need not run
    // afterwards.
    static const std::pair<const char *, const char *> copias[] = {
        {"DESCRICAO", "DESCRICAO_BEM"},
        {"ID_BEM", "ID_BEM"},
        {"COMPLEMENTO", "COMPLEMENTO_BEM"},
        {"ID_CATEGORIA", "ID_CATEGORIA_BEM"},
        {"ID_MARCA_BEM", "ID_MARCA_BEM"},
        {"ID_MODELO_BEM", "ID_MODELO_BEM"},
        {"NUMERO_SERIE", "NUMERO_SERIE_BEM"},
        {"VALOR_BASE_DEPRECIACAO", "VALOR_BASE_DEPRECIACAO_BEM"},
        {"VIDA_UTIL", "VIDA_UTIL_BEM"},
        {"TAXA_DEPRECIACAO", "TAXA_DEPRECIACAO_BEM"},
        {"VALOR_DEPRECIACAO_ACUMULADA", "VALOR_DEPRECIACAO_ACUMULADA"},
        {"CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO_BEM"},
        {"ID_LOCAL", "ID_LOCAL_BEM"},
        {"RESPONSAVEL", "RESPONSAVEL_BEM"},
        {"DESC_CATEGORIA", "DESC_CATEGORIA"},
        {"CODIGO_MARCA_BEM", "CODIGO_MARCA_BEM"},
        {"DESC_MARCA_BEM", "DESC_MARCA_BEM"},
        {"CODIGO_MODELO_BEM", "CODIGO_MODELO_BEM"},
        {"DESC_MODELO_BEM", "DESC_MODELO_BEM"},
        {"DESC_OBJETO_CUSTO", "DESC_OBJETO_CUSTO"},
        {"DESC_LOCAL", "DESC_LOCAL"},
    };
    // Empty asset columns are copied as well and replace what the item had.
    for (const auto &[bem, coluna] : copias)
        item(coluna).setValue(Q_Bem->fieldByName(QLatin1String(bem)).value());
}

// Sets the depreciation base to the unit value less the CIAP base: 1000 with a CIAP base of 180
// gives 820. It acts only with asset control on and the item being edited.
void ItemEditor::Base_Depreciacao_Bem()
{
    chamadas.append(QStringLiteral("Base_Depreciacao_Bem()"));
    if (controle_patrimonial != 1 || !itemAlterado())
        return;
    db::Field &base = item("VALOR_BASE_DEPRECIACAO_BEM");
    // A base already filled is kept while unit value, quantity, CIAP base and average cost are all
    // unchanged, so a typed 900 survives. A change in one of the four, or a base that is empty or
    // 0, brings the calculated figure back.
    const bool inalterado =
        valor_unitario_Old == valor_unitario_new && quantidade_Old == quantidade_new &&
        valorBaseCiapOld == valorBaseCiapNew && Custo_medio_unit_old == Custo_medio_unit_new;
    if (!base.isNull() && base.asFloat() != 0 && inalterado)
        return;
    base.setAsFloat(item("VALOR_UNITARIO").asFloat() - item("VALOR_BASE_CIAP_BEM").asFloat());
}

// Proposes the next free code when the edit is empty, and writes it only if the item is being
// edited.
void ItemEditor::DBEdit34Enter(QObject *Sender)
{
    auto *codigo = static_cast<ui::DBEdit *>(Sender);
    if (codigo->text().isEmpty()) {
        const QString proximo = proximoCodigoBem();
        if (itemAlterado())
            item("CODIGO_BEM_INICIAL").setAsFloat(proximo.toDouble());
    }
    // Read after the proposal has been written to the field, so that codBemNew takes what the edit
    // shows by then.
    codBemNew = codigo->text();
}

void ItemEditor::DBEdit34Exit(QObject *Sender)
{
    auto *codigo = static_cast<ui::DBEdit *>(Sender);
    codBemNew = codigo->text();
    if (!codBemNew.isEmpty()) {
        // Checked within the item's company, with the item's own key passed along. This is an
        // early warning for the user; no lock is held here, so GerarBem repeats a check when it
        // saves.
        const int usados =
            m_header.documento()
                ->database()
                .value(QString::fromUtf8(patrimoniosql::CodigoEmOutroItemDaEmpresa),
                       {{QStringLiteral("codigo_bem"), codBemNew.toDouble()},
                        {QStringLiteral("sequencial_item_entrada"),
                         item("SEQUENCIAL_ITEM_ENTRADA").asFloat()},
                        {QStringLiteral("codigo_empresa"), item("CODIGO_EMPRESA").value()}})
                .toInt();
        if (usados > 0)
            ui::refuse(ui::MessageKind::Information,
                       QStringLiteral("O Código do Bem informado já existe! Por favor verifique"),
                       [codigo] { codigo->setFocus(); });
    }
    // A changed code is stored at once, and the series are reread for the item afterwards. A row
    // still being inserted is not posted here.
    if (codBemOld != codBemNew && MainTable->state() == db::DataSetState::Edit) {
        gravaItemSemEventos(false);
        if (Q_SeriePlaca && !Q_SeriePlaca->sql().isEmpty())
            reabrePorItem(Q_SeriePlaca);
    }
}

void ItemEditor::gravaItemSemEventos(bool)
{
    const double unitario = item("VALOR_UNITARIO_ITEM").asFloat();
    const double ciap = item("VALOR_BASE_CIAP_BEM").asFloat();
    // The CIAP figure must be strictly below the unit value: against 100.00, 99.99 passes and
    // 100.00 is refused. The test comes before any event is parked or row posted, so a refusal
    // leaves the row as it was.
    if (ciap >= unitario)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("ATENÇÃO! O valor ICMS unitário do CIAP ") + numeroCiap(ciap) +
                       QStringLiteral(" (Aba Patrimônio) deve ser menor que o valor unitário do "
                                      "item ") +
                       numeroCiap(unitario));
    // The post only caches the row (its events are parked); inside an open unit the row counts
    // as stored only once that unit has committed.
    gravaItemIntermediario(db::ParkedPostEvents::Parks::BeforeAndAfter, [](db::Query &q) {
        // A row outside edit and insert has nothing to post, but writePendingNow still runs and
        // sends what an earlier post left in the cache.
        if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
            q.post();
        q.writePendingNow();
    });
}

// Runs the given write with the chosen post events of the item's query parked, and puts the editor
// back into editing afterwards. The caller supplies the write itself, so the handling of events
// and failures stays in one place. An exception from the write is passed on after the same
// clean-up.
void ItemEditor::gravaItemIntermediario(db::ParkedPostEvents::Parks estacionados,
                                        const std::function<void(db::Query &)> &grava)
{
    db::Query &q = *MainTable;
    // Runs on success and on failure alike. semEventos belongs to the try block, so it has already
    // been destroyed when this drops the copies of the handlers and returns to editing.
    auto devolve = [this] {
        eventoBefore = {};
        eventoAfter = {};
        voltaParaEdicao();
    };
    try {
        db::ParkedPostEvents semEventos(q, estacionados);
        // Copies of the parked handlers are kept in the editor for the duration of the write;
        // devolve empties them.
        eventoBefore = semEventos.eventoBefore();
        eventoAfter = semEventos.eventoAfter();
        // Called by hand before the write, because a parked before-post event does not run by
        // itself.
        m_header.BeforePostItemEntrada();
        grava(q);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

} // namespace items
