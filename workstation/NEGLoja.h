#pragma once

namespace trevalia {

// Business face of the store settings; forwards to TDAOLoja.
class TNEGLoja
{
public:
    TNEGLoja() = delete;
    static bool getConfiguracaoIsLivraria();
};

} // namespace trevalia
