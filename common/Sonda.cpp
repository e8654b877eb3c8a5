/*
 * When TREVALIA_SONDA names a file, installs an application-wide event filter and a focusChanged
 * handler that append activation and focus lines to that file. The Sonda object owns the file and
 * is parented to the application, so it lives as long as the application does. Both paths name
 * widgets through nomeNaSonda.
 */
#include "common/Sonda.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace trevalia {

namespace {

QString nomeNaSonda(const QWidget *w)
{
    const QWidget *janela = w->window();
    // Walks up from the widget and takes the first non-empty objectName. It stops at the widget's
    // own window, so a field inside a dialog never takes the name of the window that owns the
    // dialog.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            return p->objectName();
        if (p == janela)
            break;
    }
    // With no named widget up to the window, the class name of the widget itself is used.
    return QLatin1String(w->metaObject()->className());
}

// Writes each line at once: the test reads the file while the program runs, and a program
// that hangs or dies must still leave its last focus behind.
class Sonda : public QObject
{
public:
    Sonda(const QString &caminho, QObject *pai) : QObject(pai), m_arquivo(caminho)
    {
        // If open fails, the file stays closed and escreve writes nothing.
        m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }

    void escreve(const QString &linha)
    {
        if (m_arquivo.isOpen())
            m_arquivo.write((linha + QLatin1Char('\n')).toUtf8());
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && obj->isWidgetType()) {
            auto *w = static_cast<QWidget *>(obj);
            if (w->isWindow())
                escreve(QStringLiteral("ativa ") + nomeNaSonda(w) + QLatin1Char(' ') +
                        w->windowTitle());
        }
        // Always returns false, so the probe only observes and every event continues to its
        // target.
        return false;
    }

private:
    QFile m_arquivo;
};

} // namespace

void instalaSonda()
{
    const QString caminho = qEnvironmentVariable("TREVALIA_SONDA");
    // Without the variable, or before the application object exists, nothing is installed.
    if (caminho.isEmpty() || !qApp)
        return;
    auto *sonda = new Sonda(caminho, qApp);
    qApp->installEventFilter(sonda);
    QObject::connect(qApp, &QApplication::focusChanged, sonda, [sonda](QWidget *, QWidget *agora) {
        if (agora)
            sonda->escreve(QStringLiteral("foco ") + nomeNaSonda(agora->window()) +
                           QLatin1Char(' ') + nomeNaSonda(agora));
    });
}

} // namespace trevalia
