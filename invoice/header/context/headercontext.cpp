/*
 * Finds a header form's datasets and widgets by object name and, on top of those lookups, runs two
 * checks for the document. The lookups share one helper that gives nullptr for an absent form or
 * component, so callers test before use. ValidaAlmoxarifado reads a stock record through the
 * document's connection and writes nothing, while verifica_conta_contabil re-opens a lookup
 * dataset and then changes the document row and two controls. Neither posts the row.
 */
#include "headercontext.h"
#include <invoice/header/items/itemchecksql.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/formats.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

namespace header {

namespace {

// findChild searches the whole tree under the form, nested panels included, and needs both the
// exact object name and a type castable to T, so a right name with the wrong type also gives
// nullptr.
template <typename T> T *componentOf(ui::Form *form, const QString &name)
{
    return form ? form->findChild<T *>(name) : nullptr;
}

} // namespace

db::Query *HeaderContext::query(const QString &name)
{
    return componentOf<db::Query>(headerForm(), name);
}

db::DataSource *HeaderContext::dataSource(const QString &name)
{
    return componentOf<db::DataSource>(headerForm(), name);
}

db::UpdateSql *HeaderContext::updateObject(const QString &name)
{
    return componentOf<db::UpdateSql>(headerForm(), name);
}

QVariant HeaderContext::codigo_pais()
{
    db::Query *outras = query(QStringLiteral("Q_Outra_Tributacao"));
    return outras ? outras->paramByName(QStringLiteral("codigo_pais")).value() : QVariant();
}

QObject *HeaderContext::component(const QString &name)
{
    return componentOf<QObject>(headerForm(), name);
}

bool HeaderContext::showing()
{
    ui::Form *form = headerForm();
    return form && form->isVisible();
}

QString HeaderContext::ValidaAlmoxarifado(double almoxarifado, double empresa, double material)
{
    // The document is needed for its connection alone and its row is not read; without it the call
    // throws instead of returning the empty text that means a refusal.
    db::Query *nota = documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    const auto estoque =
        nota->database().optionalRow(QString::fromUtf8(header::itemchecksql::Almoxarifado),
                                     {{QStringLiteral("codigo_empresa"), empresa},
                                      {QStringLiteral("codigo_almoxarifado"), almoxarifado},
                                      {QStringLiteral("codigo_material"), material}});
    auto numero = [](double n) { return ui::formatFloat(QString(), n); };
    if (!estoque) {
        ui::dialogs().message(ui::MessageKind::Error,
                              QStringLiteral("ATENÇÃO: O almoxarifado ") + numero(almoxarifado) +
                                  QStringLiteral(" não pertence a empresa ") + numero(empresa) +
                                  QStringLiteral(", ou não pertence ao material ") +
                                  numero(material) + QStringLiteral("! Por favor, verifique! "),
                              ui::Buttons::Ok);
        return {};
    }
    // A null flag converts to 0 and is refused like an inactive record.
    if (estoque->value(QStringLiteral("ativo")).toInt() == 0) {
        ui::dialogs().message(
            ui::MessageKind::Error,
            QStringLiteral("Operação não permitida! Almoxarifado ") + numero(almoxarifado) +
                QStringLiteral(" desativado para o Material ") + numero(material) +
                QStringLiteral("! Verifique o cadastro de Materiais!"),
            ui::Buttons::Ok);
        return {};
    }
    return estoque->value(QStringLiteral("nome")).toString();
}

void HeaderContext::verifica_conta_contabil(double codigo_empenho)
{
    db::Query *conta = query(QStringLiteral("Q_ContaContabil"));
    db::Query *nota = documento();
    if (!conta || !nota)
        return;
    // The query is closed before its parameters change and opened again after, so the values read
    // below belong to this commitment and company.
    conta->close();
    conta->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    conta->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    conta->open();
    // The fields written below need a row in edit; the state test leaves a row already being
    // edited or inserted as it is.
    if (nota->state() != db::DataSetState::Edit && nota->state() != db::DataSetState::Insert)
        nota->edit();
    // No row or an unknown column yields a null QVariant, whose toInt() is 0, so an empty lookup
    // ends in the clearing branch below.
    auto valor = [conta](const char *coluna) {
        const db::Field *f = conta->isEmpty() ? nullptr : conta->findField(QLatin1String(coluna));
        return f ? f->value() : QVariant();
    };
    // The cost object's edit and its lookup open or close together.
    ui::DBEdit *objeto = control<ui::DBEdit>(QStringLiteral("DBEdit24"));
    ui::SpeedButton *pesquisa = control<ui::SpeedButton>(QStringLiteral("b_objeto_custo"));
    auto libera = [objeto, pesquisa](bool livre) {
        if (objeto)
            objeto->setReadOnly(!livre);
        if (pesquisa)
            pesquisa->setEnabled(livre);
    };
    db::Field &codigo = nota->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    db::Field *descricao = nota->findField(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    const int centroCusto = valor("possui_centro_custo").toInt();
    // Flags 1 and 1 copy the account's cost object and lock the controls; 1 and 3 keep the code
    // and unlock them on an open document; 0, or no row, clears and locks.
    if (centroCusto == 1 && valor("possui_objeto_custo").toInt() == 1) {
        codigo.setValue(valor("codigo_objeto_custo"));
        if (descricao)
            descricao->setValue(valor("descricao"));
        libera(false);
    } else if (centroCusto != 0) {
        // a closed, cancelled or denied document keeps the field as its screen state left it
        if (!policy().isReadOnlySituation(nota->fieldByName(QStringLiteral("SITUACAO")).asString()))
            libera(true);
    } else {
        codigo.clear();
        if (descricao)
            descricao->clear();
        libera(false);
    }
}

} // namespace header
