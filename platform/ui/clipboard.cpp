/*
 * Keeps one process-wide clipboard in a function-local static, created on first use and
 * replaceable at run time.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ui {

namespace {

class SystemClipboard : public Clipboard
{
public:
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
};

std::shared_ptr<Clipboard> &installed()
{
    static std::shared_ptr<Clipboard> board = std::make_shared<SystemClipboard>();
    return board;
}

} // namespace

Clipboard &clipboard()
{
    return *installed();
}

std::shared_ptr<Clipboard> setClipboard(std::shared_ptr<Clipboard> board)
{
    // Null never gets stored, so clipboard() can dereference without a check.
    if (!board)
        board = std::make_shared<SystemClipboard>();
    // The caller takes over the old board; references to it last only while an owner remains.
    return std::exchange(installed(), std::move(board));
}

} // namespace ui
