/*
 * Builds the columns of the entry-note grid from a fixed table, one createColumn call per row. The
 * table alone decides order, binding, caption, width and visibility, so a change to the list is a
 * change to one row there.
 */
#include "notaentradacolumns.h"

#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

namespace browse {

void createNotasEntradaColumns(ui::GridBandedTableView &view)
{
    // The name identifies the column object and the field is the dataset column it shows; the two
    // are given separately, so renaming one does not change the other.
    struct Column
    {
        const char *name;
        const char *field;
        const char *caption; // nullptr: hidden
        int width;
    };
    // The rows are created from top to bottom, so moving a row moves its column.
    static const Column columns[] = {
        {"view_NotasEntradaCODIGO_EMPRESA", "CODIGO_EMPRESA", "Emp.", 40},
        {"view_NotasEntradaCODIGO_MODELO_DOCUMENTO", "CODIGO_MODELO_DOCUMENTO", "Mod.", 36},
        {"view_NotasEntradaESPECIE", "ESPECIE", "Esp.", 40},
        {"view_NotasEntradaSERIE", "SERIE", "Série", 47},
        {"view_NotasEntradaNOTA_ENTRADA", "NOTA_ENTRADA", "Documento", 87},
        {"view_NotasEntradaDESC_SITUACAO", "DESC_SITUACAO", "Situação", 75},
        {"view_NotasEntradaDESC_FORMA_EMISSAO", "DESC_FORMA_EMISSAO", "Modo", 74},
        {"view_NotasEntradaSEQUENCIAL_CATEGORIA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA",
         "Categoria", 67},
        {"view_NotasEntradaCODIGO_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR", "Remetente",
         66},
        {"view_NotasEntradaNOME_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "Razão Social",
         263},
        {"view_NotasEntradaDATA_EMISSAO", "DATA_EMISSAO", "Emissão", 86},
        {"view_NotasEntradaDATA_ENTRADA", "DATA_ENTRADA", "Entrada", 77},
        {"view_NotasEntradaVALOR_TOTAL", "VALOR_TOTAL", "Valor Total", 156},
        {"view_NotasEntradaCHAVE_ACESSO_NFE", "CHAVE_ACESSO_NFE", "Chave de Acesso", 320},
        {"view_NotasEntradaCRIACAO", "CRIACAO", "Criação", 260},
        {"view_NotasEntradaIMPORTADA_D", "IMPORTADA_D", "Importada", 81},
        {"view_NotasEntradaSITUACAO", "SITUACAO", nullptr, 0},
        {"view_NotasEntradaSEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", nullptr, 0},
        {"view_NotasEntradaULTIMO_EVENTO", "ULTIMO_EVENTO", "MDe", 164},
        {"view_NotasEntradaMDE", "MDE", nullptr, 0},
        {"view_NotasEntradaMultiCte", "MultiCte", "Multi Cte", 64},
    };
    for (const Column &c : columns) {
        // Captions hold accents ("Série", "Emissão") and are decoded as UTF-8, while names and
        // fields are plain ASCII, for which Latin-1 is enough.
        ui::GridColumn *column =
            view.createColumn(QLatin1String(c.name), QLatin1String(c.field),
                              c.caption ? QString::fromUtf8(c.caption) : QString(), c.width);
        column->setReadOnly(true);
        // A column without a caption is still created and bound to its field, then hidden, so it
        // exists on the view under its name.
        if (!c.caption)
            column->setVisible(false);
    }
}

} // namespace browse
