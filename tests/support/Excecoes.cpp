/*
 * Runs a callable and returns its rtl::Exception message; other exception types pass through.
 */
#include "tests/support/Excecoes.h"

#include "rtl/Exception.h"

namespace teste {

QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rtl::Exception& e) {
        return e.message();
    }
    return {};
}

}  // namespace teste
