#pragma once

#include <cstdint>

struct sqlite3;

namespace trevalia::loja {

// The customer register of a generated store made to look like a real one: customer types,
// regions, the municipalities of several cities, a fifth of the customers turned into companies
// (with CNPJ, state registration and company name), every customer spread over the cities and
// regions and given one or two phones. Works on the customers already written, codes
// primeiroCliente .. primeiroCliente + clientes - 1; the same seed gives the same rows.
void geraCadastroDeClientes(sqlite3 *db, int primeiroCliente, int clientes, std::uint64_t semente);

} // namespace trevalia::loja
