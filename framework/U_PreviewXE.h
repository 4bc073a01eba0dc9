#pragma once
// The preview window of the FireDAC window generation: the same window as
// TF_Preview, control for control and handler for handler.

#include "framework/U_Preview.h"

namespace fw {

using namespace Qt::StringLiterals;

class TCF_PreviewXE : public TF_Preview {
public:
    explicit TCF_PreviewXE(vcl::Component* owner, const QString& name = u"CF_PreviewXE"_s)
        : TF_Preview(owner, name)
    {
    }
    const char* ClassName() const override { return "TCF_PreviewXE"; }
};

}  // namespace fw
