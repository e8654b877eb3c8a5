#!/bin/sh
# Starts Trevalia in its own folder, where it writes its vouchers and finds their batch files,
# ConfSQL.ini and Velbrix.ini; the files it creates there stay writable by the whole
# workstation group (trevalia), so the next employee can replace them.
umask 002
cd /opt/trevalia || exit 1
exec /opt/trevalia/trevalia "$@"
