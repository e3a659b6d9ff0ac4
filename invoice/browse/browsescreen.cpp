#include "browsescreen.h"

#include <framework/forms/C_EntryGrid2.h>
#include <platform/db/updatesql.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

namespace browse {

void placeToolBarTags(TF_EntryGrid2 *form, ui::SpeedButton *localiza)
{
    form->B_Novo->setTag(0);
    form->B_Altera->setTag(1);
    form->B_Exclui->setTag(2);
    form->ToolButton5->setTag(3);
    if (localiza)
        localiza->setTag(4);
    form->B_Filtro->setTag(6);
    form->ToolButton6->setTag(7);
    form->B_Sair->setTag(8);
    form->B_Print->setVisible(false);
    form->ToolBar1->arrangeByTag();
}

db::UpdateSql *neverAppliedUpdateObject(QObject *owner, const QString &name)
{
    auto *u = new db::UpdateSql(owner);
    u->setObjectName(name);
    u->setModifySql(QStringLiteral("/* inserido para permitir alterar */"));
    u->setInsertSql(QStringLiteral("/* inserido para permitir inserir */"));
    u->setDeleteSql(QStringLiteral("/* inserido para permitir excluir */"));
    return u;
}

namespace {

struct Column
{
    const char *field;
    const char *caption; // nullptr: hidden
    int band;
};

void create(ui::GridBandedTableView &view, const QStringList &bands,
            std::initializer_list<Column> columns)
{
    for (const QString &b : bands)
        view.addBand(b);
    for (const Column &c : columns) {
        ui::GridColumn *column =
            view.createColumn(view.objectName() + QLatin1String(c.field), QLatin1String(c.field),
                              c.caption ? QString::fromUtf8(c.caption) : QString());
        column->setReadOnly(true);
        column->setBand(c.band);
        if (!c.caption)
            column->setVisible(false);
    }
}

} // namespace

void createImportaXmlColumns(ui::GridBandedTableView &view)
{
    create(view, {QString(), QStringLiteral("Emitente"), QString()},
           {{"check", "", 0},
            {"CHAVE", "Chave", 0},
            {"DTEMISSAO", "Emissão", 0},
            {"ESPECIE", "Esp.", 0},
            {"SERIE", "Série", 0},
            {"NNF", "Documento", 0},
            {"SITUACAO", "Situação", 0},
            {"VALORTOTAL", "Valor Total", 0},
            {"CNPJ", "CNPJ / CPF", 1},
            {"NOMEEMITENTE", "Nome Emitente", 1},
            {"MDEDESCRICAO", "MDe", 1},
            {"XML", "XML", 2},
            {"MultiCte", "Multi Cte", 2},
            {"ID_MDECONSULTARETORNO", nullptr, 0},
            {"HANDLE", nullptr, 0},
            {"EVENTO", nullptr, 0},
            {"MDe", nullptr, 0},
            {"CODIGO_CLIENTE_FORNECEDOR", nullptr, 0}});
    if (ui::GridColumn *check = view.columnByField(QStringLiteral("check"))) {
        check->setReadOnly(false);
        check->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    }
}

void createMultiCteColumns(ui::GridBandedTableView &view)
{
    create(view, {QStringLiteral("Multi CTe"), QStringLiteral("Nota Entrada")},
           {{"CTE_NUMERO", "Documento", 0},
            {"CTE_SERIE", "Série", 0},
            {"CTE_CHAVE_ACESSO", "Chave de Acesso", 0},
            {"CTE_DATA_EMISSAO", "Data Emissão", 0},
            {"DESCRICAO_CTE_SITUACAO", "Situação", 0},
            {"TIPO", "Tipo", 0},
            {"CTE_LOG_ERROS", "Erro", 0},
            {"DOCUMENTO_NOTA_ENTRADA", "Documento", 1},
            {"SERIE_NOTA_ENTRADA", "Série", 1},
            {"EMISSAO_NOTA_ENTRADA", "Data Emissão", 1},
            {"ID_ITEM_MULTICTE", nullptr, 0}});
}

} // namespace browse
