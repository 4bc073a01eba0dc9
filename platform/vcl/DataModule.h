#pragma once
// A non-visual container of components (databases, queries...) with the
// creation and destruction events of the original's data modules. Like a
// form, it needs AfterConstruction() once its constructor has run
// (createForm does it).

#include "vcl/Component.h"

namespace vcl {

class DataModule : public Component {
public:
    DataModule(Component* owner, const QString& name);
    const char* ClassName() const override { return "TDataModule"; }

    // Runs OnCreate; call once after the most derived constructor.
    void AfterConstruction();

    NotifyEvent OnCreate;
    NotifyEvent OnDestroy;

protected:
    void BeforeDestruction() override;

private:
    bool created_ = false;
    bool destroyRun_ = false;
};

}  // namespace vcl
