#include "previewdialog.h"

#include <platform/dotmatrix/printer.h>
#include <platform/ui/button.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dotmatrix {

namespace {
// The room the window leaves on the screen, and the smallest font that still reads (below it
// the page scrolls).
constexpr int kScreenMargin = 80;
constexpr int kLeastPixels = 6;
// What it keeps when the user makes it smaller.
constexpr int kLeastColumns = 40;
constexpr int kLeastLines = 10;

// The columns and lines the pages' texts reach.
QSize textExtent(const QList<Page> &pages)
{
    QSize extent;
    for (const Page &page : pages) {
        const QStringList rows = page.text().split(u'\n');
        extent.setHeight(std::max(extent.height(), int(rows.size()) - 1));
        for (const QString &row : rows)
            extent.setWidth(std::max(extent.width(), int(row.size())));
    }
    return extent;
}

// The installed Courier-metric face when there is one: the system's fixed face differs between
// machines (and its small sizes are left unhinted on some), so the page's size would too.
QFont pageFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    if (QFontInfo(font).family().compare(font.family(), Qt::CaseInsensitive) != 0)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}
} // namespace

PreviewForm::PreviewForm(const QList<Page> &pages, int columns, int lines, QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_VisualizaImpressao")), m_pages(pages)
{
    setCaption(QStringLiteral("Visualização da impressão"));
    M_Pagina = new ui::Memo(this, QStringLiteral("M_Pagina"));
    M_Pagina->setReadOnly(true);
    M_Pagina->setWordWrap(false);
    L_Pagina = new ui::Label(this, QStringLiteral("L_Pagina"));
    B_Anterior = new ui::Button(this, QStringLiteral("B_Anterior"), QStringLiteral("&Anterior"));
    B_Proxima = new ui::Button(this, QStringLiteral("B_Proxima"), QStringLiteral("&Próxima"));
    B_Imprimir = new ui::Button(this, QStringLiteral("B_Imprimir"), QStringLiteral("&Imprimir"));
    B_Imprimir->setModalResult(ui::ModalResult::Ok);
    B_Fechar = new ui::Button(this, QStringLiteral("B_Fechar"), QStringLiteral("&Fechar"));
    B_Fechar->setModalResult(ui::ModalResult::Cancel);
    // Esc closes it from any of its controls.
    setKeyPreview(true);
    onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape) {
            key = 0;
            B_Fechar->click();
        }
    };

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Anterior);
    buttons->addWidget(B_Proxima);
    buttons->addWidget(L_Pagina);
    buttons->addStretch();
    buttons->addWidget(B_Imprimir);
    buttons->addWidget(B_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(M_Pagina, 1);
    layout->addLayout(buttons);

    // The whole page, every line and column placed; the font smaller while the screen has no
    // room for it at its size.
    const QSize extent = textExtent(pages);
    const int pageColumns = std::max({columns, extent.width(), 1});
    const int pageLines = std::max({lines, extent.height(), 1});
    const QMargins margins = layout->contentsMargins();
    const int frame = 2 * M_Pagina->frameWidth();
    const int around =
        buttons->sizeHint().height() + layout->spacing() + margins.top() + margins.bottom();
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen *screen = this->screen())
        room = screen->availableGeometry().size() -
               QSize(kScreenMargin + margins.left() + margins.right(), kScreenMargin + around);
    QFont font = pageFont();
    // A full page at a font's size. The memo lays a line out a little taller and wider than the
    // font's metrics say: a pixel more a line and a few columns more, so no scroll bar shows for
    // a page that fits.
    const QString row(pageColumns + 4, u'0');
    const int textMargin = 2 * int(M_Pagina->document()->documentMargin()) + frame;
    const auto pageSize = [&](const QFont &f) {
        const QFontMetricsF metrics(f);
        const int line = int(std::ceil(metrics.lineSpacing())) + 1;
        return QSize(int(std::ceil(metrics.horizontalAdvance(row))) + textMargin + 1,
                     line * pageLines + textMargin);
    };
    for (int pixels = QFontInfo(font).pixelSize();
         pixels > kLeastPixels &&
         (pageSize(font).width() > room.width() || pageSize(font).height() > room.height());) {
        font.setPixelSize(--pixels);
    }
    M_Pagina->setFont(font);
    const QFontMetrics metrics(font);
    const QSize page = pageSize(font).boundedTo(room);
    M_Pagina->setMinimumSize(metrics.horizontalAdvance(QString(kLeastColumns, u'0')) + textMargin,
                             metrics.lineSpacing() * kLeastLines + textMargin);

    B_Anterior->onClick = [this] { showPage(m_page - 1); };
    B_Proxima->onClick = [this] { showPage(m_page + 1); };
    showPage(0);
    resize(page.width() + margins.left() + margins.right(), page.height() + around);
}

void PreviewForm::showPage(int index)
{
    const int count = std::max(int(m_pages.size()), 1);
    m_page = std::clamp(index, 0, count - 1);
    QString text = m_pages.value(m_page).text();
    if (text.endsWith(u'\n'))
        text.chop(1);
    M_Pagina->setText(text);
    L_Pagina->setCaption(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(count));
    B_Anterior->setEnabled(m_page > 0);
    B_Proxima->setEnabled(m_page < count - 1);
}

bool showPreviewDialog(Printer &printer, const QList<Page> &pages)
{
    PreviewForm form(pages, printer.columns(), printer.lines(), ui::activeOwner());
    return form.showModal() == ui::ModalResult::Ok;
}

void installPreviewDialog()
{
    Printer::setDefaultPreviewDialog(showPreviewDialog);
}

} // namespace dotmatrix
