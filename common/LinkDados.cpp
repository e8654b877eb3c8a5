/*
 * Builds a dialog that edits a connection string for one of two backends: SQL Server fields on one
 * stacked page and a SQLite store file on the other, switched by the provider combo. The
 * constructor parses the initial string once to prefill both pages. connectionString() rebuilds
 * the result from the fields, and testaConexao opens and closes a connection on that result.
 * PromptDataSource runs the dialog modally with Enter-as-Tab suspended, unless
 * definePromptDataSource has registered a replacement, which is kept in a function-local static.
 */
#include "common/LinkDados.h"

#include "common/Teclado.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevalia {

namespace {
// Holds the replacement prompt. It stays empty until definePromptDataSource sets it, so
// PromptDataSource falls through to the real dialog.
std::function<QString(QWidget *, const QString &)> &prompt()
{
    static std::function<QString(QWidget *, const QString &)> fn;
    return fn;
}
} // namespace

TFrmLinkDados::TFrmLinkDados(const QString &inicial, QWidget *parent)
    : QDialog(parent), m_inicial(inicial)
{
    setWindowTitle(QStringLiteral("Propriedades de vinculação de dados"));
    const data::ConnectionString cs(inicial);

    CbxProvedor = new QComboBox(this);
    CbxProvedor->addItem(QStringLiteral("Microsoft SQL Server (FreeTDS)"));
    CbxProvedor->addItem(QStringLiteral("Arquivo da loja (SQLite)"));
    // The combo order must match the page order in m_paginas (0 for the server fields, 1 for the
    // file). The page switch and connectionString() both rely on that index.
    CbxProvedor->setCurrentIndex(cs.backend() == data::Backend::Sqlite ? 1 : 0);

    m_paginas = new QStackedWidget(this);
    auto *sql = new QWidget;
    auto *fs = new QFormLayout(sql);
    // A SQLite string keeps its file path under Data Source, so the server field starts empty for
    // it and the path goes to the file page instead.
    EdtServidor = new QLineEdit(cs.backend() == data::Backend::Sqlite
                                    ? QString()
                                    : cs.value(QStringLiteral("Data Source")));
    EdtServidor->setPlaceholderText(QStringLiteral("servidor\\instância ou servidor,porta"));
    EdtCatalogo = new QLineEdit(cs.value(QStringLiteral("Initial Catalog")));
    EdtUsuario = new QLineEdit(cs.value(QStringLiteral("User ID")));
    EdtSenha = new QLineEdit(cs.value(QStringLiteral("Password")));
    EdtSenha->setEchoMode(QLineEdit::Password);
    fs->addRow(QStringLiteral("Servidor:"), EdtServidor);
    fs->addRow(QStringLiteral("Banco de dados:"), EdtCatalogo);
    fs->addRow(QStringLiteral("Usuário:"), EdtUsuario);
    fs->addRow(QStringLiteral("Senha:"), EdtSenha);
    m_paginas->addWidget(sql);

    auto *arq = new QWidget;
    auto *fa = new QHBoxLayout(arq);
    EdtArquivo = new QLineEdit(cs.backend() == data::Backend::Sqlite
                                   ? cs.value(QStringLiteral("Data Source"))
                                   : QString());
    auto *procura = new QToolButton;
    procura->setText(QStringLiteral("..."));
    fa->addWidget(new QLabel(QStringLiteral("Arquivo:")));
    fa->addWidget(EdtArquivo, 1);
    fa->addWidget(procura);
    m_paginas->addWidget(arq);
    m_paginas->setCurrentIndex(CbxProvedor->currentIndex());
    connect(CbxProvedor, &QComboBox::currentIndexChanged, m_paginas,
            &QStackedWidget::setCurrentIndex);
    connect(procura, &QToolButton::clicked, this, [this] {
        // A save dialog lets the user name a new store file, and DontConfirmOverwrite stops it
        // warning when an existing store is picked. Cancelling returns an empty name, which leaves
        // the field as it was.
        const QString f = QFileDialog::getSaveFileName(
            this, QStringLiteral("Arquivo da loja"), EdtArquivo->text(),
            QStringLiteral("Loja (*.db);;Todos (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
        if (!f.isEmpty())
            EdtArquivo->setText(f);
    });

    LblResultado = new QLabel(this);
    LblResultado->setWordWrap(true);
    auto *testar = new QPushButton(QStringLiteral("Testar conexão"), this);
    connect(testar, &QPushButton::clicked, this, &TFrmLinkDados::testaConexao);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *v = new QVBoxLayout(this);
    auto *linha = new QFormLayout;
    linha->addRow(QStringLiteral("Provedor:"), CbxProvedor);
    v->addLayout(linha);
    v->addWidget(m_paginas);
    v->addWidget(testar, 0, Qt::AlignLeft);
    v->addWidget(LblResultado);
    v->addWidget(botoes);
    resize(480, 300);
}

// Index 1 yields a SQLite string for the trimmed path. Otherwise the initial string is the base,
// so keys other than the four edited ones survive. The password is written untrimmed, while the
// other three fields are trimmed.
QString TFrmLinkDados::connectionString() const
{
    if (CbxProvedor->currentIndex() == 1)
        return data::ConnectionString::sqliteFor(EdtArquivo->text().trimmed());
    data::ConnectionString cs(m_inicial);
    // For example, an initial SQLite string has its file path under Data Source. It is replaced by
    // the server template, so no SQLite keys leak into the SQL Server result.
    if (cs.backend() == data::Backend::Sqlite || !cs.contains(QStringLiteral("Provider")))
        cs = data::ConnectionString(
            QStringLiteral("Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
                           "Initial Catalog=;Data Source="));
    cs.setValue(QStringLiteral("Password"), EdtSenha->text());
    cs.setValue(QStringLiteral("User ID"), EdtUsuario->text().trimmed());
    cs.setValue(QStringLiteral("Initial Catalog"), EdtCatalogo->text().trimmed());
    cs.setValue(QStringLiteral("Data Source"), EdtServidor->text().trimmed());
    return cs.toString();
}

void TFrmLinkDados::testaConexao()
{
    data::Connection c;
    // This tests the fields as they stand now, whether or not the dialog is later accepted.
    c.setConnectionString(connectionString());
    try {
        c.open();
        c.close();
        LblResultado->setText(QStringLiteral("Conexão testada com sucesso."));
    } catch (const data::DbError &e) {
        LblResultado->setText(QStringLiteral("Falha ao conectar: ") + e.message());
    }
}

QString PromptDataSource(QWidget *parent, const QString &inicial)
{
    if (prompt())
        return prompt()(parent, inicial);
    // The guard is declared before the dialog, so it is destroyed after it. Enter therefore stays
    // out of the Enter-as-Tab filter for the dialog's whole life and can reach the OK button.
    SuspendeEnterComoTab suspende;
    TFrmLinkDados dlg(inicial, parent);
    // Cancel returns the initial string unchanged.
    return dlg.exec() == QDialog::Accepted ? dlg.connectionString() : inicial;
}

void definePromptDataSource(std::function<QString(QWidget *, const QString &)> fn)
{
    // Passing an empty function restores the real dialog.
    prompt() = std::move(fn);
}

} // namespace trevalia
