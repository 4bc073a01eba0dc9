#pragma once
// What an exception of ours says, for the assertions.

#include <QString>
#include <functional>

namespace teste {

// The message of the rtl::Exception `f` raises; empty when it raises none.
QString mensagemDe(const std::function<void()>& f);

}  // namespace teste
