/*
 * Collects texts on a list of pages and, when the document is closed, renders them as a text grid
 * or as printer codes for a file or a queue. open() starts the list with one page, so place() can
 * rely on a last page; printing and newPage() throw without an open document. close() trims and
 * previews a copy of the pages before send() delivers them. The default dialogs are copied by the
 * constructor, so changing them later does not reach existing printers.
 */
#include "printer.h"

#include "platform/os/desktopfiles.h"
#include "platform/os/replacingfile.h"

#include "error.h"
#include "rawjob.h"

#include <algorithm>

namespace dotmatrix {

namespace {
// A function-local static is built on first use, so a default can be registered even during static
// initialisation.
Printer::SetupDialog &defaultSetupDialog()
{
    static Printer::SetupDialog dialog;
    return dialog;
}

Printer::PreviewDialog &defaultPreviewDialog()
{
    static Printer::PreviewDialog dialog;
    return dialog;
}

// Form feeds go between pages only: three pages give two. This differs from rawJob(), which also
// ends the last page with one.
QString textOf(const QList<Page> &pages)
{
    QString text;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += u'\f';
        pages.at(i).appendText(text);
    }
    return text;
}
} // namespace

Printer::Printer(QObject *owner)
    : QObject(owner), m_setupDialog(defaultSetupDialog()), m_previewDialog(defaultPreviewDialog())
{}

void Printer::setDefaultSetupDialog(SetupDialog dialog)
{
    defaultSetupDialog() = std::move(dialog);
}

void Printer::setDefaultPreviewDialog(PreviewDialog dialog)
{
    defaultPreviewDialog() = std::move(dialog);
}

void Printer::setOutputFile(const QString &path, FileFormat format)
{
    m_destination = Destination::File;
    m_outputFile = path;
    m_fileFormat = format;
}

void Printer::setOutputQueue(const QString &queue)
{
    // The output file and its format stay stored, as the queue name does in setOutputFile();
    // m_destination alone decides which is used.
    m_destination = Destination::Queue;
    m_outputQueue = queue;
}

bool Printer::open()
{
    m_pages = {Page()};
    m_open = true;
    return true;
}

void Printer::print(int line, int column, const QString &text)
{
    place(line, column, text, {});
}

void Printer::print(int line, int column, const QString &text, FontAttributes attributes)
{
    place(line, column, text, attributes);
}

void Printer::place(int line, int column, const QString &text, FontAttributes attributes)
{
    if (!m_open)
        throw Error(QStringLiteral("A impressora matricial não tem documento aberto."));
    // Page subtracts 1 from both values to index its grid, so anything below 1 would fall before
    // the start. There is no upper check against m_lines or m_columns.
    if (line < 1 || column < 1)
        throw Error(QStringLiteral("Posição de impressão inválida: linha %1, coluna %2.")
                        .arg(line)
                        .arg(column));
    m_pages.last().place({line, column, text, attributes});
}

void Printer::newPage()
{
    if (!m_open)
        throw Error(QStringLiteral("A impressora matricial não tem documento aberto."));
    m_pages.append(Page());
}

bool Printer::setup()
{
    return m_setupDialog ? m_setupDialog(*this) : true;
}

QString Printer::documentText() const
{
    return textOf(m_pages);
}

QByteArray Printer::rawDocument() const
{
    return rawOf(m_pages);
}

// Settings are read when the job is rendered, not when texts are placed: a pitch changed just
// before close() applies to the whole document. The column count is not passed on.
QByteArray Printer::rawOf(const QList<Page> &pages) const
{
    return rawJob(pages, {m_pitch, m_lineSpacing, m_lines, m_transliteratesAccents});
}

void Printer::send(const QList<Page> &pages) const
{
    switch (m_destination) {
    // Returning normally makes close() count the document as sent.
    case Destination::None:
        return;
    case Destination::Queue:
        // A queue gets the printer's codes whatever m_fileFormat says.
        if (!os::desktopFiles().printRaw(m_outputQueue, rawOf(pages)))
            throw Error(m_outputQueue.isEmpty()
                            ? QStringLiteral("A fila de impressão padrão não aceitou a impressão.")
                            : QStringLiteral("A fila de impressão \"%1\" não aceitou a impressão.")
                                  .arg(m_outputQueue));
        return;
    case Destination::File:
        break;
    }
    if (m_outputFile.isEmpty())
        throw Error(QStringLiteral("A impressora matricial não tem saída configurada."));
    const QByteArray bytes =
        m_fileFormat == FileFormat::Raw ? rawOf(pages) : textOf(pages).toUtf8();
    os::ReplacingFile file(m_outputFile);
    // The order matters: commit() is reached only after a successful open and write, so a failed
    // write never replaces the target.
    if (!file.open() || file.device().write(bytes) < 0 || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar a impressão no arquivo \"%1\": %2")
                        .arg(m_outputFile, file.errorString().isEmpty()
                                               ? file.device().errorString()
                                               : file.errorString()));
}

bool Printer::close()
{
    if (!m_open)
        return false;
    // A document on which nothing was placed feeds no blank form.
    if (std::all_of(m_pages.cbegin(), m_pages.cend(), [](const Page &p) { return p.isEmpty(); })) {
        m_open = false;
        return true;
    }
    // The layouts end every page with a page break, also the last one.
    QList<Page> pages = m_pages;
    // Drops one empty page at most. Two filled pages and a final newPage() make three, of which
    // two are sent; blank pages further up stay and feed a form.
    if (pages.size() > 1 && pages.last().isEmpty())
        pages.removeLast();
    if (m_preview && m_previewDialog && !m_previewDialog(*this, pages)) {
        // Closed without printing: nothing goes out.
        m_pages = std::move(pages);
        m_open = false;
        return true;
    }
    // send() may throw, so the members change only after it returns. On failure the document is
    // still open with its pages complete, and close() can be called again.
    send(pages);
    m_pages = std::move(pages);
    m_open = false;
    ++m_documentsSent;
    return true;
}

} // namespace dotmatrix
