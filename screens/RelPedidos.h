#pragma once

#include "screens/RelModelo.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace trevalia {

// What the full-page operation report takes from the workstation before it is cleared.
struct TelaRelPedidos
{
    QString titulo;       // report title of the operation
    bool credito = false; // the operation generated a customer credit
    QString status;       // movement letter; empty leaves the statements without a filter
    QString cdCliente;
    QString lancamento;
    QString total; // the screen total as shown
    QString cdVendedor, vendedor;
};

// The full-page operation report, 210 x 140 mm: the movement's customer block, its items and
// totals, shown in a print preview from which it is printed or saved as PDF.
class TfrmRelPedidos : public QObject
{
    Q_OBJECT
public:
    // Reads the store's name and address at once, as the report form always did.
    explicit TfrmRelPedidos(QObject *owner = nullptr);

    // Customer, phone, company name and items of the stored movement.
    void carrega(const TelaRelPedidos &tela);
    rel::Relatorio relatorio() const;
    // Shows the print preview (or what a test put in its place).
    void Print(QWidget *pai = nullptr);

    // Tests see the report instead of a modal preview; an empty function restores it.
    using Apresentacao = std::function<void(TfrmRelPedidos &)>;
    static Apresentacao defineApresentacao(Apresentacao apresentacao);

    // The report's labels.
    QString QRLblEmpresa, QRLblPrograma, QRLblTitulo;
    QString QrlCliente, QrlEndereco, QrlCep, QrlCidade, QrlBairro, QrlTelefone;
    QString QrlEmissao, QrlEntrada, QrlCFOP;
    QString QrlnrOrcamento, QrlObservacao, QrlVendedor, QrlTotalG;
    bool QrlReimpressaoVisivel = false; // "Gerou Crédito"
    QList<rel::Registro> itens;
};

} // namespace trevalia
