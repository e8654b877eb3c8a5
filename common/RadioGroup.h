#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace trevalia {

// A captioned group of radio buttons addressed by index, as the screens choose operations and
// search modes. Changing the index by code or by the user emits indexChanged once. As a radio
// group of the family's screens, Tab lands on the chosen option and the arrow keys choose the
// next or previous one (skipping disabled options, stopping at the ends).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns = 1,
                QWidget *parent = nullptr);

    int ItemIndex() const { return m_index; }
    void setItemIndex(int index);
    int count() const { return int(m_buttons.buttons().size()); }
    QAbstractButton *button(int index) const { return m_buttons.button(index); }

Q_SIGNALS:
    void indexChanged(int index);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    // Tab and Enter reach the group on its chosen option only; the arrows choose another.
    void ajustaParadaDeTab();
    void escolheVizinho(int passo);

    QButtonGroup m_buttons;
    int m_index = -1;
};

} // namespace trevalia
