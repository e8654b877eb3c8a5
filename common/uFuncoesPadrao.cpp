/*
 * Shared helpers for the screens: text cleanup, per-character key filters that can be attached to
 * a field, filling combo boxes and lists from a query, the required-field check, look-ups on the
 * main connection and the permission check. Every refused key goes through one replaceable beep
 * held in a function-local static, so defineBipe and all the filters share it. instalaFiltroTecla
 * wraps a key filter in an event filter owned by the field, which swallows or rewrites key presses
 * and resends a rewritten one to the same field. ValidaCamposObrigatorios walks only a container's
 * direct children in tab order and relies on the mark set by marcaObrigatorio.
 */
#include "common/uFuncoesPadrao.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "common/StringGrid.h"
#include "common/Teclado.h"
#include "data/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace trevalia {

namespace {

// Backspace arrives as this control character in QKeyEvent::text(), so the filters can treat it as
// an ordinary key.
constexpr QChar kBackspace(8);

Bipe &bipeAtual()
{
    // Created on first use and kept for the program's life; defineBipe swaps it, and the default
    // rings the platform beep.
    static Bipe bipe = [] {
        QApplication::beep();
    };
    return bipe;
}

void bipa()
{
    // An empty function, stored by defineBipe with an empty Bipe, silences refused keys instead of
    // throwing std::bad_function_call.
    if (bipeAtual())
        bipeAtual()();
}

// ASCII 0-9 only; QChar::isDigit would also accept digits of other scripts.
bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Watches one field and passes every typed character through its key filter.
class FiltroTeclaCampo : public QObject
{
public:
    // Parenting to the field ties the filter's lifetime to it, so deleting either one removes the
    // filter.
    FiltroTeclaCampo(QWidget *campo, FiltroTecla filtro)
        : QObject(campo), m_filtro(std::move(filtro))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // m_reenviando lets the rewritten event sent below pass straight through instead of being
        // filtered a second time.
        if (event->type() != QEvent::KeyPress || m_reenviando || !m_filtro)
            return false;
        auto *tecla = static_cast<QKeyEvent *>(event);
        const QString texto = tecla->text();
        // Presses with no text (arrows, function keys) or with several characters are not
        // filtered.
        if (texto.size() != 1)
            return false;
        const QChar original = texto.at(0);
        // Enter, Esc, Tab, Delete and Ctrl shortcuts keep their meaning in the field.
        if (original != kBackspace && original.category() == QChar::Other_Control)
            return false;
        QChar c = original;
        m_filtro(c);
        // Unchanged key: the original event goes on to the field.
        if (c == original)
            return false;
        // QChar(0) means refused; consuming the event keeps it from the field.
        if (c.isNull())
            return true;
        // The new event gets a matching key code: a "." turned into "," by FiltraTeclaDecimal is
        // resent as Qt::Key_Comma with text ",", and Backspace keeps Qt::Key_Backspace so the
        // field still deletes.
        const int codigo = c == kBackspace ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent trocada(QEvent::KeyPress, codigo, tecla->modifiers(), QString(c),
                          tecla->isAutoRepeat(), ushort(tecla->count()));
        m_reenviando = true;
        // Delivered synchronously to the same object; the original is then consumed.
        QCoreApplication::sendEvent(obj, &trocada);
        m_reenviando = false;
        return true;
    }

private:
    FiltroTecla m_filtro;
    bool m_reenviando = false;
};

// The container's own child widgets, in tab order (Qt's focus chain, creation order unless a
// screen reorders it).
QList<QWidget *> filhosEmOrdemDeTab(QWidget *container)
{
    QList<QWidget *> filhos;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Windows parented to the container, such as dialogs, are not fields of it.
        if (w && !w->isWindow())
            filhos << w;
    }
    QList<QWidget *> ordem;
    // The focus chain runs through the whole window, so only direct children are kept, and the
    // walk stops once every child has been seen.
    for (QWidget *w = container->nextInFocusChain(); w && w != container;
         w = w->nextInFocusChain()) {
        if (w->parentWidget() == container && !ordem.contains(w))
            ordem << w;
        if (ordem.size() == filhos.size())
            break;
    }
    // Children the chain did not reach are appended in creation order, so none is skipped.
    for (QWidget *w : filhos)
        if (!ordem.contains(w))
            ordem << w;
    return ordem;
}

// examinado tells the caller whether the widget kind could be judged; other kinds are never
// reported empty.
bool campoVazio(QWidget *w, bool &examinado)
{
    examinado = true;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (e->inputMask().isEmpty())
            return e->text().isEmpty();
        // A masked field reads back its separators even when nothing was typed in it.
        QLineEdit limpo;
        limpo.setInputMask(e->inputMask());
        // With a date mask such as "99/99/9999", an untouched field reads back "//"; a fresh edit
        // with the same mask gives exactly that empty reading.
        return e->text() == limpo.text();
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText().isEmpty();
    if (auto *m = qobject_cast<QTextEdit *>(w))
        return m->toPlainText().isEmpty();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText().isEmpty();
    // A list counts as filled only when some item is selected.
    if (auto *l = qobject_cast<QListWidget *>(w))
        return l->selectedItems().isEmpty();
    examinado = false;
    return false;
}

} // namespace

QString SoNumeros(const QString &texto)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto)
        if (digito(c))
            out += c;
    return out;
}

QString RemoveTexto(const QString &texto, const QString &parte)
{
    // An empty part would be found at every position and the loop below would never end.
    if (parte.isEmpty())
        return texto;
    // Searching again from the start after each deletion also removes occurrences that the
    // deletion itself brings together.
    QString out = texto;
    // Example: removing "ab" from "aabb" leaves "ab" after the first pass, which the next search
    // removes too, giving "".
    for (qsizetype i = out.indexOf(parte); i >= 0; i = out.indexOf(parte))
        out.remove(i, parte.size());
    return out;
}

void FiltraTeclaDecimal(QChar &key)
{
    // Converted before the check, so a typed point is accepted as the decimal comma.
    if (key == QLatin1Char('.'))
        key = QLatin1Char(',');
    // Each character is judged alone: "-" or "," are accepted anywhere, however many times.
    if (digito(key) || key == kBackspace || key == QLatin1Char(',') || key == QLatin1Char('-'))
        return;
    key = QChar(0);
    bipa();
}

void FiltraTeclaInteiro(QChar &key)
{
    if (digito(key) || key == kBackspace)
        return;
    key = QChar(0);
    bipa();
}

void BloqueiaNumeros(QChar &key)
{
    if (digito(key))
        key = QChar(0);
}

Bipe defineBipe(Bipe bipe)
{
    // The old beep is moved out before the new one is stored, so the caller can put it back with
    // another defineBipe.
    Bipe anterior = std::move(bipeAtual());
    bipeAtual() = std::move(bipe);
    return anterior;
}

QObject *instalaFiltroTecla(QWidget *campo, FiltroTecla filtro)
{
    return new FiltroTeclaCampo(campo, std::move(filtro));
}

bool PreencheLista(data::Query &query, QWidget *lista)
{
    auto *combo = qobject_cast<QComboBox *>(lista);
    auto *listBox = qobject_cast<QListWidget *>(lista);
    if (!combo && !listBox)
        return false;
    // Read before clear(), which empties the combo's edit text.
    const QString digitado = combo ? combo->currentText() : QString();
    if (combo)
        combo->clear();
    else
        listBox->clear();

    query.open();
    const bool temLinhas = !query.eof();
    if (temLinhas) {
        // Only the first column is listed, whatever else the query selects.
        const QString coluna = query.fieldNames().value(0);
        QStringList itens;
        // recordCount only sizes the reservation.
        itens.reserve(query.recordCount());
        for (query.first(); !query.eof(); query.next())
            itens << query.asString(coluna);
        if (combo)
            combo->addItems(itens);
        else
            listBox->addItems(itens);
    }
    query.close();

    if (combo) {
        // Filling selects the first item; the list only offers choices, the field keeps what
        // the user had.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(digitado);
    }
    return temLinhas;
}

void marcaObrigatorio(QWidget *campo, bool sim)
{
    campo->setProperty(kPropriedadeObrigatorio, sim);
}

bool obrigatorio(const QWidget *campo)
{
    return campo && campo->property(kPropriedadeObrigatorio).toBool();
}

bool ValidaCamposObrigatorios(QWidget *container)
{
    // Enter-as-Tab is switched off so Enter closes the warning box instead of moving the focus;
    // both ways out install ProcessaMsg, whatever mode the screen had before.
    NaoProcessaMsg();
    for (QWidget *w : filhosEmOrdemDeTab(container)) {
        if (!obrigatorio(w))
            continue;
        bool examinado = false;
        // Widgets campoVazio cannot judge are skipped even when marked required.
        if (campoVazio(w, examinado) && examinado) {
            Avisa(QStringLiteral("Voçê não preencheu os campos obrigatórios!"));
            w->setFocus(Qt::OtherFocusReason);
            ProcessaMsg();
            return false;
        }
    }
    ProcessaMsg();
    return true;
}

bool UnidadeNaoFracionada(const QString &cdProduto)
{
    if (cdProduto.isEmpty())
        return false;
    // The "with (noLock)" table hints make the look-up read without waiting for locks held by
    // other transactions.
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select fracionado from unidade U with (noLock) inner join Produto P "
                            "with (noLock) on P.dsUnidade = U.dsUnidade where P.cdProduto = "
                            ":cdProduto "));
    q.setString(QStringLiteral("cdProduto"), cdProduto);
    q.open();
    // A product or unit that is not found counts as whole quantities only.
    const bool naoFracionada = q.eof() || q.asInteger(QStringLiteral("fracionado")) == 0;
    q.close();
    return naoFracionada;
}

QString PegaNomeEmpresa()
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select nmEmpresa from configuracao with (nolock)"));
    q.open();
    // Only the first row of configuracao is read.
    const QString nome = q.asString(QStringLiteral("nmEmpresa"));
    q.close();
    return nome;
}

QString VerificaAcesso(const QString &tag, const QString &operacao)
{
    using Coluna = QString LinhaPermissao::*;
    Coluna coluna = nullptr;
    // "0" asks only whether the tag is present; an unknown code leaves coluna null, so no row
    // grants it and the answer is "N".
    const bool soTag = operacao == QLatin1String("0");
    if (operacao == QLatin1String("N"))
        coluna = &LinhaPermissao::incluir;
    else if (operacao == QLatin1String("A"))
        coluna = &LinhaPermissao::alterar;
    else if (operacao == QLatin1String("E"))
        coluna = &LinhaPermissao::excluir;
    else if (operacao == QLatin1String("V"))
        coluna = &LinhaPermissao::visualizar;
    else if (operacao == QLatin1String("I"))
        coluna = &LinhaPermissao::imprimir;
    else if (operacao == QLatin1String("B"))
        coluna = &LinhaPermissao::baixa;

    // Several rows may carry the same tag; any one granting the operation is enough.
    bool permitido = false;
    for (const LinhaPermissao &linha : Sessao().vPermissoes) {
        if (linha.tag != tag)
            continue;
        // A column grants the operation only when it holds exactly "X".
        if (soTag || (coluna && linha.*coluna == QLatin1String("X")))
            permitido = true;
    }
    if (permitido)
        return QStringLiteral("S");
    // Every refusal shows this message before answering "N".
    Informa(QStringLiteral("Acesso Negado!"));
    return QStringLiteral("N");
}

void LimpaGrade(TStringGrid *grade)
{
    // Row 0 holds the titles and is kept; rows from 1 on are cleared, then the count is cut to
    // two, leaving row 1 empty.
    for (int r = 1; r < grade->RowCount(); ++r)
        grade->ClearRow(r);
    grade->setRowCount(2);
}

} // namespace trevalia
