#pragma once

#include <QString>
#include <cstdint>

namespace trevalia::loja {

// Store files for the embedded backend. Every function raises data::DbError (or
// std::runtime_error for file problems) with a message fit for the admin tool's one line.

// An empty store: the tables, the configuration row and counter row 1. Refuses to touch an
// existing file, since it may be a store in use.
void criaLoja(const QString &path);

// The demonstration store, with something to try on every screen. An existing file (and its
// -wal/-shm companions) is replaced.
void lojaDemo(const QString &path);

// A large store for measuring the searches: the same seed always gives the same rows. An
// existing file is replaced.
void geraLoja(const QString &path, int produtos, int clientes, int vendas,
              std::uint64_t semente = 1);

// Check digits of Brazilian registrations, used to make the generated ones valid.
// digitosCpf takes the 9-digit base and returns the 11 digits; digitosCnpj the 12-digit base.
QString digitosCpf(const QString &base9);
QString digitosCnpj(const QString &base12);

} // namespace trevalia::loja
