#include "Webhooks.API.Conn.h"

TConexao *Conexao = nullptr;
