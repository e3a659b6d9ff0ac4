/*
 * Arranges the browses' toolbar and filter panels and creates the columns of two of their grids.
 * Filter panels get an event filter that moves their controls onto further rows when the width
 * runs short and back to the designed places when it suffices. The grids are described by tables
 * of field, caption and band, which one shared helper turns into columns.
 */
#include "browsescreen.h"

#include <framework/forms/C_EntryGrid2.h>
#include <platform/db/updatesql.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace browse {

// The tags are the positions arrangeByTag sorts by, so they must all be set before that call.
// Without a search button, position 4 simply stays empty.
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

namespace {

// Child of the panel it watches, so it is destroyed with it and needs no other owner. Each layout
// is computed from the places first recorded and not from the current ones, so repeated resizing
// does not shift the controls.
class WrapWhenNarrow : public QObject
{
public:
    explicit WrapWhenNarrow(QWidget *panel) : QObject(panel), m_panel(panel)
    {
        panel->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // relayout resizes the panel itself, which sends another Resize through this filter;
        // m_busy stops that recursion. The filter returns false so that the panel still handles
        // the event.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && !m_busy) {
            m_busy = true;
            relayout();
            m_busy = false;
        }
        return false;
    }

private:
    struct Place
    {
        // Becomes null when the control is deleted, and relayout then skips the entry.
        QPointer<QWidget> control;
        QRect rect;
    };

    // Runs once, at the first resize or show. Controls added to the panel later are not recorded
    // and so are not moved. Sorting by x gives the left-to-right order that relayout relies on.
    void keepPlaces()
    {
        if (m_kept)
            return;
        m_kept = true;
        m_height = m_panel->height();
        for (QObject *child : m_panel->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
                m_places.push_back({w, w->geometry()});
        std::stable_sort(m_places.begin(), m_places.end(),
                         [](const Place &a, const Place &b) { return a.rect.x() < b.rect.x(); });
    }

    // Take a panel 300 wide with three controls 100 wide and 24 high, at x 10, 120 and 230 and y
    // 5. The last ends at 329, so they do not fit. The first two keep their places; the third
    // would end at 330, past 300 less the margin of 10, and goes to x 10 on row 1. The pitch is 24
    // + 4 = 28, so its y is 33 and the panel grows by 28.
    void relayout()
    {
        keepPlaces();
        std::vector<const Place *> shown;
        int top = m_height, bottom = 0;
        // isHidden looks at the control's own state, so controls count even while the panel is not
        // yet on screen. Hidden ones give up their room to those after them.
        for (const Place &p : m_places)
            if (p.control && !p.control->isHidden()) {
                shown.push_back(&p);
                top = std::min(top, p.rect.top());
                bottom = std::max(bottom, p.rect.bottom() + 1);
            }
        if (shown.empty())
            return;
        const int margin = shown.front()->rect.left();
        const bool fits = std::all_of(shown.begin(), shown.end(), [this](const Place *p) {
            return p->rect.right() < m_panel->width();
        });
        const int pitch = bottom - top + 4;
        int row = 0;
        int right = 0; // where the last control placed ends
        const Place *before = nullptr;
        for (const Place *p : shown) {
            // Keeps the designed gap to the previous shown control, but at least 4 pixels.
            int left =
                before ? right + std::max(p->rect.left() - before->rect.right() - 1, 4) : margin;
            // The first control never wraps, which avoids an empty first row. One wider than the
            // panel still gets placed, at the start of a row.
            if (!fits && before && left + p->rect.width() > m_panel->width() - margin) {
                ++row;
                left = margin;
            }
            const QRect r =
                fits ? p->rect
                     : QRect(left, p->rect.top() + row * pitch, p->rect.width(), p->rect.height());
            if (p->control->geometry() != r)
                p->control->setGeometry(r);
            right = r.right() + 1;
            before = p;
        }
        // When everything fits, row is 0 and the panel returns to its designed height. The parent
        // is realigned so that the panel's neighbours follow the change.
        if (const int height = m_height + row * pitch; m_panel->height() != height) {
            m_panel->resize(m_panel->width(), height);
            if (m_panel->parentWidget())
                ui::realignChildren(m_panel->parentWidget());
        }
    }

    QWidget *m_panel;
    std::vector<Place> m_places;
    int m_height = 0;
    bool m_kept = false;
    bool m_busy = false;
};

} // namespace

void wrapWhenNarrow(QWidget *panel)
{
    new WrapWhenNarrow(panel);
}

// The three statements contain only an SQL comment: they are there so that the dataset accepts
// edits, and they hold nothing that would change a table.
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

// Bands are added first because each column refers to its band by position. Every column starts
// read-only and is named after the view plus the field. A null caption hides the column, while an
// empty one leaves it visible without a heading.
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
    // The tick is the one column the user may change, so it is released from the read-only state
    // create gives to all; it stores "1" or "0".
    if (ui::GridColumn *check = view.columnByField(QStringLiteral("check"))) {
        check->setReadOnly(false);
        check->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    }
}

// The repeated captions are told apart by their band, the CT-e on the left and its invoice on the
// right. The CTE_LOG_ERROS field name must stay as it is, since buildMultiCte finds the column by
// it.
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
