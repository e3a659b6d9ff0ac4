#pragma once

#include <platform/dotmatrix/page.h>
#include <platform/ui/form.h>

#include <QList>

namespace ui {
class Button;
class Label;
class Memo;
} // namespace ui

namespace dotmatrix {

class Printer;

/// The desktop's preview of a dot-matrix document: each page whole, as its text grid of the
/// page's columns and lines (or as far as its texts reach, when further) in a fixed-pitch font,
/// made smaller as far as the screen needs, one page at a time. "&Imprimir" answers Ok (the job
/// is sent); "&Fechar" and Esc answer Cancel (nothing is sent).
class PreviewForm : public ui::Form
{
    Q_OBJECT

public:
    PreviewForm(const QList<Page> &pages, int columns, int lines, QWidget *owner = nullptr);

    ui::Memo *M_Pagina;
    ui::Label *L_Pagina;
    ui::Button *B_Anterior;
    ui::Button *B_Proxima;
    ui::Button *B_Imprimir;
    ui::Button *B_Fechar;

    /// The page shown, 0-based.
    int pageIndex() const { return m_page; }

private:
    void showPage(int index);

    QList<Page> m_pages;
    int m_page = 0;
};

/// Shows the pages of printer's document; true when the user prints them.
bool showPreviewDialog(Printer &printer, const QList<Page> &pages);

/// Makes showPreviewDialog the preview of the printers created from now on in this binary.
void installPreviewDialog();

} // namespace dotmatrix
