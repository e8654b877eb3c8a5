#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QLabel;
class QStackedWidget;

namespace trevalia {

// Edits an OLE DB style connection string: SQL Server (through FreeTDS) or a SQLite store file.
class TFrmLinkDados : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLinkDados(const QString &inicial, QWidget *parent = nullptr);
    QString connectionString() const;

    QComboBox *CbxProvedor = nullptr;
    QLineEdit *EdtServidor = nullptr;
    QLineEdit *EdtCatalogo = nullptr;
    QLineEdit *EdtUsuario = nullptr;
    QLineEdit *EdtSenha = nullptr;
    QLineEdit *EdtArquivo = nullptr;
    QLabel *LblResultado = nullptr;

private:
    void testaConexao();
    QString m_inicial;
    QStackedWidget *m_paginas = nullptr;
};

// Shows the dialog; returns the edited string, or the initial one when the user cancels.
// Tests replace it with definePromptDataSource.
QString PromptDataSource(QWidget *parent, const QString &inicial);
void definePromptDataSource(std::function<QString(QWidget *, const QString &)> fn);

} // namespace trevalia
