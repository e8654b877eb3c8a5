#pragma once

#include <QChar>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace data {
class Query;
}

namespace trevalia {

class TStringGrid;

// Text routines.
QString SoNumeros(const QString &texto);                         // keeps the digits 0-9, in order
QString RemoveTexto(const QString &texto, const QString &parte); // every occurrence of parte

// Key filters for typed characters: a refused key comes back as QChar(0). Backspace is
// QChar(8).
void FiltraTeclaDecimal(QChar &key); // digits, ",", "-", "." (as ","), Backspace; else beep
void FiltraTeclaInteiro(QChar &key); // digits and Backspace; else beep
void BloqueiaNumeros(QChar &key);    // swallows digits silently

// The beep of a refused key; tests replace it to count them. Returns the previous one.
using Bipe = std::function<void()>;
Bipe defineBipe(Bipe bipe);

// Runs a key filter on every character typed into the field (Backspace included; Enter, Esc
// and Ctrl shortcuts are not typed characters and are left alone). A swallowed key never
// reaches the field; a changed key arrives as the new character. The returned object belongs to
// the field; deleting it removes the filter.
using FiltroTecla = std::function<void(QChar &)>;
QObject *instalaFiltroTecla(QWidget *campo, FiltroTecla filtro);

// Replaces the items of a combo box or list widget by the first column of the query's rows;
// a combo box keeps its typed text. Answers whether there were rows; the query is closed
// afterwards. Other widgets are left alone. Statement errors reach the caller.
bool PreencheLista(data::Query &query, QWidget *lista);

// The required mark, set per field in the screen layouts (dynamic property "obrigatorio").
inline constexpr char kPropriedadeObrigatorio[] = "obrigatorio";
void marcaObrigatorio(QWidget *campo, bool obrigatorio = true);
bool obrigatorio(const QWidget *campo);

// Checks the required fields among the container's own children (not those of nested panels),
// in tab order. On the first empty one warns the user, focuses it and answers false. Leaves
// Enter acting as Tab.
bool ValidaCamposObrigatorios(QWidget *container);

// Look-ups on the main connection.
bool UnidadeNaoFracionada(const QString &cdProduto); // true also when product/unit is missing
QString PegaNomeEmpresa();

// "S" when the logged-in user's permission table allows the operation on the function tag:
// "0" (has the tag), "N" include, "A" change, "E" delete, "V" view, "I" print, "B" settle.
// Otherwise shows "Acesso Negado!" and answers "N".
QString VerificaAcesso(const QString &tag, const QString &operacao);

// Empties every row below the titles and leaves the titles and one empty row.
void LimpaGrade(TStringGrid *grade);

} // namespace trevalia
