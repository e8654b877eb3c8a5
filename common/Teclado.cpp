#include "common/Teclado.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace trevalia {

namespace {
bool g_enterComoTab = false;
int g_suspensoes = 0;
} // namespace

void ProcessaMsg()
{
    FiltroTeclado::instala();
    g_enterComoTab = true;
}

void NaoProcessaMsg()
{
    FiltroTeclado::instala();
    g_enterComoTab = false;
}

bool enterComoTabAtivo()
{
    return g_enterComoTab;
}

SuspendeEnterComoTab::SuspendeEnterComoTab()
{
    ++g_suspensoes;
}

SuspendeEnterComoTab::~SuspendeEnterComoTab()
{
    --g_suspensoes;
}

namespace {

class SelecaoAoEntrar : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::TabFocusReason && motivo != Qt::BacktabFocusReason &&
            motivo != Qt::ShortcutFocusReason && motivo != Qt::OtherFocusReason)
            return false;
        QLineEdit *campo = qobject_cast<QLineEdit *>(obj);
        if (auto *combo = qobject_cast<QComboBox *>(obj))
            campo = combo->lineEdit();
        if (!campo)
            return false;
        // At once, so a key already waiting (a scanner, fast typing after Enter) replaces the text
        // too; a line edit keeps the selection through its own focus handling for these reasons.
        campo->selectAll();
        if (!campo->inputMask().isEmpty()) {
            // A masked field answers Tab by putting the cursor on its first blank, after this
            // filter: select again once that is done, unless typing has begun meanwhile (keys
            // already waiting then go in at the first blank, as the field itself puts them).
            const QString texto = campo->text();
            QMetaObject::invokeMethod(
                campo,
                [campo, texto] {
                    if (campo->hasFocus() && campo->text() == texto && !campo->hasSelectedText())
                        campo->selectAll();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void instalaSelecaoAoEntrar()
{
    static QPointer<SelecaoAoEntrar> filtro;
    if (filtro || !qApp)
        return;
    filtro = new SelecaoAoEntrar(qApp);
    qApp->installEventFilter(filtro);
}

void FiltroTeclado::instala()
{
    static QPointer<FiltroTeclado> filtro;
    if (filtro || !qApp)
        return;
    filtro = new FiltroTeclado(qApp);
    qApp->installEventFilter(filtro);
}

bool FiltroTeclado::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // A date field is left by Tab like any other field; Qt would walk its day, month and year
        // instead (the arrows still move between them), and an Enter-as-Tab would never leave it.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            auto *data = qobject_cast<QDateTimeEdit *>(obj);
            if (data && data == QApplication::focusWidget() && data->parentWidget()) {
                // The parent moves the focus along the window's tab order, from this field.
                QKeyEvent tab(QEvent::KeyPress, k->key(), k->modifiers());
                QApplication::sendEvent(data->parentWidget(), &tab);
                return true;
            }
        }
    }
    if (event->type() != QEvent::KeyPress || !g_enterComoTab || g_suspensoes > 0)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Key events reach the window object and then each widget the event propagates to; act
    // once, on the widget that has the focus.
    auto *widget = qobject_cast<QWidget *>(obj);
    if (!widget || widget != QApplication::focusWidget())
        return false;
    // Like a Tab pressed right after the Enter: the field sees its Enter first.
    QPointer<QWidget> alvo(widget);
    QMetaObject::invokeMethod(
        qApp,
        [alvo] {
            QWidget *atual = QApplication::focusWidget();
            if (!atual || !g_enterComoTab)
                return;
            Q_UNUSED(alvo);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(atual, &tab);
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace trevalia
