#!/bin/sh
# The store tool (demo store, connection file, SQL Server schema); see trevalia-admin ajuda.
exec /opt/trevalia/trevalia-admin "$@"
