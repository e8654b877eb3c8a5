#!/bin/sh
# Print.bat and PrintTroca.bat of a Linux counter. scripts/demo installs this file under both
# names beside the program, which starts them with /bin/sh in its working folder right after it
# writes a voucher there: Texto.txt for Print.bat, Credito.txt for PrintTroca.bat.
#
# The voucher goes to the printer named in IMPRESSORA, or to the machine's default printer when
# the name is empty. Without lp, without a default printer, or with IMPRESSORA=nenhuma, a copy
# is kept instead in the folder COPIAS, named after the file and the time.
set -u

# The store's printer: a CUPS queue name as "lpstat -a" lists it; empty for the default one.
IMPRESSORA="${TREVALIA_IMPRESSORA-}"
# Where copies go when nothing is printed.
COPIAS="${TREVALIA_COMPROVANTES:-$(dirname "$0")/comprovantes}"

case "$(basename "$0" | tr '[:upper:]' '[:lower:]')" in
printtroca*) ARQUIVO=Credito.txt ;;
*) ARQUIVO=Texto.txt ;;
esac
if [ ! -f "$ARQUIVO" ]; then
  echo "$0: $(pwd)/$ARQUIVO não existe" >&2
  exit 1
fi

# The program writes Windows-1252 text with CR LF line ends; printers behind CUPS and people
# reading the copy both want UTF-8.
texto() {
  iconv -f WINDOWS-1252 -t UTF-8 "$ARQUIVO" | tr -d '\r'
}

if [ "$IMPRESSORA" != nenhuma ] && command -v lp >/dev/null 2>&1; then
  if [ -n "$IMPRESSORA" ]; then
    texto | lp -s -d "$IMPRESSORA" -t "$ARQUIVO" && exit 0
  elif lpstat -d 2>/dev/null | grep -q ':'; then
    texto | lp -s -t "$ARQUIVO" && exit 0
  fi
fi

mkdir -p "$COPIAS"
destino="$COPIAS/${ARQUIVO%.txt}-$(date +%Y%m%d-%H%M%S)-$$.txt"
# Written under a temporary name first, so a copy that shows up is whole.
texto >"$destino.tmp" && mv "$destino.tmp" "$destino"
