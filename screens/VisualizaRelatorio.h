#pragma once

#include "screens/RelModelo.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace trevalia {

// A report's preview: a window of its own, not modal, holding its own copy of the report, so
// the window that asked for it may close or run another report meanwhile. Only the page on
// screen is drawn, when it is shown; printing and the PDF draw every page.
class TVisualizaRelatorio : public QWidget
{
    Q_OBJECT
public:
    explicit TVisualizaRelatorio(rel::Relatorio relatorio, QWidget *pai = nullptr);

    int pagina() const { return m_atual; } // 0-based
    int paginas() const { return int(m_paginas.size()); }
    void mostraPagina(int indice);
    // Pages drawn for the screen so far (a page shown again is drawn again).
    int paginasDesenhadas() const { return m_desenhadas; }
    const rel::Relatorio &relatorio() const { return m_relatorio; }

    void imprime();
    void salvaComoPdf();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void desenhaAtual();

    rel::Relatorio m_relatorio;
    QList<rel::Pagina> m_paginas;
    int m_atual = 0;
    int m_desenhadas = 0;
    bool m_desenhada = false;
    double m_zoom = 1.0;
    QScrollArea *m_rolagem = nullptr;
    QLabel *m_folha = nullptr;
    QLabel *m_lblPagina = nullptr;
};

} // namespace trevalia
