#pragma once

#include <cstdint>

struct sqlite3;

namespace trevalia::loja {

// The generated store's movements besides the sales, made from the sales already written:
// customer returns (G) against some of them, warranty goods in (Q) and out (K), scrap (H),
// returns to suppliers (M), purchases from suppliers (C) over two years, purchase orders,
// and customers' equipment with their service calls. The same seed gives the same rows.
void gravaMovimentosGerados(sqlite3 *db, std::uint64_t semente);

} // namespace trevalia::loja
