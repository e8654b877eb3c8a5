#pragma once

namespace trevalia {

// Store-wide settings read straight from the configuration row.
class TDAOLoja
{
public:
    TDAOLoja() = delete;
    static bool getConfiguracaoIsLivraria();
};

} // namespace trevalia
