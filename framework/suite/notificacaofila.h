#pragma once

#include <QList>

class TNotificacoes;

/// Queues each notification as a NORVA.NOTIFICACAO row with its attachments as
/// NORVA.NOTIFICACAO_ANEXO rows, on "Data_Base". Each notification is one unit of work: it and
/// its attachments are committed together, or nothing of it stays. A failure shows its message
/// and the next notification is still written. True only when every notification was written
/// (False for an empty list).
bool gravaNotificacoes(const QList<TNotificacoes *> &lista);
