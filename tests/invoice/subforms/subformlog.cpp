/*
 * Wraps a sub-form's registered factory so that the caller's log, which must outlive the forms,
 * gets "+name" on creation and "-name" on destruction; with fail set, the factory throws instead.
 */
#include "subformlog.h"

#include <platform/ui/form.h>

#include <stdexcept>

namespace subformstest {

void logSubForm(header::SubForm which, std::vector<QString> &log, bool fail)
{
    // Fetched before the wrapper replaces it, so the lambda calls the earlier factory, not itself.
    header::SubFormFactory inner = header::subFormFactory(which);
    header::registerSubFormFactory(
        which, [inner, &log, fail](header::HeaderContext &context) -> header::SubFormServices * {
            if (fail)
                throw std::runtime_error("falhou");
            header::SubFormServices *s = inner(context);
            const QString name = s->form()->objectName();
            log.push_back(QStringLiteral("+") + name);
            QObject::connect(s->form(), &QObject::destroyed,
                             [&log, name] { log.push_back(QStringLiteral("-") + name); });
            return s;
        });
}

} // namespace subformstest
