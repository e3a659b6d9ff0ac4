#include "previewdialog.h"

#include <platform/dotmatrix/printer.h>
#include <platform/ui/button.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace dotmatrix {

namespace {
// Lines of a page the window shows without scrolling, and the room it leaves on the screen.
constexpr int kVisibleLines = 40;
constexpr int kScreenMargin = 80;
// What it keeps when the user makes it smaller.
constexpr int kLeastColumns = 40;
constexpr int kLeastLines = 10;
} // namespace

PreviewForm::PreviewForm(const QList<Page> &pages, int columns, QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_VisualizaImpressao")), m_pages(pages)
{
    setCaption(QStringLiteral("Visualização da impressão"));
    M_Pagina = new ui::Memo(this, QStringLiteral("M_Pagina"));
    M_Pagina->setReadOnly(true);
    M_Pagina->setWordWrap(false);
    M_Pagina->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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

    // The page's columns and a page's worth of lines, as far as the screen has room.
    const QFontMetrics metrics(M_Pagina->font());
    const int frame = 2 * M_Pagina->frameWidth() + 2 * int(M_Pagina->document()->documentMargin());
    int width = metrics.horizontalAdvance(QString(std::max(columns, 1), u'0')) + frame +
                M_Pagina->verticalScrollBar()->sizeHint().width();
    int height = metrics.lineSpacing() * kVisibleLines + frame +
                 M_Pagina->horizontalScrollBar()->sizeHint().height();
    if (const QScreen *screen = this->screen()) {
        width = std::min(width, screen->availableGeometry().width() - kScreenMargin);
        height = std::min(height, screen->availableGeometry().height() - 3 * kScreenMargin);
    }
    M_Pagina->setMinimumSize(metrics.horizontalAdvance(QString(kLeastColumns, u'0')) + frame,
                             metrics.lineSpacing() * kLeastLines + frame);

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

    B_Anterior->onClick = [this] { showPage(m_page - 1); };
    B_Proxima->onClick = [this] { showPage(m_page + 1); };
    showPage(0);
    resize(width + 2 * layout->contentsMargins().left(),
           height + buttons->sizeHint().height() + 3 * layout->contentsMargins().top());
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
    PreviewForm form(pages, printer.columns(), ui::activeOwner());
    return form.showModal() == ui::ModalResult::Ok;
}

void installPreviewDialog()
{
    Printer::setDefaultPreviewDialog(showPreviewDialog);
}

} // namespace dotmatrix
