#pragma once

// The firm-specific dot-matrix layouts of an incoming invoice. Each prints the invoice of key on
// the printer component it is given; owner owns the queries the layout creates.

class QObject;

namespace dotmatrix {
class Printer;
}

void ImprimeNotaEntradaBravonel(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaCelmira(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaDantova(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaErvila(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaFostena(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaGaldrino(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaHurteloCP(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstroviPelvora(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstroviQuembro(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstroviSorvane(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstroviRestila(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstroviContinuo(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaIstrovi(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaJalvenaNovo(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaJalvena(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaKormivaLorvalde(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaMestrune(QObject *owner, dotmatrix::Printer *printer, double key);
void ImprimeNotaEntradaNolvaria(QObject *owner, dotmatrix::Printer *printer, double key);
/// Company 3's form of the Galdrino and Ervila layouts; no export reaches it.
void ImprimeNotaEntradaOpravel(QObject *owner, dotmatrix::Printer *printer, double key);
