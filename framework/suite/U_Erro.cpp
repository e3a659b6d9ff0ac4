/*
 * Turns an exception that reaches the application handler into a frameless modal box. The handler
 * passes it to Translate, which has the database map the technical message to a user text, fits
 * the box to that text and shows it. A message containing "CTB_ONLINE" takes another path: the
 * inconsistencies are recorded, listed in their own form if there are any, and then wiped. The
 * background is a painted picture that depends on the box's size and the button's position, so it
 * is painted again after each new layout.
 */
#include <framework/suite/U_Erro.h>

#include <framework/forms/formframe.h>
#include <framework/suite/U_ProcessarContabilizacaoInconsistencia.h>

#include <shell/U_Library.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/clipboard.h>
#include <platform/ui/guard.h>
#include <platform/ui/image.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Throws instead of returning null, so mostraInconsistenciasContabeis can use the reference
// without a check.
db::Database &dataBase()
{
    db::Database *database = db::Database::byName(QStringLiteral("Data_Base"));
    if (!database)
        throw db::UsageError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado."));
    return *database;
}

} // namespace

TF_Erro::TF_Erro(QWidget *owner) : ui::Form(owner, QStringLiteral("F_Erro"))
{
    setCaption(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    framework::centreOnScreen(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // Created first because Qt stacks later siblings above earlier ones: the picture fills the
    // whole client area and would otherwise cover the memo and the button.
    Image1 = new ui::Image(this, QStringLiteral("Image1"));
    Image1->setAlign(ui::Align::Client);
    Image1->setStretch(true);
    Image2 = new ui::Image(this, QStringLiteral("Image2"));
    Image2->setBounds(16, 16, 48, 48);
    Image2->setPicture(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                                  QKeySequence(Qt::Key_Return));

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(80, 16, 383, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFontColor(ui::clNavy);
    ui::setPopupMenu(Memo1, PopupMenu1);

    // A button as in every other box of the screens, not a flat caption.
    SpeedButton1 = new ui::SpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(false);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setBounds(383, 168, 80, 25);

    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    Fechar1->onClick = [this] { SpeedButton1Click(); };
    Copiarinformaestcnicas1->onClick = [this] { Copiarinformaestcnicas1Click(); };
    onShow = [this] { Memo1->setFocus(); };
    // Has to come after the controls are built, as pintaFundo reads the position of SpeedButton1
    // and sets the picture of Image1.
    pintaFundo();
}

void TF_Erro::pintaFundo()
{
    // Without a window frame a white box over a white grid does not read as a dialog: the
    // picture gives it a border, a heading stripe and the button band of the other boxes.
    QPixmap fundo(size());
    fundo.fill(Qt::white);
    QPainter p(&fundo);
    // The band begins 10 pixels above the button and runs to the bottom edge. With the
    // constructor's layout that is 168 - 10 = 158, which leaves a band of 50 pixels in a box 208
    // high.
    const int banda = SpeedButton1->y() - 10;
    p.fillRect(QRect(0, banda, width(), height() - banda), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QColor(0xd9, 0xd9, 0xd9));
    p.drawLine(0, banda, width() - 1, banda);
    p.fillRect(QRect(0, 0, width(), 4), QColor(0x1f, 0x4e, 0x79));
    p.setPen(QColor(0x5b, 0x6b, 0x80));
    // One less each way, since a one-pixel outline reaches one pixel past the rectangle's size; at
    // full size the right and bottom edges would fall outside the pixmap.
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    p.end();
    Image1->setPicture(fundo);
}

void TF_Erro::SpeedButton1Click()
{
    setModalResult(ui::ModalResult::Ok);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    ui::clipboard().setText(QStringLiteral("****** Mensagem Exibida ******\n") + Memo1->text() +
                            QStringLiteral("\n\n****** Mensagem Técnica ******\n") +
                            sMensagemTecnica);
}

void TF_Erro::Translate(QObject *, std::exception_ptr E)
{
    const QString mensagem = ui::exceptionMessage(E);
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) {
        mostraInconsistenciasContabeis();
        return;
    }
    // Kept for Copiarinformaestcnicas1Click, because the memo receives only the database's wording
    // and the original text would be lost.
    sMensagemTecnica = mensagem;
    db::Query q(this);
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select pkg_erro.mensagem_erro(:1) mensagem from dual"));
    q.paramByName(QStringLiteral("1")).setAsString(mensagem);
    q.open();
    Memo1->setText(q.fieldByName(QStringLiteral("mensagem")).asString());
    ajustaAoTexto();
    showModal();
}

void TF_Erro::ajustaAoTexto()
{
    // As high as the text needs (a few lines usually), between the icon's height and a third of
    // the screen; a longer text scrolls in the memo.
    constexpr int margin = 16, gap = 12, iconHeight = 48;
    // The memo's frame plus 4 pixels on each side: taken off the width in which the text wraps,
    // then added to the height it needs.
    const int frame = 2 * (Memo1->frameWidth() + 4);
    const QRect needed = Memo1->fontMetrics().boundingRect(QRect(0, 0, Memo1->width() - frame, 0),
                                                           Qt::TextWordWrap, Memo1->text());
    // 300 applies only when the form has no screen. The max with iconHeight keeps the upper bound
    // from dropping below the lower one, which std::clamp requires.
    int limit = 300;
    if (const QScreen *s = screen())
        limit = std::max(iconHeight, s->availableGeometry().height() / 3);
    const int memo = std::clamp(needed.height() + frame, iconHeight, limit);
    Memo1->setBounds(Memo1->x(), margin, Memo1->width(), memo);
    const int buttonTop = margin + memo + gap;
    SpeedButton1->setBounds(SpeedButton1->x(), buttonTop, SpeedButton1->width(),
                            SpeedButton1->height());
    setFixedSize(width(), buttonTop + SpeedButton1->height() + gap);
    pintaFundo();
}

void TF_Erro::mostraInconsistenciasContabeis()
{
    db::Database &database = dataBase();
    database.runBlock(QStringLiteral("CALL pkg_inconsistencia_contabil.grava_inconsistencia()"));
    // Run on both ways out, after the form is gone, so that the recorded rows do not show up again
    // with the next error.
    const auto zera = [&database] {
        database.runBlock(QStringLiteral("CALL pkg_inconsistencia_contabil.zera_inconsistencia(); "
                                         "DELETE FROM NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    };
    try {
        F_ProcessarContabilizacaoInconsistencia =
            ui::createForm<TF_ProcessarContabilizacaoInconsistencia>(shell::application());
        // Closed first so that open runs the query again and reads the rows grava_inconsistencia
        // has just written.
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->close();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->open();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->isEmpty())
            F_ProcessarContabilizacaoInconsistencia->showModal();
    } catch (...) {
        // createForm may throw before the pointer is assigned, hence the test. The cleanup runs
        // before the rethrow, so the caller still gets the original exception unless the cleanup
        // itself fails.
        if (F_ProcessarContabilizacaoInconsistencia)
            F_ProcessarContabilizacaoInconsistencia->release();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        zera();
        throw;
    }
    F_ProcessarContabilizacaoInconsistencia->release();
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    zera();
}

void installErrorDialog(QObject *const *instance)
{
    // Captures the address of the pointer, not the dialog, so each exception sees the value of
    // that moment. The pointer variable must therefore outlive the handler.
    ui::setApplicationExceptionHandler([instance](QObject *sender, std::exception_ptr error) {
        auto *erro = qobject_cast<TF_Erro *>(*instance);
        if (!erro)
            std::rethrow_exception(error);
        erro->Translate(sender, error);
    });
}
